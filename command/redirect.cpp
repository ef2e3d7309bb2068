/*
 * Parses a line into pipe stages and points standard handles at files while a command runs.
 * ParsePipeline only collects names; Open opens the file and hands it to Take, which saves the old
 * handle in the object. Restore, called directly or by the destructor, puts that handle back.
 */
#include "command/redirect.h"

#include "command/commands.h"
#include "command/messages.h"
#include "command/parse.h"
#include "platform/dos_drives.h"

namespace lb::command {

namespace dos = platform::dos;

namespace {

bool IsRedirectChar(char c) {
  return c == '<' || c == '>' || c == '|';
}

// A file name after a redirection ends where a word of the command line ends.
bool EndsName(char c) {
  return IsSeparator(c) || IsRedirectChar(c);
}

// Takes the redirections out of one command; false when one names nothing.
bool TakeRedirections(std::string_view text, PipeStage& stage) {
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c != '<' && c != '>') {
      // Only the operator and its name are left out, so "ECHO A >F B" becomes "ECHO A  B" with
      // both blanks.
      stage.command += c;
      ++i;
      continue;
    }
    const bool append = c == '>' && i + 1 < text.size() && text[i + 1] == '>';
    i += append ? 2 : 1;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < text.size() && !EndsName(text[i])) ++i;
    // A > at the end of the text fails here, and so does >>>F, whose third > ends the name before
    // it begins.
    if (i == start) return false;
    std::string name(text.substr(start, i - start));
    if (c == '<') {
      stage.redirection.input = std::move(name);
    } else {
      // A later redirection replaces an earlier one: with >A >B only B is ever opened.
      stage.redirection.output = std::move(name);
      stage.redirection.append = append;
    }
  }
  return true;
}

}  // namespace

std::optional<std::vector<PipeStage>> ParsePipeline(std::string_view line) {
  std::vector<PipeStage> stages;
  for (;;) {
    const std::size_t bar = line.find('|');
    PipeStage stage;
    if (!TakeRedirections(line.substr(0, bar), stage)) return std::nullopt;
    const bool piped = bar != std::string_view::npos;
    // A lone command may be empty, so >F by itself passes. Beside a bar each command needs text:
    // DIR| and |SORT both fail.
    if ((piped || !stages.empty()) && Trim(stage.command).empty()) return std::nullopt;
    stages.push_back(std::move(stage));
    if (!piped) return stages;
    line.remove_prefix(bar + 1);
  }
}

dos::ErrorCode StandardRedirect::Open(dos::Handle which, std::string_view name, bool append) {
  dos::Handle file = 0;
  dos::ErrorCode e = dos::err::kNone;
  if (which == 0) {
    e = dos::OpenFile(name, dos::OpenMode::Read, file);
  } else if (!append) {
    e = dos::CreateFile(name, 0, file);
  } else {
    e = dos::OpenFile(name, dos::OpenMode::ReadWrite, file);
    if (e == dos::err::kFileNotFound) e = dos::CreateFile(name, 0, file);
    std::uint32_t pos = 0;
    // Text added behind a final Ctrl-Z would lie past the end of the text. A 100-byte file ending
    // in 1Ah is continued at 99, another at 100; an empty file has no last byte to read.
    if (!e && dos::SeekFile(file, 0, dos::SeekFrom::End, pos) == dos::err::kNone && pos > 0) {
      char last = 0;
      std::uint16_t got = 0;
      dos::SeekFile(file, -1, dos::SeekFrom::End, pos);
      if (dos::ReadFile(file, &last, 1, got) != dos::err::kNone || got != 1 || last != kCtrlZ)
        dos::SeekFile(file, 0, dos::SeekFrom::End, pos);
      else
        dos::SeekFile(file, -1, dos::SeekFrom::End, pos);
    }
  }
  if (e) return e;
  e = Take(which, file);
  // Take made a duplicate of its own, so this handle is closed whether it succeeded or not.
  dos::CloseFile(file);
  return e;
}

dos::ErrorCode StandardRedirect::Take(dos::Handle which, dos::Handle file) {
  // saved_ has room for one handle, so an earlier redirection is undone before it is overwritten.
  Restore();
  if (dos::ErrorCode e = dos::DuplicateHandle(which, saved_)) return e;
  if (dos::ErrorCode e = dos::ForceDuplicateHandle(file, which)) {
    // active_ is still false, so Restore would never close this copy.
    dos::CloseFile(saved_);
    return e;
  }
  which_ = which;
  active_ = true;
  return dos::err::kNone;
}

void StandardRedirect::Restore() {
  // RunPipeline restores early and the destructor calls again; the second call must not use the
  // closed saved_.
  if (!active_) return;
  active_ = false;
  dos::ForceDuplicateHandle(saved_, which_);
  dos::CloseFile(saved_);
}

std::string RedirectionErrorText(dos::ErrorCode e, std::string_view name, bool output) {
  namespace err = dos::err;
  if (dos::IsCritical(e)) {
    const bool drive = name.size() >= 2 && name[1] == ':';
    return CriticalErrorText(e, output,
                             std::string(1, drive ? Upper(name)[0] : dos::CurrentDrive()));
  }
  if (e == err::kInvalidDrive) return msg::kInvalidDrive;
  if (e == err::kTooManyOpenFiles) return msg::kTooManyFiles;
  if (!output) return msg::kFileNotFound;
  if (e == err::kAccessDenied) return msg::kAccessDenied;
  if (e == err::kPathNotFound) return msg::kPathNotFound;
  return msg::kFileCreationError;
}

}  // namespace lb::command
