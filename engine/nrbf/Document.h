#pragma once
// A small value model of an MS-NRBF object graph (the .NET binary formatter's format): class
// records with member names, declared member types and values, arrays, strings, primitives,
// nulls and references between objects by id. The Reader fills it from bytes, the Writer turns
// it back into the exact layout the common .NET writer uses.
//
// Objects live in one table keyed by id; a member or element that holds an object holds a
// reference to its id, so shared objects and cycles need no special case. Ids in a document are
// only names: the Writer numbers objects afresh in the order it writes them.
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine::nrbf {

class NrbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using ObjectId = int32_t;

// How deep records may nest inside records (structs inside structs). The reader refuses deeper
// streams and the writer refuses to produce them.
inline constexpr int MaxNesting = 16;

enum class RecordType : uint8_t {
    SerializationHeader = 0,
    ClassWithId = 1,
    SystemClassWithMembers = 2,
    ClassWithMembers = 3,
    SystemClassWithMembersAndTypes = 4,
    ClassWithMembersAndTypes = 5,
    BinaryObjectString = 6,
    BinaryArray = 7,
    MemberPrimitiveTyped = 8,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
    ObjectNullMultiple256 = 13,
    ObjectNullMultiple = 14,
    ArraySinglePrimitive = 15,
    ArraySingleObject = 16,
    ArraySingleString = 17,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

enum class PrimitiveType : uint8_t {
    None = 0,
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
    Null = 17,
    String = 18,
};

// True for the types a primitive value may have (every type but None, Null and String).
bool IsValuePrimitive(PrimitiveType type);
// Bytes a primitive takes in a stream; 0 for the variable ones (Char: 1 to 4, Decimal: a string).
std::size_t FixedPrimitiveSize(PrimitiveType type);
const char* PrimitiveTypeName(PrimitiveType type);

// The declared type of a class member or of an array's elements.
struct TypeInfo {
    BinaryType binaryType = BinaryType::Object;
    PrimitiveType primitiveType = PrimitiveType::None;  // Primitive and PrimitiveArray
    std::string className;                              // SystemClass and Class
    ObjectId libraryId = 0;                             // Class

    static TypeInfo Primitive(PrimitiveType type) { return {BinaryType::Primitive, type, {}, 0}; }
    static TypeInfo PrimitiveArray(PrimitiveType type) { return {BinaryType::PrimitiveArray, type, {}, 0}; }
    static TypeInfo SystemClass(std::string name) {
        return {BinaryType::SystemClass, PrimitiveType::None, std::move(name), 0};
    }
    static TypeInfo Class(std::string name, ObjectId library) {
        return {BinaryType::Class, PrimitiveType::None, std::move(name), library};
    }
    static TypeInfo Of(BinaryType type) { return {type, PrimitiveType::None, {}, 0}; }

    bool operator==(const TypeInfo&) const = default;
};

enum class ValueKind : uint8_t { Null, Primitive, Reference };

// A member or element value: null, a primitive, or a reference to an object of the document.
struct Value {
    ValueKind kind = ValueKind::Null;
    PrimitiveType type = PrimitiveType::Null;
    // Primitive: the value's bits (signed integers sign-extended, Single and Double as their IEEE
    // bits, Char as its code point, Boolean 0 or 1). Reference: the object id.
    uint64_t bits = 0;
    std::string text;  // Decimal only: its digits as written

    static Value Null() { return {}; }
    static Value Reference(ObjectId id) {
        return {ValueKind::Reference, PrimitiveType::Null, static_cast<uint64_t>(static_cast<int64_t>(id)), {}};
    }
    static Value Primitive(PrimitiveType type, uint64_t bits) { return {ValueKind::Primitive, type, bits, {}}; }
    static Value Boolean(bool v) { return Primitive(PrimitiveType::Boolean, v ? 1 : 0); }
    static Value Int32(int32_t v) {
        return Primitive(PrimitiveType::Int32, static_cast<uint64_t>(static_cast<int64_t>(v)));
    }
    static Value Int64(int64_t v) { return Primitive(PrimitiveType::Int64, static_cast<uint64_t>(v)); }
    static Value Decimal(std::string digits) {
        return {ValueKind::Primitive, PrimitiveType::Decimal, 0, std::move(digits)};
    }

    bool IsNull() const { return kind == ValueKind::Null; }
    bool IsPrimitive() const { return kind == ValueKind::Primitive; }
    bool IsReference() const { return kind == ValueKind::Reference; }
    ObjectId ReferenceId() const { return static_cast<ObjectId>(static_cast<int64_t>(bits)); }
    // The value of an integer primitive (Byte to UInt64, Boolean excluded) if it fits int64.
    std::optional<int64_t> AsInteger() const;
    bool IsBoolean() const { return IsPrimitive() && type == PrimitiveType::Boolean; }
    bool AsBoolean() const { return bits != 0; }
    double AsFloat() const;  // Single or Double

    bool operator==(const Value&) const = default;
};

// A class's name, library and members as one class record describes them. Objects that share
// metadata share one ClassInfo.
struct ClassInfo {
    std::string name;
    std::optional<ObjectId> libraryId;  // absent for system classes (they live in mscorlib)
    std::vector<std::string> memberNames;
    // One per member; empty when the record carried no member types (ClassWithMembers and
    // SystemClassWithMembers), in which case every value is a record of its own.
    std::vector<TypeInfo> memberTypes;
    bool typed = true;

    bool operator==(const ClassInfo&) const = default;
};

struct ClassObject {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values;  // one per member, in member order
    // Written inline where it is referenced, as .NET does with structs, instead of by reference.
    bool valueType = false;

    // The first member of that name, or null.
    const Value* Find(std::string_view member) const;
};

enum class ArrayKind : uint8_t { SinglePrimitive, SingleObject, SingleString, Binary };

struct ArrayObject {
    ArrayKind kind = ArrayKind::SingleObject;
    TypeInfo elementType;              // SinglePrimitive: Primitive; SingleObject: Object; SingleString: String
    uint8_t binaryArrayType = 0;       // Binary: 0 single, 1 jagged, 2 rectangular, 3 to 5 the same with offsets
    std::vector<int32_t> lengths;      // Binary: one per dimension; the single kinds: elements.size()
    std::vector<int32_t> lowerBounds;  // Binary with offsets only
    std::vector<Value> elements;
};

struct StringObject {
    std::string value;
};

using Object = std::variant<ClassObject, ArrayObject, StringObject>;

struct Document {
    ObjectId rootId = 0;
    std::map<ObjectId, std::string> libraries;
    std::map<ObjectId, Object> objects;

    const Object* Find(ObjectId id) const;
    template <class T>
    const T* Get(ObjectId id) const {
        const Object* object = Find(id);
        return object ? std::get_if<T>(object) : nullptr;
    }
    // The object a reference value points at, if it is of type T.
    template <class T>
    const T* Resolve(const Value& value) const {
        return value.IsReference() ? Get<T>(value.ReferenceId()) : nullptr;
    }

    // Builder helpers: add with the next free id (one above the largest in use).
    ObjectId AddLibrary(std::string name);
    ObjectId Add(Object object);

private:
    ObjectId NextId() const;
};

}  // namespace engine::nrbf
