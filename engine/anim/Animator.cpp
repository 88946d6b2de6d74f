/*
 * Keeps an animation's triggers and its current state name for others to read. Each trigger pairs
 * a flag, cleared when consumed or reset, with a count that only rises.
 */
#include "engine/anim/Animator.h"

namespace engine {

void Animator::SetTrigger(const std::string& name) {
    // An unknown name starts from the defaults and is added by Set. Two firings before a consume
    // leave one set flag but a count of 2.
    TriggerState state = Get(triggers_, name, TriggerState{});
    state.set = true;
    ++state.fired;
    Set(triggers_, name, state);
}

void Animator::ResetTrigger(const std::string& name) {
    for (auto& entry : triggers_)
        if (entry.first == name) entry.second.set = false;
}

bool Animator::GetTrigger(const std::string& name) const { return Get(triggers_, name, TriggerState{}).set; }

bool Animator::ConsumeTrigger(const std::string& name) {
    for (auto& entry : triggers_) {
        if (entry.first != name || !entry.second.set) continue;
        entry.second.set = false;
        return true;
    }
    return false;
}

int Animator::triggerCount(const std::string& name) const { return Get(triggers_, name, TriggerState{}).fired; }

void Animator::Play(const std::string& stateName) {
    currentState_ = stateName;
    // Counts repeats of the same state too, so a reader can tell a restart from no change.
    ++playCount_;
}

}  // namespace engine
