// Command-line arguments from the PSP's command tail; argument 0 is the program's full path
// from its environment (empty before DOS 3.0).
#pragma once

#include <string>

namespace lb::runtime {

int CommandLineArgumentCount();
std::string CommandLineArgument(int n);   // "" beyond the count

}  // namespace lb::runtime
