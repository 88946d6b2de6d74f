#pragma once
// A template to copy, named as in content/Templates/ ("Coin" is content/Templates/Coin.json).
#include <string>

namespace engine {

struct Prefab {
    std::string name;
    bool empty() const { return name.empty(); }
    bool operator==(const Prefab&) const = default;
};

}  // namespace engine
