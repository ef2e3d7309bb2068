// FOLDBACK: the directory return stack, run from a batch file with one option, or without
// one for its prompt mode.
#include "common/program.h"
#include "dirstack/foldback_program.h"

int main(int argc, char** argv) {
  return lb::common::RunProgram(argc, argv, lb::dirstack::FoldbackProgram);
}
