// Command-line arguments from the PSP's command tail; argument 0 is the program's full path
// from its environment (empty before DOS 3.0). Arguments are runs of characters above 20h,
// separated by blanks and tabs; quotes are characters like any other.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lb::runtime {

int CommandLineArgumentCount();
std::string CommandLineArgument(int n);  // "" beyond the count

// The splitting rule on its own (tail as it stands at PSP 81h, without the CR).
std::vector<std::string> SplitCommandTail(std::string_view tail);

}  // namespace lb::runtime
