// The trivial program of the run benchmark: a whole run with an empty main block.
#include "runtime/system.h"

int main(int argc, char** argv) {
  return lb::runtime::RunProgram(argc, argv, "BENCHNUL.EXE", [] {});
}
