/*
 * Keeps the safe area in pixels and serves it as fractions of the screen, which can be used
 * directly as anchors. SetSafeArea stores the area and lays the four border images into the
 * margins; SetUseBorders shows or hides them and tells the listeners. Init sets the area first and
 * only then runs the actions queued by AddOnReady, because those read the finished area. The ready
 * list belongs to the instance, while the border listeners are static and can be added with no
 * manager present.
 */
#include "shell/pages/SafeAreaManager.h"

#include "foundation/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/BuiltinSprites.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/utility/UtilityApplication.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Render::Rect;
using BorderImage = Platform::Engine::Handle<Platform::UI::Image>;

// The margins show as the phone's own dark frame would.
constexpr Platform::UI::Color borderColor{0.06f, 0.06f, 0.07f, 1.0f};

CombinedAction<bool>& UseBorderListeners() {
  static CombinedAction<bool> listeners;
  return listeners;
}

Platform::Engine::Handle<SafeAreaManager>& Known() {
  static Platform::Engine::Handle<SafeAreaManager> instance;
  return instance;
}

}  // namespace

SafeAreaManager* SafeAreaManager::Instance() {
  // Looked up again whenever the remembered handle is empty, so a manager that appears later is
  // still found.
  if (!Known()) Known() = ScenePersistent::GetSingletonComponent<SafeAreaManager>();
  if (!Known()) {
    Debug::LogError(std::string(shortName) + ": Instance wasn't found, please make sure there is an instance in the scene from start.");
  }
  return Known().Get();
}

void SafeAreaManager::SetSafeArea(Rect area) {
  safeArea_ = area;
  UpdateBorders();
}

Rect SafeAreaManager::SafeAreaView() const {
  const auto width = static_cast<float>(Utility::Application::GetScreenWidth());
  const auto height = static_cast<float>(Utility::Application::GetScreenHeight());
  // On a 2000 by 1000 screen, an area at (100, 50) of 1800 by 900 gives (0.05, 0.05) with size 0.9
  // by 0.9.
  return {safeArea_.x / width, safeArea_.y / height, safeArea_.width / width, safeArea_.height / height};
}

SafeAreaManager::MinMax SafeAreaManager::MinMaxView() const {
  const Rect view = SafeAreaView();
  // Turns origin and size into two corners: the view above gives min (0.05, 0.05) and max (0.95,
  // 0.95).
  return {{view.x, view.y}, {view.x + view.width, view.y + view.height}};
}

void SafeAreaManager::UpdateBorders() {
  const MinMax view = MinMaxView();
  const auto place = [](const BorderImage& border, MinMax anchors) {
    // Borders not built yet are skipped, so the area may be set before BuildBorders.
    if (!border) return;
    auto& rect = Platform::UI::RectTransform::Of(border->GetSceneObject());
    rect.SetAnchors(anchors.min, anchors.max);
    // With zero offsets the image's edges lie exactly on its anchors.
    rect.SetOffsetMin({0, 0});
    rect.SetOffsetMax({0, 0});
  };
  // With min.x 0.05 on a 2000 wide screen the left border covers the first 100 pixels. Each border
  // runs the full length of its side, so they overlap in the corners; a side without a margin gets
  // a border of no width or height.
  place(leftBorder, {{0, 0}, {view.min.x, 1}});
  place(rightBorder, {{view.max.x, 0}, {1, 1}});
  place(botBorder, {{0, 0}, {1, view.min.y}});
  place(topBorder, {{0, view.max.y}, {1, 1}});
}

void SafeAreaManager::SetUseBorders(bool useBorders) {
  useBorders_ = useBorders;
  for (const BorderImage* border : {&leftBorder, &rightBorder, &botBorder, &topBorder}) {
    if (*border) (*border)->GetSceneObject().SetActive(useBorders);
  }
  // Told last, so a listener finds the flag and the border images already switched. They are
  // called even when the value did not change.
  UseBorderListeners().Invoke(useBorders);
}

void SafeAreaManager::BuildBorders() {
  Platform::UI::Canvas& canvas = Platform::UI::Controls::CreateCanvas("SafeAreaCanvas", 0, &GetSceneObject());
  safeAreaCanvas = Platform::Engine::Handle<Platform::UI::Canvas>(&canvas);
  const auto make = [&canvas](const char* name) {
    Platform::UI::Image& image = Platform::UI::Controls::CreateImage(
        canvas.GetSceneObject(), name, Platform::UI::BuiltinSprites::White(), borderColor);
    // Covers only: a touch in a margin goes to whatever lies beneath.
    image.SetRaycastTarget(false);
    // Hidden until SetUseBorders(true) shows it.
    image.GetSceneObject().SetActive(false);
    return BorderImage(&image);
  };
  leftBorder = make("LeftBorder");
  rightBorder = make("RightBorder");
  botBorder = make("BotBorder");
  topBorder = make("TopBorder");
}

void SafeAreaManager::AddOnReady(Utility::ActionDelegate action) {
  // Queued even when already initialised, so both cases take the same path and the action is
  // removed from the list as it runs.
  onReady_.Add(std::move(action));
  if (IsInitialized()) InvokeOnReady();
}

void SafeAreaManager::InvokeOnReady() {
  // The list is taken out before anything runs: an action that adds another changes only the
  // emptied member, and none of this batch runs twice. A moved-from object need not be empty,
  // hence the Clear.
  const CombinedAction<> waiting = std::move(onReady_);
  onReady_.Clear();
  waiting.Invoke();
}

void SafeAreaManager::AddOnUseBorderChanged(Delegate<bool> listener) { UseBorderListeners().Add(std::move(listener)); }

void SafeAreaManager::RemoveOnUseBorderChanged(const Delegate<bool>& listener) { UseBorderListeners().Remove(listener); }

// The whole screen, so after Init the view is (0, 0) to (1, 1) and the margins are empty until
// SetSafeArea gives a smaller area.
Rect SafeAreaManager::DeviceSafeArea() {
  return {0, 0, static_cast<float>(Utility::Application::GetScreenWidth()),
          static_cast<float>(Utility::Application::GetScreenHeight())};
}

void SafeAreaManager::Init() {
  ScenePersistentObject::Init();
  SetSafeArea(DeviceSafeArea());
  if (safeAreaCanvas) safeAreaCanvas->SetSortingOrder(SortingOrderUIManager::safeAreaSortOrder);
  InvokeOnReady();
}

}  // namespace TambleEngine::GraphicalInterface
