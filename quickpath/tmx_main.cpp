// TMX: TRAILMAP's command-line companion, one option a run on TRAILMAP's path store and
// configuration, with the select-path and default-path editors as options of their own.
#include "common/program.h"
#include "quickpath/tmx_program.h"

int main(int argc, char** argv) {
  return lb::common::RunProgram(argc, argv, lb::quickpath::TmxProgram);
}
