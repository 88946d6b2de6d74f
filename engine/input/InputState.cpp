/*
 * Collects input events as they arrive and turns them into a state that stays fixed for a frame.
 * The press, release, move and touch calls only queue; Advance, meant to run once per frame,
 * clears the one-frame flags and applies the queue in order. An event that would hide an earlier
 * change of the same frame is deferred, together with everything later from its device, so a quick
 * tap is seen as down in one frame and up in the next. The left mouse button can also drive a
 * simulated finger.
 */
#include "engine/input/InputState.h"

#include <unordered_set>

#include <algorithm>

namespace engine {

namespace {
// The mouse's finger has id 0, so a real finger with that id would share its entry in the touch
// list.
constexpr int kSimulatedFinger = 0;
constexpr int64_t kMouseDevice = -1;
// Finger 3 becomes device 1,000,003, apart from the mouse at -1 and from keys, which use their own
// code. The 64-bit type keeps the sum from overflowing.
constexpr int64_t kFingerDevices = 1'000'000;
}  // namespace

void InputState::PressKey(KeyCode key) {
    // Invalid keys are dropped here because ApplyKey indexes its arrays without checking.
    if (Valid(key)) Queue(Kind::KeyDown, Index(key), {});
}

void InputState::ReleaseKey(KeyCode key) {
    if (Valid(key)) Queue(Kind::KeyUp, Index(key), {});
}

void InputState::MouseMove(Vector2 position) {
    // This position runs ahead of mousePosition_, which changes only in Advance. A press queued
    // after this move therefore starts its touch at the new place.
    queuedMousePosition_ = position;
    Queue(Kind::MouseMove, 0, position);
    if (simulatedFingerDown_) Queue(Kind::TouchMove, kSimulatedFinger, position);
}

void InputState::MouseDown(int button) {
    if (!ValidButton(button)) return;
    Queue(Kind::MouseDown, button, queuedMousePosition_);
    if (button != 0 || !mouseActsAsTouch_ || simulatedFingerDown_) return;
    simulatedFingerDown_ = true;
    Queue(Kind::TouchBegin, kSimulatedFinger, queuedMousePosition_);
}

void InputState::MouseUp(int button) {
    if (!ValidButton(button)) return;
    Queue(Kind::MouseUp, button, queuedMousePosition_);
    // Tests the finger rather than mouseActsAsTouch_, so a touch that began is ended even if that
    // setting has changed since.
    if (button != 0 || !simulatedFingerDown_) return;
    simulatedFingerDown_ = false;
    Queue(Kind::TouchEnd, kSimulatedFinger, queuedMousePosition_);
}

void InputState::TouchBegin(int fingerId, Vector2 position) { Queue(Kind::TouchBegin, fingerId, position); }
void InputState::TouchMove(int fingerId, Vector2 position) { Queue(Kind::TouchMove, fingerId, position); }
void InputState::TouchEnd(int fingerId, Vector2 position) { Queue(Kind::TouchEnd, fingerId, position); }
void InputState::TouchCancel(int fingerId, Vector2 position) { Queue(Kind::TouchCancel, fingerId, position); }

int64_t InputState::Device(const Event& e) {
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            return e.code;
        case Kind::MouseMove:
        case Kind::MouseDown:
        case Kind::MouseUp:
            return kMouseDevice;
        default:
            return kFingerDevices + e.code;
    }
}

void InputState::Advance() {
    down_.fill(false);
    up_.fill(false);
    mouseDown_.fill(false);
    mouseUp_.fill(false);
    // Ended touches were kept for one full frame so that the game could see them. Removing them
    // shifts the others, so the index is rebuilt below.
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    touchIndex_.clear();
    for (size_t i = 0; i < touches_.size(); ++i) {
        Touch& t = touches_[i];
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vector2::zero;
        touchIndex_[t.fingerId] = i;
    }
    const Vector2 previousMouse = mousePosition_;

    std::vector<Event> pending;
    // Emptying queue_ first lets deferred events be pushed back into it while this batch is being
    // walked.
    pending.swap(queue_);
    // Looked up by hash so that a frame with thousands of fingers stays linear.
    std::unordered_set<int64_t> blocked;
    for (const Event& e : pending) {
        const int64_t device = Device(e);
        // Blocking the whole device keeps its events in order. With down, up, down for one key in
        // a batch, the first frame applies the down, the second the up and the third the last
        // down. All mouse buttons and moves share one device, so a deferred button also holds back
        // later moves.
        if (!blocked.contains(device) && Apply(e) == Outcome::Applied) continue;
        blocked.insert(device);
        queue_.push_back(e);
    }
    // Covers all moves applied in this frame, not just the last one.
    mouseDelta_ = mousePosition_ - previousMouse;
}

InputState::Outcome InputState::Apply(const Event& e) {
    switch (e.kind) {
        case Kind::KeyDown:
        case Kind::KeyUp:
            return ApplyKey(e);
        case Kind::MouseMove:
        case Kind::MouseDown:
        case Kind::MouseUp:
            return ApplyMouse(e);
        default:
            return ApplyTouch(e);
    }
}

// Lets each key change at most once per frame, so down_ and up_ are never both set for it. Events
// that change nothing, such as releasing a key that isn't held, count as applied and are dropped.
InputState::Outcome InputState::ApplyKey(const Event& e) {
    const size_t k = static_cast<size_t>(e.code);
    if (e.kind == Kind::KeyDown) {
        if (held_[k]) return Outcome::Applied;  // auto-repeat of a held key
        if (up_[k]) return Outcome::Deferred;
        held_[k] = down_[k] = true;
        return Outcome::Applied;
    }
    if (!held_[k]) return Outcome::Applied;
    if (down_[k]) return Outcome::Deferred;
    held_[k] = false;
    up_[k] = true;
    return Outcome::Applied;
}

// Follows the same rule as ApplyKey for each button; a move has no such limit, and the last one
// applied sets the position.
InputState::Outcome InputState::ApplyMouse(const Event& e) {
    if (e.kind == Kind::MouseMove) {
        mousePosition_ = e.position;
        return Outcome::Applied;
    }
    const size_t b = static_cast<size_t>(e.code);
    if (e.kind == Kind::MouseDown) {
        if (mouseHeld_[b]) return Outcome::Applied;
        if (mouseUp_[b]) return Outcome::Deferred;
        mouseHeld_[b] = mouseDown_[b] = true;
        return Outcome::Applied;
    }
    if (!mouseHeld_[b]) return Outcome::Applied;
    if (mouseDown_[b]) return Outcome::Deferred;
    mouseHeld_[b] = false;
    mouseUp_[b] = true;
    return Outcome::Applied;
}

// The pointer leads into touches_, so it is valid only until that list grows or shrinks.
Touch* InputState::FindTouch(int fingerId) {
    auto it = touchIndex_.find(fingerId);
    return it == touchIndex_.end() ? nullptr : &touches_[it->second];
}

InputState::Outcome InputState::ApplyTouch(const Event& e) {
    Touch* touch = FindTouch(e.code);
    const bool ending = e.kind == Kind::TouchEnd || e.kind == Kind::TouchCancel;
    if (touch && (touch->phase == TouchPhase::Ended || touch->phase == TouchPhase::Canceled)) {
        // The finger lifted this frame; whatever it does next belongs to the next frame.
        return e.kind == Kind::TouchBegin ? Outcome::Deferred : Outcome::Applied;
    }
    if (!touch) {
        if (e.kind != Kind::TouchBegin) return Outcome::Applied;  // no such finger down: nothing to move or lift
        // The size before the push is the index that the new touch will get.
        touchIndex_[e.code] = touches_.size();
        touches_.push_back({e.code, e.position, Vector2::zero, TouchPhase::Began});
        return Outcome::Applied;
    }
    // The Began phase has to last a frame, so a tap queued in one batch shows Began now and Ended
    // in the next frame.
    if (ending && touch->phase == TouchPhase::Began) return Outcome::Deferred;
    // A second begin for a finger already down is taken as a move.
    touch->deltaPosition += e.position - touch->position;
    touch->position = e.position;
    // A touch that moves in its first frame stays Began while its delta grows; only a Stationary
    // one turns into Moved.
    if (ending) {
        touch->phase = e.kind == Kind::TouchEnd ? TouchPhase::Ended : TouchPhase::Canceled;
    } else if (touch->phase == TouchPhase::Stationary && !touch->deltaPosition.IsZero()) {
        touch->phase = TouchPhase::Moved;
    }
    return Outcome::Applied;
}

bool InputState::anyKey() const {
    return std::any_of(held_.begin(), held_.end(), [](bool b) { return b; });
}

bool InputState::anyKeyDown() const {
    return std::any_of(down_.begin(), down_.end(), [](bool b) { return b; });
}

float InputState::GetAxis(std::string_view name) const {
    // Either key of a pair counts once, so D with the right arrow still gives 1, and adding A
    // brings it to 0.
    auto held = [this](KeyCode a, KeyCode b) { return GetKey(a) || GetKey(b); };
    if (name == "Horizontal") {
        return (held(KeyCode::D, KeyCode::RightArrow) ? 1.0f : 0.0f) -
               (held(KeyCode::A, KeyCode::LeftArrow) ? 1.0f : 0.0f);
    }
    if (name == "Vertical") {
        return (held(KeyCode::W, KeyCode::UpArrow) ? 1.0f : 0.0f) -
               (held(KeyCode::S, KeyCode::DownArrow) ? 1.0f : 0.0f);
    }
    return 0.0f;
}

}  // namespace engine
