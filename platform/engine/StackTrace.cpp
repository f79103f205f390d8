#include "platform/engine/StackTrace.h"

#include <cstdlib>
#include <cxxabi.h>
#include <execinfo.h>
#include <memory>
#include <mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Engine {
namespace {

constexpr int maxFrames = 64;

// backtrace_symbols gives "module(symbol+offset) [address]"; the symbol may be
// missing for functions the executable does not export.
std::string FormatFrame(std::string_view raw) {
  const auto open = raw.find('(');
  const auto close = raw.find(')', open == std::string_view::npos ? 0 : open);
  if (open == std::string_view::npos || close == std::string_view::npos) return "  at " + std::string(raw);
  const std::string_view module = raw.substr(0, open);
  std::string_view inside = raw.substr(open + 1, close - open - 1);
  const auto plus = inside.find('+');
  const std::string symbol(inside.substr(0, plus));
  std::string function;
  if (!symbol.empty()) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> readable(abi::__cxa_demangle(symbol.c_str(), nullptr, nullptr, &status),
                                                     std::free);
    function = status == 0 && readable ? readable.get() : symbol;
  } else {
    function = std::string(plus == std::string_view::npos ? inside : inside.substr(plus));
    const auto bracket = raw.find('[', close);
    if (function.empty() && bracket != std::string_view::npos) function = std::string(raw.substr(bracket));
  }
  return "  at " + function + " (" + std::string(module) + ")";
}

}  // namespace

std::string StackTrace::Capture(int skip) {
  void* frames[maxFrames];
  const int count = backtrace(frames, maxFrames);
  // Every log entry carries its stack, and naming a frame (a symbol lookup
  // and a demangling) costs far more than taking it: each return address is
  // named once and remembered, which gives the same lines.
  static std::mutex mutex;
  static std::unordered_map<void*, std::string> named;
  const std::lock_guard lock(mutex);
  std::vector<void*> unnamed;
  for (int i = 0; i < count; ++i) {
    if (!named.contains(frames[i])) unnamed.push_back(frames[i]);
  }
  if (!unnamed.empty()) {
    std::unique_ptr<char*, void (*)(void*)> symbols(backtrace_symbols(unnamed.data(), static_cast<int>(unnamed.size())),
                                                    std::free);
    if (symbols) {
      for (std::size_t i = 0; i < unnamed.size(); ++i) named.emplace(unnamed[i], FormatFrame(symbols.get()[i]));
    }
  }
  std::string out;
  // Frame 0 is this function.
  for (int i = 1 + (skip > 0 ? skip : 0); i < count; ++i) {
    if (!out.empty()) out += '\n';
    const auto found = named.find(frames[i]);
    out += found != named.end() ? found->second : std::string("  at ?");
  }
  return out;
}

}  // namespace Platform::Engine
