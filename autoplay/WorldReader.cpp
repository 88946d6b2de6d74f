#include "autoplay/WorldReader.h"

#include <typeinfo>
#include <unordered_map>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace autoplay {

const std::string& TypeNameOf(const engine::Component& component) {
    static const std::string unregistered;
    const auto* entry = engine::ComponentRegistry::FindByType(typeid(component));
    return entry ? entry->name : unregistered;
}

engine::Json FieldsOf(engine::Component& component) {
    engine::Json out = engine::Json::object();
    if (const auto* entry = engine::ComponentRegistry::FindByType(typeid(component))) {
        engine::JsonWriteVisitor visitor(out);
        entry->write(component, visitor);
    }
    return out;
}

// The registry's entries stay where they are, so a type is of the wanted name when its entry is
// the wanted one: no names are copied or compared per component (the autoplayer asks several
// times a frame, over every component of the world).
engine::Component* ComponentNamed(const engine::GameObject& object, const std::string& typeName) {
    const auto* wanted = engine::ComponentRegistry::FindByName(typeName);
    if (!wanted) return nullptr;
    for (const auto& component : object.components()) {
        if (component && component->enabled() && engine::ComponentRegistry::FindByType(typeid(*component)) == wanted)
            return component.get();
    }
    return nullptr;
}

std::vector<engine::Component*> ComponentsNamed(const engine::World& world, const std::string& typeName) {
    std::vector<engine::Component*> found;
    const auto* wanted = engine::ComponentRegistry::FindByName(typeName);
    if (!wanted) return found;
    // A world has a few dozen types; keyed by the type's address, which hashes without reading its
    // name (a type_index hashes the whole mangled name).
    std::unordered_map<const std::type_info*, bool> isWanted;
    // Every component, and the walk up the parents for the few of the wanted type only.
    for (engine::Component* c : world.FindObjectsOfType<engine::Component>(true)) {
        if (!c->enabled()) continue;
        auto [it, added] = isWanted.try_emplace(&typeid(*c), false);
        if (added) it->second = engine::ComponentRegistry::FindByType(typeid(*c)) == wanted;
        if (it->second && c->gameObject().activeInHierarchy()) found.push_back(c);
    }
    return found;
}

long long IntField(const engine::Json& fields, const char* name, long long fallback) {
    auto it = fields.find(name);
    return it != fields.end() && it->is_number() ? it->get<long long>() : fallback;
}

bool BoolField(const engine::Json& fields, const char* name, bool fallback) {
    auto it = fields.find(name);
    return it != fields.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

engine::GameObject* ObjectField(const engine::World& world, const engine::Json& fields, const char* name) {
    auto it = fields.find(name);
    if (it == fields.end() || !it->is_number_unsigned()) return nullptr;
    return world.FindByInstanceId(it->get<uint64_t>());
}

bool TriggerBounds(const engine::GameObject& object, engine::Bounds& out) {
    for (engine::Collider* collider : object.GetComponents<engine::Collider>()) {
        if (collider->enabled() && collider->isTrigger()) {
            out = collider->bounds();
            return true;
        }
    }
    return false;
}

}  // namespace autoplay
