// PageKick: ejects the printer's page with one form feed; takes no parameters.
#include "common/program.h"
#include "driveutil/pagekick/pagekick_program.h"

int main(int argc, char** argv) {
  return lb::common::RunProgram(argc, argv, lb::driveutil::pagekick::PageKickProgram);
}
