// Door: open while the count of "Player" colliders inside is above zero.
#include "game/progression/DoorController.h"

#include <algorithm>

#include "engine/app/Log.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"

void DoorController::OnCreate() {
    if (!doorAnimator)
        engine::Log::Error("DoorController on \"" + gameObject().name() + "\": no doorAnimator assigned");
}

void DoorController::SetOpen(bool open) {
    if (engine::Animator* animator = doorAnimator.get()) animator->SetBool("isOpen", open);
}

void DoorController::OnTriggerEnter(engine::Collider& other) {
    if (!bIsUnlock || !other.gameObject().CompareTag("Player")) return;
    // Only the step from 0 to 1 opens the door; a second character raises the count to 2 and
    // leaves the animator alone.
    if (objectsInTrigger++ == 0) SetOpen(true);
}

void DoorController::OnTriggerExit(engine::Collider& other) {
    if (!bIsUnlock || !other.gameObject().CompareTag("Player")) return;
    // Someone who entered while the door was locked was never counted, yet may leave after
    // Unlock(). Without the clamp the count would drop to -1, and the next entry would not see 0
    // and open the door.
    objectsInTrigger = std::max(objectsInTrigger - 1, 0);
    if (objectsInTrigger == 0) SetOpen(false);
}

void DoorController::Unlock() {
    objectsInTrigger = 0;
    bIsUnlock = true;
}
