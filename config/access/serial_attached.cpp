/*
 * Runs one command at a time over the serial line. SER_exchange sends it as a packet and then
 * serves what comes back: data requests are answered from host memory, data is stored there, and a
 * completion ends the exchange. Both directions are held to the ranges in Reach; a packet that
 * breaks a rule ends the exchange without a status. The first command sets up the UART and settles
 * in line whether later ones are sent at all. After a later failure the line is given time to fall
 * quiet before the next command.
 */
#include "config/access/serial_attached.h"

#include <algorithm>

#include "config/access/packets.h"
#include "config/access/uart.h"
#include "config/access/watchdog.h"
#include "platform/clock.h"

namespace config {
namespace {

using namespace serial;
using Payload = std::span<const u8>;

constexpr u32 kFirstCommandLimitS = 5;

enum class Line { not_set_up, answering, nobody_there };
// Leaves not_set_up once, with the first command, and then stays: a silent line is not tried
// again.
Line line = Line::not_set_up;
u16 sequence_number = 0;

// Pass-throughs with early status, whose outcome comes during a later command.
std::vector<const PASS_THRU_REQ*> still_running;

// The memory that the controller may name during one command.
class Reach {
public:
    void add(u32 address, std::size_t bytes) { ranges_.push_back({address, address + bytes}); }

    // The whole block must lie in one range: 0x1000 with 0x200 bytes ends at 0x1200, so 16 bytes
    // at 0x11F0 pass and 17 do not. The sum is taken in 64 bits, because 0xFFFFFFF0 + 0x20 would
    // wrap to 0x10 in 32 and seem to end below the limit.
    bool covers(u32 address, u16 bytes) const {
        return std::ranges::any_of(ranges_, [&](const Range& range) {
            return address >= range.first && u64{address} + bytes <= range.end;
        });
    }

private:
    struct Range {
        u64 first, end;
    };
    std::vector<Range> ranges_;
};

Reach reach_of(const Request& request) {
    Reach reach;
    reach.add(platform::get_phy_addr(request.buffer.data()), request.buffer.size());
    if (const PASS_THRU_REQ* const record = request.pass_thru())
        reach.add(record->data_address, record->transfer_length);
    for (const PASS_THRU_REQ* const record : still_running)
        reach.add(platform::get_phy_addr(record), sizeof *record);
    return reach;
}

// Fills in the record's length and puts the data behind it.
std::vector<u8> SER_build_payload(auto record, std::span<const u8> data = {}) {
    // Counts what follows the head, the same sum that agrees_with_its_length checks on the way in.
    record.head.length = static_cast<u16>(sizeof record - sizeof record.head + data.size());
    std::vector<u8> payload(sizeof record + data.size());
    std::ranges::copy(data, std::ranges::copy(bytes_of(record), payload.begin()).out);
    return payload;
}

bool send_payload(std::vector<u8> payload) { return SER_send_packet(SER_seal_packet(std::move(payload))); }

bool serve_data_request(Payload payload, const Reach& reach) {
    if (payload.size() != sizeof(DataRequest)) return false;
    const auto request = record_from<DataRequest>(payload);
    if (!reach.covers(request.host_address, request.bytes)) return false;
    std::vector<u8> data(request.bytes);
    u32 address = request.host_address;
    for (u8& byte : data) byte = platform::peek8(address++);
    const DataHead reply{
        {.kind = kData, .sequence = request.head.sequence}, request.controller_address, request.bytes};
    return send_payload(SER_build_payload(reply, data));
}

bool store_data(const Packet& packet, const Reach& reach) {
    if (packet.payload.size() < sizeof(DataHead)) return false;
    const auto head = record_from<DataHead>(packet.payload);
    const Payload data = Payload{packet.payload}.subspan(sizeof head);
    if (data.size() != head.bytes || !reach.covers(head.address, head.bytes)) return false;
    u32 address = head.address;
    for (const u8 byte : data) platform::poke8(address++, byte);
    // Acknowledged only after the bytes are in memory.
    if (packet.header.type & kWantsAcknowledgement) SER_send_ack(packet);
    return true;
}

// The late completion of a command that was given up must not pass for this one's.
std::optional<Status> status_in_completion(Payload payload, const MBXCMD& command) {
    if (payload.size() != sizeof(FramePayload)) return std::nullopt;
    const Frame frame = record_from<FramePayload>(payload).frame;
    if (!std::ranges::equal(bytes_of(frame.command), bytes_of(command))) return std::nullopt;
    return frame.status;
}

bool agrees_with_its_length(Payload payload) {
    return payload.size() >= sizeof(PayloadHead) &&
           payload.size() == sizeof(PayloadHead) + record_from<PayloadHead>(payload).length;
}

// No value if the command did not get to its completion.
std::optional<Status> SER_exchange(const MBXCMD& command, const Reach& reach, u32 limit_s) {
    // Leftovers of an earlier exchange would be taken for the start of the reply.
    uart_discard();
    if (!send_payload(
            SER_build_payload(FramePayload{{.kind = kCommand, .sequence = ++sequence_number}, {command}})))
        return std::nullopt;

    // One deadline for the whole exchange; packets served on the way do not extend it.
    const u32 deadline_s = platform::clock_s() + limit_s;
    while (const auto packet = SER_recv_packet(deadline_s)) {
        const Payload payload = packet->payload;
        // Without this the length check would take an empty payload for a broken one and give up.
        if (payload.empty()) continue;
        if (!agrees_with_its_length(payload)) break;
        const u8 kind = payload.front();
        if (kind == kCompletion) return status_in_completion(payload, command);
        const bool served = kind == kDataRequest ? serve_data_request(payload, reach)
                                                 : kind == kData && store_data(*packet, reach);
        if (!served) break;
    }
    return std::nullopt;
}

// Nothing marks the start of a packet, so only a pause on the line gets both ends in step again.
void wait_for_quiet_line() {
    constexpr u32 kPauseMs = 1000;
    const u32 deadline_s = platform::clock_s() + kCommandLimitS;
    // Ends after a full second in which nothing came, or at the deadline if the line does not
    // rest.
    do platform::delay_ms(kPauseMs);
    while (uart_discard() && platform::clock_s() < deadline_s);
}

// It is the search's, and decides whether anything is on the line.
Status first_command(const Request& request) {
    SER_init_uart();
    const auto status = SER_exchange(request.command(), reach_of(request), kFirstCommandLimitS);
    line = status ? Line::answering : Line::nobody_there;
    return status.value_or(kNoStatus);
}

}  // namespace

int SER_init_qel(int count, Admit admit) {
    if (count == kMaxControllers) return count;
    cltr[count] = {.bus = Bus::serial};
    return count + admit(count, nullptr);
}

Status SER_qcmd(const Request& request) {
    if (line == Line::not_set_up) return first_command(request);
    if (line == Line::nobody_there) return kNoStatus;

    // Done before reach_of, so that a finished record no longer opens its memory to the
    // controller.
    std::erase_if(still_running, [](const PASS_THRU_REQ* record) { return record->status != kStillRunning; });
    const auto status = SER_exchange(request.command(), reach_of(request), kCommandLimitS);
    if (!status) wait_for_quiet_line();
    const PASS_THRU_REQ* const record = request.pass_thru();
    // The record stays the caller's and must live until its status leaves kStillRunning, since
    // later commands read it and let the controller write to it.
    if (status == kSuccess && record && record->flags & kEarlyStatus) still_running.push_back(record);
    return status.value_or(kNoStatus);
}

}  // namespace config
