#pragma once
// The engine's own component types, registered for content in one call (content loading does it
// on first use). Only the source file names the modules, so neither the registry nor the loader
// includes any of them.
#include "engine/content/ComponentRegistry.h"
