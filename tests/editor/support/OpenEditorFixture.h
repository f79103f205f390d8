// The editor with an advanced project open, on the manual clock, for the
// widgets around the selection: new instances are placed in its main scene,
// and camera shakes are kept off the camera.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Scene.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "editor/workspace/InstanceHandler.h"
#include "editor/workspace/InstanceManager.h"
#include "engine_objects/GameObject.h"
#include "level/Instance.h"
#include "EditorFixture.h"

namespace EditorTest {

class OpenEditorFixture : public EditorFixture {
protected:
  using TAG = TambleEngine::Play::TagItem::TAG;
  static constexpr TAG placeable = TAG::ContentObject | TAG::Transformable | TAG::Instantiable;

  void SetUp() override {
    EditorFixture::SetUp();
    Editor::InstanceManager::ResetForTests();
    ASSERT_TRUE(Open(StoreProject(ProjectType::ADVANCED)));
    HoldEditingPage();
    project = EditorManager::EditingProject();
    scene = Editor::ProjectHandler::GetMainScene(project);
    ASSERT_NE(scene, nullptr);
    Editor::InstanceEffectManager::shakeHook = [](float, float) {};
  }
  void TearDown() override {
    Editor::InstanceEffectManager::shakeHook = {};
    Editor::InstanceHandler::ResetForTests();
    Editor::InstanceManager::ResetForTests();
    EditorFixture::TearDown();
  }

  // A new instance of a blueprint of its own, named after it, at (x, y, 20).
  TambleEngine::Play::Instance& PlaceNew(const std::string& name, TAG tag, float x, float y, float scaleX,
                                         float scaleY) {
    auto& blueprint =
        project->Create<TambleEngine::Edit::Blueprint>(false, std::vector<TambleEngine::Play::Resource::Key>{});
    blueprint.SetName(name);
    blueprint.SetTag(tag);
    blueprint.GetGameObject()->SetScaleMinMax(0.1f, 200);
    TambleEngine::Play::Instance* made = Editor::InstanceManager::CreateInstance(
        blueprint, 0.5f, 0.5f, *scene, true, 20, Editor::InstanceEffectManager::EffectType::SMALL);
    EXPECT_NE(made, nullptr);
    made->GetGameObject()->SetName(name);
    made->GetGameObject()->SetPosition(x, y, 20);
    made->GetGameObject()->SetScale(scaleX, scaleY, 1);
    return *made;
  }

  TambleEngine::Edit::Project* project = nullptr;
  TambleEngine::Edit::Scene* scene = nullptr;
};

}  // namespace EditorTest
