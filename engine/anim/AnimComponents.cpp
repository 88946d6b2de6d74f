/*
 * Puts Animator in the component registry under the exact string scenes must use.
 */
#include "engine/anim/AnimComponents.h"

#include "engine/anim/Animator.h"
#include "engine/content/ComponentRegistry.h"

namespace engine {

void RegisterAnimComponents() { ComponentRegistry::Register<Animator>("Animator"); }

}  // namespace engine
