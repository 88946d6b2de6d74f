#pragma once
// Whether a scene object or component still lives, answered from one dense table of small
// numbers instead of a heap block per object: a reference read looks at four bytes among the
// others hot in the frame.
//
// Each living object holds a slot in the table and the generation the slot was in when the object
// got it. Ending the life moves the slot to its next generation (so every token taken from that
// object reads expired, even once another object reuses the slot), and a slot whose generations
// ran out is never handed out again: a token, once expired, stays so for the life of the process.
// The table belongs to the process, not to a world, so tokens outlive their world safely. Scene
// objects live on one thread (the one that steps their world); the table is not locked.
#include <cstdint>
#include <vector>

namespace engine {

class Life {
public:
    // An expired token, standing for no object.
    Life() = default;

    bool expired() const { return table_[slot_] != generation_; }

private:
    friend class Object;
    Life(uint32_t slot, uint32_t generation) : slot_(slot), generation_(generation) {}

    // A slot for a new life, and its generation.
    static Life Begin();
    // Ends the life the token stands for; it and every copy of it read expired from now on.
    static void End(Life life);

    // Slot 0 is never handed out and reads kRetired, so a default token is expired.
    static constexpr uint32_t kRetired = 0xFFFFFFFFu;
    static std::vector<uint32_t>& Storage();
    static std::vector<uint32_t>& FreeSlots();
    static inline const uint32_t kNone[1] = {kRetired};
    static inline const uint32_t* table_ = kNone;

    uint32_t slot_ = 0;
    uint32_t generation_ = 0;  // 0 is never a slot's generation: a token with it is expired
};

}  // namespace engine
