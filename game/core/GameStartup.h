#pragma once
// What the boot of the game does before the game scene runs, shared by the desktop game, the
// headless mode and the tests: seed the random source and load the boot scene, whose interface
// (LogoUIManager) loads the player record (a missing or bad file gives a new one), sets up the
// texts and the sounds on their persistent managers, asks for the policy consent on the first
// start and then loads the game scene behind its progress bar over the next frames.
#include <string>

namespace engine {
class World;
}

// gameScene, when given, replaces the boot scene's own choice of the scene to load. Callers that
// load a scene themselves right away (tests) end the boot scene before it loads anything.
void BootGame(engine::World& world, const std::string& gameScene = "");

// Registers every component type the game's scenes and templates may name (and hands the engine
// the game's settings first, EngineSettings::Apply).
void RegisterGameComponents();

// Tells every object the app pauses or resumes; pausing returns once the newest record is on disk.
void PauseGame(engine::World& world, bool paused);

// The quit path of a run: tell every object, then write the record one last time and wait until
// it is on disk. Throws SaveFileError when that write failed.
void QuitGame(engine::World& world);
