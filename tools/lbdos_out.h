// The machine command's output on stdout and stderr, written with << as to the standard
// streams but through the C library's: the standard streams' set-up would cost every lbdos
// run, a process start of its own before the program's, a fifth of its time.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <type_traits>

namespace lb::tools {

class Out {
 public:
  explicit Out(std::FILE* f) : f_(f) {}
  Out& operator<<(std::string_view s) {
    std::fwrite(s.data(), 1, s.size(), f_);
    return *this;
  }
  Out& operator<<(const char* s) { return *this << std::string_view(s); }
  Out& operator<<(char c) {
    std::fputc(c, f_);
    return *this;
  }
  template <typename I>
  requires std::is_integral_v<I> Out& operator<<(I v) {
    return *this << std::string_view(std::to_string(v));
  }
  void flush() { std::fflush(f_); }

 private:
  std::FILE* f_;
};

inline Out cout{stdout};
inline Out cerr{stderr};

}  // namespace lb::tools
