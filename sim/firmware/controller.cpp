/*
 * Assembles one simulated controller from its description and its nonvolatile store, and keeps the
 * drives' arrays in step with the configuration. The constructor restores what was stored, creates
 * the devices, then checks the configured disks against them. A later change of a disk's state
 * goes through set_device_state to commit_configuration, which brings the arrays up to date before
 * it stores the bytes. The constructor itself stops short of storing its changes to the
 * configuration.
 */
#include "sim/firmware/controller.h"

#include "platform/format.h"
#include "sim/devices/disk.h"
#include "sim/devices/tape.h"

namespace sim {
namespace {

constexpr u16 kConfiguredDeviceMissing = 0x0106;

// A format outlasts the power. The section's name tells this disk from another that takes its place.
std::unique_ptr<Device> make_disk(const DeviceDescription& d, Nvram& nvram) {
    // The name uses the size from the description passed in, not the size after a reformat, so the
    // next start looks under the same name. A disk of 1000 blocks at 0:3 gives "format 0:3
    // 1000x512".
    const std::string section =
        platform::format("format %u:%u %ux%u", d.at.channel, d.at.target, d.blocks, d.block_size);
    auto disk = std::make_unique<Disk>(d);
    // Four zero bytes are the default, so zero means that no other block size was ever kept.
    if (const u32 block_size = get_le(nvram.load(section, Bytes(4)), 0, 4)) disk->reformat(block_size);
    // Set only after the restore above, which therefore cannot commit again. The section is
    // captured by value because it must outlast this function; the store is captured by reference
    // and must outlive the disk.
    disk->on_new_block_size = [&nvram, section](u32 block_size) {
        Bytes kept(4);
        put_le(kept, 0, 4, block_size);
        nvram.commit(section, kept);
    };
    return disk;
}

std::unique_ptr<Device> make_device(const DeviceDescription& description, Nvram& nvram) {
    switch (description.type) {
        case DeviceType::disk: return make_disk(description, nvram);
        case DeviceType::cdrom: return std::make_unique<Disk>(description);
        case DeviceType::tape: return std::make_unique<Tape>(description);
        default: return std::make_unique<Device>(description);
    }
}

// Serves as the default when the store holds no parameters. The 24 bytes listed are padded with
// zeros to 64.
Bytes factory_parameters() {
    // clang-format off
    Bytes block{
        0x02, 0x60, 0, 0,  // active negation; automatic rebuild and fault management
        1, 1, 1, 0x11,     // 512-byte sectors; stripe factor 1; read ahead
        50, 0, 16, 128,    // rebuild rate; 8 KB segments, 64 KB stripes
        0x8B, 0x8B, 0x8B, 0x8B, 0x8B, 0x8B, 0x8B, 0x8B,  // 10 MHz, wide, tagged
        0, 2, 6, 0,        // spin up two disks every six seconds
    };
    // clang-format on
    block.resize(64);
    return block;
}

// Until a redundant drive is initialised, its disks hold whatever they held.
Array new_array(const Controller& controller, const SystemDrive& layout) {
    // The 512 stands only if none of the disks is there. Otherwise the last one found in the spans
    // decides.
    Array array{layout, layout.usable_blocks(), 512};
    for (const Span& span : layout.spans)
        for (const Address at : span.disks)
            if (const Device* const disk = controller.device(at))
                array.block_size = disk->description.block_size;
    // An uninitialised level 5 drive starts inconsistent over its whole length; level 0 and level
    // 7 have no redundancy to be wrong. An array without blocks gets no range.
    if (layout.redundant() && !layout.initialized && array.blocks > 0)
        array.inconsistent.insert({0, array.blocks});
    return array;
}

}  // namespace

// Members are initialised in the order of their declaration, and this relies on it: the
// description reads the kept store before that is moved away, and stored_configuration needs both
// the description and the store in place.
Controller::Controller(const ControllerDescription& d, Nvram kept, Clock& pc_clock)
    : description{as_flashed(d, kept)},
      nvram{std::move(kept)},
      clock{pc_clock},
      configuration{stored_configuration()},
      configuration_status{d.configuration_status},
      parameters{nvram.load("parameters", factory_parameters())},
      label{nvram.load("label", Bytes(72))},
      bad_blocks{d.bad_blocks} {
    // The devices must exist before the loop below, which takes a configured position without one
    // for a missing disk.
    for (const DeviceDescription& device : d.devices) devices[device.at] = make_device(device, nvram);

    // A configured disk that has gone counts as dead, but the stored copy waits for the operator's word.
    for (Address at{}; at.channel < d.channels; ++at.channel) {
        for (at.target = 0; at.target < d.targets; ++at.target) {
            const DeviceEntry entry = configuration.device(at);
            if (!entry.present || entry.state == kDead || device(at)) continue;
            // Only the copy in memory changes, and the size is kept. With an online entry at 0:3
            // and no device there, the entry turns dead and reads of the configuration report
            // 0x0106.
            configuration.set_device(at, {true, kDead, entry.blocks});
            configuration_status = kConfiguredDeviceMissing;
        }
    }
    // Creates the arrays, so it has to come before flaws and inconsistent ranges are added to
    // them.
    follow_configuration();
    // The description may list more or fewer drives than the configuration has; the surplus on
    // either side is left alone.
    for (std::size_t n = 0; n < std::min(arrays.size(), d.drives.size()); ++n) {
        arrays[n].flaws = d.drives[n].flaws;
        for (const Range range : d.drives[n].inconsistent) arrays[n].inconsistent.insert(range);
    }
}

bool Controller::has_position(Address at) const {
    return at.channel < description.channels && at.target < description.targets;
}

Device* Controller::device(Address at) const {
    const auto found = devices.find(at);
    return found == devices.end() ? nullptr : found->second.get();
}

void Controller::set_device_state(Address at, u8 state) {
    const DeviceEntry entry = configuration.device(at);
    // A position without an entry does not gain one here, and an unchanged state costs no write.
    if (!entry.present || entry.state == state) return;
    configuration.set_device(at, {true, state, entry.blocks});
    commit_configuration();
}

void Controller::commit_configuration() {
    // Writes the derived drive states into the bytes, so it must run before they are stored.
    follow_configuration();
    nvram.commit("configuration", configuration.bytes);
}

void Controller::follow_configuration() {
    configuration.derive_drive_states();
    arrays.resize(configuration.drive_count());
    for (unsigned n = 0; n < arrays.size(); ++n) {
        const SystemDrive layout = configuration.drive(n);
        // Only level and spans count as layout. A change of the write-back or initialised flag
        // alone does not replace the array, which would lose its flaws and inconsistent ranges.
        if (layout.level != arrays[n].layout.level || layout.spans != arrays[n].layout.spans)
            arrays[n] = new_array(*this, layout);
        // Refreshed even for an array that was kept, since a disk can change state without any
        // change of layout.
        arrays[n].state = configuration.drive_state(n);
    }
}

// The factory configuration supplies the form of the right generation as well as the default
// bytes. Called from the constructor, so it may use only members declared before the
// configuration.
Configuration Controller::stored_configuration() const {
    Configuration stored = factory_configuration(description);
    stored.bytes = nvram.load("configuration", stored.bytes);
    return stored;
}

void Controller::finish(const Command& command, u16 status) {
    // The observer hears of the command before the host does.
    if (on_finish) on_finish(command, status);
    command.host->complete(command, status);
}

}  // namespace sim
