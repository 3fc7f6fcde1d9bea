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

// A disk that a system drive has spans on is present in its entry. Were it not, the controller would
// keep the drive online on a disk that the grid shows dead. Entries counted by the targets of a
// controller with another number of them miss the disks that the drives name in just this way.
bool members_are_present(const CONFIG_IMAGE& image) {
    for (int position = 0; position < kMaxDevices; ++position)
        if (holds_sys_drive(image, position) && !image.devices[position].present) return false;
    return true;
}

}  // namespace

std::span<const u8> encode_backup(const Backup& backup, std::span<u8> buffer) {
    return format32 ? encode(NewerFile{backup.image}, backup.params, buffer)
                    : encode(OlderFile{old_config_copy(backup.image)}, backup.params, buffer);
}

std::optional<Backup> decode_backup(std::span<const u8> bytes) {
    const bool newer = format32 && bytes.size() > sizeof(OlderFile);
    const auto backup = newer ? decode<NewerFile>(bytes) : decode<OlderFile>(bytes);
    const bool valid = backup && !find_defect(backup->image) && members_are_present(backup->image) &&
                       std::ranges::all_of(backup->image.sys_drives(), has_enough_arms) &&
                       std::ranges::all_of(backup->image.sys_drives(), arms_agree);
    return valid ? backup : std::nullopt;
}

}  // namespace config
