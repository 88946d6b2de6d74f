#pragma once
// Runs a command line (the real fieldshelf binary, under xvfb-run or not) and keeps what it
// printed, for the suites that drive the program the way a person does.
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>

namespace testing_support {

struct Outcome {
    int status;
    std::string out;  // standard output and standard error together
};

inline Outcome Shell(const std::string& command) {
    Outcome run{-1, ""};
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    size_t n;
    while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return run;
}

// The object named `name` anywhere in a state dump's object list, or null.
inline const nlohmann::json* FindObject(const nlohmann::json& objects, const std::string& name) {
    for (const auto& object : objects) {
        if (object.value("name", "") == name) return &object;
        if (object.contains("children"))
            if (const nlohmann::json* found = FindObject(object["children"], name)) return found;
    }
    return nullptr;
}

}  // namespace testing_support
