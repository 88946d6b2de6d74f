#pragma once
// How the autoplayer spends its time and coins.
#include <string>
#include <vector>

namespace autoplay {

struct Style {
    std::string name;
    // Buys workers, capacity and speed as soon as it can pay for them, before the next pad.
    bool staffEarly = false;
    // Plays short sessions and stays away for hours between them, collecting offline earnings.
    bool idler = false;
    double sessionSeconds = 0;  // idler: length of one session, game time
    double awaySeconds = 0;     // idler: time away between sessions, wall-clock time
};

// The known styles: "guide" (follows the guide, buys staff only from what the next goal does not
// need), "staff-early", "idler". Throws std::invalid_argument naming the known ones.
Style StyleNamed(const std::string& name);
std::vector<std::string> StyleNames();

}  // namespace autoplay
