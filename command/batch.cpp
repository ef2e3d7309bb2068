/*
 * Reads batch files by byte offset, and the offset in the context is what carries over from one
 * call to the next. ReadBatchLine and GotoLabel each open the file for themselves and leave the
 * reading to LineAt; the destructor closes the handle on every way out. The reader goes on from
 * the context's offset, while the label search starts at the top with an offset of its own.
 */
#include "command/batch.h"

#include "command/parse.h"
#include "platform/dos_files.h"

namespace lb::command {

namespace dos = platform::dos;

namespace {

// Characters of a batch line that count; the rest of a longer line is skipped.
constexpr std::size_t kMaxBatchLine = 127;
// Labels compare in their first 8 characters, as DOS's do.
constexpr std::size_t kLabelChars = 8;

class OpenBatch {
 public:
  explicit OpenBatch(const std::string& path) {
    ok_ = dos::OpenFile(path, dos::OpenMode::Read, handle_) == dos::err::kNone;
  }
  ~OpenBatch() {
    if (ok_) dos::CloseFile(handle_);
  }
  OpenBatch(const OpenBatch&) = delete;
  OpenBatch& operator=(const OpenBatch&) = delete;
  bool ok() const { return ok_; }

  // Reads from `pos` to the next LF; false at the end of the file (or a Ctrl-Z).
  bool LineAt(std::uint32_t& pos, std::string& line) {
    line.clear();
    std::uint32_t at = 0;
    if (dos::SeekFile(handle_, std::int32_t(pos), dos::SeekFrom::Start, at) != dos::err::kNone)
      return false;
    bool any = false;
    char buf[256];
    for (;;) {
      std::uint16_t got = 0;
      // A last line without an LF still counts as a line, since `any` is set by the first byte
      // taken.
      if (dos::ReadFile(handle_, buf, sizeof buf, got) != dos::err::kNone || got == 0) return any;
      for (std::uint16_t i = 0; i < got; ++i) {
        if (buf[i] == kCtrlZ) return any;
        any = true;
        // Counts CR, LF and characters past the limit too, so the next call seeks to the byte
        // after this LF. A Ctrl-Z is not counted, so the next call meets it again.
        ++pos;
        if (buf[i] == '\n') return true;
        if (buf[i] != '\r' && line.size() < kMaxBatchLine) line += buf[i];
      }
    }
  }

 private:
  dos::Handle handle_ = 0;
  bool ok_ = false;
};

std::string LabelKey(std::string_view text) {
  text = TrimLeft(text);
  while (!text.empty() && text.front() == ':') text.remove_prefix(1);
  std::size_t end = 0;
  while (end < text.size() && !IsSeparator(text[end])) ++end;
  // ":LongLabel1" and "longlabel2" both give "LONGLABE" and so name the same label.
  return Upper(text.substr(0, std::min(end, kLabelChars)));
}

}  // namespace

BatchRead ReadBatchLine(BatchContext& ctx, std::string& line) {
  OpenBatch file(ctx.path);
  if (!file.ok()) return BatchRead::Missing;
  return file.LineAt(ctx.next_line_pos, line) ? BatchRead::Line : BatchRead::End;
}

bool GotoLabel(BatchContext& ctx, std::string_view label) {
  const std::string wanted = LabelKey(label);
  if (wanted.empty()) return false;
  OpenBatch file(ctx.path);
  if (!file.ok()) return false;
  std::uint32_t pos = 0;
  std::string line;
  while (file.LineAt(pos, line)) {
    std::string_view t = TrimLeft(line);
    if (!t.empty() && t.front() == ':' && LabelKey(t) == wanted) {
      // The first match from the top wins; without one the context keeps its old position.
      ctx.next_line_pos = pos;
      return true;
    }
  }
  return false;
}

}  // namespace lb::command
