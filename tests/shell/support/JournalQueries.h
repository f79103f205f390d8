// Questions about a journal of calls: where an entry is, how often it
// appears, and the entries that begin with given words.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace ShellTest {

inline bool StartsWith(std::string_view entry, std::string_view prefix) { return entry.substr(0, prefix.size()) == prefix; }

// Index of the first entry beginning with `prefix` at or after `from`; -1 when none.
inline int IndexOf(const std::vector<std::string>& journal, std::string_view prefix, int from = 0) {
  for (std::size_t i = static_cast<std::size_t>(std::max(from, 0)); i < journal.size(); ++i) {
    if (StartsWith(journal[i], prefix)) return static_cast<int>(i);
  }
  return -1;
}

inline int Count(const std::vector<std::string>& journal, std::string_view prefix) {
  return static_cast<int>(std::count_if(journal.begin(), journal.end(), [&](const auto& e) { return StartsWith(e, prefix); }));
}

// The entries that begin with one of the prefixes, in order.
inline std::vector<std::string> Only(const std::vector<std::string>& journal, const std::vector<std::string_view>& prefixes) {
  std::vector<std::string> kept;
  for (const auto& entry : journal) {
    if (std::any_of(prefixes.begin(), prefixes.end(), [&](std::string_view p) { return StartsWith(entry, p); })) {
      kept.push_back(entry);
    }
  }
  return kept;
}

// Whether the prefixes appear in this order (each after the previous one).
inline bool InOrder(const std::vector<std::string>& journal, const std::vector<std::string_view>& prefixes) {
  int at = 0;
  for (std::string_view prefix : prefixes) {
    at = IndexOf(journal, prefix, at);
    if (at < 0) return false;
    ++at;
  }
  return true;
}

}  // namespace ShellTest
