// The input handler and the canvas event dispatch on their own, driven once
// per frame by a small driver component (the UI handler's order: snapshot,
// then dispatch), on an 800 x 600 screen with fresh input and an event
// system; helpers to build canvases, buttons that log every callback, and
// press, move and release with the mouse or a finger. WidgetDispatchFixture
// adds a fresh UI utility for framework widgets (buttons, dialogs).
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/support/FoundationFixture.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/GraphicRaycaster.h"
#include "platform/ui/Image.h"
#include "platform/ui/Input.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScriptedInput.h"
#include "shell/widget_bases/ButtonInterface.h"
#include "shell/input/CanvasEventCaller.h"
#include "shell/input/InputHandler.h"
#include "shell/input/UIEventListener.h"
#include "shell/utility/Utility.h"

namespace DispatchTest {

using Log = std::vector<std::string>;
using Platform::UI::Vector2;

inline constexpr int kWidth = 800;
inline constexpr int kHeight = 600;

// Runs the snapshot and the dispatch in its frame call, after an optional
// step of the test's own.
class DispatchDriver final : public Platform::Engine::Component {
public:
  std::function<void()> beforeSnapshot;

protected:
  void Update() override {
    if (beforeSnapshot) std::exchange(beforeSnapshot, nullptr)();
    TambleEngine::GraphicalInterface::InputHandler::UpdateCall();
    TambleEngine::GraphicalInterface::CanvasEventCaller::UpdateCallMaster();
  }
};

// Sets the callbacks of the listener to write "name:event" into the log:
// all but the ones the platform's event system also calls (press, drag) and
// release anywhere, which every listener with it hears.
inline void RecordAll(TambleEngine::GraphicalInterface::UIEventListener& l, std::shared_ptr<Log> log,
                      const std::string& name) {
  const auto note = [log, name](const char* event) {
    return [log, name, event] { log->push_back(name + ":" + event); };
  };
  l.SetPointerUp(note("click"));
  l.SetPointerUpConsistent(note("upConsistent"));
  l.SetPointerEnter(note("enter"));
  l.SetPointerExit(note("exit"));
  l.SetPointerInside(note("inside"));
  l.SetPointerOutside(note("outside"));
  l.SetPointerOn(note("on"));
  l.SetPointerOff(note("off"));
  l.SetBeginDragHorizontal(note("beginH"));
  l.SetBeginDragVertical(note("beginV"));
  l.SetDragHorizontal(note("dragH"));
  l.SetDragVertical(note("dragV"));
  l.SetEndDragHorizontal(note("endH"));
  l.SetEndDragVertical(note("endV"));
}

class DispatchFixture : public FoundationFixture {
protected:
  using Caller = TambleEngine::GraphicalInterface::CanvasEventCaller;
  using Listener = TambleEngine::GraphicalInterface::UIEventListener;
  using Handler = TambleEngine::GraphicalInterface::InputHandler;
  using SceneObject = Platform::Engine::SceneObject;

  void SetUp() override {
    FoundationFixture::SetUp();
    Platform::UI::Screen::SetSizeOverride(kWidth, kHeight);
    Platform::UI::Input::Reset();
    Platform::UI::Input::SetMousePresent(!touchScreen);
    Caller::SetLockedFrames(0);
    SceneObject::Create("EventSystem")->AddComponent<Platform::UI::EventSystem>();
  }

  void TearDown() override {
    Caller::UnInitialize();
    Handler::UnInitialize();
    Caller::SetLockedFrames(0);
    FoundationFixture::TearDown();
    Platform::UI::Input::Reset();
    Platform::UI::Screen::ClearSizeOverride();
  }

  // After the canvases are built: the handler, the dispatch and the driver.
  void StartDispatch() {
    Handler::Initialize();
    Caller::Initialize();
    driver = &SceneObject::Create("Driver")->AddComponent<DispatchDriver>();
  }

  // A root canvas (one unit per pixel) with a raycaster and a caller.
  static Caller& MakeCanvas(const std::string& name, int sortingOrder = 0) {
    auto& rect = Platform::UI::RectTransform::CreateObject(name);
    auto& canvas = rect.GetSceneObject().AddComponent<Platform::UI::Canvas>();
    canvas.SetSortingOrder(sortingOrder);
    rect.GetSceneObject().AddComponent<Platform::UI::GraphicRaycaster>();
    return rect.GetSceneObject().AddComponent<Caller>();
  }

  // An image from `min` with `size` (pixels) under the parent.
  static SceneObject& MakeImage(SceneObject& parent, const std::string& name, Vector2 min, Vector2 size) {
    auto& rect = Platform::UI::RectTransform::CreateObject(name, &parent);
    rect.Place({0, 0}, {0, 0}, min, size);
    rect.GetSceneObject().AddComponent<Platform::UI::Image>();
    return rect.GetSceneObject();
  }

  // An image with a listener registered with its canvas's caller, every
  // callback logged under the object's name.
  Listener& MakeButton(Caller& canvas, const std::string& name, Vector2 min, Vector2 size) {
    SceneObject& object = MakeImage(canvas.GetSceneObject(), name, min, size);
    Listener& listener = Listener::AssignUIEventListener(object);
    RecordAll(listener, log, name);
    return listener;
  }

  // The log since the last call: every entry, or (by default) only the
  // events that the dispatch alone decides: click, release after a press
  // and the axis drags.
  std::vector<std::string> Take(bool everything = false) {
    static const std::vector<std::string> decided = {"click", "upConsistent", "beginH", "beginV",
                                                     "dragH", "dragV",        "endH",   "endV"};
    std::vector<std::string> taken;
    for (const std::string& entry : *log) {
      const std::string event = entry.substr(entry.find(':') + 1);
      if (everything || std::find(decided.begin(), decided.end(), event) != decided.end()) taken.push_back(entry);
    }
    log->clear();
    return taken;
  }

  // Pointer steps, mouse or first finger by `touchScreen`.
  void Press(Vector2 at) {
    if (touchScreen) {
      Platform::UI::ScriptedInput::BeginTouch(0, at);
    } else {
      Platform::UI::ScriptedInput::PressMouse(at);
    }
  }
  void Move(Vector2 to) {
    if (touchScreen) {
      Platform::UI::ScriptedInput::MoveTouch(0, to);
    } else {
      Platform::UI::ScriptedInput::MoveMouse(to);
    }
  }
  void Release() {
    if (touchScreen) {
      Platform::UI::ScriptedInput::EndTouch(0);
    } else {
      Platform::UI::ScriptedInput::ReleaseMouse();
    }
  }

  static void Frame(double seconds = 1.0 / 60.0) { Frames(1, seconds); }

  // A press and a release at the same point, each in a frame of its own.
  void Tap(Vector2 at) {
    Press(at);
    Frame();
    Release();
    Frame();
  }

  bool touchScreen = false;
  DispatchDriver* driver = nullptr;
  std::shared_ptr<Log> log = std::make_shared<Log>();
};

// The dispatch with a fresh UI utility and button state, for tests that
// reach framework widgets through it.
class WidgetDispatchFixture : public DispatchFixture {
protected:
  void SetUp() override {
    DispatchFixture::SetUp();
    TambleEngine::GraphicalInterface::Utility::ResetForTests();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    TambleEngine::GraphicalInterface::ButtonInterface::ResetForTests();
  }

  void TearDown() override {
    DispatchFixture::TearDown();
    TambleEngine::GraphicalInterface::Utility::ResetForTests();
  }
};

}  // namespace DispatchTest
