#pragma once
// A config row that cannot be turned into its record: missing, unreadable or of the wrong shape.
// The message names the resource path and, where one is at fault, the member.
#include <stdexcept>

class ConfigError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
