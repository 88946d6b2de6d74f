#pragma once
// How changes of state show over time instead of in one frame: a door eases open and shut, and a
// facility that opens pops up from nothing, overshoots a little and settles at its size.
namespace desktop {

constexpr float kDoorSwingSeconds = 0.4f;  // shut to wide open
constexpr float kPopSeconds = 0.3f;

// `current` moved toward `target` by the share of a full swing that `elapsed` seconds make.
float SwingToward(float current, float target, float elapsed);

// The scale of a facility `since` seconds after it opened: 0 → 1.1 over the first two thirds of
// the pop, back to 1 over the rest, then 1. Negative or NaN times count as the start.
float PopScale(float since);

// The share of a pad's price paid so far, 0..1 (a price of 0 or less counts as unpaid).
float PaidShare(int paid, int price);

}  // namespace desktop
