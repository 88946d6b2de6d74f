#include "engine/scene/ComponentCast.h"

#include <typeindex>
#include <unordered_map>

namespace engine {

uint32_t ComponentClasses::NumberOf(const std::type_info& type) {
    // Never freed: components destroyed after main's end (statics) may still be cast.
    static auto* numbers = new std::unordered_map<std::type_index, uint32_t>;
    const auto [at, added] = numbers->try_emplace(std::type_index(type), static_cast<uint32_t>(numbers->size() + 1));
    return at->second;
}

}  // namespace engine
