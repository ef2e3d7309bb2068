// NAMEPEEK: shows a drive's volume label, or compares it with the one given and, with W,
// waits until the right diskette is in the drive; the result is the ErrorLevel.
#include "common/program.h"
#include "driveutil/namepeek/namepeek_program.h"

int main(int argc, char** argv) {
  return lb::common::RunProgram(argc, argv, lb::driveutil::namepeek::NamepeekProgram);
}
