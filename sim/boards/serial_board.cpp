/*
 * Plays a controller that is reached by packets over a serial line. Bytes from the UART are
 * gathered into a packet, and a command packet opens an Exchange. The board then asks the host for
 * the input piece by piece, submits the command to the firmware, sends the output piece by piece
 * and ends with a completion. Replies from the host drive each step, and current_ names the one
 * exchange that they apply to. Older exchanges stay in the list while the firmware may still be
 * working on them.
 */
#include "sim/boards/serial_board.h"

#include <algorithm>
#include <deque>
#include <list>
#include <utility>

#include "sim/boards/staging.h"
#include "sim/firmware/dispatch.h"
#include "sim/firmware/pass_through.h"
#include "sim/stop.h"

namespace sim {
namespace {

enum PacketType : u8 { kWithPayload = 0x01, kAcknowledgement = 0x10, kWantsAcknowledgement = 0x80 };
enum PayloadKind : u8 { kCommand = 1, kDataRequest = 4, kData = 8, kCompletion = 16 };

// The data head of 12 bytes includes the payload head of 6; a 4-byte address and a 2-byte size
// make up the rest.
constexpr std::size_t kHeaderSize = 8, kPayloadHeadSize = 6, kFrameSize = 16, kDataHeadSize = 12;
constexpr std::size_t kPieceSize = 511;  // odd, so that packets of odd length are everyday traffic
constexpr u32 kOwnAddress = 0x00A00000;  // where the board says that it wants the host's data
constexpr u8 kFormatPoll = 0x0D;

// Adds little-endian words modulo 65536, with an odd last byte counted as a word of its own: 01 02
// 03 gives 0x0201 + 0x03 = 0x0204. A packet that includes its checksum must come to 0.
u16 sum_of_words(std::span<const u8> packet) {
    u32 sum = packet.size() % 2 ? packet.back() : 0;
    for (std::size_t i = 0; i + 1 < packet.size(); i += 2) sum += get_le(packet, i, 2);
    return static_cast<u16>(sum);
}

// How much the firmware will want to read at a command's address.
std::size_t bytes_to_fetch(const Controller& controller, u8 opcode) {
    switch (opcode) {
        case kPassThroughOpcode: return PassThroughRequest::kSize;
        case 0x06:
        case 0x4F: return controller.configuration.bytes.size();
        case 0x2A: return 22;
        case 0x3C: return controller.parameters.size();
        case 0x49: return controller.label.size();
        default: return 0;
    }
}

// Part of a buffer: as much as one packet moves.
struct Piece {
    u32 buffer;
    std::size_t offset, size;
};

// 1200 bytes become pieces of 511, 511 and 178. A size of 0 gives no piece, so the phase is
// skipped.
void cut_into_pieces(u32 buffer, std::size_t size, std::deque<Piece>& pieces) {
    for (std::size_t offset = 0; offset < size; offset += kPieceSize)
        pieces.push_back({buffer, offset, std::min(kPieceSize, size - offset)});
}

// A command goes through three phases: its input is fetched, the firmware works, its output is stored.
struct Exchange {
    Command command;
    u16 sequence;
    Staging staging;
    std::deque<Piece> to_fetch;
    std::deque<std::pair<u32, Bytes>> to_store;  // at the host's addresses
    std::optional<PassThroughRequest> pass_through;
    // Empty until the firmware has completed the command, which is how unfinished exchanges are
    // told apart.
    std::optional<u16> status;
    bool runs_on = false;          // a pass-through with early status, until the host has had its outcome
    Exchange* tells_of = nullptr;  // the one whose outcome this format poll brings
};

class SerialBoard final : public Board {
public:
    SerialBoard(Pc& pc, Controller& controller) : uart_{pc.com1}, controller_{controller} {
        uart_.on_byte = std::bind_front(&SerialBoard::receive, this);
    }

private:
    void receive(u8 byte) {
        incoming_.push_back(byte);
        // The length field may be read only once the whole header is there, so the order of the
        // two tests matters.
        if (incoming_.size() < kHeaderSize || incoming_.size() < kHeaderSize + get_le(incoming_, 4, 2))
            return;
        // The buffer is emptied before the packet is handled, so that bytes arriving in response
        // to an answer start a new packet.
        const Bytes packet = std::exchange(incoming_, {});
        if (sum_of_words(packet) != 0) stop("serial packet with a wrong checksum");
        if (packet[0] == kAcknowledgement) return take_acknowledgement(packet[1]);

        const auto payload = std::span{packet}.subspan(kHeaderSize);
        // Comparing four bytes at once also demands that bytes 1 to 3 are zero. The minimum size
        // lets take_data read its head without further checks.
        if (get_le(packet, 0, 4) != kWithPayload || payload.size() < kDataHeadSize ||
            payload.size() != kPayloadHeadSize + get_le(payload, 2, 2))
            stop("malformed serial packet");
        payload[0] == kData ? take_data(payload) : take_command(payload);
    }

    // A new command means that the host has given up the one before.
    void take_command(std::span<const u8> payload) {
        if (payload[0] != kCommand || payload.size() != kPayloadHeadSize + kFrameSize)
            stop("serial packet that is neither data nor a command");
        // The first command must carry 1, and the count wraps to 0 after 65535.
        if (get_le(payload, 4, 2) != ++commands_) stop("serial command out of sequence");
        // Exchanges without a status stay, since the firmware still holds references to their
        // staging. Those that run on stay too, because a later format poll has to find their
        // record.
        exchanges_.remove_if([](const Exchange& exchange) { return exchange.status && !exchange.runs_on; });

        Exchange& exchange = *(current_ = &exchanges_.emplace_back());
        std::copy_n(&payload[kPayloadHeadSize], exchange.command.bytes.size(),
                    exchange.command.bytes.begin());
        exchange.command.host = &exchange.staging;
        exchange.sequence = commands_;
        // The reference stays good because list nodes do not move; a vector would break this and
        // current_ as well.
        exchange.staging.on_complete = [this, &exchange](u16 status) { complete(exchange, status); };
        cut_into_pieces(exchange.command.address(), bytes_to_fetch(controller_, exchange.command.opcode()),
                        exchange.to_fetch);
        fetch_or_submit(exchange);
    }

    void fetch_or_submit(Exchange& exchange) {
        // A pass-through fetches in two rounds. When its record is complete it is decoded, once
        // only, and if the direction is out the data it names is queued as well: 1024 bytes add
        // pieces of 511, 511 and 2.
        if (exchange.to_fetch.empty() && exchange.command.opcode() == kPassThroughOpcode &&
            !exchange.pass_through) {
            const PassThroughRequest& request = exchange.pass_through.emplace(exchange.command);
            if (request.direction == DataPhase::Direction::out)
                cut_into_pieces(request.data_address, request.transfer_length, exchange.to_fetch);
        }
        if (exchange.to_fetch.empty()) return submit(controller_, exchange.command);

        const Piece& piece = exchange.to_fetch.front();
        Bytes body(10);
        put_le(body, 0, 4, piece.buffer + piece.offset);
        // The host returns this address with the data, and take_data uses it to match the answer
        // to the piece.
        put_le(body, 4, 4, kOwnAddress + piece.offset);
        put_le(body, 8, 2, piece.size);
        send(kDataRequest, body);
    }

    // Data that was not asked for answers a request that the line has garbled, and is dropped.
    void take_data(std::span<const u8> payload) {
        if (!current_ || current_->to_fetch.empty()) return;
        const Piece piece = current_->to_fetch.front();
        const auto data = payload.subspan(kDataHeadSize);
        if (get_le(payload, 4, 2) != current_->sequence ||
            get_le(payload, 6, 4) != kOwnAddress + piece.offset || get_le(payload, 10, 2) != piece.size ||
            data.size() != piece.size)
            return;
        Bytes& buffer = current_->staging.buffers[piece.buffer];
        // Appending is right only because pieces are requested in order and one at a time, so the
        // buffer's size equals the piece's offset.
        buffer.insert(buffer.end(), data.begin(), data.end());
        current_->to_fetch.pop_front();
        fetch_or_submit(*current_);
    }

    void complete(Exchange& exchange, u16 status) {
        exchange.status = status;
        // With early status the firmware reports success before its work is done, and it goes on
        // using the staging.
        exchange.runs_on = exchange.pass_through && exchange.pass_through->early_status && status == kOk;
        // The host has moved on to another command. The status is still recorded, so that the next
        // command can remove this exchange.
        if (&exchange != current_) return;
        if (!exchange.runs_on) queue_output(exchange);
        if (exchange.command.opcode() == kFormatPoll && status == kOk)
            queue_format_outcome(exchange.command.device());
        store_or_finish();
    }

    // What the firmware has written, with a pass-through's record last.
    void queue_output(const Exchange& source) {
        const u32 own = source.command.address();
        std::deque<Piece> pieces;
        const auto add = [&](u32 buffer) {
            if (source.staging.used.contains(buffer))
                cut_into_pieces(buffer, source.staging.used.at(buffer), pieces);
        };
        const auto& request = source.pass_through;
        if (request && request->direction == DataPhase::Direction::in) add(request->data_address);
        // The command's own buffer goes back for a pass-through, whose record the firmware
        // updates, or if it was not input. A buffer that was only fetched is not returned.
        if (request || bytes_to_fetch(controller_, source.command.opcode()) == 0) add(own);
        for (const Piece& piece : pieces) {
            const auto bytes =
                std::span{source.staging.buffers.at(piece.buffer)}.subspan(piece.offset, piece.size);
            // The bytes are copied into the current exchange, which for a format poll is not the
            // one that produced them.
            current_->to_store.emplace_back(piece.buffer + piece.offset, Bytes{bytes.begin(), bytes.end()});
        }
    }

    void queue_format_outcome(Address device) {
        constexpr std::size_t kStatus = 86;
        constexpr u8 kStillRunning = 0x7F;
        Exchange* latest = nullptr;
        // Commands are appended in order, so the last match is the newest pass-through to the
        // device.
        for (Exchange& exchange : exchanges_)
            if (exchange.pass_through && exchange.pass_through->device == device) latest = &exchange;
        if (!latest || !latest->runs_on) return;
        if (latest->staging.buffers.at(latest->command.address())[kStatus] == kStillRunning) return;
        queue_output(*latest);
        // The outcome does not count as told yet: runs_on is cleared only after the host has
        // acknowledged all the pieces and the completion is sent.
        current_->tells_of = latest;
    }

    void store_or_finish() {
        if (current_->to_store.empty()) {
            Bytes frame{current_->command.bytes.begin(), current_->command.bytes.end()};
            frame.resize(kFrameSize);
            // The status takes the last two bytes of the 16-byte frame, behind the command as the
            // host sent it.
            put_le(frame, 14, 2, *current_->status);
            send(kCompletion, frame);
            if (current_->tells_of) current_->tells_of->runs_on = false;
            // This must follow send, which reads the sequence number from the current exchange.
            current_ = nullptr;
            return;
        }
        const auto& [address, data] = current_->to_store.front();
        Bytes body(6 + data.size());
        put_le(body, 0, 4, address);
        put_le(body, 4, 2, data.size());
        std::ranges::copy(data, &body[6]);
        // The entry stays at the front until its acknowledgement arrives, so just one data packet
        // is outstanding.
        send(kData, body);
    }

    void take_acknowledgement(u8 tag) {
        // Only the tag of the latest packet counts. An older or repeated acknowledgement must not
        // remove a piece that is still unconfirmed.
        if (!current_ || current_->to_store.empty() || tag != packets_sent_) return;
        current_->to_store.pop_front();
        store_or_finish();
    }

    void send(PayloadKind kind, const Bytes& body) {
        Bytes packet(kHeaderSize + kPayloadHeadSize + body.size());
        packet[0] = kind == kData ? kWithPayload | kWantsAcknowledgement : kWithPayload;
        packet[1] = ++packets_sent_;
        put_le(packet, 4, 2, packet.size() - kHeaderSize);
        packet[kHeaderSize] = kind;
        put_le(packet, kHeaderSize + 2, 2, body.size());
        put_le(packet, kHeaderSize + 4, 2, current_->sequence);
        std::ranges::copy(body, &packet[kHeaderSize + kPayloadHeadSize]);
        // The checksum field is still zero while the sum is taken. A sum of 0x1234 stores 0xEDCC,
        // which brings the total to 0.
        put_le(packet, 6, 2, -sum_of_words(packet));
        uart_.send_to_host(std::move(packet));
    }

    Uart& uart_;
    Controller& controller_;
    Bytes incoming_;
    u16 commands_ = 0;
    u8 packets_sent_ = 0;
    std::list<Exchange> exchanges_;  // each stays for as long as the firmware may touch its buffers
    Exchange* current_ = nullptr;    // the one that the host is waiting for
};

}  // namespace

std::unique_ptr<Board> plug_serial_board(Pc& pc, Controller& controller) {
    return std::make_unique<SerialBoard>(pc, controller);
}

}  // namespace sim
