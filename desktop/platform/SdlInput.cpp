/*
 * Translates SDL events into calls on the InputSystem, keeping a record of what is held so that
 * presses and releases stay paired. Feed checks that record before passing on a press or release,
 * and ReleaseAll empties it when the focus goes. Fingers take two maps: SDL's id to a small
 * number, and that number to its last position. Both must change together, since FingerFor picks
 * free numbers from the second.
 */
#include "desktop/platform/SdlInput.h"

#include "desktop/platform/KeyMap.h"
#include "desktop/platform/Window.h"

namespace desktop {

namespace {

// SDL numbers the buttons 1 left, 2 middle, 3 right; the game 0 left, 1 right, 2 middle.
int GameButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Scales window coordinates to framebuffer pixels and flips y. In an 800x600 window with 1600x1200
// pixels, row 599 gives 0 and row 0 gives 1198. A zero-sized window falls back to a scale of 1
// instead of dividing by zero.
engine::Vector2 MousePixels(int x, int y, const Window& window) {
    const float sx =
        window.width() > 0 ? static_cast<float>(window.pixelWidth()) / static_cast<float>(window.width()) : 1;
    const float sy =
        window.height() > 0 ? static_cast<float>(window.pixelHeight()) / static_cast<float>(window.height()) : 1;
    return {static_cast<float>(x) * sx, static_cast<float>(window.height() - 1 - y) * sy};
}

// SDL gives finger positions as fractions of the window from the top left, so they multiply the
// pixel size directly: y 0.25 at 1200 pixels high becomes 900.
engine::Vector2 TouchPixels(const SDL_TouchFingerEvent& finger, const Window& window) {
    return {finger.x * static_cast<float>(window.pixelWidth()),
            (1.0f - finger.y) * static_cast<float>(window.pixelHeight())};
}

}  // namespace

bool SdlInput::Feed(const SDL_Event& event, const Window& window, engine::InputSystem& input) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Auto-repeat is swallowed but still reported as handled, like the other device events
            // dropped below.
            if (event.key.repeat) return true;
            const engine::KeyCode key = KeyFromSdl(event.key.keysym.sym);
            if (key == engine::KeyCode::None) return true;
            // insert and erase tell whether the set changed, so a second press is dropped, and so
            // is a release that arrives after ReleaseAll.
            if (event.type == SDL_KEYDOWN && heldKeys_.insert(key).second) input.PressKey(key);
            if (event.type == SDL_KEYUP && heldKeys_.erase(key)) input.ReleaseKey(key);
            return true;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID) return true;
            mouse_ = MousePixels(event.motion.x, event.motion.y, window);
            input.MouseMove(mouse_);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return true;
            const int button = GameButton(event.button.button);
            if (button < 0) return true;
            mouse_ = MousePixels(event.button.x, event.button.y, window);
            // The position goes in first, so that the press or release happens where this event
            // took place.
            input.MouseMove(mouse_);
            if (event.type == SDL_MOUSEBUTTONDOWN && heldButtons_.insert(button).second) input.MouseDown(button);
            if (event.type == SDL_MOUSEBUTTONUP && heldButtons_.erase(button)) input.MouseUp(button);
            return true;
        }
        case SDL_FINGERDOWN: {
            const int finger = FingerFor(event.tfinger.fingerId, true);
            // Stored right after FingerFor, because a number counts as taken only once it has a
            // position here.
            fingerPositions_[finger] = TouchPixels(event.tfinger, window);
            input.TouchBegin(finger, fingerPositions_[finger]);
            return true;
        }
        case SDL_FINGERMOTION: {
            const int finger = FingerFor(event.tfinger.fingerId, false);
            if (finger < 0) return true;
            fingerPositions_[finger] = TouchPixels(event.tfinger, window);
            input.TouchMove(finger, fingerPositions_[finger]);
            return true;
        }
        case SDL_FINGERUP: {
            const int finger = FingerFor(event.tfinger.fingerId, false);
            // A finger forgotten by ReleaseAll may still be on the screen; its later moves and
            // lift end here.
            if (finger < 0) return true;
            input.TouchEnd(finger, TouchPixels(event.tfinger, window));
            fingers_.erase(event.tfinger.fingerId);
            fingerPositions_.erase(finger);
            return true;
        }
        default:
            return false;
    }
}

void SdlInput::ReleaseAll(engine::InputSystem& input) {
    for (engine::KeyCode key : heldKeys_) input.ReleaseKey(key);
    heldKeys_.clear();
    for (int button : heldButtons_) input.MouseUp(button);
    heldButtons_.clear();
    // Touches are cancelled at their last known position rather than ended, unlike keys and
    // buttons, which get an ordinary release.
    for (const auto& [finger, position] : fingerPositions_) input.TouchCancel(finger, position);
    fingers_.clear();
    fingerPositions_.clear();
}

int SdlInput::FingerFor(SDL_FingerID id, bool allocate) {
    if (auto it = fingers_.find(id); it != fingers_.end()) return it->second;
    if (!allocate) return -1;
    // With fingers 0 and 1 down, lifting 0 frees that number for the next finger, while 1 keeps
    // its own.
    int finger = 0;
    while (fingerPositions_.count(finger)) ++finger;
    fingers_[id] = finger;
    return finger;
}

}  // namespace desktop
