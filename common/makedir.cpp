#include "common/makedir.h"

namespace lb::common {

bool MakeDirectoryPath(std::string_view /*path*/) {
  MakeDirAbandoned = true;
  return false;
}

}  // namespace lb::common
