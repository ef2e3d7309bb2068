// How a new machine's memory is laid out: the BIOS ROM signature, the interrupt vectors, the
// BIOS data area, the MCB chain with the command interpreter and its master environment, and
// the screen.
#pragma once

#include <string>
#include <vector>

#include "platform/guest.h"
#include "platform/machine.h"
#include "platform/memory.h"

namespace lb::platform::detail {

// The chain: a DOS block, the interpreter's block (its PSP is dos::kInterpreterPsp), the
// master environment, then free memory up to 640 KB.
inline constexpr Segment kFirstMcb = 0x0700;
inline constexpr Segment kInterpreterMcb = 0x0800;
inline constexpr std::uint16_t kInterpreterParas = 0x00FF;
inline constexpr Segment kMasterEnvMcb = kInterpreterMcb + 1 + kInterpreterParas;  // 0900h
inline constexpr Segment kMemoryEnd = 0xA000;  // first segment past conventional memory
static_assert(kMasterEnvMcb == 0x0900);

// Our BIOS says who it is at F000:E000; an image without it comes from somewhere else.
inline constexpr Segment kBiosSeg = 0xF000;
inline constexpr Offset kBiosSignatureOff = 0xE000;
inline constexpr char kBiosSignature[] = "LANTERNBROOK PC";
inline constexpr Offset kBiosDateOff = 0xFFF5;
inline constexpr char kBiosDate[] = "12/31/26";

bool HasBiosSignature(const Memory& m);

// The master environment's strings of a new machine.
std::vector<std::string> DefaultEnvironment();

// Builds the whole image of a new machine from its settings.
void BuildMemory(Memory& m, const MachineConfig& config);

// The BIOS data of a text mode: mode (7 is monochrome), size, page, cursor, CRTC port and
// the equipment word's video bits.
void SetBiosTextMode(BiosData& b, std::uint8_t mode, int columns, int rows);

// The BIOS side of the settings' text mode, and the screen cleared to blanks on attribute 07h.
void SetupVideo(Memory& m, const VideoConfig& video);

}  // namespace lb::platform::detail
