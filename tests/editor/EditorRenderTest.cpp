// The editor scene drawn headless: the advanced entry page with its ribbon
// and back button, the autosave indicator, and the project dialog; compared
// with the reference frames under tests/editor/reference.
#include <gtest/gtest.h>

#include "editor/workspace/GroupShelf.h"
#include "editor/workspace/ProjectScreen.h"
#include "editor/workspace/WorldEditorAdvanced.h"
#include "support/EditorFixture.h"

using namespace EditorTest;

namespace {

class EditorRenderTest : public EditorFixture {
protected:
  void ExpectMatches(const std::string& name) {
    Wait(0.8);
    RenderTest::ExpectMatchesReference(UITest::RenderUI(), name, RenderTest::SourceDir() / "tests/editor/reference");
  }
};

TEST_F(EditorRenderTest, TheEntryPageAndTheAutosaveIndicator) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  ExpectMatches("EditorEntryPage");
  Indicator()->SetActive(true);
  ExpectMatches("EditorAutosaving");
}

// "Your Shelf" with its first group open: the back button, and the
// standard grass pieces' cards in a row.
TEST_F(EditorRenderTest, TheEntryPageWithAGroupOpen) {
  ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
  auto* page =
      dynamic_cast<Editor::WorldEditorAdvanced*>(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject());
  ASSERT_NE(page, nullptr);
  Editor::GroupShelf* shelf = page->groupShelfWorld.Get();
  ASSERT_NE(shelf, nullptr);
  ASSERT_FALSE(shelf->GetBaseContents().empty());
  auto first = std::dynamic_pointer_cast<TambleEngine::GraphicalInterface::Shelf::GroupContent>(
      shelf->GetBaseContents().front());
  ASSERT_NE(first, nullptr);
  shelf->DisplayGroup(first, false);
  ExpectMatches("EditorShelfGroupOpen");
}

TEST_F(EditorRenderTest, TheProjectDialog) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED, "Castle");
  auto* dialog = Editor::ProjectScreen::CreateStandardConfirmScreen(Editor::ProjectScreen::importantConfirmTemplate);
  ASSERT_NE(dialog, nullptr);
  dialog->Set(metaData, "Would you like to destroy this level?", true, [] {});
  ExpectMatches("ProjectImportantConfirmScreen");
}

}  // namespace
