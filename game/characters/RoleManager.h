#pragma once
// The scene's character factory: keeps customers coming along four routes, creates the workers
// (restored from the save at start, hired later) and the cashiers, briefly shows a newly hired
// worker with the second camera, and points the user's guide arrow.
#include <cstdint>
#include <vector>

#include "engine/camera/CameraRig.h"
#include "engine/content/Prefab.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Ref.h"
#include "engine/scene/Transform.h"
#include "game/characters/PlayerController.h"
#include "game/core/MonoSingleton.h"

class Cashier;

class RoleManager : public MonoSingleton<RoleManager> {
public:
    engine::Prefab characterPrefab;  // the customer template
    // Staff templates by staff id - 1: 1 the cashier, 2 and 3 the two worker looks.
    std::vector<engine::Prefab> List_Employee;
    // Creation point per staff id - 1.
    std::vector<engine::Ref<engine::Transform>> List_EmployeePoint;
    std::vector<engine::Ref<engine::Transform>> waypoints;  // the main customer route
    std::vector<engine::Ref<engine::Transform>> waypointOnes;
    std::vector<engine::Ref<engine::Transform>> waypointTwos;
    std::vector<engine::Ref<engine::Transform>> waypointThrees;
    // Takes over the view while its object is active; inactive outside the camera sequence.
    engine::Ref<engine::VirtualCamera> VirtualCamera;
    float minSpawnInterval = 1;
    float maxSpawnInterval = 5;
    engine::Ref<PlayerController> player;
    // Working posts for the workers, in order of creation.
    std::vector<engine::Ref<engine::Transform>> Pos_Employee;
    engine::RoutineHandle SpawnCharacterTwoCor;
    engine::RoutineHandle SpawnCharacterThreeCor;
    int32_t currIndex = 0;
    int32_t cashierIndex = 0;
    int32_t employeeIndex = 0;
    int32_t EmployItemId = 2;

    template <class V>
    void Fields(V& v) {
        MonoSingleton::Fields(v);
        v("characterPrefab", characterPrefab);
        v("List_Employee", List_Employee);
        v("List_EmployeePoint", List_EmployeePoint);
        v("waypoints", waypoints);
        v("waypointOnes", waypointOnes);
        v("waypointTwos", waypointTwos);
        v("waypointThrees", waypointThrees);
        v("VirtualCamera", VirtualCamera);
        v("minSpawnInterval", minSpawnInterval);
        v("maxSpawnInterval", maxSpawnInterval);
        v("player", player);
        v("Pos_Employee", Pos_Employee);
        v("currIndex", currIndex);
        v("cashierIndex", cashierIndex);
        v("employeeIndex", employeeIndex);
        v("EmployItemId", EmployItemId);
    }

    // Once, from the scene's bootstrap: the main and route-one customer loops, the loops the
    // unlock state allows, then the saved workers.
    void InitData();
    // Starts route two's loop past 23 unlocked areas and route three's past 32, each once.
    void DealUnlock();
    // Points the user's guide arrow at targetTrans (null hides it). Without a character or an
    // arrow in the scene nothing happens.
    void SetPlayerMoveTarget(engine::Transform* targetTrans);
    // A cashier of staff id employeeID at its creation point; null when content lacks it.
    Cashier* CreateRole(int32_t employeeID);
    // A worker of staff id employeeID at the next post; with moveCamera the first worker of the
    // run is shown with the second camera for 5 s.
    void CreateEmployee(int32_t employeeID, bool moveCamera);
    // Creates the workers the saved worker level counts, alternating the looks 2 and 3.
    void SpawnEmployee();

private:
    // One customer route, forever: a customer at its first point, then a pause. `main` shortens
    // the longest pause by half the worker level.
    engine::Routine SpawnCharacter(const std::vector<engine::Ref<engine::Transform>>* route, bool main);
    void CreateCustomer(const std::vector<engine::Ref<engine::Transform>>& route);
    // A copy of staff template employeeID at its point, or nullptr (warned) when content lacks it.
    template <class Staff>
    Staff* CreateStaff(int32_t employeeID, const char* what, const char* component);
    engine::Routine MoveCamera(engine::Ref<engine::Transform> target);
};
