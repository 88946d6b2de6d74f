// The guide arrow, pointing it through the character factory, moving the guide on, and the HUD's
// hint, notices and coin label.
#include <cmath>
#include <functional>

#include "CharacterWorld.h"
#include "game/characters/FaceTarget.h"
#include "game/characters/RoleManager.h"
#include "game/progression/AreaManager.h"
#include "game/world/CropItem.h"
#include "game/world/ShelvesItem.h"

namespace characters_test {
namespace {

// Fixture that wires the guide by hand: RoleManager's player is the character, the character's
// Arrow is the FaceTarget, and the UIManager holds the hint box. The tests set goals through
// RoleManager or AreaManager and then read the arrow and the hint box directly.
class Guide : public CharacterWorld {
protected:
    void SetUp() override {
        CharacterWorld::SetUp();
        // The character stands off the world origin, so an arrow placed relative to the origin
        // would miss the expected positions. It needs no carry slots here.
        pc = &Character("Player", 0, {1, 0, 1});
        GameObject& arrowObject = Node("Arrow", {1, 0, 1}, &pc->gameObject());
        arrow = &arrowObject.AddComponent<FaceTarget>();
        image = &Node("ArrowImage", {1, 0, 1}, &arrowObject);
        arrow->arrowImage = &image->transform();
        pc->Arrow = arrow;
        RoleManager::Instance().player = pc;
        UIManager& ui = UIManager::Instance();
        GameObject& box = Node("Transf_Guide");
        ui.Transf_Guide = &box.transform();
        ui.Text_Guide = &Node("Text_Guide", {}, &box).AddComponent<engine::Text>();
        // The box starts hidden, so a later HintShown() can only come from a hint that was really
        // opened.
        box.SetActive(false);
    }

    bool HintShown() const { return UIManager::Instance().Transf_Guide->gameObject().activeSelf(); }
    const std::string& HintText() const { return UIManager::Instance().Text_Guide->text; }

    PlayerController* pc = nullptr;
    FaceTarget* arrow = nullptr;
    GameObject* image = nullptr;
};

// The arrow sits 0.4 out from the character at (1, 0, 1). In the last case the offset to the goal
// is (-4, 3, 0) with length 5, so the unit vector (-0.8, 0.6, 0) times 0.4 gives (0.68, 0.24, 1).
TEST_F(Guide, ArrowLiesBetweenTheCharacterAndTheGoalAndPointsAtIt) {
    struct Case {
        Vector3 goal, arrowAt;
        float yaw;
    };
    const Case cases[] = {
        {{1, 0, 6}, {1, 0, 1.4f}, 0},
        {{6, 0, 1}, {1.4f, 0, 1}, 90},
        {{1, 0, -4}, {1, 0, 0.6f}, 180},
        {{-3, 3, 1}, {0.68f, 0.24f, 1}, -90},  // the height difference counts in the offset
    };
    GameObject& goal = Node("Goal");
    // The target is set once and then only moved, so each case also proves that the goal's
    // position is read anew.
    RoleManager::Instance().SetPlayerMoveTarget(&goal.transform());
    for (const Case& c : cases) {
        goal.transform().SetPosition(c.goal);
        Step();
        EXPECT_TRUE(image->activeSelf());
        ExpectNear(arrow->transform().position(), c.arrowAt);
        // Only the size of the angle is compared here; the forward check below tells left from
        // right. That check also expects y to be 0, so the arrow stays level even when the goal is
        // higher.
        EXPECT_NEAR(std::fabs(arrow->angle), std::fabs(c.yaw), 1e-3f);
        ExpectNear(arrow->transform().forward(),
                   Vector3(std::sin(c.yaw * 0.0174533f), 0, std::cos(c.yaw * 0.0174533f)));
    }

    RoleManager::Instance().SetPlayerMoveTarget(nullptr);
    Step();
    EXPECT_FALSE(image->activeSelf());

    // Points at the goal again first, so that the destroyed goal, not the earlier null target, is
    // what hides the arrow.
    RoleManager::Instance().SetPlayerMoveTarget(&goal.transform());
    Step();
    world.DestroyImmediate(goal);  // a goal that is gone hides the arrow too
    Step();
    EXPECT_FALSE(image->activeSelf());
}

// Whatever moves, the arrow lies on the line from the character to the goal, `distance` out.
TEST_F(Guide, ArrowFollowsWhateverMoves) {
    GameObject& goal = Node("Goal", {1, 0, 6});
    GameObject& other = Node("OtherGoal", {-4, 0, 1});
    RoleManager::Instance().SetPlayerMoveTarget(&goal.transform());
    engine::Transform& character = pc->transform();
    struct Case {
        const char* what;
        std::function<void()> change;
    };
    // The changes add up: each case starts from the state the one before it left, so their order
    // matters.
    const Case cases[] = {
        {"nothing", [] {}},
        {"the character walks",
         [&] {
             character.SetPosition({3, 0, 2});
         }},
        {"the character turns", [&] { character.SetRotation(engine::Quaternion::Euler(0, 90, 0)); }},
        {"the goal moves",
         [&] {
             goal.transform().SetPosition({-2, 1, 7});
         }},
        {"the arrow is pushed",
         [&] {
             arrow->transform().SetLocalPosition({0, 0, 0});
         }},
        {"the distance grows", [&] { arrow->distance = 1.5f; }},
        {"the goal changes", [&] { RoleManager::Instance().SetPlayerMoveTarget(&other.transform()); }},
    };
    Step();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        Step();
        const Vector3 centre = character.position();
        // Read after the step from the arrow's own target, so the last case is measured against
        // the new goal.
        const Vector3 towards = (arrow->target->position() - centre).normalized();
        ExpectNear(arrow->transform().position(), centre + towards * arrow->distance);
    }
}

TEST_F(Guide, FactoryWithoutACharacterPointsNothing) {
    RoleManager::Instance().player = nullptr;
    GameObject& goal = Node("Goal", {5, 0, 5});
    RoleManager::Instance().SetPlayerMoveTarget(&goal.transform());
    EXPECT_FALSE(arrow->target);
}

// The guide index picks both the target and the hint text. There are three targets but only two
// texts, so step 2 has a goal without a hint and step 3 has neither.
TEST_F(Guide, MovingOnShowsTheHintAndMakesTheTargetTheGoal) {
    AreaManager& areas = AreaManager::Instance();
    GameObject& first = Node("First");
    GameObject& shelfObject = Node("Shelf", {4, 0, 0});
    auto& shelf = shelfObject.AddComponent<ShelvesItem>();
    GameObject& shelfArrow = Node("ShelfArrow", {}, &shelfObject);
    shelfArrow.SetActive(false);
    shelf.guideArrow = &shelfArrow;
    GameObject& plotObject = Node("Plot", {0, 0, 4});
    auto& plot = plotObject.AddComponent<CropItem>();
    areas.List_GuideTrans = {&first, &shelfObject, &plotObject};
    areas.List_GuideText = {"第一步", "第二步"};

    UserDataManager::Instance().AddGuideIndex();  // step 1: the shelf, with a hint
    areas.RefreshGuideIndex();
    EXPECT_TRUE(shelf.bIsGuide);
    EXPECT_TRUE(shelfArrow.activeSelf());
    EXPECT_EQ(arrow->target.get(), &shelfObject.transform());
    StepSeconds(1.1f);
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(HintText(), "第二步");  // no language table: the key shows itself
    StepSeconds(4.5f);
    EXPECT_FALSE(HintShown());

    UserDataManager::Instance().AddGuideIndex();  // step 2: past the hint texts
    areas.RefreshGuideIndex();
    EXPECT_TRUE(plot.bIsGuide);
    EXPECT_EQ(arrow->target.get(), &plotObject.transform());
    // Longer than the one-second delay before a hint opens, so a wrongly queued hint would be
    // visible by now.
    StepSeconds(1.5f);
    EXPECT_FALSE(HintShown());

    UserDataManager::Instance().AddGuideIndex();  // past the last target: the guide is over
    // Cleared by hand so that a refresh which marked the plot again would show. The arrow keeps
    // its last target.
    plot.bIsGuide = false;
    areas.RefreshGuideIndex();
    StepSeconds(1.5f);
    EXPECT_FALSE(plot.bIsGuide);
    EXPECT_FALSE(HintShown());
    EXPECT_EQ(arrow->target.get(), &plotObject.transform());
}

// A hint opens about 1 s after its request and closes about 5 s after it. B comes at 0.5 s, so at
// 1.4 s A would already be up had it not been dropped.
TEST_F(Guide, NewerHintReplacesOneStillPending) {
    UIManager& ui = UIManager::Instance();
    ui.ShowGuideUI("A");
    StepSeconds(0.5f);
    ui.ShowGuideUI("B");
    StepSeconds(0.9f);
    EXPECT_FALSE(HintShown());
    EXPECT_NE(HintText(), "A");
    StepSeconds(0.2f);
    EXPECT_TRUE(HintShown());
    EXPECT_EQ(HintText(), "B");
    StepSeconds(3.7f);
    // 4.8 s after B was requested; the next step reaches 5.0 s.
    EXPECT_TRUE(HintShown());
    StepSeconds(0.2f);
    EXPECT_FALSE(HintShown());
}

// The notices come at 0, 0.3 and 0.6 s. At 1.2 s slot 0 is still up because "three" renewed its
// time; at 1.4 s "two" is 1.1 s old and gone, and at 1.7 s "three" is too.
TEST_F(Guide, NoticesTakeTheSlotsInTurnAndHideASecondAfterTheirLatest) {
    std::vector<Item_Notice*> slots = NoticeSlots(2);
    auto shown = [&](int i) { return slots[static_cast<size_t>(i)]->gameObject().activeSelf(); };
    auto text = [&](int i) { return slots[static_cast<size_t>(i)]->Text_Notice->text; };
    UIManager& ui = UIManager::Instance();
    ui.ShowNotice("one", 0);
    StepSeconds(0.3f);
    ui.ShowNotice("two", 0);
    StepSeconds(0.3f);
    ui.ShowNotice("three", 0);  // back to the first slot
    EXPECT_EQ(text(0), "three");
    EXPECT_EQ(text(1), "two");
    StepSeconds(0.6f);  // 1.2 s after the first notice
    EXPECT_TRUE(shown(0));
    EXPECT_TRUE(shown(1));
    StepSeconds(0.2f);
    EXPECT_TRUE(shown(0));
    EXPECT_FALSE(shown(1));
    StepSeconds(0.3f);
    EXPECT_FALSE(shown(0));
}

}  // namespace
}  // namespace characters_test
