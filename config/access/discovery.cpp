/*
 * Searches the buses one after another for controllers. Each scan gets the number found so far,
 * which is also the next free table index, and returns the new number. Every scan calls admit for
 * its candidates.
 */
#include "config/access/discovery.h"

#include "config/access/aspi.h"
#include "config/access/dispatcher.h"
#include "config/access/eisa.h"
#include "config/access/identify.h"
#include "config/access/micro_channel.h"
#include "config/access/pci.h"
#include "config/access/scsi_attached.h"
#include "config/access/serial_attached.h"
#include "config/options/options.h"

namespace config {
namespace {

// The controller's interrupt is off while it is questioned. A rejected candidate adds 0 to the
// count, so the next one overwrites its entry.
bool admit(int index, void (*read_quiet)(CLTR& candidate)) {
    qeli_dis(index);
    if (read_quiet) read_quiet(cltr[index]);
    cltr[index].present = enquire_qel(index) && size_qel(index);
    qeli_en(index);
    return cltr[index].present;
}

}  // namespace

int init_all_qel() {
    int count = EISA_init_qel(0, admit);
    count = PCI_init_qel(count, admit);
    count = MC_init_qel(count, admit);
    if (options.scan_serial) count = SER_init_qel(count, admit);
    if (SCSI_open_aspi()) count = SCSI_init_qel(count, admit);
    return count;
}

}  // namespace config
