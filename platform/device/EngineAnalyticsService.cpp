#include "platform/device/EngineAnalyticsService.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/WallClock.h"

namespace Platform::Device {

void AppendJsonLine(const char* fileName, const nlohmann::ordered_json& line) {
  static std::mutex lock;
  const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
  std::lock_guard guard(lock);
  const auto path = Platform::Engine::Application::PersistentDataPath() / fileName;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) return;
  Platform::Engine::AtomicFile::WriteFully(fd, text);
  ::close(fd);
}

namespace {

nlohmann::ordered_json Line(const std::string& name, const nlohmann::ordered_json& properties) {
  return {{"time", Platform::Engine::WallClock::Utc("%Y-%m-%dT%H:%M:%SZ")},
          {"event", name},
          {"properties", properties.is_object() ? properties : nlohmann::ordered_json::object()}};
}

}  // namespace

void JsonLinesEngineAnalytics::CustomEvent(const std::string& name, const nlohmann::ordered_json& properties) {
  AppendJsonLine(fileName, Line(name, properties));
}

void JsonLinesEngineAnalytics::StandardEvent(const std::string& name, const nlohmann::ordered_json& data) {
  auto line = Line(name, data);
  line["standard"] = true;
  AppendJsonLine(fileName, line);
}

}  // namespace Platform::Device
