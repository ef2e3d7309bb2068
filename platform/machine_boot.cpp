// A machine started afresh: what survives a power cycle (the disks and the settings) and what
// does not (memory, current directories).
#include "platform/detail/disk_usage.h"
#include "platform/detail/machine_layout.h"
#include "platform/machine.h"

namespace lb::platform {

void RebootMachine() {
  MachineConfig& c = machine().config;
  detail::BuildMemory(mem(), c);
  char boot = 0;
  for (std::size_t i = 0; i < c.drives.size(); ++i) {
    DriveConfig& d = c.drives[i];
    d.current_dir.assign(1, '\\');  // the root (assigned so, GCC 12 warns falsely on "\\")
    if (!boot && d.kind == DriveKind::Fixed) boot = char('A' + i);
  }
  c.current_drive = boot ? boot : 'A';
  // A DOS that boots reads its disks afresh: files changed in place from the host count now.
  dos::detail::DrivesChangedOutside();
}

}  // namespace lb::platform
