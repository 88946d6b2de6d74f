#include "autoplay/WorldReader.h"

#include <typeinfo>

#include "engine/content/ComponentRegistry.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace autoplay {

std::string TypeNameOf(const engine::Component& component) {
    const auto* entry = engine::ComponentRegistry::FindByType(typeid(component));
    return entry ? entry->name : std::string();
}

engine::Json FieldsOf(engine::Component& component) {
    engine::Json out = engine::Json::object();
    if (const auto* entry = engine::ComponentRegistry::FindByType(typeid(component))) {
        engine::JsonWriteVisitor visitor(out);
        entry->write(component, visitor);
    }
    return out;
}

engine::Component* ComponentNamed(const engine::GameObject& object, const std::string& typeName) {
    for (const auto& component : object.components()) {
        if (component && component->enabled() && TypeNameOf(*component) == typeName) return component.get();
    }
    return nullptr;
}

std::vector<engine::Component*> ComponentsNamed(const engine::World& world, const std::string& typeName) {
    std::vector<engine::Component*> found;
    for (engine::Component* c : world.FindObjectsOfType<engine::Component>()) {
        if (c->enabled() && TypeNameOf(*c) == typeName) found.push_back(c);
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
        if (collider->enabled() && collider->isTrigger) {
            out = collider->bounds();
            return true;
        }
    }
    return false;
}

}  // namespace autoplay
