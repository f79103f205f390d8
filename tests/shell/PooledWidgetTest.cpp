// Destroying a widget that came out of a card pool hands it back to the
// pool instead of destroying it; one made because the pool was empty goes.
#include <gtest/gtest.h>

#include "platform/engine/Templates.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/support/UIFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;

constexpr const char* cardTemplate = "Cards/WidgetCard";

class PooledWidgetTest : public UIFixture {
protected:
  void SetUp() override {
    Platform::Engine::Templates::Register(cardTemplate, [](SceneObject& root) {
      Platform::UI::RectTransform::Of(root);
      root.AddComponent<BaseInterface>();
    });
    initialCards = {{cardTemplate, 1}};
    UIFixture::SetUp();
    ASSERT_NE(PrefabInstancePool::Instance(), nullptr);
    shelf = SceneObject::Create("Shelf");
  }
  void TearDown() override {
    Platform::Engine::Templates::Unregister(cardTemplate);
    PrefabInstancePool::ResetForTests();
    UIFixture::TearDown();
  }

  BaseInterface& Take() {
    SceneObject* card = PrefabInstancePool::GetPrefabInstance(cardTemplate, shelf);
    return *card->GetComponent<BaseInterface>();
  }

  SceneObject* shelf = nullptr;
};

TEST_F(PooledWidgetTest, APooledWidgetGoesBackToItsPoolAndANewOneIsDestroyed) {
  BaseInterface& pooled = Take();
  BaseInterface& extra = Take();  // the pool is empty now
  int destroyed = 0;
  pooled.AddOnDestroyCallback([&] { ++destroyed; });
  extra.AddOnDestroyCallback([&] { ++destroyed; });
  const Platform::Engine::Handle<SceneObject> pooledObject(&pooled.GetSceneObject());
  const Platform::Engine::Handle<SceneObject> extraObject(&extra.GetSceneObject());
  EXPECT_TRUE(pooled.DestroyInterface());
  EXPECT_TRUE(extra.DestroyInterface());
  Frames(1);
  EXPECT_EQ(destroyed, 2);
  ASSERT_FALSE(pooledObject.IsDestroyed());
  EXPECT_EQ(pooledObject->Parent(), poolObject);
  EXPECT_TRUE(pooled.CanDestroy());  // it lives on for its next use
  EXPECT_TRUE(extraObject.IsDestroyed());
  EXPECT_EQ(PrefabInstancePool::Pool(cardTemplate)->Count(), 1);
}

}  // namespace
