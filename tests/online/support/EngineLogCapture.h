// Every engine log line written while it lives, with its type.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/Log.h"

namespace TestSupport {

// The callback keeps this object's address, so copying is forbidden and the destructor removes the
// callback under the id it was given.
class EngineLogCapture {
public:
  using Type = Platform::Engine::Log::Type;
  EngineLogCapture() {
    id_ = Platform::Engine::Log::AddCallback([this](std::string_view message, std::string_view, Type type) {
      // The message is a view that need not outlive the call, so its text is copied.
      lines.emplace_back(std::string(message), type);
    });
  }
  ~EngineLogCapture() { Platform::Engine::Log::RemoveCallback(id_); }
  EngineLogCapture(const EngineLogCapture&) = delete;
  EngineLogCapture& operator=(const EngineLogCapture&) = delete;

  // Without a type, a line of any type will do; with one, text and type must match on the same
  // line.
  bool Contains(const std::string& text, std::optional<Type> type = std::nullopt) const {
    for (const auto& [line, lineType] : lines)
      if (line.find(text) != std::string::npos && (!type || *type == lineType)) return true;
    return false;
  }
  int Count(const std::string& text) const {
    int count = 0;
    // Counts lines, not occurrences: a line with the text twice adds one.
    for (const auto& line : lines) count += line.first.find(text) != std::string::npos;
    return count;
  }
  std::string All() const {
    std::string all;
    for (const auto& line : lines) all += line.first + "\n";
    return all;
  }

  std::vector<std::pair<std::string, Type>> lines;

private:
  int id_ = 0;
};

}  // namespace TestSupport
