// Systems are looked up by type many times a frame; the answer is remembered, so it must follow
// systems added later.
#include <gtest/gtest.h>

#include "engine/scene/World.h"

using namespace engine;

namespace {

class FirstSystem : public WorldSystem {
public:
    void Step(Phase) override {}
};
// Adds no code: its type alone sets it apart from its base.
class SecondSystem : public FirstSystem {};
class OtherSystem : public WorldSystem {
public:
    void Step(Phase) override {}
};

TEST(SystemLookupTest, FindsTheFirstOfItsTypeAndSystemsAddedAfterAMiss) {
    World world;
    // Both misses are asked for on purpose before anything is added, so a remembered null would be
    // caught below.
    EXPECT_EQ(world.GetSystem<FirstSystem>(), nullptr);
    EXPECT_EQ(world.GetSystem<SecondSystem>(), nullptr);
    SecondSystem& second = world.AddSystem<SecondSystem>();
    EXPECT_EQ(world.GetSystem<SecondSystem>(), &second) << "a miss is forgotten once a system is added";
    EXPECT_EQ(world.GetSystem<FirstSystem>(), &second) << "a derived system answers for its base";
    // An exact match added later does not displace the derived system that came first, so order of
    // adding outranks closeness of type.
    world.AddSystem<FirstSystem>();
    EXPECT_EQ(world.GetSystem<FirstSystem>(), &second) << "the first one added stays the answer";
    EXPECT_EQ(world.GetSystem<OtherSystem>(), nullptr);
    OtherSystem& other = world.AddSystem<OtherSystem>();
    EXPECT_EQ(world.GetSystem<OtherSystem>(), &other);
    // Has the same types asked of it while the first world holds one, so an answer shared between
    // worlds would show.
    World elsewhere;
    EXPECT_EQ(elsewhere.GetSystem<OtherSystem>(), nullptr) << "each world has its own systems";
}

}  // namespace
