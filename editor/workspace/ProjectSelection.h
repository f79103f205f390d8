// The Create tab's project list: one card per owned project slot, filled
// with the player's projects in the store's order, plus a card to buy
// more. While the editor tutorial is unfinished only the tutorial project
// shows and one project is allowed. Main thread only.
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "editing/ProjectMetaData.h"
#include "foundation/TypeName.h"
#include "shell/pages/UIObject.h"
#include "shell/services/OnlineFrontDoor.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "widgets/ClickShelf.h"
#include "widgets/FrontEndCards.h"
#include "widgets/FrontEndShelfItems.h"

namespace TambleEngine::GraphicalInterface::Editor {

class ProjectSelection : public UIObject {
public:
  static constexpr const char* fullClassName =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::Editor::ProjectSelection>();
  static constexpr const char* shelfName = "ProjectSelection";
  static constexpr float cardAnimationStep = 0.06f;
  static constexpr std::int64_t requiredMegabytes = 20;
  static constexpr int tutorialMaxProjects = 1;
  static constexpr int unlimitedProjects = std::numeric_limits<std::int32_t>::max();
  enum class NewProjectActionType { AddButton = 0, ProjectSlot = 1 };
  using SlotType = ProjectMetaDataInterface::SlotType;
  using MetaDataPtr = std::shared_ptr<ProjectMetaData>;

  struct Card {
    MetaDataPtr metaData;
    SlotType slotType = SlotType::Normal;
    int likes = 0;
    int plays = 0;
    // The contest of the card's published level, 0 without a row.
    int contestId = 0;
  };
  // Each card's likes, plays and contest from the first row whose uuid ends
  // with the card's reference name + ".lvl"; (0, 0) and no contest without one.
  static void ApplyLevelRows(std::vector<Card>& cards, const std::vector<OnlineFrontDoor::OwnLevelRow>& rows);

  ButtonInterface* addProjectButton = nullptr;
  // Where the cards show, animated in one after another; none keeps the
  // cards only as the list's state.
  ClickShelf* projectShelf = nullptr;

  // The cards of the owned slots for the list, and the buy card when more
  // slots can be bought. Projects beyond the owned slots are not shown.
  static std::vector<Card> BuildCards(const std::vector<MetaDataPtr>& projects, int ownedSlots, int localMaxNrProjects,
                                      bool canBuyMoreSlots);
  // "You only have N MB available, you need atleast 20 MB."
  static std::string NotEnoughSpaceText(std::int64_t freeMegabytes);
  static const char* ActionTypeName(NewProjectActionType type);

  static void SetProjectsDirty(bool dirty) { isDirty = dirty; }
  static bool ProjectsDirty() { return isDirty; }

  // Only while this page is the current page.
  void TryUpdateProjectDisplay();
  // Loads the list for the tutorial state and rebuilds the cards as needed.
  void UpdateProjectDisplay();
  void SelectProject(const Card& card);
  // The card of that project pings, while this page is shown with its list.
  void PlayIndicateProject(const std::string& referenceName);
  void TryCreateNewProject(NewProjectActionType actionType);
  void PromptToBuyProjectSlots();
  // Deletes every local save file and shows no cards; no screen calls it.
  void ClearAllProjects();

  int LocalMaxNrProjects() const { return localMaxNrProjects; }
  const std::vector<MetaDataPtr>& LoadedProjectMetaDataList() const { return loadedProjectMetaDataList; }
  const std::vector<Card>& Cards() const { return cards; }
  // The shelf's items, one per card.
  const std::vector<std::shared_ptr<Shelf::ProjectMetaDataContent>>& ShownContents() const { return shownContents; }

protected:
  void OnInitPage() override;
  void OnEnter() override;
  void OnUnload() override;

private:
  bool CanCreateProject() const;
  void UpdateButtonSelection();
  void ShowCards();
  void SelectContent(const std::shared_ptr<Shelf::BaseContent>& pressed);
  // The fetched rows of the player's own levels onto the cards.
  void ShowLevelRows(const std::vector<OnlineFrontDoor::OwnLevelRow>& rows);

  std::vector<MetaDataPtr> loadedProjectMetaDataList;
  std::vector<Card> cards;
  std::vector<std::shared_ptr<Shelf::ProjectMetaDataContent>> shownContents;
  int localMaxNrProjects = unlimitedProjects;
  static inline bool isDirty = true;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
