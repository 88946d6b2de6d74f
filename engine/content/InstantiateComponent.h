#pragma once
// Creating a copy of a template for the component the caller needs from it.
//
// A template that cannot be copied, or whose copy lacks the component, is a content mistake: it
// is named in a warning ("Content: <owner> <field> \"<template>\" has no <Component>"), the copy
// is removed, and nullptr comes back, so the caller skips this one creation and the game goes on.
#include <exception>
#include <optional>
#include <string>
#include <string_view>

#include "engine/app/Log.h"
#include "engine/content/Prefab.h"
#include "engine/content/SceneLoader.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// Who asks for the copy, for the warning: the asking object's name, the field holding the
// template ("goldPrefab", "List_FruitItems[2]") and the component's name.
struct TemplateUse {
    std::string_view owner;
    std::string_view field;
    std::string_view component;
};

template <class C>
C* InstantiateComponent(World& world, const Prefab& prefab, const TemplateUse& use, GameObject* parent = nullptr,
                        std::optional<Vector3> position = std::nullopt,
                        std::optional<Quaternion> rotation = std::nullopt) {
    const auto where = [&] {
        return std::string(use.owner) + " " + std::string(use.field) + " \"" + prefab.name + "\"";
    };
    GameObject* copy = nullptr;
    try {
        copy = &Instantiate(world, prefab, parent, position, rotation);
    } catch (const std::exception& error) {
        Log::Warn("Content", where() + ": " + error.what());
        return nullptr;
    }
    if (C* component = copy->GetComponent<C>()) return component;
    Log::Warn("Content", where() + " has no " + std::string(use.component));
    world.Destroy(*copy);
    return nullptr;
}

}  // namespace engine
