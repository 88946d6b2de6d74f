/*
 * Classifies primitive types, decodes the raw bits of a Value, and looks up members and objects.
 * The Reader consults IsValuePrimitive before it accepts a type byte and FixedPrimitiveSize to
 * know how far to advance. Lookups report a miss as null or nullopt, while running out of ids
 * throws. The Add helpers draw ids for libraries and objects from one sequence, so a new id never
 * collides with either table.
 */
#include "engine/nrbf/Document.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace engine::nrbf {

bool IsValuePrimitive(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::Char:
        case PrimitiveType::Decimal:
        case PrimitiveType::Double:
        case PrimitiveType::Int16:
        case PrimitiveType::Int32:
        case PrimitiveType::Int64:
        case PrimitiveType::SByte:
        case PrimitiveType::Single:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
        case PrimitiveType::UInt64:
            return true;
        case PrimitiveType::None:
        case PrimitiveType::Null:
        case PrimitiveType::String:
            return false;
    }
    // Reached for a byte cast to the enum that matches no enumerator, such as 4, so callers can
    // test a raw stream byte directly.
    return false;
}

std::size_t FixedPrimitiveSize(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::Boolean:
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
            return 1;
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
            return 2;
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Single:
            return 4;
        case PrimitiveType::Int64:
        case PrimitiveType::UInt64:
        case PrimitiveType::Double:
        case PrimitiveType::TimeSpan:
        case PrimitiveType::DateTime:
            return 8;
        // Char and Decimal end here, and so do the types that are no values at all. A caller that
        // reads by size must therefore handle Char and Decimal first.
        default:
            return 0;
    }
}

const char* PrimitiveTypeName(PrimitiveType type) {
    switch (type) {
        case PrimitiveType::None:
            return "None";
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Byte:
            return "Byte";
        case PrimitiveType::Char:
            return "Char";
        case PrimitiveType::Decimal:
            return "Decimal";
        case PrimitiveType::Double:
            return "Double";
        case PrimitiveType::Int16:
            return "Int16";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Int64:
            return "Int64";
        case PrimitiveType::SByte:
            return "SByte";
        case PrimitiveType::Single:
            return "Single";
        case PrimitiveType::TimeSpan:
            return "TimeSpan";
        case PrimitiveType::DateTime:
            return "DateTime";
        case PrimitiveType::UInt16:
            return "UInt16";
        case PrimitiveType::UInt32:
            return "UInt32";
        case PrimitiveType::UInt64:
            return "UInt64";
        case PrimitiveType::Null:
            return "Null";
        case PrimitiveType::String:
            return "String";
    }
    return "unknown";
}

// Boolean, Char, TimeSpan and DateTime give nullopt even though their bits hold a whole number.
std::optional<int64_t> Value::AsInteger() const {
    if (!IsPrimitive()) return std::nullopt;
    switch (type) {
        case PrimitiveType::Byte:
        case PrimitiveType::SByte:
        case PrimitiveType::Int16:
        case PrimitiveType::UInt16:
        case PrimitiveType::Int32:
        case PrimitiveType::UInt32:
        case PrimitiveType::Int64:
            // Signed values were sign-extended when stored, so the cast alone restores them: an
            // Int16 of -2 is held as 64 bits that read back as -2.
            return static_cast<int64_t>(bits);
        case PrimitiveType::UInt64:
            if (bits > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
            return static_cast<int64_t>(bits);
        default:
            return std::nullopt;
    }
}

double Value::AsFloat() const {
    // A Single fills only the low 32 bits and must be decoded as a float before it widens. Any
    // other type is taken as Double bits without a check, so the caller tests the type first.
    if (type == PrimitiveType::Single) return std::bit_cast<float>(static_cast<uint32_t>(bits));
    return std::bit_cast<double>(bits);
}

const Value* ClassObject::Find(std::string_view member) const {
    if (!info) return nullptr;
    // The shorter of the two lists bounds the search, so a name without a value is not found.
    const std::size_t count = std::min(info->memberNames.size(), values.size());
    for (std::size_t i = 0; i < count; ++i) {
        if (info->memberNames[i] == member) return &values[i];
    }
    return nullptr;
}

const Object* Document::Find(ObjectId id) const {
    auto it = objects.find(id);
    return it == objects.end() ? nullptr : &it->second;
}

ObjectId Document::NextId() const {
    // Starting from 0 means negative ids do not count, and an empty document hands out 1. With
    // objects up to 7 and libraries up to 9 the result is 10.
    ObjectId top = 0;
    // The maps are ordered by id, so the last entry holds the largest.
    if (!objects.empty()) top = std::max(top, objects.rbegin()->first);
    if (!libraries.empty()) top = std::max(top, libraries.rbegin()->first);
    if (top == std::numeric_limits<ObjectId>::max()) throw NrbfError("NRBF: no object id left");
    return top + 1;
}

ObjectId Document::AddLibrary(std::string name) {
    const ObjectId id = NextId();
    libraries.emplace(id, std::move(name));
    return id;
}

ObjectId Document::Add(Object object) {
    const ObjectId id = NextId();
    objects.emplace(id, std::move(object));
    return id;
}

}  // namespace engine::nrbf
