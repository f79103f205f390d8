#include "shell/pages/SafeAreaManager.h"

#include "foundation/Debug.h"
#include "shell/scenes/ScenePersistent.h"
#include "shell/pages/SortingOrderUIManager.h"
#include "shell/utility/UtilityApplication.h"

namespace TambleEngine::GraphicalInterface {
namespace {

using Platform::Render::Rect;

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
  return {safeArea_.x / width, safeArea_.y / height, safeArea_.width / width, safeArea_.height / height};
}

SafeAreaManager::MinMax SafeAreaManager::MinMaxView() const {
  const Rect view = SafeAreaView();
  return {{view.x, view.y}, {view.x + view.width, view.y + view.height}};
}

void SafeAreaManager::UpdateBorders() {
  const MinMax view = MinMaxView();
  leftBorder.anchors = {{0, 0}, {view.min.x, 1}};
  rightBorder.anchors = {{view.max.x, 0}, {1, 1}};
  botBorder.anchors = {{0, 0}, {1, view.min.y}};
  topBorder.anchors = {{0, view.max.y}, {1, 1}};
}

void SafeAreaManager::SetUseBorders(bool useBorders) {
  useBorders_ = useBorders;
  for (Border* border : {&leftBorder, &rightBorder, &botBorder, &topBorder}) border->visible = useBorders;
  UseBorderListeners().Invoke(useBorders);
}

void SafeAreaManager::AddOnReady(Utility::ActionDelegate action) {
  onReady_.Add(std::move(action));
  if (IsInitialized()) InvokeOnReady();
}

void SafeAreaManager::InvokeOnReady() {
  const CombinedAction<> waiting = std::move(onReady_);
  onReady_.Clear();
  waiting.Invoke();
}

void SafeAreaManager::AddOnUseBorderChanged(Delegate<bool> listener) { UseBorderListeners().Add(std::move(listener)); }

void SafeAreaManager::RemoveOnUseBorderChanged(const Delegate<bool>& listener) { UseBorderListeners().Remove(listener); }

Rect SafeAreaManager::DeviceSafeArea() {
  return {0, 0, static_cast<float>(Utility::Application::GetScreenWidth()),
          static_cast<float>(Utility::Application::GetScreenHeight())};
}

void SafeAreaManager::Init() {
  ScenePersistentObject::Init();
  SetSafeArea(DeviceSafeArea());
  safeAreaCanvasSortOrder = SortingOrderUIManager::safeAreaSortOrder;
  InvokeOnReady();
}

}  // namespace TambleEngine::GraphicalInterface
