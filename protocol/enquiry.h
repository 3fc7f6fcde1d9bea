// How a controller describes itself.
#pragma once

#include "protocol/integers.h"

// A firmware version is one word, so versions compare as numbers.
constexpr u16 firmware_version(u8 major, u8 minor) { return make_word(major, minor); }

// Reply of CMD_ENQUIRY, older firmware.
struct ENQUIRE {
    le32 n_sysdrvs;
    std::array<le32, 8> sdrvsiz;  // blocks
    le16 age_flash;
    u8 wbk_error_flag, free_chg_count;
    le16 fw_ver;
    u8 stby_rbld, max_iop;
    le32 n_offline, n_critical;
    le16 n_dead_devs;
    u8 n_trans_devs, misc_flags;
    std::array<le16, 36> dead_dev_list;
};
static_assert(sizeof(ENQUIRE) == 128);

// Reply of CMD_ENQUIRY3, newer firmware.
struct ENQUIRE3 {
    u8 n_sysdrvs;
    std::array<u8, 3> filler;
    std::array<le32, 32> sdrvsiz;  // blocks
    le16 age_flash;
    u8 wbk_error_flag, free_chg_count;
    le16 fw_ver;
    u8 stby_rbld, max_iop, n_offline, filler1;
    le16 event_data_seq_num;
    le32 n_critical;
    le16 n_dead_devs;
    u8 n_trans_devs, misc_flags;
    std::array<le16, 49> dead_dev_list;
};
static_assert(sizeof(ENQUIRE3) == 250);

inline constexpr u8 kAddCapacityFailed = 0xF4;  // in stby_rbld

struct FirmwareId {
    u8 major, minor, build, letter;
};

// Reply of CMD_ENQUIRY2, both generations.
struct ENQUIRE2 {
    le32 brd_hid;  // from the top byte down: bus, family, unused, model code
    FirmwareId eid;
    u8 int_level;
    std::array<u8, 3> rsvd2;
    u8 cfg_chns, act_chns, max_tgts, max_tag, max_sdrv, max_vdrv, max_span, span_algo;
    std::array<u8, 4> cf;
    le32 mem_size, cache_size, flash_size, nvram_size;
    le16 mem_type, clk_sp, mem_sp, hdw_sp;
    std::array<le16, 4> hd;
    u8 ar5limit, r5algo;
    std::array<u8, 2> al;
    le16 max_iop, max_sg, max_dp, max_iod, max_comb;
    u8 latency, wtmo, scsi_tmo, sked_thresh;
    le16 min_freelines;
    std::array<u8, 8> pm0;
    u8 rate_const, unit_size, on_unit, off_unit;
    std::array<u8, 8> pm1;
    le16 phy_size, log_size, max_blk, blk_fct, cl_size;
    u8 scsi_capability;
    std::array<u8, 5> ci;
    le16 firmware_build_num;
    u8 fault_mgmt_type;
    std::array<u8, 13> rsvd7;
};
static_assert(sizeof(ENQUIRE2) == 128);

// Bits of scsi_capability.
inline constexpr u8 kCapable20MHz = 0x04;
inline constexpr u8 kCapable40MHz = 0x08;

// Byte 1 of a board hardware id plays no part in telling boards apart.
constexpr u32 board_identity(u32 brd_hid) { return brd_hid & 0xFFFF00FF; }
