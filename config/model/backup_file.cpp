#include "config/model/backup_file.h"

#include "config/model/sizes.h"
#include "config/model/validation.h"

namespace config {
namespace {

template <typename Configuration, u32 kSignature>
struct FileLayout {
    static constexpr std::size_t kWithoutParams = sizeof(Configuration) + sizeof(le32);

    Configuration configuration;
    le32 signature = kSignature;
    CTRL_PARAMS params;
    le32 second_signature = kSignature;

    bool is_signed() const { return signature == kSignature && second_signature == kSignature; }
};

using NewerFile = FileLayout<CONFIG_IMAGE, 0x33CCAA55>;
using OlderFile = FileLayout<OLD_CONFIG, 0x55AACC33>;
static_assert(sizeof(NewerFile) == kLongestBackup && sizeof(OlderFile) == 3856);

template <typename File>
std::span<const u8> encode(File file, const std::optional<CTRL_PARAMS>& params, std::span<u8> buffer) {
    if (params) file.params = *params;
    const auto bytes = buffer.first(params ? sizeof file : File::kWithoutParams);
    std::copy_n(bytes_of(file).begin(), bytes.size(), bytes.begin());
    return bytes;
}

CONFIG_IMAGE image_in(const NewerFile& file) { return file.configuration; }
CONFIG_IMAGE image_in(const OlderFile& file) { return old_config_copy(file.configuration); }

template <typename File>
std::optional<Backup> decode(std::span<const u8> bytes) {
    File file{};
    const bool has_params = bytes.size() == sizeof file;
    if (!has_params && bytes.size() != File::kWithoutParams) return std::nullopt;
    std::ranges::copy(bytes, bytes_of(file).begin());
    if (!file.is_signed()) return std::nullopt;
    return Backup{image_in(file), has_params ? std::optional{file.params} : std::nullopt};
}

// A stripe needs as many blocks on each disk, and the newer form has one first block for them all.
bool arms_agree(const SYS_DRIVE& drive) {
    const SD_ARM& first = drive.arms[0];
    for (const SD_ARM& arm : std::span{drive.arms}.first(drive.vdrives))
        for (int j = 0; j < first.span_count; ++j)
            if (arm.spans[j].blocks != first.spans[j].blocks ||
                (format32 && arm.spans[j].first_block != first.spans[j].first_block))
                return false;
    return true;
}

// A file may give a level to too few disks for it, and the controller would take its word.
bool has_enough_arms(const SYS_DRIVE& drive) { return drive.vdrives >= least_arms(raid_level(drive.raid)); }

// Drives name their disks by channel and target, but the newer form counts its device entries by the
// targets of the controller that it came from. With another number here, they fall on the wrong disks.
bool entries_are_shifted(const CONFIG_IMAGE& image) {
    bool member_without_entry = false, online_outside_drives = false;
    for (int position = 0; position < kMaxDevices; ++position) {
        const P_D_E& entry = image.devices[position];
        const bool member = holds_sys_drive(image, position);
        member_without_entry |= member && !entry.present;
        online_outside_drives |= !member && entry.present && entry.status == ONL;
    }
    return member_without_entry && online_outside_drives;
}

}  // namespace

std::span<const u8> encode_backup(const Backup& backup, std::span<u8> buffer) {
    return format32 ? encode(NewerFile{backup.image}, backup.params, buffer)
                    : encode(OlderFile{old_config_copy(backup.image)}, backup.params, buffer);
}

std::optional<Backup> decode_backup(std::span<const u8> bytes) {
    const bool newer = format32 && bytes.size() > sizeof(OlderFile);
    const auto backup = newer ? decode<NewerFile>(bytes) : decode<OlderFile>(bytes);
    const bool valid = backup && !find_defect(backup->image) && !entries_are_shifted(backup->image) &&
                       std::ranges::all_of(backup->image.sys_drives(), has_enough_arms) &&
                       std::ranges::all_of(backup->image.sys_drives(), arms_agree);
    return valid ? backup : std::nullopt;
}

}  // namespace config
