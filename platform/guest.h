// Layouts of the DOS and BIOS structures that live in guest memory, pinned to their offsets.
// All are little-endian packed records; the host is x86-64, so they are read in place.
#pragma once

#include <cstddef>
#include <cstdint>

namespace lb::platform {

#pragma pack(push, 1)

// Memory control block: the paragraph before every DOS memory block.
struct Mcb {
  char signature;            // 'M' for a block followed by others, 'Z' for the last
  std::uint16_t owner_psp;   // 0 = free
  std::uint16_t size_paras;  // block size, not counting this paragraph
  std::uint8_t reserved[3];
  char name[8];  // program name (DOS 4 and later), not zero-ended when 8 long
};
static_assert(sizeof(Mcb) == 16);
static_assert(offsetof(Mcb, owner_psp) == 1);
static_assert(offsetof(Mcb, size_paras) == 3);
static_assert(offsetof(Mcb, name) == 8);

// Program segment prefix.
struct Psp {
  std::uint8_t int20[2];         // CD 20
  std::uint16_t memory_top_seg;  // first segment beyond the program's block
  std::uint8_t reserved1[6];
  std::uint32_t terminate_vector;   // 0Ah
  std::uint32_t ctrl_break_vector;  // 0Eh
  std::uint32_t critical_vector;    // 12h
  std::uint16_t parent_psp;         // 16h
  std::uint8_t handle_table[20];    // 18h
  std::uint16_t env_seg;            // 2Ch
  std::uint8_t reserved2[0x50 - 0x2E];
  std::uint8_t dos_call[3];  // 50h
  std::uint8_t reserved3[0x5C - 0x53];
  std::uint8_t fcb1[16];     // 5Ch
  std::uint8_t fcb2[20];     // 6Ch
  std::uint8_t tail_length;  // 80h
  char tail[127];            // 81h, ended by CR
};
static_assert(sizeof(Psp) == 256);
static_assert(offsetof(Psp, memory_top_seg) == 0x02);
static_assert(offsetof(Psp, parent_psp) == 0x16);
static_assert(offsetof(Psp, env_seg) == 0x2C);
static_assert(offsetof(Psp, tail_length) == 0x80);
static_assert(offsetof(Psp, tail) == 0x81);

// BIOS data area at 0040:0000 (the fields the machine uses).
struct BiosData {
  std::uint16_t com_ports[4];    // 00h
  std::uint16_t lpt_ports[3];    // 08h
  std::uint16_t ebda_seg;        // 0Eh
  std::uint16_t equipment;       // 10h: bits 4-5 initial video mode (11b = monochrome)
  std::uint8_t reserved1;        // 12h
  std::uint16_t memory_kb;       // 13h
  std::uint8_t reserved2[2];     // 15h
  std::uint8_t kbd_flags[2];     // 17h
  std::uint8_t kbd_alt_keypad;   // 19h
  std::uint16_t kbd_head;        // 1Ah
  std::uint16_t kbd_tail;        // 1Ch
  std::uint16_t kbd_buffer[16];  // 1Eh
  std::uint8_t reserved3[0x49 - 0x3E];
  std::uint8_t video_mode;          // 49h
  std::uint16_t video_columns;      // 4Ah
  std::uint16_t video_page_bytes;   // 4Ch
  std::uint16_t video_page_offset;  // 4Eh
  std::uint16_t cursor_pos[8];      // 50h: high byte row, low byte column, 0-based
  std::uint8_t cursor_end_line;     // 60h
  std::uint8_t cursor_start_line;   // 61h
  std::uint8_t active_page;         // 62h
  std::uint16_t crtc_port;          // 63h: 3B4h monochrome, 3D4h colour
  std::uint8_t crt_mode_control;    // 65h
  std::uint8_t crt_palette;         // 66h
  std::uint8_t reserved4[0x6C - 0x67];
  std::uint32_t timer_ticks;    // 6Ch: 18.2 a second since midnight
  std::uint8_t timer_overflow;  // 70h
  std::uint8_t break_flag;      // 71h: bit 7 set by Ctrl-Break
  std::uint8_t reserved5[0x84 - 0x72];
  std::uint8_t video_rows_minus1;  // 84h (EGA and later)
  std::uint16_t char_height;       // 85h
};
static_assert(offsetof(BiosData, equipment) == 0x10);
static_assert(offsetof(BiosData, kbd_buffer) == 0x1E);
static_assert(offsetof(BiosData, video_mode) == 0x49);
static_assert(offsetof(BiosData, video_columns) == 0x4A);
static_assert(offsetof(BiosData, cursor_pos) == 0x50);
static_assert(offsetof(BiosData, cursor_end_line) == 0x60);
static_assert(offsetof(BiosData, crtc_port) == 0x63);
static_assert(offsetof(BiosData, timer_ticks) == 0x6C);
static_assert(offsetof(BiosData, break_flag) == 0x71);
static_assert(offsetof(BiosData, video_rows_minus1) == 0x84);

#pragma pack(pop)

inline constexpr std::uint16_t kBiosDataSeg = 0x0040;
inline constexpr std::uint16_t kIvtSeg = 0x0000;
// Interrupt vector n lives at 0000:(4n); the segment word at 4n+2.
constexpr std::uint16_t VectorOffset(std::uint8_t n) {
  return std::uint16_t(n * 4);
}
constexpr std::uint16_t VectorSegmentOffset(std::uint8_t n) {
  return std::uint16_t(n * 4 + 2);
}
static_assert(VectorSegmentOffset(0x2E) == 0x00BA);

inline constexpr std::uint16_t kColorVideoSeg = 0xB800;
inline constexpr std::uint16_t kMonoVideoSeg = 0xB000;

}  // namespace lb::platform
