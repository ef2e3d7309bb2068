#include "driveutil/namepeek/frame.h"

#include <string>

#include "common/errorlog.h"
#include "kit/screen.h"

namespace lb::driveutil::namepeek {

namespace {

constexpr common::ErrorLogForm kErrorLogForm{
    .TakesStartupAttribute = true, .KeepsPendingError = true, .ShortEntry = true};

}  // namespace

const common::ExitTable NamepeekExitTable{
    .Rows = {},
    .Base = &common::FrameExitTable,
    .LogsNothing = true,
};

void ErrorLogStart() {
  common::StartErrorLog(kErrorLogForm);
}

void PrintEnvironment(const common::EnvBlock& env) {
  common::PrintEnvironment(env);
  kit::ConsoleWriteLn("Bytes free: " + std::to_string(common::EnvironmentFreeBytes(env)));
}

}  // namespace lb::driveutil::namepeek
