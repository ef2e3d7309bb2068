// Host access to heap blocks: needs the loaded machine, which the allocator itself does not.
#include "platform/machine.h"
#include "runtime/heap.h"

namespace lb::runtime {

std::uint8_t* HostPointer(platform::FarPtr p) {
  return platform::mem().Data() + p.ToLinear();
}

}  // namespace lb::runtime
