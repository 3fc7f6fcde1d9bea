#include "screen/keys.h"

#include <algorithm>
#include <vector>

#include "platform/display.h"

namespace screen {
namespace {

std::vector<const KeyBinding*> bindings;  // the newest last

}  // namespace

KeyBinding::KeyBinding(Key key, std::function<void()> action) : key_{key}, action_{std::move(action)} {
    bindings.push_back(this);
}

KeyBinding::~KeyBinding() { std::erase(bindings, this); }

std::array<KeyBinding, 4> bind_arrow_keys(const std::function<void()>& action) {
    using namespace platform;
    return {KeyBinding{kUp, action}, KeyBinding{kDown, action}, KeyBinding{kLeft, action},
            KeyBinding{kRight, action}};
}

Key next_key() {
    const Key key = platform::read_key();
    const auto found =
        std::find_if(bindings.rbegin(), bindings.rend(), [&](auto* b) { return b->key_ == key; });
    if (found == bindings.rend() || !(*found)->action_) return key;

    const auto action = (*found)->action_;
    const KeyBinding off{key, nullptr};
    platform::hide_cursor();
    action();
    return kNoKey;
}

}  // namespace screen
