// The resource library page in the editor scene: which blueprints it
// lists, renaming in place, the removal through its dialog, the picture of
// the selected blueprint, and the ways in and out of it from the editing
// page, through the edit tabs and the new-resource page.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Tamble.h"
#include "editing/UtilityEditor.h"
#include "editor/workspace/EditorCategories.h"
#include "editor/workspace/GroupShelf.h"
#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/RemoveResourceConfirm.h"
#include "editor/workspace/ResourceLibrary.h"
#include "platform/engine/World.h"
#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Controls.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "support/AdvancedPageFixture.h"
#include "foundation/support/LogCapture.h"
#include "platform/ui/Palette.h"
#include "shell/pages/UIPage.h"
#include "shell/support/TestPages.h"
#include "widgets/DialogTemplates.h"

using namespace EditorTest;

namespace {

namespace GI = TambleEngine::GraphicalInterface;
using Editor::ResourceLibrary;
using TAG = TambleEngine::Play::TagItem::TAG;

// Drives a resource library page in two settings. The first fixture builds the page and its shelf,
// buttons, name field and picture by hand, for the tests of listing, renaming and removal; the
// second takes the page that the advanced editing page already holds and opens it with a click. In
// both, blueprints are created in the open project and tagged before the page is entered, since
// the tests read the shelf only after an entry. A shelf entry is then looked up by name and handed
// to SelectContent, and the outcome is read from the blueprint, the widgets or the current UI
// object.
class ResourceLibraryTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    // A failed ASSERT in the base SetUp returns only from that function, so without this check the
    // code below would run on a half-built fixture.
    if (HasFatalFailure()) return;
    library = &AddPage<ResourceLibrary>("Library", nullptr);
    SceneObject& canvas = *Platform::Engine::World::FindComponent<GI::UIPage>(true)->GetSceneObject().Parent();
    SceneObject& shelfObject = Platform::UI::RectTransform::CreateObject("LibraryShelf", &canvas).GetSceneObject();
    Platform::UI::RectTransform::CreateObject("Items", &shelfObject).Stretch();
    // The shelf object stays inactive while its component is added and wired, and is switched on
    // once the collider, the parent and the back button are set.
    shelfObject.SetActive(false);
    auto& shelf = shelfObject.AddComponent<Editor::GroupShelf>();
    shelf.shelfCollider = &Platform::UI::RectTransform::Of(shelfObject);
    // Index 0 is "Items" because it is the first child created. The buttons, the name field and
    // the picture are added later, so a child created before "Items" would take its place here.
    shelf.shelfParent = shelfObject.Child(0);
    shelf.backButton = &DialogTemplatesButton(shelfObject, "Back");
    shelfObject.SetActive(true);
    library->groupShelf = &shelf;
    library->editButton = &DialogTemplatesButton(shelfObject, "Edit");
    library->removeResourceButton = &DialogTemplatesButton(shelfObject, "Remove");
    library->createResourceButton = &DialogTemplatesButton(shelfObject, "Create");
    library->currentResourceNameInputField = &Platform::UI::Controls::CreateTextField(shelfObject, "Name", "");
    library->imageDisplay = &Platform::UI::RectTransform::CreateObject("Picture", &shelfObject).GetSceneObject();
    // Taken before the library is first opened, so it is the place Enter can go back to.
    home = GI::UIObject::CurrentUIObject();
    Frames(2);
  }
  static GI::ButtonInterface& DialogTemplatesButton(SceneObject& parent, const std::string& name) {
    return GI::DialogTemplates::BuildButton(parent, name, name, Platform::UI::Palette::Accent);
  }
  // The tag is what the listing tests vary: it is a set of flags joined with |. Name and tag are
  // set after creation, so call this before Enter for the blueprint to be seen with both.
  TambleEngine::Edit::Blueprint& MakeBlueprint(const std::string& name, TAG tag) {
    auto& blueprint =
        project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    blueprint.SetName(name);
    blueprint.SetTag(tag);
    return blueprint;
  }
  // Goes home first, so that each call is a new entry into the library even when it is already
  // open. The listing test relies on this: it enters, adds a blueprint and enters again to see it.
  void Enter() {
    home->GoTo();
    Frames(2);
    library->GoTo();
    Frames(3);
  }
  // One name per shelf entry, duplicates kept: a blueprint that stands in several groups appears
  // several times, so the tests count names instead of comparing the whole list.
  std::vector<std::string> Listed() const {
    std::vector<std::string> names;
    for (const auto& item : library->groupShelf->GetAllBaseContents()) names.push_back(item->name);
    return names;
  }
  // Returns the first entry of that name, whichever group it is in, or null when the blueprint is
  // not listed.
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
  // Lacks only the Editable flag, so its absence from the shelf comes down to that one flag.
  MakeBlueprint("Fixed", TAG::ContentObject | TAG::Instantiable);
  Enter();
  EXPECT_TRUE(library->groupShelf->GetBaseContents().empty()) << "no category gets a group";
  MakeBlueprint("Lamp", TAG::ContentObject | TAG::Instantiable | TAG::Editable);
  Enter();
  const auto* categories = Editor::EditorCategories::Instance();
  ASSERT_NE(categories, nullptr);
  EXPECT_EQ(library->groupShelf->GetBaseContents().size(), categories->resourceTypes.size());
  const auto listed = Listed();
  // The blueprint is expected once under every resource type: with 3 types there would be 3 groups
  // and "Lamp" 3 times. The cast matches the signed result of std::count.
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
  // Setting the text is the whole rename; no confirming step follows before the display name is
  // checked.
  library->currentResourceNameInputField->SetText("Desk lamp");
  EXPECT_EQ(lamp.GetDisplayName(), "Desk lamp");
  EXPECT_EQ(lamp.GetName(), "Standard_Lamp") << "the name the Standard test reads is untouched";
  // Capture starts after the rename, just ahead of the null selection that has to log the error.
  TestSupport::LogCapture log;
  library->SelectContent(nullptr);
  EXPECT_TRUE(
      log.Contains("TambleEngine.GraphicalInterface.Editor.ResourceLibrary: You tried assigning a "
                   "non-resource element.",
                   TambleEngine::Debug::LogType::Error));
}

TEST_F(ResourceLibraryTest, ARemovalAfterConfirmationShowsTheLibraryAfreshWithoutIt) {
  auto& lamp = MakeBlueprint("Lamp", TAG::ContentObject | TAG::Instantiable | TAG::Editable);
  // A second blueprint tells a rebuilt list from an empty one: after the removal "Rock" must still
  // be there.
  MakeBlueprint("Rock", TAG::ContentObject | TAG::Instantiable | TAG::Editable);
  Enter();
  library->SelectContent(Listing("Lamp"));
  // The button's state is read a frame after the selection changes, here and again at the end,
  // where it must be off.
  Frames(1);
  EXPECT_TRUE(library->removeResourceButton->GetActiveState());
  library->RemoveCurrentResource();
  auto* dialog = Platform::Engine::World::FindComponent<Editor::RemoveResourceConfirm>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->CurrentResource(), &lamp);
  Wait(1.0);
  dialog->Confirm();
  Frames(2);
  // Listed again from the shelf after the removal. The lamp reference is not used past the
  // confirmation, because its blueprint has been removed.
  const auto listed = Listed();
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "Lamp"), 0);
  EXPECT_GT(std::count(listed.begin(), listed.end(), "Rock"), 0);
  EXPECT_EQ(library->SelectedResource(), nullptr);
  Frames(1);
  EXPECT_FALSE(library->removeResourceButton->GetActiveState());
}

// The library as the editor scene builds it, opened from the editing page.
class SceneLibraryTest : public AdvancedPageFixture {
protected:
  void SetUp() override {
    AdvancedPageFixture::SetUp();
    if (HasFatalFailure()) return;
    // The cast gives null both for an empty slot and for a page of another type, and the assertion
    // below catches either.
    library = dynamic_cast<ResourceLibrary*>(page->subPages.resourceLibrary.Get());
    ASSERT_NE(library, nullptr);
    ASSERT_NE(page->resourceLibraryButton.Get(), nullptr);
    EXPECT_TRUE(page->resourceLibraryButton->GetSceneObject().ActiveInHierarchy());
    // Created while the editing page is still showing, so the first opening of the library already
    // lists it.
    lamp = &project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    lamp->SetName("Lamp");
    lamp->SetTag(TAG::ContentObject | TAG::Instantiable | TAG::Editable);
  }
  // Opens by clicking and not by GoTo, so the way back leads to the editing page. It returns void
  // because ASSERT macros may only be used in such functions.
  void OpenFromEditingPage() {
    page->resourceLibraryButton->TriggerClickEvent();
    Frames(3);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), library);
  }
  std::shared_ptr<GI::Shelf::BaseContent> Listing(const std::string& name) const {
    for (const auto& item : library->groupShelf->GetAllBaseContents()) {
      if (item->name == name) return item;
    }
    return nullptr;
  }
  // Found by the name "BackButton" from the shelf's parent, so renaming or moving that object in
  // the scene breaks the lookup.
  GI::ButtonInterface& BackButton() const {
    SceneObject* card = library->groupShelf->GetSceneObject().Parent();
    return *card->FindChild("BackButton")->GetComponent<GI::ButtonInterface>();
  }
  void LeaveLibrary() {
    BackButton().TriggerClickEvent();
    Frames(3);
  }

  ResourceLibrary* library = nullptr;
  TambleEngine::Edit::Blueprint* lamp = nullptr;
};

TEST_F(SceneLibraryTest, TheEditingPagesLibraryButtonOpensItAndItsBackButtonReturns) {
  OpenFromEditingPage();
  EXPECT_NE(Listing("Lamp"), nullptr);
  LeaveLibrary();
  EXPECT_EQ(GI::UIObject::CurrentUIObject(), page);
}

TEST_F(SceneLibraryTest, TheSelectedBlueprintShowsItsSheetsPictureAtItsAspectAndOneWithoutASheetNone) {
  auto* rock = &project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
  rock->SetName("Rock");
  rock->SetTag(TAG::ContentObject | TAG::Instantiable | TAG::Editable);
  // Width over height is 300 / 500 = 0.6, the ratio expected of the fitter below. A square picture
  // could not tell the ratio from its inverse.
  auto picture = std::make_shared<Platform::Render::Texture2D>(300, 500);
  TambleEngine::Edit::Tamble* sheet =
      TambleEngine::GraphicalInterface::Utility::Editor::Texture2DToTamble(picture, *project);
  ASSERT_NE(sheet, nullptr);
  ASSERT_TRUE(rock->SetResource(sheet));
  OpenFromEditingPage();
  SceneObject* display = library->imageDisplay.Get();
  ASSERT_NE(display, nullptr);
  EXPECT_FALSE(display->ActiveInHierarchy()) << "nothing selected yet";
  auto* image = display->GetComponent<Platform::UI::RawImage>();
  auto* fitter = display->GetComponent<Platform::UI::AspectRatioFitter>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(fitter, nullptr);
  library->SelectContent(Listing("Rock"));
  EXPECT_TRUE(display->ActiveInHierarchy());
  EXPECT_EQ(image->GetTexture(), picture);
  EXPECT_FLOAT_EQ(fitter->AspectRatio(), 0.6f);
  // "Lamp" is chosen after "Rock" so that a picture already showing has to be cleared: the display
  // goes inactive and the texture becomes null.
  library->SelectContent(Listing("Lamp"));
  EXPECT_FALSE(display->ActiveInHierarchy()) << "a blueprint without a sheet shows no picture";
  EXPECT_EQ(image->GetTexture(), nullptr);
  EXPECT_EQ(library->currentResourceNameInputField->Text(), "Lamp");
}

TEST_F(SceneLibraryTest, AfterAnEditTabOrTheNewResourcePageReportsTheLibrarysBackStillReturnsToTheEditingPage) {
  auto& tab = AddPage<TestSupport::TestPage>("StandInBlueprintTab", nullptr);
  auto& newResource = AddPage<TestSupport::TestPage>("StandInNewResource", nullptr);
  std::vector<TambleEngine::Play::Resource*> handed;
  library->editPages.blueprintTab = &tab;
  library->editPages.newResourceSelection = &newResource;
  // Stands in for loading the resource into the tab and only records what it was given, in order.
  library->editPages.setTabResource = [&handed](GI::UIObject&, TambleEngine::Play::Resource& resource) {
    handed.push_back(&resource);
  };
  Frames(2);
  // Both rounds use the same library, and the second can start with the page's button because the
  // first ends on the editing page.
  for (const bool throughTab : {true, false}) {
    SCOPED_TRACE(throughTab ? "edit tab" : "new-resource page");
    OpenFromEditingPage();
    GI::UIObject* opened = throughTab ? static_cast<GI::UIObject*>(&tab) : &newResource;
    if (throughTab) {
      library->SelectContent(Listing("Lamp"));
      library->EditResource();
    } else {
      library->GoToNewResource();
    }
    Frames(3);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), opened);
    // Any report leads back to the library...
    opened->ReportBack(throughTab);
    Frames(3);
    ASSERT_EQ(GI::UIObject::CurrentUIObject(), library);
    // ...and leaving it then still reports to the editing page.
    LeaveLibrary();
    EXPECT_EQ(GI::UIObject::CurrentUIObject(), page);
  }
  // Exactly one entry: the edit round hands over the lamp, and the new-resource round hands over
  // nothing.
  EXPECT_EQ(handed, (std::vector<TambleEngine::Play::Resource*>{lamp}));
}

}  // namespace
