// The three release programs, one after the other on one machine, as an administrator would use them.
#include "tests/system/tmux.h"

using namespace harness;

namespace {

TEST(Product, ConfigureInitializeTestAndUpgrade) {
    Scenario scenario;
    Tmux tmux{scenario};

    tmux.start("qel470cf");
    tmux.await("Firmware:  4.06-0-35");
    tmux.answer("Main Menu", "a");
    tmux.answer("Standby drive ?", "Down Enter");
    tmux.answer("Write Cache", "Enter");
    tmux.await("Available Capacity        = 3072 MB");
    tmux.answer("Press any key to return to Main Menu.", "Space");
    tmux.answer("<ESC> to Quit", "i");
    tmux.answer("<ESC> to QUIT", "1");
    tmux.answer("Simultaneous initialization", "Enter Escape");
    tmux.answer("<ESC> to QUIT", "2");
    tmux.answer("Choose YES to Initialize", "Down Enter");
    tmux.answer("Initialization completed successfully.", "Space");
    tmux.answer("<ESC> to Quit", "Escape");
    tmux.answer("Choose YES to EXIT", "Down Enter");
    tmux.await("status 0.");

    tmux.start("qel470dg -i devices");
    tmux.answer("DIAGNOSTICS MENU", "d");
    tmux.answer("Hard Disk I/O Test", "Down Down Enter");
    tmux.answer("Quick Test", "Enter");
    tmux.await("SCSI device at Channel 1 & Target 1 has no Bad Blocks.");
    tmux.answer("completed succesfully", "Space");
    tmux.answer("Hard Disk I/O Test", "Escape");
    tmux.answer("DIAGNOSTICS MENU", "Escape");
    tmux.await("status 0.");
    EXPECT_TRUE(scenario.read_file("devices").starts_with("\r\n 0:00 DSK SIM      SIM DISK"));

    // Through the launcher, to which a relative name must mean what it means here.
    std::filesystem::copy(QEL470_SOURCE_DIR "/build/release/bin/sample.ima", scenario.folder / "new.ima");
    tmux.start("'" QEL470_SOURCE_DIR "/run' qel470fl new.ima");
    tmux.answer("Program ? [Y/N]:", "y");
    tmux.await("Controller#0 successfully programmed");
    tmux.await("status 0.");

    // Only an initialised drive can be checked, so this also shows that the mark was kept.
    tmux.start("qel470cf");
    tmux.await("Firmware:  4.08-0-2");
    tmux.answer("Main Menu", "c");
    tmux.answer("2.Start Check", "1");
    tmux.answer("Sys Drv  0", "Enter Escape");
    tmux.answer("2.Start Check", "2");
    tmux.answer("automatic restoration", "Enter");
    tmux.answer("System drive found to be consistent.", "Space");
    tmux.answer("Main Menu", "F1");
    tmux.await("to browse help text area");
}

}  // namespace
