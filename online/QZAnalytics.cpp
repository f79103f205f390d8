/*
 * Puts static methods in front of one analytics SDK instance: calls that send or change data write
 * a log line and go through Sdk(), which runs Init on first use. The factory, the instance and the
 * drawn A/B variants share one State. The app id, serverUrl and networkType have to be set before
 * the first call, since Init reads them then. InitAbTests draws the variants, keeps them in
 * Preferences between runs and sends them as user properties; GetAbVersion only looks them up.
 */
#include "online/QZAnalytics.h"

#include <ctime>
#include <random>
#include <stdexcept>

#include "foundation/Debug.h"
#include "platform/cloud/Uuid.h"
#include "platform/engine/Preferences.h"

namespace {

using Platform::Device::QZAnalyticsSdk;

constexpr const char* abVersionsKey = "ab_versions";

// abVersions without a value means InitAbTests has not run; an empty map means it ran and had no
// test to draw for.
struct State {
  QZAnalyticsSdk::Factory factory;
  std::unique_ptr<QZAnalyticsSdk> sdk;
  std::optional<std::map<std::string, std::int32_t>> abVersions;
};

// The function-local static is built on first use, so it does not depend on the initialisation
// order of other source files.
State& Wrapper() {
  static State state;
  return state;
}

// Empty or null properties give an empty text, and LogCall then leaves out the separating space.
std::string InfoOf(const nlohmann::ordered_json& properties) {
  return properties.empty() ? std::string() : properties.dump();
}

}  // namespace

std::string QZAnalytics::iOSAppId;
std::string QZAnalytics::androidAppId;
std::string QZAnalytics::debugAppId;
std::string QZAnalytics::serverUrl;
QZAnalytics::NetworkType QZAnalytics::networkType = QZAnalytics::NetworkType::ALL;
bool QZAnalytics::enableLog = true;
std::vector<QZAnalytics::AbTest> QZAnalytics::abTests;

// Replacing the whole State destroys the old SDK, so the next call makes one from the new factory.
// An empty factory brings back the JSON-lines SDK.
void QZAnalytics::SetSdkFactory(QZAnalyticsSdk::Factory factory) {
  Wrapper() = State{std::move(factory), nullptr, std::nullopt};
}

// One line per call: the log's entries hold no line breaks of their own.
void QZAnalytics::LogCall(const std::string& action, const std::string& info) {
  if (enableLog) TambleEngine::Debug::Log("QZA: " + action + (info.empty() ? "" : " " + info));
}

// Calling it again replaces the instance. A later change to serverUrl or networkType reaches the
// SDK only through another Init, while SetNetworkType changes the live SDK and leaves the static
// alone.
void QZAnalytics::Init(const std::string& appId) {
  LogCall("Init", "");
  auto& state = Wrapper();
  state.sdk = state.factory ? state.factory(appId, serverUrl)
                            : std::make_unique<Platform::Device::JsonLinesQZAnalyticsSdk>(appId, serverUrl);
  state.sdk->SetNetworkType(networkType);
}

// The implicit Init takes androidAppId; for another id, call Init first. The reference ends with
// the instance, so do not keep it across Init or SetSdkFactory.
QZAnalyticsSdk& QZAnalytics::Sdk() {
  if (!Wrapper().sdk) Init(androidAppId);
  return *Wrapper().sdk;
}

// At 1234 ms after the epoch, the whole second gives 1970-01-01 00:00:01 and 1234 % 1000 adds
// .234. That is 23 characters, within the 40 of the buffer.
std::string QZAnalytics::FormatTime(std::chrono::system_clock::time_point time) {
  const auto milliseconds = std::chrono::floor<std::chrono::milliseconds>(time);
  const std::time_t seconds = std::chrono::system_clock::to_time_t(std::chrono::floor<std::chrono::seconds>(time));
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[40];
  const std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &parts);
  std::snprintf(text + length, sizeof text - length, ".%03d",
                static_cast<int>(milliseconds.time_since_epoch().count() % 1000));
  return text;
}

// Works on a copy, and starts from an empty object when given something else, such as null. Both
// times come from one clock reading, so they differ by exactly eight hours. The three keys
// overwrite properties of the same name.
QZAnalytics::Properties QZAnalytics::Stamped(const Properties& properties) {
  Properties stamped = properties.is_object() ? properties : Properties::object();
  const auto now = std::chrono::system_clock::now();
  stamped["event_time_utc"] = FormatTime(now);
  stamped["event_time_beijing"] = FormatTime(now + std::chrono::hours(8));
  stamped["guid"] = Platform::Cloud::NewUuid();
  return stamped;
}

// Sdk() comes before the log line, so on first use the Init entry precedes this one. The log shows
// the caller's properties without the stamps.
void QZAnalytics::Track(const std::string& eventName, const Properties& properties) {
  auto& sdk = Sdk();
  LogCall("Track (" + eventName + ")", InfoOf(properties));
  sdk.Track(eventName, Stamped(properties), "");
}

// The given time travels as a separate argument; the two stamped times still tell the moment of
// this call.
void QZAnalytics::Track(const std::string& eventName, const Properties& properties,
                        std::chrono::system_clock::time_point time) {
  auto& sdk = Sdk();
  LogCall("Track (" + eventName + ")", InfoOf(properties));
  sdk.Track(eventName, Stamped(properties), FormatTime(time));
}

void QZAnalytics::SetSuperProperties(const Properties& properties) {
  LogCall("SetSuperProperties", InfoOf(properties));
  Sdk().SetSuperProperties(properties);
}
void QZAnalytics::UnsetSuperProperty(const std::string& name) {
  LogCall("UnsetSuperProperty", "");
  Sdk().UnsetSuperProperty(name);
}
QZAnalytics::Properties QZAnalytics::GetSuperProperties() { return Sdk().GetSuperProperties(); }
void QZAnalytics::ClearSuperProperties() {
  LogCall("ClearSuperProperties", "");
  Sdk().ClearSuperProperties();
}
// The provider is called once here for the log text, even with enableLog off, because the argument
// is built before LogCall looks at the flag. It must therefore be ready to run at once.
void QZAnalytics::SetDynamicSuperProperties(std::function<Properties()> provider) {
  LogCall("SetDynamicSuperProperties", provider ? InfoOf(provider()) : std::string());
  Sdk().SetDynamicSuperProperties(std::move(provider));
}
void QZAnalytics::TimeEvent(const std::string& eventName) {
  LogCall("TimeEvent (" + eventName + ")", "");
  Sdk().TimeEvent(eventName);
}
void QZAnalytics::UserSet(const Properties& properties) {
  LogCall("UserSet", InfoOf(properties));
  Sdk().UserSet(properties);
}
void QZAnalytics::UserSetOnce(const Properties& properties) {
  LogCall("UserSetOnce", InfoOf(properties));
  Sdk().UserSetOnce(properties);
}
void QZAnalytics::UserUnset(const std::string& name) { UserUnset(std::vector<std::string>{name}); }
void QZAnalytics::UserUnset(const std::vector<std::string>& names) {
  LogCall("UserUnset", InfoOf(Properties(names)));
  Sdk().UserUnset(names);
}
void QZAnalytics::UserAdd(const std::string& name, const Properties& value) { UserAdd(Properties{{name, value}}); }
// Checks before sending, so one bad value drops the whole call: with coins 5 and level "x", a
// warning names level and coins is not sent either.
void QZAnalytics::UserAdd(const Properties& properties) {
  for (const auto& [key, value] : properties.items()) {
    if (!value.is_number()) {
      TambleEngine::Debug::LogWarning("QZA: userAdd allowed only numeric values. value invalid for: " + key);
      return;
    }
  }
  LogCall("UserAdd", InfoOf(properties));
  Sdk().UserAdd(properties);
}
void QZAnalytics::UserDelete() {
  LogCall("UserDelete", "");
  Sdk().UserDelete();
}
void QZAnalytics::SetNetworkType(NetworkType type) {
  // Indexed by the enumerator's value, so the names must follow the enum's order and cover it.
  static constexpr const char* names[] = {"DEFAULT", "WIFI", "ALL"};
  LogCall("SetNetworkType", names[static_cast<int>(type)]);
  Sdk().SetNetworkType(type);
}
void QZAnalytics::Identify(const std::string& uniqueId) {
  LogCall("Identify", uniqueId);
  Sdk().Identify(uniqueId);
}
std::string QZAnalytics::GetDistinctId() { return Sdk().GetDistinctId(); }
std::string QZAnalytics::GetDeviceId() { return Sdk().GetDeviceId(); }
void QZAnalytics::Login(const std::string& account) {
  LogCall("Login", account);
  Sdk().Login(account);
}
void QZAnalytics::Logout() {
  LogCall("Logout", "");
  Sdk().Logout();
}
void QZAnalytics::Flush() {
  LogCall("Flush", "");
  Sdk().Flush();
}
void QZAnalytics::TrackAppInstall() {
  LogCall("TrackAppInstall", "");
  Sdk().TrackAppInstall();
}

// Keeps a stored variant while it still fits its test: with amount 3, a stored 2 stays, but a
// stored 3 or a missing entry is drawn anew from 0 to 2. Further calls return at once until
// ResetAbTests or SetSdkFactory clears the variants.
void QZAnalytics::InitAbTests() {
  auto& versions = Wrapper().abVersions;
  if (versions) return;
  versions.emplace();
  nlohmann::ordered_json stored = nlohmann::ordered_json::object();
  if (Platform::Engine::Preferences::HasKey(abVersionsKey)) {
    // With exceptions off, broken text parses to a discarded value, which is no object, so damaged
    // preferences lead to a fresh draw.
    stored = nlohmann::ordered_json::parse(Platform::Engine::Preferences::GetString(abVersionsKey), nullptr, false);
    if (!stored.is_object()) stored = nlohmann::ordered_json::object();
  }
  static std::mt19937 random{std::random_device{}()};
  Properties added = Properties::object();
  for (const AbTest& test : abTests) {
    // Without variants there is no valid range to draw from; GetAbVersion throws for such a test.
    if (test.amount <= 0) continue;
    std::int32_t variant = -1;
    if (const auto found = stored.find(test.name); found != stored.end() && found->is_number_integer())
      variant = found->get<std::int32_t>();
    if (variant < 0 || variant >= test.amount)
      variant = std::uniform_int_distribution<std::int32_t>(0, test.amount - 1)(random);
    (*versions)[test.name] = variant;
    added["ab_" + test.name] = variant;
  }
  if (!added.empty()) UserSet(added);
  // Writes only the tests drawn in this run, so one removed from abTests loses its stored variant.
  nlohmann::ordered_json written = nlohmann::ordered_json::object();
  for (const auto& [name, variant] : *versions) written[name] = variant;
  Platform::Engine::Preferences::SetString(abVersionsKey, written.dump());
}

// The stored text has to go along with the map, or InitAbTests would read the same variants back.
void QZAnalytics::ResetAbTests() {
  LogCall("ResetAbTests", "");
  Wrapper().abVersions.reset();
  Platform::Engine::Preferences::DeleteKey(abVersionsKey);
  InitAbTests();
}

std::int32_t QZAnalytics::GetAbVersion(const std::string& name) {
  const auto& versions = Wrapper().abVersions;
  if (versions) {
    if (const auto found = versions->find(name); found != versions->end()) return found->second;
  }
  throw std::out_of_range("AB test `" + name + "` does not exists.");
}
