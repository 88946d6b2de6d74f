#pragma once
// A small text script of timed input, replayed through the same input path the front-end feeds:
//
//   # seconds  what
//   0.0  axis Vertical 1              hold W (1), S (-1) or neither (0); Horizontal uses D and A
//   0.5  key down Space               key down|up <name>, names as in KeyCode.h
//   1.0  touch begin 0 640 360        touch begin|move|end <finger> <x> <y>, pixels from bottom left
//   1.2  mouse move 700 360           mouse move <x> <y> | mouse down|up [button]
//
// Lines go in the order of their times (a line earlier than the one above is refused); blank lines and text after '#' are ignored. An event is fed before the
// first frame whose game time reaches its time.
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/input/InputSystem.h"

namespace engine {

class InputScriptError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class InputScript {
public:
    // Throws InputScriptError naming the source and the line for anything it cannot read.
    static InputScript Parse(std::istream& in, const std::string& source);
    static InputScript Load(const std::string& path);

    // Feeds every event whose time is at most `until` (seconds of game time) and not fed yet.
    void FeedUntil(double until, InputSystem& input);
    bool Finished() const { return next_ >= events_.size(); }
    double Duration() const { return events_.empty() ? 0 : events_.back().time; }

private:
    struct Event {
        double time = 0;
        enum class Kind { KeyDown, KeyUp, Axis, TouchBegin, TouchMove, TouchEnd, MouseMove, MouseDown, MouseUp } kind;
        KeyCode key = KeyCode::None;
        bool horizontal = false;
        int value = 0;  // axis value, finger id or mouse button
        Vector2 position;
    };
    std::vector<Event> events_;
    size_t next_ = 0;
};

}  // namespace engine
