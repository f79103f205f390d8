/*
 * Turns the stored project list and the slot counts into cards, puts them on the shelf, and routes
 * a press to the project viewer, to project creation, to a purchase prompt or to a character line.
 * A refresh loads the list, lays it out as cards and makes one shelf item per card; a later online
 * fetch adds likes, plays and contests. cards and shownContents are matched by index, so the items
 * must be remade whenever cards is rebuilt or cleared. The class-wide isDirty flag lets other
 * pages force a rebuild at the next refresh.
 */
#include "editor/workspace/ProjectSelection.h"

#include <algorithm>
#include <string>

#include "editing/ProjectHandler.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/EditorPublishServices.h"
#include "editor/workspace/ProjectViewerTab.h"
#include "foundation/FUtility.h"
#include "foundation/OnlineServices.h"
#include "platform/engine/World.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIHandler.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Store = ProjectHandler::UserOwned;
using Progression = EditorProgressionServices;
using Slot = CreateManager::Slot;

// Every state other than FINISHED counts as an unfinished tutorial.
bool TutorialFinished() {
  return Progression::Current().EditorTutorialState() == Progression::InstructionValue::FINISHED;
}

// A local project as its card shows it.
class ProjectView final : public ProjectMetaDataView {
public:
  // Reads through to the shared metadata instead of copying it, so a later rename shows at the
  // next read. The project must not be null; ShowCards passes no view at all for a card without
  // one.
  explicit ProjectView(ProjectSelection::MetaDataPtr initialProject) : project(std::move(initialProject)) {}
  const std::string& GetName() const override { return project->name; }
  const std::string& GetReferenceName() const override { return project->referenceName; }
  std::optional<Utility::Date> LastEditedDate() const override { return project->ProjectLastEditedDate(); }
  std::shared_ptr<Platform::Render::Texture2D> LocalThumbnail() const override { return project->localThumbnail; }

private:
  const ProjectSelection::MetaDataPtr project;
};

// A contest of the contest table as a card's mark shows it.
class ContestView final : public ContestEventView {
public:
  // Keeps its own name and id, so the mark does not depend on the contest lookup's result after
  // ShowLevelRows returns.
  ContestView(std::string initialName, int initialId) : name(std::move(initialName)), id(initialId) {}
  const std::string& GetName() const override { return name; }
  int GetID() const override { return id; }

private:
  const std::string name;
  const int id;
};

}  // namespace

// Walks the slots, not the projects. With 2 projects, 3 owned slots and no limit the cards are
// Normal, Normal, EmptySlot, then PromptBuySlot if more can be bought. With 1 project, 3 slots and
// a limit of 1 they are Normal, two EmptyButLockedSlot, then PromptBuyButLockedSlot.
std::vector<ProjectSelection::Card> ProjectSelection::BuildCards(const std::vector<MetaDataPtr>& projects,
                                                                 int ownedSlots, int localMax, bool canBuyMoreSlots) {
  std::vector<Card> built;
  const int listed = static_cast<int>(projects.size());
  for (int i = 0; i < ownedSlots; ++i) {
    // The limit counts even where a project exists: a project at index localMax or later is hidden
    // behind a locked slot.
    if (i < listed && i < localMax) {
      built.push_back({projects[static_cast<std::size_t>(i)], SlotType::Normal});
    } else {
      built.push_back({nullptr, i >= localMax ? SlotType::EmptyButLockedSlot : SlotType::EmptySlot});
    }
  }
  // The buy card comes on top of the owned slots, so the result then holds ownedSlots + 1 cards.
  // UpdateProjectDisplay counts on that extra card.
  if (canBuyMoreSlots) {
    built.push_back({nullptr, listed < localMax ? SlotType::PromptBuySlot : SlotType::PromptBuyButLockedSlot});
  }
  return built;
}

std::string ProjectSelection::NotEnoughSpaceText(std::int64_t freeMegabytes) {
  return "You only have " + std::to_string(freeMegabytes) + " MB available, you need atleast " +
         std::to_string(requiredMegabytes) + " MB.";
}

const char* ProjectSelection::ActionTypeName(NewProjectActionType type) {
  return type == NewProjectActionType::AddButton ? "AddButton" : "ProjectSlot";
}

void ProjectSelection::OnInitPage() {
  UIObject::OnInitPage();
  if (addProjectButton) addProjectButton->SetOnClick([this] { TryCreateNewProject(NewProjectActionType::AddButton); });
}

void ProjectSelection::OnEnter() {
  UIObject::OnEnter();
  auto& progression = Progression::Current();
  progression.MarkCreateTabSelected();
  progression.SetCurrencyBarVisible(true, true, true);
  TryUpdateProjectDisplay();
  // Sent after the refresh so that shown_project_amount can count the freshly loaded list.
  OnlineServices::Current().CustomEvent("menu_change",
                                        {{"changed_to", "ProjectSelection"},
                                         {"shown_project_amount", static_cast<int>(loadedProjectMetaDataList.size())},
                                         {"is_tutorial_project", !TutorialFinished()},
                                         {"owned_project_slots", Slot::GetCurrentOwnedSlots()}});
}

// Drops only the loaded list; cards and shownContents keep their entries, and with them a share in
// the metadata.
void ProjectSelection::OnUnload() {
  loadedProjectMetaDataList.clear();
  UIObject::OnUnload();
}

void ProjectSelection::TryUpdateProjectDisplay() {
  if (CurrentUIObject() == this) UpdateProjectDisplay();
}

// The list is reloaded on every call; only the rebuilding of the cards can be skipped, and only
// once the tutorial is finished.
void ProjectSelection::UpdateProjectDisplay() {
  if (TutorialFinished()) {
    localMaxNrProjects = unlimitedProjects;
    loadedProjectMetaDataList = Store::GetSortedProjectMetaDataList(false, ProjectMetaData::KeywordFlag::None, false);
    // Only counts are compared, so a change that keeps the count, such as a rename, must set
    // isDirty to be seen. Three projects filling three slots plus the buy card give 3 + 1 == 4 and
    // skip the rebuild; two projects in those slots give 3 against 4 and rebuild. An empty list
    // always rebuilds.
    const bool unchanged = !isDirty && !loadedProjectMetaDataList.empty() &&
                           loadedProjectMetaDataList.size() + (Slot::CanBuyMoreSlots() ? 1 : 0) == cards.size();
    if (unchanged) return;
  } else {
    localMaxNrProjects = tutorialMaxProjects;
    loadedProjectMetaDataList =
        Store::GetSortedProjectMetaDataList(false, ProjectMetaData::KeywordFlag::IntroEditorTutorial, false);
    isDirty = true;
  }
  UpdateButtonSelection();
}

void ProjectSelection::UpdateButtonSelection() {
  cards =
      BuildCards(loadedProjectMetaDataList, Slot::GetCurrentOwnedSlots(), localMaxNrProjects, Slot::CanBuyMoreSlots());
  // Shown before the fetch, so the cards do not wait for the online reply and start with zero
  // likes and plays.
  ShowCards();
  isDirty = false;
  auto& online = OnlineFrontDoor::Current();
  if (online.GetLevelReferenceNameList().empty()) return;
  // The reply may come after the page is gone, so the callback holds a handle and tests it before
  // use.
  const Platform::Engine::Handle<ProjectSelection> self(this);
  online.FetchOwnLevels([self](const std::vector<OnlineFrontDoor::OwnLevelRow>& rows) {
    if (self) self->ShowLevelRows(rows);
  });
}

// Works on the cards as they are when the reply arrives. Slots without a project are skipped, and
// a contest that FindEvent does not know leaves the card without a new mark.
void ProjectSelection::ShowLevelRows(const std::vector<OnlineFrontDoor::OwnLevelRow>& rows) {
  ApplyLevelRows(cards, rows);
  for (std::size_t i = 0; i < cards.size() && i < shownContents.size(); ++i) {
    if (!cards[i].metaData) continue;
    shownContents[i]->SetLikesAndPlays(cards[i].likes, cards[i].plays);
    if (cards[i].contestId == 0) continue;
    if (const auto contest = EditorPublishServices::Current().FindEvent(cards[i].contestId)) {
      shownContents[i]->SetEvent(std::make_shared<ContestView>(contest->name, cards[i].contestId));
    }
  }
}

void ProjectSelection::ApplyLevelRows(std::vector<Card>& shown, const std::vector<OnlineFrontDoor::OwnLevelRow>& rows) {
  for (Card& card : shown) {
    // Reset first, so a card whose level is missing from the new rows does not keep numbers from
    // an earlier reply.
    card.likes = 0;
    card.plays = 0;
    card.contestId = 0;
    if (!card.metaData) continue;
    const std::string suffix = card.metaData->referenceName + ".lvl";
    const auto row = std::find_if(rows.begin(), rows.end(), [&suffix](const OnlineFrontDoor::OwnLevelRow& level) {
      // The size test must come first: the subtraction is unsigned and would wrap for a uuid
      // shorter than the suffix. For the reference name "abc", a uuid "x/abc.lvl" matches and
      // "abc.lvl2" does not.
      return level.uuid.size() >= suffix.size() &&
             level.uuid.compare(level.uuid.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
    if (row == rows.end()) continue;
    card.likes = row->likes;
    card.plays = row->plays;
    card.contestId = row->contestId;
  }
}

// Items are made even without a shelf, so shownContents still has one entry per card for
// ShowLevelRows and PlayIndicateProject.
void ProjectSelection::ShowCards() {
  shownContents.clear();
  for (const Card& card : cards) {
    shownContents.push_back(std::make_shared<Shelf::ProjectMetaDataContent>(
        card.metaData ? std::make_shared<const ProjectView>(card.metaData) : nullptr, card.slotType, true));
  }
  if (!projectShelf) return;
  const Platform::Engine::Handle<ProjectSelection> self(this);
  projectShelf->SetPointerUp([self](const std::shared_ptr<Shelf::BaseContent>& pressed) {
    if (self) self->SelectContent(pressed);
  });
  projectShelf->SetBaseContents(shownContents, shelfName);
  projectShelf->AnimateAll(cardAnimationStep);
}

// Finds the card by the pressed item's position. An item from an earlier set is no longer in
// shownContents, and its press is ignored.
void ProjectSelection::SelectContent(const std::shared_ptr<Shelf::BaseContent>& pressed) {
  const auto shown = std::find(shownContents.begin(), shownContents.end(), pressed);
  if (shown == shownContents.end()) return;
  // A press may rebuild the cards: the pressed one is kept apart.
  const Card card = cards[static_cast<std::size_t>(shown - shownContents.begin())];
  SelectProject(card);
}

// Stops at the first item with that reference name, even when it has no card widget that can ping.
void ProjectSelection::PlayIndicateProject(const std::string& referenceName) {
  if (CurrentUIObject() != this || loadedProjectMetaDataList.empty()) return;
  for (const auto& content : shownContents) {
    if (!content->projectMetaData || content->projectMetaData->GetReferenceName() != referenceName) continue;
    if (auto* card = dynamic_cast<ProjectMetaDataInterface*>(content->GetBaseInterface())) {
      card->PingPublishedProject();
    }
    return;
  }
}

void ProjectSelection::SelectProject(const Card& card) {
  switch (card.slotType) {
    case SlotType::Normal:
      // Has to come before GoTo: the viewer raises an error when it is entered without a project.
      ProjectViewerTab::Set(card.metaData, CreateManager::EnterProjectType::EDIT);
      if (auto* viewer = UIHandler::TryGetUIObject<ProjectViewerTab>()) {
        // Whatever the viewer reports, back to the list with its own report callback.
        viewer->GoTo(
            std::make_shared<ReportCallback>([this](ReportCallback::ReportCallbackState) { GoTo(false, nullptr); }),
            nullptr);
      }
      break;
    case SlotType::EmptySlot: TryCreateNewProject(NewProjectActionType::ProjectSlot); break;
    case SlotType::EmptyButLockedSlot:
      Progression::Current().CharacterSay("WorkshopKeeperSad", "Dialogue/LockedProjectSlot");
      break;
    case SlotType::PromptBuySlot:
    case SlotType::PromptBuyButLockedSlot: PromptToBuyProjectSlots(); break;
  }
}

// The comparisons are strict because the new project needs a free place of its own: with 1
// project, 3 owned slots and the tutorial limit of 1, 1 < 1 fails and nothing more can be created.
bool ProjectSelection::CanCreateProject() const {
  const int listed = static_cast<int>(loadedProjectMetaDataList.size());
  return listed < Slot::GetCurrentOwnedSlots() && listed < localMaxNrProjects && listed < Slot::GetMaxSlots();
}

// Checks the slots first, then the disk space. A full list leads to the purchase prompt while
// slots can still be bought, otherwise to a character line.
void ProjectSelection::TryCreateNewProject(NewProjectActionType actionType) {
  if (!CanCreateProject()) {
    if (Slot::CanBuyMoreSlots()) {
      PromptToBuyProjectSlots();
    } else {
      Progression::Current().CharacterSay("WorkshopKeeper", "Dialogue/FullProjectSlots");
    }
    return;
  }
  const std::int64_t freeMegabytes = ::TambleEngine::Utility::FUtility::AvailableDiskSpace();
  // Exactly 20 MB is not enough. The event goes out only when creation goes ahead, and the dialog
  // below has empty actions because it only informs.
  if (freeMegabytes > requiredMegabytes) {
    OnlineServices::Current().CustomEvent("edit_new_project", {{"new_project_type", ActionTypeName(actionType)}});
    Progression::Current().CreateTabNewProject(false);
    return;
  }
  if (auto* dialog = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::importantConfirmScreen)) {
    dialog->Set(NotEnoughSpaceText(freeMegabytes), ConfirmScreen::Action{}, ConfirmScreen::Action{});
  }
}

void ProjectSelection::ClearAllProjects() {
  ProjectHandler::ClearAllSaveFiles();
  loadedProjectMetaDataList.clear();
  cards.clear();
  // With cards empty this clears the shelf completely, without even empty slots, until the next
  // rebuild.
  ShowCards();
  isDirty = false;
}

void ProjectSelection::PromptToBuyProjectSlots() {
  if (!Slot::CanBuyMoreSlots()) return;
  // At the project limit a bought slot would stay locked, so the character says so instead of
  // offering one.
  if (static_cast<int>(loadedProjectMetaDataList.size()) < localMaxNrProjects) {
    Slot::PromptToBuyProjectSlots([this] {
      loadedProjectMetaDataList = Store::GetSortedProjectMetaDataList(false, ProjectMetaData::KeywordFlag::None, false);
      UpdateButtonSelection();
    });
    return;
  }
  Progression::Current().CharacterSay("WorkshopKeeperSad", "Dialogue/CanNotBuyProjectSlot");
}

}  // namespace TambleEngine::GraphicalInterface::Editor
