#pragma once
// The input of one frame (keys, mouse, touches) and the queue of device events that make the
// next one. Advance() turns queued events into the new frame's state, in the order they were
// queued. Edges last exactly one frame: a key's down or up flag, a mouse button's down or up
// flag, a touch in phase Began, Ended or Canceled. An event that would undo an edge made in the
// same frame (a key pressed and released between two frames, a touch that begins and ends) waits
// for the next frame, and so do the later events of the same device (the key, the mouse, the
// finger); other devices go on. So a quick tap is seen as Began in one frame and Ended in the
// next, and a key tap as down in one frame and up in the next.
#include <array>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

namespace engine {

class InputState {
public:
    static constexpr int kMouseButtons = 3;  // 0 left, 1 right, 2 middle

    // Feeding: queued now, seen from the next Advance().
    void PressKey(KeyCode key);
    void ReleaseKey(KeyCode key);
    void MouseMove(Vector2 position);
    void MouseDown(int button);
    void MouseUp(int button);
    void TouchBegin(int fingerId, Vector2 position);
    void TouchMove(int fingerId, Vector2 position);
    void TouchEnd(int fingerId, Vector2 position);
    void TouchCancel(int fingerId, Vector2 position);
    // While on, the left mouse button also acts as finger 0 (press, drags while held, release).
    void SetMouseActsAsTouch(bool on) { mouseActsAsTouch_ = on; }
    bool mouseActsAsTouch() const { return mouseActsAsTouch_; }
    size_t queuedEvents() const { return queue_.size(); }

    // Starts a new frame from the queued events.
    void Advance();

    bool GetKey(KeyCode key) const { return Valid(key) && held_[Index(key)]; }
    bool GetKeyDown(KeyCode key) const { return Valid(key) && down_[Index(key)]; }
    bool GetKeyUp(KeyCode key) const { return Valid(key) && up_[Index(key)]; }
    bool anyKey() const;
    bool anyKeyDown() const;

    Vector2 mousePosition() const { return mousePosition_; }
    Vector2 mouseDelta() const { return mouseDelta_; }
    bool GetMouseButton(int b) const { return ValidButton(b) && mouseHeld_[b]; }
    bool GetMouseButtonDown(int b) const { return ValidButton(b) && mouseDown_[b]; }
    bool GetMouseButtonUp(int b) const { return ValidButton(b) && mouseUp_[b]; }

    // Touches in the order their fingers went down.
    const std::vector<Touch>& touches() const { return touches_; }

    // "Horizontal": D or right arrow +1, A or left arrow -1; "Vertical": W or up arrow +1,
    // S or down arrow -1. Raw values (-1, 0, 1) without smoothing; opposite keys cancel.
    // Any other name gives 0.
    float GetAxis(std::string_view name) const;

private:
    enum class Kind { KeyDown, KeyUp, MouseMove, MouseDown, MouseUp, TouchBegin, TouchMove, TouchEnd, TouchCancel };
    struct Event {
        Kind kind;
        int code;  // key index, mouse button or finger id
        Vector2 position;
    };
    enum class Outcome { Applied, Deferred };

    static constexpr int kKeys = static_cast<int>(KeyCode::Count);
    static bool Valid(KeyCode key) { return key > KeyCode::None && key < KeyCode::Count; }
    static int Index(KeyCode key) { return static_cast<int>(key); }
    static bool ValidButton(int b) { return b >= 0 && b < kMouseButtons; }
    static int64_t Device(const Event& e);

    Outcome Apply(const Event& e);
    Outcome ApplyKey(const Event& e);
    Outcome ApplyMouse(const Event& e);
    Outcome ApplyTouch(const Event& e);
    Touch* FindTouch(int fingerId);
    void Queue(Kind kind, int code, Vector2 position) { queue_.push_back({kind, code, position}); }

    std::vector<Event> queue_;
    std::array<bool, kKeys> held_{}, down_{}, up_{};
    std::array<bool, kMouseButtons> mouseHeld_{}, mouseDown_{}, mouseUp_{};
    Vector2 mousePosition_;
    Vector2 mouseDelta_;
    std::vector<Touch> touches_;
    std::unordered_map<int, size_t> touchIndex_;  // finger id -> its place in touches_
    bool mouseActsAsTouch_ = false;
    bool simulatedFingerDown_ = false;  // queue-side: the left button is down as finger 0
    Vector2 queuedMousePosition_;       // queue-side: where the mouse will be
};

}  // namespace engine
