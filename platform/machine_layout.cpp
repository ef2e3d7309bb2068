// The memory of a new machine, as the BIOS and DOS leave it after booting.
#include "platform/detail/machine_layout.h"

#include <algorithm>
#include <cstring>

#include "platform/detail/psp.h"
#include "platform/dos_process.h"
#include "platform/guest.h"

namespace lb::platform::detail {

namespace {

constexpr Offset kIretOff = 0xFF53;       // every vector points at an IRET in the ROM
constexpr Offset kInt2EHandler = 0x0150;  // inside the interpreter's resident code
constexpr std::uint16_t kLpt1Port = 0x378;

void BuildRom(Memory& m) {
  m.Write(Memory::Lin(kBiosSeg, kBiosSignatureOff), kBiosSignature, sizeof kBiosSignature - 1);
  m.Write(Memory::Lin(kBiosSeg, kBiosDateOff), kBiosDate, sizeof kBiosDate - 1);
  m.SetByte(kBiosSeg, kIretOff, 0xCF);
  // The reset vector: JMP F000:E05B.
  const std::uint8_t reset[] = {0xEA, 0x5B, 0xE0, 0x00, 0xF0};
  m.Write(Memory::Lin(kBiosSeg, 0xFFF0), reset, sizeof reset);
  m.SetByte(kBiosSeg, 0xFFFE, 0xFC);  // model byte: AT class
}

void BuildVectors(Memory& m) {
  for (int n = 0; n < 256; ++n) {
    m.SetWord(kIvtSeg, VectorOffset(std::uint8_t(n)), kIretOff);
    m.SetWord(kIvtSeg, VectorSegmentOffset(std::uint8_t(n)), kBiosSeg);
  }
  // The permanent interpreter hooks 2Eh; programs find it (and its PSP) through the vector.
  m.SetWord(kIvtSeg, VectorOffset(0x2E), kInt2EHandler);
  m.SetWord(kIvtSeg, VectorSegmentOffset(0x2E), dos::kInterpreterPsp);
}

std::uint32_t TicksAt(const std::string& start) {
  // "YYYY-MM-DD HH:MM:SS"; 1573040 ticks make a day.
  if (start.size() < 19) return 0;
  auto num = [&](std::size_t at) { return (start[at] - '0') * 10 + (start[at + 1] - '0'); };
  long seconds = num(11) * 3600L + num(14) * 60L + num(17);
  return std::uint32_t(seconds * 1573040L / 86400L);
}

void BuildBiosData(Memory& m, const MachineConfig& c) {
  BiosData& b = m.At<BiosData>(kBiosDataSeg);
  b = BiosData{};
  b.lpt_ports[0] = kLpt1Port;
  int floppies = 0;
  for (char l : {'A', 'B'})
    if (c.drives[std::size_t(l - 'A')].kind == DriveKind::Floppy) ++floppies;
  std::uint16_t eq = 0x4000;  // one printer
  if (floppies > 0) eq = std::uint16_t(eq | 0x0001 | ((floppies - 1) << 6));
  if (c.mouse) eq |= 0x0004;  // pointing device
  b.equipment = eq;
  b.memory_kb = 640;
  b.kbd_head = b.kbd_tail = offsetof(BiosData, kbd_buffer);
  m.SetWord(kBiosDataSeg, 0x80, offsetof(BiosData, kbd_buffer));       // buffer start
  m.SetWord(kBiosDataSeg, 0x82, offsetof(BiosData, kbd_buffer) + 32);  // buffer end
  b.timer_ticks = TicksAt(c.clock.start);
}

void BuildMcbChain(Memory& m, const MachineConfig& c) {
  const Segment psp = dos::kInterpreterPsp;
  std::uint16_t env_paras = std::uint16_t((c.env_size + 15) / 16);
  Segment env = Segment(kMasterEnvMcb + 1);
  Segment free_mcb = Segment(env + env_paras);
  WriteMcb(m, kFirstMcb, 'M', 0x0008, std::uint16_t(kInterpreterMcb - kFirstMcb - 1), "SC");
  WriteMcb(m, kInterpreterMcb, 'M', psp, kInterpreterParas, "COMMAND");
  WriteMcb(m, kMasterEnvMcb, 'M', psp, env_paras);
  WriteMcb(m, free_mcb, 'Z', 0, std::uint16_t(kMemoryEnd - free_mcb - 1));

  BuildPsp(m, psp, Segment(psp + kInterpreterParas), psp, env, "");
  std::size_t off = 0;
  std::size_t size = std::size_t(env_paras) * 16;
  for (const auto& s : DefaultEnvironment()) {
    if (off + s.size() + 2 > size) break;  // a tiny environment holds what fits
    m.Write(Memory::Lin(env, Offset(off)), s.c_str(), s.size() + 1);
    off += s.size() + 1;
  }
  // The rest, the empty string included, stays zero: the interpreter's block has no path.
}

}  // namespace

bool HasBiosSignature(const Memory& m) {
  return std::memcmp(m.Data() + Memory::Lin(kBiosSeg, kBiosSignatureOff), kBiosSignature,
                     sizeof kBiosSignature - 1) == 0;
}

std::vector<std::string> DefaultEnvironment() {
  return {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\LB;C:\\DOS", "PROMPT=$P$G"};
}

void BuildMemory(Memory& m, const MachineConfig& config) {
  m.Clear();
  BuildRom(m);
  BuildVectors(m);
  BuildBiosData(m, config);
  BuildMcbChain(m, config);
  SetupVideo(m, config.video);
}

void SetBiosTextMode(BiosData& b, std::uint8_t mode, int columns, int rows) {
  const bool mono = mode == 7;
  b.video_mode = mode;
  b.video_columns = std::uint16_t(columns);
  b.video_rows_minus1 = std::uint8_t(rows - 1);
  // Page size rounded up to whole KiB, as the BIOS gives 1000h for 80 x 25.
  b.video_page_bytes = std::uint16_t((columns * rows * 2 + 1023) / 1024 * 1024);
  b.video_page_offset = 0;
  b.active_page = 0;
  for (auto& p : b.cursor_pos) p = 0;
  b.cursor_start_line = mono ? 0x0B : 0x06;
  b.cursor_end_line = mono ? 0x0C : 0x07;
  b.crtc_port = mono ? 0x3B4 : 0x3D4;
  b.crt_mode_control = 0x29;
  b.char_height = mono ? 14 : 16;
  // Equipment word bits 4-5: initial video 11b monochrome, 10b 80-column colour, 01b 40.
  std::uint16_t video_bits = mono ? 0x30 : columns < 80 ? 0x10 : 0x20;
  b.equipment = std::uint16_t((b.equipment & ~0x30) | video_bits);
}

void SetupVideo(Memory& m, const VideoConfig& v) {
  bool mono = v.adapter == AdapterKind::Monochrome || v.adapter == AdapterKind::Hercules;
  SetBiosTextMode(m.At<BiosData>(kBiosDataSeg),
                  mono             ? 7
                  : v.columns < 80 ? 1
                                   : 3,
                  v.columns, v.rows);
  Segment seg = mono ? kMonoVideoSeg : kColorVideoSeg;
  for (Linear i = 0; i < 0x8000; i += 2) {
    m.SetByte(Memory::Lin(seg, 0) + i, ' ');
    m.SetByte(Memory::Lin(seg, 0) + i + 1, 0x07);
  }
}

}  // namespace lb::platform::detail
