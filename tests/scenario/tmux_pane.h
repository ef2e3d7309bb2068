// A tmux server of a test's own with one pane running a plain shell, so a program can be run
// in a real terminal, keys typed there and the pane read back. Nothing of a user's tmux
// sessions is touched.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "tests/support/scenario.h"

namespace lb::scenario {

inline bool HaveTmux() {
  return std::system("command -v tmux >/dev/null 2>&1") == 0;
}

// The text as one single-quoted shell word.
inline std::string ShellQuoted(const std::string& text) {
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

class TmuxPane {
 public:
  // `env` is put before the shell's command (NAME=value words); the LB_ settings of a
  // scripted run are dropped, so the program sees the terminal.
  TmuxPane(const std::string& env, int columns, int rows, const std::string& tag)
      : socket_(tag + std::to_string(::getpid())) {
    Tmux("new-session -d -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
         " -s t 'env -u LB_NOTERM -u LB_KEYS -u LB_KEYS_FILE -u LB_SNAPSHOTS " + env +
         " TERM=xterm-256color PS1=lbprompt: bash --norc --noprofile'");
  }
  ~TmuxPane() { Tmux("kill-server"); }
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  std::string Tmux(const std::string& args) const {
    std::string out;
    if (FILE* p = ::popen(("tmux -L " + socket_ + " " + args + " 2>&1").c_str(), "r")) {
      char buf[4096];
      std::size_t n;
      while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
      ::pclose(p);
    }
    return out;
  }
  void Type(const std::string& text) const { Tmux("send-keys -t t -l " + ShellQuoted(text)); }
  void Key(const std::string& name) const { Tmux("send-keys -t t " + name); }
  // The pane's text; with colours, with the terminal's colour sequences in it.
  std::string Screen(bool colours = false) const {
    return Tmux(std::string("capture-pane -p -t t") + (colours ? " -e" : ""));
  }

  // Waits until the pane shows `part` (or, with shown false, no longer shows it).
  bool WaitFor(const std::string& part, bool shown = true, int timeout_s = 15) const {
    for (int i = 0; i < timeout_s * 20; ++i) {
      if (Contains(Screen(), part) == shown) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

 private:
  std::string socket_;
};

// lbdos shell started from the pane's shell on the machine its environment names; the shell
// echoes "status=" and the exit status when it ends. True once the prompt shows.
inline bool StartLbdosShell(const TmuxPane& pane) {
  if (!pane.WaitFor("lbprompt:")) return false;
  pane.Type(ShellQuoted(BinPath("lbdos").string()) + " shell; echo status=$?");
  pane.Key("Enter");
  return pane.WaitFor("C:\\>");
}

}  // namespace lb::scenario
