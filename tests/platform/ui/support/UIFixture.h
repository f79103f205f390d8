// Shared fixture of the UI tests: a clean engine with the manual clock, a
// fixed 800 x 600 screen, fresh input, and helpers to build canvases and
// drive frames with scripted input.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedInput.h"
#include "support/EngineFixture.h"

namespace UITest {

inline constexpr int kScreenWidth = 800;
inline constexpr int kScreenHeight = 600;

class UIFixture : public EngineFixture {
protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Platform::UI::Screen::SetSizeOverride(kScreenWidth, kScreenHeight);
    Platform::UI::Input::Reset();
  }

  void TearDown() override {
    EngineFixture::TearDown();
    Platform::UI::Input::Reset();
    Platform::UI::Screen::ClearSizeOverride();
  }

  // A root canvas at one canvas unit per pixel, with a raycaster.
  static Platform::UI::Canvas& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto& rect = Platform::UI::RectTransform::CreateObject(name);
    auto& canvas = rect.GetSceneObject().AddComponent<Platform::UI::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    rect.GetSceneObject().AddComponent<Platform::UI::GraphicRaycaster>();
    return canvas;
  }

  // A plain image with its lower-left corner at `min` (canvas units from
  // the parent's lower-left corner) and the given size.
  static Platform::UI::Image& MakeImage(Platform::Engine::SceneObject& parent, const std::string& name,
                                        Platform::UI::Vector2 min, Platform::UI::Vector2 size) {
    auto& rect = Platform::UI::RectTransform::CreateObject(name, &parent);
    rect.Place({0, 0}, {0, 0}, min, size);
    return rect.GetSceneObject().AddComponent<Platform::UI::Image>();
  }

  static Platform::UI::EventSystem& MakeEventSystem() {
    return Platform::Engine::SceneObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>();
  }

  // One frame of 1/60 s.
  static void Step(int count = 1) { Frames(count, 1.0 / 60.0); }

  static void Click(Platform::UI::Vector2 at) {
    Platform::UI::ScriptedInput::PressMouse(at);
    Step();
    Platform::UI::ScriptedInput::ReleaseMouse();
    Step();
  }
};

}  // namespace UITest
