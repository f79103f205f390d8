// The banner that shows a badge when an achievement reaches its goal with
// instant feedback: it slides up into its place from one parent height
// below over 0.7 s, starts sliding out 3 s after it began (or at once when
// tapped), and is gone 1 s after the exit began, when its action runs. A
// new banner cuts the one showing short first, running its action, so the
// actions run once each and in order. A component of the achievement
// manager's object; main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/TypeName.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/RectTransform.h"
#include "progression/Achievement.h"

namespace TambleEngine::GraphicalInterface {

class AchievementPopupManager : public Platform::Engine::Component {
public:
  using Action = std::function<void()>;

  class Popup {
  public:
    static constexpr const char* className =
        ::TambleEngine::Utility::TypeName< ::TambleEngine::GraphicalInterface::AchievementPopupManager::Popup>();
    static constexpr float slideTime = 0.7f;
    static constexpr double closeAfter = 3.0;
    static constexpr double finishAfter = 1.0;

    explicit Popup(AchievementPopupManager& owner) : owner_(owner) {}

    void Init(Platform::Engine::SceneObject& bannerObject);
    void Animate(const Achievement& achievement, const std::string& unlockedText, Action onClaimed);
    void PlayEnter();
    void PlayClose();
    void FinishCurrentCoroutine();

    bool IsInit() const { return isInit; }
    bool IsPlayingClose() const { return isPlayingClose; }
    bool IsShowing() const { return obj && obj->ActiveSelf(); }
    Platform::UI::RectTransform* Rect() const { return myRecttransform; }
    Platform::UI::Vector2 StartAnchorMin() const { return startAnchorMin; }
    Platform::UI::Vector2 ClosedAnchorMin() const { return closedAnchorMin; }

  private:
    Platform::Engine::Routine EnterIE();
    Platform::Engine::Routine CloseIE();
    void StopRoutine();

    AchievementPopupManager& owner_;
    Platform::Engine::SceneObject* obj = nullptr;
    Platform::UI::RectTransform* myRecttransform = nullptr;
    Platform::UI::Vector2 startAnchorMin, startAnchorMax, closedAnchorMin, closedAnchorMax;
    Platform::UI::Image* iconHolder = nullptr;
    Platform::UI::Label* titleText = nullptr;
    Platform::UI::Label* descriptionText = nullptr;
    Platform::Engine::RoutineHandle currentCo;
    bool isPlayingClose = false;
    Action currentOnClaimCallback;
    bool isInit = false;
  };

  AchievementPopupManager() : popup(std::make_unique<Popup>(*this)) {}

  void Init(Platform::Engine::SceneObject& bannerObject) { popup->Init(bannerObject); }
  void AchievementPopup(const Achievement& achievement, const std::string& unlockedText, Action onClaimed) {
    popup->Animate(achievement, unlockedText, std::move(onClaimed));
  }
  Popup& GetPopup() { return *popup; }

  // The game's banner, drawn in code: an "Icon" holder, a "Title" and a
  // "Description", on a tappable card at the top of the screen.
  static Platform::Engine::SceneObject& BuildBanner(Platform::Engine::SceneObject& parent);

private:
  std::unique_ptr<Popup> popup;
};

}  // namespace TambleEngine::GraphicalInterface
