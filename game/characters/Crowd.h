#pragma once
// Fills a running game with the busiest crowd it is built for and keeps it that full, so the
// frame cost can be measured at full load: 200 customers walking the main route, up to 20 workers
// (as many as the scene has free posts for), and 2000 coins lying on the ground around the
// farm's centre. Customers who walk off the end of the route are replaced at its start, so the
// crowd stays at its size for the whole run. Used by `play --crowd`, `headless --crowd` and the
// benchmarks.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Ref.h"

namespace engine {
class World;
}

class Crowd : public engine::Component {
public:
    static constexpr int kCustomers = 200;
    static constexpr int kWorkers = 20;
    static constexpr int kCoins = 2000;

    // An object of its own, kept across scene changes, that fills the game once its scene (the
    // role manager and the customer route) is up and then keeps the crowd full every frame.
    static Crowd& Keep(engine::World& world);

    void OnUpdate() override;

    // Fills the crowd now. Does nothing and returns false while the game scene is not there yet;
    // true once the crowd is there (also when it was already).
    bool Fill();
    // Puts a new customer at the route's start for each one that left; returns how many.
    int Refill();

    bool filled() const { return filled_; }
    int customers() const;
    int workers() const { return workers_; }
    int coins() const { return coins_; }

private:
    void AddCustomer(const engine::Transform& start);

    std::vector<engine::Ref<engine::GameObject>> customers_;
    int workers_ = 0;
    int coins_ = 0;
    bool filled_ = false;
};
