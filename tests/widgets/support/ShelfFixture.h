// A click shelf on a canvas of its own under the real input snapshot and
// canvas dispatch: the shelf's node is its collider (600 x 400 from
// (100, 100)), its cards go under an item parent of their own, and menu
// sounds are recorded. No scene UI runs here, so the fixture starts up the
// shelf and the cards it makes, as the running UI starts elements up.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/services/MenuSoundPlayer.h"
#include "shell/widget_bases/NonDrawingGraphic.h"
#include "shell/pages/UIElement.h"
#include "shell/support/DispatchFixture.h"
#include "widgets/BaseShelf.h"
#include "widgets/ClickShelf.h"
#include "widgets/Shelf.h"
#include "widgets/support/DialogFixture.h"

class ShelfFixture : public DispatchTest::WidgetDispatchFixture {
protected:
  using BaseShelf = TambleEngine::GraphicalInterface::BaseShelf;
  using ClickShelf = TambleEngine::GraphicalInterface::ClickShelf;
  using Shelf = TambleEngine::GraphicalInterface::Shelf;
  using Item = std::shared_ptr<Shelf::BaseContent>;
  using RectTransform = Platform::UI::RectTransform;

  void SetUp() override {
    WidgetDispatchFixture::SetUp();
    TambleEngine::GraphicalInterface::MenuSoundPlayer::Install(std::make_unique<RecordingSounds>(sounds));
    BaseShelf::ResetForTests();
    caller = &MakeCanvas("Canvas");
    shelfObject = &MakeImage(caller->GetSceneObject(), "Shelf", {100.0f, 100.0f}, {600.0f, 400.0f});
    RectTransform::CreateObject("Items", shelfObject).Stretch();
  }

  void TearDown() override {
    BaseShelf::ResetForTests();
    TambleEngine::GraphicalInterface::MenuSoundPlayer::Install(nullptr);
    WidgetDispatchFixture::TearDown();
  }

  // The shelf, started up as its template's elements are; `configure` sets
  // its authored data first.
  template <class T = ClickShelf, class Configure>
  T& MakeShelf(Configure configure) {
    T& made = shelfObject->AddComponent<T>();
    made.shelfCollider = &RectTransform::Of(*shelfObject);
    made.shelfParent = shelfObject->Child(0);
    configure(made);
    StartUpAll(*shelfObject);
    StartDispatch();
    return made;
  }
  ClickShelf& MakeShelf() {
    return MakeShelf([](ClickShelf&) {});
  }

  // Fills the shelf and starts up the cards it made.
  template <class T>
  void Fill(BaseShelf& shelf, const std::vector<std::shared_ptr<T>>& list) {
    shelf.SetBaseContents(list, "Test");
    StartUpAll(*shelfObject);
  }

  static void StartUpAll(SceneObject& root) {
    for (auto* element : root.GetComponentsInChildren<TambleEngine::GraphicalInterface::UIElement>(true)) {
      if (element->IsInit()) continue;
      element->StartUp();
      element->Init();
    }
  }

  static std::vector<Item> Named(int count, const std::string& stem = "Card") {
    std::vector<Item> list;
    for (int i = 0; i < count; ++i) list.push_back(std::make_shared<Shelf::BaseContent>(stem + std::to_string(i)));
    return list;
  }

  static bool CollidersOn(const Item& item) { return item->GetButton()->CollisionObject()->RaycastTarget(); }

  static DispatchTest::Vector2 CentreOf(const Item& item) {
    auto& rect = RectTransform::Of(item->GetBaseInterface()->GetSceneObject());
    return rect.LocalPointToScreen(rect.GetRect().Center());
  }

  static void Wait(double seconds) { Frames(static_cast<int>(seconds / 0.02 + 0.5)); }

  Caller* caller = nullptr;
  SceneObject* shelfObject = nullptr;
  std::vector<std::string> sounds;
  std::vector<std::string> answers;
};
