// A SCSI device behind a controller. This class alone is one that does no more than identify itself.
#pragma once

#include <memory>
#include <optional>

#include "sim/bytes.h"
#include "sim/description.h"

namespace sim {

using Cdb = std::span<const u8>;

struct Sense {
    u8 key;  // with the end-of-medium bit
    u8 code, qualifier;

    Bytes fixed_format() const;
};

struct ScsiResult {
    u8 status = 0;
    std::optional<Sense> sense;

    ScsiResult() = default;
    ScsiResult(Sense why) : status{0x02}, sense{why} {}  // check condition
};

inline constexpr Sense kNotReady{0x02, 0x04, 0x01};
inline constexpr Sense kNoMedium{0x02, 0x3A, 0x00};
inline constexpr Sense kReadError{0x03, 0x11, 0x00};
inline constexpr Sense kWriteError{0x03, 0x0C, 0x00};
inline constexpr Sense kInvalidField{0x05, 0x24, 0x00};
inline constexpr Sense kWriteProtected{0x07, 0x27, 0x00};

// The data phase of one command. A device that wants another direction or more bytes than the request
// allows stops the machine.
class DataPhase {
public:
    enum class Direction { none, in, out };
    DataPhase(Direction direction, std::span<u8> buffer) : direction_{direction}, buffer_{buffer} {}

    std::span<u8> send(std::size_t bytes) { return claim(Direction::in, bytes); }  // for the device to fill
    void send(std::span<const u8> reply, std::size_t allocation_length);
    std::span<const u8> receive(std::size_t bytes) { return claim(Direction::out, bytes); }

private:
    std::span<u8> claim(Direction direction, std::size_t bytes);

    Direction direction_;
    std::span<u8> buffer_;
};

class Device {
public:
    explicit Device(const DeviceDescription& d) : description{d} {}
    virtual ~Device() = default;

    bool start();  // false while it is still spinning up
    Bytes inquiry_data() const;
    u64 duration_ns(Cdb cdb, std::size_t bytes) const;
    ScsiResult execute(Cdb cdb, DataPhase& data);

    DeviceDescription description;
    u64 busy_until_ns = 0;

protected:
    // The commands of the device's own kind.
    virtual ScsiResult perform(Cdb cdb, DataPhase& data);
    std::optional<Sense> why_not_ready() const;
};

}  // namespace sim
