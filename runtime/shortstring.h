// Length-limited strings: assignment cuts at the declared maximum (at most 255).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <type_traits>

namespace lb::runtime {

template <std::size_t Max>
class ShortString {
  static_assert(Max <= 255);

 public:
  ShortString() = default;
  ShortString(std::string_view s) : s_(s.substr(0, Max)) {}
  ShortString(const std::string& s) : ShortString(std::string_view(s)) {}
  ShortString(const char* s) : ShortString(std::string_view(s)) {}
  // Through a copy: s may be a view of this string's own text.
  ShortString& operator=(std::string_view s) {
    s_ = std::string(s.substr(0, Max));
    return *this;
  }
  // Strings, literals and other short strings, without an ambiguity between the two ways
  // to std::string_view.
  template <typename T,
            typename = std::enable_if_t<std::is_convertible_v<const T&, std::string_view>>>
  ShortString& operator=(const T& s) {
    return *this = std::string_view(s);
  }
  ShortString& operator+=(std::string_view s) {
    s_.append(s.substr(0, Max - s_.size()));
    return *this;
  }
  const std::string& str() const { return s_; }
  operator const std::string&() const { return s_; }
  operator std::string_view() const { return s_; }
  std::size_t size() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  char operator[](std::size_t i) const { return s_[i]; }
  static constexpr std::size_t max_size() { return Max; }
  friend bool operator==(const ShortString& a, std::string_view b) { return a.s_ == b; }

 private:
  std::string s_;
};

}  // namespace lb::runtime
