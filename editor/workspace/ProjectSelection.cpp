#include "editor/workspace/ProjectSelection.h"

#include <algorithm>
#include <string>

#include "editing/ProjectHandler.h"
#include "editor/workspace/CreateManager.h"
#include "editor/workspace/EditorProgressionServices.h"
#include "editor/workspace/ProjectViewerTab.h"
#include "foundation/FUtility.h"
#include "foundation/OnlineServices.h"
#include "platform/engine/World.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RectTransform.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIHandler.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {
namespace {

using Store = ProjectHandler::UserOwned;
using Progression = EditorProgressionServices;
using Slot = CreateManager::Slot;

bool TutorialFinished() {
  return Progression::Current().EditorTutorialState() == Progression::InstructionValue::FINISHED;
}

}  // namespace

std::vector<ProjectSelection::Card> ProjectSelection::BuildCards(const std::vector<MetaDataPtr>& projects,
                                                                 int ownedSlots, int localMax, bool canBuyMoreSlots) {
  std::vector<Card> built;
  const int listed = static_cast<int>(projects.size());
  for (int i = 0; i < ownedSlots; ++i) {
    if (i < listed && i < localMax) {
      built.push_back({projects[static_cast<std::size_t>(i)], SlotType::Normal});
    } else {
      built.push_back({nullptr, i >= localMax ? SlotType::EmptyButLockedSlot : SlotType::EmptySlot});
    }
  }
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
  OnlineServices::Current().CustomEvent("menu_change",
                                        {{"changed_to", "ProjectSelection"},
                                         {"shown_project_amount", static_cast<int>(loadedProjectMetaDataList.size())},
                                         {"is_tutorial_project", !TutorialFinished()},
                                         {"owned_project_slots", Slot::GetCurrentOwnedSlots()}});
}

void ProjectSelection::OnUnload() {
  loadedProjectMetaDataList.clear();
  UIObject::OnUnload();
}

void ProjectSelection::TryUpdateProjectDisplay() {
  if (CurrentUIObject() == this) UpdateProjectDisplay();
}

void ProjectSelection::UpdateProjectDisplay() {
  if (TutorialFinished()) {
    localMaxNrProjects = unlimitedProjects;
    loadedProjectMetaDataList = Store::GetSortedProjectMetaDataList(false, ProjectMetaData::KeywordFlag::None, false);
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
  ShowCards();
  isDirty = false;
  auto& online = OnlineFrontDoor::Current();
  if (online.GetLevelReferenceNameList().empty()) return;
  const Platform::Engine::Handle<ProjectSelection> self(this);
  online.FetchOwnLevels([self](const std::vector<OnlineFrontDoor::OwnLevelRow>& rows) {
    if (self) ApplyLevelRows(self->cards, rows);
  });
}

void ProjectSelection::ApplyLevelRows(std::vector<Card>& shown, const std::vector<OnlineFrontDoor::OwnLevelRow>& rows) {
  for (Card& card : shown) {
    card.likes = 0;
    card.plays = 0;
    if (!card.metaData) continue;
    const std::string suffix = card.metaData->referenceName + ".lvl";
    const auto row = std::find_if(rows.begin(), rows.end(), [&suffix](const OnlineFrontDoor::OwnLevelRow& level) {
      return level.uuid.size() >= suffix.size() &&
             level.uuid.compare(level.uuid.size() - suffix.size(), suffix.size(), suffix) == 0;
    });
    if (row == rows.end()) continue;
    card.likes = row->likes;
    card.plays = row->plays;
  }
}

void ProjectSelection::ShowCards() {
  if (!cardParent) return;
  // A card's own press may rebuild the cards: the old ones go at the end of the frame.
  for (std::size_t i = 0; i < cardParent->ChildCount(); ++i) {
    Platform::Engine::SceneObject* old = cardParent->Child(i);
    old->SetActive(false);
    Platform::Engine::World::Destroy(old);
  }
  const float width = 260.0f;
  const float left = -0.5f * width * static_cast<float>(cards.size() - 1);
  for (std::size_t i = 0; i < cards.size(); ++i) {
    const Card& card = cards[i];
    const bool project = card.slotType == SlotType::Normal && card.metaData;
    const std::string text = project                                    ? card.metaData->name
                             : card.slotType == SlotType::EmptySlot     ? "Empty slot"
                             : card.slotType == SlotType::PromptBuySlot ? "Buy a slot"
                                                                        : "Locked";
    ButtonInterface& button =
        DialogTemplates::BuildButton(*cardParent, "projectCard" + std::to_string(i), text,
                                     project ? Platform::UI::Palette::Paper : Platform::UI::Palette::InkMuted);
    Platform::UI::RectTransform::Of(button.GetSceneObject())
        .Place({0.5f, 0.5f}, {0.5f, 0.5f}, {left + width * static_cast<float>(i), 0.0f}, {240.0f, 160.0f});
    button.SetOnClick([this, card] { SelectProject(card); });
  }
}

void ProjectSelection::SelectProject(const Card& card) {
  switch (card.slotType) {
    case SlotType::Normal:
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

bool ProjectSelection::CanCreateProject() const {
  const int listed = static_cast<int>(loadedProjectMetaDataList.size());
  return listed < Slot::GetCurrentOwnedSlots() && listed < localMaxNrProjects && listed < Slot::GetMaxSlots();
}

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
  if (freeMegabytes > requiredMegabytes) {
    OnlineServices::Current().CustomEvent("edit_new_project", {{"new_project_type", ActionTypeName(actionType)}});
    Progression::Current().CreateTabNewProject();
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
  ShowCards();
  isDirty = false;
}

void ProjectSelection::PromptToBuyProjectSlots() {
  if (!Slot::CanBuyMoreSlots()) return;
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
