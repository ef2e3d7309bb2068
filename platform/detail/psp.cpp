/*
 * Lays out two DOS structures directly in guest memory: a program's 256-byte prefix and the header
 * in front of a memory block. Both functions reset the old contents before setting fields.
 * BuildPsp copies three interrupt vectors, so the vector table must be filled before it runs.
 */
#include "platform/detail/psp.h"

#include <algorithm>

#include "platform/guest.h"

namespace lb::platform::detail {

namespace {
constexpr std::uint8_t kFirstHandles[] = {0x01, 0x01, 0x01, 0x00, 0x02};  // CON CON CON AUX PRN
}

void BuildPsp(Memory& m, Segment psp, Segment memory_top, Segment parent, Segment env,
              std::string_view tail) {
  m.Fill(Memory::Lin(psp, 0), 256, 0);
  Psp& p = m.At<Psp>(psp);
  p.int20[0] = 0xCD;
  p.int20[1] = 0x20;
  p.memory_top_seg = memory_top;
  // Terminate, Ctrl-Break and critical-error addresses as they were at the start.
  p.terminate_vector = std::uint32_t(m.Word(kIvtSeg, VectorOffset(0x22))) |
                       std::uint32_t(m.Word(kIvtSeg, VectorSegmentOffset(0x22))) << 16;
  p.ctrl_break_vector = std::uint32_t(m.Word(kIvtSeg, VectorOffset(0x23))) |
                        std::uint32_t(m.Word(kIvtSeg, VectorSegmentOffset(0x23))) << 16;
  p.critical_vector = std::uint32_t(m.Word(kIvtSeg, VectorOffset(0x24))) |
                      std::uint32_t(m.Word(kIvtSeg, VectorSegmentOffset(0x24))) << 16;
  p.parent_psp = parent;
  // FFh marks a closed handle; the copy below then opens handles 0 to 4.
  std::fill(std::begin(p.handle_table), std::end(p.handle_table), std::uint8_t(0xFF));
  std::copy(std::begin(kFirstHandles), std::end(kFirstHandles), p.handle_table);
  p.env_seg = env;
  m.SetWord(psp, 0x32, 20);      // handle count
  m.SetWord(psp, 0x34, 0x0018);  // far pointer to the handle table
  m.SetWord(psp, 0x36, psp);
  // INT 21h, then RETF: a far call here reaches DOS and returns.
  p.dos_call[0] = 0xCD;
  p.dos_call[1] = 0x21;
  p.dos_call[2] = 0xCB;
  // Unopened FCBs: default drive, blank names.
  std::fill(p.fcb1 + 1, p.fcb1 + 12, std::uint8_t(' '));
  std::fill(p.fcb2 + 1, p.fcb2 + 12, std::uint8_t(' '));
  std::string_view t = tail.substr(0, std::min(tail.size(), kMaxTail));
  p.tail_length = std::uint8_t(t.size());
  std::copy(t.begin(), t.end(), p.tail);
  // The CR is not counted in tail_length; after 126 characters it lands on the prefix's last byte,
  // FFh.
  p.tail[t.size()] = '\r';
}

void WriteMcb(Memory& m, Segment mcb, char signature, Segment owner, std::uint16_t paras,
              std::string_view name) {
  Mcb& b = m.At<Mcb>(mcb);
  b = Mcb{};
  b.signature = signature;
  b.owner_psp = owner;
  // Excludes the header's own paragraph: 0800h + 1 + 00FFh puts the next header at 0900h.
  b.size_paras = paras;
  std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 8), b.name);
}

}  // namespace lb::platform::detail
