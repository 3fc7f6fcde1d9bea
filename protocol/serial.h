// The packets on the line to a serial-attached controller: a header, then one of the payloads.
#pragma once

#include "protocol/command.h"

namespace serial {

enum PacketType : u8 { kWithPayload = 0x01, kAcknowledgement = 0x10 };
inline constexpr u8 kWantsAcknowledgement = 0x80;  // added to the type

struct Header {
    u8 type;
    std::array<u8, 3> tag;  // 0 from the host, but echoed in an acknowledgement
    le16 payload_length;
    le16 checksum;  // makes the packet's words add up to 0
};
static_assert(sizeof(Header) == 8);

enum PayloadKind : u8 { kCommand = 1, kDataRequest = 4, kData = 8, kCompletion = 16 };

struct PayloadHead {
    u8 kind, unused;
    le16 length;  // of what follows this head
    le16 sequence;
};
static_assert(sizeof(PayloadHead) == 6);

struct Frame {
    MBXCMD command;
    u8 unused;
    le16 status;  // in a completion
};
static_assert(sizeof(Frame) == 16);

// A command, or its completion.
struct FramePayload {
    PayloadHead head;
    Frame frame;
};
static_assert(sizeof(FramePayload) == 22);

struct DataRequest {
    PayloadHead head;
    le32 host_address;        // linear
    le32 controller_address;  // for the reply
    le16 bytes;
};
static_assert(sizeof(DataRequest) == 16);

// The bytes follow.
struct DataHead {
    PayloadHead head;
    le32 address;  // at the receiver's end
    le16 bytes;
};
static_assert(sizeof(DataHead) == 12);

}  // namespace serial
