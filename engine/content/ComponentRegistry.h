#pragma once
// The component types that content files may name, with what it takes to add one to an object
// and to read and write its fields. The engine registers its own types; the game registers its
// types once at start-up.
#include <cstdint>
#include <functional>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "engine/content/FieldJson.h"

namespace engine {

class ComponentRegistry {
public:
    struct Entry {
        std::string name;
        std::function<Component&(GameObject&)> add;
        std::function<void(Component&, JsonReadVisitor&)> read;
        std::function<void(Component&, JsonWriteVisitor&)> write;
    };

    template <class T>
    static void Register(const std::string& name = TypeName<T>()) {
        Entry entry{name, [](GameObject& o) -> Component& { return o.AddComponent<T>(); },
                    [](Component& c, JsonReadVisitor& v) { static_cast<T&>(c).Fields(v); },
                    [](Component& c, JsonWriteVisitor& v) { static_cast<T&>(c).Fields(v); }};
        Add(std::type_index(typeid(T)), std::move(entry));
    }

    static const Entry* FindByName(const std::string& name);
    static const Entry* FindByType(const std::type_info& type);
    // Changes with every registration, so that what was worked out from the entries can be
    // worked out again.
    static uint64_t generation() { return generation_; }

private:
    static void Add(std::type_index type, Entry entry);
    static inline uint64_t generation_ = 0;
};

// Registers the engine's own component types (idempotent). Declared here for callers that
// already include the registry; defined beside the module list in engine/EngineComponents.cpp,
// so the registry itself depends on no module.
void RegisterEngineComponents();

}  // namespace engine
