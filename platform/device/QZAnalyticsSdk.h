// The second analytics service's SDK as its wrapper uses it. On the desktop
// it is a stand-in that appends one JSON line per call to
// "qz_analytics_events.jsonl" in the persistent data folder.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace Platform::Device {

// What the analytics wrapper calls, kept apart from any implementation. A Factory builds an
// instance from an app id and a server address, and its caller owns the result.
class QZAnalyticsSdk {
public:
  // The desktop form writes these numbers into its lines, so changing a value changes the recorded
  // data.
  enum class NetworkType { DEFAULT = 0, WIFI = 1, ALL = 2 };
  using Factory =
      std::function<std::unique_ptr<QZAnalyticsSdk>(const std::string& appId, const std::string& serverUrl)>;

  // Instances are held and deleted through a pointer to this base, which needs a virtual
  // destructor.
  virtual ~QZAnalyticsSdk() = default;
  // `time` is "yyyy-MM-dd HH:mm:ss.fff" UTC, or empty for now.
  virtual void Track(const std::string& name, const nlohmann::ordered_json& properties, const std::string& time) = 0;
  virtual void SetSuperProperties(const nlohmann::ordered_json& properties) = 0;
  virtual void UnsetSuperProperty(const std::string& name) = 0;
  virtual nlohmann::ordered_json GetSuperProperties() const = 0;
  virtual void ClearSuperProperties() = 0;
  // The provider is kept and called later, so whatever it captures must live until it is replaced
  // or the SDK is destroyed.
  virtual void SetDynamicSuperProperties(std::function<nlohmann::ordered_json()> provider) = 0;
  virtual void TimeEvent(const std::string& name) = 0;
  virtual void UserSet(const nlohmann::ordered_json& properties) = 0;
  virtual void UserSetOnce(const nlohmann::ordered_json& properties) = 0;
  virtual void UserUnset(const std::vector<std::string>& names) = 0;
  virtual void UserAdd(const nlohmann::ordered_json& properties) = 0;
  virtual void UserDelete() = 0;
  virtual void SetNetworkType(NetworkType type) = 0;
  virtual void Identify(const std::string& uniqueId) = 0;
  virtual std::string GetDistinctId() const = 0;
  virtual std::string GetDeviceId() const = 0;
  virtual void Login(const std::string& account) = 0;
  virtual void Logout() = 0;
  virtual void Flush() = 0;
  virtual void TrackAppInstall() = 0;
};

// Properties, ids and account live only in this object and start afresh with each instance; only
// the written lines remain.
class JsonLinesQZAnalyticsSdk final : public QZAnalyticsSdk {
public:
  static constexpr const char* fileName = "qz_analytics_events.jsonl";
  JsonLinesQZAnalyticsSdk(std::string appId, std::string serverUrl);

  void Track(const std::string& name, const nlohmann::ordered_json& properties, const std::string& time) override;
  void SetSuperProperties(const nlohmann::ordered_json& properties) override;
  void UnsetSuperProperty(const std::string& name) override;
  // Returns a copy of the fixed super properties; those from the dynamic provider are not
  // included.
  nlohmann::ordered_json GetSuperProperties() const override { return superProperties_; }
  void ClearSuperProperties() override;
  void SetDynamicSuperProperties(std::function<nlohmann::ordered_json()> provider) override;
  void TimeEvent(const std::string& name) override;
  void UserSet(const nlohmann::ordered_json& properties) override;
  void UserSetOnce(const nlohmann::ordered_json& properties) override;
  void UserUnset(const std::vector<std::string>& names) override;
  void UserAdd(const nlohmann::ordered_json& properties) override;
  void UserDelete() override;
  void SetNetworkType(NetworkType type) override;
  void Identify(const std::string& uniqueId) override;
  // Empty until Identify is called.
  std::string GetDistinctId() const override { return distinctId_; }
  std::string GetDeviceId() const override { return deviceId_; }
  void Login(const std::string& account) override;
  void Logout() override;
  // There is nothing to send: Write hands each line on at once and no queue is kept here.
  void Flush() override {}
  void TrackAppInstall() override;

private:
  // Takes the data by value so that Track can move a large event in without copying it.
  void Write(const char* operation, nlohmann::ordered_json data);

  std::string appId_;
  std::string serverUrl_;
  // Empty means unset, and Track then leaves the distinct_id key out; account_ works the same way
  // with account_id.
  std::string distinctId_;
  std::string deviceId_;
  std::string account_;
  // Starts as an empty object because erasing a name from a null JSON value throws, which would
  // break UnsetSuperProperty before the first set.
  nlohmann::ordered_json superProperties_ = nlohmann::ordered_json::object();
  // May be empty; Track tests it before calling.
  std::function<nlohmann::ordered_json()> dynamicProperties_;
};

}  // namespace Platform::Device
