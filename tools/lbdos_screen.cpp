// lbdos screen: video memory as text rows, or with each cell's attribute in hex.
#include <cstdio>

#include "platform/detail/cp437.h"
#include "platform/video.h"
#include "tools/lbdos.h"
#include "tools/lbdos_out.h"

namespace lb::tools {

using namespace lb::platform;

int CmdScreen(const Context& ctx, const Args& args) {
  ExpectCount(args, 0, 1);
  bool attrs = false;
  if (!args.empty()) {
    if (args[0] != "--attrs") throw UsageError("unknown option '" + args[0] + "'");
    attrs = true;
  }
  LoadedMachine lm(ctx);
  if (auto problem = video::TextModeProblem()) throw CommandError(*problem);
  int rows = video::Rows(), cols = video::Columns();
  for (int r = 0; r < rows; ++r) {
    std::string text, hex;
    std::size_t kept = 0;  // bytes of text up to the last non-blank cell
    for (int c = 0; c < cols; ++c) {
      video::Cell cell = video::GetCell(r, c);
      text += cp437::ToUtf8(cell.ch);
      if (cell.ch != ' ' && cell.ch != 0) kept = text.size();
      char h[4];
      std::snprintf(h, sizeof h, "%02X", cell.attr);
      if (c) hex += ' ';
      hex += h;
    }
    if (attrs) {
      // Every cell counts when attributes are shown, blanks included.
      cout << text << '\n' << hex << '\n';
    } else {
      text.resize(kept);
      cout << text << '\n';
    }
  }
  return 0;
}

}  // namespace lb::tools
