// Turns the bytes a terminal sends into PC key words. A pure function over a byte string, so
// that the decoding is tested without a terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lb::platform::term_input {

enum class Outcome {
  Key,       // `key` was decoded from the first `consumed` bytes
  Ignored,   // the first `consumed` bytes are no key (an unknown sequence, a report)
  NeedMore,  // the bytes may be the start of a longer sequence: wait for more
};

struct Decoded {
  Outcome outcome = Outcome::NeedMore;
  std::uint16_t key = 0;
  std::size_t consumed = 0;
};

// Decodes the first key in `bytes`. Ctrl-\ (1Ch) gives Ctrl-Break (0000h), which terminals
// have no key for. With `more_may_follow` false (the short wait after an Esc
// has passed), an unfinished sequence is decoded as far as it goes: a lone ESC is Esc.
Decoded Decode(std::string_view bytes, bool more_may_follow);

}  // namespace lb::platform::term_input
