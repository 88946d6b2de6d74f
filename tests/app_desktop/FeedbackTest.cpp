// What characters show over their heads and how the camera frames a narrow screen, checked as
// geometry without a window.
#include <gtest/gtest.h>

#include <cmath>

#include "desktop/scene/CameraSetup.h"
#include "desktop/scene/CoinFlights.h"
#include "desktop/scene/DrawList.h"
#include "desktop/scene/FeedbackGeometry.h"
#include "engine/app/Screen.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/scene/World.h"
#include "game/characters/PlayerController.h"
#include "game/world/FruitItem.h"
#include "game/world/MoveCoin.h"
#include "game/world/ProductItem.h"
#include "game/world/ProductionItem.h"
#include "game/world/ShelvesItem.h"
#include "support/GameTest.h"

namespace {

using engine::Vector2;
using engine::Vector3;

// Degrees clockwise from the top of a point around the centre.
float Bearing(Vector2 center, Vector2 p) {
    float degrees = std::atan2(p.x - center.x, p.y - center.y) * engine::Mathf::Rad2Deg;
    return degrees < 0 ? degrees + 360 : degrees;
}

// The arc pieces of a ring (all but the dark background), and the degrees they sweep.
float ArcDegrees(const std::vector<desktop::ShapePiece>& pieces, Vector2 center, float radius) {
    float total = 0;
    for (size_t i = 1; i < pieces.size(); ++i) {
        const desktop::Quad& q = pieces[i].corners;
        EXPECT_EQ(q[0], center) << "each piece is a wedge from the centre";
        float a0 = Bearing(center, q[1]), a1 = Bearing(center, q[2]);
        if (a1 < a0) a1 += 360;
        const float sweep = a1 - a0;
        EXPECT_LE(sweep, 45.01f);
        // The wedge's far edge must lie outside the ring, or the ring would show a flat cut.
        const float reach = (q[1] - center).magnitude();
        EXPECT_GE(reach * std::cos(sweep * 0.5f * engine::Mathf::Deg2Rad), radius);
        total += sweep;
    }
    return total;
}

TEST(WaitRingTest, TheArcShowsTheTimeLeftFromTheTopAndTurnsRed) {
    const Vector2 center{200, 100};
    struct Case {
        float waited;
        float arc;
    };
    for (const Case c : {Case{0, 360}, Case{0.25f, 270}, Case{0.75f, 90}, Case{1, 0}, Case{2, 0}, Case{NAN, 360}}) {
        const auto pieces = desktop::WaitRing(center, 40, c.waited);
        ASSERT_FALSE(pieces.empty());
        EXPECT_GT(pieces[0].shape.ring, 0) << "the background is a ring, not a disc";
        EXPECT_NEAR(ArcDegrees(pieces, center, 20), c.arc, 0.1f) << "waited " << c.waited;
    }
    // With a quarter left, the arc is the quarter just before the top (it shrinks clockwise).
    const auto quarter = desktop::WaitRing(center, 40, 0.75f);
    EXPECT_NEAR(Bearing(center, quarter[1].corners[1]), 270, 0.1f);
    const engine::Color plenty = desktop::TimeLeftColor(1), little = desktop::TimeLeftColor(0.05f);
    EXPECT_GT(plenty.g, plenty.r);
    EXPECT_GT(little.r, little.g);
}

TEST(MoodFaceTest, PleasedSmilesAngryFrownsInABubblePointingAtTheHead) {
    const Vector2 center{100, 300};
    const auto happy = desktop::MoodFace(center, 36, true);
    const auto angry = desktop::MoodFace(center, 36, false);
    ASSERT_EQ(happy.size(), angry.size());
    // The tail is first: its tip reaches below the round bubble, towards the head.
    const float bubbleRadius = happy[1].shape.radius;
    EXPECT_LT(happy[0].corners[2].y, center.y - bubbleRadius);
    // The face colour differs; the mouth (last) is a ring cut to its lower half for a smile,
    // to the upper half for a frown.
    const auto& happyFace = happy[2];
    const auto& angryFace = angry[2];
    EXPECT_NE(happyFace.color.r + happyFace.color.g, angryFace.color.r + angryFace.color.g);
    const desktop::ShapePiece& smile = happy.back();
    const desktop::ShapePiece& frown = angry.back();
    EXPECT_GT(smile.shape.ring, 0);
    EXPECT_LT(smile.local[1].y, 0) << "the smile keeps only what is below its centre";
    EXPECT_GT(frown.local[0].y, 0) << "the frown keeps only what is above its centre";
}

TEST(LabelPlacementTest, ALabelOverTheCharacterIsLiftedAboveItOthersStay) {
    const Vector2 size{80, 20}, feet{600, 300}, head{680, 420};
    EXPECT_EQ(desktop::LabelClearOf({100, 100}, size, feet, head), (Vector2{100, 100}));
    const Vector2 moved = desktop::LabelClearOf({640, 400}, size, feet, head);
    EXPECT_EQ(moved.x, 640);
    EXPECT_GE(moved.y - size.y / 2, head.y);
}

TEST(LabelPlacementTest, AnItemAtTheScreensEdgeKeepsItsWholeLabelOnScreen) {
    const Vector2 size{80, 20};
    const float width = 1280;
    EXPECT_EQ(desktop::LabelOnScreen({10, 300}, size, 10, width), (Vector2{40, 300})) << "left edge";
    EXPECT_EQ(desktop::LabelOnScreen({1270, 300}, size, 1270, width), (Vector2{1240, 300})) << "right edge";
    EXPECT_EQ(desktop::LabelOnScreen({640, 300}, size, 640, width), (Vector2{640, 300})) << "inside";
    EXPECT_EQ(desktop::LabelOnScreen({-30, 300}, size, -30, width), (Vector2{-30, 300})) << "item off the screen";
}

TEST(LabelPlacementTest, ALabelTouchingTheInterfaceAnywhereIsLeftOut) {
    // The interface here: one counter whose box spans x 0..200, y 600..700.
    const auto onCounter = [](Vector2 p) { return p.x >= 0 && p.x <= 200 && p.y >= 600 && p.y <= 700; };
    const Vector2 size{80, 20};
    EXPECT_FALSE(desktop::LabelOnWidgets({640, 360}, size, onCounter)) << "in the open";
    EXPECT_TRUE(desktop::LabelOnWidgets({100, 650}, size, onCounter)) << "under the counter";
    EXPECT_TRUE(desktop::LabelOnWidgets({230, 590}, size, onCounter)) << "one corner under the counter";
    EXPECT_FALSE(desktop::LabelOnWidgets({250, 580}, size, onCounter)) << "just clear of it";
}

TEST(FramingTest, ANarrowScreenMovesTheCameraBackToShowTheSameWorldWidth) {
    const Vector3 base{-8, 11, -8};
    for (float aspect : {16.0f / 9.0f, 2.2f}) EXPECT_EQ(desktop::FramedOffset(base, aspect), base) << aspect;
    for (float aspect : {9.0f / 16.0f, 1.0f, 4.0f / 3.0f}) {
        const Vector3 framed = desktop::FramedOffset(base, aspect);
        EXPECT_NEAR(framed.magnitude() * aspect, base.magnitude() * 16.0f / 9.0f, 1e-3f) << aspect;
        EXPECT_NEAR(Vector3::Dot(framed.normalized(), base.normalized()), 1, 1e-5f) << "along the same line of sight";
    }

    // On a portrait screen the rig follows the player from further back, and the player stays
    // at the centre of the view.
    engine::World world;
    engine::GameObject& player = world.CreateObject("Player");
    player.transform().SetPosition({5, 0, 3});
    desktop::CameraSetup setup;
    setup.Ensure(world);
    setup.Frame(world, 9.0f / 16.0f);
    setup.Frame(world, 9.0f / 16.0f);  // again: stretched once, from the offset the rig had
    ASSERT_NE(setup.addedRig(), nullptr);
    setup.addedRig()->smoothTime = 0;
    EXPECT_NEAR(setup.addedRig()->offset.magnitude(), base.magnitude() * 16.0f / 9.0f * 16.0f / 9.0f, 1e-3f);
    engine::Screen::SetSize(720, 1280);
    world.Step(1.0f / 60);
    engine::Camera* camera = engine::Camera::main();
    ASSERT_NE(camera, nullptr);
    const Vector3 onScreen = camera->WorldToScreenPoint(player.transform().position());
    EXPECT_NEAR(onScreen.x, 360, 2);
    EXPECT_NEAR(onScreen.y, 640, 2);
    engine::Screen::SetSize(1280, 720);
}

}  // namespace

namespace {

// A world point shows on screen ten pixels per unit of x and z.
Vector2 FlatScreen(Vector3 world) { return {world.x * 10, world.z * 10}; }

TEST(CoinFlightsTest, ACoinLeavesFromWhereItWasAndArcsToTheCounterOnTheGamesProgress) {
    desktop::CoinFlights flights;
    const Vector2 counter{60, 680};
    flights.Update({{7, {10, 0, 20}, 0}}, FlatScreen, counter);
    ASSERT_EQ(flights.Coins().size(), 1u);
    EXPECT_EQ(flights.Coins()[0].at, (Vector2{100, 200})) << "it starts where the coin was";
    // The coin moves on in the world (towards the character); on screen it keeps to its own arc.
    flights.Update({{7, {30, 0, 5}, 0.5f}}, FlatScreen, counter);
    const Vector2 middle = flights.Coins()[0].at;
    EXPECT_NEAR(middle.x, (100 + 60) / 2.0f, 0.01f);
    EXPECT_GT(middle.y, (200 + 680) / 2.0f) << "the path bows up";
    EXPECT_LT(flights.Coins()[0].width, 0.5f) << "it spins: edge on half way";
    flights.Update({{7, {40, 0, 2}, 1}}, FlatScreen, counter);
    EXPECT_EQ(flights.Coins()[0].at, counter) << "it lands on the counter when the game credits it";
    EXPECT_NEAR(flights.Coins()[0].width, 1, 1e-5f) << "face on";
    flights.Update({{9, {0, 0, 10}, 0.2f}}, FlatScreen, counter);
    ASSERT_EQ(flights.Coins().size(), 1u) << "a coin that landed is gone";
    flights.Update({{7, {1, 0, 1}, 0}, {9, {5, 0, 5}, 0.4f}}, FlatScreen, counter);
    ASSERT_EQ(flights.Coins().size(), 2u);
    EXPECT_EQ(flights.Coins()[0].at, (Vector2{10, 10})) << "a new flight of a forgotten id starts afresh";
    flights.Update({}, FlatScreen, counter);
    EXPECT_TRUE(flights.Coins().empty());
}

// Coins collected from a pile are listed for the screen and not drawn in the world; coins lying on
// the pile and coins paid into a pad are drawn.
TEST(CoinFlightsTest, OnlyCoinsFlyingToTheCharacterLeaveTheWorld) {
    engine::World world;
    auto coin = [&](const char* name, bool flying, bool toCharacter) -> MoveCoin& {
        engine::GameObject& object = world.CreateObject(name);
        object.look = {"cylinder", "#ffcc33", {0.4f, 0.1f, 0.4f}, ""};
        MoveCoin& moveCoin = object.AddComponent<MoveCoin>();
        moveCoin.bStartMove = flying;
        moveCoin.isTrans = toCharacter;
        moveCoin.t = 0.25f;
        return moveCoin;
    };
    coin("Lying", false, false);
    const MoveCoin& collected = coin("Collected", true, true);
    coin("Paid", true, false);
    desktop::DrawListBuilder builder;
    desktop::DrawList list;
    builder.Build(world, 0, list);
    EXPECT_EQ(list.opaque[static_cast<size_t>(desktop::MeshKind::Cylinder)].size(), 2u);
    ASSERT_EQ(list.collectedCoins.size(), 1u);
    EXPECT_EQ(list.collectedCoins[0].id, collected.gameObject().instanceId());
    EXPECT_FLOAT_EQ(list.collectedCoins[0].progress, 0.25f);
}

}  // namespace

namespace {

// The player at a machine or a plot: a refusal shows on the item's label, a full stack says MAX.
class RefusalTest : public testing_support::GameTest {
protected:
    engine::World world;
    engine::GameObject& player = world.CreateObject("Player");
    PlayerController& pc = player.AddComponent<PlayerController>();
    engine::GameObject& machine = world.CreateObject("Machine_Mill");
    ProductionItem& mill = machine.AddComponent<ProductionItem>();
    engine::GameObject& unit = world.CreateObject("Fruit_Wheat");
    FruitItem& wheat = unit.AddComponent<FruitItem>();

    RefusalTest() {
        pc.isPlayer = true;
        pc.Int_MaxFruit = 4;
        machine.look = {"box", "#9aa5b1", {2, 1.6f, 1.8f}, "Mill"};
        machine.transform().SetPosition({10, 0, 0});
        auto& trigger = machine.AddComponent<engine::BoxCollider>();
        trigger.SetTrigger(true);
        trigger.SetCenter({2, 1, 0});
        trigger.SetSize({1.8f, 2, 2.6f});
        mill.ProductionItemID = 1;
        mill.bIsUnlock = true;
    }
    const desktop::WorldLabel* Label(const desktop::DrawList& list, const std::string& text) {
        for (const auto& label : list.labels)
            if (label.text.rfind(text, 0) == 0) return &label;
        return nullptr;
    }
};

TEST_F(RefusalTest, TheMachineRefusesUnitsItDoesNotTakeOnlyWhileThePlayerStandsAtIt) {
    desktop::DrawListBuilder builder;
    desktop::DrawList list;
    struct Case {
        const char* what;
        Vector3 at;
        int unitFor;  // 0: empty-handed
        bool refused;
    };
    for (const Case c :
         {Case{"wrong unit at the machine", {12, 0, 0.5f}, 2, true}, Case{"its own unit", {12, 0, 0.5f}, 1, false},
          Case{"empty-handed", {12, 0, 0.5f}, 0, false}, Case{"wrong unit, away from it", {0, 0, 0}, 2, false}}) {
        player.transform().SetPosition(c.at);
        pc.List_FruitItem.clear();
        if (c.unitFor) {
            wheat.ProductionItemID = c.unitFor;
            pc.List_FruitItem.push_back(&wheat);
        }
        builder.Build(world, 0, list);
        const desktop::WorldLabel* label = Label(list, "Mill");
        ASSERT_NE(label, nullptr) << c.what;
        EXPECT_EQ(label->refused, c.refused) << c.what;
    }
    EXPECT_EQ(Label(list, "MAX"), nullptr);
    pc.currIndex = 4;  // the stack is full
    builder.Build(world, 0, list);
    EXPECT_NE(Label(list, "MAX"), nullptr) << "a full stack says so";
}

}  // namespace

namespace {

// Stepping into a refusal buzzes once; a machine beside the player finishing a product pops.
TEST_F(RefusalTest, StepsIntoARefusalAndProductsMadeNearbyAskForTheirSounds) {
    desktop::DrawListBuilder builder;
    desktop::DrawList list;
    auto cuesAt = [&](Vector3 at) {
        player.transform().SetPosition(at);
        builder.Build(world, 0, list);
        return list.cues;
    };
    const Vector3 atMill{12, 0, 0.5f}, away{0, 0, 0};
    wheat.ProductionItemID = 2;
    pc.List_FruitItem.push_back(&wheat);
    EXPECT_FALSE(cuesAt(away).refused);
    EXPECT_TRUE(cuesAt(atMill).refused) << "stepping in with the wrong unit";
    ASSERT_NE(Label(list, "Mill"), nullptr);
    EXPECT_TRUE(Label(list, "Mill")->shaking);
    EXPECT_FALSE(cuesAt(atMill).refused) << "once, not while standing there";
    builder.Build(world, 1, list);
    EXPECT_TRUE(Label(list, "Mill")->refused) << "red while the player stays";
    EXPECT_FALSE(Label(list, "Mill")->shaking) << "the shake was a moment";
    EXPECT_FALSE(cuesAt(away).refused);
    EXPECT_TRUE(cuesAt(atMill).refused) << "again on the next step in";
    wheat.ProductionItemID = 1;
    EXPECT_FALSE(cuesAt(away).refused);
    EXPECT_FALSE(cuesAt(atMill).refused) << "its own unit is taken";
    // What is left after the machine took its own is the machine's doing, not a refused move.
    wheat.ProductionItemID = 2;
    EXPECT_FALSE(cuesAt(atMill).refused);
    ASSERT_NE(Label(list, "Mill"), nullptr);
    EXPECT_FALSE(Label(list, "Mill")->refused) << "no red label for a left-over unit";

    engine::GameObject& bread = world.CreateObject("Product_Bread");
    ProductItem& product = bread.AddComponent<ProductItem>();
    mill.List_ProductItem = {nullptr, nullptr};
    EXPECT_FALSE(cuesAt(atMill).productMade);
    mill.List_ProductItem[0] = &product;
    EXPECT_TRUE(cuesAt(atMill).productMade) << "a product appeared beside the player";
    EXPECT_FALSE(cuesAt(atMill).productMade) << "once";
    mill.List_ProductItem[0] = nullptr;
    EXPECT_FALSE(cuesAt(away).productMade) << "taken away";
    mill.List_ProductItem[1] = &product;
    EXPECT_FALSE(cuesAt({40, 0, 0}).productMade) << "far from the player, unheard";
}

}  // namespace

namespace {

// A shelf takes only its own product from the top of the stack; anything else is refused.
TEST_F(RefusalTest, AShelfRefusesAStackWithoutItsProductOnTop) {
    engine::GameObject& shelfObject = world.CreateObject("Shelf_Bread");
    shelfObject.look = {"box", "#b07a47", {2, 1, 1}, "Bread"};
    shelfObject.transform().SetPosition({0, 0, 10});
    auto& trigger = shelfObject.AddComponent<engine::BoxCollider>();
    trigger.SetTrigger(true);
    trigger.SetSize({2, 2, 2});
    ShelvesItem& shelf = shelfObject.AddComponent<ShelvesItem>();
    shelf.ProductID = 1;
    shelf.bIsUnlock = true;
    engine::GameObject& bread = world.CreateObject("Product_Bread");
    ProductItem& breadItem = bread.AddComponent<ProductItem>();
    breadItem.productID = 1;
    engine::GameObject& popcorn = world.CreateObject("Product_Popcorn");
    ProductItem& popcornItem = popcorn.AddComponent<ProductItem>();
    popcornItem.productID = 2;

    desktop::DrawListBuilder builder;
    desktop::DrawList list;
    struct Case {
        const char* what;
        bool wheat;
        ProductItem* top;
        bool refused;
    };
    for (const Case c :
         {Case{"raw wheat", true, nullptr, true}, Case{"its bread on top", false, &breadItem, false},
          Case{"popcorn on top", false, &popcornItem, true}, Case{"empty-handed", false, nullptr, false}}) {
        pc.List_FruitItem.clear();
        pc.List_ProductItem.clear();
        if (c.wheat) pc.List_FruitItem.push_back(&wheat);
        if (c.top) pc.List_ProductItem.push_back(c.top);
        player.transform().SetPosition({0, 0, 0});
        builder.Build(world, 0, list);
        player.transform().SetPosition({0, 0, 10});
        builder.Build(world, 0, list);
        const desktop::WorldLabel* label = Label(list, "Bread");
        ASSERT_NE(label, nullptr) << c.what;
        EXPECT_EQ(label->refused, c.refused) << c.what;
        EXPECT_EQ(list.cues.refused, c.refused) << c.what;
    }
}

}  // namespace
