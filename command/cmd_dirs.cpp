// CD, MD, RD and the drive change.
#include "command/commands.h"
#include "command/messages.h"
#include "command/parse.h"
#include "command/prompt.h"
#include "platform/dos_drives.h"
#include "platform/dos_path.h"
#include "runtime/textfile.h"

namespace lb::command {

namespace dos = platform::dos;

namespace {

// Not ready: the drive the path names, else the current one.
void SayNotReady(std::string_view path) {
  char letter = path.size() >= 2 && path[1] == ':' ? Upper(path)[0] : dos::CurrentDrive();
  SayError(CriticalErrorText(dos::err::kNotReady, false, std::string(1, letter)));
}

// MD and RD: the directory made or removed, or the command's message.
void ChangeTree(std::string_view args, dos::ErrorCode (*change)(std::string_view),
                const char* failure) {
  std::string dir = FirstArgument(args);
  if (dir.empty())
    SayError(msg::kParameterMissing);
  else if (change(dir) != dos::err::kNone)
    SayError(failure);
}

}  // namespace

void ChangeDrive(char letter) {
  const char before = dos::CurrentDrive();
  dos::ErrorCode e = dos::ChangeDirectory(std::string{letter, ':'});
  if (e == dos::err::kInvalidDrive) {
    SayError(msg::kInvalidDrive);
  } else if (e == dos::err::kNotReady) {
    SayNotReady(std::string{letter, ':'});
    dos::SelectDrive(before);
  }
}

void CmdChdir(Shell&, std::string_view args) {
  std::string dir = FirstArgument(args);
  if (dir.empty()) {
    Say(CurrentDirectoryText());
    return;
  }
  const char before = dos::CurrentDrive();
  if (dir.size() == 2 && dir[1] == ':') {  // a drive's current directory, shown
    char letter = Upper(dir)[0];
    std::string cur;
    dos::ErrorCode e = dos::GetCurrentDirectory(letter - 'A' + 1, cur);
    if (e == dos::err::kNone) e = dos::CheckDrive(letter, false);  // shown as read from it
    if (dos::IsCritical(e))
      SayError(CriticalErrorText(e, false, std::string(1, letter)));
    else if (e != dos::err::kNone)
      SayError(msg::kInvalidDrive);
    else
      Say(std::string{letter, ':', '\\'} + cur);
    return;
  }
  dos::ErrorCode e = dos::ChangeDirectory(dir);
  dos::SelectDrive(before);  // CD changes a drive's directory, never the current drive
  if (e == dos::err::kInvalidDrive)
    SayError(msg::kInvalidDrive);
  else if (e == dos::err::kNotReady)
    SayNotReady(dir);
  else if (e != dos::err::kNone)
    SayError(msg::kInvalidDirectory);
}

void CmdMkdir(Shell&, std::string_view args) {
  ChangeTree(args, dos::MakeDirectory, msg::kUnableToCreate);
}

void CmdRmdir(Shell&, std::string_view args) {
  ChangeTree(args, dos::RemoveDirectory, msg::kCannotRemove);
}

}  // namespace lb::command
