#include "platform/display.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <string>

#include "platform/console.h"
#include "platform/video.h"
#include "tests/support/temp_machine.h"

namespace lb::platform::display {
namespace {

// Runs `body` in a child whose standard input and output are a new pseudo-terminal; returns
// what the child wrote, its wait status, and the terminal's modes after it ended.
struct ChildRun {
  std::string out;
  int wait_status = 0;
  termios after{};
};

// With `stall_ms` the terminal's reader starts only that long after the child, as a terminal
// that lags behind its program's output.
template <typename Body>
ChildRun RunOnTerminal(Body body, int stall_ms = 0) {
  int master = -1, slave = -1;
  ChildRun run;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    ADD_FAILURE() << "no pseudo-terminal";
    return run;
  }
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(master);
    ::dup2(slave, 0);
    ::dup2(slave, 1);
    ::unsetenv("LB_NOTERM");
    body();
    std::exit(0);
  }
  if (stall_ms > 0) ::usleep(useconds_t(stall_ms) * 1000);
  // Read until the child has ended and its output is drained (10 s at most).
  for (int i = 0; i < 200 && pid > 0; ++i) {
    pollfd p{master, POLLIN, 0};
    char buf[4096];
    while (::poll(&p, 1, 50) > 0) {
      ssize_t n = ::read(master, buf, sizeof buf);
      if (n <= 0) break;
      run.out.append(buf, std::size_t(n));
    }
    if (::waitpid(pid, &run.wait_status, WNOHANG) == pid) {
      pid = -1;
      while (::poll(&p, 1, 50) > 0) {
        ssize_t n = ::read(master, buf, sizeof buf);
        if (n <= 0) break;
        run.out.append(buf, std::size_t(n));
      }
    }
  }
  if (pid > 0) ::waitpid(pid, &run.wait_status, 0);
  ::tcgetattr(slave, &run.after);
  ::close(master);
  ::close(slave);
  return run;
}

int Count(const std::string& s, const std::string& part) {
  int n = 0;
  for (auto at = s.find(part); at != std::string::npos; at = s.find(part, at + part.size())) ++n;
  return n;
}

TEST(Display, TerminalShouldBeRestoredHoweverTheRunEnds) {
  struct Case {
    const char* name;
    void (*end)();
    int signal;  // 0: a normal exit
  };
  const Case cases[] = {
      {"exit", [] { std::exit(3); }, 0},
      {"Stop",
       [] {
         Stop();
         std::exit(0);
       },
       0},
      {"SIGTERM", [] { std::raise(SIGTERM); }, SIGTERM},
      {"SIGINT", [] { std::raise(SIGINT); }, SIGINT},
      {"SIGSEGV", [] { std::raise(SIGSEGV); }, SIGSEGV},
      {"abort", [] { std::abort(); }, SIGABRT},
  };
  lb::testing::TempMachine m;
  video::SetTextMode(3, 80, 25);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ChildRun run = RunOnTerminal([&] {
      // The display's handler hands the signal on to what was there before; under a sanitizer
      // that is the sanitizer's own SIGSEGV handler, which would end the child as a crash
      // report instead. The default is what a program finds outside the tests.
      if (c.signal) std::signal(c.signal, SIG_DFL);
      Start();
      if (!Active()) std::exit(99);
      c.end();
    });
    if (c.signal) {
      ASSERT_TRUE(WIFSIGNALED(run.wait_status));
      EXPECT_EQ(WTERMSIG(run.wait_status), c.signal);
    } else {
      ASSERT_TRUE(WIFEXITED(run.wait_status));
      EXPECT_NE(WEXITSTATUS(run.wait_status), 99) << "no terminal in the child";
    }
    EXPECT_NE(run.after.c_lflag & ICANON, 0u);
    EXPECT_NE(run.after.c_lflag & ECHO, 0u);
    EXPECT_NE(run.after.c_lflag & ISIG, 0u);
    EXPECT_EQ(Count(run.out, "\x1B[?1049h"), 1);              // into the alternate screen
    EXPECT_EQ(Count(run.out, "\x1B[?1049l"), 1);              // and out, once
    EXPECT_NE(run.out.find("\x1B[?25h"), std::string::npos);  // the cursor shown again
  }
}

TEST(Display, ShouldDrawOnlyChangedCells) {
  lb::testing::TempMachine m;
  video::SetTextMode(3, 80, 25);
  ChildRun run = RunOnTerminal([] {
    Start();
    video::PutCell(1, 1, video::Cell{0xCD, 0x1F});
    Present();
    Present();  // nothing changed
    video::PutCell(1, 2, video::Cell{0xB0, 0x4E});
    Present();
    Stop();
  });
  ASSERT_TRUE(WIFEXITED(run.wait_status));
  EXPECT_EQ(Count(run.out, "\u2550"), 1) << run.out;  // ═ drawn once
  EXPECT_EQ(Count(run.out, "\u2591"), 1);             // ░ drawn once
  // Attribute 1Fh: bright white (97) on blue (44); 4Eh: yellow (93) on red (41).
  EXPECT_NE(run.out.find("\x1B[0;97;44m\u2550"), std::string::npos);
  EXPECT_NE(run.out.find("\x1B[0;93;41m\u2591"), std::string::npos);
}

// A terminal left non-blocking (another program on it can set it so) whose reader lags behind
// still gets every frame whole: each cell of the last one is drawn.
TEST(Display, EveryFrameReachesALaggingNonBlockingTerminalWhole) {
  lb::testing::TempMachine m;
  video::SetTextMode(3, 80, 25);
  constexpr int kFrames = 12;
  ChildRun run = RunOnTerminal(
      [] {
        ::fcntl(1, F_SETFL, ::fcntl(1, F_GETFL) | O_NONBLOCK);
        Start();
        for (int frame = 0; frame < kFrames; ++frame) {
          for (int r = 0; r < 25; ++r)
            for (int c = 0; c < 80; ++c)
              video::PutCell(r, c,
                             video::Cell{std::uint8_t('A' + frame),
                                         std::uint8_t((r + c + frame) % 2 ? 0x1F : 0x4E)});
          Present();
        }
        Stop();
      },
      500);
  ASSERT_TRUE(WIFEXITED(run.wait_status));
  EXPECT_EQ(Count(run.out, std::string(1, char('A' + kFrames - 1))), 80 * 25);
  EXPECT_EQ(Count(run.out, "\x1B[?1049l"), 1);  // and the screen left
}

TEST(Display, ConsoleLinesShouldFollowOnceTheDrawnScreenIsGone) {
  lb::testing::TempMachine m;
  video::SetTextMode(3, 80, 25);
  ChildRun run = RunOnTerminal([] {
    Start();
    console::StartConsole();
    video::SetCursor(0, 0);
    console::WriteLine("first line");
    console::Write("last row");
    console::FlushPendingRow();
    Stop();
  });
  ASSERT_TRUE(WIFEXITED(run.wait_status));
  auto left = run.out.find("\x1B[?1049l");
  ASSERT_NE(left, std::string::npos);
  EXPECT_EQ(run.out.substr(left + 8), "first line\r\nlast row\r\n");  // the terminal adds CRs
}

TEST(Display, WithoutATerminalNothingShouldStart) {
  lb::testing::TempMachine m;
  ::setenv("LB_NOTERM", "1", 1);
  EXPECT_FALSE(TerminalWanted());
  Start();
  EXPECT_FALSE(Active());
  Present();  // no-ops
  Ring();
  Stop();
  EXPECT_FALSE(ReadTerminalKey(0).has_value());
  ::unsetenv("LB_NOTERM");
}

}  // namespace
}  // namespace lb::platform::display
