/*
 * Parses timed input lines into a list of events and replays them into an InputSystem. Load opens
 * a file and hands it to Parse, which stops with an InputScriptError at the first line it can't
 * accept. Parse keeps the events in time order, so FeedUntil can stop at the first one that is
 * still too late. The position next_ carries over between calls, so the script runs forward once,
 * with limits that are expected to grow.
 */
#include "engine/input/InputScript.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace engine {
namespace {

// A word of the script as a message shows it: quoted, bytes that are not printable ASCII written
// as \xNN (a binary file or a stray control byte must not reach the terminal), and cut short.
std::string Quote(const std::string& word) {
    constexpr size_t kMostShown = 40;
    std::string shown = "\"";
    for (size_t i = 0; i < word.size() && i < kMostShown; ++i) {
        const auto c = static_cast<unsigned char>(word[i]);
        // Quotes and backslashes are escaped too, so the closing quote and the \xNN forms can't be
        // confused with the word's own text.
        if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
            shown += static_cast<char>(c);
        } else {
            // Room for four characters and the terminator: byte 0x1B becomes \x1B.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            shown += hex;
        }
    }
    shown += "\"";
    // A word of 100 bytes shows its first 40, then "(100 bytes)".
    if (word.size() > kMostShown) shown += " (" + std::to_string(word.size()) + " bytes)";
    return shown;
}

// Takes the next word and requires all of it to be a finite number. For "12abc", stod stops after
// 2 of 5 characters and the word is refused; "inf" and "nan" convert but fail the finite test.
// `what` names the value in the message.
double ReadNumber(std::istringstream& words, const std::string& where, const char* what) {
    std::string text;
    if (!(words >> text)) throw InputScriptError(where + ": missing " + what);
    size_t used = 0;
    double value = 0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        // A word that was read is never empty, so a count of 0 can't match its size and the check
        // below reports it.
        used = 0;
    }
    if (used != text.size() || !std::isfinite(value))
        throw InputScriptError(where + ": " + what + " " + Quote(text) + " is not a number");
    return value;
}

// Reads through ReadNumber, so "2.0" and "1e3" pass as whole numbers while "1.5" does not. The
// limit of one million either way keeps the cast to int in range.
int ReadWhole(std::istringstream& words, const std::string& where, const char* what) {
    const double value = ReadNumber(words, where, what);
    if (value != std::floor(value) || std::fabs(value) > 1e6)
        throw InputScriptError(where + ": " + what + " must be a whole number");
    return static_cast<int>(value);
}

}  // namespace

InputScript InputScript::Parse(std::istream& in, const std::string& source) {
    InputScript script;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Blank and comment lines are counted as well, so the number in a message matches the line
        // in an editor.
        ++number;
        // Editors on some systems start a UTF-8 file with a byte order mark.
        if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream words(line);
        std::string first;
        if (!(words >> first)) continue;
        const std::string where = source + ":" + std::to_string(number);
        // The time gets a stream of its own because its word is already taken from the line, and
        // it is still needed as text for the order message below.
        std::istringstream timeWord(first);
        Event e;
        e.time = ReadNumber(timeWord, where, "time");
        if (e.time < 0) throw InputScriptError(where + ": time must not be negative");
        // Equal times are allowed and keep their order in the file, so a key can go down and a
        // touch begin at 0.5.
        if (!script.events_.empty() && e.time < script.events_.back().time)
            throw InputScriptError(where + ": time " + Quote(first) +
                                   " comes before the time of the event above it; "
                                   "lines go in the order of their times");
        std::string device, action;
        // A missing word leaves its string empty, which matches no device or action, so a line
        // with only a time ends in the "unknown input" error.
        words >> device >> action;
        if (device == "key") {
            std::string name;
            words >> name;
            e.key = KeyCodeFromName(name);
            if (e.key == KeyCode::None) throw InputScriptError(where + ": unknown key " + Quote(name));
            if (action == "down") e.kind = Event::Kind::KeyDown;
            else if (action == "up") e.kind = Event::Kind::KeyUp;
            else throw InputScriptError(where + ": key needs down or up");
        } else if (device == "axis") {
            if (action != "Horizontal" && action != "Vertical")
                throw InputScriptError(where + ": axis is Horizontal or Vertical");
            e.kind = Event::Kind::Axis;
            e.horizontal = action == "Horizontal";
            e.value = ReadWhole(words, where, "axis value");
            if (e.value < -1 || e.value > 1)
                throw InputScriptError(where + ": axis values are -1, 0 or 1, as from the keys");
        } else if (device == "touch") {
            if (action == "begin") e.kind = Event::Kind::TouchBegin;
            else if (action == "move") e.kind = Event::Kind::TouchMove;
            else if (action == "end") e.kind = Event::Kind::TouchEnd;
            else throw InputScriptError(where + ": touch needs begin, move or end");
            e.value = ReadWhole(words, where, "finger");
            e.position.x = static_cast<float>(ReadNumber(words, where, "x"));
            e.position.y = static_cast<float>(ReadNumber(words, where, "y"));
        } else if (device == "mouse") {
            if (action == "move") {
                e.kind = Event::Kind::MouseMove;
                e.position.x = static_cast<float>(ReadNumber(words, where, "x"));
                e.position.y = static_cast<float>(ReadNumber(words, where, "y"));
            } else if (action == "down" || action == "up") {
                e.kind = action == "down" ? Event::Kind::MouseDown : Event::Kind::MouseUp;
                // Blanks are skipped before the end test, so "mouse down" with trailing spaces
                // still means button 0, while "mouse down x" goes to ReadWhole and is refused.
                e.value = (words >> std::ws, words.peek() == EOF) ? 0 : ReadWhole(words, where, "button");
                // The input would drop any other button without a word.
                if (e.value < 0 || e.value >= InputState::kMouseButtons)
                    throw InputScriptError(where + ": mouse buttons are 0 (left), 1 (right) and 2 (middle)");
            } else {
                throw InputScriptError(where + ": mouse needs move, down or up");
            }
        } else {
            throw InputScriptError(where + ": unknown input " + Quote(device) + " (key, axis, touch, mouse)");
        }
        std::string extra;
        // Leftover words are an error rather than ignored, as in "axis Vertical 1 0".
        if (words >> extra) throw InputScriptError(where + ": unexpected " + Quote(extra));
        script.events_.push_back(e);
    }
    // The loop above ends the same way at the end of the input and on a failed read; this tells
    // them apart, so a partly read script isn't returned.
    if (in.bad()) throw InputScriptError("cannot read input script " + source + ": a read failed");
    return script;
}

InputScript InputScript::Load(const std::string& path) {
    // A folder opens as a stream that reads nothing: it would pass for an empty script.
    std::error_code error;
    // If the check itself fails, as for a missing path, the result is false and the open below
    // reports the problem.
    if (std::filesystem::is_directory(path, error))
        throw InputScriptError("cannot read input script " + path + ": it is a folder");
    std::ifstream in(path);
    if (!in) throw InputScriptError("cannot read input script " + path + ": " + std::strerror(errno));
    return Parse(in, path);
}

void InputScript::FeedUntil(double until, InputSystem& input) {
    // The small tolerance absorbs rounding in a time summed from frame steps: ten steps of 0.1 add
    // up to just under 1.0, yet an event at 1.0 is still fed.
    for (; next_ < events_.size() && events_[next_].time <= until + 1e-9; ++next_) {
        const Event& e = events_[next_];
        switch (e.kind) {
            case Event::Kind::KeyDown:
                input.PressKey(e.key);
                break;
            case Event::Kind::KeyUp:
                input.ReleaseKey(e.key);
                break;
            case Event::Kind::Axis: {
                // An axis value is played as key presses. Going from 1 to -1 on Vertical releases
                // W and presses S, and 0 releases both. These are the same keys that "key" lines
                // use, so an axis line also lifts a W pressed by one of those.
                const KeyCode plus = e.horizontal ? KeyCode::D : KeyCode::W;
                const KeyCode minus = e.horizontal ? KeyCode::A : KeyCode::S;
                if (e.value > 0) input.PressKey(plus);
                else input.ReleaseKey(plus);
                if (e.value < 0) input.PressKey(minus);
                else input.ReleaseKey(minus);
                break;
            }
            case Event::Kind::TouchBegin:
                input.TouchBegin(e.value, e.position);
                break;
            case Event::Kind::TouchMove:
                input.TouchMove(e.value, e.position);
                break;
            case Event::Kind::TouchEnd:
                input.TouchEnd(e.value, e.position);
                break;
            case Event::Kind::MouseMove:
                input.MouseMove(e.position);
                break;
            case Event::Kind::MouseDown:
                input.MouseDown(e.value);
                break;
            case Event::Kind::MouseUp:
                input.MouseUp(e.value);
                break;
        }
    }
}

}  // namespace engine
