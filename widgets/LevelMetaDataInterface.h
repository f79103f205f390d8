// The card of one playable level wherever levels are listed: name,
// creator, likes (kept live) and plays, the thumbnail fetched with a
// priority and late answers dropped, the old-version mark, the player's
// stars or own-level look, and the contest marks. The shelf item hands it
// a view of the record; the facts about the player, the contests and the
// browser come through LevelCardServices. Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/render/Texture.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Sprite.h"
#include "shell/pages/BaseMetaData.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/FrontEndShelfViews.h"

namespace TambleEngine::GraphicalInterface {

class LevelMetaDataInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::LevelMetaDataInterface>();
  static constexpr std::string_view beatenKey = "BEATEN";
  static constexpr std::string_view unbeatenKey = "UNBEATEN";
  static constexpr std::string_view eventKey = "EVENT";
  static constexpr std::string_view votedKey = "VOTED";
  static constexpr std::string_view notVotedKey = "NOTVOTED";

  // One place the thumbnail is shown.
  struct ThumbnailDisplay {
    Platform::Engine::Handle<Platform::UI::RawImage> thumbnailImage;
    Platform::Engine::Handle<Platform::UI::AspectRatioFitter> thumbnailAspectRatioFitter;
    Platform::Engine::Handle<Platform::Engine::SceneObject> thumbnailLoadingIndication;
    // None also without a default: then the loading indication stays on.
    void SetTexture(const std::shared_ptr<Platform::Render::Texture>& texture,
                    const std::shared_ptr<Platform::Render::Texture>& defaultTexture);
    void SetLoading(bool loading);
  };

  ~LevelMetaDataInterface() override;
  std::string ClassName() const override { return className; }

  // Shows the level; none only resets the thumbnail (the record stays).
  virtual void SetLevelMetaData(std::shared_ptr<const LevelMetaDataView> levelMetaData);
  virtual void UpdateBeatenLevel();
  // None shows the default texture.
  virtual void SetThumbnail(std::shared_ptr<Platform::Render::Texture> texture);
  virtual void SetEventData(std::shared_ptr<const ContestEventView> event);
  virtual void UpdateEventVisuals();
  void SetColorChangeImageColor(Platform::UI::Color color);
  void ResetColorChangeImages();
  // Lets go of the record's likes and its cached thumbnail first.
  bool DestroyInterface() override;

  // The record shown (none before the first level).
  const std::shared_ptr<BaseMetaData>& MetaData() const { return metaData; }
  const std::shared_ptr<const ContestEventView>& CurrentEvent() const { return currEvent; }
  std::uint64_t Counter() const { return counter; }
  bool ChangedColorChangeImages() const { return changedColorChangeImages; }
  // The last state each keyword look was switched to.
  bool LookActive(std::string_view keyword) const;

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::Label> levelNameText;
  Platform::Engine::Handle<Platform::UI::Label> userNameText;
  Platform::Engine::Handle<Platform::UI::Label> nrLikesText;
  Platform::Engine::Handle<Platform::UI::Label> nrPlaysText;
  std::vector<ThumbnailDisplay> thumbnailDisplays;
  std::shared_ptr<Platform::Render::Texture> defaultThumbnailTexture;
  std::array<Platform::Engine::Handle<Platform::UI::Image>, 3> starsVisual;
  std::shared_ptr<const Platform::UI::Sprite> claimedStarSprite;
  std::shared_ptr<const Platform::UI::Sprite> unClaimedStarSprite;
  Platform::UI::Color colorChange = Platform::UI::Color::White();
  std::vector<GraphicObject> colorChangeGraphics;
  Platform::Engine::Handle<Platform::Engine::SceneObject> oldVersionDisplay;
  // The contest score panel; shown only with a contest.
  Platform::Engine::Handle<BaseInterface> eventLevelScoreInterface;

protected:
  void SetLook(std::string_view keyword, bool active, bool animate = false);
  void SetStarsVisible(bool visible);
  void ShowStars(const std::array<bool, 3>& earned);

private:
  void FollowLikes(const std::shared_ptr<BaseMetaData>& record);
  void DropLikes();
  void WriteLikes();

  std::shared_ptr<BaseMetaData> metaData;
  std::shared_ptr<BaseMetaData> likesRecord;
  int likesSubscription = 0;
  std::shared_ptr<const ContestEventView> currEvent;
  std::uint64_t counter = 0;
  bool changedColorChangeImages = false;
  std::map<std::string, bool, std::less<>> looks;
};

}  // namespace TambleEngine::GraphicalInterface
