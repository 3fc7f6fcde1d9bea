/*
 * Looks after the set of slots and the memory that the controller uses for them. Command memory
 * must not be freed while a command runs, so a finished or stopped run hands it to a list that
 * outlives the slots.
 */
#include "diag/device_tests/slots.h"

#include <algorithm>
#include <vector>

#include "diag/devices/scan.h"
#include "diag/shell/test_run.h"
#include "platform/clock.h"

namespace diag {
namespace {

std::vector<CommandMemory> abandoned;

}  // namespace

void add_slot(TestSlots& test_slots, Position at, TestState first_state, u32 start, u32 end) {
    // emplace leaves a slot that is already there untouched. `current` is not given and so begins
    // at `start`.
    test_slots.emplace(at, DeviceTestSlot{.at = at,
                                          .state = first_state,
                                          .start = start,
                                          .end = end,
                                          .block_size = device_at(at).block_size});
}

void drop_slots_without_memory(TestSlots& test_slots) {
    if (std::erase_if(test_slots, [](const auto& entry) { return !entry.second.memory.request; }))
        error_seen = true;
}

bool any_busy(const TestSlots& test_slots) {
    return std::ranges::any_of(test_slots, [](const auto& entry) { return entry.second.busy(); });
}

void wait_for_devices(const TestSlots& test_slots) {
    const auto can_go_on = [](const auto& entry) {
        return entry.second.busy() && !entry.second.memory.in_use();
    };
    // One device that is ready is enough to skip the pause, so a slow one does not hold up the
    // rest.
    if (any_busy(test_slots) && std::ranges::none_of(test_slots, can_go_on)) platform::idle();
}

void free_test_slots(TestSlots& test_slots) {
    for (auto& [at, slot] : test_slots) abandoned.push_back(std::move(slot.memory));
    test_slots.clear();
    // Also releases what earlier runs left behind, if those commands have ended since.
    std::erase_if(abandoned, [](const CommandMemory& memory) { return !memory.in_use(); });
}

void wait_for_abandoned_commands() {
    constexpr u32 kPatienceS = 10;
    const u32 start_s = platform::clock_s();
    // Gives up after ten seconds even if a command is still running.
    while (std::ranges::any_of(abandoned, &CommandMemory::in_use) &&
           platform::clock_s() - start_s < kPatienceS)
        platform::idle();
}

}  // namespace diag
