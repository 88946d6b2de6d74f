#pragma once
// Reading and writing component fields as JSON, through each component's field visitor.
// Supported field types: bool, integers, floats, strings, enums (as integers), Vector2, Vector3,
// Quaternion (Euler degrees), Color ("#rrggbb", "#rrggbbaa" or [r, g, b, a]), Prefab (template
// name), Ref<T> to an object or a component, and std::vector of any of these. Extra visitor
// arguments (such as a field comment) are accepted and ignored.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentError.h"
#include "engine/content/Prefab.h"
#include "engine/content/TypeName.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Ref.h"
#include "engine/scene/World.h"
#include "engine/ui/Color.h"

namespace engine {

using Json = nlohmann::json;

// Names a field in error messages, as "Templates/Coin: object \"Coin\".MoveCoin.count[2]". A path
// is a chain of parts on the stack and is spelled out only when an error is thrown, so reading
// the fields of a copy puts no strings together. A path refers to the text and the parts it was
// made from and must not outlive them.
class FieldPath {
public:
    FieldPath(const std::string& text) : text_(&text) {}
    FieldPath(const FieldPath& parent, const char* member) : parent_(&parent), member_(member) {}
    FieldPath(const FieldPath& parent, size_t index) : parent_(&parent), index_(index) {}
    std::string str() const;

private:
    const std::string* text_ = nullptr;
    const FieldPath* parent_ = nullptr;
    const char* member_ = nullptr;
    size_t index_ = 0;
};

// How object references in JSON are resolved: by a file-local id string (scenes and templates)
// or by instance id (copies and dumps), with ids inside a copied hierarchy mapped to the copies.
struct RefResolver {
    World* world = nullptr;
    std::unordered_map<std::string, GameObject*> byLocalId;
    std::unordered_map<uint64_t, GameObject*> remap;
    // The objects of a copy made from a template's plan, in the plan's order, and their ids (null
    // for none; no two alike), which stand in for byLocalId there. References inside the copy are
    // kept as places in it, so later copies find their own objects without a lookup.
    const std::vector<GameObject*>* made = nullptr;
    const std::vector<const std::string*>* madeIds = nullptr;

    GameObject* Resolve(const Json& value, const FieldPath& where) const;
};

std::string ColorToHex(const Color& c);
Color ColorFromJson(const Json& value, const FieldPath& where);

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
Json FieldToJson(const T& value) {
    if constexpr (std::is_same_v<T, bool> || std::is_arithmetic_v<T> || std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<int64_t>(value);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return Json::array({value.x, value.y});
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return Json::array({value.x, value.y, value.z});
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        Vector3 e = value.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    } else if constexpr (std::is_same_v<T, Color>) {
        return ColorToHex(value);
    } else if constexpr (std::is_same_v<T, Prefab>) {
        return value.name;
    } else if constexpr (IsRef<T>::value) {
        auto* target = value.get();
        if (!target) return nullptr;
        if constexpr (std::is_same_v<typename IsRef<T>::Target, GameObject>) {
            return target->instanceId();
        } else {
            return target->gameObject().instanceId();
        }
    } else if constexpr (IsVector<T>::value) {
        Json list = Json::array();
        for (const auto& item : value) list.push_back(FieldToJson(item));
        return list;
    } else {
        static_assert(sizeof(T) == 0, "field type has no JSON form");
    }
}

[[noreturn]] void ThrowFieldType(const FieldPath& where, const char* expected);

template <class T>
void FieldFromJson(const Json& value, T& field, const RefResolver& refs, const FieldPath& where) {
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) ThrowFieldType(where, "true or false");
        field = value.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        if (!value.is_number_integer()) ThrowFieldType(where, "a whole number");
        field = value.get<T>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) ThrowFieldType(where, "a number");
        field = value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!value.is_string()) ThrowFieldType(where, "a string");
        field = value.get<std::string>();
    } else if constexpr (std::is_enum_v<T>) {
        if (!value.is_number_integer()) ThrowFieldType(where, "a whole number");
        field = static_cast<T>(value.get<int64_t>());
    } else if constexpr (std::is_same_v<T, Vector2>) {
        if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
            ThrowFieldType(where, "[x, y]");
        field = {value[0].get<float>(), value[1].get<float>()};
    } else if constexpr (std::is_same_v<T, Vector3> || std::is_same_v<T, Quaternion>) {
        if (!value.is_array() || value.size() != 3 || !value[0].is_number() || !value[1].is_number() ||
            !value[2].is_number())
            ThrowFieldType(where, "[x, y, z]");
        Vector3 v{value[0].get<float>(), value[1].get<float>(), value[2].get<float>()};
        if constexpr (std::is_same_v<T, Vector3>) field = v;
        else field = Quaternion::Euler(v);
    } else if constexpr (std::is_same_v<T, Color>) {
        field = ColorFromJson(value, where);
    } else if constexpr (std::is_same_v<T, Prefab>) {
        if (!value.is_string()) ThrowFieldType(where, "a template name");
        field.name = value.get<std::string>();
    } else if constexpr (IsRef<T>::value) {
        using Target = typename IsRef<T>::Target;
        GameObject* object = refs.Resolve(value, where);
        if (!object) {
            field = nullptr;
        } else if constexpr (std::is_same_v<Target, GameObject>) {
            field = object;
        } else {
            Target* component = object->GetComponent<Target>();
            if (!component)
                throw ContentError(where.str() + ": object \"" + object->name() + "\" has no " + TypeName<Target>());
            field = component;
        }
    } else if constexpr (IsVector<T>::value) {
        if (!value.is_array()) ThrowFieldType(where, "a list");
        field.clear();
        for (size_t i = 0; i < value.size(); ++i) {
            typename T::value_type item{};
            FieldFromJson(value[i], item, refs, FieldPath(where, i));
            field.push_back(std::move(item));
        }
    } else {
        static_assert(sizeof(T) == 0, "field type has no JSON form");
    }
}

// Visits fields and writes them into a JSON object.
class JsonWriteVisitor {
public:
    explicit JsonWriteVisitor(Json& out) : out_(out) {}
    template <class T, class... Extra>
    void operator()(const char* name, T& field, Extra&&...) {
        out_[name] = FieldToJson(field);
    }

private:
    Json& out_;
};

// The members a component entry's fields found, in the order the component's visitor asks for
// them, and the members none asked for. The first copy made from a template's plan writes it
// down; later copies of the same entry replay it instead of looking each field up by name. A
// visitor that asks otherwise than it did the first time ends the replay for good.
struct FieldOrder {
    struct Step {
        const char* name;
        const Json* member;  // null when the entry has none of that name
        // What the first copy read into the field, for later copies to take without reading the
        // text again: a value, or references as places in the copy. Null where the field depends
        // on more than the copy (a reference to an object outside it); then it is read each time.
        std::shared_ptr<const void> kept;
        const std::type_info* type = nullptr;  // the field's type
        bool (*take)(const void* kept, void* field, const RefResolver& refs) = nullptr;
    };
    enum class State { Empty, Ready, Unreliable };
    std::vector<Step> steps;
    std::vector<std::string> unused;
    State state = State::Empty;
};

// A reference inside a copy, as a place in it: the object's index among the copy's objects (-1
// for none) and, for a component, its index among the object's components and its type.
struct KeptRef {
    int object = -1;
    int component = -1;
    const std::type_info* type = nullptr;
};

template <class T>
bool KeepRef(const Ref<T>& ref, const Json& value, const RefResolver& refs, KeptRef& kept) {
    if (value.is_null()) return true;
    T* target = ref.get();
    if (!target || !refs.made) return false;
    const GameObject* object = nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
        object = target;
    } else if constexpr (std::is_base_of_v<Component, T>) {
        object = &target->gameObject();
        const auto& list = object->components();
        for (size_t k = 0; k < list.size() && kept.component < 0; ++k)
            if (list[k].get() == static_cast<const Component*>(target)) kept.component = static_cast<int>(k);
        if (kept.component < 0) return false;
        kept.type = &typeid(*list[static_cast<size_t>(kept.component)]);
    } else {
        return false;
    }
    const auto at = std::find(refs.made->begin(), refs.made->end(), object);
    if (at == refs.made->end()) return false;
    kept.object = static_cast<int>(at - refs.made->begin());
    return true;
}

template <class T>
bool TakeRef(const KeptRef& kept, Ref<T>& field, const RefResolver& refs) {
    if (kept.object < 0) {
        field = nullptr;
        return true;
    }
    if (!refs.made || static_cast<size_t>(kept.object) >= refs.made->size()) return false;
    GameObject* object = (*refs.made)[static_cast<size_t>(kept.object)];
    if constexpr (std::is_same_v<T, GameObject>) {
        field = object;
    } else {
        const auto& list = object->components();
        if (static_cast<size_t>(kept.component) >= list.size()) return false;
        Component* component = list[static_cast<size_t>(kept.component)].get();
        if (typeid(*component) != *kept.type) return false;
        field = static_cast<T*>(component);
    }
    return true;
}

template <class T>
struct HoldsRef : IsRef<T> {};
template <class T, class A>
struct HoldsRef<std::vector<T, A>> : HoldsRef<T> {};

// Keeps what a field was read as in the step that recorded it; leaves the step without where
// the field cannot be taken over by a later copy.
template <class T>
void KeepField(const T& field, const Json& value, const RefResolver& refs, FieldOrder::Step& step) {
    if constexpr (!HoldsRef<T>::value) {
        step.kept = std::make_shared<const T>(field);
        step.take = [](const void* k, void* f, const RefResolver&) {
            *static_cast<T*>(f) = *static_cast<const T*>(k);
            return true;
        };
    } else if constexpr (IsRef<T>::value) {
        KeptRef kept;
        if (!KeepRef(field, value, refs, kept)) return;
        step.kept = std::make_shared<const KeptRef>(kept);
        step.take = [](const void* k, void* f, const RefResolver& r) {
            return TakeRef(*static_cast<const KeptRef*>(k), *static_cast<T*>(f), r);
        };
    } else if constexpr (IsRef<typename T::value_type>::value) {
        std::vector<KeptRef> kept(field.size());
        for (size_t i = 0; i < field.size(); ++i)
            if (!KeepRef(field[i], value[i], refs, kept[i])) return;
        step.kept = std::make_shared<const std::vector<KeptRef>>(std::move(kept));
        step.take = [](const void* k, void* f, const RefResolver& r) {
            auto& list = *static_cast<T*>(f);
            list.clear();
            for (const KeptRef& each : *static_cast<const std::vector<KeptRef>*>(k)) {
                typename T::value_type item;
                if (!TakeRef(each, item, r)) return false;
                list.push_back(std::move(item));
            }
            return true;
        };
    } else {
        return;  // lists of lists of references are read each time
    }
    step.type = &typeid(T);
}

// Visits fields and fills those present in a JSON object; remembers which members it used.
class JsonReadVisitor {
public:
    // `where` names the object in error messages and must outlive the visitor; `order`, when
    // given, belongs to the same entry `in` and is written or replayed.
    JsonReadVisitor(const Json& in, const RefResolver& refs, const std::string& where, FieldOrder* order = nullptr);
    // `where` is kept by reference: a temporary would be gone before an error names it.
    JsonReadVisitor(const Json&, const RefResolver&, std::string&&, FieldOrder* = nullptr) = delete;
    template <class T, class... Extra>
    void operator()(const char* name, T& field, Extra&&...) {
        const Json* member = Next(name);
        if (!member) return;
        if (replaying_) {
            const FieldOrder::Step& step = order_->steps[next_ - 1];
            if (step.type == &typeid(T) && step.take(step.kept.get(), &field, refs_)) return;
        }
        const FieldPath where(where_);
        FieldFromJson(*member, field, refs_, FieldPath(where, name));
        if (recording_) KeepField(field, *member, refs_, order_->steps.back());
    }
    // The members of the object that no visited field names, besides "type", in the object's
    // order; called once the fields were visited.
    std::vector<std::string> Unused();

private:
    const Json* Next(const char* name);
    void EndReplay();

    const Json& in_;
    const RefResolver& refs_;
    const std::string& where_;
    FieldOrder* order_;
    bool replaying_ = false;
    bool recording_ = false;
    size_t next_ = 0;
    std::vector<const char*> visited_;
    std::vector<const Json*> found_;
};

}  // namespace engine
