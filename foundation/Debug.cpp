#include "foundation/Debug.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <typeinfo>

namespace TambleEngine {
namespace {

struct ListenerTable {
  std::mutex lock;
  std::map<int, Debug::Listener> listeners;
  int nextId = 1;
};

ListenerTable& Listeners() {
  static ListenerTable table;
  return table;
}

void Dispatch(std::string_view message, Debug::LogType type) {
  std::fprintf(stderr, "%s: %.*s\n", Debug::TypeName(type), static_cast<int>(message.size()), message.data());
  ListenerTable& table = Listeners();
  std::map<int, Debug::Listener> copy;
  {
    std::lock_guard guard(table.lock);
    copy = table.listeners;
  }
  for (auto& [id, listener] : copy) listener(message, {}, type);
}

std::string Describe(const std::exception& exception) {
  return std::string(typeid(exception).name()) + ": " + exception.what();
}

}  // namespace

void Debug::Log(std::string_view message) { Dispatch(message, LogType::Log); }
void Debug::LogWarning(std::string_view message) { Dispatch(message, LogType::Warning); }
void Debug::LogError(std::string_view message) { Dispatch(message, LogType::Error); }
void Debug::LogError(const std::exception& exception) { Dispatch(Describe(exception), LogType::Error); }
void Debug::LogException(const std::exception& exception) { Dispatch(Describe(exception), LogType::Exception); }

const char* Debug::TypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

int Debug::AddListener(Listener listener) {
  ListenerTable& table = Listeners();
  std::lock_guard guard(table.lock);
  const int id = table.nextId++;
  table.listeners.emplace(id, std::move(listener));
  return id;
}

void Debug::RemoveListener(int id) {
  ListenerTable& table = Listeners();
  std::lock_guard guard(table.lock);
  table.listeners.erase(id);
}

}  // namespace TambleEngine
