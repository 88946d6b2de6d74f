#pragma once
// `fieldshelf play`: the game in a window. Boots like the headless mode, then steps the world
// 1/60 s at a time, paced to the wall clock, and draws every frame. Returns the exit status:
// the game's own, or 1 when there is no display to open a window on (with a message that names
// xvfb-run and the headless mode).
#include "desktop/loop/PlayOptions.h"

namespace desktop {

int RunPlay(const PlayOptions& options);

}  // namespace desktop
