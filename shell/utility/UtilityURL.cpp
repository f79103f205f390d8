/*
 * Opens outside pages by racing the platform opener against a timer. TryOpenURL shows the loading
 * pop-up and starts both, and a flag shared by their callbacks lets only the first report through
 * to OnReport. That closes the pop-up and either hands the result to the caller or offers a retry,
 * which calls TryOpenURL anew. The GoTo functions send a menu event and then take this path.
 */
#include "shell/utility/UtilityURL.h"

#include <memory>

#include "foundation/Debug.h"
#include "foundation/Device.h"
#include "foundation/OnlineServices.h"
#include "platform/device/LinkOpener.h"
#include "shell/services/ConfirmDialogService.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Device::LinkOpener;

void SendMenuChange(const char* changedTo) {
  OnlineServices::Current().CustomEvent("menu_change", {{"changed_to", changedTo}});
}

void OnReport(const std::string& url, bool recursive, float delayTime, const Utility::URL::Result& callback,
              bool success) {
  // The pop-up must close before the callback runs, since a callback may call TryOpenURL and open
  // a new one, as the Facebook fallback does.
  LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
  if (success || !recursive) {
    callback(success);
    return;
  }
  // The callback travels with each retry and so hears only the final outcome. From 1 s the waits
  // grow to 2 s, 4 s and so on, with no upper bound.
  ConfirmDialogService::Current().Show(
      ConfirmDialogService::basicConfirmScreen, Utility::URL::retryText,
      [url, recursive, delayTime, callback] { Utility::URL::TryOpenURL(url, recursive, delayTime * 2.0f, callback); },
      [callback] { callback(false); });
}

}  // namespace

void Utility::URL::TryOpenURL(const std::string& url, bool recursive, float delayTime, Result callback) {
  if (!LinkOpener::IsWebAddress(url)) {
    // Expected on the desktop for the apps' deep links: a warning, since an
    // error would upload the log every time.
    Debug::LogWarning(std::string(className) + ".TryOpenURL: Skipped a link this platform cannot open: " + url +
                      " (only http and https addresses are opened).");
    callback(false);
    return;
  }
  LoadingScreenManager::BeginLoading(loadingText, LoadingScreenManager::LoadingType::POPUPSCREEN, false, 0.0f, true);

  // The first of the opener's success and the end of the waiting time decides.
  auto reported = std::make_shared<bool>(false);
  auto report = [reported, url, recursive, delayTime, callback](bool success) {
    if (*reported) return;
    *reported = true;
    OnReport(url, recursive, delayTime, callback, success);
  };
  Coroutine::Invoke(ActionDelegate([report] { report(false); }), delayTime);
  // A refusal is not reported here: one that comes after 0.2 s of a 1 s wait still leaves the
  // pop-up up until the timer fires.
  LinkOpener::Current().Open(url, [report](bool opened) {
    if (opened) report(true);
  });
}

void Utility::URL::OpenPage(const char* analyticsName, const char* url) {
  SendMenuChange(analyticsName);
  TryOpenURL(url, true, 1.0f);
}

void Utility::URL::GoToDiscord() { OpenPage("DiscordPage", discordInvite); }
void Utility::URL::GoToInstagram() { OpenPage("InstragramPage", instagramPage); }
void Utility::URL::GoToTwitter() { OpenPage("TwitterPage", twitterPage); }
void Utility::URL::GoToReddit() { OpenPage("RedditPage", redditPage); }

void Utility::URL::GoToFacebookPage() {
  SendMenuChange("FacebookPage");
  const auto platform = TambleEngine::Utility::Device::GetPlatform();
  using Platform = TambleEngine::Utility::Device::Platform;
  if (platform != Platform::ANDROID && platform != Platform::IPHONE) {
    TryOpenURL(facebookPage, true, 1.0f);
    return;
  }
  // The app first; when it does not open, the web page with retries.
  const char* deepLink = platform == Platform::IPHONE ? facebookAppProfile : facebookAppPage;
  // False comes at once for a skipped link, or after 1 s for a failed one; either way the web page
  // is next.
  TryOpenURL(deepLink, false, 1.0f, Result([](bool opened) {
               if (!opened) TryOpenURL(facebookPage, true, 1.0f);
             }));
}

}  // namespace TambleEngine::GraphicalInterface
