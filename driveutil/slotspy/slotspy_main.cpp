// SLOTSPY: tests the floppy drives A: and B: for a readable diskette and reports the result,
// or in extended mode the tested drive's capacity, as the ErrorLevel.
#include "common/program.h"
#include "driveutil/slotspy/slotspy_program.h"

int main(int argc, char** argv) {
  return lb::common::RunProgram(argc, argv, lb::driveutil::slotspy::SlotspyProgram);
}
