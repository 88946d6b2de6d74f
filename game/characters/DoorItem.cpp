// A door holds only its room number; customers read it when they pass through the volume.
#include "game/characters/DoorItem.h"
