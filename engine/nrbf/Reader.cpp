/*
 * Parses a byte stream into a Document in one forward pass, then checks the links between records.
 * Run reads the header and loops over top-level records, and ReadObjectRecord hands each object to
 * the method for its layout. Members and elements may hold further records, so these methods
 * recurse through ReadRecordValue with a growing depth. References and library uses may point
 * forward, so they are only collected on the way and checked by Validate once the stream has
 * ended. Errors are thrown as NrbfError with a byte offset, and no partial document is returned.
 */
#include "engine/nrbf/Reader.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/nrbf/Utf8.h"

namespace engine::nrbf {
namespace {

// These records define an object id. Run uses the test for records between objects and
// ReadRecordValue for records nested in a member or element.
bool IsObjectRecord(RecordType type) {
    switch (type) {
        case RecordType::ClassWithId:
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::SystemClassWithMembersAndTypes:
        case RecordType::ClassWithMembersAndTypes:
        case RecordType::BinaryObjectString:
        case RecordType::BinaryArray:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
            return true;
        default:
            return false;
    }
}

// The fewest bytes a primitive takes: Char and Decimal take at least one.
std::size_t MinPrimitiveSize(PrimitiveType type) { return std::max<std::size_t>(1, FixedPrimitiveSize(type)); }

// TimeSpan counts as signed, but the 8-byte types already fill the 64 bits, so in ReadPrimitive
// only SByte, Int16 and Int32 are extended.
bool IsSigned(PrimitiveType type) {
    return type == PrimitiveType::SByte || type == PrimitiveType::Int16 || type == PrimitiveType::Int32 ||
           type == PrimitiveType::Int64 || type == PrimitiveType::TimeSpan;
}

// Whether an object may stand where a member or element of the declared type is.
bool Fits(const Object& object, const TypeInfo& type) {
    const auto* array = std::get_if<ArrayObject>(&object);
    switch (type.binaryType) {
        case BinaryType::Object:
            return true;
        case BinaryType::String:
            return std::holds_alternative<StringObject>(object);
        case BinaryType::SystemClass:
        case BinaryType::Class:
            // Only the kind is compared, not the class name, so a class object or an array is
            // accepted here and a string is not.
            return !std::holds_alternative<StringObject>(object);
        case BinaryType::ObjectArray:
            return array != nullptr;
        case BinaryType::StringArray:
            return array && array->elementType.binaryType == BinaryType::String;
        case BinaryType::PrimitiveArray:
            // The element type has to match exactly: an array of Int32 does not fit where an array
            // of UInt32 is declared.
            return array && array->elementType.binaryType == BinaryType::Primitive &&
                   array->elementType.primitiveType == type.primitiveType;
        case BinaryType::Primitive:
            // Primitive members are read in place and never recorded as references, so no object
            // can stand for one.
            return false;
    }
    return false;
}

const char* BinaryTypeName(BinaryType type) {
    switch (type) {
        case BinaryType::Primitive:
            return "Primitive";
        case BinaryType::String:
            return "String";
        case BinaryType::Object:
            return "Object";
        case BinaryType::SystemClass:
            return "SystemClass";
        case BinaryType::Class:
            return "Class";
        case BinaryType::ObjectArray:
            return "ObjectArray";
        case BinaryType::StringArray:
            return "StringArray";
        case BinaryType::PrimitiveArray:
            return "PrimitiveArray";
    }
    return "unknown";
}

// Good for one Run, which moves the document out at the end. It only views the input, so the bytes
// must stay alive until Run returns; the strings in the document are copies.
class Parser {
public:
    Parser(std::span<const uint8_t> bytes, const ReaderLimits& limits) : bytes_(bytes), limits_(limits) {}

    Document Run() {
        ReadHeader();
        for (;;) {
            // Only MessageEnd ends the loop normally, so input that stops after a complete record
            // is still refused.
            if (pos_ >= bytes_.size()) Fail("stream ends without MessageEnd");
            const std::size_t start = pos_;
            const auto type = static_cast<RecordType>(U8("record type"));
            if (type == RecordType::MessageEnd) break;
            if (type == RecordType::BinaryLibrary) {
                ReadLibrary();
            } else if (IsObjectRecord(type)) {
                ReadObjectRecord(type, 0);
            } else {
                FailAt(start,
                       "record type " + std::to_string(static_cast<int>(type)) + " is not allowed between objects");
            }
        }
        // MessageEnd must be the last byte, so data appended to a stream is an error and is not
        // ignored.
        if (pos_ != bytes_.size()) Fail(std::to_string(bytes_.size() - pos_) + " bytes after MessageEnd");
        // Must run before the move below, since it looks up ids in doc_.
        Validate();
        return std::move(doc_);
    }

private:
    // A link to check later: the id pointed at, the type declared for the slot, and the offset to
    // report. The type is held by value because its source may be a local of ReadClass or belong
    // to an array still being built.
    struct Expectation {
        ObjectId target;
        TypeInfo type;
        std::size_t offset;
    };

    // Being noreturn lets callers such as Varint end in a failure without returning a value.
    [[noreturn]] void FailAt(std::size_t offset, const std::string& what) const {
        throw NrbfError("NRBF: " + what + " (offset " + std::to_string(offset) + ")");
    }
    [[noreturn]] void Fail(const std::string& what) const { FailAt(pos_, what); }

    // The subtraction cannot wrap, because pos_ is advanced only after the bytes to be passed are
    // known to exist.
    std::size_t Remaining() const { return bytes_.size() - pos_; }

    void Need(std::size_t count, const char* what) const {
        // Comparing with what is left avoids the sum of position and count, which could overflow
        // for a huge count.
        if (count > Remaining())
            Fail(std::string("truncated: ") + what + " needs " + std::to_string(count) + " bytes, " +
                 std::to_string(Remaining()) + " left");
    }

    uint64_t Fixed(std::size_t size, const char* what) {
        Need(size, what);
        uint64_t value = 0;
        // The lowest byte comes first, whatever the host's byte order: bytes 01 02 give 0x0201,
        // which is 513. The size may be at most 8.
        for (std::size_t i = 0; i < size; ++i) value |= static_cast<uint64_t>(bytes_[pos_ + i]) << (8 * i);
        pos_ += size;
        return value;
    }
    uint8_t U8(const char* what) { return static_cast<uint8_t>(Fixed(1, what)); }
    // Going through uint32_t keeps the bit pattern, so FF FF FF FF becomes -1.
    int32_t I32(const char* what) { return static_cast<int32_t>(static_cast<uint32_t>(Fixed(4, what))); }

    // A non-negative int32 count that cannot exceed what is left when each item takes minBytes.
    std::size_t Count(const char* what, std::size_t minBytes) {
        const std::size_t start = pos_;
        const int32_t count = I32(what);
        if (count < 0) FailAt(start, std::string(what) + " is negative (" + std::to_string(count) + ")");
        const auto value = static_cast<std::size_t>(count);
        // Dividing avoids an overflowing product and refuses an impossible count before anything
        // is reserved for it. With 10 bytes left and 2 per item, 1000 fails against 5. A minBytes
        // of 0 turns the test off for arrays that runs of nulls can fill.
        if (minBytes > 0 && value > Remaining() / minBytes)
            FailAt(start,
                   std::string(what) + " " + std::to_string(count) + " is larger than what remains of the input");
        return value;
    }

    // Reads a length stored 7 bits at a time, lowest group first, where a set high bit means
    // another byte follows. AC 02 gives 44 + 2 * 128 = 300.
    std::size_t Varint(const char* what) {
        const std::size_t start = pos_;
        uint32_t value = 0;
        for (int i = 0; i < 5; ++i) {
            const uint8_t byte = U8(what);
            // Four bytes supply 28 bits, so the fifth may add only 3 more. This keeps the result
            // within a positive int32 and also refuses a fifth byte that asks for a sixth.
            if (i == 4 && byte > 0x07) FailAt(start, std::string("bad length prefix of ") + what);
            value |= static_cast<uint32_t>(byte & 0x7F) << (7 * i);
            if ((byte & 0x80) == 0) return value;
        }
        FailAt(start, std::string("bad length prefix of ") + what);
    }

    std::string String(const char* what) {
        const std::size_t start = pos_;
        const std::size_t length = Varint(what);
        // Checked before the string is built, so a large prefix on a short input costs no
        // allocation. The error points at the prefix, where the bad number is.
        if (length > Remaining())
            FailAt(start,
                   std::string("length ") + std::to_string(length) + " of " + what + " is larger than what remains");
        std::string text(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        if (!IsValidUtf8(text)) FailAt(start, std::string(what) + " is not valid UTF-8");
        pos_ += length;
        return text;
    }

    // Counts members and array slots against one limit for the whole stream. Callers charge before
    // they reserve memory, and slots filled by runs of nulls count as well.
    void Charge(std::size_t values) {
        // values_ never passes the limit, so the difference does not go below zero. With a limit
        // of 100 and 90 used, a request for 11 fails against 10.
        if (values > limits_.maxValues - values_)
            Fail("more than " + std::to_string(limits_.maxValues) + " members and array slots");
        values_ += values;
    }

    void ReadHeader() {
        // The first byte is examined directly so that empty or foreign input gets this message and
        // not one about truncation.
        if (bytes_.empty() || bytes_[0] != static_cast<uint8_t>(RecordType::SerializationHeader))
            Fail("not an NRBF stream: no serialization header");
        ++pos_;
        doc_.rootId = I32("root id");
        // Read only to move past it; the value is not kept.
        I32("header id");
        const int32_t major = I32("major version");
        const int32_t minor = I32("minor version");
        if (major != 1 || minor != 0)
            Fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
    }

    void ReadLibrary() {
        const std::size_t start = pos_;
        const ObjectId id = I32("library id");
        std::string name = String("library name");
        if (!doc_.libraries.emplace(id, std::move(name)).second)
            FailAt(start, "duplicate library id " + std::to_string(id));
    }

    // Libraries may be defined after their first use; Validate checks them all at the end.
    ObjectId ReadLibraryUse(const char* what) {
        // The offset of the id is kept with it, so a failure found at the end can still point at
        // the place of use.
        const std::size_t start = pos_;
        const ObjectId id = I32(what);
        libraryUses_.emplace_back(id, start);
        return id;
    }

    // Stores nothing despite its name: it refuses a zero or already defined id before the body of
    // the record is read.
    void Reserve(ObjectId id, std::size_t offset) const {
        if (id == 0) FailAt(offset, "object id 0");
        if (doc_.objects.count(id)) FailAt(offset, "duplicate object id " + std::to_string(id));
    }

    void Define(ObjectId id, Object object, std::size_t offset) {
        // The test is repeated because a nested record may have taken the id since Reserve. If
        // object 5 contains an inline object that is also numbered 5, both pass Reserve, the inner
        // one is defined first and the outer one fails here.
        if (!doc_.objects.emplace(id, std::move(object)).second)
            FailAt(offset, "duplicate object id " + std::to_string(id));
    }

    PrimitiveType ReadPrimitiveType(const char* what) {
        const std::size_t start = pos_;
        const auto type = static_cast<PrimitiveType>(U8(what));
        // Refuses None, Null, String and unlisted numbers, so a type that passes is one
        // ReadPrimitive can read.
        if (!IsValuePrimitive(type))
            FailAt(start, std::string("bad ") + what + " " + std::to_string(static_cast<int>(type)));
        return type;
    }

    Value ReadPrimitive(PrimitiveType type) {
        switch (type) {
            case PrimitiveType::Boolean:
                // Any nonzero byte becomes 1, so equal booleans compare equal whatever byte they
                // were written with.
                return Value::Boolean(U8("boolean") != 0);
            case PrimitiveType::Char: {
                const std::size_t start = pos_;
                Need(1, "char");
                const auto lead = bytes_[pos_];
                // The lead byte decides how many bytes to ask for: 0x41 takes 1, 0xC3 takes 2,
                // 0xE2 takes 3. DecodeUtf8 must then report the same length, or the char is
                // refused.
                const std::size_t want = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
                Need(want, "char");
                uint32_t codePoint = 0;
                const std::string_view text(reinterpret_cast<const char*>(bytes_.data() + pos_), want);
                if (DecodeUtf8(text, codePoint) != want) FailAt(start, "char is not valid UTF-8");
                pos_ += want;
                return Value::Primitive(type, codePoint);
            }
            case PrimitiveType::Decimal:
                return Value::Decimal(String("decimal"));
            default:
                break;
        }
        const std::size_t size = FixedPrimitiveSize(type);
        uint64_t bits = Fixed(size, PrimitiveTypeName(type));
        if (IsSigned(type) && size < 8) {
            // Extends the sign to 64 bits by flipping the sign bit and subtracting it. The Int16
            // 0xFFFE becomes 0x7FFE, and minus 0x8000 that is -2; a positive 5 becomes 0x8005 and
            // returns to 5.
            const uint64_t sign = uint64_t{1} << (8 * size - 1);
            bits = (bits ^ sign) - sign;
        }
        return Value::Primitive(type, bits);
    }

    // Reads what follows a type byte for a class member or for the elements of a binary array. The
    // kinds that fall to the default carry nothing more, so no bytes are consumed for them.
    TypeInfo ReadAdditionalInfo(BinaryType type) {
        TypeInfo info = TypeInfo::Of(type);
        switch (type) {
            case BinaryType::Primitive:
            case BinaryType::PrimitiveArray:
                info.primitiveType = ReadPrimitiveType("member primitive type");
                break;
            case BinaryType::SystemClass:
                info.className = String("member class name");
                break;
            case BinaryType::Class:
                info.className = String("member class name");
                info.libraryId = ReadLibraryUse("member library id");
                break;
            default:
                break;
        }
        return info;
    }

    std::shared_ptr<ClassInfo> ReadClassInfo(bool system, bool typed) {
        auto info = std::make_shared<ClassInfo>();
        info->typed = typed;
        info->name = String("class name");
        // A member takes at least one byte for the length of its name, and a typed one also a type
        // byte, which gives the minimum of 2 or 1.
        const std::size_t count = Count("member count", typed ? 2 : 1);
        info->memberNames.reserve(count);
        for (std::size_t i = 0; i < count; ++i) info->memberNames.push_back(String("member name"));
        if (typed) {
            Need(count, "member types");
            std::vector<BinaryType> types;
            types.reserve(count);
            // The stream holds the type bytes of the members together, followed by their
            // additional details. The details can therefore be read only after this loop has
            // finished, in the same member order.
            for (std::size_t i = 0; i < count; ++i) {
                const auto type = static_cast<BinaryType>(U8("member type"));
                if (static_cast<uint8_t>(type) > static_cast<uint8_t>(BinaryType::PrimitiveArray))
                    Fail("bad member type " + std::to_string(static_cast<int>(type)));
                types.push_back(type);
            }
            info->memberTypes.reserve(count);
            for (BinaryType type : types) info->memberTypes.push_back(ReadAdditionalInfo(type));
        }
        // The library id comes last in the record, after any member types. A system class has
        // none, and its libraryId stays absent.
        if (!system) info->libraryId = ReadLibraryUse("library id");
        return info;
    }

    ObjectId ReadObjectRecord(RecordType type, int depth) {
        // Records at the top level have depth 0 and each nesting adds one. This test bounds the
        // recursion, and with it the stack a hostile or damaged nesting could use.
        if (depth > limits_.maxDepth) Fail("records nested deeper than " + std::to_string(limits_.maxDepth));
        switch (type) {
            case RecordType::BinaryObjectString:
                return ReadString();
            case RecordType::BinaryArray:
                return ReadBinaryArray(depth);
            case RecordType::ArraySinglePrimitive:
                return ReadSinglePrimitiveArray();
            case RecordType::ArraySingleObject:
            case RecordType::ArraySingleString:
                return ReadSingleArray(type, depth);
            default:
                // Takes whatever is left, so callers must have passed the type through
                // IsObjectRecord first.
                return ReadClass(type, depth);
        }
    }

    // Reads a class record in one of its five forms. Four spell out the class, with or without
    // types and library; ClassWithId names an earlier object and reuses its description.
    ObjectId ReadClass(RecordType type, int depth) {
        const std::size_t start = pos_;
        const ObjectId id = I32("object id");
        Reserve(id, start);
        std::shared_ptr<const ClassInfo> info;
        if (type == RecordType::ClassWithId) {
            const std::size_t metaOffset = pos_;
            const ObjectId metadataId = I32("metadata id");
            // Only records that spell out a class are entered in the map. A ClassWithId record
            // must name one of those, not another ClassWithId object.
            auto it = metadata_.find(metadataId);
            if (it == metadata_.end())
                FailAt(metaOffset, "ClassWithId refers to metadata of object " + std::to_string(metadataId) +
                                       ", which no earlier class record defined");
            info = it->second;
        } else {
            const bool system =
                type == RecordType::SystemClassWithMembers || type == RecordType::SystemClassWithMembersAndTypes;
            const bool typed =
                type == RecordType::SystemClassWithMembersAndTypes || type == RecordType::ClassWithMembersAndTypes;
            info = ReadClassInfo(system, typed);
            // Entered before the members are read, so that a record nested among them can already
            // refer to this class by id.
            metadata_.emplace(id, info);
        }

        ClassObject object;
        object.info = info;
        // A class record met inside another record was written in place, which is how the model
        // recognises a value type.
        object.valueType = depth > 0;
        // A ClassWithId record is only a few bytes long yet brings as many values as its class has
        // members, so the size of the input alone does not bound the memory.
        Charge(info->memberNames.size());
        object.values.reserve(info->memberNames.size());
        for (std::size_t i = 0; i < info->memberNames.size(); ++i) {
            // Without declared types each value is read as Object, which expects a record and
            // accepts any kind.
            const TypeInfo type = info->typed ? info->memberTypes[i] : TypeInfo::Of(BinaryType::Object);
            object.values.push_back(ReadValue(type, depth));
        }
        // The object enters the table only when complete, so inline objects are defined before the
        // one that holds them. A member may still refer to its own container, because references
        // are checked later.
        Define(id, std::move(object), start);
        return id;
    }

    ObjectId ReadString() {
        const std::size_t start = pos_;
        const ObjectId id = I32("object id");
        Reserve(id, start);
        Define(id, StringObject{String("string")}, start);
        return id;
    }

    ObjectId ReadSinglePrimitiveArray() {
        const std::size_t start = pos_;
        const ObjectId id = I32("object id");
        Reserve(id, start);
        // The element type is not known yet, so this assumes one byte each and ReadElements tests
        // again with the real size. For 100 Int32 and 149 bytes left after the type, this test
        // passes and the later one fails, 100 against 37.
        const std::size_t length = Count("array length", 1);
        ArrayObject array;
        array.kind = ArrayKind::SinglePrimitive;
        array.elementType = TypeInfo::Primitive(ReadPrimitiveType("array element type"));
        array.lengths = {static_cast<int32_t>(length)};
        array.elements = ReadElements(length, array.elementType, 0);
        Define(id, std::move(array), start);
        return id;
    }

    ObjectId ReadSingleArray(RecordType type, int depth) {
        const std::size_t start = pos_;
        const ObjectId id = I32("object id");
        Reserve(id, start);
        // No minimum size applies, because a single record can stand for many nulls: 1000 empty
        // slots may take 5 bytes. The limit in Charge bounds the length instead.
        const std::size_t length = Count("array length", 0);
        ArrayObject array;
        const bool strings = type == RecordType::ArraySingleString;
        array.kind = strings ? ArrayKind::SingleString : ArrayKind::SingleObject;
        array.elementType = TypeInfo::Of(strings ? BinaryType::String : BinaryType::Object);
        array.lengths = {static_cast<int32_t>(length)};
        array.elements = ReadElements(length, array.elementType, depth);
        Define(id, std::move(array), start);
        return id;
    }

    ObjectId ReadBinaryArray(int depth) {
        const std::size_t start = pos_;
        const ObjectId id = I32("object id");
        Reserve(id, start);
        ArrayObject array;
        array.kind = ArrayKind::Binary;
        array.binaryArrayType = U8("array type");
        if (array.binaryArrayType > 5) Fail("bad array type " + std::to_string(array.binaryArrayType));
        // Each dimension has a 4-byte length, which sets the minimum here. The rank must then lie
        // between 1 and 32.
        const std::size_t rank = Count("array rank", 4);
        if (rank == 0 || rank > 32) Fail("bad array rank " + std::to_string(rank));
        std::size_t slots = 1;
        for (std::size_t i = 0; i < rank; ++i) {
            const std::size_t length = Count("array length", 0);
            array.lengths.push_back(static_cast<int32_t>(length));
            // Tests the product before it is formed, so it cannot overflow. If the limit were
            // 1000, lengths 50 and 30 would fail because 50 is more than 1000 / 30 = 33. A length
            // of 0 is let through to avoid dividing by it and makes the array empty.
            if (length != 0 && slots > limits_.maxValues / length) Fail("array has more slots than the limit");
            slots *= length;
        }
        // Types 3 to 5 store one lower bound per dimension after the lengths. For the others
        // lowerBounds stays empty.
        if (array.binaryArrayType >= 3) {
            for (std::size_t i = 0; i < rank; ++i) array.lowerBounds.push_back(I32("array lower bound"));
        }
        const auto elementType = static_cast<BinaryType>(U8("array element type"));
        if (static_cast<uint8_t>(elementType) > static_cast<uint8_t>(BinaryType::PrimitiveArray))
            Fail("bad array element type " + std::to_string(static_cast<int>(elementType)));
        array.elementType = ReadAdditionalInfo(elementType);
        // The elements of all dimensions go into one flat list in stream order; lengths keeps the
        // shape.
        array.elements = ReadElements(slots, array.elementType, depth);
        Define(id, std::move(array), start);
        return id;
    }

    // Returns exactly count values or throws. Primitive elements follow one another without record
    // bytes, while other elements are records that may nest or cover several slots.
    std::vector<Value> ReadElements(std::size_t count, const TypeInfo& elementType, int depth) {
        Charge(count);
        std::vector<Value> elements;
        if (elementType.binaryType == BinaryType::Primitive) {
            // The count is held against the remaining bytes before the reserve, so a false length
            // cannot cause a large allocation.
            if (count > Remaining() / MinPrimitiveSize(elementType.primitiveType))
                Fail("array of " + std::to_string(count) + " " + PrimitiveTypeName(elementType.primitiveType) +
                     " is larger than what remains of the input");
            elements.reserve(count);
            for (std::size_t i = 0; i < count; ++i) elements.push_back(ReadPrimitive(elementType.primitiveType));
            return elements;
        }
        // The loop goes by the number of values and not by records, since one run of nulls adds
        // several.
        while (elements.size() < count) {
            std::size_t nullRun = 0;
            Value value = ReadRecordValue(elementType, depth, &nullRun);
            // Zero means one ordinary value, which may itself be a single null.
            if (nullRun == 0) {
                elements.push_back(std::move(value));
                continue;
            }
            // A run must end within its array. With 8 of 10 slots filled, a run of 3 fails against
            // the 2 that remain.
            if (nullRun > count - elements.size())
                Fail("run of " + std::to_string(nullRun) + " nulls overruns the array's " +
                     std::to_string(count - elements.size()) + " remaining slots");
            elements.insert(elements.end(), nullRun, Value::Null());
        }
        return elements;
    }

    Value ReadValue(const TypeInfo& type, int depth) {
        // A declared primitive has no record byte in front, so it must not go through
        // ReadRecordValue, which would take its first byte for a record type.
        if (type.binaryType == BinaryType::Primitive) return ReadPrimitive(type.primitiveType);
        return ReadRecordValue(type, depth, nullptr);
    }

    // A member or element written as a record. nullRun is given inside arrays only, where runs of
    // nulls may stand for several slots.
    Value ReadRecordValue(const TypeInfo& expected, int depth, std::size_t* nullRun) {
        // Repeats only after a library record, which may stand in front of the value that needs
        // it; the other paths return or throw.
        for (;;) {
            const std::size_t start = pos_;
            const auto type = static_cast<RecordType>(U8("record type"));
            switch (type) {
                case RecordType::BinaryLibrary:
                    ReadLibrary();
                    continue;
                case RecordType::ObjectNull:
                    return Value::Null();
                case RecordType::ObjectNullMultiple256:
                case RecordType::ObjectNullMultiple: {
                    if (!nullRun) FailAt(start, "a run of nulls outside an array");
                    const std::size_t count =
                        type == RecordType::ObjectNullMultiple256 ? U8("null count") : Count("null count", 0);
                    // A count of zero would leave nullRun at 0, which ReadElements takes for one
                    // ordinary value, and a slot would be filled that the stream did not describe.
                    if (count == 0) FailAt(start, "a run of zero nulls");
                    *nullRun = count;
                    return Value::Null();
                }
                case RecordType::MemberReference: {
                    const ObjectId target = I32("referenced id");
                    // The target may be defined later in the stream, so only the expectation is
                    // stored here.
                    references_.push_back({target, expected, start});
                    return Value::Reference(target);
                }
                case RecordType::MemberPrimitiveTyped: {
                    // A primitive with its own type byte is a boxed value, which only a slot
                    // declared as Object can hold.
                    if (expected.binaryType != BinaryType::Object)
                        FailAt(start, std::string("a primitive where a ") + BinaryTypeName(expected.binaryType) +
                                          " is declared");
                    return ReadPrimitive(ReadPrimitiveType("primitive type"));
                }
                default:
                    break;
            }
            if (!IsObjectRecord(type))
                FailAt(start, "record type " + std::to_string(static_cast<int>(type)) + " where a value is expected");
            const ObjectId id = ReadObjectRecord(type, depth + 1);
            // An inline object goes through the same check as a reference, so an object of the
            // wrong kind is refused however it was written.
            references_.push_back({id, expected, start});
            return Value::Reference(id);
        }
    }

    // Needs the finished tables, so it runs after MessageEnd. Each failure reports the offset
    // saved when the link was read, not the end of the stream.
    void Validate() const {
        // Offset 1 is where the root id lies, right after the header's record byte.
        if (!doc_.Find(doc_.rootId)) FailAt(1, "root object " + std::to_string(doc_.rootId) + " is never defined");
        for (const auto& [library, offset] : libraryUses_) {
            if (!doc_.libraries.count(library)) FailAt(offset, "undefined library id " + std::to_string(library));
        }
        for (const Expectation& ref : references_) {
            const Object* target = doc_.Find(ref.target);
            // Must come before Fits, which dereferences the target.
            if (!target) FailAt(ref.offset, "reference to undefined object id " + std::to_string(ref.target));
            if (!Fits(*target, ref.type))
                FailAt(ref.offset, "object " + std::to_string(ref.target) + " is not of the declared kind " +
                                       BinaryTypeName(ref.type.binaryType));
        }
    }

    std::span<const uint8_t> bytes_;
    ReaderLimits limits_;
    std::size_t pos_ = 0;
    std::size_t values_ = 0;
    Document doc_;
    // Class descriptions by the id of the object whose record spelled them out. Objects share the
    // pointer, so a description must not change once it is entered.
    std::map<ObjectId, std::shared_ptr<const ClassInfo>> metadata_;
    std::vector<Expectation> references_;
    std::vector<std::pair<ObjectId, std::size_t>> libraryUses_;
};

}  // namespace

// The parser lives only for this call, so the caller's bytes are no longer needed once the
// document is returned.
Document Read(std::span<const uint8_t> bytes, const ReaderLimits& limits) { return Parser(bytes, limits).Run(); }

}  // namespace engine::nrbf
