#pragma once
// A player that never sleeps. Before every frame it looks at the world (the guide arrow, the
// items, the balances, the open panels) and presses what a person would: it holds the stick to
// walk along navmesh paths, steps into plots, machines, shelves, coins and pads, and taps panel
// buttons. It never calls game code that acts.
//
// What it does, in order of preference: collect offline earnings; buy staff in the employee
// panel when that pays off (at once in the staff-early style); follow the guide arrow to its
// goal and do what the goal asks; when the next pad needs more coins than it has, run the loop
// that earns most per minute (harvest → machine → shelf, the coin piles). When nothing it does
// moves the game on for `patience` seconds, or a pad stops taking coins, it stops and says what
// it was trying (stuck()).
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "autoplay/Stick.h"
#include "autoplay/Style.h"
#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
class World;
}  // namespace engine
class PlayerController;

namespace autoplay {

class Autoplayer {
public:
    explicit Autoplayer(Style style);

    // Looks and queues this frame's input; call before every World::Step. `now` is game time.
    void Frame(engine::World& world, double now);
    // Lets go of everything (the stick, half-done taps) before the world goes away.
    void Release(engine::World& world);
    // Starts afresh in a new world (after a restart).
    void Reset();

    bool stuck() const { return !stuckReason_.empty(); }
    const std::string& stuckReason() const { return stuckReason_; }
    // What it is trying right now, in words.
    const std::string& doing() const { return doing_; }
    // Products it put on shelves itself.
    int64_t playerDeliveries() const { return playerDeliveries_; }

    // Seconds of game time without progress (a guide step, a pad, a purchase, a part payment,
    // 100 coins earned) after which it gives up.
    double patience = 900;
    // Seconds on a pad that takes no coin while the balance has some, before it gives up.
    double padPatience = 6;

private:
    enum class Kind { None, Visit, Pay, Coins, Wait, Panel };
    struct Action {
        Kind kind = Kind::None;
        uint64_t target = 0;  // instance id of the object to go to
        std::string what;     // for messages
        double started = 0;
        bool leaving = false;  // walking out of the trigger first, to enter it afresh
        bool entered = false;
        double settledSince = -1;
        long long signature = 0;
    };

    // Choosing.
    Action Choose(engine::World& world, PlayerController& player, double now);
    bool ForGuide(engine::World& world, PlayerController& player, engine::GameObject& goal, Action& out);
    bool Earn(engine::World& world, PlayerController& player, Action& out, int focusProduct);
    bool MakeProduct(engine::World& world, PlayerController& player, int product, Action& out);
    bool ToStaffOffice(engine::World& world, PlayerController& player, Action& out);
    bool WantsToSpend(engine::World& world, long long cost) const;

    // Doing.
    void Execute(engine::World& world, PlayerController& player, double now);
    bool WalkTo(engine::World& world, PlayerController& player, engine::Vector3 goal, double now);
    bool WalkOut(engine::World& world, PlayerController& player, engine::GameObject& object, double now);
    bool HandlePanels(engine::World& world, double now);
    bool ClosePanels(engine::World& world);
    bool Tap(engine::World& world, engine::GameObject* widget);

    long long Signature(engine::World& world, const PlayerController& player) const;
    void Watch(engine::World& world, const PlayerController& player, double now);
    void GiveUp(const std::string& why);

    Style style_;
    Stick stick_;
    Action action_;
    std::string doing_;
    std::string stuckReason_;
    int64_t playerDeliveries_ = 0;
    size_t carriedProducts_ = 0;

    // Walking: the path being followed.
    std::vector<engine::Vector3> path_;
    size_t corner_ = 0;
    engine::Vector3 pathGoal_;
    double plannedAt_ = -100;

    // Tapping: a finger that went down and must come up next frame.
    bool tapDown_ = false;
    engine::Vector2 tapPoint_;
    double nextTap_ = 0;

    // Coin piles: coins already walked over, so a coin out of reach is not chased for ever.
    std::set<uint64_t> triedCoins_;
    double officeVisitedAt_ = -1000;

    // Progress watch.
    long long progressMark_ = -1;
    double progressAt_ = 0;
    long long padPaid_ = -1;
    double padStillSince_ = -1;
    double bootSince_ = -1;
    long long lastCoins_ = 0, earned_ = 0;
};

}  // namespace autoplay
