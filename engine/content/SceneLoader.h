#pragma once
// Scenes and templates as JSON.
//
// A scene file (content/Scenes/<Name>.json) is {"objects": [object, ...]}; a template file
// (content/Templates/<Name>.json) is one object. An object:
//   {"id": "plot1", "name": "Plot", "tag": "Untagged", "layer": 0, "active": true,
//    "parent": "field",                          (or nest objects in "children")
//    "position": [x, y, z], "rotation": [x, y, z] (Euler degrees), "scale": [x, y, z],
//    "look": {"mesh": "box", "color": "#88cc44", "size": [2, 0.2, 2], "label": ""},
//    "components": [{"type": "CropItem", "ID": 1, "guideArrow": "plot1Arrow"}],
//    "children": [object, ...]}
// Field references name objects of the same file by id. Loading is one batch: every object
// exists and every field is set before the first creation hook runs.
#include <optional>
#include <string>

#include "engine/content/FieldJson.h"

namespace engine {

// Unloads the current scene (persistent objects stay) and loads content/Scenes/<name>.json.
void LoadScene(World& world, const std::string& name);
// Adds the objects of a parsed scene document; `source` names it in error messages.
void LoadSceneJson(World& world, const Json& document, const std::string& source);

// Copies a template, or an existing object with its children (references to objects inside the
// copy are mapped to the copies; references to outside objects stay). The pose is the world pose
// of the copy; without one it keeps the template's own, relative to the parent.
GameObject& Instantiate(World& world, const Prefab& prefab, GameObject* parent = nullptr,
                        std::optional<Vector3> position = std::nullopt,
                        std::optional<Quaternion> rotation = std::nullopt);
GameObject& Instantiate(World& world, GameObject& original, GameObject* parent = nullptr,
                        std::optional<Vector3> position = std::nullopt,
                        std::optional<Quaternion> rotation = std::nullopt);

// Every object with its components' fields, for tests and debugging.
Json DumpWorld(const World& world);
Json DumpObject(const GameObject& object);

}  // namespace engine
