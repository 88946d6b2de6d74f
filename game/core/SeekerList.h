#pragma once
// Those who asked to be told when something of an object changes (a shelf's or a cash desk's
// line), each told by a call that only wakes it. The order they are told in does not matter, so a
// removal moves the last one into the gap; one told may add others while the list is told.
#include <cstddef>
#include <vector>

template <typename Seeker>
class SeekerList {
public:
    void Add(Seeker& seeker) { seekers_.push_back(&seeker); }

    void Remove(const Seeker& seeker) {
        for (size_t i = 0; i < seekers_.size(); ++i) {
            if (seekers_[i] != &seeker) continue;
            seekers_[i] = seekers_.back();
            seekers_.pop_back();
            return;
        }
    }

    template <typename Tell>
    void TellEach(Tell tell) const {
        for (size_t i = 0; i < seekers_.size(); ++i) tell(*seekers_[i]);
    }

private:
    std::vector<Seeker*> seekers_;
};
