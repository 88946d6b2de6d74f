/*
 * Fills the component registry with the engine's own types, two directly by name and the rest
 * through one function per module.
 */
#include "engine/EngineComponents.h"

#include "engine/anim/AnimComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/camera/Camera.h"
#include "engine/camera/CameraRig.h"
#include "engine/nav/NavComponents.h"
#include "engine/physics/PhysicsComponents.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"

namespace engine {

void RegisterEngineComponents() {
    ComponentRegistry::Register<Text>("Text");
    ComponentRegistry::Register<AudioSource>("AudioSource");
    // Each module registers its own types, so adding one there needs no change here.
    RegisterAnimComponents();
    RegisterCameraComponents();
    RegisterCameraRigComponents();
    RegisterNavComponents();
    RegisterPhysicsComponents();
    RegisterUiComponents();
}

}  // namespace engine
