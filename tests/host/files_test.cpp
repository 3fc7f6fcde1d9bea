/*
 * Checks DOS paths, line ends and late write errors of `platform::File` within a scenario, and the
 * conversion of code page output for both encodings.
 */
#include "platform/files.h"

#include "host/code_page.h"
#include "tests/harness/scenario.h"

using namespace harness;
using platform::File;

namespace {

TEST(Files, AFloppyIsAFolderAndTextHasDosLineEnds) {
    Scenario scenario{"pc.drive_a = 'floppy'"};
    scenario.write_file("floppy/note", "a longer text from before");
    scenario.call([](sim::Machine&) {
        auto file = File::open("a:\\note", File::Mode::write_text);
        ASSERT_TRUE(file);
        file->write("one\ntwo");
        EXPECT_TRUE(file->close());
        EXPECT_EQ(platform::read_text_file("A:note"), "one\ntwo");
        // The scenario sets up drive A alone, so B cannot be opened even for writing.
        EXPECT_FALSE(File::open("B:note", File::Mode::write));
    });
    // The old text was longer, so leftovers of it would show here.
    EXPECT_EQ(scenario.read_file("floppy/note"), "one\r\ntwo");
}

TEST(Files, CloseReportsAnEarlierFailedWrite) {
    Scenario{}.call([](sim::Machine&) {
        auto file = File::open("/dev/full", File::Mode::write);
        // Linux lets this device be opened and fails the writes to it, so `close` has to bring the
        // error.
        ASSERT_TRUE(file);
        file->write("lost");
        EXPECT_FALSE(file->close());
    });
}

TEST(CodePage, NoEscapeByteGetsThrough) {
    // 0x9B is the cent sign in code page 437, but a raw 0x9B can start a terminal sequence just as
    // ESC [ does.
    EXPECT_EQ(convert_output("\x1B[2J\x9B\xC9\xCD\xBA\n", host::Encoding::utf8), "?[2J¢╔═║\n");
    EXPECT_EQ(convert_output("\x1B[2J\x9B\xC9\xCD\xBA\n", host::Encoding::ascii), "?[2J?+=|\n");
}

}  // namespace
