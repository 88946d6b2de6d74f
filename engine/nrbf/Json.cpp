/*
 * Walks an object graph depth first and builds the JSON as it returns. FromValue and FromObject
 * call each other, with the From overloads handling strings, arrays and classes in between. The
 * walk is kept finite by three pieces of state: the ids on the current path, the ids expanded so
 * far, and a count of values visited. Each ToJson call starts a new view, so this state does not
 * carry over between calls.
 */
#include "engine/nrbf/Json.h"

#include <algorithm>
#include <set>
#include <string>

#include "engine/nrbf/Utf8.h"

namespace engine::nrbf {
namespace {

class JsonView {
public:
    JsonView(const Document& doc, const JsonOptions& options) : doc_(doc), options_(options) {}

    nlohmann::json FromValue(const Value& value) {
        ++nodes_;
        switch (value.kind) {
            case ValueKind::Null:
                return nullptr;
            case ValueKind::Primitive:
                return FromPrimitive(value);
            case ValueKind::Reference:
                return FromObject(value.ReferenceId());
        }
        return nullptr;
    }

    nlohmann::json FromObject(ObjectId id) {
        const Object* object = doc_.Find(id);
        if (!object) throw NrbfError("NRBF: reference to undefined object " + std::to_string(id));
        const bool repeat = expanded_.count(id) > 0;
        // Three cases stop the descent: the id is already on the path, it was expanded before and
        // the budget is spent, or the path is 64 objects long. If A holds B and B holds A, the
        // inner A becomes a reference. An object not yet expanded is still shown in full after the
        // budget is spent, unless the path is too long.
        if (path_.count(id) || (repeat && nodes_ > options_.budget) || path_.size() >= kMaxPath)
            return nlohmann::json{{"$ref", id}};
        expanded_.insert(id);
        path_.insert(id);
        nlohmann::json result = std::visit([this](const auto& o) { return From(o); }, *object);
        // Leaving the path lets a sibling show the same object again, while expanded_ remembers it
        // for the budget test.
        path_.erase(id);
        return result;
    }

private:
    static constexpr std::size_t kMaxPath = 64;

    nlohmann::json From(const StringObject& text) { return text.value; }

    nlohmann::json From(const ArrayObject& array) { return Elements(array.elements, array.elements.size()); }

    nlohmann::json From(const ClassObject& object) {
        if (options_.collapseLists) {
            const Value* items = object.Find("_items");
            const Value* size = object.Find("_size");
            // Both members must exist and the size must be an integer; otherwise the object is
            // shown as a plain class.
            if (items && size && size->AsInteger()) return List(*items, *size->AsInteger());
        }
        nlohmann::json members = nlohmann::json::object();
        const std::size_t count = std::min(object.info->memberNames.size(), object.values.size());
        for (std::size_t i = 0; i < count; ++i) {
            const std::string& name = object.info->memberNames[i];
            // The first of several members with one name wins, as in ClassObject::Find, and later
            // ones are not walked.
            if (!members.contains(name)) members[name] = FromValue(object.values[i]);
        }
        return members;
    }

    nlohmann::json List(const Value& items, int64_t size) {
        const auto* array = doc_.Resolve<ArrayObject>(items);
        // Items that are null or no array count as capacity 0, so a size of 0 gives an empty array
        // and a size of 3 throws.
        const int64_t capacity = array ? static_cast<int64_t>(array->elements.size()) : 0;
        if (size < 0 || size > capacity)
            throw NrbfError("NRBF: list _size " + std::to_string(size) + " does not fit its " +
                            std::to_string(capacity) + " items");
        if (!array) return nlohmann::json::array();
        return Elements(array->elements, static_cast<std::size_t>(size));
    }

    nlohmann::json Elements(const std::vector<Value>& elements, std::size_t count) {
        // Starting from an explicit array makes an empty list come out as [] instead of null.
        nlohmann::json result = nlohmann::json::array();
        for (std::size_t i = 0; i < count; ++i) result.push_back(FromValue(elements[i]));
        return result;
    }

    static nlohmann::json FromPrimitive(const Value& value) {
        switch (value.type) {
            case PrimitiveType::Boolean:
                return value.AsBoolean();
            case PrimitiveType::Single:
            case PrimitiveType::Double:
                return value.AsFloat();
            case PrimitiveType::Decimal:
                return value.text;
            case PrimitiveType::Char: {
                std::string text;
                AppendUtf8(text, static_cast<uint32_t>(value.bits));
                return text;
            }
            case PrimitiveType::UInt64:
            case PrimitiveType::DateTime:
                // These stay unsigned, because a value with the top bit set would turn negative in
                // the signed default below.
                return value.bits;
            default:
                return static_cast<int64_t>(value.bits);
        }
    }

    const Document& doc_;
    const JsonOptions& options_;
    std::set<ObjectId> path_;
    std::set<ObjectId> expanded_;
    std::size_t nodes_ = 0;
};

}  // namespace

nlohmann::json ToJson(const Document& document, ObjectId id, const JsonOptions& options) {
    return JsonView(document, options).FromObject(id);
}

nlohmann::json ToJson(const Document& document, const Value& value, const JsonOptions& options) {
    return JsonView(document, options).FromValue(value);
}

}  // namespace engine::nrbf
