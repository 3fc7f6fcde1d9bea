#pragma once

namespace sim {

// Whatever connects a controller to the PC. Its constructor plugs it in.
class Board {
public:
    Board() = default;
    Board(const Board&) = delete;
    virtual ~Board() = default;

    bool interrupt_enabled = true;  // towards the host
};

}  // namespace sim
