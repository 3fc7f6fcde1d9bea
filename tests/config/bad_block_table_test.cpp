/*
 * Walks through the utility's bad block table screens as a user would, against a simulated
 * controller whose entries come from the machine text. One test compares the on-screen line and
 * the saved file for both tables; the other covers an empty table, paging, failed saves and a
 * refused read. Both choose Tools once and then go through view, which expects that menu to be
 * open.
 */
#include "tests/config/stories.h"

using namespace config_tests;

namespace {

// The entry belongs to the controller written last before it, so this text has to follow a
// controller() block. Without a table key it shows up in the rebuild table.
std::string bad_block(const std::string& keys) { return "[[controller.bad_block]]\n" + keys + '\n'; }

void view(User& user, std::string_view table) {
    user.choose("Bad Block Table");
    user.choose(table);
}

TEST(BadBlockTable, BothLayoutsOnTheScreenAndInTheFile) {
    const std::string stars = "\n     ***********************************************************";
    const std::string version = "\n     *                         Version 4.78-08                      *";
    // Screen line and file text are spelled out separately because their column spacing differs.
    // In the first case drive 9 is expected as 1 and target 10 as 2, their remainders by 8, and
    // 0xF1234567 as 4045620583, which a signed 32-bit print would turn negative.
    const struct {
        std::string machine, item, line, file;
    } cases[] = {
        {controller("pci-memory") + bad_block("drive = 9\nblock = 0xF1234567\nblocks = 65535\nat = '1:10'"),
         "View Rebuild BBT", "   1: 2     1      4045620583    65535",
         stars + "*\n     * TARLO Disk Array Controller - Configuration Utility      *" + version + stars +
             "\n\n     'REBUILD' BAD BLOCK TABLE OF :\n     =============================="
             "\n\n     2 Channel - 15 Target QEL470PH   #1 Firmware version 4.06\n"
             "\n\n  Chn:Tgt  SysDrv  Block Number  #Blocks\n  =======  ======  ============  =======\n"
             "    1: 2      1     4045620583    65535 \n"},
        {controller("mca", "slot = 2") +
             bad_block("table = 'write-back'\ndrive = 7\nblock = 0x3FFFFFF\nblocks = 8"),
         "View Write Back BBT", "        7           67108863           8",
         stars + "*\n     *        TARLO Disk Array Controller - Configuration Utility         *" + version +
             stars +
             "\n\n     'WRITE BACK' BAD BLOCK TABLE OF :\n     ================================="
             "\n\n     2 Channel -  7 Target  QEL470M in Slot 3  Firmware version 2.42\n"
             "\n\n     System Drive   Block Number    # Blocks\n     ============   ============    ========\n"
             "           7           67108863           8 \n"},
    };
    for (const auto& test : cases) {
        Scenario scenario{test.machine};
        scenario.run(config::main, [&](User& user) {
            user.choose("Tools");
            view(user, test.item);
            user.see(test.line);
            acknowledge(user, "End of Bad Block Table. Press any key to continue.");
            save_as(user, "table.txt");
            acknowledge(user, "Saved Bad Block Table to file.");
            user.see_no("View Bad Block Table");
        });
        EXPECT_EQ(scenario.read_file("table.txt"), with_crlf(test.file));
    }
}

TEST(BadBlockTable, PagesByTenAndTellsOfEveryFailure) {
    std::string machine = controller("pci-memory");
    for (int i = 1; i <= 20; ++i) machine += bad_block("block = " + std::to_string(7000 + i));
    Scenario{machine}.run(config::main, [](User& user) {
        user.choose("Tools");
        view(user, "View Write Back BBT");
        acknowledge(user, "There are no bad block entries.");
        // An empty table ends without offering a save.
        user.see_no("Enter File Name");

        // /dev/full can be opened but fails on writing, while the missing folder keeps the file
        // from being created, so each name reaches its own message.
        for (const auto& [name, complaint] : {std::pair{"/dev/full", "Error in writing to file."},
                                              {"no/such/folder", "Cannot save the Bad Block Table"}}) {
            view(user, "View Rebuild BBT");
            // 7010 is the tenth entry and closes the first page, so 7011 may appear only after a
            // key press.
            user.see_no("7011");
            acknowledge(user, "7010");
            acknowledge(user, "7020");
            acknowledge(user, "End of Bad Block Table.");
            save_as(user, name);
            acknowledge(user, complaint);
        }
        // Set after the loop, whose passes need the table to be readable.
        refuse(user, CMD_READBBT, 0x0100);
        view(user, "View Rebuild BBT");
        user.see("Error in reading bad block table from adapter.");
    });
}

}  // namespace
