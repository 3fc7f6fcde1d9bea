// Machines, and stretches of a user's story, that the tests of qel470cf have in common.
#pragma once

#include "config/main.h"
#include "platform/format.h"
#include "protocol/command.h"
#include "tests/harness/scenario.h"

namespace config_tests {

using namespace harness;
using platform::kEnter;
using platform::kEsc;

inline constexpr u32 kMb = 2048;  // blocks

// A disk with so many usable MB, with any further keys.
inline std::string disk(const std::string& at, u32 size_mb = 16, const std::string& keys = "") {
    return platform::format("[[controller.device]]\nat = '%s'\nblocks = %u\n%s\n", at.c_str(),
                            (size_mb + 1) * kMb, keys.c_str());
}

// On channel 0, from target 0 up.
inline std::string disks(int count, u32 size_mb = 16) {
    std::string text;
    for (int target = 0; target < count; ++target) text += disk("0:" + std::to_string(target), size_mb);
    return text;
}

inline std::string controller(const std::string& attach, const std::string& keys = "") {
    return "[[controller]]\nattach = '" + attach + "'\n" + keys + '\n';
}

inline std::string drive(const std::string& keys) { return "[[controller.drive]]\n" + keys + '\n'; }

// From now on the controller refuses the command.
inline void refuse(User& user, CommandCode opcode, Status status) {
    user.controller().description.faults.push_back({opcode, std::nullopt, status});
}

inline void answer(User& user, std::string_view question, std::string_view yes_or_no,
                   std::source_location where = std::source_location::current()) {
    user.see(question, where);
    user.choose(yes_or_no, where);
}

inline void acknowledge(User& user, std::string_view text,
                        std::source_location where = std::source_location::current()) {
    user.see(text, where);
    user.press(' ');
}

// From the Main Menu of a controller without a configuration, as far as the summary.
inline void configure_automatically(User& user, bool standby = false) {
    user.choose("Automatic Configuration");
    answer(user, "Do you wish to have a Standby drive ?", standby ? "YES" : "NO");
    answer(user, "Do you want to have Write Cache enabled ?", "YES");
}

}  // namespace config_tests
