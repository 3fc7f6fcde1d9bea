// Keys that run a function of the program wherever a menu, a form or the browser waits for input.
#pragma once

#include <array>
#include <functional>

#include "platform/keyboard.h"

namespace screen {

using platform::Key;

// The newest binding of a key holds, until it goes out of scope. One without an action is no binding
// but hides the older ones. While an action runs, its own key is off.
class [[nodiscard]] KeyBinding {
public:
    KeyBinding(Key key, std::function<void()> action);
    KeyBinding(const KeyBinding&) = delete;
    ~KeyBinding();

private:
    friend Key next_key();

    Key key_;
    std::function<void()> action_;
};

std::array<KeyBinding, 4> bind_arrow_keys(const std::function<void()>& action);

// Waits for a key. If it is bound, its action runs and the result is kNoKey.
inline constexpr Key kNoKey = 0xFFFF;
Key next_key();

}  // namespace screen
