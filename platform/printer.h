// LPT1: bytes written to it go into a host file; the machine can put it off line, out of paper
// or not connected, which fails the write with a critical error.
#pragma once

#include <cstdint>

#include "platform/dos_error.h"

namespace lb::platform::printer {

dos::ErrorCode WriteByte(std::uint8_t b);
std::uint8_t Status();  // INT 17h/02h status byte

}  // namespace lb::platform::printer
