#pragma once
// The engine's own component types, registered for content in one call. This file sits above the
// modules (it names each of them) so the registry in content/ depends on none.
#include "engine/content/ComponentRegistry.h"
