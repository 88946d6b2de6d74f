/*
 * Copies the header's string_view constants into std::string values and hands them to the engine's
 * static setters.
 */
#include "game/core/EngineSettings.h"

#include <string>

#include "engine/app/Application.h"
#include "engine/physics/LayerMask.h"

void EngineSettings::Apply() {
    engine::Application::SetDataFolderName(std::string(kDataFolderName));
    engine::LayerMask::SetLayerName(kMysticalScentLayer, std::string(kMysticalScentLayerName));
}
