// What a controller remembers without power, as named sections.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "sim/bytes.h"

namespace sim {

struct Nvram {
    // The section as last committed; `factory` if it never was.
    Bytes load(const std::string& name, Bytes factory) const {
        const auto found = sections.find(name);
        return found != sections.end() && found->second.size() == factory.size() ? found->second : factory;
    }

    void commit(const std::string& name, const Bytes& bytes) {
        if (sections[name] == bytes) return;
        sections[name] = bytes;
        if (on_commit) on_commit(*this);
    }

    std::map<std::string, Bytes> sections;
    std::function<void(const Nvram&)> on_commit;
};

}  // namespace sim
