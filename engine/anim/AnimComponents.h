#pragma once
// Registers the animation components (Animator) so scenes can name them.
namespace engine {

void RegisterAnimComponents();

}  // namespace engine
