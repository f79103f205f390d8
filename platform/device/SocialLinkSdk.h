// The social-link platform: the data of the link the app was opened with,
// the invite view that sends a level's link over a channel, and the SDK
// user's push switch and display name. The desktop has no such links: its
// form reads none, closes an invite view at once and keeps the two user
// settings. Tests put a double of their own behind the same interface.
// Main thread only; answers come on the main thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>

namespace Platform::Device {

class SocialLinkSdk {
public:
  using LinkData = std::map<std::string, std::string>;
  using Failure = std::function<void(const std::string& message)>;

  struct InviteContent {
    std::string text;
    std::string subject;
    std::string imageUrl;
  };
  struct InviteHandlers {
    std::function<void(const std::string& channel)> sent;
    std::function<void(const std::string& channel)> cancelled;
    std::function<void(const std::string& channel, const std::string& error)> failed;
    std::function<void()> closed;
  };

  virtual ~SocialLinkSdk() = default;

  // Whether the platform opens the app through links (a mobile platform).
  virtual bool OpensLinks() const = 0;
  // The opening link's parameters, none without a link, or a failure.
  virtual void GetOpeningLinkData(std::function<void(std::optional<LinkData>)> answer, Failure failure) = 0;
  virtual void ClearOpeningLinkData() = 0;
  virtual void ShowInvite(const LinkData& parameters, const InviteContent& content, InviteHandlers handlers) = 0;
  virtual void SetPushNotificationsEnabled(bool enabled, Failure failure) = 0;
  virtual void SetUsername(const std::string& name, Failure failure) = 0;
};

class DesktopSocialLinkSdk final : public SocialLinkSdk {
public:
  bool OpensLinks() const override { return false; }
  void GetOpeningLinkData(std::function<void(std::optional<LinkData>)> answer, Failure) override {
    if (answer) answer(std::nullopt);
  }
  void ClearOpeningLinkData() override {}
  // There is no share sheet: the view closes without sending anything.
  void ShowInvite(const LinkData&, const InviteContent&, InviteHandlers handlers) override {
    if (handlers.closed) handlers.closed();
  }
  void SetPushNotificationsEnabled(bool enabled, Failure) override { pushEnabled = enabled; }
  void SetUsername(const std::string& name, Failure) override { username = name; }

  bool pushEnabled = false;
  std::string username;
};

}  // namespace Platform::Device
