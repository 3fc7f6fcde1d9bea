// What the stories of the diagnostics utility have in common.
#pragma once

#include <vector>

#include "diag/main.h"
#include "platform/format.h"
#include "sim/devices/disk.h"
#include "tests/harness/scenario.h"

namespace diag_tests {

using harness::Scenario;
using harness::User;
using namespace platform;

inline constexpr std::string_view kWentWell = "Test has been completed succesfully";
inline constexpr std::string_view kWentWrong = "Test has been completed with errors";
inline constexpr std::string_view kTerminateQuestion = "Do you want to terminate the test ?";

// One controller with these devices; `more` adds keys to it.
inline std::string machine_with(const std::string& devices, const std::string& more = "") {
    return "[[controller]]\nattach = 'pci-io'\ndevice = [" + devices + "]\n" + more + '\n';
}

inline void choose_each(User& user, std::initializer_list<std::string_view> items) {
    for (const std::string_view item : items) user.choose(item);
}

inline void fill_in(User& user, std::initializer_list<u64> values) {
    for (const u64 value : values) {
        user.type(std::to_string(value));
        user.press(kEnter);
    }
}

// The CDBs sent so far with this operation code.
inline std::vector<sim::Bytes> sent(const User& user, u8 operation) {
    std::vector<sim::Bytes> cdbs;
    for (const host::TracedCommand& command : user.commands())
        if (!command.cdb.empty() && command.cdb[0] == operation) cdbs.push_back(command.cdb);
    return cdbs;
}

// The next action returns in the middle of the run, once so many such commands have been sent.
inline void pause_after(User& user, u8 operation, std::size_t count = 1) {
    user.pause_when([&user, operation, count] { return sent(user, operation).size() >= count; });
}

inline void terminate_run(User& user) {
    user.press(' ');
    user.see(kTerminateQuestion);
    user.type("y");
}

template <typename Device>
Device& device(const User& user, u8 channel, u8 target) {
    return dynamic_cast<Device&>(*user.controller().device({channel, target}));
}

}  // namespace diag_tests
