#pragma once
// Whether the device can reach the internet. The desktop has no reliable way to tell, so it
// reports reachable unless a setting (the local advert service's network switch) or a test says
// otherwise.
namespace engine {

class Network {
public:
    static bool IsReachable() { return reachable_; }
    static void SetReachable(bool reachable) { reachable_ = reachable; }

private:
    static inline bool reachable_ = true;
};

}  // namespace engine
