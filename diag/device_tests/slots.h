// The devices under test. Each has a state machine of its own, and at most one command outstanding.
#pragma once

#include <map>

#include "diag/device_tests/bad_blocks.h"

namespace diag {

// A state that sends a command is followed by the one that judges its outcome.
// clang-format off
enum class TestState : u8 {
    tape_rewind_to_write = 0x80, tape_rewound_to_write,
    tape_write,                  tape_write_done,
    tape_rewind_to_read,         tape_rewound_to_read,
    tape_read,                   tape_read_done,
    tape_rewind_to_erase,        tape_rewound_to_erase,
    tape_erase,                  tape_erase_done,
    tape_rewind_to_verify,       tape_rewound_to_verify,
    tape_verify,                 tape_verify_done,
    tape_rewind_at_last,         tape_rewound_at_last,

    disk_save = 0xA0,            disk_save_done,
    disk_write,                  disk_write_done,
    disk_write1,                 disk_write1_done,
    disk_read = 0xA7,            disk_read_done,  // a CD-ROM is read like a disk
    disk_read1,                  disk_read1_done,
    disk_restore,                disk_restore_done,

    self_test = 0xC0,            self_test_done,
    idle = 0xFF,
};
// clang-format on

// What the controller reads and writes by itself while a command runs.
struct CommandMemory {
    platform::DosPtr<PASS_THRU_REQ> request;
    platform::DosBuffer work_buffer;
    platform::DosBuffer save_buffer;  // the quick disk test's: the blocks that it overwrites

    bool in_use() const { return request && running(*request); }
};

struct DeviceTestSlot {
    Position at;
    TestState state;
    u32 start = 0, end = 0;  // blocks; the end is not part of the range
    u32 current = start;     // the first block of the chunk in hand
    u32 counter = 0;         // while a failed chunk is retried block by block
    u16 block_size = 0;
    CommandMemory memory;
    BadBlocks bad_blocks;
    bool needs_user = false;  // it will get no further by itself
    int screen_row = 0;       // none yet
    int last_percent = -1;

    bool busy() const { return state != TestState::idle; }
    void advance() { state = TestState{low_byte(static_cast<u8>(state) + 1u)}; }
    void send(const ScsiCommand& command) { post_pass_thru(at, command, *memory.request); }
    const PASS_THRU_REQ& request() const { return *memory.request; }
};

using TestSlots = std::map<Position, DeviceTestSlot>;

void add_slot(TestSlots& test_slots, Position at, TestState first_state, u32 start = 0, u32 end = 0);
void drop_slots_without_memory(TestSlots& test_slots);  // which counts as an error of the run
bool any_busy(const TestSlots& test_slots);

// Once a pass: if every busy device is at work on a command, gives them time.
void wait_for_devices(const TestSlots& test_slots);

// A stopped run leaves commands behind. Their memory is set aside until they have ended.
void free_test_slots(TestSlots& test_slots);

// Before the program gives all its memory back. A device that hangs is not waited for long.
void wait_for_abandoned_commands();

}  // namespace diag
