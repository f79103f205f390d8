// The card of one of the player's local projects, or of an empty or
// purchasable project slot: name, last edit, thumbnail; for a published
// project the published look with the online counts (a placeholder until
// they arrive); a contest mark; a mark for a project just published. The
// shelf item hands it a view of the project. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "platform/engine/Object.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "shell/utility/UtilityDate.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/FrontEndShelfViews.h"

namespace TambleEngine::GraphicalInterface {

class ProjectMetaDataInterface : public ButtonInterface {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::ProjectMetaDataInterface>();
  enum class SlotType {
    Normal = 0,
    EmptySlot = 1,
    EmptyButLockedSlot = 2,
    PromptBuySlot = 3,
    PromptBuyButLockedSlot = 4
  };
  static constexpr Platform::UI::Color defaultPublishedColor{0.6367924f, 1.0f, 0.9566628f, 1.0f};
  std::string ClassName() const override { return className; }

  virtual void Set(std::shared_ptr<const ProjectMetaDataView> projectMetaData, SlotType slotType);
  virtual void SetDisplayPublishedInfo(bool display);
  virtual void SetPublished(bool published);
  virtual void SetLikesAndPlays(int likes, int plays);
  // None clears the contest mark.
  virtual void SetEvent(std::shared_ptr<const ContestEventView> event);
  void PingPublishedProject();
  void InterfaceColor(Platform::UI::Color color);
  void UpdateUI();
  // "yyyy-MM-dd HH:mm".
  static std::string FormatLastEdited(const Utility::Date& date);

  SlotType GetSlotType() const { return slotType; }
  bool IsPublished() const { return isPublished; }
  bool DisplayPublishedInfo() const { return displayPublishedInfo; }
  bool HasReceivedPlaysAndLikes() const { return hasReceivedPlaysAndLikes; }

  // --- Authored data ---
  Platform::Engine::Handle<Platform::UI::Label> projectNameText;
  Platform::Engine::Handle<Platform::UI::Label> lastTimeEditedText;
  Platform::Engine::Handle<Platform::UI::Image> projectThumbnailImage;
  Platform::Engine::Handle<Platform::UI::Image> publishIcon;
  Platform::Engine::Handle<Platform::Engine::SceneObject> nrLikesHolder;
  Platform::Engine::Handle<Platform::Engine::SceneObject> nrPlaysHolder;
  Platform::Engine::Handle<Platform::Engine::SceneObject> preFetchedStatsHolder;
  std::vector<Platform::Engine::Handle<Platform::UI::Image>> colorChangeImages;
  Platform::UI::Color publishedColor = defaultPublishedColor;
  Platform::UI::Color normalColor = Platform::UI::Color::White();
  Platform::Engine::Handle<Platform::Engine::SceneObject> normalSlotGraphics;
  Platform::Engine::Handle<Platform::Engine::SceneObject> emptySlotGraphics;
  Platform::Engine::Handle<Platform::Engine::SceneObject> promptBuySlotGraphics;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> recentlyPublishedIndications;
  Platform::Engine::Handle<BaseInterface> eventHolder;
  Platform::Engine::Handle<Platform::UI::Label> eventNameText;
  Platform::Engine::Handle<Platform::UI::RawImage> eventIcon;
  Platform::Engine::Handle<Platform::UI::AspectRatioFitter> eventIconARF;

private:
  std::shared_ptr<const ProjectMetaDataView> projectMetaData;
  SlotType slotType = SlotType::Normal;
  bool isPublished = false;
  bool displayPublishedInfo = true;
  int nrLikes = 0;
  int nrPlays = 0;
  bool hasReceivedPlaysAndLikes = false;
  // Each contest asked counts up, so a late icon of an earlier contest is dropped.
  int eventRequest = 0;
};

}  // namespace TambleEngine::GraphicalInterface
