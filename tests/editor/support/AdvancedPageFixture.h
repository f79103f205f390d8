// The editor scene as the game builds it with a fresh advanced project
// open on its main editing page, for the tests of that page's shelves,
// trash cans and sub-pages.
#pragma once

#include "editor/workspace/InstanceManager.h"
#include "editor/workspace/WorldEditorAdvanced.h"
#include "EditorFixture.h"

namespace EditorTest {

class AdvancedPageFixture : public EditorFixture {
protected:
  void SetUp() override {
    EditorFixture::SetUp();
    Editor::InstanceManager::ResetForTests();
    RegisterEditorScene(false, true);
    ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
    project = EditorManager::EditingProject();
    page = dynamic_cast<Editor::WorldEditorAdvanced*>(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject());
    ASSERT_NE(page, nullptr);
  }
  void TearDown() override {
    Editor::InstanceManager::ResetForTests();
    EditorFixture::TearDown();
  }

  TambleEngine::Edit::Project* project = nullptr;
  Editor::WorldEditorAdvanced* page = nullptr;
};

}  // namespace EditorTest
