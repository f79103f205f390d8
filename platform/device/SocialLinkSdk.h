// The social-link platform: the data of the link the app was opened with,
// the invite view that sends a level's link over a channel, and the SDK
// user's push switch and display name. Tests put a double of their own
// behind the same interface.
// Main thread only; answers come on the main thread.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>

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

// The desktop's links are "tamble://level?KEY=VALUE&...", the values
// URI-escaped. Its invite view copies the level's link to the clipboard
// (channel "clipboard"); a game started with such a link reads it as the
// opening link. Without a clipboard the invite fails and sends nothing.
class DesktopSocialLinkSdk final : public SocialLinkSdk {
public:
  using CopyText = std::function<bool(const std::string& text)>;
  static constexpr const char* linkPrefix = "tamble://level?";
  static constexpr const char* clipboardChannel = "clipboard";
  // Links longer than this are not read (they come from anyone).
  static constexpr std::size_t maxLinkLength = 4096;

  DesktopSocialLinkSdk() = default;
  DesktopSocialLinkSdk(std::optional<std::string> openingLink, CopyText copyText)
      : openingLink_(std::move(openingLink)), copyText_(std::move(copyText)) {}

  static std::string MakeLink(const LinkData& parameters);
  // The parameters of a well-formed link, or none.
  static std::optional<LinkData> ParseLink(const std::string& link);

  bool OpensLinks() const override { return openingLink_.has_value(); }
  void GetOpeningLinkData(std::function<void(std::optional<LinkData>)> answer, Failure failure) override;
  void ClearOpeningLinkData() override { openingLink_.reset(); }
  void ShowInvite(const LinkData& parameters, const InviteContent& content, InviteHandlers handlers) override;
  void SetPushNotificationsEnabled(bool enabled, Failure) override { pushEnabled = enabled; }
  void SetUsername(const std::string& name, Failure) override { username = name; }

  bool pushEnabled = false;
  std::string username;

private:
  std::optional<std::string> openingLink_;
  CopyText copyText_;
};

}  // namespace Platform::Device
