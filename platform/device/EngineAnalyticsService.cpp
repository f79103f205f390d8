/*
 * Turns analytics events into JSON objects stamped with the UTC time and appends each as one line
 * to a file in the persistent data folder; both kinds of event share one line builder.
 */
#include "platform/device/EngineAnalyticsService.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/WallClock.h"

namespace Platform::Device {

void AppendJsonLine(const char* fileName, const nlohmann::ordered_json& line) {
  // The replace handler writes U+FFFD for invalid UTF-8, where the default handler would make dump
  // throw.
  Platform::Engine::AtomicFile::AppendLine(
      Platform::Engine::Application::PersistentDataPath() / fileName,
      line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n");
}

namespace {

nlohmann::ordered_json Line(const std::string& name, const nlohmann::ordered_json& properties) {
  // Properties that are not an object, null included, become {}, so the field keeps one shape.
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
