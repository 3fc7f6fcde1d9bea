// Runs a program on a described machine and plays the user:
//
//     Scenario scenario{R"(controller = [{ attach = "eisa" }])"};
//     scenario.run(config::main, {"-o"}, [](User& user) {
//         user.choose("Tools");
//         user.see("Kill Drive");
//         EXPECT_EQ(user.controller().configuration.drive_count(), 0);
//     });
//
// Each run is a power cycle, in a process of its own; the runs of one scenario share a folder and the
// controllers' state. The story runs in that process too, while the program waits for a key, so it can
// reach into the machine but cannot hand anything back to the test except through files.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/process.h"
#include "tests/harness/user.h"

namespace harness {

using Program = std::function<int(const platform::Arguments&)>;
using Story = std::function<void(User&)>;

class Scenario {
public:
    // The text of a machine file, which may be changed between runs; none for the default machine.
    explicit Scenario(std::string machine_text = "");
    Scenario(const Scenario&) = delete;
    ~Scenario();

    // The arguments follow the program's name. Returns how many commands the controllers took.
    unsigned run(const Program& program, const platform::Arguments& arguments, const Story& story);
    unsigned run(const Program& program, const Story& story) { return run(program, {}, story); }

    // Library code in the place of a program. It must return without waiting for a key.
    void call(const std::function<void(sim::Machine&)>& code);

    // In the scenario's folder, which is the program's current directory. A missing file reads as empty.
    void write_file(const std::string& name, std::string_view contents) const;
    std::string read_file(const std::string& name) const;

    const std::filesystem::path folder;
    std::string machine;
    std::function<void(sim::Machine&)> before_start;  // after power-on, in every run
};

}  // namespace harness
