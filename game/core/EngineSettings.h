#pragma once
// What this game tells the engine before anything runs: the name of its data folder and the
// physics layer it names. The engine knows neither on its own.
#include <string_view>

namespace EngineSettings {
// The save file's folder under the data home: $XDG_DATA_HOME/fieldshelf.
inline constexpr std::string_view kDataFolderName = "fieldshelf";
// World balls the floating stick must not start over.
inline constexpr int kMysticalScentLayer = 8;
inline constexpr std::string_view kMysticalScentLayerName = "MysticalScent";

// Hands both to the engine; idempotent.
void Apply();
}  // namespace EngineSettings
