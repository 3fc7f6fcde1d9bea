// Runs the release programs on a pseudo-terminal with a fast clock, from their start to a last word.
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <vector>

#include "machines/images/images.h"

namespace {

namespace fs = std::filesystem;

// Only changed cells reach the terminal, so a cue is a single word.
struct Step {
    // The keys are typed once the cue has appeared. A step without keys just waits, as the last
    // step of each benchmark does.
    std::string cue, keys;
};

// The limits are printed beside the results and compared with nothing, so exceeding one does not
// change the exit status.
struct Benchmark {
    const char* name;
    double limit_ms, limit_mb;
    std::string machine;
    std::vector<std::string> command;
    std::vector<Step> steps;
};

// Sizes are in blocks of 512 bytes, 1 << 21 to the GiB: for 8 GiB, 16777216 + 2048 = 16779264.
// What `more` holds falls into the same [[controller]] table.
std::string machine_with_disks(int disks, long size_gib, const std::string& more = "") {
    std::string text = "[[controller]]\nattach = 'pci-memory'\ndevice = [";
    for (int target = 0; target < disks; ++target)
        text += "{ at = '0:" + std::to_string(target) +
                "', blocks = " + std::to_string((size_gib << 21) + 2048) + " },";
    return text + "]\n" + more;
}

// Cues are compared byte for byte with the output, so a new wording on a program's screen needs
// the same change here.
const Benchmark kBenchmarks[] = {
    {"qel470cf: start to Main Menu", 10, 8, "", {"qel470cf"}, {{"Quit"}}},
    {"qel470cf: initialise 32 GiB",
     1400,
     16,
     machine_with_disks(5, 8,
                        "drive = [{ disks = ['0:0', '0:1', '0:2', '0:3', '0:4'], initialized = false }]"),
     {"qel470cf"},
     {{"Quit", "i"},
      {"Start", "1"},
      {"Simultaneous", "\r\033"},
      {"Start", "2"},
      {"proceed", "\t\r"},
      {"successfully"}}},
    {"qel470dg: read a disk of 4 GiB",
     1300,
     16,
     machine_with_disks(1, 4),
     {"qel470dg"},
     {{"Quit", "d"},
      {"diagnostics", "\t\t\r"},
      {"Quick", "\t\r"},
      {"Destructive", "\r"},
      {"done", "\r\r\r\033"},
      {"succesfully"}}},
    {"qel470fl: fill a blank board",
     1300,
     16,
     "controller = [{ attach = 'bridge-blank' }]",
     {"qel470fl", "-qsilent", "-c0=blank.ima"},
     {{"has been Upgraded."}}},
};

struct Figures {
    double ms, mb;
};

// Runs in the child: execv replaces the process, or it exits.
[[noreturn]] void become(const fs::path& programs, const Benchmark& benchmark) {
    setenv("TERM", "screen", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("QEL470_CLOCK", "fast", 1);
    setenv("QEL470_MACHINE", benchmark.machine.empty() ? "" : "machine.toml", 1);
    for (const char* const variable : {"QEL470_STATE", "QEL470_TRACE", "LINES", "COLUMNS"})
        unsetenv(variable);
    // The alarm survives execv. A program that hangs is ended by it after 60 seconds, and await
    // then fails instead of blocking for good.
    alarm(60);
    std::vector<char*> words;
    for (const std::string& word : benchmark.command) words.push_back(const_cast<char*>(word.c_str()));
    words.push_back(nullptr);
    execv((programs / words[0]).c_str(), words.data());
    // _exit leaves the stdio buffers alone; exit would print text the parent had not yet flushed a
    // second time.
    _exit(127);
}

void await(int terminal, const std::string& cue) {
    std::array<char, 4096> piece;
    for (std::string seen; seen.find(cue) == std::string::npos;) {
        const ssize_t count = read(terminal, piece.data(), piece.size());
        // On Linux the read fails, rather than returning 0, once the program's side of the
        // terminal is closed, so both count as its end.
        if (count <= 0) throw std::runtime_error{"the program ended without showing \"" + cue + '"'};
        // Keeps the last cue.size() bytes, so a cue split between two reads is still found: "Qu"
        // at the end of one and "it" at the start of the next make "Quit". What follows the cue in
        // the same read is lost to the next await.
        seen.erase(0, seen.size() - std::min(seen.size(), cue.size()));
        seen.append(piece.data(), count);
    }
}

Figures measure(const fs::path& programs, const Benchmark& benchmark) {
    // Taken before the fork, so that loading the program counts too.
    const auto start = std::chrono::steady_clock::now();
    const winsize size{25, 80};
    int terminal;
    const pid_t child = forkpty(&terminal, nullptr, nullptr, &size);
    if (child < 0) throw std::runtime_error{"no pseudo-terminal"};
    if (child == 0) become(programs, benchmark);

    for (const auto& [cue, keys] : benchmark.steps) {
        await(terminal, cue);
        if (!keys.empty() && write(terminal, keys.data(), keys.size()) < 0)
            throw std::runtime_error{"cannot type"};
    }
    const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;

    rusage usage;
    // The child stays a zombie until wait4 even if it has ended by itself, so its process number
    // cannot have passed to another process.
    kill(child, SIGKILL);
    wait4(child, nullptr, 0, &usage);
    close(terminal);
    // ru_maxrss is in KiB on Linux.
    return {elapsed.count(), usage.ru_maxrss / 1024.0};
}

void report(const fs::path& programs, const Benchmark& benchmark) {
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // first run.
    std::ofstream{"machine.toml"} << benchmark.machine;
    std::array<Figures, 5> runs;
    std::ranges::generate(runs, [&] { return measure(programs, benchmark); });
    std::ranges::sort(runs, {}, &Figures::ms);
    // With five runs sorted by time, index 2 is the median. The memory figure is the maximum and
    // may come from a different run.
    std::printf("%-34s %8.1f ms (%4.0f) %6.1f MB (%2.0f)\n", benchmark.name, runs[runs.size() / 2].ms,
                benchmark.limit_ms, std::ranges::max(runs, {}, &Figures::mb).mb, benchmark.limit_mb);
}

}  // namespace

int main(int argc, char** argv) try {
    if (argc != 2) throw std::runtime_error{"usage: bench FOLDER-OF-THE-PROGRAMS"};
    // Made absolute before the working folder changes, or a relative argument would then point
    // elsewhere.
    const fs::path programs = fs::absolute(argv[1]), scratch = programs.parent_path() / "bench-files";
    fs::create_directories(scratch);
    fs::current_path(scratch);
    std::ofstream{"blank.ima", std::ios::binary} << images::blank_board();

    std::printf("Median time and highest peak memory of five runs; the limits are in brackets.\n");
    for (const Benchmark& benchmark : kBenchmarks) report(programs, benchmark);
} catch (const std::exception& error) {
    std::fprintf(stderr, "bench: %s\n", error.what());
    return 1;
}
