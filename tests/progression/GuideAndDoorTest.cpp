// Guide goals without a facility, and doors that open for characters tagged "Player".
#include "ProgressionWorld.h"
#include "game/progression/DoorController.h"
#include "game/progression/GuideArea.h"

namespace progression_test {
namespace {

class GuideAndDoorTest : public ProgressionWorld {
protected:
    // Places a door volume at the origin, where the tests walk characters in; kAway is far outside
    // it.
    DoorController& Door(bool unlocked) {
        GameObject& o = Volume("Door", {0, 0, 0});
        auto& door = o.AddComponent<DoorController>();
        door.doorAnimator = &o.AddComponent<engine::Animator>();
        door.bIsUnlock = unlocked;
        return door;
    }
    static bool IsOpen(const DoorController& door) { return door.doorAnimator->GetBool("isOpen"); }
};

// The door counts the characters inside, so the count goes 1, 2, 1, 0 and the door closes only at
// 0. A plain inside flag would shut it when the first one leaves.
TEST_F(GuideAndDoorTest, TheDoorStaysOpenUntilTheLastCharacterLeaves) {
    DoorController& door = Door(true);
    PlayerController& player = Character();
    PlayerController& worker = Character("Employee0", false);
    Walk(player, {});
    Walk(worker, {0.5f, 0, 0});
    EXPECT_TRUE(IsOpen(door));
    EXPECT_EQ(door.objectsInTrigger, 2);
    Walk(player, kAway);
    EXPECT_TRUE(IsOpen(door)) << "one is still inside";
    Walk(worker, kAway);
    EXPECT_FALSE(IsOpen(door));
    EXPECT_EQ(door.objectsInTrigger, 0);
}

TEST_F(GuideAndDoorTest, ALockedDoorIgnoresEveryoneUntilItsAreaOpens) {
    DoorController& door = Door(false);
    PlayerController& player = Character();
    Walk(player, {});
    EXPECT_FALSE(IsOpen(door));
    // Leaving before the unlock makes the next walk a new entry, and it is on entry that the door
    // is expected to open.
    Walk(player, kAway);
    door.Unlock();
    Walk(player, {});
    EXPECT_TRUE(IsOpen(door));
}

TEST_F(GuideAndDoorTest, ADoorWithoutAnAnimatorSaysSo) {
    // The capture has to exist before the component is added, or the message could be missed.
    testing_support::LogCapture log;
    GameObject& o = Node("Gate");
    o.AddComponent<DoorController>();
    EXPECT_TRUE(log.Contains("DoorController on \"Gate\": no doorAnimator assigned"));
}

TEST_F(GuideAndDoorTest, OnlyTheCurrentGuideAreaIsLiveAndTheCharacterSwitchesItOff) {
    const Pad pad = MakePad(1, 100);
    GameObject& first = Volume("GuideFirst", {0, 0, 10});
    GameObject& later = Volume("GuideLater", {0, 0, 20});
    GameObject& arrow = Node("Arrow");
    // The arrow starts hidden, so finding it active later shows that InitData switched it on.
    arrow.SetActive(false);
    first.AddComponent<GuideArea>().guideArrow = &arrow;
    later.AddComponent<GuideArea>();
    // The guide index starts at 0, so the first entry is the current goal and the other two must
    // have their triggers off, including the pad.
    AreaManager::Instance().List_GuideTrans = {&first, &pad.area->gameObject(), &later};
    AreaManager::Instance().List_UnlockAreas = {pad.area};
    AreaManager::Instance().InitData();
    EXPECT_TRUE(TriggerOn(first));
    EXPECT_TRUE(arrow.activeSelf());
    EXPECT_FALSE(TriggerOn(later));
    EXPECT_FALSE(TriggerOn(pad.area->gameObject()));

    // Reaching the goal hides the arrow and turns off the area's trigger, yet the stored guide
    // index stays at 0.
    Walk(Character(), first.transform().position());
    EXPECT_FALSE(arrow.activeSelf());
    EXPECT_FALSE(TriggerOn(first));
    EXPECT_EQ(UserDataManager::Instance().GetGuideIndex(), 0) << "the coin pile moves the guide on, not the area";
}

}  // namespace
}  // namespace progression_test
