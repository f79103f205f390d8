// The desktop's level links: a share copies the link to the clipboard, and
// a game opened with that link reads the same parameters back; anything
// that is not such a link is refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/device/SocialLinkSdk.h"

namespace {

using Platform::Device::DesktopSocialLinkSdk;
using LinkData = Platform::Device::SocialLinkSdk::LinkData;

// Passes one set of parameters out through a sharing instance and back in through a second
// instance that knows nothing but the copied text, so whatever survives must be in the link
// itself.
TEST(DesktopSocialLinkSdkTest, AShareCopiesTheLinkAndAStartWithItReadsTheSameParameters) {
  // The values hold the characters that a link uses for its own structure (&, =, %), as well as
  // spaces, slashes and a letter outside ASCII. An encoder that left one of the separators bare
  // would split or cut a value on the way back.
  const LinkData parameters{{"levelID", "levels/ann/Hop.lvl"},
                            {"levelName", "Hop & <b>Skip</b> = 100%"},
                            {"creatorName", "Ann Ö"},
                            {"eventID", "1"}};
  std::string copied;
  std::string sentOver;
  // The callback stands for the clipboard: it receives the link text, and its result tells
  // ShowInvite whether the copy worked.
  DesktopSocialLinkSdk sharing(std::nullopt, [&](const std::string& text) {
    copied = text;
    return true;
  });
  EXPECT_FALSE(sharing.OpensLinks()) << "no link given at the start";
  Platform::Device::SocialLinkSdk::InviteHandlers handlers;
  handlers.sent = [&](const std::string& channel) { sentOver = channel; };
  sharing.ShowInvite(parameters, {}, handlers);
  EXPECT_EQ(sentOver, DesktopSocialLinkSdk::clipboardChannel);
  ASSERT_TRUE(copied.starts_with(DesktopSocialLinkSdk::linkPrefix)) << copied;
  // The level name contains spaces, so this holds only if they are encoded.
  EXPECT_EQ(copied.find(' '), std::string::npos) << "one word to paste: " << copied;

  DesktopSocialLinkSdk opened(copied, {});
  ASSERT_TRUE(opened.OpensLinks());
  std::optional<LinkData> read;
  opened.GetOpeningLinkData([&](std::optional<LinkData> data) { read = std::move(data); },
                            [](const std::string& message) { FAIL() << message; });
  // An empty optional is unequal to the parameters, so this also fails when no answer has come by
  // the time GetOpeningLinkData returns.
  EXPECT_EQ(read, parameters);
  opened.ClearOpeningLinkData();
  EXPECT_FALSE(opened.OpensLinks()) << "read once";
}

TEST(DesktopSocialLinkSdkTest, WithoutAClipboardTheShareFailsAndSendsNothing) {
  // A clipboard callback that returns false is how a failed copy is reported.
  DesktopSocialLinkSdk sharing(std::nullopt, [](const std::string&) { return false; });
  bool sent = false;
  std::string error;
  Platform::Device::SocialLinkSdk::InviteHandlers handlers;
  handlers.sent = [&](const std::string&) { sent = true; };
  handlers.failed = [&](const std::string&, const std::string& message) { error = message; };
  sharing.ShowInvite({{"levelID", "levels/a/b.lvl"}}, {}, handlers);
  EXPECT_FALSE(sent);
  EXPECT_FALSE(error.empty());
}

TEST(DesktopSocialLinkSdkTest, ALinkOfAnotherFormIsRefused) {
  // In order: no parameters, a key without "=", an empty key, an escape whose G is no hex digit,
  // another scheme, and a link that is too long. The last value alone has maxLinkLength
  // characters, so the prefix and "a=" push the whole over the limit.
  for (const std::string& link :
       std::vector<std::string>{"tamble://level?", "tamble://level?levelID", "tamble://level?=x",
                                "tamble://level?levelID=%G1", "https://example.com/?levelID=x",
                                std::string(DesktopSocialLinkSdk::linkPrefix) +
                                    "a=" + std::string(DesktopSocialLinkSdk::maxLinkLength, 'x')}) {
    EXPECT_FALSE(DesktopSocialLinkSdk::ParseLink(link)) << link;
    // The constructor takes a bad link without complaint; the refusal comes through the failure
    // handler when the data is asked for.
    DesktopSocialLinkSdk opened(link, {});
    std::string failure;
    opened.GetOpeningLinkData([](std::optional<LinkData>) { FAIL() << "answered"; },
                              [&](const std::string& message) { failure = message; });
    EXPECT_FALSE(failure.empty()) << link;
  }
}

}  // namespace
