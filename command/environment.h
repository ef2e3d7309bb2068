// The interpreter's own environment block (word 2Ch of its PSP): the master environment for
// the permanent interpreter, the copy it was given for a secondary one. Changed in place as
// SET does: the strings, then the empty string, zeroes to the end of the block.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lb::command::env {

// The strings as they stand, NAME=value each.
std::vector<std::string> Strings();
// The value of NAME (compared as stored: names are upper case), or nullopt.
std::optional<std::string> Get(std::string_view name);
// Replaces or adds NAME=value; false, leaving the block as it was, when it would not fit.
bool Set(std::string_view name, std::string_view value);
void Remove(std::string_view name);

}  // namespace lb::command::env
