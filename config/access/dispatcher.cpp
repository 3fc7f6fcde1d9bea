/*
 * Routes commands to the functions of the bus a controller sits on, chosen from a table by the bus
 * in its entry. Commands, posts and polls go to the current controller, while the interrupt
 * switches name theirs. The entry's bus and slot must therefore be set before any call.
 */
#include "config/access/dispatcher.h"

#include "config/access/eisa.h"
#include "config/access/micro_channel.h"
#include "config/access/pci.h"
#include "config/access/scsi_attached.h"
#include "config/access/serial_attached.h"

namespace config {
namespace {

// A transport without a mailbox has only the first.
struct Transport {
    Status (*qcmd)(const Request&);
    // The defaults do nothing, so callers need no test for transports that lack these functions.
    void (*post_cmd)(int slot) = [](int) {};
    void (*read_sts)() = [] {};
    void (*qeli_dis)(u8 slot) = [](u8) {};
    void (*qeli_en)(u8 slot) = [](u8) {};
};

// In the order of Bus.
constexpr Transport kTransports[] = {
    {EISA_qcmd, EISA_post_cmd, EISA_read_sts, EISA_qeli_dis, EISA_qeli_en},
    {PCI_qcmd, PCI_post_cmd, PCI_read_sts, PCI_qeli_dis, PCI_qeli_en},
    {MC_qcmd, MC_post_cmd, MC_read_sts, MC_qeli_dis, MC_qeli_en},
    {SER_qcmd},
    {SCSI_qcmd},
};

const Transport& transport_of(int controller) { return kTransports[static_cast<int>(cltr[controller].bus)]; }

}  // namespace

Status qcmd(CommandCode opcode, Parameters parameters, std::span<u8> buffer) {
    return transport_of(curr_qel).qcmd({opcode, parameters, buffer});
}

void post_qcmd(int slot) { transport_of(curr_qel).post_cmd(slot); }
void poll_sts() { transport_of(curr_qel).read_sts(); }
// Passes on the slot, which each transport numbers in its own way, not the table index.
void qeli_dis(int controller) { transport_of(controller).qeli_dis(cltr[controller].slot); }
void qeli_en(int controller) { transport_of(controller).qeli_en(cltr[controller].slot); }

}  // namespace config
