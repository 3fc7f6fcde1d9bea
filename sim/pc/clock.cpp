/*
 * Runs virtual time for the simulated devices. `after` puts actions into a heap, and `advance`
 * runs those that fall due, each with the clock set to its own due time. `wait` and `creep` choose
 * a step for a fruitless poll and end in `advance` too.
 */
#include "sim/pc/clock.h"

#include <algorithm>

namespace sim {

// Turned round, because the heap puts its greatest element in front. Equal due times run in the
// order of scheduling.
bool Clock::later(const Event& a, const Event& b) {
    return a.due_ns != b.due_ns ? a.due_ns > b.due_ns : a.sequence > b.sequence;
}

void Clock::after(u64 delay_ns, std::function<void()> action) {
    events_.push_back({now_ns_ + delay_ns, scheduled_++, std::move(action)});
    std::ranges::push_heap(events_, later);
    creep_ns_ = 1;
}

u64 Clock::roughly(u64 duration_ns) {
    constexpr u64 kSteps = 256;
    return duration_ns * 3 / 4 + duration_ns / 2 * (random_() % kSteps) / kSteps;
}

void Clock::advance(u64 duration_ns) {
    const u64 until_ns = now_ns_ + duration_ns;
    while (!events_.empty() && events_.front().due_ns <= until_ns) {
        std::ranges::pop_heap(events_, later);
        // Taken out of the heap first, as the action may call `after` and change `events_`.
        const Event event = std::move(events_.back());
        events_.pop_back();
        now_ns_ = event.due_ns;
        creep_ns_ = 1;
        event.action();
    }
    now_ns_ = std::max(now_ns_, until_ns);
    if (on_advance) on_advance();
}

void Clock::wait() {
    if (events_.empty() || events_.front().due_ns - now_ns_ > kSecond) return creep();
    advance(events_.front().due_ns - now_ns_);
}

void Clock::creep() {
    const u64 step_ns = creep_ns_;
    creep_ns_ = std::min(2 * creep_ns_, kSecond);
    advance(step_ns);
}

}  // namespace sim
