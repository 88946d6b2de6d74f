#pragma once
// A coin pile: places coin objects on a fixed grid of 5 x 4 spots per layer and 10 layers,
// bottom layer first, a batch at a time. Each coin is collected by its own trigger contact.
#include <cstdint>
#include <vector>

#include "engine/content/Prefab.h"
#include "engine/math/Vector3.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class Collider;
}
class MoveCoin;

class GoldSpawner : public engine::Component {
public:
    engine::Prefab goldPrefab;  // a MoveCoin template
    engine::Vector3 centerPosition;
    engine::Ref<engine::GameObject> guideArrow;
    float length = 5;
    float width = 4;
    float height = 4;
    float delay = 0.1f;
    int32_t goldPerBatch = 5;
    // The grid's shape is fixed: 20 = 5 x 4 spots per layer, 200 spots in all.
    int32_t maxGoldPerLayer = 20;
    int32_t maxLayers = 10;
    int32_t cols = 5;
    int32_t rows = 4;
    float xOffset = 0, zOffset = 0, yOffset = 0;
    // The coin on each spot; an empty entry, or a coin that is flying away, is a free spot.
    std::vector<engine::Ref<MoveCoin>> goldReferences;
    bool bIsGuide = false;
    engine::RoutineHandle ShowArrowCor;

    template <class V>
    void Fields(V& v) {
        v("goldPrefab", goldPrefab);
        v("centerPosition", centerPosition);
        v("guideArrow", guideArrow);
        v("length", length);
        v("width", width);
        v("height", height);
        v("delay", delay);
        v("goldPerBatch", goldPerBatch);
        v("xOffset", xOffset);
        v("zOffset", zOffset);
        v("yOffset", yOffset);
        v("bIsGuide", bIsGuide);
        v("goldReferences", goldReferences);
    }

    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    // Places numberOfGold coins (10 coins of balance each) on free spots, lowest first, in
    // batches of goldPerBatch with `delay` between; coins beyond the free spots are dropped, and
    // a request of 0 or less places nothing. Several requests may run at once.
    void SpawnGold(int32_t numberOfGold);
    // Makes the pile the guide goal: the player's arrow points here now, its marker shows in 5 s.
    void SetGuideTarget();

    // World position of grid spot index (layer, then row along Z, then column along X).
    engine::Vector3 GetSpotPosition(int32_t index) const;

private:
    void ComputeOffsets();
    engine::Routine PlaceGold(int32_t numberOfGold);
    engine::Routine DelayShowArrow();
    bool IsSpotFree(size_t index) const;
};
