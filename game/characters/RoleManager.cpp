// The character factory.
//
// What it guarantees: each customer loop creates its first customer when started and then one
// per random pause, forever; routes two and three start at most once; worker ids count 1, 2, 3 …
// in creation order within the run, and worker n takes post n - 1. What it assumes: the scene
// gives the routes, the staff templates with their creation points and a post per worker that
// can be hired. Missing content is logged and the request dropped; the loops go on.
#include "game/characters/RoleManager.h"

#include <algorithm>

#include <exception>
#include <string>

#include "engine/app/Log.h"
#include "engine/app/Random.h"
#include "engine/camera/CameraRig.h"
#include "engine/content/InstantiateComponent.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/scene/Transform.h"
#include "game/characters/Cashier.h"
#include "game/characters/CharacterMovement.h"
#include "game/characters/FaceTarget.h"
#include "game/characters/Npc_Employee.h"
#include "game/characters/PlayerController.h"
#include "game/data/UserDataManager.h"

namespace {
// Level 0 of the user data does double duty: it is the number of workers SpawnEmployee creates,
// and it shortens the pauses on the main route.
constexpr int32_t kWorkerLevelIndex = 0;
// Both limits are compared with a strict "greater than": route two opens at 24 unlocked areas,
// route three at 33.
constexpr int32_t kRouteTwoUnlocked = 23;
constexpr int32_t kRouteThreeUnlocked = 32;
constexpr float kCameraSeconds = 5;
}  // namespace

// Call once per run. The first two loops keep no handle, so a second call would start them again
// and double their customers.
void RoleManager::InitData() {
    StartRoutine(SpawnCharacter(&waypoints, true));
    StartRoutine(SpawnCharacter(&waypointOnes, false));
    DealUnlock();
    SpawnEmployee();
}

// Can be called again after each unlock: the stored handle of a running loop keeps it from being
// started a second time.
void RoleManager::DealUnlock() {
    const int32_t unlocked = UserDataManager::Instance().GetUnlockedCount();
    if (unlocked > kRouteTwoUnlocked && !SpawnCharacterTwoCor)
        SpawnCharacterTwoCor = StartRoutine(SpawnCharacter(&waypointTwos, false));
    if (unlocked > kRouteThreeUnlocked && !SpawnCharacterThreeCor)
        SpawnCharacterThreeCor = StartRoutine(SpawnCharacter(&waypointThrees, false));
}

void RoleManager::SetPlayerMoveTarget(engine::Transform* targetTrans) {
    PlayerController* character = player.get();
    if (!character) return;
    if (FaceTarget* arrow = character->Arrow.get()) arrow->target = targetTrans;
}

// The loop reads the route again for each customer, so the pointed-to list must live as long as
// the loop runs.
engine::Routine RoleManager::SpawnCharacter(const std::vector<engine::Ref<engine::Transform>>* route, bool main) {
    while (true) {
        CreateCustomer(*route);
        float longest = maxSpawnInterval;
        // Each level takes half a second off the longest pause, so level 4 takes off 2 s. The
        // level is read on every pass, so a raise counts from the next pause on.
        if (main) longest -= 0.5f * static_cast<float>(UserDataManager::Instance().GetLevel(kWorkerLevelIndex));
        co_await engine::WaitForSeconds(engine::Random::Range(minSpawnInterval, longest));
    }
}

// All routes share currIndex for the names, and a failed creation uses up no number.
void RoleManager::CreateCustomer(const std::vector<engine::Ref<engine::Transform>>& route) {
    if (route.empty() || !route.front()) return;  // a route the scene leaves empty sends nobody
    CharacterMovement* movement = engine::InstantiateComponent<CharacterMovement>(
        gameObject().world(), characterPrefab, {gameObject().name(), "characterPrefab", "CharacterMovement"}, nullptr,
        route.front()->position(), engine::Quaternion::identity);
    if (!movement) return;
    movement->gameObject().SetName("npc" + std::to_string(currIndex));
    ++currIndex;
    movement->SetWaypoints(route);
}

// Staff ids start at 1 while both lists start at 0: id 2 uses entry 1 of the templates and of the
// creation points.
template <class Staff>
Staff* RoleManager::CreateStaff(int32_t employeeID, const char* what, const char* component) {
    const auto i = static_cast<size_t>(employeeID - 1);
    // The id is tested first because for id 0 the unsigned index above has already wrapped to a
    // huge value.
    if (employeeID < 1 || i >= List_Employee.size() || i >= List_EmployeePoint.size() || !List_EmployeePoint[i]) {
        engine::Log::Warn("RoleManager", std::string() + what +
                                             ": List_Employee or List_EmployeePoint has no staff id " +
                                             std::to_string(employeeID));
        return nullptr;
    }
    const std::string field = "List_Employee[" + std::to_string(i) + "]";
    return engine::InstantiateComponent<Staff>(gameObject().world(), List_Employee[i],
                                               {gameObject().name(), field, component}, nullptr,
                                               List_EmployeePoint[i]->position(), engine::Quaternion::identity);
}

// A cashier stays at its creation point and takes no post; its number comes from a counter
// separate from the workers'.
Cashier* RoleManager::CreateRole(int32_t employeeID) {
    ::Cashier* cashier = CreateStaff<::Cashier>(employeeID, "CreateRole", "Cashier");
    if (!cashier) return nullptr;
    cashier->gameObject().SetName("Cashier" + std::to_string(cashierIndex));
    ++cashierIndex;
    return cashier;
}

void RoleManager::CreateEmployee(int32_t employeeID, bool moveCamera) {
    // The post is taken before the counter moves, and the counter moves only after a successful
    // creation, so a failed attempt leaves the post to the next worker.
    const auto post = static_cast<size_t>(employeeIndex);
    if (post >= Pos_Employee.size() || !Pos_Employee[post]) {
        engine::Log::Warn("RoleManager", "CreateEmployee: Pos_Employee has no post " + std::to_string(post));
        return;
    }
    Npc_Employee* worker = CreateStaff<Npc_Employee>(employeeID, "CreateEmployee", "Npc_Employee");
    if (!worker) return;
    worker->gameObject().SetName("Employee" + std::to_string(employeeIndex));
    ++employeeIndex;
    // The counter is already raised here, so the object named Employee0 gets id 1.
    worker->SetNpcId(employeeIndex);
    engine::Transform& at = *Pos_Employee[post];
    worker->transform().SetPosition(at.position());
    worker->transform().SetRotation(at.rotation());
    // Must follow the placement: SetNpcId switched the agent off so that the worker could be put
    // on its post first.
    worker->SetAgentEnable(true);
    // After the increment, 1 means the very first worker; later ones never move the camera.
    if (moveCamera && employeeIndex == 1) StartRoutine(MoveCamera(worker->transform()));
}

void RoleManager::SpawnEmployee() {
    int64_t n = UserDataManager::Instance().GetLevel(kWorkerLevelIndex);
    // No more workers than the scene has posts for: one line says so, not one per missing post.
    const int64_t posts = static_cast<int64_t>(Pos_Employee.size()) - employeeIndex;
    // With level 5 and 3 free posts, n becomes 3 and a single line is logged.
    if (n > posts) {
        engine::Log::Error("RoleManager: " + std::to_string(n) + " workers hired but Pos_Employee has " +
                           std::to_string(std::max<int64_t>(posts, 0)) + " free posts; the rest wait");
        n = std::max<int64_t>(posts, 0);
    }
    for (int64_t k = 0; k < n; ++k) {
        CreateEmployee(EmployItemId, false);
        // The template id alternates between 2 and 3: 2 gives 3, and 3 gives 2 again. It advances
        // even when the creation failed.
        EmployItemId = EmployItemId + 1 >= 4 ? 2 : EmployItemId + 1;
    }
}

engine::Routine RoleManager::MoveCamera(engine::Ref<engine::Transform> target) {
    engine::VirtualCamera* camera = VirtualCamera.get();
    if (!camera) co_return;
    camera->gameObject().SetActive(true);
    camera->Follow = target;
    co_await engine::WaitForSeconds(kCameraSeconds);
    // The camera is looked up again because it may have been destroyed during the wait.
    if (engine::VirtualCamera* still = VirtualCamera.get()) still->gameObject().SetActive(false);
}
