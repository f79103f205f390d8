// Collects what is logged while it lives. Script workers log from their
// threads at the same time; the entries are read once they are done.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/Debug.h"

namespace TestSupport {

class LogCapture {
public:
  struct Entry {
    std::string message;
    TambleEngine::Debug::LogType type;
  };

  LogCapture() {
    id = TambleEngine::Debug::AddListener(
        [this](std::string_view message, std::string_view, TambleEngine::Debug::LogType type) {
          const std::lock_guard hold(lock);
          entries.push_back({std::string(message), type});
        });
  }
  ~LogCapture() { TambleEngine::Debug::RemoveListener(id); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Entry>& Entries() const { return entries; }
  bool Contains(const std::string& message, TambleEngine::Debug::LogType type) const {
    return std::any_of(entries.begin(), entries.end(),
                       [&](const Entry& e) { return e.message == message && e.type == type; });
  }
  // How often exactly this message was logged.
  std::size_t Count(const std::string& message) const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.message == message; }));
  }
  std::size_t Count(TambleEngine::Debug::LogType type) const {
    return static_cast<std::size_t>(
        std::count_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.type == type; }));
  }

private:
  int id = 0;
  std::mutex lock;
  std::vector<Entry> entries;
};

}  // namespace TestSupport
