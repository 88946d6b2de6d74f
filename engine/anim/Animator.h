#pragma once
// An animation controller's parameters: the game sets bools, floats, integers and triggers and
// the playback speed; the front-end turns them into poses (walk bob, carry pose, sitting) and
// tests read them back. There is no state machine here, so nothing consumes a trigger by itself:
// a trigger stays set until whoever plays its animation consumes it (ConsumeTrigger) or the game
// resets it, and triggerCount() tells how often it was fired. Play(state) names the state the
// front-end should show now. Parameters need no declaration; an unknown one reads as false or 0.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class Animator : public Component {
public:
    float speed = 1.0f;  // playback speed factor

    template <class V>
    void Fields(V& v) {
        v("speed", speed);
    }

    void SetBool(const std::string& name, bool value) { Set(bools_, name, value); }
    bool GetBool(const std::string& name) const { return Get(bools_, name, false); }
    void SetFloat(const std::string& name, float value) { Set(floats_, name, value); }
    float GetFloat(const std::string& name) const { return Get(floats_, name, 0.0f); }
    void SetInteger(const std::string& name, int value) { Set(ints_, name, value); }
    int GetInteger(const std::string& name) const { return Get(ints_, name, 0); }

    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    // Set and not yet consumed or reset.
    bool GetTrigger(const std::string& name) const;
    // True once per firing: clears the trigger when it was set.
    bool ConsumeTrigger(const std::string& name);
    // How many times SetTrigger was called with that name.
    int triggerCount(const std::string& name) const;

    void Play(const std::string& stateName);
    const std::string& currentState() const { return currentState_; }
    int64_t playCount() const { return playCount_; }

    const std::vector<std::pair<std::string, bool>>& bools() const { return bools_; }
    const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    const std::vector<std::pair<std::string, int>>& integers() const { return ints_; }

private:
    struct TriggerState {
        bool set = false;
        int fired = 0;
    };

    template <class T>
    static void Set(std::vector<std::pair<std::string, T>>& list, const std::string& name, T value) {
        for (auto& entry : list) {
            if (entry.first == name) {
                entry.second = value;
                return;
            }
        }
        list.emplace_back(name, value);
    }
    template <class T>
    static T Get(const std::vector<std::pair<std::string, T>>& list, const std::string& name, T fallback) {
        for (const auto& entry : list)
            if (entry.first == name) return entry.second;
        return fallback;
    }

    std::vector<std::pair<std::string, bool>> bools_;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, int>> ints_;
    std::vector<std::pair<std::string, TriggerState>> triggers_;
    std::string currentState_;
    int64_t playCount_ = 0;
};

}  // namespace engine
