// The low-level format of a disk. It runs on by itself, so several can be under way.
#pragma once

namespace config {

// Sets the disk's block length and starts it. One that cannot be started counts as having failed.
void format_device(int position);

// One look at a format that was started. A loop over these calls platform::idle once a turn.
enum class FormatState { running, finished, failed };
FormatState format_poll(int position);

}  // namespace config
