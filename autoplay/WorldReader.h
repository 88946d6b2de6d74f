#pragma once
// Read-only looks at the world for the autoplayer. Components are also found by their content
// type name and read through their field visitor, so the autoplayer can follow items of any kind
// the content places (unlock pads, hire pads, panels) by the fields they show, without acting on
// them.
#include <string>
#include <vector>

#include "engine/content/FieldJson.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Bounds.h"

namespace engine {
class Component;
class GameObject;
class World;
}  // namespace engine

namespace autoplay {

// The content type name of a component ("UnlockArea"), empty when it is not registered.
const std::string& TypeNameOf(const engine::Component& component);
// Its fields as the content would write them (references as instance ids).
engine::Json FieldsOf(engine::Component& component);
// The first enabled component of that type name on the object, or null.
engine::Component* ComponentNamed(const engine::GameObject& object, const std::string& typeName);
// Every enabled component of that type name on an active object, in creation order.
std::vector<engine::Component*> ComponentsNamed(const engine::World& world, const std::string& typeName);

// A field read as a number or a flag, with a fallback when the field is missing or of another kind.
long long IntField(const engine::Json& fields, const char* name, long long fallback = 0);
bool BoolField(const engine::Json& fields, const char* name, bool fallback = false);
// An object referenced by a field (by instance id), or null.
engine::GameObject* ObjectField(const engine::World& world, const engine::Json& fields, const char* name);

// The world box of the object's first enabled trigger collider, if it has one.
bool TriggerBounds(const engine::GameObject& object, engine::Bounds& out);

}  // namespace autoplay
