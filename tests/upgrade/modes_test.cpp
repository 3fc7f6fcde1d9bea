/*
 * Runs the upgrade program on simulated machines and checks its exit status, its text, whether it
 * halts and which flash chips changed. Each test sets up a Scenario, writes image files into it
 * and passes a command line to upgrade::main; the callback then types the operator's keys and
 * checks the result. Most tests walk a table whose rows pair arguments and keys with the expected
 * end. In these rows 1 stands for a bad option or a board that cannot be flashed, 2 for files that
 * are refused, 3 for an operator who did not agree and 4 for no controller to work on.
 */
#include <sys/stat.h>

#include "tests/upgrade/flashing.h"

namespace {

constexpr const char* kTwoBoards = "controller = [{ attach = 'pci-memory' }, { attach = 'bridge' }]";

// The tests use this one small record for boards of every kind, so when it is not flashed the
// cause lies in the options, the keys or the board, not in a device ID.
std::string any_board() { return record(bcu, 0, {2, 0}, "fits every board"); }

// A board with a descriptor table, an older one and a bridge, each with the -v text that its firmware takes
// and the default file name that follows from it.
const struct {
    const char* attach;
    const char* version;
    const char* default_file;
} kKinds[] = {{"pci-memory", "-v4", "fwph.4"}, {"eisa", "-v2", "fw3.2"}, {"bridge", "-v5", "Unknown.5"}};

// Neither a finished upgrade nor a failed command: no halt, and no request to power-cycle.
void expect_no_halt(User& user, int status) {
    EXPECT_EQ(user.exit_status(), status);
    EXPECT_FALSE(user.halted() || user.printed("Hardware error") || user.printed("Please cycle power"));
    EXPECT_TRUE(flash_untouched(user));
}

TEST(Start, ShowsTheBannerAndNeedsAController) {
    // Without a PCI BIOS no controller is found. The three texts come from the start, middle and
    // end of one output, so expect_end looks for its text anywhere; tests that need it at the very
    // end also check ends_with.
    Scenario{"pc.pci_bios = false"}.run(upgrade::main, [](User& user) {
        expect_end(user, 4,
                   "═╗\n║ QEL470 Firmware Upgrade Utility V4.21  (Jul 29 1998)                       ║\n╠═");
        expect_end(user, 4,
                   "\n║ FL -c ctrl=img1,img2, ... ; ctrl is QEL number(0 based), or allctl to flash║\n");
        expect_end(user, 4, "═╝\nNo PCI Bios.\nNo Tarlo Disk Array Controllers Found\n");
    });
}

TEST(Start, WithOnlyBlankBoardsNoUpgradeOfAllControllersSucceeds) {
    Scenario scenario{one_board("bridge-blank")};
    scenario.write_file("f", any_board());
    // These are the ways that pick no single controller: prompts, a file name, a version and
    // allctl. The file itself is good, so status 4 comes from the board alone.
    for (const platform::Arguments& arguments : {platform::Arguments{}, {"f"}, {"-v5"}, {"-callctl=f"}})
        scenario.run(upgrade::main, arguments, [](User& user) { expect_end(user, 4, "only by its number"); });
}

TEST(Options, AreHandledInTheirOrder) {
    const std::string long_name(200, 'n');
    const struct {
        // The order decides the outcome. -qsilent ahead of a file name needs no keys, but behind
        // -c0=f it comes too late to stop the question. After -- the text -f is a file name.
        // 4294967296 is 2 to the power of 32, which would turn into controller 0 if cut to 32
        // bits; it has to be refused as -1 instead.
        platform::Arguments arguments;
        const char* typed;
        int status;
        // Flashing is all or nothing within a list: in -c0=f,missing the first file is good, yet
        // the flash stays untouched.
        bool flashed;
        std::string text;
    } cases[] = {
        {{"-x", "-r1", "-Q", "SILENT", "f", "surplus"}, "", 0, true, "program : illegal option --  x\n"},
        {{"-q", "loud", "--", "-f"}, "y", 0, true, "Reading file -f,"},
        {{"-c"}, "f\ny", 0, true, "\nEnter filename for Controller#0: "},
        {{"-c0=f", "-qsilent"}, "n", 3, false, "OK ? [Y/N]:n\n... No controller has been flashed"},
        {{"-c0=f", "-dq"}, "yy", 0, true, "Controller 0 has been Upgraded.\n\nInformation about the flash"},
        {{"-c0=" + long_name}, "yy", 0, true, "Reading file " + long_name + ','},
        {{"-c0=empty"}, "", 2, false, "No image file to flash\n... No controller has been flashed"},
        {{"-c0=f,missing"}, "", 2, false, "Cannot Open the file missing\n\nQEL470FL File I/O Error: 14\n"},
        {{"-c1=f"}, "", 1, false, "-c option. qel=1 wrong selection\nError: CtrlOption failed\n"},
        {{"-c4294967296=f"}, "", 1, false, "qel=-1 wrong selection"},
        {{"-b", "x", "f"}, "", 1, false, "-b option not working yet...\n"},
        {{"-qsilent", "missing"}, "", 2, false, "missing\n\n\nERROR ! Failed to program Controller#0.\n"},
    };
    for (const auto& c : cases) {
        Scenario scenario;
        // The list needs a single element type, hence c_str() beside the literals; the loop
        // variable turns each back into a string.
        for (const std::string name : {"f", "-f", long_name.c_str()}) scenario.write_file(name, any_board());
        scenario.write_file("empty", "");
        scenario.run(upgrade::main, c.arguments, [&](User& user) {
            user.type(c.typed);
            expect_end(user, c.status, c.text);
            EXPECT_EQ(!flash_untouched(user), c.flashed);
        });
    }
}

TEST(Options, BDoesNothingSoItIsNoSuccessUnlessACBesideItHasFlashed) {
    constexpr const char* kB = "-b option not working yet...\n";
    const std::string blank_only = one_board("bridge-blank");
    const struct {
        // Position matters for -b as well. In "f -b x" the file name comes first and is flashed
        // with status 0, while in "-b x f" the run ends with 1 and the file is never used.
        platform::Arguments arguments;
        // A -c list on a working board asks twice, once about the files and once before the
        // controller is flashed, so "yn" stops at the second question with status 3. The blank
        // board asks only once.
        const char* typed;
        int status;
        bool halted, flashed;
        std::string text;  // how the run ends
        std::string machine = "";
    } cases[] = {
        {{"-b", "x"}, "", 1, false, false, kB},
        {{"-qsilent", "-bx", "-by"}, "", 1, false, false, "yet...\n-b option not working yet...\n"},
        {{"-b", "x", "f"}, "", 1, false, false, kB},
        {{"-b", "x", "-v4"}, "", 1, false, false, kB},
        {{"-v4", "-b", "x"}, "", 1, false, false, kB},
        {{"-r1", "-b", "x", "-Qsilent", "f"}, "", 1, false, false, kB},
        {{"f", "-b", "x"}, "y", 0, true, true, "successfully programmed\n\n\n\nPlease cycle power"},
        {{"-b", "x", "-c0=f"}, "yy", 0, true, true, "Upgraded.\n\n\nPlease cycle power"},
        {{"-c0=f", "-b", "x"},
         "yy",
         0,
         true,
         true,
         "Upgraded.\n" + std::string{kB} + "\n\nPlease cycle power"},
        {{"-b", "x", "-c0=empty"}, "", 2, false, false, "to flash\n... No controller has been flashed"},
        {{"-b", "x", "-c0=f"}, "n", 3, false, false, "OK ? [Y/N]:n\n... No controller has been flashed"},
        {{"-b", "x", "-c0=f"}, "yn", 3, false, false, "\n... This controller has not been flashed"},
        {{"-b", "x", "-c1=f"},
         "",
         1,
         false,
         false,
         "-c option. qel=1 wrong selection\nError: CtrlOption failed\n"},
        {{"-b", "x", "-qsilent", "-d"}, "", 0, false, false, "Diagnostics: Ver 1.00-01 Released"},
        {{"-b", "x", "f"}, "", 1, false, false, kB, blank_only},
        {{"-b", "x"}, "", 1, false, false, kB, blank_only},
        {{"-b", "x", "-callctl=f"},
         "",
         4,
         false,
         false,
         "only by its number, with the -c option.\n",
         blank_only},
        {{"-b", "x", "-c0=whole"}, "y", 0, true, true, "Upgraded.\n\n\nPlease cycle power", blank_only},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(&c - cases);
        Scenario scenario{c.machine};
        // fwph.4 is the name that -v4 leads to on this board. It exists, so the -v4 cases fail
        // because of -b and not for want of a file.
        for (const char* name : {"f", "fwph.4"}) scenario.write_file(name, any_board());
        scenario.write_file("empty", "");
        scenario.write_file("whole", blank_board());
        scenario.run(upgrade::main, c.arguments, [&](User& user) {
            user.type(c.typed);
            expect_end(user, c.status, c.text);
            EXPECT_EQ(user.halted(), c.halted);
            // A failed run must end with the text. A successful one need only contain it, because
            // the halt message or the flash listing goes on behind it.
            EXPECT_TRUE(c.status == 0 || user.output().ends_with(c.text)) << c.text;
            EXPECT_EQ(!flash_untouched(user), c.flashed);
        });
    }
}

TEST(Options, AVersionTextThatFillsItsFieldEndsThere) {
    Scenario scenario;
    // The version text takes 64 bytes from offset 24, so it ends at 88, where the device ID
    // begins. With all 64 filled there is no terminating zero, and printing that ran on would show
    // the ID bytes before the comma.
    scenario.write_file("f", record(bios, 0x10, {1, 0}, "x").replace(24, 64, 64, 'v'));
    scenario.run(upgrade::main, {"-c0=f"}, [](User& user) {
        EXPECT_TRUE(user.printed("File Info: " + std::string(64, 'v') + ", for PCI Device ID: 0x10\n"));
    });
}

TEST(Modes, ARefusedFileEndsTheRunWithTwoInEveryModeOnEveryBoard) {
    // Empty contents mark the file that is not to be written. The second is shorter than a
    // 512-byte header, and the third is a well-formed record with a device ID that none of these
    // boards has.
    const std::pair<const char*, std::string> files[] = {
        {"missing", ""},
        {"too small", std::string(100, 'x')},
        {"for no board", record(firmware, 0x11, {5, 0}, "x")}};
    for (const auto& kind : kKinds) {
        // The four ways to name a file: on the command line, at the prompt, through a version and
        // with -c.
        const std::pair<platform::Arguments, const char*> modes[] = {
            {{"f"}, ""}, {{}, "f\n"}, {{kind.version}, ""}, {{"-c0=f"}, "y"}};
        for (const auto& [what, contents] : files) {
            Scenario scenario{one_board(kind.attach)};
            // Both names are written because the version mode opens the default file and the other
            // three open f.
            if (!contents.empty())
                for (const char* name : {"f", kind.default_file}) scenario.write_file(name, contents);
            for (const auto& [arguments, typed] : modes) {
                SCOPED_TRACE(std::string{kind.attach} + ", " + what + ", " +
                             (arguments.empty() ? "prompted" : arguments.front()));
                scenario.run(upgrade::main, arguments, [&](User& user) {
                    // Some of these runs are over before they ask anything, and keys may only go
                    // to a run that still waits.
                    if (!user.exit_status()) user.type(typed);
                    expect_no_halt(user, 2);
                });
            }
        }
    }
}

TEST(Modes, ANameThatIsNoRegularFileIsRefusedLikeAMissingOne) {
    for (const auto& kind : kKinds) {
        Scenario scenario{one_board(kind.attach)};
        std::filesystem::create_directory(scenario.folder / "folder");
        // Opening a FIFO for reading normally blocks until something opens it for writing, so a
        // program that did not check the kind of file first would hang here.
        ASSERT_EQ(mkfifo((scenario.folder / "fifo").c_str(), 0600), 0);
        for (const std::string name : {"folder", "fifo"}) {
            for (const std::string& argument : {name, "-c0=" + name}) {
                SCOPED_TRACE(std::string{kind.attach} + ", " + argument);
                scenario.run(upgrade::main, {argument}, [&](User& user) {
                    // No key is typed, so the refusal has to come before the first question, with
                    // -c as well.
                    expect_no_halt(user, 2);
                    EXPECT_TRUE(user.printed("Cannot Open the file " + name + "\n"));
                });
            }
        }
    }
}

TEST(Modes, ACThatFlashesNothingIsNoSuccess) {
    const struct {
        // The text behind -c. No names, only empty names and only empty files all count as nothing
        // to flash and give 2; a good file that the operator turns down gives 3.
        const char* value;
        const char* typed;
        int status;
        const char* text;
    } cases[] = {
        {"0=", "", 2, "-c option. No image file to flash\n... No controller has been flashed"},
        {"allctl=,,", "", 2, "-c option. No image file to flash\n... No controller has been flashed"},
        {"0=empty,empty", "", 2, "-c option. No image file to flash\n... No controller has been flashed"},
        {"0=f", "n", 3, "Are all of the above files are OK ? [Y/N]:n\n... No controller has been flashed"},
    };
    for (const auto& kind : kKinds) {
        // One scenario serves all the cases, which works because none of them may change the
        // flash.
        Scenario scenario{one_board(kind.attach)};
        scenario.write_file("f", any_board());
        scenario.write_file("empty", "");
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string{kind.attach} + ", " + c.value);
            scenario.run(upgrade::main, {std::string{"-c"} + c.value}, [&](User& user) {
                user.type(c.typed);
                expect_no_halt(user, c.status);
                EXPECT_TRUE(user.output().ends_with(c.text)) << c.text;
            });
        }
    }
}

// A list that flashes nothing ends nothing: the options behind it run, and only a run that then ends in
// the halt with nothing flashed takes the status of the first such list.
TEST(Modes, ACThatFlashesNothingLetsTheOptionsAfterItRun) {
    const std::string halt = "\n\nPlease cycle power (preferred) or Reset the system......\n";
    const std::string nothing = "... No controller has been flashed";
    // Stands for a run that ends without the halt and leaves both boards untouched. Otherwise the
    // column holds the number of the one controller that is flashed.
    constexpr int kNone = -1;
    const struct {
        platform::Arguments arguments;
        const char* typed;  // a blank board is asked one question fewer
        // The first list that flashed nothing sets the status: "-c0= -c1=g" with n gives 2
        // although the second list was turned down, and "-c0=f -c1=" with n gives 3. Once a board
        // has been flashed the run halts with 0, even if a later list does nothing. A wrong
        // selection or a failed -i gives 1 in any case.
        int status, flashed;
        std::string text;  // how the run ends
    } cases[] = {
        {{"-c0=f", "-c1=g"}, "nyy", 0, 1, "Controller 1 has been Upgraded.\n" + halt},
        {{"-c0=", "-c1=g"}, "yy", 0, 1, "Controller 1 has been Upgraded.\n" + halt},
        {{"-callctl=empty", "-c1=g"}, "yy", 0, 1, "Controller 1 has been Upgraded.\n" + halt},
        {{"-c0=f", "-c1=g"}, "yyn", 0, 0, "OK ? [Y/N]:n\n" + halt},
        {{"-c0=f", "-c1="}, "yy", 0, 0, "No image file to flash\n" + halt},
        {{"-c0=f", "-d"}, "nab", 0, kNone, "Information about the flash for controller: 1, "},
        {{"-c0=", "-qsilent", "-d"}, "", 0, kNone, "Information about the flash for controller: 0, "},
        {{"-c1=g", "-i0=show"}, "n", 0, kNone, "I2O Bit is disabled for Controller 0\n"},
        {{"-c1=g", "-i0=bad"}, "n", 1, kNone, "Controller 0 : I2O bit could not be accessed.\n"},
        {{"-c0=f", "-c1=g"}, "nn", 3, kNone, "OK ? [Y/N]:n\n" + nothing},
        {{"-c0=f", "-c1="}, "n", 3, kNone, "No image file to flash\n" + nothing},
        {{"-c0=", "-c1=g"}, "n", 2, kNone, "OK ? [Y/N]:n\n" + nothing},
        {{"-c0=f", "-b", "x"}, "n", 3, kNone, "-b option not working yet...\n" + nothing},
        {{"-c0=f", "-c2=f"}, "n", 1, kNone, "qel=2 wrong selection\nError: CtrlOption failed\n"},
    };
    // The second board has a flash table, once as a working bridge and once blank.
    const std::pair<std::string, std::string> machines[] = {
        {kTwoBoards, any_board()},
        {"controller = [{ attach = 'pci-memory' }, { attach = 'bridge-blank' }]", blank_board()}};
    for (const auto& [machine, second_image] : machines) {
        for (const auto& c : cases) {
            SCOPED_TRACE(machine + ", case " + std::to_string(&c - cases));
            Scenario scenario{machine};
            scenario.write_file("f", any_board());
            // The second board gets an image of its own kind, since a blank one needs more than
            // the small record.
            scenario.write_file("g", second_image);
            scenario.write_file("empty", "");
            scenario.run(upgrade::main, c.arguments, [&](User& user) {
                // Keys go in one at a time and only while the run lasts, so the last key of "nyy"
                // is simply left over on the blank board.
                for (const char key : std::string_view{c.typed})
                    if (!user.exit_status()) user.type({&key, 1});
                // The display is the last option in its cases and prints more behind the expected
                // text, so the end of the output is not compared there.
                const bool displayed = c.arguments.back() == "-d";
                // -d lists the working bridge, not a blank board.
                if (!displayed || machine == kTwoBoards) expect_end(user, c.status, c.text);
                EXPECT_EQ(user.exit_status(), c.status);
                EXPECT_EQ(user.halted(), c.flashed != kNone);
                EXPECT_TRUE(displayed || user.output().ends_with(c.text)) << c.text;
                // Each board is checked by itself, so flashing the wrong one, or both, fails the
                // case.
                EXPECT_EQ(!flash_untouched(user, 0), c.flashed == 0);
                EXPECT_EQ(!flash_untouched(user, 1), c.flashed == 1);
            });
        }
    }
}

TEST(Modes, AllctlStopsAtTheFirstControllerThatRefuses) {
    Scenario scenario{kTwoBoards};
    scenario.write_file("f", any_board());
    scenario.run(upgrade::main, {"-qsilent", "-cALLCTL=f"}, [](User& user) {
        expect_end(user, 0,
                   "Controller 1 has been Upgraded.\nAll the selected Controllers have been Upgraded.\n");
    });

    // The older board comes first and refuses the record. The bridge behind it would take the same
    // file, as the first half shows, so its untouched flash proves that the run stopped.
    Scenario mixed{"controller = [{ attach = 'eisa' }, { attach = 'bridge' }]"};
    mixed.write_file("f", any_board());
    mixed.run(upgrade::main, {"-qsilent", "-callctl=f"}, [](User& user) {
        expect_end(user, 2, "Single EEPROM Version Controller 0 was not Upgraded.\n");
        EXPECT_TRUE(flash_untouched(user, 1));
    });
}

TEST(Modes, AVersionNamesTheFilesAndItsFirstDigitMustMatch) {
    Scenario scenario{R"(controller = [{ attach = "pci-memory", firmware = "5.00", board_id = 0x03027714 },
                                       { attach = "bridge" }, { attach = "mca" }])"};
    // Everything behind -v becomes the file's extension, but only its first digit is compared with
    // the firmware: 5 fits "5.00" on the first board.
    scenario.write_file("fwpfn0.5-and-a-long-text", any_board());
    scenario.write_file("Unknown.5-and-a-long-text", any_board());
    scenario.run(upgrade::main, {"-qsilent", "-v5-and-a-long-text"}, [](User& user) {
        // The third board's firmware does not match, which gives 1, yet the two boards before it
        // have been flashed and stay so.
        expect_end(user, 1, "Controller#1 successfully programmed\n\n Controller#2 can not be flashed.");
        EXPECT_FALSE(flash_untouched(user, 0) || flash_untouched(user, 1));
    });
    // With a matching digit the same kind of board gets as far as opening its default file, and
    // the run fails with 2 because that file does not exist.
    Scenario{one_board("mca")}.run(upgrade::main, {"-v2"}, [](User& user) {
        expect_end(user, 2, "File I/O Error: 20\nOpen operation failed on File: fwmo.2\n");
    });
}

TEST(Modes, TheOperatorIsAskedForWhatTheCommandLineLacks) {
    const struct {
        platform::Arguments arguments;
        // Spaces around a name are dropped, and "1x", "-1" and "2" are all passed over as
        // controller numbers. In the second case 1 and f then flash the bridge, y confirms,
        // another y asks for one more board, and "0 f" with y does the first.
        const char* typed;
        int status;
        // Counts different boards, not runs: the third case flashes controller 0 twice and still
        // must not report that both are done.
        bool all_programmed;
        const char* text;
    } cases[] = {
        {{"f"}, "y\n f \ny", 0, true, "\nEnter filename for Controller#1: "},
        {{}, "1x -1 2\n1\nf\nyy0 f\ny", 0, true, "0 to 1 : \rEnter filename for Controller#1 [Unknown.] :  "},
        {{}, "0 f\nyy0 f\ny", 0, false, "Controller#0 successfully programmed\n\n\nPlease cycle power"},
        {{}, "0 f\nyn", 0, false, "\rEnter filename for Controller#0 [fwph.] :  "},
        {{}, "0 f\ny", 0, false, "\nUpgrade another controller ? [Y/N]: \n\nPlease cycle power"},
        {{}, "0 f\n", 3, false, "\n... This controller has not been flashed"},
        {{}, "0\n", 3, false, "Enter filename"},
        {{}, "", 3, false, "\n\nSelect Controller (0 to 1)        :  "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Scenario scenario{kTwoBoards};
        scenario.write_file("f", any_board());
        scenario.run(upgrade::main, c.arguments, [&](User& user) {
            user.type(c.typed);
            // Input that ends at a question counts as a no. That gives 3 if nothing was flashed,
            // but 0 and the usual halt if a controller already was.
            if (!user.exit_status()) user.end_input();
            expect_end(user, c.status, c.text);
            EXPECT_EQ(user.printed("\nAll Controllers(2) have been successfully programmed\n"),
                      c.all_programmed);
            // Controller 1 is reached only in the cases that program both boards, so its flash
            // must change in exactly those.
            EXPECT_EQ(!flash_untouched(user, 1), c.all_programmed);
        });
    }
}

}  // namespace
