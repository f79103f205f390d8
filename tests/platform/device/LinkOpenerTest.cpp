// The desktop link opener: only web addresses, the address handed over as
// one argument with no shell in between, and the program's exit status as
// the answer.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/device/LinkOpener.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace {

using Platform::Device::LinkOpener;
using Platform::Device::SystemLinkOpener;

// Opens the address and waits (at most a few seconds) for the answer.
std::optional<bool> OpenAndWait(SystemLinkOpener& opener, const std::string& url) {
  std::optional<bool> answer;
  opener.Open(url, [&answer](bool opened) { answer = opened; });
  EXPECT_FALSE(answer.has_value()) << "answered inside Open";
  for (int i = 0; i < 500 && !answer; ++i) {
    Platform::Engine::MainThreadDispatcher::RunPending();
    if (!answer) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return answer;
}

TEST(LinkOpenerTest, OnlyHttpAndHttpsAddressesWithAHostAreWebAddresses) {
  for (const char* url : {"http://example.org", "https://example.org/a b?c=;d&e", "HTTPS://Example.org"}) {
    EXPECT_TRUE(LinkOpener::IsWebAddress(url)) << url;
  }
  for (const char* url : {"", "http://", "https:///x", "ftp://example.org", "file:///etc/passwd", "fb://page/1",
                          "-https://example.org", " https://example.org", "https://example.org/\n", "mailto:a@b"}) {
    EXPECT_FALSE(LinkOpener::IsWebAddress(url)) << url;
  }
}

// `test STRING` exits 0 for one non-empty argument and fails when the
// address is split into several words, so it shows the address arrived whole.
TEST(LinkOpenerTest, TheAddressReachesTheProgramAsOneArgumentWithoutAShell) {
  SystemLinkOpener opener("test");
  EXPECT_EQ(OpenAndWait(opener, "https://example.org/a b; false"), true);
  EXPECT_EQ(OpenAndWait(opener, "https://example.org/$(false)|false"), true);
}

TEST(LinkOpenerTest, TheAnswerIsTheProgramsOwnResult) {
  SystemLinkOpener failing("false");
  EXPECT_EQ(OpenAndWait(failing, "https://example.org"), false);
  SystemLinkOpener missing("tamble-no-such-program");
  EXPECT_EQ(OpenAndWait(missing, "https://example.org"), false);
}

TEST(LinkOpenerTest, AnAddressThatIsNotAWebPageStartsNothing) {
  // `true` would answer yes for anything it was started with.
  SystemLinkOpener opener("true");
  for (const char* url : {"file:///etc/passwd", "javascript:alert(1)", "--help"}) {
    EXPECT_EQ(OpenAndWait(opener, url), false) << url;
  }
}

}  // namespace
