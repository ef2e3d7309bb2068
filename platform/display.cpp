#include "platform/display.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mman.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/detail/cp437.h"
#include "platform/detail/host_file.h"
#include "platform/detail/term_input.h"
#include "platform/detail/term_view.h"
#include "platform/keyboard.h"
#include "platform/video.h"

namespace lb::platform::display {
namespace {

constexpr int kIn = 0;
constexpr int kOut = 1;
// How long the bytes of one escape sequence may lag behind its ESC.
constexpr int kEscDelayMs = 30;

// Leaves the alternate screen with the cursor shown and the colours reset.
constexpr char kLeaveScreen[] = "\x1B[0m\x1B[?25h\x1B[?1049l";
constexpr char kEnterScreen[] = "\x1B[?1049h\x1B[?25l\x1B[0m\x1B[2J";

struct Terminal {
  volatile std::sig_atomic_t active = 0;
  termios saved{};
  bool handlers_installed = false;
  // The frame drawn last, to redraw only what changed.
  int rows = 0, cols = 0;
  int term_rows = 0, term_cols = 0;
  term_view::View view;  // the part of the screen the terminal shows
  bool was_cut = false;  // the terminal was smaller than the screen at some time in the run
  int cut_term_rows = 0, cut_term_cols = 0, cut_rows = 0, cut_cols = 0;  // the last time it was
  std::vector<video::Cell> frame;
  int cursor_row = -1, cursor_col = -1;
  bool cursor_shown = false;
  std::string input;  // bytes read from the terminal, not decoded yet
  std::vector<std::string> held_lines;
  // Drawing into a parent run's screen: its lines go back through this descriptor.
  int parent_fd = -1;
  int child_fd = -1;  // a child drawing into this screen leaves its lines here
};
Terminal term;

// A child run that finds this set draws into its parent's screen (see HandTerminalToChild).
constexpr const char* kSharedVariable = "LB_TERM_SHARED_FD";

// The descriptor a parent run handed over, or -1.
int SharedFromParent() {
  const char* v = std::getenv(kSharedVariable);
  if (!v) return -1;
  char* end = nullptr;
  long fd = std::strtol(v, &end, 10);
  if (!end || *end != '\0' || fd <= 2 || ::fcntl(int(fd), F_GETFD) < 0) return -1;
  return int(fd);
}

// How long a terminal that takes no output (its reader stalled) is waited for.
constexpr int kOutputWaitMs = 2000;

// Async-signal-safe (write and poll only). A terminal that is set non-blocking, or a write a
// signal cut short, still gets all of it; false when the terminal took only part of it.
bool WriteAll(const char* p, std::size_t n) {
  while (n > 0) {
    ssize_t w = ::write(kOut, p, n);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd out{kOut, POLLOUT, 0};
      if (::poll(&out, 1, kOutputWaitMs) <= 0) return false;
      continue;
    }
    if (w <= 0) return false;
    p += w;
    n -= std::size_t(w);
  }
  return true;
}

// Async-signal-safe: only write() and tcsetattr(). A run that draws into its parent's screen
// leaves that screen to the parent.
void Restore() {
  if (!term.active) return;
  term.active = 0;
  if (term.parent_fd < 0) WriteAll(kLeaveScreen, sizeof kLeaveScreen - 1);
  ::tcsetattr(kIn, TCSANOW, &term.saved);
}

void RestoreAtExit() {
  Restore();
}

volatile std::sig_atomic_t resized = 0;
void OnResize(int) {
  resized = 1;
}

constexpr int kFatalSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT,
                                 SIGSEGV, SIGABRT, SIGBUS, SIGFPE};
struct sigaction previous[std::size(kFatalSignals)];

void OnFatalSignal(int sig) {
  Restore();
  // Put back what was there before and raise again, so the process ends as it would have.
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i)
    if (kFatalSignals[i] == sig) ::sigaction(sig, &previous[i], nullptr);
  ::raise(sig);
}

void InstallHandlers() {
  if (term.handlers_installed) return;
  term.handlers_installed = true;
  std::atexit(RestoreAtExit);
  for (std::size_t i = 0; i < std::size(kFatalSignals); ++i) {
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESETHAND;
    ::sigaction(kFatalSignals[i], &sa, &previous[i]);
  }
  struct sigaction winch {};
  winch.sa_handler = OnResize;
  sigemptyset(&winch.sa_mask);
  winch.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &winch, nullptr);
}

// The guard that also restores the terminal when statics are torn down.
struct Guard {
  ~Guard() { Restore(); }
};

// CGA colour numbers (blue 1, green 2, red 4) to ANSI ones (red 1, green 2, blue 4).
constexpr int kAnsiOf[8] = {0, 4, 2, 6, 1, 5, 3, 7};

std::string Sgr(std::uint8_t attr, bool mono) {
  // The blink bit (80h) is shown as nothing: the background keeps its colour.
  if (mono) {
    // Monochrome attributes: 70h reverse, x1h underline, 08h bright, x0h/00h invisible.
    std::string s = "\x1B[0";
    if ((attr & 0x77) == 0x70) {
      s += ";7";
    } else if ((attr & 0x77) == 0x00) {
      s += ";8";
    } else if ((attr & 0x07) == 0x01) {
      s += ";4";
    }
    if (attr & 0x08) s += ";1";
    return s + "m";
  }
  int fg = attr & 0x0F, bg = (attr >> 4) & 0x07;
  return "\x1B[0;" + std::to_string(fg >= 8 ? 90 + kAnsiOf[fg - 8] : 30 + kAnsiOf[fg]) + ";" +
         std::to_string(40 + kAnsiOf[bg]) + "m";
}

void TerminalSize(int& rows, int& cols) {
  winsize ws{};
  if (::ioctl(kOut, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
    rows = ws.ws_row;
    cols = ws.ws_col;
  } else {
    rows = 25;
    cols = 80;
  }
}

std::string CursorTo(int row, int col) {
  return "\x1B[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H";
}

}  // namespace

bool TerminalWanted() {
  return ::isatty(kIn) && ::isatty(kOut) && std::getenv("LB_NOTERM") == nullptr;
}

void Start() {
  if (term.active || !TerminalWanted()) return;
  if (::tcgetattr(kIn, &term.saved) != 0) return;
  static Guard guard;
  InstallHandlers();
  termios raw = term.saved;
  raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | IGNCR | ISTRIP | BRKINT);
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO | ISIG | IEXTEN);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  if (::tcsetattr(kIn, TCSANOW, &raw) != 0) return;
  term.active = 1;
  term.frame.clear();
  term.rows = term.cols = 0;
  term.view = {};
  term.was_cut = false;
  term.cursor_row = term.cursor_col = -1;
  term.cursor_shown = false;
  term.input.clear();
  term.held_lines.clear();
  term.parent_fd = SharedFromParent();
  if (term.parent_fd >= 0) {
    ::fcntl(term.parent_fd, F_SETFD, FD_CLOEXEC);  // this run's own children get their own
  } else {
    WriteAll(kEnterScreen, sizeof kEnterScreen - 1);
  }
  Present();
}

namespace {

// What each screen row holds, for the rows a smaller terminal leaves out.
std::vector<int> RowWeights(int rows, int cols) {
  std::vector<int> weights(std::size_t(rows), 0);
  std::vector<video::Cell> cells(static_cast<std::size_t>(cols));
  std::vector<std::uint8_t> chars(static_cast<std::size_t>(cols));
  for (int r = 0; r < rows; ++r) {
    video::GetCells(r, 0, cells);
    for (std::size_t c = 0; c < cells.size(); ++c) chars[c] = cells[c].ch;
    weights[std::size_t(r)] = term_view::RowWeight(chars);
  }
  return weights;
}

// One drawing of what changed; false when it has to be done again: the terminal took only part
// of it, or was resized while it was drawn.
bool DrawChanges() {
  // The resize is taken before the size is read, so one that comes later is seen next time.
  const bool was_resized = resized != 0;
  resized = 0;
  int rows = video::Rows(), cols = video::Columns();
  int term_rows = 0, term_cols = 0;
  TerminalSize(term_rows, term_cols);
  int cr = video::CursorRow(), cc = video::CursorCol();
  bool visible = video::CursorVisible() && cr < rows && cc < cols;
  const std::vector<int> weights =
      term_rows < rows ? RowWeights(rows, cols) : std::vector<int>(std::size_t(rows), 0);
  const term_view::View view =
      term_view::Choose(rows, cols, term_rows, term_cols, cr, cc, visible, weights, term.view);
  if (view.Cut(rows, cols)) {
    // The note at the end names these, not a terminal made larger since.
    term.was_cut = true;
    term.cut_term_rows = term_rows;
    term.cut_term_cols = term_cols;
    term.cut_rows = rows;
    term.cut_cols = cols;
  }
  std::string out;
  // A new screen size, a resized terminal or a moved view draws everything again.
  if (rows != term.rows || cols != term.cols || was_resized || term_rows != term.term_rows ||
      term_cols != term.term_cols || !(view == term.view)) {
    term.rows = rows;
    term.cols = cols;
    term.term_rows = term_rows;
    term.term_cols = term_cols;
    term.frame.assign(std::size_t(rows * cols), video::Cell{0, 0xFF});  // matches no cell
    term.cursor_row = term.cursor_col = -1;
    out += "\x1B[0m\x1B[2J";
  }
  term.view = view;
  bool mono = video::Mode() == 7;
  int at_row = -1, at_col = -1;
  int sgr_attr = -1;
  std::vector<video::Cell> row(std::size_t(std::max(view.columns, 0)));
  for (int tr = 0; tr < term_rows; ++tr) {
    const int r = term_view::ScreenRow(view, tr);
    if (r < 0) continue;
    video::GetCells(r, view.left, row);
    for (int tc = 0; tc < view.columns; ++tc) {
      const int c = view.left + tc;
      const video::Cell cell = row[std::size_t(tc)];
      video::Cell& drawn = term.frame[std::size_t(r * cols + c)];
      if (cell == drawn) continue;
      drawn = cell;
      if (tr != at_row || tc != at_col) out += CursorTo(tr, tc);
      if (cell.attr != sgr_attr) {
        out += Sgr(cell.attr, mono);
        sgr_attr = cell.attr;
      }
      out += cp437::ToUtf8(cell.ch);
      at_row = tr;
      at_col = tc + 1;
    }
  }
  const int tr = term_view::TerminalRow(view, cr), tc = cc - view.left;
  bool shown = visible && tr >= 0 && tc >= 0 && tc < view.columns;
  if (shown && (!out.empty() || tr != term.cursor_row || tc != term.cursor_col))
    out += CursorTo(tr, tc);
  if (shown != term.cursor_shown) out += shown ? "\x1B[?25h" : "\x1B[?25l";
  term.cursor_row = shown ? tr : -1;
  term.cursor_col = shown ? tc : -1;
  term.cursor_shown = shown;
  if (!out.empty() && !WriteAll(out.data(), out.size())) {
    term.rows = term.cols = 0;  // what the terminal shows is not known: all of it next time
    return false;
  }
  return resized == 0;
}

}  // namespace

void Present() {
  if (!term.active) return;
  // A drawing that a resize overtook, or that the terminal took only in part, is done again,
  // so that every cell the terminal shows is the screen's.
  constexpr int kTries = 3;
  for (int i = 0; i < kTries && !DrawChanges(); ++i) {
  }
}

// Said once, when the whole screen can be read again: how the terminal showed a screen larger
// than itself, and what shows all of it.
void SayTheViewWasCut() {
  const int fit_cols = std::clamp(std::min(term.cut_cols, term.cut_term_cols), 40, 132);
  const int fit_rows = std::clamp(std::min(term.cut_rows, term.cut_term_rows), 12, 100);
  const std::string note =
      std::string(program_invocation_short_name) + ": the " + std::to_string(term.cut_term_cols) +
      "x" + std::to_string(term.cut_term_rows) + " terminal showed the machine's " +
      std::to_string(term.cut_cols) + "x" + std::to_string(term.cut_rows) +
      " screen in part (at the prompt the rows up to the cursor's, on a full screen all but the "
      "rows that hold the least); a larger terminal or "
      "lbdos set screen " +
      std::to_string(fit_cols) + "x" + std::to_string(fit_rows) + " shows all of it\n";
  for (std::size_t done = 0; done < note.size();) {
    ssize_t w = ::write(2, note.data() + done, note.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) break;
    done += std::size_t(w);
  }
}

void Stop() {
  if (!term.active) return;
  // Replies and keys the program did not read stay out of the shell; under a parent run
  // they are the parent's, as a DOS keyboard buffer outlives the program.
  if (term.parent_fd < 0) ::tcflush(kIn, TCIFLUSH);
  Restore();
  const bool say_cut = term.was_cut;
  term.was_cut = false;
  std::string lines;
  for (const auto& l : term.held_lines) lines += l + "\n";
  term.held_lines.clear();
  if (term.parent_fd >= 0) {
    // The parent shows them when its own screen goes.
    for (std::size_t done = 0; done < lines.size();) {
      ssize_t w = ::write(term.parent_fd, lines.data() + done, lines.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) break;
      done += std::size_t(w);
    }
    ::close(term.parent_fd);
    term.parent_fd = -1;
    return;
  }
  WriteAll(lines.data(), lines.size());
  // A child's run leaves this to its parent, whose terminal it is.
  if (say_cut) SayTheViewWasCut();
}

void HandTerminalToChild(std::vector<std::string>& env) {
  if (!term.active) return;
  Present();
  int fd = ::memfd_create("lb-lines", 0);  // inherited by the child
  if (fd < 0) return;
  term.child_fd = fd;
  env.push_back(std::string(kSharedVariable) + "=" + std::to_string(fd));
}

void TakeTerminalBack() {
  if (term.child_fd < 0) return;
  std::string text;
  char buf[4096];
  for (off_t at = 0;;) {
    ssize_t n = ::pread(term.child_fd, buf, sizeof buf, at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(buf, std::size_t(n));
    at += n;
  }
  ::close(term.child_fd);
  term.child_fd = -1;
  for (std::size_t start = 0; start < text.size();) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    term.held_lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // The child drew over the terminal: everything is drawn again from video memory.
  term.rows = term.cols = 0;
  term.cursor_row = term.cursor_col = -1;
  term.cursor_shown = false;
  if (term.active) Present();
}

bool Active() {
  return term.active != 0;
}

void Ring() {
  if (term.active) WriteAll("\a", 1);
}

void HoldLine(std::string utf8_line) {
  term.held_lines.push_back(std::move(utf8_line));
}

std::optional<std::uint16_t> ReadTerminalKey(int timeout_ms) {
  if (!term.active) return std::nullopt;
  auto read_more = [](int wait_ms) {
    pollfd p{kIn, POLLIN, 0};
    if (::poll(&p, 1, wait_ms) <= 0) return false;
    char buf[256];
    ssize_t n = ::read(kIn, buf, sizeof buf);
    if (n == 0 || (n < 0 && (p.revents & (POLLHUP | POLLERR))))
      throw keyboard::ScriptExhausted("the terminal closed while the program waits for a key");
    if (n < 0) return false;
    term.input.append(buf, std::size_t(n));
    return true;
  };
  if (term.input.empty() && !read_more(timeout_ms)) return std::nullopt;
  for (;;) {
    if (term.input.empty() && !read_more(0)) return std::nullopt;
    auto d = term_input::Decode(term.input, true);
    if (d.outcome == term_input::Outcome::NeedMore && !read_more(kEscDelayMs))
      d = term_input::Decode(term.input, false);
    if (d.outcome == term_input::Outcome::NeedMore) continue;
    term.input.erase(0, d.consumed);
    if (d.outcome == term_input::Outcome::Key) return d.key;
  }
}

std::string SnapshotText() {
  int rows = video::Rows(), cols = video::Columns();
  std::string text, attrs;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::vector<video::Cell> row(static_cast<std::size_t>(cols));
  for (int r = 0; r < rows; ++r) {
    video::GetCells(r, 0, row);
    for (const video::Cell cell : row) {
      text += cp437::ToUtf8(cell.ch);
      attrs += kHex[cell.attr >> 4];
      attrs += kHex[cell.attr & 0x0F];
    }
    text += '\n';
    attrs += '\n';
  }
  return text + "\n" + attrs + "\ncursor " + std::to_string(video::CursorRow() + 1) + "," +
         std::to_string(video::CursorCol() + 1) +
         (video::CursorVisible() ? " shown\n" : " hidden\n");
}

void Snapshot() {
  const char* dir_env = std::getenv("LB_SNAPSHOTS");
  if (!dir_env || !*dir_env) return;
  namespace fs = std::filesystem;
  fs::path dir = dir_env;
  std::error_code ec;
  fs::create_directories(dir, ec);
  // Numbers go on from the snapshots already there (an earlier run of the same test).
  int last = 0;
  for (const auto& e : fs::directory_iterator(dir, ec)) {
    std::string name = e.path().filename().string();
    if (name.size() == 8 && name.substr(4) == ".txt" && name.find_first_not_of("0123456789") == 4)
      last = std::max(last, std::stoi(name.substr(0, 4)));
  }
  char name[16];
  std::snprintf(name, sizeof name, "%04d.txt", last + 1);
  fs::path tmp = dir / (std::string(name) + ".tmp");
  const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return;
  const std::string text = SnapshotText();
  const bool written = detail::WriteAt(fd, text.data(), text.size(), 0);
  ::close(fd);
  if (written) fs::rename(tmp, dir / name, ec);
}

}  // namespace lb::platform::display
