/*
 * Pairs each input component class with the string that scenes use for it. The strings are
 * independent of the class names, so renaming a class must leave its string as it is.
 */
#include "game/input/GameInputComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/characters/PlayerController.h"
#include "game/input/ClickObject.h"
#include "game/input/DragImage.h"
#include "game/input/Joystick.h"
#include "game/input/VirtualJoystick.h"

void RegisterGameInputComponents() {
    engine::ComponentRegistry::Register<Joystick>("Joystick");
    engine::ComponentRegistry::Register<DragImage>("DragImage");
    engine::ComponentRegistry::Register<VirtualJoystick>("VirtualJoystick");
    engine::ComponentRegistry::Register<ClickObject>("ClickObject");
}
