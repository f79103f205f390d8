// Opening the game's pages on outside services behind a loading pop-up,
// with a retry dialog for web pages. Whether a page opened is the platform
// opener's own answer (Platform::Device::LinkOpener); an answer that does
// not come within the waiting time counts as a failure. Only http and https
// addresses are opened. Main thread only.
#pragma once

#include <string>

#include "shell/utility/Delegate.h"
#include "shell/utility/Utility.h"

namespace TambleEngine::GraphicalInterface {

class Utility::URL {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Utility+URL";
  static constexpr const char* loadingText = "Loading page...";
  static constexpr const char* retryText = "Something went wrong...\nTry again?";

  // The product's pages.
  static constexpr const char* facebookPage = "https://www.facebook.com/tamblegame";
  static constexpr const char* facebookAppProfile = "fb://profile/100000000000000";
  static constexpr const char* facebookAppPage = "fb://page/100000000000000";
  static constexpr const char* discordInvite = "https://discord.gg/tamble";
  static constexpr const char* instagramPage = "https://www.instagram.com/tamblegame";
  static constexpr const char* twitterPage = "https://twitter.com/tamblegame";
  static constexpr const char* redditPage = "https://www.reddit.com/r/tamble";

  using Result = Delegate<bool>;

  // Each sends "menu_change" with "changed_to" naming the page, then opens it.
  static void GoToFacebookPage();
  static void GoToDiscord();
  static void GoToInstagram();
  static void GoToTwitter();
  static void GoToReddit();

  // Opens the address behind a loading pop-up; callback gets the result
  // once. A success is reported as soon as the opener answers; a failure
  // after delayTime seconds of game time, and then, when recursive, the
  // retry dialog offers another attempt waiting twice as long. An address
  // that is not a web page (such as an app's deep link on the desktop) is
  // skipped with a warning: nothing starts, false at once.
  static void TryOpenURL(const std::string& url, bool recursive, float delayTime, Result callback = {});

private:
  static void OpenPage(const char* analyticsName, const char* url);
};

}  // namespace TambleEngine::GraphicalInterface
