// Matching text against a simple shape: '#' a decimal digit, '+' one or more
// decimal digits, '%' a lowercase hexadecimal digit, '*' anything (to the
// end); every other character stands for itself. (std::regex trips GCC 12's
// uninitialised-use warnings in sanitizer builds.)
#pragma once

#include <cctype>
#include <string_view>

inline bool MatchesShape(std::string_view text, std::string_view shape) {
  std::size_t t = 0;
  for (std::size_t s = 0; s < shape.size(); ++s) {
    const char c = shape[s];
    if (c == '*') return true;
    if (t >= text.size()) return false;
    const unsigned char at = static_cast<unsigned char>(text[t]);
    if (c == '#') {
      if (!std::isdigit(at)) return false;
      ++t;
    } else if (c == '+') {
      if (!std::isdigit(at)) return false;
      while (t < text.size() && std::isdigit(static_cast<unsigned char>(text[t]))) ++t;
    } else if (c == '%') {
      if (!std::isdigit(at) && !(at >= 'a' && at <= 'f')) return false;
      ++t;
    } else {
      if (text[t] != c) return false;
      ++t;
    }
  }
  return t == text.size();
}
