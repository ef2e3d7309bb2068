// TRAILMAP: the DOS search-path manager, run from a batch file with one option or with none
// for its menus.
#include "common/program.h"
#include "pathman/trailmap_program.h"

int main(int argc, char** argv) {
  return lb::common::RunProgram(argc, argv, lb::pathman::TrailmapProgram);
}
