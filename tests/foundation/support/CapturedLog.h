// Records what is logged while the object lives.
#pragma once

#include "foundation/Debug.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace TestSupport {

// The listener holds a pointer to this object, so copying is disabled: a copy would not be
// registered itself, and its destructor would remove the original's listener.
class CapturedLog {
public:
  using Entry = std::pair<TambleEngine::Debug::LogType, std::string>;

  CapturedLog()
      : id(TambleEngine::Debug::AddListener(
            [this](std::string_view message, std::string_view, TambleEngine::Debug::LogType type) {
              std::lock_guard guard(lock);
              entries.emplace_back(type, std::string(message));
            })) {}
  ~CapturedLog() { TambleEngine::Debug::RemoveListener(id); }
  CapturedLog(const CapturedLog&) = delete;
  CapturedLog& operator=(const CapturedLog&) = delete;

  std::vector<Entry> Entries() const {
    std::lock_guard guard(lock);
    return entries;
  }
  // Messages of one type, in order.
  std::vector<std::string> Of(TambleEngine::Debug::LogType type) const {
    std::vector<std::string> messages;
    // Entries returns a copy made under the lock, so filtering neither holds the lock nor is
    // disturbed by new messages.
    for (const auto& [entryType, message] : Entries()) {
      if (entryType == type) messages.push_back(message);
    }
    return messages;
  }
  std::vector<std::string> Errors() const { return Of(TambleEngine::Debug::LogType::Error); }
  std::vector<std::string> Warnings() const { return Of(TambleEngine::Debug::LogType::Warning); }

private:
  mutable std::mutex lock;
  std::vector<Entry> entries;
  // Must stay the last member: its initializer registers the listener, which may use the lock and
  // the entries from then on.
  int id;
};

}  // namespace TestSupport
