// The walk and the carry capacity of the player's character.
#include "CharacterWorld.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavMeshSurface.h"

namespace characters_test {
namespace {

class PlayerWalk : public CharacterWorld {};

TEST_F(PlayerWalk, ZeroOrTinyVectorStopsWithoutMoving) {
    PlayerController& pc = Character();
    Step();
    pc.Move({0, 0, 1});  // walking first, so the stop has something to undo
    const Vector3 position = pc.transform().position();
    const engine::Quaternion rotation = pc.transform().rotation();
    for (Vector3 still : {Vector3::zero, Vector3(1e-6f, 0, 0)}) {
        pc.Move(still);
        EXPECT_FALSE(AnimBool(pc, "Move"));
        EXPECT_FLOAT_EQ(pc.animator->speed, 1.0f);
        EXPECT_EQ(pc.transform().position(), position);
        EXPECT_EQ(pc.transform().rotation(), rotation);
    }
}

TEST_F(PlayerWalk, StickDirectionsWalkAtTheFixedHeadingOffset) {
    struct Case {
        Vector3 stick, world;
    };
    const float h = 0.70710678f;
    for (const Case& c : {Case{{0, 0, 1}, {h, 0, h}}, Case{{1, 0, 0}, {h, 0, -h}}, Case{{0, 0, 7}, {h, 0, h}}}) {
        PlayerController& pc = Character("Walker", 0, {2, 0, 3});
        Step();  // fixes the frame time at 1/60 s
        for (int i = 0; i < 60; ++i) pc.Move(c.stick);
        // One second at 3.5 units per second, whatever the stick's length.
        ExpectNear(pc.transform().position(), Vector3(2, 0, 3) + c.world * 3.5f, 1e-3f);
        ExpectNear(pc.rotatedVector, c.world);
        ExpectNear(pc.transform().forward(), c.world);
        EXPECT_TRUE(AnimBool(pc, "Move"));
        EXPECT_FLOAT_EQ(pc.animator->speed, 3.5f);
        world.DestroyImmediate(pc.gameObject());
    }
}

// The scene's walkable ground is a 10 x 10 square round the origin; a character on it never
// walks off it (it slides along the edge), one beside it still walks where it is steered.
TEST_F(PlayerWalk, CharacterOnTheGroundStaysOnIt) {
    Node("Ground").AddComponent<engine::NavMeshSurface>().size = {10, 0, 10};
    PlayerController& onGround = Character("Walker", 0, {0, 0, 0});
    PlayerController& beside = Character("Stray", 0, {20, 0, 0});
    Step();
    for (int i = 0; i < 600; ++i) {  // ten seconds: 35 units, far past the edge
        onGround.Move({0, 0, 1});
        beside.Move({0, 0, 1});
    }
    const Vector3 stop = onGround.transform().position();
    EXPECT_LE(std::fabs(stop.x), 5.0f);
    EXPECT_LE(std::fabs(stop.z), 5.0f);
    EXPECT_FLOAT_EQ(stop.y, 0.0f);
    // It slid along the edge rather than stopping where it first met it.
    EXPECT_GT(std::max(std::fabs(stop.x), std::fabs(stop.z)), 4.0f);
    const float h = 0.70710678f;
    ExpectNear(beside.transform().position(), Vector3(20, 0, 0) + Vector3(h, 0, h) * 35.0f, 1e-2f);
}

TEST_F(PlayerWalk, CapacityFollowsTheLevelClampedToTheTable) {
    struct Case {
        int level, capacity;
    };
    // The scratch row's Value is [11 .. 16]; level 0 keeps the default of 4.
    for (const Case& c : {Case{0, 4}, Case{1, 11}, Case{6, 16}, Case{7, 16}, Case{40, 16}}) {
        UserDataManager& data = UserDataManager::Instance();
        data.AddLevel(1, c.level - data.GetLevel(1));
        PlayerController& pc = Character();
        Step();  // Init runs as the character starts
        EXPECT_EQ(pc.Int_MaxFruit, c.capacity) << "level " << c.level;
        world.DestroyImmediate(pc.gameObject());
    }
}

TEST_F(PlayerWalk, CapacityMessageReachesLivingCharactersOnly) {
    PlayerController& player = Character("Player");
    PlayerController& worker = Character("Employee0");
    Step();
    EXPECT_EQ(player.Int_MaxFruit, 4);
    world.DestroyImmediate(worker.gameObject());

    UserDataManager::Instance().AddLevel(1, 2);
    MessageDispatcher::Instance().SendMessage(MsgType::NpcCapacityLvup);
    EXPECT_EQ(player.Int_MaxFruit, 12);
}

TEST_F(PlayerWalk, BrokenCapacityRowKeepsTheCapacity) {
    WriteFile("Configs/ConfLevelData/ConfLevelData2.json", R"({"ID": 2, "Value": [9]})");
    engine::Resources::ClearCache();
    UserDataManager::Instance().AddLevel(1, 3);
    PlayerController& pc = Character();
    Step();
    EXPECT_EQ(pc.Int_MaxFruit, 4);
    EXPECT_FALSE(log.lines.empty());
}

}  // namespace
}  // namespace characters_test
