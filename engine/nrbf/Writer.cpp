/*
 * Serialises a Document by walking it from the root, one Session per call. Writing an object's
 * members or elements discovers what they reference: strings and structs go out on the spot, while
 * other classes and arrays get an id and wait in a queue that the main loop drains. A shared id
 * table turns later references to a known object into plain back or forward references, so cycles
 * end. Libraries and class descriptions are remembered in the same way and written in full only
 * when they are new or have changed.
 */
#include "engine/nrbf/Writer.h"

#include <deque>
#include <limits>
#include <map>
#include <string>
#include <utility>

#include "engine/nrbf/Utf8.h"

namespace engine::nrbf {
namespace {

// State for one pass over one document. It keeps references to the document and the output, and
// pointers into the document's class metadata, so both must outlive it and the document must not
// change meanwhile.
class Session {
public:
    Session(const Document& doc, std::vector<uint8_t>& out) : doc_(doc), out_(out) {}

    void Run() {
        const Object* root = doc_.Find(doc_.rootId);
        if (!root) throw NrbfError("NRBF writer: root object " + std::to_string(doc_.rootId) + " is missing");
        const int32_t rootId = NextId();
        // Registered before the root is written, so a member that points back at the root finds
        // this id instead of writing the object again.
        ids_.emplace(doc_.rootId, rootId);
        Byte(RecordType::SerializationHeader);
        Int32(rootId);
        Int32(-1);
        Int32(1);
        Int32(0);
        WriteObject(*root, rootId, 0);
        // Draining a queue instead of recursing keeps the stack flat for long chains of linked
        // objects. Both lookups succeed because WriteReference checks the target and records its
        // id before queueing it.
        while (!queue_.empty()) {
            const ObjectId next = queue_.front();
            queue_.pop_front();
            WriteObject(*doc_.Find(next), ids_.at(next), 0);
        }
        Byte(RecordType::MessageEnd);
    }

private:
    // Ids start at 1 and are never reused. Libraries, objects and structs share the counter, so no
    // two of them get the same number.
    int32_t NextId() {
        if (counter_ == std::numeric_limits<int32_t>::max()) throw NrbfError("NRBF writer: out of object ids");
        return ++counter_;
    }

    void Byte(uint8_t value) { out_.push_back(value); }
    void Byte(RecordType type) { Byte(static_cast<uint8_t>(type)); }
    // Writes the low size bytes, least significant first: 0x0102 with size 4 becomes 02 01 00 00.
    void Fixed(uint64_t value, std::size_t size) {
        for (std::size_t i = 0; i < size; ++i) out_.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
    void Int32(int32_t value) { Fixed(static_cast<uint32_t>(value), 4); }
    // The prefix counts bytes, not characters, seven bits at a time with the low group first and
    // the high bit meaning more follows. A length of 300 gives AC 02: 300 & 0x7F is 0x2C, marked
    // as 0xAC, and 300 >> 7 is 2. The loop tests at its end so that an empty string still writes
    // one zero byte.
    void String(const std::string& text) {
        if (text.size() > static_cast<std::size_t>(std::numeric_limits<int32_t>::max()))
            throw NrbfError("NRBF writer: string too long");
        auto length = static_cast<uint32_t>(text.size());
        do {
            uint8_t byte = length & 0x7F;
            length >>= 7;
            if (length) byte |= 0x80;
            out_.push_back(byte);
        } while (length);
        out_.insert(out_.end(), text.begin(), text.end());
    }

    // Writes the bare value with no record or type byte, so a reader can only interpret it through
    // the declared type. That is why the types must match exactly, with no conversion, and why a
    // null is refused here.
    void Primitive(const Value& value, PrimitiveType declared) {
        if (!value.IsPrimitive() || value.type != declared)
            throw NrbfError(std::string("NRBF writer: a value that is not ") + PrimitiveTypeName(declared) +
                            " where one is declared");
        switch (declared) {
            // A char takes one to four bytes, so it cannot go through the fixed-size path. A
            // surrogate makes AppendUtf8 throw.
            case PrimitiveType::Char: {
                std::string text;
                AppendUtf8(text, static_cast<uint32_t>(value.bits));
                out_.insert(out_.end(), text.begin(), text.end());
                return;
            }
            case PrimitiveType::Decimal:
                String(value.text);
                return;
            case PrimitiveType::Boolean:
                Byte(value.bits ? 1 : 0);
                return;
            default:
                Fixed(value.bits, FixedPrimitiveSize(declared));
                return;
        }
    }

    // Returns the stream id of a library, writing its record on the first request. Because of that
    // side effect, callers must resolve libraries before they write the first byte of the record
    // that names them; otherwise the library record would land inside it.
    int32_t Library(ObjectId library) {
        if (auto it = libraryIds_.find(library); it != libraryIds_.end()) return it->second;
        auto name = doc_.libraries.find(library);
        if (name == doc_.libraries.end())
            throw NrbfError("NRBF writer: library " + std::to_string(library) + " is missing");
        const int32_t id = NextId();
        libraryIds_.emplace(library, id);
        Byte(RecordType::BinaryLibrary);
        Int32(id);
        String(name->second);
        return id;
    }

    const std::string& LibraryName(const std::optional<ObjectId>& library) const {
        static const std::string none;
        if (!library) return none;
        auto it = doc_.libraries.find(*library);
        return it == doc_.libraries.end() ? none : it->second;
    }

    void WriteObject(const Object& object, int32_t id, int depth) {
        if (const auto* c = std::get_if<ClassObject>(&object)) return WriteClass(*c, id, depth);
        if (const auto* a = std::get_if<ArrayObject>(&object)) return WriteArray(*a, id, depth);
        Byte(RecordType::BinaryObjectString);
        Int32(id);
        String(std::get<StringObject>(object).value);
    }

    // Writes the class record and then its values in member order. Values carry no names, so their
    // count and order must match the metadata.
    void WriteClass(const ClassObject& object, int32_t id, int depth) {
        if (!object.info) throw NrbfError("NRBF writer: class object without metadata");
        const ClassInfo& info = *object.info;
        if (object.values.size() != info.memberNames.size() ||
            (info.typed && info.memberTypes.size() != info.memberNames.size()))
            throw NrbfError("NRBF writer: class " + info.name + " has members and values that do not match");

        // Libraries first: the class's own, then those its member types name.
        std::optional<int32_t> library;
        if (info.libraryId) library = Library(*info.libraryId);
        std::vector<int32_t> memberLibraries;
        for (const TypeInfo& type : info.memberTypes) {
            if (type.binaryType == BinaryType::Class) memberLibraries.push_back(Library(type.libraryId));
        }

        // The name pair only finds a candidate; the metadata must also compare equal before its
        // record is reused. If a class of the same name has another shape, it is described again
        // and replaces the entry, so later objects refer to the newest description.
        auto key = std::make_pair(info.name, LibraryName(info.libraryId));
        auto seen = metadata_.find(key);
        if (seen != metadata_.end() && *seen->second.second == info) {
            Byte(RecordType::ClassWithId);
            Int32(id);
            Int32(seen->second.first);
        } else {
            WriteClassMetadata(info, id, library, memberLibraries);
            // Stored before the members are written, so a nested struct of the same class can
            // already refer to this record. The id may be negative when a struct was the first to
            // be described.
            metadata_.insert_or_assign(std::move(key), std::make_pair(id, &info));
        }
        for (std::size_t i = 0; i < info.memberNames.size(); ++i) {
            // Without declared types, members are treated as Object, which makes WriteValue put a
            // type byte before each primitive.
            const TypeInfo type = info.typed ? info.memberTypes[i] : TypeInfo::Of(BinaryType::Object);
            WriteValue(type, object.values[i], depth);
        }
    }

    void WriteClassMetadata(const ClassInfo& info, int32_t id, std::optional<int32_t> library,
                            const std::vector<int32_t>& memberLibraries) {
        if (info.typed)
            Byte(library ? RecordType::ClassWithMembersAndTypes : RecordType::SystemClassWithMembersAndTypes);
        else Byte(library ? RecordType::ClassWithMembers : RecordType::SystemClassWithMembers);
        Int32(id);
        String(info.name);
        Int32(static_cast<int32_t>(info.memberNames.size()));
        for (const std::string& name : info.memberNames) String(name);
        if (info.typed) {
            // The type bytes of all members come first, followed by the extra details of all
            // members; the two are not interleaved.
            for (const TypeInfo& type : info.memberTypes) Byte(static_cast<uint8_t>(type.binaryType));
            std::size_t nextLibrary = 0;
            for (const TypeInfo& type : info.memberTypes) WriteAdditionalInfo(type, memberLibraries, nextLibrary);
        }
        if (library) Int32(*library);
    }

    // Adds the details that a type byte alone does not give; types in the default case need none.
    // nextLibrary advances only for Class entries, matching how the callers build the list: for
    // members Int32, Class A, String, Class B, A takes libraries[0] and B takes libraries[1].
    void WriteAdditionalInfo(const TypeInfo& type, const std::vector<int32_t>& libraries, std::size_t& nextLibrary) {
        switch (type.binaryType) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                if (!IsValuePrimitive(type.primitiveType)) throw NrbfError("NRBF writer: bad primitive type");
                Byte(static_cast<uint8_t>(type.primitiveType));
                break;
            case BinaryType::SystemClass:
                String(type.className);
                break;
            case BinaryType::Class:
                String(type.className);
                Int32(libraries.at(nextLibrary++));
                break;
            default:
                break;
        }
    }

    // The declared type decides how much is written. A member declared primitive is stored bare,
    // while the same number in an Object slot gets a record byte and its type byte first.
    void WriteValue(const TypeInfo& type, const Value& value, int depth) {
        if (type.binaryType == BinaryType::Primitive) return Primitive(value, type.primitiveType);
        switch (value.kind) {
            case ValueKind::Null:
                Byte(RecordType::ObjectNull);
                return;
            case ValueKind::Primitive:
                if (type.binaryType != BinaryType::Object)
                    throw NrbfError("NRBF writer: a primitive where an object is declared");
                Byte(RecordType::MemberPrimitiveTyped);
                Byte(static_cast<uint8_t>(value.type));
                Primitive(value, value.type);
                return;
            case ValueKind::Reference:
                WriteReference(value.ReferenceId(), depth);
                return;
        }
    }

    // Targets with an id, whether already written or still queued, become a MemberReference. The
    // others are handled by kind: a string is written here and registered, a struct is copied
    // here, and the rest are queued.
    void WriteReference(ObjectId target, int depth) {
        if (auto it = ids_.find(target); it != ids_.end()) {
            Byte(RecordType::MemberReference);
            Int32(it->second);
            return;
        }
        const Object* object = doc_.Find(target);
        if (!object) throw NrbfError("NRBF writer: reference to missing object " + std::to_string(target));
        if (const auto* text = std::get_if<StringObject>(object)) {
            const int32_t id = NextId();
            ids_.emplace(target, id);
            Byte(RecordType::BinaryObjectString);
            Int32(id);
            String(text->value);
            return;
        }
        if (const auto* c = std::get_if<ClassObject>(object); c && c->valueType) {
            // Structs are the only objects written recursively, so this limit also stops a struct
            // that contains itself through references.
            if (depth + 1 > MaxNesting) throw NrbfError("NRBF writer: structs nested deeper than the reader accepts");
            // The negated id is not put in ids_, so the next reference to the same struct writes
            // another copy under a new id.
            WriteClass(*c, -NextId(), depth + 1);
            return;
        }
        // The id is assigned before the object is written, which makes this a forward reference.
        // Registering it now also ensures that a second reference does not queue the object twice.
        const int32_t id = NextId();
        ids_.emplace(target, id);
        queue_.push_back(target);
        Byte(RecordType::MemberReference);
        Int32(id);
    }

    void WriteArray(const ArrayObject& array, int32_t id, int depth) {
        const auto length = static_cast<int32_t>(array.elements.size());
        switch (array.kind) {
            case ArrayKind::SinglePrimitive:
                Byte(RecordType::ArraySinglePrimitive);
                Int32(id);
                Int32(length);
                if (!IsValuePrimitive(array.elementType.primitiveType))
                    throw NrbfError("NRBF writer: bad array element type");
                Byte(static_cast<uint8_t>(array.elementType.primitiveType));
                // Elements follow each other bare, since the single type byte above covers them
                // all. A null element therefore throws.
                for (const Value& element : array.elements) Primitive(element, array.elementType.primitiveType);
                return;
            case ArrayKind::SingleObject:
            case ArrayKind::SingleString: {
                const bool strings = array.kind == ArrayKind::SingleString;
                Byte(strings ? RecordType::ArraySingleString : RecordType::ArraySingleObject);
                Int32(id);
                Int32(length);
                WriteElements(TypeInfo::Of(strings ? BinaryType::String : BinaryType::Object), array.elements, depth);
                return;
            }
            case ArrayKind::Binary:
                WriteBinaryArray(array, id, depth);
                return;
        }
    }

    void WriteBinaryArray(const ArrayObject& array, int32_t id, int depth) {
        std::vector<int32_t> lengths = array.lengths;
        // No stored lengths means one dimension holding all the elements. For several dimensions
        // the product must equal the element count, so lengths 2 and 3 need exactly 6 elements.
        if (lengths.empty()) lengths.push_back(static_cast<int32_t>(array.elements.size()));
        std::size_t slots = 1;
        for (int32_t length : lengths) slots *= static_cast<std::size_t>(length < 0 ? 0 : length);
        if (slots != array.elements.size()) throw NrbfError("NRBF writer: array lengths do not match its elements");
        // Shapes 3 to 5 carry one lower bound per dimension, written right after the lengths.
        const bool offsets = array.binaryArrayType >= 3;
        if (array.binaryArrayType > 5 || (offsets && array.lowerBounds.size() != lengths.size()))
            throw NrbfError("NRBF writer: bad array shape");

        std::vector<int32_t> libraries;
        if (array.elementType.binaryType == BinaryType::Class)
            libraries.push_back(Library(array.elementType.libraryId));
        Byte(RecordType::BinaryArray);
        Int32(id);
        Byte(array.binaryArrayType);
        Int32(static_cast<int32_t>(lengths.size()));
        for (int32_t length : lengths) Int32(length);
        if (offsets)
            for (int32_t bound : array.lowerBounds) Int32(bound);
        Byte(static_cast<uint8_t>(array.elementType.binaryType));
        std::size_t nextLibrary = 0;
        WriteAdditionalInfo(array.elementType, libraries, nextLibrary);
        if (array.elementType.binaryType == BinaryType::Primitive) {
            for (const Value& element : array.elements) Primitive(element, array.elementType.primitiveType);
            return;
        }
        WriteElements(array.elementType, array.elements, depth);
    }

    // Writes array slots, folding consecutive nulls into one record. The elements a, null, null, b
    // become a, a run of 2, b, and 300 nulls need the form with a four-byte count. In a
    // multidimensional array a run may cross from one row into the next, because the elements are
    // a flat list.
    void WriteElements(const TypeInfo& type, const std::vector<Value>& elements, int depth) {
        std::size_t i = 0;
        while (i < elements.size()) {
            if (!elements[i].IsNull()) {
                WriteValue(type, elements[i++], depth);
                continue;
            }
            std::size_t run = 0;
            while (i < elements.size() && elements[i].IsNull()) ++run, ++i;
            if (run == 1) {
                Byte(RecordType::ObjectNull);
            } else if (run < 256) {
                Byte(RecordType::ObjectNullMultiple256);
                Byte(static_cast<uint8_t>(run));
            } else {
                Byte(RecordType::ObjectNullMultiple);
                Int32(static_cast<int32_t>(run));
            }
        }
    }

    const Document& doc_;
    std::vector<uint8_t>& out_;
    int32_t counter_ = 0;
    // Document id to stream id for objects already written or promised by a reference.
    std::map<ObjectId, int32_t> ids_;
    std::map<ObjectId, int32_t> libraryIds_;
    // Objects that have an id but whose records are still to be written.
    std::deque<ObjectId> queue_;
    // Described classes by name and library name: the id of the record that described them.
    std::map<std::pair<std::string, std::string>, std::pair<int32_t, const ClassInfo*>> metadata_;
};

}  // namespace

std::vector<uint8_t> Writer::Write(const Document& document) const {
    std::vector<uint8_t> out;
    WriteTo(document, out);
    return out;
}

// Each call starts a new Session, so ids begin at 1 again even when out already holds data. If it
// throws, the bytes appended so far stay in out.
void Writer::WriteTo(const Document& document, std::vector<uint8_t>& out) const { Session(document, out).Run(); }

}  // namespace engine::nrbf
