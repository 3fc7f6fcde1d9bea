#pragma once

#include <stdexcept>

namespace host {

// The machine cannot be switched on. The message is one line that begins with the file at fault.
struct SetupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace host
