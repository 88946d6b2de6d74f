#pragma once
// Customers standing at a shelf they found empty have nothing to do but count their patience until
// a product lands there, the line closes up or the patience runs out. They leave the update pass
// and are counted here, together: each frame's time is added to every count that the customer did
// not add itself, by the same float additions in the same frames as the customer would make; and
// before the update pass of the frame whose addition runs a count out, that customer is woken, so
// that it adds that frame's time itself and leaves at its own place in the pass, as if it had never
// been away.
#include <cstdint>
#include <vector>

#include "engine/scene/World.h"

class CharacterMovement;

class EmptyShelfWaits : public engine::WorldSystem {
public:
    static EmptyShelfWaits& Of(engine::World& world);

    // Counts on for the customer, from its own update: its count `waited` holds the time of this
    // frame already. The count runs out once it exceeds `patience`.
    void Add(CharacterMovement& customer, float waited, float patience);
    // The customer's count through the last frame whose update pass is over.
    float Waited(const CharacterMovement& customer) const;
    // Stops counting for the customer and hands back its count (as Waited).
    float Remove(const CharacterMovement& customer);

    bool StepsIn(engine::Phase phase) const override;
    void Step(engine::Phase phase) override;

private:
    struct Count {
        float waited;
        float patience;
    };
    // Counted through frame countedThrough_; a frame's time is added at the start of the next one
    // (Input), where its length is lastDt_, once its update pass is over (passOver_).
    std::vector<Count> counts_;
    std::vector<CharacterMovement*> customers_;
    // Added in the frame in progress, this frame's time counted already; they join at the next.
    std::vector<Count> joinedCounts_;
    std::vector<CharacterMovement*> joined_;
    int64_t countedThrough_ = 0;
    int64_t passOver_ = 0;
    float lastDt_ = 0;

    // True when the customer is in `joined_`; index in its list.
    bool Locate(const CharacterMovement& customer, bool& joined, size_t& index) const;
};
