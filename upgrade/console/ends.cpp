#include "upgrade/console/ends.h"

#include "platform/console.h"

namespace upgrade {
namespace {

using platform::print;

// The factory's build sets this: there a script goes on to the next step.
constexpr bool ReturnToDos = false;

}  // namespace

int ExitCode = 0;
bool QuietMode = false;

bool fail(int exit_code) {
    ExitCode = exit_code;
    return false;
}

void restart(platform::Outcome outcome) {
    if (ReturnToDos) {
        print("\n\nProgram Exit for Manufacturing purpose...\n");
        platform::exit(kExitFailed);
    }
    print("\n\nPlease cycle power (preferred) or Reset the system......\n");
    platform::halt(outcome);
}

void require_working_controller(int totalQel) {
    if (totalQel > 0) return;
    print("\nA blank board can be flashed only by its number, with the -c option.\n");
    platform::exit(kExitNoController);
}

void qel_error() {
    if (!QuietMode) {
        print("\n    ERROR :");
        print("\n         Hardware error encountered while trying to execute ");
        print("\n         commands to the QEL470. Ensure that the QEL is plugged in");
        print("\n         properly, and retry the download.\n\n");
    } else if (ReturnToDos) {
        platform::exit(kExitFailed);
    }
    restart(platform::Outcome::failed);
}

void file_error(FileError error, const std::string& srcfile) {
    if (!QuietMode) {
        const bool opening = error == FileError::open_for_reading || error == FileError::open_for_size;
        print("\nQEL470FL File I/O Error: %d\n", static_cast<int>(error));
        print("%s operation failed on File: %s\n", opening ? "Open" : "Read", srcfile.c_str());
        print("Quitting the utility.\n");
    }
    platform::exit(kExitBadFile);
}

}  // namespace upgrade
