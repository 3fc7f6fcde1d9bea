// What the tests of the upgrade utility have in common.
#pragma once

#include <algorithm>

#include "machines/images/images.h"
#include "tests/harness/scenario.h"
#include "upgrade/main.h"

using namespace harness;
using namespace images;

inline constexpr int kHaltedAfterFailure = 70;

// `keys` are further keys of its table, each behind a comma.
inline std::string one_board(const std::string& attach, const std::string& keys = "") {
    return "controller = [{ attach = '" + attach + "'" + keys + " }]\n";
}

inline std::string flash_of(User& user, std::size_t controller = 0) {
    const sim::Bytes& flash = user.controller(controller).flash.contents();
    return {flash.begin(), flash.end()};
}

inline void overwrite(std::string& bytes, std::size_t offset, const std::string& with) {
    bytes.replace(offset, with.size(), with);
}

inline testing::AssertionResult same_bytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return testing::AssertionSuccess();
    const auto offset = std::ranges::mismatch(actual, expected).in1 - actual.begin();
    return testing::AssertionFailure() << "the first difference is at offset " << offset;
}

// A controller commits its flash whenever that changes.
inline bool flash_untouched(User& user, std::size_t controller = 0) {
    return !user.controller(controller).nvram.sections.contains("flash");
}

inline void expect_end(User& user, int status, std::string_view text) {
    EXPECT_EQ(user.exit_status(), status);
    EXPECT_TRUE(user.printed(text)) << text;
}

inline void expect_success(User& user) {
    expect_end(user, 0, "\n\nPlease cycle power (preferred) or Reset the system......\n");
    EXPECT_TRUE(user.halted());
}

// Cuts the file under the program, at the first time that passes after the text has been printed.
inline void shrink_after(User& user, const char* text, const char* file, std::size_t size) {
    user.machine().pc.clock.on_advance = [=, &user] {
        if (user.printed(text)) std::filesystem::resize_file(file, size);
    };
}

// Runs -d after a power cycle.
inline void expect_display(Scenario& scenario, const std::vector<std::string>& texts) {
    scenario.run(upgrade::main, {"-qsilent", "-d"}, [&](User& user) {
        for (const std::string& text : texts) expect_end(user, 0, text);
    });
}

// One descriptor of a flash table, of version 7.03.
struct Place {
    u8 type;
    u32 offset, size;
};
inline constexpr Place kErasedPlace{0xFF, 0xFFFFFFFF, 0xFFFFFFFF};

// A flash table that lists these; an erased place is erased all through.
inline std::string table_of(const std::vector<Place>& places) {
    constexpr std::size_t kFirstDescriptor = 32, kDescriptorSize = 64;
    sim::Bytes bytes(352);
    sim::put_le(bytes, 0, 4, 0x544F525A);
    bytes[10] = static_cast<u8>(places.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
        const auto descriptor =
            std::span{bytes}.subspan(kFirstDescriptor + i * kDescriptorSize, kDescriptorSize);
        if (places[i].type == kErasedPlace.type) {
            std::ranges::fill(descriptor, 0xFF);
            continue;
        }
        sim::put_le(descriptor, 0, 4, places[i].offset);
        sim::put_le(descriptor, 4, 4, places[i].size);
        descriptor[8] = places[i].type;
        sim::put_le(descriptor, 12, 2, 0x0307);
    }
    return {bytes.begin(), bytes.end()};
}
