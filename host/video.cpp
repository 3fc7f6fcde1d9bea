// The BIOS video mode. There is one screen, whatever the mode is called.
#include "platform/bios.h"
#include "platform/display.h"
#include "sim/pc/pc.h"

u8 platform::video_mode() { return sim::pc().video_mode; }

void platform::set_video_mode(u8 mode) {
    sim::pc().video_mode = mode;
    clear_screen();
}
