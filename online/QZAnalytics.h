// The makers' wrapper of the second analytics service: every tracked event
// gets "event_time_utc", "event_time_beijing" (UTC + 8 h), both as
// "yyyy-MM-dd HH:mm:ss.fff", and a fresh "guid". Initialises on first use.
// Main thread only.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/device/QZAnalyticsSdk.h"

class QZAnalytics {
public:
  struct AbTest {
    std::string name;
    std::int32_t amount = 0;
  };
  using NetworkType = Platform::Device::QZAnalyticsSdk::NetworkType;
  using Properties = nlohmann::ordered_json;

  static std::string iOSAppId;
  static std::string androidAppId;
  static std::string debugAppId;
  static std::string serverUrl;
  static NetworkType networkType;
  static bool enableLog;
  static std::vector<AbTest> abTests;

  static void Init(const std::string& appId);
  static void Track(const std::string& eventName, const Properties& properties);
  static void Track(const std::string& eventName, const Properties& properties,
                    std::chrono::system_clock::time_point time);
  static void SetSuperProperties(const Properties& properties);
  static void UnsetSuperProperty(const std::string& name);
  static Properties GetSuperProperties();
  static void ClearSuperProperties();
  static void SetDynamicSuperProperties(std::function<Properties()> provider);
  static void TimeEvent(const std::string& eventName);
  static void UserSet(const Properties& properties);
  static void UserSetOnce(const Properties& properties);
  static void UserUnset(const std::string& name);
  static void UserUnset(const std::vector<std::string>& names);
  static void UserAdd(const std::string& name, const Properties& value);
  // Sends nothing when a value is not a number.
  static void UserAdd(const Properties& properties);
  static void UserDelete();
  static void SetNetworkType(NetworkType type);
  static void Identify(const std::string& uniqueId);
  static std::string GetDistinctId();
  static std::string GetDeviceId();
  static void Login(const std::string& account);
  static void Logout();
  static void Flush();
  static void TrackAppInstall();

  static void InitAbTests();
  static void ResetAbTests();
  // Throws when the test has no drawn variant.
  static std::int32_t GetAbVersion(const std::string& name);

  // "yyyy-MM-dd HH:mm:ss.fff" of a UTC time.
  static std::string FormatTime(std::chrono::system_clock::time_point time);

  // The SDK that Init makes (the JSON-lines stand-in unless set); also
  // forgets the instance and the variants (tests).
  static void SetSdkFactory(Platform::Device::QZAnalyticsSdk::Factory factory);

private:
  static Platform::Device::QZAnalyticsSdk& Sdk();
  static void LogCall(const std::string& action, const std::string& info);
  static Properties Stamped(const Properties& properties);
};
