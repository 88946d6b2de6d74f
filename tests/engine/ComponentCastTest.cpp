#include <gtest/gtest.h>

#include "engine/scene/World.h"

using namespace engine;

namespace {

class Sensor : public Component {};
class Listener {
public:
    virtual ~Listener() = default;
    int heard = 0;
};
// The Listener part lies behind the Component part: its address differs from the component's.
class Microphone : public Sensor, public Listener {};
class Camera : public Sensor {};

// Lookups by a base class ask once per component class and reuse the answer: each class must
// keep its own answer, including where in the object the asked-for part lies.
TEST(ComponentCastTest, EachClassKeepsItsOwnAnswer) {
    World world;
    GameObject& o = world.CreateObject("o");
    Camera& camera = o.AddComponent<Camera>();
    Microphone& microphone = o.AddComponent<Microphone>();
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(o.GetComponent<Sensor>(), static_cast<Sensor*>(&camera)) << round;
        EXPECT_EQ(o.GetComponent<Camera>(), &camera) << round;
        EXPECT_EQ(o.GetComponent<Microphone>(), &microphone) << round;
        Listener* listener = o.GetComponent<Listener>();
        ASSERT_EQ(listener, static_cast<Listener*>(&microphone)) << round;
        EXPECT_NE(static_cast<void*>(listener), static_cast<void*>(&microphone));
        EXPECT_EQ(o.GetComponents<Sensor>().size(), 2u) << round;
        EXPECT_EQ(o.GetComponents<Listener>().size(), 1u) << round;
        EXPECT_EQ(world.FindObjectOfType<Listener>(), listener) << round;
    }
    GameObject& other = world.CreateObject("other");
    EXPECT_EQ(other.GetComponent<Listener>(), nullptr);
    EXPECT_EQ(other.GetComponent<Sensor>(), nullptr);
}

}  // namespace
