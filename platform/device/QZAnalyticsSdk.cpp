/*
 * Writes analytics calls as JSON lines and keeps in memory what later events need. The setters for
 * super properties, the distinct id and the account write nothing themselves; their values show up
 * in the next Track. The user operations, TimeEvent, SetNetworkType and TrackAppInstall go
 * straight to Write, which wraps the data with the operation's name and the app id.
 */
#include "platform/device/QZAnalyticsSdk.h"

#include "platform/device/EngineAnalyticsService.h"

namespace Platform::Device {

JsonLinesQZAnalyticsSdk::JsonLinesQZAnalyticsSdk(std::string appId, std::string serverUrl)
    : appId_(std::move(appId)), serverUrl_(std::move(serverUrl)), deviceId_("desktop") {}

void JsonLinesQZAnalyticsSdk::Write(const char* operation, nlohmann::ordered_json data) {
  AppendJsonLine(fileName, {{"operation", operation}, {"app_id", appId_}, {"data", std::move(data)}});
}

void JsonLinesQZAnalyticsSdk::Track(const std::string& name, const nlohmann::ordered_json& properties,
                                    const std::string& time) {
  // Later layers win: super properties, then dynamic ones, then the event's own. With level 1 as a
  // super property and level 2 on the event, 2 is sent, and the stored super properties stay
  // unchanged.
  nlohmann::ordered_json sent = superProperties_;
  // The provider runs on each Track and must return a JSON object, since update throws for other
  // types.
  if (dynamicProperties_) sent.update(dynamicProperties_());
  if (properties.is_object()) sent.update(properties);
  nlohmann::ordered_json data = {{"event", name}, {"properties", std::move(sent)}};
  if (!time.empty()) data["time"] = time;
  if (!distinctId_.empty()) data["distinct_id"] = distinctId_;
  if (!account_.empty()) data["account_id"] = account_;
  Write("track", std::move(data));
}

void JsonLinesQZAnalyticsSdk::SetSuperProperties(const nlohmann::ordered_json& properties) {
  // Merges by name, so properties not mentioned keep their values; anything but an object is
  // ignored.
  if (properties.is_object()) superProperties_.update(properties);
}
void JsonLinesQZAnalyticsSdk::UnsetSuperProperty(const std::string& name) { superProperties_.erase(name); }
void JsonLinesQZAnalyticsSdk::ClearSuperProperties() { superProperties_ = nlohmann::ordered_json::object(); }
void JsonLinesQZAnalyticsSdk::SetDynamicSuperProperties(std::function<nlohmann::ordered_json()> provider) {
  dynamicProperties_ = std::move(provider);
}
// Only records the call; Track adds no duration to the event.
void JsonLinesQZAnalyticsSdk::TimeEvent(const std::string& name) { Write("time_event", {{"event", name}}); }
void JsonLinesQZAnalyticsSdk::UserSet(const nlohmann::ordered_json& properties) { Write("user_set", properties); }
void JsonLinesQZAnalyticsSdk::UserSetOnce(const nlohmann::ordered_json& properties) {
  Write("user_set_once", properties);
}
void JsonLinesQZAnalyticsSdk::UserUnset(const std::vector<std::string>& names) { Write("user_unset", names); }
void JsonLinesQZAnalyticsSdk::UserAdd(const nlohmann::ordered_json& properties) { Write("user_add", properties); }
void JsonLinesQZAnalyticsSdk::UserDelete() { Write("user_delete", nlohmann::ordered_json::object()); }
void JsonLinesQZAnalyticsSdk::SetNetworkType(NetworkType type) { Write("set_network_type", static_cast<int>(type)); }
void JsonLinesQZAnalyticsSdk::Identify(const std::string& uniqueId) { distinctId_ = uniqueId; }
void JsonLinesQZAnalyticsSdk::Login(const std::string& account) { account_ = account; }
// Forgets the account only; the distinct id stays on later events.
void JsonLinesQZAnalyticsSdk::Logout() { account_.clear(); }
void JsonLinesQZAnalyticsSdk::TrackAppInstall() { Write("track_app_install", nlohmann::ordered_json::object()); }

}  // namespace Platform::Device
