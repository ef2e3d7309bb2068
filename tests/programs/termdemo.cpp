// TERMDEMO: a small program on the platform for the terminal test. It draws a double-line box
// with a text in video memory, writes a console line and shows each key it reads in the box,
// until Enter ends it:
//
//   TERMDEMO      the box at rows 2-6, "key XXXX" in it after each key
#include <cstdio>
#include <string>

#include "platform/console.h"
#include "platform/keyboard.h"
#include "platform/video.h"
#include "runtime/system.h"

namespace {

namespace video = lb::platform::video;
namespace console = lb::platform::console;
namespace keyboard = lb::platform::keyboard;

constexpr std::uint8_t kBoxAttr = 0x1E;
constexpr int kTop = 2, kLeft = 4, kWidth = 34, kHeight = 5;

void PutText(int row, int col, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i)
    video::PutCell(row, col + int(i), video::Cell{std::uint8_t(text[i]), attr});
}

// Double-line frame pieces of code page 437.
void DrawBox() {
  const int bottom = kTop + kHeight - 1, right = kLeft + kWidth - 1;
  for (int r = kTop; r <= bottom; ++r)
    for (int c = kLeft; c <= right; ++c) {
      std::uint8_t ch = ' ';
      if (r == kTop || r == bottom) ch = 0xCD;
      if (c == kLeft || c == right) ch = 0xBA;
      if (r == kTop && c == kLeft) ch = 0xC9;
      if (r == kTop && c == right) ch = 0xBB;
      if (r == bottom && c == kLeft) ch = 0xC8;
      if (r == bottom && c == right) ch = 0xBC;
      video::PutCell(r, c, video::Cell{ch, kBoxAttr});
    }
  PutText(kTop + 1, kLeft + 2, "Lanternbrook terminal demo", kBoxAttr);
}

void MainBlock() {
  video::SetTextMode(3, video::Columns(), video::Rows());
  DrawBox();
  video::SetCursor(kTop + kHeight + 1, 0);
  console::WriteLine("Console line: press keys, Enter ends.");
  for (;;) {
    keyboard::KeyWord k = keyboard::ReadKey();
    char shown[16];
    std::snprintf(shown, sizeof shown, "key %04X", k);
    PutText(kTop + 3, kLeft + 2, shown, kBoxAttr);
    if (k == 0x1C0D) break;
  }
}

}  // namespace

int main(int argc, char** argv) {
  return lb::runtime::RunProgram(argc, argv, "TERMDEMO.EXE", MainBlock);
}
