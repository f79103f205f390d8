// The tutorial actions' services as the whole game gives them: the played
// level's signals, the dialogs, the tutorial overlays, the spotlight mask
// and the screen pokes. The program installs it at start-up; what it does
// not override (the tutorial states, achievements and the player's progress
// flags, the editor) keeps the services' waiting defaults until the layers
// that own them fill those in.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Debug.h"
#include "play_screen/AudioManager.h"
#include "play_screen/FinishLevelScreenBase.h"
#include "play_screen/HealthManager.h"
#include "play_screen/PlayManager.h"
#include "play_screen/SignalProjectManager.h"
#include "progression/Tutorials/TutorialServices.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/MaskManager.h"
#include "widgets/MultiSelectionScreen.h"
#include "widgets/ScreenPokeManager.h"
#include "widgets/UIHelper.h"

namespace TambleEngine::GraphicalInterface {

class GameTutorialServices final : public TutorialServices {
public:
  // The dispatcher knows receivers by address: each handler gets one of its own.
  void RegisterOnSignal(const std::string& signal, SignalHandler handler) override {
    auto receiver = std::make_shared<int>(0);
    receivers[signal].emplace_back(handler, receiver);
    SignalProjectManager::RegisterOnSignal(
        receiver.get(),
        [this, signal, weak = std::weak_ptr<int>(receiver), handler](std::uint32_t guid) {
          if (const auto live = weak.lock()) Forget(signal, live.get());
          handler(guid);
        },
        signal);
  }

  void UnRegisterOnSignal(const std::string& signal, const SignalHandler& handler) override {
    auto& list = receivers[signal];
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (it->first == handler) {
        SignalProjectManager::UnRegisterOnSignal(it->second.get(), signal);
        list.erase(it);
        return;
      }
    }
  }

  void DisplayConfirmScreen(const std::string& templateName, const std::string& text, Action confirm,
                            Action cancel) override {
    ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(templateName);
    if (!screen) return Debug::LogError("GameTutorialServices: no confirm screen template " + templateName);
    if (cancel) {
      screen->Set(text, std::move(confirm), std::move(cancel));
    } else {
      screen->Set(text, false, std::move(confirm));
    }
  }

  void DisplayMultiSelectionScreen(const std::string& templateName, const std::string& text,
                                   const std::vector<Action>& choices, bool useCancelButton, Action cancel) override {
    MultiSelectionScreen* screen = MultiSelectionScreen::CreateStandardScreen(templateName);
    if (!screen) return Debug::LogError("GameTutorialServices: no multiple-choice template " + templateName);
    screen->Set(text, choices, useCancelButton, std::move(cancel));
  }

  bool IsPublishable() const override { return PlayManager::IsPublishable(); }
  void SetFinishYieldAnimation(bool yield) override { FinishLevelScreenBase::SetDoYieldAnimation(yield); }
  int CurrentHealth() const override { return HealthManager::GetCurrentHealth(); }
  void PlaySound(const std::string& clipName, int audioType, float volumeMultiplier) override {
    if (AudioManager* audio = AudioManager::Instance()) {
      audio->Play(clipName, static_cast<AudioManager::AudioType>(audioType), volumeMultiplier, false);
    }
  }
  void SetAudioPaused(int audioType, bool paused, bool instant) override {
    AudioManager* audio = AudioManager::Instance();
    if (!audio) return;
    switch (static_cast<AudioManager::AudioType>(audioType)) {
      case AudioManager::AudioType::Menu: audio->SetMenuPaused(paused); break;
      case AudioManager::AudioType::Gameplay: audio->SetGameplayPaused(paused); break;
      case AudioManager::AudioType::Music: audio->SetMusicPaused(paused, instant); break;
    }
  }
  void DestroyAllHelperObjects() override { UIHelper::DestroyAllHelperObjects(); }
  void CreateContentScreen(int contentScreenType, Action onConfirm) override {
    UIHelper::CreateContentScreen(static_cast<UIHelper::ContentScreenType>(contentScreenType), std::move(onConfirm));
  }
  void ShowScreenPoke(int graphicType) override {
    if (graphicType < 0 || graphicType >= ScreenPokeManager::graphicTypeCount) {
      return Debug::LogError("GameTutorialServices: no screen poke " + std::to_string(graphicType));
    }
    ScreenPokeManager::Show(static_cast<ScreenPokeManager::GraphicType>(graphicType));
  }
  void MaskAllowVisible(bool allow) override { MaskManager::SetAllowVisible(allow); }
  void MaskAdd(Platform::UI::RectTransform* target, bool startVisible, int addedSortOrder) override {
    MaskManager::Add(target, startVisible, addedSortOrder);
  }
  void MaskActivate(bool startVisible) override { MaskManager::ActivateMask(startVisible); }
  void MaskClear(bool instant) override { MaskManager::Clear(instant); }

private:
  void Forget(const std::string& signal, const int* receiver) {
    std::erase_if(receivers[signal], [receiver](const auto& entry) { return entry.second.get() == receiver; });
  }

  std::map<std::string, std::vector<std::pair<SignalHandler, std::shared_ptr<int>>>> receivers;
};

}  // namespace TambleEngine::GraphicalInterface
