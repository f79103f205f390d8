/*
 * Shares levels as links and opens the levels of received links. Going out, PromptShareLevel asks
 * the player, InviteToLevel packs the level into link parameters and shows the SDK's invitation,
 * and the outcome arrives in InvokeShareCallbacks. Coming in, ReadOpeningLink fills levelInfo,
 * PromptUserToPlaySharedLevel asks the player and OpenSharedLevel checks the key before it opens a
 * browser. levelInfo and the two pending callbacks are static and shared without a lock, so the
 * calls have to come from one thread.
 */
#include "online/SocialLinkManager.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "online/Analytics.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "platform/ui/Localization.h"
#include "platform/ui/RichText.h"
#include "shell/loading/LoadingScreenManager.h"
#include "shell/pages/LevelMetaData.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/services/ConfirmDialogService.h"
#include "shell/utility/UtilityCoroutine.h"

namespace TambleEngine::Network {

using GraphicalInterface::Utility;

std::shared_ptr<SocialLinkManager::LevelInfo> SocialLinkManager::levelInfo = std::make_shared<LevelInfo>();
// Joined to a thumbnail key such as thumbnails/id7/cave.jpg with nothing in between, so it must
// bring its own closing slash.
std::string SocialLinkManager::publicBaseAddress;
// Callbacks of shares that have no outcome yet; no value means that none is waiting.
std::optional<SocialLinkManager::Action> SocialLinkManager::inviteToLevelFinishedCallback;
std::optional<SocialLinkManager::Action> SocialLinkManager::shareSuccessCallback;

namespace {

// Made on first use and not null afterwards, since Install swaps a null for a new default. Sdk()
// dereferences it without a check, and InstalledScreens keeps the same rule for CurrentScreens().
std::unique_ptr<Platform::Device::SocialLinkSdk>& InstalledSdk() {
  static std::unique_ptr<Platform::Device::SocialLinkSdk> sdk =
      std::make_unique<Platform::Device::DesktopSocialLinkSdk>();
  return sdk;
}

std::unique_ptr<SocialLinkManager::Screens>& InstalledScreens() {
  static std::unique_ptr<SocialLinkManager::Screens> screens = std::make_unique<SocialLinkManager::Screens>();
  return screens;
}

void NotFatal(const std::string& text) {
  ErrorHandler::ErrorExceptionInterface::DoException(std::runtime_error(text), false);
}

std::string Term(const char* term) { return Platform::UI::Localization::Instance().Translate(term); }

// The search resumes behind the inserted text, so a replacement that contains from is not replaced
// again. from must not be empty, or the loop would not end.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// Without a user the name is empty, and UserAccess likewise answers false.
std::string PlayerName() { return UserManager::User ? UserManager::User->GetUserName() : std::string(); }

bool UserAccess() { return UserManager::User && UserManager::User->HasProgressed(User::Progress::LEVELBROWSER_ACCESS); }

// "levels/<owner>/<name>.lvl" of plain characters.
bool SharedLevelKey(std::string_view key) {
  constexpr std::string_view prefix = "levels/";
  constexpr std::string_view suffix = ".lvl";
  if (key.size() > 512 || !key.starts_with(prefix) || !key.ends_with(suffix)) return false;
  // The prefix ends in a slash and the suffix starts with a dot, so they cannot overlap and the
  // length cannot underflow: the shortest key to get here is levels/.lvl, with an empty middle.
  const auto middle = key.substr(prefix.size(), key.size() - prefix.size() - suffix.size());
  const auto slash = middle.find('/');
  // Exactly one slash with text on both sides: levels/id7/cave.lvl passes, while levels/cave.lvl
  // and levels/id7/a/b.lvl do not.
  if (slash == std::string_view::npos || slash == 0 || slash + 1 == middle.size() ||
      middle.find('/', slash + 1) != std::string_view::npos || middle.find("..") != std::string_view::npos)
    return false;
  // Bytes from 0x80 up pass, so UTF-8 names are accepted. Without the cast they would be negative
  // where char is signed and count as control characters.
  return std::none_of(middle.begin(), middle.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F || c == '\\' || c == '"';
  });
}

// Joins callbacks so that a second share does not displace the first one's. The new function holds
// a copy of the pending one, which it is about to replace, and runs it before the added one. An
// empty addition changes nothing.
void Chain(std::optional<SocialLinkManager::Action>& pending, const SocialLinkManager::Action& added) {
  if (!added) return;
  if (!pending) {
    pending = added;
    return;
  }
  pending = [first = *pending, added] {
    first();
    added();
  };
}

}  // namespace

// --- Screens: the defaults until the browsing layer installs its own ---

void SocialLinkManager::Screens::ShowConfirm(const ConfirmRequest& request) {
  // Only the template, the text and the confirm action reach this dialog; an installed Screens
  // receives the whole request.
  GraphicalInterface::ConfirmDialogService::Current().Show(request.templateName, request.text, request.onConfirm, {});
}

bool SocialLinkManager::Screens::IsLoading() const {
  return GraphicalInterface::LoadingScreenManager::IsShowingLoadingScreen();
}

void SocialLinkManager::Screens::WhenLoadingFinished(Action action) {
  // Puts the action off by one update instead of watching the loading screen.
  Utility::Coroutine::InvokeInNextUpdate(std::move(action));
}

void SocialLinkManager::Screens::ChangeToMainMenu(Action whenSetUp) {
  Debug::LogWarning("SocialLinkManager: no main menu to change to.");
  // The action runs although no menu was set up, so what the caller has waiting still goes on;
  // OpenEventTab does the same.
  if (whenSetUp) whenSetUp();
}

void SocialLinkManager::Screens::OpenLevelBrowser(const LevelInfo& level) {
  Debug::Log("SocialLinkManager: would open the level browser on " + level.LevelID);
}

void SocialLinkManager::Screens::OpenEventTab(int eventId, Action onArrival) {
  Debug::Log("SocialLinkManager: would open contest " + std::to_string(eventId));
  if (onArrival) onArrival();
}

void SocialLinkManager::Screens::OpenEventLevelBrowser(int eventId, const LevelInfo& level) {
  Debug::Log("SocialLinkManager: would open contest " + std::to_string(eventId) + " on " + level.LevelID);
}

// --- The level of a link ---

std::string SocialLinkManager::LevelInfo::TryGetValue(const LinkData& data, const std::string& key,
                                                      const std::string& defaultValue) {
  // For keys that may be absent: a plain log line and the default, where FillValues treats a
  // missing required key as an error.
  if (const auto found = data.find(key); found != data.end()) return found->second;
  Debug::Log(std::string(typeName) + ": Didn't manage to find referral data key: " + key + ".");
  return defaultValue;
}

bool SocialLinkManager::LevelInfo::FillValues(const LinkData& data) {
  // Pairs each required key with the field it fills. A missing key ends the loop with the earlier
  // fields already written, so callers must go by the returned value.
  for (const auto& [key, field] : {std::pair{levelIDKey, &LevelID}, std::pair{levelNameKey, &LevelName},
                                   std::pair{levelCreatorKey, &CreatorName}}) {
    const auto found = data.find(key);
    if (found == data.end()) {
      Debug::LogError(std::string("The given key '") + key + "' was not present in the referral data.");
      return false;
    }
    *field = found->second;
  }
  // A link without this key counts as contest 1.
  LevelEventID = Utility::ParseInt(TryGetValue(data, levelEventIDKey, "1"), false, 1);
  return true;
}

// --- Sharing ---

std::string SocialLinkManager::ThumbnailKey(const std::string& levelKey) {
  // For example, levels/id7/cave.lvl becomes thumbnails/id7/cave.jpg.
  return ReplaceAll(ReplaceAll(levelKey, "levels", "thumbnails"), ".lvl", ".jpg");
}

SocialLinkManager::InviteTexts SocialLinkManager::TextsOf(InviteType type, const std::string& levelName,
                                                          const std::string& name) {
  // A type other than MY_LEVEL gets the wording for another player's level; PromptShareLevel turns
  // away unknown types before they come this far.
  const std::string quoted = "\"" + levelName + "\"";
  if (type == InviteType::MY_LEVEL)
    return {"Check out this awesome level I made in Tamble Game! Play " + levelName + " here " + appInviteUrl,
            "I made a level in Tamble Game!", "Play my Tamble Game level!",
            name + " has used Tamble Game to create a level called " + quoted +
                " and would love for you to play it! Hope you enjoy it!"};
  return {"I found this awesome level in Tamble Game! Play " + levelName + " here " + appInviteUrl,
          "Check out this awesome Tamble Game level!", "Play this awesome Tamble Game level!",
          name + " has found an awesome level in Tamble Game called " + quoted +
              " and thinks you will like it too! Check it out!"};
}

// Two dialogs enclose the share: confirming the first starts InviteToLevel, and the second appears
// only after the invitation was sent, with onSuccess as its confirm action. The lambdas capture by
// value because the dialogs may answer long after this method has returned.
void SocialLinkManager::PromptShareLevel(const std::string& levelKey, const std::string& levelName, InviteType type,
                                         Action onSuccess, int contestId, const std::string& creatorName) {
  if (type != InviteType::MY_LEVEL && type != InviteType::OTHERS_LEVEL) {
    ErrorHandler::ErrorExceptionInterface::DoException(
        std::runtime_error("Invalid share type. Quitting application..."), true);
    return;
  }
  // Without a key the link would have no level to point to.
  if (levelKey.empty()) {
    NotFatal("Tried sharing an unpublished project, something went wrong.");
    return;
  }
  ConfirmRequest ask;
  ask.text = Term(type == InviteType::MY_LEVEL ? "Social/PromptShareOwnLevel" : "Social/PromptShareOtherLevel");
  ask.onConfirm = [levelKey, levelName, type, onSuccess, contestId, creatorName] {
    const Action shared = [onSuccess] {
      ConfirmRequest done;
      done.text = Term("Social/SuccessfulShare");
      done.cancelButton = false;
      done.onConfirm = onSuccess;
      CurrentScreens().ShowConfirm(done);
    };
    InviteToLevel(levelKey, ThumbnailKey(levelKey), levelName, type, {}, shared, contestId, creatorName);
  };
  CurrentScreens().ShowConfirm(ask);
}

// The creator is passed only for another player's level; for the player's own it stays empty, and
// the overload below fills in the player's name.
void SocialLinkManager::InviteToLevel(const LevelMetaData& record, InviteType type, Action finished, int contestId) {
  InviteToLevel(record.uuid, ThumbnailKey(record.uuid), record.name, type, std::move(finished), {}, contestId,
                type == InviteType::OTHERS_LEVEL ? record.creatorUsername : std::string());
}

void SocialLinkManager::InviteToLevel(const std::string& levelKey, const std::string& thumbnail,
                                      const std::string& levelName, InviteType type, Action finished, Action success,
                                      int contestId, const std::string& creatorName) {
  // Reported before the outcome is known, so cancelled and failed shares count too.
  Analytics::CustomEvent("share_level", nlohmann::ordered_json{{"uuid", levelKey}});
  // Accepts both a complete https address, used as it is, and a storage key, which gets the public
  // base address in front.
  const std::string image = thumbnail.starts_with("https://") ? thumbnail : publicBaseAddress + thumbnail;
  const std::string name = PlayerName();
  const InviteTexts texts = TextsOf(type, levelName, name);
  // The level entries use the same keys that FillValues reads on the receiving side; the contest
  // id travels as text and is parsed there.
  const LinkData parameters{{"$description", texts.description},
                            {"$title", texts.title},
                            {"$image", image},
                            {levelIDKey, levelKey},
                            {levelNameKey, levelName},
                            // The receiver is told who made the level, not who shared it.
                            {levelCreatorKey, creatorName.empty() ? name : creatorName},
                            {levelEventIDKey, std::to_string(contestId)}};
  // Registered before the invitation is shown, so that a handler that answers from within
  // ShowInvite finds the callbacks in place.
  RegisterInviteToLevelFinishedCallback(std::move(finished), std::move(success));
  // Whichever handler reports first uses up the pending callbacks, so a closed report that follows
  // a sent one finds nothing left to run.
  Platform::Device::SocialLinkSdk::InviteHandlers handlers;
  handlers.sent = [levelName](const std::string& channel) {
    Debug::Log("Invitation sent via " + channel);
    if (channel == Platform::Device::DesktopSocialLinkSdk::clipboardChannel) {
      // The desktop sends nothing itself: the player pastes the link where they like.
      ConfirmRequest told;
      // The name stands inside bold tags, so it is escaped to keep markup within it from taking
      // effect.
      told.text = "The link to <b>" + Platform::UI::RichText::Escape(levelName) + "</b> is copied to the clipboard.";
      told.cancelButton = false;
      CurrentScreens().ShowConfirm(told);
    }
    InvokeShareCallbacks(true);
  };
  handlers.cancelled = [](const std::string& channel) {
    Debug::Log("Invitation via " + channel + "was cancelled");
    InvokeShareCallbacks(false);
  };
  handlers.failed = [](const std::string& channel, const std::string& error) {
    // throw_with_nested attaches the exception being handled at that moment, so the channel's
    // error is thrown and caught first. The report then carries it inside the general "Failed
    // sharing!", and the finished callbacks are handed over as the report's follow-up.
    try {
      throw std::runtime_error("Invitation via " + channel + "failed, error: " + error);
    } catch (const std::exception&) {
      try {
        std::throw_with_nested(ErrorHandler::WrappedException("Failed sharing!"));
      } catch (const std::exception& failure) {
        ErrorHandler::ErrorExceptionInterface::DoException(failure, false, [] { InvokeShareCallbacks(false); });
      }
    }
  };
  handlers.closed = [] { InvokeShareCallbacks(false); };
  Sdk().ShowInvite(parameters, {texts.text, texts.subject, image}, std::move(handlers));
}

// Adds to what is waiting instead of replacing it; the next outcome then uses up the whole chain.
void SocialLinkManager::RegisterInviteToLevelFinishedCallback(Action finished, Action success) {
  Chain(inviteToLevelFinishedCallback, finished);
  Chain(shareSuccessCallback, success);
}

// The finished callbacks run after any outcome, the success ones only after a sent invitation, and
// a failure drops them unrun. Both are cleared here, so they run at most once. Waiting for the
// next update takes them out of the SDK's handler, and finished is queued ahead of success.
void SocialLinkManager::InvokeShareCallbacks(bool success) {
  if (inviteToLevelFinishedCallback) {
    Utility::Coroutine::InvokeInNextUpdate(*inviteToLevelFinishedCallback);
    inviteToLevelFinishedCallback.reset();
  }
  if (success && shareSuccessCallback) Utility::Coroutine::InvokeInNextUpdate(*shareSuccessCallback);
  shareSuccessCallback.reset();
}

// --- Opening links ---

void SocialLinkManager::ReadOpeningLink(bool resume, std::function<void(bool)> callback) {
  // With resume the player is asked right away; without it only levelInfo is filled. The callback
  // gets false for no link, for an incomplete link and for an SDK error alike.
  auto& sdk = Sdk();
  sdk.GetOpeningLinkData(
      [resume, callback](const std::optional<LinkData>& data) {
        if (!data) {
          if (callback) callback(false);
          return;
        }
        // A new object instead of refilling the old one, so that an OpenSharedLevel still waiting
        // for its event tab keeps its own level.
        levelInfo = std::make_shared<LevelInfo>();
        const bool filled = levelInfo->FillValues(*data);
        // Cleared even when a value was missing, so the same link is not read again. Sdk() is
        // asked anew because the SDK may have been replaced before the answer came.
        Sdk().ClearOpeningLinkData();
        if (resume) {
          if (filled) {
            PromptUserToPlaySharedLevel();
          } else {
            Debug::LogError("Failed to set SocialLink referral data and fill all values.");
          }
        }
        if (callback) callback(filled);
      },
      [callback](const std::string& message) {
        Debug::LogError("Failed to retrieve SocialLink referral data, error: " + message);
        if (callback) callback(false);
      });
}

// Does not prompt: the callback tells the caller whether levelInfo now holds a complete level. It
// is also answered, with false, when the SDK opens no links.
void SocialLinkManager::CheckSmartLink(std::function<void(bool)> callback) {
  if (!Sdk().OpensLinks()) {
    if (callback) callback(false);
    return;
  }
  ReadOpeningLink(false, std::move(callback));
}

// Prompts the player itself, so no callback is needed.
void SocialLinkManager::SoftOpen() {
  if (!Sdk().OpensLinks()) return;
  ReadOpeningLink(true, {});
}

std::string SocialLinkManager::PlayPrompt(const LevelInfo& level) {
  using Platform::UI::RichText;
  // Both names come out of the link, so they are escaped before they stand between the bold tags.
  return "Do you want to play the shared level: <b>" + RichText::Escape(level.LevelName) +
         "</b>, made by the user: <b>" + RichText::Escape(level.CreatorName) + "</b>?";
}

void SocialLinkManager::PromptUserToPlaySharedLevel() {
  auto& screens = CurrentScreens();
  // Reads levelInfo when it runs, not when it is made, so an offer held back by a loading screen
  // shows the latest link.
  const Action offer = [] {
    if (!levelInfo) {
      NotFatal("Tried accessing shared level but it was null");
      return;
    }
    ConfirmRequest ask;
    ask.sortOrder = GraphicalInterface::SortingOrderUIManager::loadingScreenSortOrder - 1;
    // Without access the dialog is a mere notice: it has no confirm action, so OpenSharedLevel is
    // not reached.
    if (!UserAccess()) {
      ask.text = "The linked level can be played after you unlock the Level Browser!";
      ask.cancelButton = false;
      ask.nativeButtons = true;
      CurrentScreens().ShowConfirm(ask);
      return;
    }
    ask.text = PlayPrompt(*levelInfo);
    ask.onConfirm = [] {
      // Fetched again, since other screens may have been installed while the dialog was open.
      auto& current = CurrentScreens();
      if (current.InMainMenu()) {
        OpenSharedLevel();
      } else {
        // Outside the main menu, opening the level has to wait until the menu reports that it is
        // set up.
        current.ChangeToMainMenu([] { OpenSharedLevel(); });
      }
    };
    CurrentScreens().ShowConfirm(ask);
  };
  if (screens.IsLoading()) {
    screens.WhenLoadingFinished(offer);
  } else {
    offer();
  }
}

void SocialLinkManager::OpenSharedLevel() {
  // This copy of the pointer keeps the level alive, and unaffected by a newer link, until the
  // event tab's arrival callback has used it.
  const auto level = levelInfo;
  if (!level) return;
  // A link's level key is another player's words: only a level key is searched for.
  if (!SharedLevelKey(level->LevelID)) {
    NotFatal("The shared level's link is broken.");
    return;
  }
  auto& screens = CurrentScreens();
  // When the screens know no such contest, the level still opens, in the ordinary browser.
  if (!screens.HasEvent(level->LevelEventID)) {
    screens.OpenLevelBrowser(*level);
    return;
  }
  const int eventId = level->LevelEventID;
  // The level browser opens only on arrival, since it belongs to the tab being changed to.
  screens.OpenEventTab(eventId, [eventId, level] { CurrentScreens().OpenEventLevelBrowser(eventId, *level); });
}

// --- The platform user ---

void SocialLinkManager::SetPushNotificationsEnabled(bool enabled) {
  Sdk().SetPushNotificationsEnabled(enabled, [](const std::string& message) { Debug::LogError(message); });
}

void SocialLinkManager::SetUsername(const std::string& name) {
  Sdk().SetUsername(name, [](const std::string& message) { Debug::LogError(message); });
}

Platform::Device::SocialLinkSdk& SocialLinkManager::Sdk() { return *InstalledSdk(); }

// Destroys the previous SDK, so references obtained from Sdk() before this call must no longer be
// used.
void SocialLinkManager::Install(std::unique_ptr<Platform::Device::SocialLinkSdk> sdk) {
  InstalledSdk() = sdk ? std::move(sdk) : std::make_unique<Platform::Device::DesktopSocialLinkSdk>();
}

SocialLinkManager::Screens& SocialLinkManager::CurrentScreens() { return *InstalledScreens(); }

void SocialLinkManager::Install(std::unique_ptr<Screens> screens) {
  InstalledScreens() = screens ? std::move(screens) : std::make_unique<Screens>();
}

// Waiting callbacks are dropped without being run, and publicBaseAddress keeps its value.
void SocialLinkManager::Reset() {
  levelInfo = std::make_shared<LevelInfo>();
  inviteToLevelFinishedCallback.reset();
  shareSuccessCallback.reset();
  // The null pointers are spelled with their types because a bare nullptr would fit both Install
  // overloads.
  Install(std::unique_ptr<Platform::Device::SocialLinkSdk>());
  Install(std::unique_ptr<Screens>());
}

}  // namespace TambleEngine::Network
