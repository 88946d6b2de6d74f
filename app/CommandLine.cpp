/*
 * Sorts the program's arguments into plain words, options that carry a value and flags, then
 * answers typed questions about them. The constructor does the whole parse, guided by the list of
 * valued options, and the other methods only read what it stored. A malformed or repeated valued
 * option throws UsageError during the parse, while an empty or non-numeric value throws only when
 * a command asks for it. Unknown long names are stored as flags first, so RequireOnly has to run
 * for a command to refuse them.
 */
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

// %.15g drops trailing zeros, so a limit of 1e9 reads as 1000000000 in a message.
std::string Shortest(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.15g", value);
    return text;
}

}  // namespace

CommandLine::CommandLine(int argc, char** argv, const std::vector<std::string>& valued) {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "-h") {
            flags_["help"] = true;
            continue;
        }
        // A lone "-" is too short for this check and becomes an ordinary word.
        if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') throw UsageError("unknown option " + arg);
        if (arg.rfind("--", 0) != 0) {
            words_.push_back(arg);
            continue;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        // Only the first '=' splits, so --scene=a=b gives the name "scene" and the value "a=b".
        if (auto eq = name.find('='); eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (std::find(valued.begin(), valued.end(), name) != valued.end()) {
            // Two values for one option are a mistake in the command, not a choice to guess.
            if (values_.count(name)) throw UsageError("option --" + name + " is given twice");
            if (inlineValue) {
                values_[name] = *inlineValue;
            } else {
                if (i + 1 >= argc) throw UsageError("option --" + name + " needs a value");
                // The next argument is taken as it stands, leading dash included: "--seconds -5"
                // stores "-5", which Number then refuses.
                values_[name] = argv[++i];
            }
        } else {
            if (inlineValue) throw UsageError("option --" + name + " takes no value");
            flags_[name] = true;
        }
    }
}

std::optional<std::string> CommandLine::Value(const std::string& option) const {
    auto it = values_.find(option);
    if (it == values_.end()) return std::nullopt;
    // An empty value (a variable that was not set, `--scene ""`) would otherwise pass for the
    // option's default or for no file at all.
    if (it->second.empty()) throw UsageError("option --" + option + " needs a value, not an empty text");
    return it->second;
}

std::optional<std::string> CommandLine::Folder(const std::string& option) const {
    auto it = values_.find(option);
    if (it != values_.end() && it->second.empty())
        throw UsageError("option --" + option + " needs a folder, not an empty text");
    return Value(option);
}

double CommandLine::Number(const std::string& option, double fallback, double most) const {
    auto text = Value(option);
    if (!text) return fallback;
    // Plain decimal notation only: no leading blanks, no hexadecimal ("0x10" is a typing error,
    // not 16).
    double value = 0;
    const char* end = text->data() + text->size();
    const auto [stop, error] = std::from_chars(text->data(), end, value);
    // The whole text has to be used up, so "5s" fails because parsing stops at the "s". from_chars
    // also reads "inf" and "nan", hence the test for a finite value.
    if (error != std::errc() || stop != end || !std::isfinite(value) || value < 0)
        throw UsageError("option --" + option + ": \"" + *text + "\" is not a number of 0 or more");
    if (value > most)
        throw UsageError("option --" + option + ": \"" + *text + "\" is more than the most, " + Shortest(most));
    return value;
}

void CommandLine::RequireOnly(const std::vector<std::string>& known) const {
    auto check = [&](const std::string& name) {
        if (std::find(known.begin(), known.end(), name) == known.end()) throw UsageError("unknown option --" + name);
    };
    for (const auto& [name, value] : values_) check(name);
    for (const auto& [name, set] : flags_) check(name);
}
