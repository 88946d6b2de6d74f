// A customer at a shelf it found empty waits out of the update pass: its patience must still grow
// by the same float additions in the same frames, run out in the same frame, and show the same
// wait bar to whoever reads it.
#include "CustomerWorld.h"
#include "engine/content/SceneLoader.h"

namespace customers_test {
namespace {

// Frame times that differ, so a count made of other additions than the customer's own would drift.
constexpr float kFrames[] = {1.0f / 60, 1.0f / 30, 0.013f, 1.0f / 45};

class EmptyShelfWaitTest : public CustomerWorld {
protected:
    // Walks the customer to the empty shelf; from then on `waited` is the count it must have.
    CharacterMovement& WaitingCustomer() {
        CharacterMovement& c = Spawn();
        Enter(c, 1);
        EXPECT_GE(StepUntil([&] { return c.npcStatus == NpcStatus::ArrivedStore; }), 0);
        waited = c.WaitedAtShelf();
        return c;
    }
    // One frame of the next frame time; the customer counts it while `counting`.
    void Frame(bool counting = true) {
        const float dt = kFrames[frame++ % std::size(kFrames)];
        world.Step(dt);
        if (counting) waited += dt;
    }
    static const nlohmann::json* Named(const nlohmann::json& objects, const std::string& name) {
        for (const auto& object : objects) {
            if (object.value("name", std::string()) == name) return &object;
            if (object.contains("children"))
                if (const nlohmann::json* found = Named(object["children"], name)) return found;
        }
        return nullptr;
    }

    float waited = 0;
    size_t frame = 0;
};

TEST_F(EmptyShelfWaitTest, PatienceGrowsByTheSameSumsAndRunsOutInTheFrameItExceedsTheLimit) {
    CharacterMovement& c = WaitingCustomer();
    int frames = 0;
    while (c.npcStatus == NpcStatus::ArrivedStore && frames < 3000) {
        ASSERT_LE(waited, c.float_maxWaitTime) << "still waiting with the patience run out, frame " << frames;
        Frame();
        ++frames;
        if (c.npcStatus == NpcStatus::ArrivedStore) {
            ASSERT_EQ(c.WaitedAtShelf(), waited) << "frame " << frames;
        }
    }
    EXPECT_EQ(c.npcStatus, NpcStatus::LeaveStore);
    EXPECT_GT(waited, c.float_maxWaitTime) << "left before the patience ran out";
    EXPECT_EQ(c.WaitedAtShelf(), waited);
    EXPECT_FALSE(shelf->List_UsedChara[0]) << "it gave back its place";
}

TEST_F(EmptyShelfWaitTest, TheWorldDumpAndTheWindowSeeTheCountAndTheBarOfEveryFrame) {
    CharacterMovement& c = WaitingCustomer();
    for (int i = 0; i < 300; ++i) Frame();
    const float fill = waited / c.float_maxWaitTime;
    EXPECT_EQ(c.WaitBarFill(), fill) << "the window draws the bar from this";

    const nlohmann::json dump = engine::DumpWorld(world);
    const nlohmann::json* customer = Named(dump["objects"], "Customer");
    ASSERT_TRUE(customer);
    const nlohmann::json* fields = nullptr;
    for (const auto& component : (*customer)["components"])
        if (component["type"] == "CharacterMovement") fields = &component;
    ASSERT_TRUE(fields);
    EXPECT_EQ((*fields)["float_currWaitTime"].get<float>(), waited);
    EXPECT_EQ((*fields)["maskScale"][1].get<float>(), fill);
    const nlohmann::json* mask = Named((*customer)["children"], "SliderMask");
    ASSERT_TRUE(mask);
    EXPECT_EQ((*mask)["scale"][1].get<float>(), fill);
    EXPECT_EQ(c.Transf_SliderMask->localScale().y, fill);

    // Stocked, it takes the product in the next frame and the count stops where it was.
    Stock(*shelf, 0);
    Frame(false);
    EXPECT_EQ(c.npcStatus, NpcStatus::GetProduct);
    EXPECT_EQ(c.WaitedAtShelf(), waited);
}

TEST_F(EmptyShelfWaitTest, CountStopsWhileTheCustomerIsInactiveAndGoesOnAfter) {
    CharacterMovement& c = WaitingCustomer();
    for (int i = 0; i < 60; ++i) Frame();
    c.gameObject().SetActive(false);
    for (int i = 0; i < 60; ++i) Frame(false);
    EXPECT_EQ(c.WaitedAtShelf(), waited) << "no frames count while it is away";
    c.gameObject().SetActive(true);
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_EQ(c.WaitedAtShelf(), waited);
    EXPECT_EQ(c.npcStatus, NpcStatus::ArrivedStore);
}

TEST_F(EmptyShelfWaitTest, TheOneBehindMovesUpWhenTheHeadLeavesAndKeepsItsCount) {
    CharacterMovement& head = WaitingCustomer();
    CharacterMovement& second = Spawn("Second");
    Enter(second, 1);
    ASSERT_GE(StepUntil([&] { return second.npcStatus == NpcStatus::ArrivedStore; }), 0);
    ASSERT_EQ(shelf->List_UsedChara[1].get(), static_cast<engine::Component*>(&second));
    const float before = second.WaitedAtShelf();
    shelf->LeavePos(0, true);  // the head gives up its place: the line closes up
    head.SetNpcStatus(NpcStatus::None);
    ASSERT_GE(StepUntil([&] { return second.npcStatus == NpcStatus::ArrivedStore; }, 5), 0) << "it walked up";
    EXPECT_EQ(second.targetPosData.PosIndex, 0);
    EXPECT_EQ(second.transform().position(), shelf->LineupPos[0]->position());
    EXPECT_GE(second.WaitedAtShelf(), before);
}

}  // namespace
}  // namespace customers_test
