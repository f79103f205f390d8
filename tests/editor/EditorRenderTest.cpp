// The editor scene drawn headless: the advanced entry page with its ribbon
// and back button, the autosave indicator, and the project dialog; compared
// with the reference frames under tests/editor/reference.
#include <gtest/gtest.h>

#include "editor/workspace/ProjectScreen.h"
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

TEST_F(EditorRenderTest, TheProjectDialog) {
  const MetaDataPtr metaData = StoreProject(ProjectType::ADVANCED, "Castle");
  auto* dialog = Editor::ProjectScreen::CreateStandardConfirmScreen(Editor::ProjectScreen::importantConfirmTemplate);
  ASSERT_NE(dialog, nullptr);
  dialog->Set(metaData, "Would you like to destroy this level?", true, [] {});
  ExpectMatches("ProjectImportantConfirmScreen");
}

}  // namespace
