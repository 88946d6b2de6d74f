#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/scene/World.h"

using namespace engine;

namespace {

class Marker : public Component {};

// A dead object's place is handed to the objects made after it: references to the dead one must
// not come back to life through them.
TEST(RefTest, StaysAbsentWhileNewObjectsTakeTheGonePlaces) {
    World world;
    std::vector<Ref<GameObject>> gone;
    std::vector<Ref<Marker>> goneMarkers;
    for (int i = 0; i < 8; ++i) {
        GameObject& o = world.CreateObject("gone");
        gone.emplace_back(&o);
        goneMarkers.emplace_back(&o.AddComponent<Marker>());
        world.Destroy(o);
    }
    world.Step(0.1f);
    std::vector<Ref<GameObject>> fresh;
    for (int i = 0; i < 64; ++i) {
        GameObject& o = world.CreateObject("fresh");
        o.AddComponent<Marker>();
        fresh.emplace_back(&o);
    }
    for (size_t i = 0; i < gone.size(); ++i) {
        EXPECT_FALSE(gone[i]) << i;
        EXPECT_FALSE(goneMarkers[i]) << i;
    }
    for (const Ref<GameObject>& f : fresh) EXPECT_TRUE(f);
    const Ref<GameObject> copy = gone.front();
    EXPECT_FALSE(copy) << "a copy of an absent reference is absent";
    EXPECT_EQ(gone.front(), Ref<GameObject>()) << "absent references compare equal";
}

TEST(RefTest, ReadsAbsentOnceTheWorldIsGone) {
    Ref<GameObject> object;
    Ref<Transform> transform;
    {
        World world;
        GameObject& o = world.CreateObject("o");
        object = &o;
        transform = &o.transform();
        EXPECT_EQ(object.get(), &o);
    }
    EXPECT_FALSE(object);
    EXPECT_FALSE(transform);
    World next;  // a new world reuses the old one's places
    for (int i = 0; i < 16; ++i) next.CreateObject("n");
    EXPECT_FALSE(object);
    EXPECT_FALSE(transform);
}

// A component that never joined a world still has a life, which ends with it.
TEST(RefTest, FollowsAComponentOutsideAnyWorld) {
    auto loose = std::make_unique<Marker>();
    Ref<Marker> ref(loose.get());
    EXPECT_EQ(ref.get(), loose.get());
    loose.reset();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(Ref<Marker>()) << "a default reference is absent";
    EXPECT_FALSE(Ref<Marker>(nullptr));
}

}  // namespace
