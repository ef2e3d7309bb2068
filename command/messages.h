// The interpreter's messages, as a DOS user knows them. Every text the interpreter writes
// stands here once.
#pragma once

namespace lb::command::msg {

inline constexpr const char* kBadCommand = "Bad command or file name";
// After kBadCommand, behind the path of a program link whose build was moved or removed.
inline constexpr const char* kBuildGone =
    " links to a build that is gone (lbdos install puts it back)";
inline constexpr const char* kFileNotFound = "File not found";
inline constexpr const char* kFileNotFoundNamed = "File not found - ";  // + the name
inline constexpr const char* kInvalidDirectory = "Invalid directory";
inline constexpr const char* kInvalidDrive = "Invalid drive specification";
// A drive or device that fails: the kind of failure, then where ("Not ready reading drive A").
inline constexpr const char* kWriteProtect = "Write protect";
inline constexpr const char* kNotReady = "Not ready";
inline constexpr const char* kNoPaper = "No paper";
inline constexpr const char* kWriteFault = "Write fault";
inline constexpr const char* kReadFault = "Read fault";
inline constexpr const char* kGeneralFailure = "General failure";
inline constexpr const char* kReadingDrive = " reading drive ";    // + the letter
inline constexpr const char* kWritingDrive = " writing drive ";    // + the letter
inline constexpr const char* kWritingDevice = " writing device ";  // + the device name
// Redirections and pipes.
inline constexpr const char* kPathNotFound = "Path not found";
inline constexpr const char* kAccessDenied = "Access denied";
inline constexpr const char* kTooManyFiles = "Too many files open";
inline constexpr const char* kFileCreationError = "File creation error";
inline constexpr const char* kPipeError = "Intermediate file error during pipe";
inline constexpr const char* kDiskFull = "Insufficient disk space";
inline constexpr const char* kLabelNotFound = "Label not found";
inline constexpr const char* kOutOfEnvironment = "Out of environment space";
inline constexpr const char* kSyntaxError = "Syntax error";
inline constexpr const char* kParameterMissing = "Required parameter missing";
inline constexpr const char* kInvalidSwitch = "Invalid switch - ";  // + the switch
inline constexpr const char* kUnableToCreate = "Unable to create directory";
inline constexpr const char* kCannotRemove =
    "Invalid path, not directory,\r\nor directory not empty";
inline constexpr const char* kBatchMissing = "Batch file missing";
inline constexpr const char* kTooBig = "Program too big to fit in memory";
inline constexpr const char* kInsufficientMemory = "Insufficient memory";
inline constexpr const char* kTerminateBatch = "Terminate batch job (Y/N)? ";
inline constexpr const char* kPressAnyKey = "Press any key to continue . . .";
inline constexpr const char* kBreak = "^C";
inline constexpr const char* kEchoOn = "ECHO is on";
inline constexpr const char* kEchoOff = "ECHO is off";
inline constexpr const char* kNoPath = "No Path";
inline constexpr const char* kVersion = "DOS Version ";        // + major.minor
inline constexpr const char* kVolumeIs = " Volume in drive ";  // + letter + " is " + label
inline constexpr const char* kNoLabel = " has no label";
inline constexpr const char* kDirectoryOf = " Directory of ";
inline constexpr const char* kFiles = " file(s)";
inline constexpr const char* kBytes = " bytes";
inline constexpr const char* kBytesFree = " bytes free";
inline constexpr const char* kDirMark = "<DIR>";

}  // namespace lb::command::msg
