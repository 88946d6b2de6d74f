#pragma once
// Customers standing at a shelf they found empty have nothing to do but count their patience until
// a product lands there, the line closes up or the patience runs out. They leave the update pass
// and are counted here, together: each frame, once the update pass is over, the frame's time is
// added to every count that the customer did not add itself this frame, by the same float
// additions in the same frames as the customer would make; and before the update pass of the frame
// whose addition runs a count out, that customer is woken, so that it adds that frame's time itself
// and leaves at its own place in the pass, as if it had never been away.
#include <cstdint>
#include <vector>

#include "engine/scene/World.h"

class CharacterMovement;

class EmptyShelfWaits : public engine::WorldSystem {
public:
    static EmptyShelfWaits& Of(engine::World& world);

    // Counts on for the customer, whose count `waited` holds the time of this frame already; it
    // runs out once it exceeds `patience`.
    void Add(CharacterMovement& customer, float waited, float patience);
    // The customer's count through the last frame whose update pass is over.
    float Waited(const CharacterMovement& customer) const;
    // Stops counting for the customer and hands back its count.
    float Remove(const CharacterMovement& customer);

    bool StepsIn(engine::Phase phase) const override;
    void Step(engine::Phase phase) override;

private:
    struct Waiter {
        CharacterMovement* customer;
        float waited;
        float patience;
        int64_t since;  // the frame the customer added its own time last
    };
    const Waiter* Find(const CharacterMovement& customer) const;
    std::vector<Waiter> waiters_;
};
