// The engine's analytics service: custom events and the standard events.
// On the desktop it is a stand-in that appends one JSON line per event to
// "analytics_events.jsonl" in the persistent data folder.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace Platform::Device {

class EngineAnalyticsService {
public:
  virtual ~EngineAnalyticsService() = default;
  virtual void CustomEvent(const std::string& name, const nlohmann::ordered_json& properties) = 0;
  // One of the service's standard events ("screen_visit", "level_start"...).
  virtual void StandardEvent(const std::string& name, const nlohmann::ordered_json& data) = 0;
};

// {"time": UTC ISO 8601, "event": name, "properties": {...}} per line;
// standard events add "standard": true.
class JsonLinesEngineAnalytics final : public EngineAnalyticsService {
public:
  static constexpr const char* fileName = "analytics_events.jsonl";
  void CustomEvent(const std::string& name, const nlohmann::ordered_json& properties) override;
  void StandardEvent(const std::string& name, const nlohmann::ordered_json& data) override;
};

// Appends one line to a file of the persistent data folder in one write, so
// lines of several writers never mix.
void AppendJsonLine(const char* fileName, const nlohmann::ordered_json& line);

}  // namespace Platform::Device
