// The level-information screen shown while a level is prepared for play:
// name, creator, plays, likes, description, thumbnail and avatar of the
// level the play flow set beforehand. Once loading has finished it waits
// for the player's continue button; an instant end does not wait.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "shell/pages/BaseMetaData.h"
#include "shell/loading/LoadingScreenWithExit.h"

namespace Platform::Render {
class Texture2D;
}

namespace Platform::UI {
class AspectRatioFitter;
class Button;
class RawImage;
struct Sprite;
}  // namespace Platform::UI

namespace TambleEngine::GraphicalInterface {

class LoadingScreenLevel : public LoadingScreenWithExit {
public:
  static constexpr const char* shortClassName = "LoadingScreenLevel";

  // The level whose information the next LEVELINFOSCREEN shows.
  static void SetCurrentMetaData(std::shared_ptr<BaseMetaData> metaData);
  static const std::shared_ptr<BaseMetaData>& CurrentMetaData();

  void Init() override;
  void BeginLoading(float minimumLoadingTime, Utility::ActionDelegate callbackBeganLoading,
                    Utility::ActionDelegate callbackFinished, std::optional<std::string> handleKey) override;
  void EndLoading(bool instant) override;

  void HandleLevelInfo();
  std::string GetDefaultLevelDescription() const;
  void SetLevelThumbnailLocal(std::shared_ptr<Platform::Render::Texture2D> texture);
  void SetAvatarLocal(std::shared_ptr<const Platform::UI::Sprite> sprite);
  bool HasEndedLoading() const { return hasEndedLoading; }

  std::string onClickSound = "UI_Click";
  // Set by the template.
  Platform::UI::Button* endLoadingButton = nullptr;
  std::vector<Platform::Engine::SceneObject*> loadingIndications;
  std::vector<Platform::Engine::SceneObject*> finishedLoadingIndications;
  Platform::UI::Label* projectNameDisplay = nullptr;
  Platform::UI::Label* levelDescriptionText = nullptr;
  Platform::UI::Label* creatorText = nullptr;
  Platform::UI::Label* nrPlaysText = nullptr;
  Platform::UI::Label* nrLikesText = nullptr;
  Platform::UI::Image* avatarImage = nullptr;
  Platform::UI::RawImage* levelThumbnailImage = nullptr;
  Platform::UI::AspectRatioFitter* levelThumbnailAspectRatioFitter = nullptr;
  std::shared_ptr<Platform::Render::Texture2D> defaultTumbnailTexture;
  std::vector<std::string> defaultLevelDescriptions;

private:
  void ShowLoaded(bool loaded);
  static std::shared_ptr<BaseMetaData>& currentMetaData();

  bool hasEndedLoading = false;
};

}  // namespace TambleEngine::GraphicalInterface
