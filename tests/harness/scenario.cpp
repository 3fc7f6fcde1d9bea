/*
 * Plays each run in a forked child, so that a hang, a crash or changed global state cannot reach
 * the test process. The parent writes the machine text into the scenario's folder, forks and
 * waits. In the child, the program runs on a thread of the stage while the story runs on the main
 * thread. The verdict comes back as the exit status and the command count through shared memory;
 * what lasts between runs is in the folder.
 */
#include "tests/harness/scenario.h"

#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "host/power.h"
#include "host/whole_file.h"
#include "tests/harness/stage.h"

namespace harness {
namespace {

namespace fs = std::filesystem;

constexpr std::time_t kPowerOnTime = 912680430;  // 3 December 1998, 10:20:30 UTC
// Real seconds, unlike the simulated clock. The alarm is set in the child, so its signal ends only
// the child, and run() reports a hang.
constexpr unsigned kTimeLimitS = 300;

fs::path make_folder() {
    std::string name = fs::temp_directory_path() / "qel470-XXXXXX";
    if (!mkdtemp(name.data())) throw std::runtime_error{"cannot create " + name};
    return name;
}

int failures_so_far() {
    return testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
}

[[noreturn]] void play(const Scenario& scenario, const Program& program, platform::Arguments arguments,
                       const Story& story, unsigned& commands_taken) {
    alarm(kTimeLimitS);
    setenv("TZ", "UTC", 1);
    tzset();
    fs::current_path(scenario.folder);
    arguments.insert(arguments.begin(), "program");
    // The child inherits the results recorded so far. After one failed run the count starts at 1,
    // and only a further result may fail this run.
    const int earlier_failures = failures_so_far();

    stage.start([&] {
        sim::Machine& machine =
            host::power_on({scenario.machine.empty() ? "" : "machine.toml", "state", "", kPowerOnTime});
        stage.watch(machine);
        if (scenario.before_start) scenario.before_start(machine);
        // This call does not return, so the program's thread stays parked and never leaves the
        // lambda.
        platform::exit(program(arguments));
    });
    User user;
    story(user);

    // A complaint the story has not looked at counts as a failure, even if all its expectations
    // held.
    if (!stage.complaint.empty() && !stage.complaint_read) ADD_FAILURE() << stage.complaint;
    if (failures_so_far() > earlier_failures) stage.give_up("");
    if (stage.machine)
        for (const sim::Controller& controller : stage.machine->controllers)
            commands_taken += controller.commands_taken;
    std::fflush(nullptr);
    // Skips destructors, so the child does not delete the folder the parent still needs. Buffered
    // output has to be flushed first.
    std::_Exit(0);
}

}  // namespace

Scenario::Scenario(std::string machine_text) : folder{make_folder()}, machine{std::move(machine_text)} {}
Scenario::~Scenario() { fs::remove_all(folder); }

unsigned Scenario::run(const Program& program, const platform::Arguments& arguments, const Story& story) {
    write_file("machine.toml", machine);
    void* const shared =
        mmap(nullptr, sizeof(unsigned), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    // Text still in the buffer would otherwise be copied by the fork and printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) play(*this, program, arguments, story, *static_cast<unsigned*>(shared));

    // Should waitpid fail, this value stays and the run counts as failed.
    int status = -1;
    waitpid(child, &status, 0);
    if (status != 0)
        ADD_FAILURE() << "The run failed, as told above"
                      << (WTERMSIG(status) == SIGALRM ? ": it hung." : ".");
    const unsigned commands_taken = *static_cast<unsigned*>(shared);
    munmap(shared, sizeof(unsigned));
    return commands_taken;
}

void Scenario::call(const std::function<void(sim::Machine&)>& code) {
    const auto program = [&](const platform::Arguments&) {
        code(*stage.machine);
        return 0;
    };
    run(program, [](User& user) { EXPECT_EQ(user.exit_status(), 0); });
}

void Scenario::write_file(const std::string& name, std::string_view contents) const {
    fs::create_directories((folder / name).parent_path());
    std::ofstream{folder / name, std::ios::binary} << contents;
}

std::string Scenario::read_file(const std::string& name) const {
    return host::read_whole_file(folder / name).value_or("");
}

}  // namespace harness
