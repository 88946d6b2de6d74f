/*
 * Ties each widget type to the string that scenes use for it; changing a string breaks scenes that
 * still use the old one.
 */
#include "engine/ui/UiComponents.h"

#include "engine/content/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<Image>("Image");
    ComponentRegistry::Register<Button>("Button");
}

}  // namespace engine
