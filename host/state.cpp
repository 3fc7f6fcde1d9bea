// A state file is a run of fields, each behind its 32-bit length: the magic text, the board's identity,
// then name and contents of each section. A checksum of all that ends the file.
#include "host/state.h"

#include <filesystem>

#include "host/process.h"
#include "host/setup_error.h"
#include "host/whole_file.h"
#include "platform/format.h"

namespace host {
namespace {

constexpr std::string_view kMagic = "QEL470 state 1";
constexpr std::size_t kNumberSize = 4;

// Disks, faults and test results may change between two runs; the board itself may not.
std::string identity_of(const sim::MachineDescription& machine, std::size_t index) {
    const sim::ControllerDescription& board = machine.controllers[index];
    return platform::format("%zu/%zu %d %u %X %X %d %ux%u %X", index, machine.controllers.size(),
                            static_cast<int>(board.attach), board.slot, board.device_id, board.board_id,
                            static_cast<int>(board.generation), board.channels, board.targets,
                            board.flash_size);
}

u32 checksum(std::string_view bytes) {
    u32 hash = 2166136261;  // FNV-1a
    for (const char byte : bytes) hash = (hash ^ static_cast<u8>(byte)) * 16777619;
    return hash;
}

void append_number(std::string& file, u32 number) {
    for (std::size_t i = 0; i < kNumberSize; ++i) file += static_cast<char>(number >> 8 * i);
}

u32 number_at(std::string_view file) {
    return sim::get_le({reinterpret_cast<const u8*>(file.data()), kNumberSize}, 0, kNumberSize);
}

std::string encode(const std::string& identity, const sim::Nvram& nvram) {
    std::string file;
    const auto append_field = [&](const auto& field) {
        append_number(file, field.size());
        file.append(field.begin(), field.end());
    };
    append_field(kMagic);
    append_field(identity);
    for (const auto& [name, contents] : nvram.sections) {
        append_field(name);
        append_field(contents);
    }
    append_number(file, checksum(file));
    return file;
}

sim::Nvram decode(std::string_view file, const std::string& identity, const std::string& path) {
    const SetupError damaged{path + ": the state is damaged; delete it to start afresh"};
    if (file.size() < kNumberSize) throw damaged;
    std::string_view rest = file.substr(0, file.size() - kNumberSize);
    if (checksum(rest) != number_at(file.substr(rest.size()))) throw damaged;

    const auto next_field = [&] {
        if (rest.size() < kNumberSize || number_at(rest) > rest.size() - kNumberSize) throw damaged;
        const std::string_view field = rest.substr(kNumberSize, number_at(rest));
        rest.remove_prefix(kNumberSize + field.size());
        return field;
    };
    if (next_field() != kMagic) throw damaged;
    if (next_field() != identity) throw SetupError{path + ": the state belongs to another machine"};
    sim::Nvram nvram;
    while (!rest.empty()) {
        const std::string name{next_field()};
        const std::string_view contents = next_field();
        nvram.sections[name].assign(contents.begin(), contents.end());
    }
    return nvram;
}

std::string state_file(const std::string& folder, std::size_t index) {
    return platform::format("%s/controller-%zu.state", folder.c_str(), index);
}

}  // namespace

std::vector<sim::Nvram> open_state(const std::string& folder, const sim::MachineDescription& machine) {
    std::vector<sim::Nvram> kept(machine.controllers.size());
    if (folder.empty()) return kept;

    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) throw SetupError{folder + ": " + error.message()};
    if (const std::string surplus = state_file(folder, kept.size()); read_whole_file(surplus))
        throw SetupError{surplus + ": the state belongs to another machine"};

    for (std::size_t i = 0; i < kept.size(); ++i) {
        const std::string path = state_file(folder, i), identity = identity_of(machine, i);
        if (const auto file = read_whole_file(path)) kept[i] = decode(*file, identity, path);
        kept[i].on_commit = [path, identity](const sim::Nvram& nvram) {
            try {
                replace_whole_file(path, encode(identity, nvram));
            } catch (const SetupError& failure) {
                abort_run(kExitFailure, failure.what());
            }
        };
    }
    return kept;
}

}  // namespace host
