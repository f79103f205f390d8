// Readable, dotted names of C++ types for log messages
// ("TambleEngine.Utility.DynamicContainer<int>").
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <typeinfo>

namespace TambleEngine::Utility {

std::string DottedTypeName(const std::type_info& type);

namespace TypeNameDetail {

template <class T>
constexpr std::string_view Signature() {
  return __PRETTY_FUNCTION__;
}

// The qualified name the compiler prints for T in the signature above:
// "... [with T = A::B; ...]" (GCC) or "... [T = A::B]" (clang).
template <class T>
constexpr std::string_view Qualified() {
  constexpr std::string_view signature = Signature<T>();
  constexpr std::size_t start = signature.find("T = ") + 4;
  constexpr std::size_t end = signature.find_first_of(";]", start);
  return signature.substr(start, end - start);
}

template <class T>
struct Dotted {
  static constexpr std::string_view qualified = Qualified<T>();
  static constexpr std::array<char, qualified.size() + 1> text = [] {
    std::array<char, qualified.size() + 1> out{};
    std::size_t length = 0;
    for (std::size_t i = 0; i < qualified.size(); ++i) {
      if (qualified[i] == ':' && i + 1 < qualified.size() && qualified[i + 1] == ':') {
        out[length++] = '.';
        ++i;
      } else {
        out[length++] = qualified[i];
      }
    }
    return out;
  }();
};

}  // namespace TypeNameDetail

// The dotted name of T at compile time ("TambleEngine.Edit.Project"), for the
// prefix of a class's log lines; T may still be incomplete.
template <class T>
constexpr const char* TypeName() {
  return TypeNameDetail::Dotted<T>::text.data();
}

}  // namespace TambleEngine::Utility
