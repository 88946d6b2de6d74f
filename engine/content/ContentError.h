#pragma once
#include <stdexcept>

namespace engine {

// A mistake in a scene or template file; the message names the file, the object and the field.
class ContentError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine
