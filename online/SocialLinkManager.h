// Shared-level links: asking the player to share a level, opening the
// social-link platform's invite view with the level's texts and link
// parameters and reporting how the share ended; reading the link the app
// was opened with (at start-up and on resume) and offering its level in the
// level browser or its contest's browser; the platform user's push switch
// and display name. The screens it opens belong to the browsing and contest
// layers above; it reaches them through Screens, which those layers
// install. Texts from a link are another player's words and are shown
// escaped. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/device/SocialLinkSdk.h"
#include "shell/utility/Utility.h"

namespace TambleEngine {
class LevelMetaData;
}

namespace TambleEngine::Network {

class SocialLinkManager {
public:
  using Action = GraphicalInterface::Utility::ActionDelegate;
  using LinkData = Platform::Device::SocialLinkSdk::LinkData;

  enum class InviteType { MY_LEVEL = 0, OTHERS_LEVEL = 1 };

  // The level an opened link names.
  struct LevelInfo {
    static constexpr const char* typeName = "SocialLinkManager.LevelInfo";
    std::string LevelID;
    std::string LevelName;
    std::string CreatorName;
    int LevelEventID = 1;

    // False, with the reason logged, when "levelID", "levelName" or
    // "creatorName" is missing; "eventID" is 1 when missing or no number.
    bool FillValues(const LinkData& data);
    static std::string TryGetValue(const LinkData& data, const std::string& key, const std::string& defaultValue);
  };

  struct ConfirmRequest {
    std::string templateName = "BasicConfirmScreen";
    std::string text;
    bool cancelButton = true;
    std::optional<int> sortOrder;  // none: the template's own
    bool nativeButtons = false;    // BaseConfirmScreen::SetNativeButtons
    Action onConfirm;
  };

  // What the links open in the screens above the online layer: confirm
  // dialogs, the loading screen, the main menu, and the level browsers
  // (LevelBrowser::Set, EventManager::GetEvent, EventTab,
  // EventLevelbrowser::Set). The default shows dialogs through the shell's
  // confirm service and only logs where it would go.
  class Screens {
  public:
    virtual ~Screens() = default;
    virtual void ShowConfirm(const ConfirmRequest& request);
    virtual bool IsLoading() const;
    // Runs the action once the loading screen has finished.
    virtual void WhenLoadingFinished(Action action);
    virtual bool InMainMenu() const { return false; }
    // The main-menu scene behind the ILLUSTRATEDRAWING1 loading screen with
    // progress; the action runs once it is set up.
    virtual void ChangeToMainMenu(Action whenSetUp);
    // EventManager::GetEvent: whether the contest exists.
    virtual bool HasEvent(int /*eventId*/) const { return false; }
    // LevelBrowser::Set (no page, no order, no search text, refresh, the
    // shared level) and going to the browser.
    virtual void OpenLevelBrowser(const LevelInfo& level);
    // EventTab::ResetEventOnEnter and CurrentEventIndex, going to the tab;
    // the action runs on arrival.
    virtual void OpenEventTab(int eventId, Action onArrival);
    // EventLevelbrowser::Set (the contest, the shared level) and going to it.
    virtual void OpenEventLevelBrowser(int eventId, const LevelInfo& level);
  };

  static constexpr const char* levelIDKey = "levelID";
  static constexpr const char* levelNameKey = "levelName";
  static constexpr const char* levelCreatorKey = "creatorName";
  static constexpr const char* levelEventIDKey = "eventID";
  static constexpr const char* appInviteUrl = "[APP_INVITE_URL]";

  // Asks, then shares; on success a second dialog, whose confirm runs the
  // callback. creatorName: the level's creator as the link names it (empty:
  // the player, for the player's own level).
  static void PromptShareLevel(const std::string& levelKey, const std::string& levelName, InviteType type,
                               Action onSuccess, int contestId, const std::string& creatorName = {});
  // Shares a record: its key, name and, for another player's level, creator.
  static void InviteToLevel(const LevelMetaData& record, InviteType type, Action finished, int contestId);
  static void InviteToLevel(const std::string& levelKey, const std::string& thumbnail, const std::string& levelName,
                            InviteType type, Action finished, Action success, int contestId,
                            const std::string& creatorName = {});
  static void RegisterInviteToLevelFinishedCallback(Action finished, Action success);
  // Ends the share: the pending callbacks run in the next frame update, and
  // a later end finds nothing pending.
  static void InvokeShareCallbacks(bool success);

  static void CheckSmartLink(std::function<void(bool)> callback);
  static void SoftOpen();
  static void PromptUserToPlaySharedLevel();
  static void SetPushNotificationsEnabled(bool enabled);
  static void SetUsername(const std::string& name);

  // The four texts of an invite for the level and the sharer's name.
  struct InviteTexts {
    std::string text;
    std::string subject;
    std::string title;
    std::string description;
  };
  static InviteTexts TextsOf(InviteType type, const std::string& levelName, const std::string& playerName);
  // "Do you want to play the shared level: ...", the link's texts escaped.
  static std::string PlayPrompt(const LevelInfo& level);
  // "levels/..." → "thumbnails/...", ".lvl" → ".jpg".
  static std::string ThumbnailKey(const std::string& levelKey);

  static std::shared_ptr<LevelInfo> levelInfo;
  // The public base address of the level bucket, ending in "/".
  static std::string publicBaseAddress;

  static Platform::Device::SocialLinkSdk& Sdk();
  // None puts the desktop form back.
  static void Install(std::unique_ptr<Platform::Device::SocialLinkSdk> sdk);
  static Screens& CurrentScreens();
  static void Install(std::unique_ptr<Screens> screens);
  static void Reset();

private:
  static void OpenSharedLevel();
  static void ReadOpeningLink(bool resume, std::function<void(bool)> callback);

  static std::optional<Action> inviteToLevelFinishedCallback;
  static std::optional<Action> shareSuccessCallback;
};

}  // namespace TambleEngine::Network
