/*
 * Keeps patience counts in two pairs of parallel vectors, one for customers already counted in
 * bulk and one for those added since the last Input step. Navigation notes the frame number and
 * its length; the next Input adds that length, merges the newcomers and wakes customers about to
 * run out.
 */
#include "game/characters/EmptyShelfWaits.h"

#include <stdexcept>

#include "engine/time/Time.h"
#include "game/characters/CharacterMovement.h"

EmptyShelfWaits& EmptyShelfWaits::Of(engine::World& world) {
    if (auto* system = world.GetSystem<EmptyShelfWaits>()) return *system;
    return world.AddSystem<EmptyShelfWaits>();
}

// Both lists must grow together, since an index stands for the same customer in each. The pointer
// is not owned and is used later to wake the customer.
void EmptyShelfWaits::Add(CharacterMovement& customer, float waited, float patience) {
    joinedCounts_.push_back({waited, patience});
    joined_.push_back(&customer);
}

bool EmptyShelfWaits::Locate(const CharacterMovement& customer, bool& joined, size_t& index) const {
    for (const bool fresh : {false, true}) {
        const std::vector<CharacterMovement*>& list = fresh ? joined_ : customers_;
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i] != &customer) continue;
            joined = fresh;
            index = i;
            return true;
        }
    }
    return false;
}

float EmptyShelfWaits::Waited(const CharacterMovement& customer) const {
    bool joined = false;
    size_t i = 0;
    if (!Locate(customer, joined, i)) throw std::logic_error("EmptyShelfWaits: the customer is not counted here");
    // A newcomer's count already includes its frame, so lastDt_ must not be added.
    if (joined) return joinedCounts_[i].waited;
    // The frame whose pass is over and whose time the next frame adds.
    return countedThrough_ < passOver_ ? counts_[i].waited + lastDt_ : counts_[i].waited;
}

float EmptyShelfWaits::Remove(const CharacterMovement& customer) {
    // Throws for an unknown customer before anything is changed, so the Locate below cannot fail.
    const float waited = Waited(customer);
    bool joined = false;
    size_t i = 0;
    Locate(customer, joined, i);
    std::vector<Count>& counts = joined ? joinedCounts_ : counts_;
    std::vector<CharacterMovement*>& customers = joined ? joined_ : customers_;
    // The last entry fills the gap in both lists alike; the order of customers is not kept.
    counts[i] = counts.back();
    counts.pop_back();
    customers[i] = customers.back();
    customers.pop_back();
    return waited;
}

bool EmptyShelfWaits::StepsIn(engine::Phase phase) const {
    return phase == engine::Phase::Input || phase == engine::Phase::Navigation;
}

void EmptyShelfWaits::Step(engine::Phase phase) {
    if (phase == engine::Phase::Navigation) {
        // Navigation comes right after the update pass.
        passOver_ = engine::Time::frameCount();
        lastDt_ = engine::Time::deltaTime();
        return;
    }
    // Runs before the merge, or newcomers would get their first frame's time twice.
    if (countedThrough_ < passOver_)
        for (Count& c : counts_) c.waited += lastDt_;
    countedThrough_ = passOver_;
    if (!joined_.empty()) {
        counts_.insert(counts_.end(), joinedCounts_.begin(), joinedCounts_.end());
        customers_.insert(customers_.end(), joined_.begin(), joined_.end());
        joinedCounts_.clear();
        joined_.clear();
    }
    // The same sum and test as the customer's own: the one that runs out comes back for it.
    const float dt = engine::Time::deltaTime();
    for (size_t i = 0; i < counts_.size(); ++i)
        if (counts_[i].waited + dt > counts_[i].patience) customers_[i]->PatienceRunsOut();
}
