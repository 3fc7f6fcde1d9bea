/*
 * Works out which devices an I/O test covers, the state each one starts in and its range of
 * blocks. The first state decides what is done to the medium: a disk starts by saving, writing or
 * reading, a CD-ROM by reading, and a tape with the rewind before its write pass. A quick test
 * takes every device of the type with fixed ranges, while a complete test asks the user for both.
 */
#include "diag/device_tests/setup.h"

#include "diag/device_tests/disk_steps.h"
#include "diag/devices/grid.h"
#include "diag/devices/scan.h"
#include "diag/shell/boxes.h"
#include "screen/form.h"

namespace diag {
namespace {

using namespace screen;

constexpr u32 kTapeBlocks = 64, kQuickCdromBlocks = 20;
constexpr int kDigits = 8, kDigitsOfLargeDisks = 10;
constexpr std::string_view kInvalidRange = "Invalid Logical Block Address";

struct Range {
    u32 start, end;
};

u32 ask_tape_blocks() {
    Window form{{18, 25, 3, 30}, Look::normal, Border::twin};
    form.write(0, 1, "#of Blks :");
    Field blocks{0, 12, kDigits, Field::Kind::digits, std::to_string(kTapeBlocks)};
    run_form(form, blocks);
    return static_cast<u32>(blocks.number());
}

// Esc accepts the form as Enter does, so there is no way out but a valid range.
Range ask_range(u32 capacity) {
    const std::string whole = std::to_string(capacity);
    // A capacity of 100000000 has nine digits and needs the wider fields, while 99999999 still
    // fits the narrow ones.
    const int digits = std::ssize(whole) > kDigits ? kDigitsOfLargeDisks : kDigits;
    Window form{{18, 25, 4, 30}, Look::normal, Border::twin};
    form.write(0, 1, "Start LBA : ");
    form.write(1, 1, "End LBA   : ");
    for (;;) {
        // Built anew on each round, so after an invalid range the form shows the whole device
        // again.
        Field fields[] = {{0, 13, digits, Field::Kind::digits, "0"},
                          {1, 13, digits, Field::Kind::digits, whole}};
        run_form(form, fields);
        // Ten digits can exceed 32 bits, so the numbers are compared before they are narrowed.
        const u64 start = fields[0].number(), end = fields[1].number();
        // The end is exclusive: with a capacity of 1000, 0 to 1000 covers blocks 0 to 999, and
        // 1000 to 1000 is refused as empty.
        if (start < end && end <= capacity) return {static_cast<u32>(start), static_cast<u32>(end)};
        message_box(kInvalidRange);
    }
}

MenuResult device_chosen(TestSlots& test_slots, Position at, TestKind kind) {
    constexpr std::size_t kMostDevices = 8;
    // With eight slots at most, a complete test gets the largest work buffer for each.
    if (test_slots.size() == kMostDevices) {
        message_box(" At any given time only 8 drives can be tested");
        return MenuResult::close;
    }
    const DEV_INFO& device = device_at(at);
    if (device.type == scsi::kTape) {
        add_slot(test_slots, at, TestState::tape_rewind_to_write, 0, ask_tape_blocks());
    } else if (device.usable_capacity == 0) {
        // ask_range must not be called here, since no range satisfies a capacity of 0 and its loop
        // would never end.
        message_box(kInvalidRange);
    } else {
        const Range range = ask_range(device.usable_capacity);
        add_slot(test_slots, at, kind == TestKind::destructive ? TestState::disk_write : TestState::disk_read,
                 range.start, range.end);
    }
    return MenuResult::stay;
}

}  // namespace

TestSlots quick_test_slots(scsi::DeviceType type) {
    TestSlots test_slots;
    for (const Position at : devices_of_type(type)) {
        if (type == scsi::kTape) {
            add_slot(test_slots, at, TestState::tape_rewind_to_write, 0, kTapeBlocks);
        } else if (type == scsi::kCdrom) {
            add_slot(test_slots, at, TestState::disk_read, 0, kQuickCdromBlocks);
        } else {
            // With a usable capacity of 1000, the test saves, overwrites and restores blocks 1000
            // to 1003, beyond those that ask_range would accept.
            const u32 past_the_data = device_at(at).usable_capacity;
            add_slot(test_slots, at, TestState::disk_save, past_the_data, past_the_data + kQuickTestBlocks);
        }
    }
    return test_slots;
}

TestSlots pick_for_complete_test(scsi::DeviceType type, TestKind kind) {
    TestSlots test_slots;
    device_grid([&](Position at) { return device_at(at).type == type && !test_slots.contains(at); },
                [&](Position at) { return device_chosen(test_slots, at, kind); });
    return test_slots;
}

}  // namespace diag
