// lbdos mem: the memory control block chain with what each block holds.
#include <cstdio>

#include "platform/dos_memory.h"
#include "platform/dos_process.h"
#include "platform/guest.h"
#include "tools/lbdos.h"
#include "tools/lbdos_out.h"

namespace lb::tools {

using namespace lb::platform;

namespace {

// Prints the memory control blocks in chain order with what each one holds, and tells whether the
// chain ends as it should. CmdMem walks the chain of the loaded machine and has Describe word the
// last column from the block's owner. The status is 0 only if the last block walked is signed Z.
std::string McbName(const Mcb& mcb) {
  std::string name;
  for (char c : mcb.name) {
    if (c == 0) break;
    name += (c >= 0x20 && c < 0x7F) ? c : '?';
  }
  return name;
}

std::string Hex4(unsigned v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
  return buf;
}

// What a block is, from its owner: free, DOS's own, a PSP's program block or its environment.
std::string Describe(const dos::McbInfo& b) {
  const Memory& m = mem();
  // The block's memory starts one paragraph after its control block.
  Segment data = Segment(b.mcb + 1);
  if (b.owner == 0) return "free";
  if (b.owner == 8) return "DOS";
  std::string who =
      b.owner == dos::kInterpreterPsp ? "command interpreter" : "program " + Hex4(b.owner);
  std::string name = McbName(m.At<Mcb>(b.mcb));
  if (!name.empty()) who += " (" + name + ")";
  // A program's own block starts at its PSP: control block 0FFF with owner 1000 has its data at
  // 1000.
  if (data == b.owner) return who;
  if (m.At<Psp>(b.owner).env_seg == data)
    return b.owner == dos::kInterpreterPsp ? "master environment" : "environment of " + who;
  return "data of " + who;
}

}  // namespace

int CmdMem(const Context& ctx, const Args& args) {
  ExpectCount(args, 0, 0);
  LoadedMachine lm(ctx);
  auto chain = dos::WalkMcbChain();
  cout << "MCB   Sig Owner  Paras    Bytes  Holds\n";
  std::uint32_t next = dos::FirstMcb();
  for (const auto& b : chain) {
    char line[64];
    std::snprintf(line, sizeof line, "%04X  %c   %04X  %5u  %7u  ", b.mcb,
                  (b.signature >= 0x20 && b.signature < 0x7F) ? b.signature : '?', b.owner,
                  unsigned(b.size_paras), unsigned(b.size_paras) * 16u);
    cout << line << Describe(b) << '\n';
    // The 1 is the control block itself: 1000 with 0010 paragraphs is followed by 1011. After the
    // loop this is where a further block was due.
    next = std::uint32_t(b.mcb) + b.size_paras + 1;
  }
  if (chain.empty() || chain.back().signature != 'Z') {
    cout << "chain broken at " << Hex4(unsigned(next)) << '\n';
    return 1;
  }
  return 0;
}

}  // namespace lb::tools
