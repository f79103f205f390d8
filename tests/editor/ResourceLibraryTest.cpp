// The resource library page in the editor scene: which blueprints it
// lists, renaming in place, and the removal through its dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editor/workspace/EditorCategories.h"
#include "editor/workspace/GroupShelf.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/RemoveResourceConfirm.h"
#include "editor/workspace/ResourceLibrary.h"
#include "platform/engine/World.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "support/AdvancedPageFixture.h"
#include "foundation/support/LogCapture.h"
#include "platform/ui/Palette.h"
#include "shell/pages/UIPage.h"
#include "widgets/DialogTemplates.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::ResourceLibrary;
using TAG = TambleEngine::Play::TagItem::TAG;

class ResourceLibraryTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    if (HasFatalFailure()) return;
    library = &AddPage<ResourceLibrary>("Library", nullptr);
    SceneObject& canvas = *Platform::Engine::World::FindComponent<GI::UIPage>(true)->GetSceneObject().Parent();
    SceneObject& shelfObject = Platform::UI::RectTransform::CreateObject("LibraryShelf", &canvas).GetSceneObject();
    Platform::UI::RectTransform::CreateObject("Items", &shelfObject).Stretch();
    shelfObject.SetActive(false);
    auto& shelf = shelfObject.AddComponent<Editor::GroupShelf>();
    shelf.shelfCollider = &Platform::UI::RectTransform::Of(shelfObject);
    shelf.shelfParent = shelfObject.Child(0);
    shelf.backButton = &DialogTemplatesButton(shelfObject, "Back");
    shelfObject.SetActive(true);
    library->groupShelf = &shelf;
    library->editButton = &DialogTemplatesButton(shelfObject, "Edit");
    library->removeResourceButton = &DialogTemplatesButton(shelfObject, "Remove");
    library->createResourceButton = &DialogTemplatesButton(shelfObject, "Create");
    library->currentResourceNameInputField = &Platform::UI::Controls::CreateTextField(shelfObject, "Name", "");
    library->imageDisplay = &Platform::UI::RectTransform::CreateObject("Picture", &shelfObject).GetSceneObject();
    home = GI::UIObject::CurrentUIObject();
    Frames(2);
  }
  static GI::ButtonInterface& DialogTemplatesButton(SceneObject& parent, const std::string& name) {
    return GI::DialogTemplates::BuildButton(parent, name, name, Platform::UI::Palette::Accent);
  }
  TambleEngine::Edit::Blueprint& MakeBlueprint(const std::string& name, TAG tag) {
    auto& blueprint =
        project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    blueprint.SetName(name);
    blueprint.SetTag(tag);
    return blueprint;
  }
  void Enter() {
    home->GoTo();
    Frames(2);
    library->GoTo();
    Frames(3);
  }
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const auto& item : library->groupShelf->GetAllBaseContents()) names.push_back(item->name);
    return names;
  }
  std::shared_ptr<GI::Shelf::BaseContent> Listing(const std::string& name) const {
    for (const auto& item : library->groupShelf->GetAllBaseContents()) {
      if (item->name == name) return item;
    }
    return nullptr;
  }

  ResourceLibrary* library = nullptr;
  GI::UIObject* home = nullptr;
};

TEST_F(ResourceLibraryTest, OnlyInstantiableEditableBlueprintsAreListedAndWithoutAnyNoGroup) {
  MakeBlueprint("Fixed", TAG::ContentObject | TAG::Instantiable);
  Enter();
  EXPECT_TRUE(library->groupShelf->GetBaseContents().empty()) << "no category gets a group";
  MakeBlueprint("Lamp", TAG::ContentObject | TAG::Instantiable | TAG::Editable);
  Enter();
  const auto* categories = Editor::EditorCategories::Instance();
  ASSERT_NE(categories, nullptr);
  EXPECT_EQ(library->groupShelf->GetBaseContents().size(), categories->resourceTypes.size());
  const auto listed = Listed();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "Lamp"), static_cast<long>(categories->resourceTypes.size()));
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "Fixed"), 0);
  EXPECT_EQ(library->groupShelf->ShelfName(), ResourceLibrary::shelfTitle);
}

TEST_F(ResourceLibraryTest, RenamingChangesOnlyTheDisplayName) {
  auto& lamp = MakeBlueprint("Standard_Lamp", TAG::ContentObject | TAG::Instantiable | TAG::Editable);
  Enter();
  library->SelectContent(Listing("Standard_Lamp"));
  EXPECT_EQ(library->SelectedResource(), &lamp);
  EXPECT_EQ(library->currentResourceNameInputField->Text(), "Standard_Lamp");
  library->currentResourceNameInputField->SetText("Desk lamp");
  EXPECT_EQ(lamp.GetDisplayName(), "Desk lamp");
  EXPECT_EQ(lamp.GetName(), "Standard_Lamp") << "the name the Standard test reads is untouched";
  TestSupport::LogCapture log;
  library->SelectContent(nullptr);
  EXPECT_TRUE(
      log.Contains("TambleEngine.GraphicalInterface.Editor.ResourceLibrary: You tried assigning a "
                   "non-resource element.",
                   TambleEngine::Debug::LogType::Error));
}

TEST_F(ResourceLibraryTest, ARemovalAfterConfirmationShowsTheLibraryAfreshWithoutIt) {
  auto& lamp = MakeBlueprint("Lamp", TAG::ContentObject | TAG::Instantiable | TAG::Editable);
  MakeBlueprint("Rock", TAG::ContentObject | TAG::Instantiable | TAG::Editable);
  Enter();
  library->SelectContent(Listing("Lamp"));
  Frames(1);
  EXPECT_TRUE(library->removeResourceButton->GetActiveState());
  library->RemoveCurrentResource();
  auto* dialog = Platform::Engine::World::FindComponent<Editor::RemoveResourceConfirm>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->CurrentResource(), &lamp);
  Wait(1.0);
  dialog->Confirm();
  Frames(2);
  const auto listed = Listed();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "Lamp"), 0);
  EXPECT_GT(std::count(listed.begin(), listed.end(), "Rock"), 0);
  EXPECT_EQ(library->SelectedResource(), nullptr);
  Frames(1);
  EXPECT_FALSE(library->removeResourceButton->GetActiveState());
}

}  // namespace
