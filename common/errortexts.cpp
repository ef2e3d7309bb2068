/*
 * Turns error numbers into short texts through three separate switches. Each function has its own
 * numbering, so the caller must know where a number came from: 2 is "File not Open for Input" for
 * IoErrorText but "File not Found" for DosErrorText. An unlisted number gets a fallback text, so
 * the result is not empty.
 */
#include "common/errortexts.h"

namespace lb::common {

// Zero is not listed and yields the unknown text, so a caller has to test for success before
// asking.
std::string IoErrorText(std::uint16_t code) {
  switch (code) {
    case 1:
      return "File does not exist";
    case 2:
      return "File not Open for Input";
    case 3:
      return "File not Open for Output";
    case 4:
      return "File not Open";
    case 16:
      return "Error In Numeric Format";
    case 32:
      return "Operation not allowed on Logical Device";
    case 33:
      return "Not allowed in Direct Mode";
    case 34:
      return "Assign to Standard Files not allowed";
    case 144:
      return "Record Length mis-match";
    case 145:
      return "Seek beyond End-Of-File";
    case 153:
      return "Unexpected End-Of-File";
    case 240:
      return "Disk Write Error";
    case 241:
      return "Directory is Full";
    case 242:
      return "File size overflow";
    case 243:
      return "Too many Files Open";
    case 255:
      return "File disappeared";
    default:
      return "Unknown \"IO\" Error";
  }
}

// The listed numbers have gaps: 7 to 11, 13, 14 and 19 to 149 reach the default. Numbers 16 and
// 153 are also listed in IoErrorText with other meanings.
std::string DosErrorText(std::uint16_t code) {
  switch (code) {
    case 1:
      return "Invalid Function number";
    case 2:
      return "File not Found";
    case 3:
      return "Path not Found";
    case 4:
      return "Too many Open Files";
    case 5:
      return "File Access Denied";
    case 6:
      return "Invalid File Handle";
    case 12:
      return "Invalid File Access Code";
    case 15:
      return "Invalid Drive number";
    case 16:
      return "Cannot Remove Current <\"DIR\">";
    case 17:
      return "Cannot Rename Across Drives";
    case 18:
      return "Cannot Verify";
    case 150:
      return "Disk is write-protected";
    case 151:
      return "Unknown Unit";
    case 152:
      return "Drive not Ready";
    case 153:
      return "Unknown Command";
    case 154:
      return "\"CRC\" Data Error";
    case 155:
      return "Bad Drive Request structure length";
    case 156:
      return "Disk seek error";
    case 157:
      return "unknown media type";
    case 158:
      return "sector not found";
    case 159:
      return "printer out of paper";
    case 160:
      return "device write fault";
    case 161:
      return "device read fault";
    case 162:
      return "hardware failure";
    default:
      return "Unknown \"DOS\" Error";
  }
}

// The codes are negative, so the parameter is signed; zero and positive values reach the default.
std::string WindowErrorText(std::int16_t code) {
  switch (code) {
    case -1:
      return "Crt Not Enough Memory";
    case -2:
      return "Crt \"nil\" Pointer";
    case -3:
      return "Crt not Valid Lib";
    case -4:
      return "Crt Window not Found";
    case -5:
      return "Crt Directory Full";
    case -6:
      return "Crt Bad Window";
    default:
      // The same words as the fallback of IoErrorText, so the text alone does not tell which
      // function gave it.
      return "Unknown \"IO\" Error";
  }
}

}  // namespace lb::common
