/*
 * Hooks into the machine's clock so that each advance can sleep until the wall clock catches up
 * and then tend the terminal. At fast pace paced_clock stays null, and only the terminal is
 * tended.
 */
#include "host/process/pace.h"

#include <chrono>
#include <ctime>
#include <thread>

#include "host/process/terminal.h"

namespace host {
namespace {

using namespace std::chrono_literals;
using std::chrono::nanoseconds;

constexpr nanoseconds kFrame = 33ms;
constexpr nanoseconds kShortestSleep = 10ms;
constexpr nanoseconds kLongestLag = 100ms;  // time lost beyond this is not made up for

sim::Clock* paced_clock = nullptr;
nanoseconds wall_at_power_on;
nanoseconds next_frame;

// Good to a few milliseconds, and cheap enough to read at every step of virtual time.
nanoseconds wall_now() {
    std::timespec now;
    clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return std::chrono::seconds{now.tv_sec} + nanoseconds{now.tv_nsec};
}

// Positive while virtual time is ahead of the wall clock, negative while it is behind.
nanoseconds lead() { return nanoseconds{paced_clock->now_ns()} - (wall_now() - wall_at_power_on); }

void sleep_off_lead() {
    // Moves the start later by the whole lag: at a lead of -250 ms it moves 250 ms, and the lead
    // becomes 0.
    if (lead() < -kLongestLag) wall_at_power_on -= lead();
    while (lead() >= kShortestSleep) {
        tend_terminal();
        std::this_thread::sleep_for(std::min(lead(), kFrame));
    }
}

}  // namespace

void keep_pace(sim::Clock& clock, Pace pace) {
    wall_at_power_on = wall_now();
    next_frame = wall_at_power_on + kFrame;
    if (pace == Pace::wall_clock) paced_clock = &clock;
    clock.on_advance = [] {
        if (paced_clock) sleep_off_lead();
        tend_terminal();
    };
}

void tend_terminal() {
    if (wall_now() < next_frame) return;
    terminal.service();
    next_frame = wall_now() + kFrame;
}

void wait_for_user(const std::function<void()>& block) {
    block();
    next_frame = wall_now() + kFrame;
    // After a wait of three seconds, virtual time moves on by about three seconds too.
    if (paced_clock && lead() < 0ns) paced_clock->advance(-lead().count());
}

}  // namespace host
