/*
 * Boots the game into a scene, finds the player and moves it only by pressing and releasing arrow
 * keys on the world's input system. SetUp has to run first, since it fills the input and player
 * pointers that the helpers use. WalkTo reads the position, picks a key pair, applies it through
 * Hold and SetKey and steps one frame, so each choice rests on the result of the last. World time
 * advances only through Frames, at 1/60 s a step.
 */
#pragma once
// The real slice content, booted as the game boots, and driven only through the keyboard the way
// a player walks: an autopilot holds the arrow keys whose heading points best at a goal.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/app/Application.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/InputSystem.h"
#include "engine/math/Quaternion.h"
#include "engine/scene/World.h"
#include "game/characters/PlayerController.h"
#include "game/core/GameStartup.h"
#include "game/data/UserDataManager.h"
#include "support/GameTest.h"
#include "support/TestSupport.h"

class SliceWorld : public testing_support::GameTest {
protected:
    SliceWorld() : GameTest(testing_support::Record::NotLoaded) {}
    virtual std::string SceneName() const { return "Slice"; }
    void SetUp() override {
        BootGame(world);
        engine::LoadScene(world, SceneName());
        input = &engine::InputSystem::Of(world);
        player = world.Find("Player")->GetComponent<PlayerController>();
        ASSERT_NE(player, nullptr);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60);
    }
    // Adding 0.5 before the cut rounds to the nearest frame, so a product just below a whole
    // number does not lose one.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    engine::Vector3 PlayerPosition() const { return player->transform().position(); }

    // Holds the key pair whose walking direction (the joystick's heading turned by the
    // character's 45° offset) points best at the goal, until the character is within reach.
    bool WalkTo(engine::Vector3 goal, float reach = 0.25f, float timeout = 30) {
        // At 45°, Up alone walks along (0.71, 0, 0.71), and Up with Right along (1, 0, 0).
        const engine::Quaternion heading = engine::Quaternion::Euler(0, 45, 0);
        for (int frame = 0; frame < timeout * 60; ++frame) {
            engine::Vector3 to = goal - PlayerPosition();
            // Height is dropped, so a goal above or below the player's feet can still be reached.
            to.y = 0;
            if (to.magnitude() <= reach) {
                Hold(0, 0);
                Frames(1);
                return true;
            }
            int bestX = 0, bestY = 0;
            // The dot product of unit vectors stays within -1 to 1, so the first pair tried always
            // beats -2.
            float best = -2;
            for (int x = -1; x <= 1; ++x) {
                for (int y = -1; y <= 1; ++y) {
                    if (x == 0 && y == 0) continue;
                    const engine::Vector3 way = (heading * engine::Vector3{float(x), 0, float(y)}).normalized();
                    const float score = engine::Vector3::Dot(way, to.normalized());
                    if (score > best) best = score, bestX = x, bestY = y;
                }
            }
            Hold(bestX, bestY);
            Frames(1);
        }
        // On timeout the keys are released, but no frame is stepped as on arrival.
        Hold(0, 0);
        return false;
    }

    void Hold(int x, int y) {
        // A zero releases both keys of its axis, so each call replaces the whole previous
        // direction.
        SetKey(engine::KeyCode::RightArrow, x > 0);
        SetKey(engine::KeyCode::LeftArrow, x < 0);
        SetKey(engine::KeyCode::UpArrow, y > 0);
        SetKey(engine::KeyCode::DownArrow, y < 0);
    }
    void SetKey(engine::KeyCode key, bool down) {
        if (down) input->PressKey(key);
        else input->ReleaseKey(key);
    }
    void TapKey(engine::KeyCode key) {
        input->PressKey(key);
        Frames(1);
        input->ReleaseKey(key);
        Frames(1);
    }

    template <class T>
    T& Item(const std::string& name) {
        engine::GameObject* object = world.Find(name);
        EXPECT_NE(object, nullptr) << name;
        T* item = object ? object->GetComponent<T>() : nullptr;
        EXPECT_NE(item, nullptr) << name;
        return *item;
    }

    testing_support::TempDir& dir = dataDir;
    engine::InputSystem* input = nullptr;
    PlayerController* player = nullptr;
};
