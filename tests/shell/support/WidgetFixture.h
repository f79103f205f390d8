// The shell fixture with the UI utility's hosts running (delayed work of
// widgets runs on them) and a helper that builds a widget as a template
// would: a rectangle on a parent panel, an image and a label registered as
// its graphics, started up and initialised.
#pragma once

#include <string>

#include "platform/engine/Clock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "shell/widget_bases/BaseInterface.h"
#include "shell/effects/BaseInterfaceEffectInterval.h"
#include "shell/effects/BaseInterfaceEffectTransition.h"
#include "shell/effects/UITweens.h"
#include "shell/utility/Utility.h"
#include "shell/support/ShellFixture.h"

class WidgetFixture : public ShellTest::ShellFixture {
protected:
  using Color = Platform::UI::Color;
  using SceneObject = Platform::Engine::SceneObject;

  void SetUp() override {
    ShellFixture::SetUp();
    TambleEngine::GraphicalInterface::Utility::TryInitialize();
    panel = &Platform::UI::RectTransform::CreateObject("Panel");
    panel->Place({0.0f, 0.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}, {400.0f, 400.0f});
  }

  // The widget of type T with one image and one label, both white unless
  // given, not yet started up.
  template <class T = TambleEngine::GraphicalInterface::BaseInterface>
  T& BuildWidget(const std::string& name = "Widget", Color imageColor = Color::White(),
                 Color textColor = Color::White()) {
    Platform::UI::RectTransform& rect = Platform::UI::RectTransform::CreateObject(name, &panel->GetSceneObject());
    rect.SetAnchors({0.25f, 0.25f}, {0.75f, 0.75f});
    rect.SetSizeDelta({0.0f, 0.0f});
    SceneObject& object = rect.GetSceneObject();
    image = &Platform::UI::RectTransform::CreateObject("Icon", &object).GetSceneObject().AddComponent<Platform::UI::Image>();
    image->SetColor(imageColor);
    label = &Platform::UI::RectTransform::CreateObject("Title", &object).GetSceneObject().AddComponent<Platform::UI::Label>();
    label->SetColor(textColor);
    T& widget = object.AddComponent<T>();
    widget.AllGraphicImages().emplace_back(image);
    widget.AllGraphicTexts().emplace_back(label);
    return widget;
  }

  // Built, started up and initialised.
  template <class T = TambleEngine::GraphicalInterface::BaseInterface>
  T& MakeWidget(const std::string& name = "Widget") {
    T& widget = BuildWidget<T>(name);
    widget.StartUp();
    widget.Init();
    return widget;
  }

  static long long Frame() { return Platform::Engine::Clock::FrameCount(); }

  Platform::UI::RectTransform* panel = nullptr;
  Platform::UI::Image* image = nullptr;
  Platform::UI::Label* label = nullptr;
};
