// The character factory: restored workers, hiring with the camera sequence, the customer routes.
#include "StaffWorld.h"
#include "engine/camera/CameraRig.h"
#include "game/characters/RoleManager.h"

namespace staff_test {
namespace {

class RoleManagerTest : public StaffWorld {
protected:
    // Builds a fresh manager with its prefabs, points and camera on each call. Saved levels and
    // routes have to be set before the test calls InitData, which reads them.
    RoleManager& Roles() {
        GameObject& o = Node("RoleManager", {});
        auto& roles = o.AddComponent<RoleManager>();
        roles.List_Employee = {engine::Prefab{"Cashier"}, engine::Prefab{"Employee_1"}, engine::Prefab{"Employee_2"}};
        for (int i = 0; i < 3; ++i)
            roles.List_EmployeePoint.emplace_back(Node("Point", {float(-10 - i), 0, 0}).transform());
        // Each post has its own place and turn, for example (2, 0, 5) and 60° for post 2, so a
        // worker at the wrong post or without its post's rotation is noticed. The points above lie
        // at x = -10 to -12, well away from them.
        for (int i = 0; i < 6; ++i) {
            GameObject& post = Node("Post" + std::to_string(i), {float(i), 0, 5});
            post.transform().SetRotation(engine::Quaternion::Euler(0, 30.0f * float(i), 0));
            roles.Pos_Employee.emplace_back(post.transform());
        }
        GameObject& cam = Node("VirtualCamera", {});
        roles.VirtualCamera = &cam.AddComponent<engine::VirtualCamera>();
        // The camera starts switched off, so finding it active later means that a hire turned it
        // on.
        cam.SetActive(false);
        return roles;
    }
    Npc_Employee* Employee(int i) {
        GameObject* o = world.Find("Employee" + std::to_string(i));
        return o ? o->GetComponent<Npc_Employee>() : nullptr;
    }
    // Makes the template in a throwaway world, so the tested world gets no extra worker. The
    // colour is returned as a string of its own and outlives that world.
    static std::string LookOf(const std::string& templ) {
        engine::World scratch;
        return engine::Instantiate(scratch, engine::Prefab{templ}).look.color;
    }
};

TEST_F(RoleManagerTest, RestoresTheSavedWorkersAtTheirPostsWithAlternatingLooks) {
    UserDataManager::Instance().AddLevel(0, 3);
    RoleManager& roles = Roles();
    roles.InitData();
    const std::string looks[] = {LookOf("Employee_1"), LookOf("Employee_2"), LookOf("Employee_1")};
    // With equal looks the comparison in the loop would pass for any order of templates.
    ASSERT_NE(looks[0], looks[1]) << "the two worker looks must differ";
    for (int i = 0; i < 3; ++i) {
        Npc_Employee* worker = Employee(i);
        ASSERT_NE(worker, nullptr) << "Employee" << i;
        // Ids start at 1 while the names start at 0: Employee0 has id 1.
        EXPECT_EQ(worker->NpcId, i + 1);
        EXPECT_EQ(worker->gameObject().look.color, looks[i]) << "Employee" << i;
        EXPECT_EQ(worker->transform().position(), roles.Pos_Employee[size_t(i)]->position());
        EXPECT_LT(engine::Quaternion::Angle(worker->transform().rotation(), roles.Pos_Employee[size_t(i)]->rotation()),
                  0.01f);
        EXPECT_TRUE(worker->agent->enabled()) << "switched on again at its post";
    }
    EXPECT_EQ(Employee(3), nullptr);
    EXPECT_EQ(roles.employeeIndex, 3);
    EXPECT_EQ(roles.EmployItemId, 3);
    // Steps a frame so that anything InitData left to the next step has run before the camera is
    // checked.
    Frames(1);
    EXPECT_FALSE(roles.VirtualCamera->gameObject().activeSelf()) << "restoring shows no worker";
}

TEST_F(RoleManagerTest, TheFirstHireOfARunIsShownForFiveSecondsAndLaterHiresAreNot) {
    RoleManager& roles = Roles();
    roles.InitData();
    EXPECT_EQ(Employee(0), nullptr) << "worker level 0 restores nobody";
    roles.CreateEmployee(3, true);
    Npc_Employee* first = Employee(0);
    ASSERT_NE(first, nullptr);
    engine::VirtualCamera& camera = *roles.VirtualCamera;
    EXPECT_TRUE(camera.gameObject().activeSelf());
    EXPECT_EQ(camera.Follow.get(), &first->transform());
    Seconds(2);
    roles.CreateEmployee(2, true);
    ASSERT_NE(Employee(1), nullptr);
    EXPECT_EQ(camera.Follow.get(), &first->transform()) << "the second hire does not take the camera";
    // Now 4.9 s after the first hire, and 5.1 s after the next step. Had the second hire at 2 s
    // restarted the five seconds, the camera would stay on until 7 s and the check at 5.1 s would
    // fail.
    Seconds(2.9f);
    EXPECT_TRUE(camera.gameObject().activeSelf());
    Seconds(0.2f);
    EXPECT_FALSE(camera.gameObject().activeSelf());
    // Runs on to 11.1 s, past the moment at which a showing queued for the second hire would have
    // begun and ended.
    Seconds(6);
    EXPECT_FALSE(camera.gameObject().activeSelf());
}

TEST_F(RoleManagerTest, CreateRoleNamesCashiersAndBadStaffIdsAreDropped) {
    RoleManager& roles = Roles();
    EXPECT_NE(roles.CreateRole(1), nullptr);
    EXPECT_NE(roles.CreateRole(1), nullptr);
    EXPECT_NE(world.Find("Cashier0"), nullptr);
    EXPECT_NE(world.Find("Cashier1"), nullptr);
    testing_support::LogCapture log;
    roles.CreateEmployee(4, false);
    // Still 0 after two cashiers and one rejected id: cashiers are numbered apart from employees,
    // and a dropped request uses up no number.
    EXPECT_EQ(roles.employeeIndex, 0);
    EXPECT_FALSE(log.lines.empty());
}

TEST_F(RoleManagerTest, RouteTwoStartsOnceItsUnlockThresholdIsPassed) {
    RoleManager& roles = Roles();
    roles.characterPrefab = engine::Prefab{"Customer"};
    GameObject& start = Node("RouteTwoStart", {3, 0, 3});
    roles.waypointTwos = {start.transform(), Node("RouteTwoEnd", {9, 0, 3}).transform()};
    // 23 unlocks are one short of the threshold; the 24th below passes it.
    for (int i = 0; i < 23; ++i) UserDataManager::Instance().AddUnlockedCount();
    roles.InitData();
    EXPECT_EQ(roles.currIndex, 0) << "empty main routes send nobody, route two waits";
    EXPECT_FALSE(roles.SpawnCharacterTwoCor);
    UserDataManager::Instance().AddUnlockedCount();
    roles.DealUnlock();
    ASSERT_EQ(roles.currIndex, 1) << "the loop's first customer comes at once";
    GameObject* customer = world.Find("npc0");
    ASSERT_NE(customer, nullptr);
    EXPECT_EQ(customer->transform().position(), start.transform().position());
    // Keeps the handle to compare ids, since a restarted loop would bring a new one. No frame is
    // stepped in this test, so the running loop cannot add a customer by itself and currIndex
    // would rise only through a second start.
    const engine::RoutineHandle loop = roles.SpawnCharacterTwoCor;
    roles.DealUnlock();
    EXPECT_EQ(roles.SpawnCharacterTwoCor.id, loop.id);
    EXPECT_EQ(roles.currIndex, 1) << "a later unlock starts no second loop";
    EXPECT_FALSE(roles.SpawnCharacterThreeCor);
}

}  // namespace
}  // namespace staff_test
