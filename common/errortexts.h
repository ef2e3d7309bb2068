// The short texts of the I/O, DOS and window error codes.
#pragma once

#include <cstdint>
#include <string>

namespace lb::common {

std::string IoErrorText(std::uint16_t code);
std::string DosErrorText(std::uint16_t code);
std::string WindowErrorText(std::int16_t code);

}  // namespace lb::common
