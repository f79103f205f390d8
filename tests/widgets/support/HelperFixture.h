// The guidance overlays with the UI helper on a persistent host of its
// own (the game's host template: the mask manager, the screen-poke manager
// and the helper with every overlay template), the speech bubbles' and the
// content screens' templates registered, a test language with a few terms,
// a speaker whose sounds are recorded, UI bursts counted, and the real
// input snapshot and canvas dispatch running. Frames run on the manual
// clock, which starts a second in.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/Random.h"
#include "platform/ui/Localization.h"
#include "platform/ui/ScriptedInput.h"
#include "shell/services/UIParticleBursts.h"
#include "widgets/CharacterHandler.h"
#include "widgets/ContentScreenBase.h"
#include "widgets/ContentScreenTemplates.h"
#include "widgets/ScreenBlockerInterface.h"
#include "widgets/TextBubbleInterface.h"
#include "widgets/TextBubbleTemplates.h"
#include "widgets/UIHelper.h"
#include "widgets/support/OverlayFixture.h"

class RecordingBursts final : public TambleEngine::GraphicalInterface::UIParticleBursts {
public:
  explicit RecordingBursts(int& sink) : played(sink) {}
  void PlayAt(const std::string&, Platform::UI::Vector3, bool, float) override { ++played; }
  int& played;
};

class HelperFixture : public OverlayFixture {
protected:
  using Bubble = TambleEngine::GraphicalInterface::TextBubbleInterface;
  using Helper = TambleEngine::GraphicalInterface::UIHelper;
  using Character = TambleEngine::GraphicalInterface::CharacterHandler::Character;

  static constexpr const char* testLanguage = "Tutorialish";

  void SetUp() override {
    using namespace TambleEngine::GraphicalInterface;
    OverlayFixture::SetUp();
    TambleEngine::Utility::Random::Seed(7);
    TextBubbleTemplates::Register();
    ContentScreenTemplates::Register();
    UIParticleBursts::Install(std::make_unique<RecordingBursts>(bursts));
    Platform::UI::Localization& localization = Platform::UI::Localization::Instance();
    previousLanguage = localization.CurrentLanguage();
    localization.AddLanguage(testLanguage, {{"greet", "Hello"}, {"ask", "Ready?"}, {"bye", "See you"}});
    localization.SetCurrentLanguage(testLanguage);
    MakeManagers();
    helper = Platform::Engine::World::FindComponents<UIHelper>(true).front();
    helper->Init();
    auto made = std::make_shared<Character>();
    made->name = "Keeper";
    made->audioEnterFeedbackClipName = "Enter";
    made->audioCloseFeedbackClipName = "Close";
    made->audioTalkFeedbackClipNames = {"Talk"};
    made->audioTalkFeedbackEveryXLetter = 1000;
    keeper = made;
    StartDispatch();
    Run(1.0);
  }

  void TearDown() override {
    using namespace TambleEngine::GraphicalInterface;
    UIHelper::DestroyAllHelperObjects();
    Bubble::DestroyAll();
    ContentScreenBase::DestroyAll();
    UIHelper::ResetForTests();
    Platform::UI::Localization::Instance().SetCurrentLanguage(previousLanguage);
    UIParticleBursts::Install(nullptr);
    TextBubbleTemplates::Unregister();
    ContentScreenTemplates::Unregister();
    OverlayFixture::TearDown();
  }

  // The bubble of DisplayDialog with these texts, spoken by `speaker`.
  Bubble& Display(const std::vector<std::string>& texts, std::shared_ptr<const Character> speaker,
                  Bubble::Action onFinished = {}) {
    Bubble::DisplayDialog(texts, std::move(speaker), Bubble::ScreenPlacement::BottomLeft, std::move(onFinished),
                          nullptr, Bubble::TextBubbleType::NORMAL);
    EXPECT_FALSE(Bubble::ObjectList().empty());
    return *Bubble::ObjectList().back();
  }

  // Frames of `seconds` until the bubble shows a text (bounded).
  static bool UntilTextStarts(Bubble& bubble, double seconds = 0.01) {
    for (int i = 0; i < 200 && !bubble.CurrentDialog(); ++i) Frame(seconds);
    return bubble.CurrentDialog() != nullptr;
  }

  // A press and a release anywhere on the screen, in frames of 0.01 s.
  void QuickTap(Platform::UI::Vector2 at = {400.0f, 400.0f}) {
    Press(at);
    Frame(0.01);
    Release();
    Frame(0.01);
  }

  static std::string Shown(const Bubble& bubble) { return bubble.contentText->Text(); }

  int bursts = 0;
  std::string previousLanguage;
  TambleEngine::GraphicalInterface::UIHelper* helper = nullptr;
  std::shared_ptr<const Character> keeper;
};
