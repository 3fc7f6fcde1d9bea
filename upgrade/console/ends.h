// The ways in which a run ends.
#pragma once

#include <string>

#include "platform/process.h"

namespace upgrade {

inline constexpr int kExitFailed = 1;
inline constexpr int kExitBadFile = 2;
inline constexpr int kExitDeclined = 3;
inline constexpr int kExitNoController = 4;

// Left by a step that failed, for whoever ends the run.
extern int ExitCode;

// Every question is answered yes, and the errors below say nothing.
extern bool QuietMode;

// Sets ExitCode and gives the result of a failed step.
bool fail(int exit_code);

// A controller starts its new firmware only after a reset, so the machine must not go on.
[[noreturn]] void restart(platform::Outcome outcome = platform::Outcome::finished);

// Ends the run if there are only blank boards, which would otherwise pass for an upgrade of all of none.
void require_working_controller(int totalQel);

// A controller command has failed.
[[noreturn]] void qel_error();

enum class FileError {
    listed_image_short = 10,
    image_short = 11,
    open_for_reading = 13,
    bad_record = 14,
    open_for_size = 20,
};
[[noreturn]] void file_error(FileError error, const std::string& srcfile);

}  // namespace upgrade
