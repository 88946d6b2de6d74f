#pragma once
// Which of a few component types an object has, known without a dynamic_cast per type and per
// component on every visit: the classifier runs once for each concrete component type met, and
// its answer (a set of bits) is kept by type. A set bit only says the object holds such a
// component; GetComponent still fetches it (and skips one being removed).
#include <cstdint>
#include <functional>
#include <typeinfo>
#include <unordered_map>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace desktop {

class ComponentKinds {
public:
    using Classifier = std::function<uint32_t(const engine::Component&)>;
    explicit ComponentKinds(Classifier classify) : classify_(std::move(classify)) {}

    uint32_t Of(const engine::GameObject& object) {
        uint32_t kinds = 0;
        for (const auto& component : object.components()) {
            // Keyed by the type's record: a type seen through two records is only classified twice.
            const std::type_info* type = &typeid(*component);
            auto found = byType_.find(type);
            if (found == byType_.end()) found = byType_.emplace(type, classify_(*component)).first;
            kinds |= found->second;
        }
        return kinds;
    }

private:
    Classifier classify_;
    std::unordered_map<const std::type_info*, uint32_t> byType_;
};

}  // namespace desktop
