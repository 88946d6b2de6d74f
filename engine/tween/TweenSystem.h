#pragma once
// Steps the world's tweens in phase Tweens, in the order they were created. Tweens created
// during the phase (from a completion callback) take their first step in the next frame.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "engine/scene/World.h"
#include "engine/tween/Tween.h"

namespace engine {

struct TweenState {
    enum class Property { Position, LocalPosition, LocalScale };
    Ref<Transform> target;
    Property property = Property::Position;
    Vector3 from;
    Vector3 to;
    double startTime = 0;
    float duration = 0;
    Ease ease = Ease::Linear;
    std::function<void()> onComplete;
    bool done = false;
};

class TweenSystem : public WorldSystem {
public:
    // The world's tweens, created on first use.
    static TweenSystem& Of(World& world);

    TweenHandle Add(Transform& target, TweenState::Property property, Vector3 to, float duration, Ease ease);
    int KillAll(const Transform& target, bool complete);
    // Jumps to the target value, ends the tween and calls its callback (once).
    static void Complete(TweenState& tween);
    size_t activeCount() const;

    void Step(Phase phase) override;
    bool StepsIn(Phase phase) const override { return phase == Phase::Tweens; }
    void OnObjectRemoved(GameObject& object) override;

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

}  // namespace engine
