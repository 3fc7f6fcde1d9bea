// Virtual time, and the device events that wait for it.
#pragma once

#include <functional>
#include <random>
#include <vector>

#include "platform/types.h"

namespace sim {

inline constexpr u64 kMicrosecond = 1000;
inline constexpr u64 kMillisecond = 1000 * kMicrosecond;
inline constexpr u64 kSecond = 1000 * kMillisecond;

class Clock {
public:
    explicit Clock(u32 seed) : random_{seed} {}

    u64 now_ns() const { return now_ns_; }
    void after(u64 delay_ns, std::function<void()> action);
    u64 roughly(u64 duration_ns);  // within a quarter either way, the same in every run of one seed

    void advance(u64 duration_ns);

    // A poll found nothing: on to the next event, or as `creep` if none is due within a second.
    void wait();

    // A poll found nothing and had nothing to expect. One such look is nearly free, but a program that
    // keeps it up is soon charged a second each time, so that its watchdog expires.
    void creep();

    std::function<void()> on_advance;

private:
    struct Event {
        u64 due_ns, sequence;
        std::function<void()> action;
    };
    static bool later(const Event& a, const Event& b);

    std::vector<Event> events_;  // a heap, the earliest in front
    u64 now_ns_ = 0;
    u64 scheduled_ = 0;
    u64 creep_ns_ = 1;
    std::minstd_rand random_;
};

}  // namespace sim
