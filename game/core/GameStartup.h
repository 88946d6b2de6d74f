#pragma once
// What the boot of the game does before the game scene runs, shared by the desktop game, the
// headless mode and the tests: seed the random source, load the boot scene, load the player record
// (a missing or bad file gives a new one), then set up the texts and the sounds on their
// persistent managers.
namespace engine {
class World;
}

void BootGame(engine::World& world);

// Registers every component type the game's scenes and templates may name.
void RegisterGameComponents();

// Tells every object the app pauses or resumes; pausing returns once the newest record is on disk.
void PauseGame(engine::World& world, bool paused);

// The quit path of a run: tell every object, then write the record one last time and wait until
// it is on disk. Throws SaveFileError when that write failed.
void QuitGame(engine::World& world);
