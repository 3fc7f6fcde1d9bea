// Controllers on the PCI bus: with I/O ports, with memory-mapped registers, or behind the 21285 bridge.
#pragma once

#include "config/access/request.h"
#include "config/access/table.h"

namespace config {

int PCI_init_qel(int count, Admit admit);
Status PCI_qcmd(const Request& request);
void PCI_post_cmd(int slot);
void PCI_read_sts();
void PCI_qeli_dis(u8 slot);
void PCI_qeli_en(u8 slot);

}  // namespace config
