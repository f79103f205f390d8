// The page that shows one published level before it is played: name,
// creator, plays, likes, thumbnail, the creator's avatar and the player's
// stars, with play, like, share, report and, for the player's own level,
// unpublish. The daily, story and contest viewers derive from it. Pictures
// arrive later than the level: each answer carries the request it belongs
// to and an answer for an earlier level is dropped. Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/SceneObject.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "shell/pages/BaseMetaData.h"
#include "shell/pages/UIObject.h"
#include "shell/widget_bases/ButtonInterface.h"

namespace TambleEngine::GraphicalInterface {

class ProjectViewerTab : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ProjectViewerTab>();
  static constexpr const char* likeHighlight = "Like";
  static constexpr const char* notSetText = ": Tried viewing a project without first setting the project.";
  static constexpr const char* noLevelsText = "No levels fetched to play, something went wrong.";
  static constexpr const char* nullLevelListText = "Null_Level_List";
  static constexpr const char* notOwnUnpublishText = "Tried unpublishing a level which wasn't yours.";
  static constexpr const char* ownLikeText = "Tried liking a level which was yours, not allowed.";
  static constexpr const char* reportFailedText = "Failed reporting a level.";
  static constexpr const char* reportQuestionText = "Are you sure you want to report this level?";
  static constexpr const char* reportReasonText = "Choosing reason was not currently supported.";
  static constexpr const char* reportThanksText = "Thank you!\nWe will look into your report as soon as possible.";
  static constexpr const char* importantConfirmTemplate = "ImportantConfirmScreen";
  static constexpr const char* basicConfirmTemplate = "BasicConfirmScreen";

  enum class PlayType { NORMAL = 0, DAILY = 1, STORY = 2, EVENT = 3 };
  using MetaDataPtr = std::shared_ptr<BaseMetaData>;

  // --- Authored data ---
  Platform::UI::Label* projectNameDisplay = nullptr;
  Platform::UI::Label* creatorText = nullptr;
  Platform::UI::Label* nrPlaysText = nullptr;
  Platform::UI::Label* nrLikesText = nullptr;
  Platform::UI::Image* avatarImage = nullptr;
  Platform::UI::RawImage* levelThumbnailImage = nullptr;
  Platform::UI::AspectRatioFitter* levelThumbnailAspectRatioFitter = nullptr;
  std::shared_ptr<Platform::Render::Texture2D> defaultTumbnailTexture;
  Platform::Engine::SceneObject* oldVersionDisplay = nullptr;
  // Star n: child 0 the empty star, child 1 the earned one.
  std::array<Platform::Engine::SceneObject*, 3> starObjects{};
  std::vector<Platform::Engine::SceneObject*> beatenGraphics;
  std::vector<Platform::Engine::SceneObject*> unbeatenGraphics;
  ButtonInterface* playButton = nullptr;
  ButtonInterface* closeButton = nullptr;
  ButtonInterface* unpublishButton = nullptr;
  ButtonInterface* shareButton = nullptr;
  ButtonInterface* likeButton = nullptr;
  ButtonInterface* reportButton = nullptr;
  bool isOwnCreation = false;

  // --- Class-wide state ---
  static const MetaDataPtr& MetaData() { return metaData; }
  static const BaseMetaData::List& CurrentLevelsToPlay() { return currentLevelsToPlay; }
  static PlayType CurrentPlayType() { return currentPlayType; }
  static void SetCurrentPlayType(PlayType type) { currentPlayType = type; }
  // The viewed level's key, "" when none is viewed.
  static std::string GetLevelUUID();
  // On every page of this class and its subclasses.
  static void SetAvatar(std::shared_ptr<const Platform::UI::Sprite> sprite);
  static void SetLevelThumbnail(std::shared_ptr<Platform::Render::Texture2D> texture);
  // Forgets the class-wide state (tests).
  static void ResetForTests();

  // --- Operations ---
  virtual void Set(MetaDataPtr level, bool useReportButton);
  virtual void HandleBeatenGraphics();
  virtual void PlayCurrentLevel();
  virtual void HandleLevelsToPlay();
  virtual void UnpublishCurrentProject();
  void HandleAppVersion();
  void LikeCurrentProject();
  void PromptShareCurrentProject();
  void ReportLevel();
  void SetAvatarLocal(std::shared_ptr<const Platform::UI::Sprite> sprite);
  // None changes nothing; a texture is shown with the fitter at its ratio.
  void SetLevelThumbnailLocal(std::shared_ptr<Platform::Render::Texture2D> texture);

protected:
  void OnClear() override;
  void OnEnter() override;
  void OnLeave(UIObject* nextUIObject) override;

  // Puts the browser back on its list (refreshed) and opens it.
  static void ReturnToBrowser();

private:
  void UpdateSocialButtons();
  void ShowStars();
  void WireButtons();
  static void ReportError(const std::string& message);
  static std::vector<ProjectViewerTab*> AllViewers();

  static inline MetaDataPtr metaData;
  static inline BaseMetaData::List currentLevelsToPlay;
  static inline PlayType currentPlayType = PlayType::NORMAL;
  // Counts the levels shown; a picture answer for an earlier one is late.
  static inline int pictureRequest = 0;
};

}  // namespace TambleEngine::GraphicalInterface
