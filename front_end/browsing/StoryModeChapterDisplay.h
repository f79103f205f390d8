// The story page's map: one artwork per chapter, a fixed set of level
// nodes and the chapter reward card fitted into the spots of whichever
// chapter is shown, a page animator that turns from one chapter to the
// next, a path over the reached levels and the player's avatar, walked
// between spots. The page animator's states report, through their state
// behaviours, when the old chapter has left and the new one has entered;
// the actions hung on those moments run once per page turn.
//
// A chapter index without artwork (a chapter the downloaded catalog added
// after this build) is logged and refused, never a reason to quit; too few
// spots in a shipped artwork stay a fatal error. Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/TypeName.h"
#include "front_end/browsing/StoryModeChapterGraphic.h"
#include "front_end/browsing/StoryModeChapterStateBehavior.h"
#include "front_end/browsing/StoryModeLevelInterface.h"
#include "front_end/rewards/RewardInterface.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Label.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/effects/UIAnimator.h"
#include "shell/pages/UIElement.h"
#include "shell/utility/Utility.h"
#include "widgets/UIInterpolatePath.h"

namespace TambleEngine::GraphicalInterface {

class StoryModeChapterDisplay : public UIElement {
public:
  static constexpr const char* className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::GraphicalInterface::StoryModeChapterDisplay>();
  static constexpr const char* CANCONTINUEKEY = "Continue";
  static constexpr const char* directEnterState = "Direct_Enter";
  static constexpr const char* leaveLeftState = "Leave_Left";
  static constexpr const char* leaveRightState = "Leave_Right";
  static constexpr const char* firstEnterState = "First_Enter";
  static constexpr const char* firstEnterSound = "UI_Pop";
  static constexpr const char* enterSound = "UI_ColorSample_Drop";
  static constexpr const char* missingChapterText = ": No artwork for chapter ";
  static constexpr const char* missingSpotsText =
      "Missing level spots to place chapter levels in, quitting application...";
  static constexpr float colorTweenSeconds = 0.6f;
  static constexpr float showEffectTime = 0.4f;

  enum class AnimType { ENTER = 0, RIGHT = 1, LEFT = 2, FIRSTENTER = 3 };
  using Action = Utility::ActionDelegate;
  using ChapterGraphicDict = std::map<int, Platform::Engine::Handle<StoryModeChapterGraphic>>;

  // The avatar on the map: drawn from the avatar preview's picture and
  // walked or snapped between spots.
  class CharacterHandler {
  public:
    static constexpr float followFactor = 100.0f;
    static constexpr float walkSeconds = 0.5f;
    static constexpr float arriveDistance = 0.2f;
    static constexpr float walkFactor = 2.0f;
    static constexpr float landSeconds = 0.2f;
    static constexpr const char* landSound = "Player_Land";
    enum class Pose { Idle, Walk, Jump };

    void FollowTransform(Platform::UI::RectTransform& spot);
    void MoveFromTo(Platform::UI::Vector3 start, Platform::UI::Vector3 end);
    void Move(Platform::UI::Vector3 end, Action onArrived, Action onFinished);
    void Hide();
    bool IsShown() const;
    bool IsMoving() const { return moveCharacterCo.IsRunning(); }
    Platform::UI::Vector3 Position() const;

    // --- Authored data ---
    Platform::Engine::Handle<Platform::UI::RectTransform> characterHolder;
    Platform::Engine::Handle<Platform::UI::RawImage> characterImage;
    std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> onArriveEffects;
    // The avatar preview's picture and poses; empty until the preview exists.
    std::function<std::shared_ptr<Platform::Render::Texture>()> previewTexture;
    std::function<void(Pose, bool faceRight)> setPose;
    // The walks stop with it (the map sets itself).
    Platform::Engine::Component* routineHost = nullptr;

  private:
    void Stop();
    Platform::Engine::RoutineHandle Start(Platform::Engine::Routine routine);
    void SetPose(Pose pose, bool faceRight = true) const;
    Platform::Engine::Routine FollowIE(Platform::Engine::Handle<Platform::UI::RectTransform> spot);
    Platform::Engine::Routine MoveIE(Platform::UI::Vector3 end, Action onArrived, Action onFinished);

    Platform::Engine::RoutineHandle moveCharacterCo;
  };

  bool IsIndependentUIElement() const override { return false; }

  // levelIndex -1 shows no avatar. False (logged) when the chapter has no artwork.
  bool DisplayChapter(int chapterIndex, int levelIndex, int highestBeatenLevelIndex, Action onChapterEnter,
                      Action onChapterLeave);
  bool HasChapterGraphic(int chapterIndex) const;
  void UpdateChapterByIndex(int chapterIndex);
  void SetChapterActive(int chapterIndex);
  void Hide();
  std::vector<StoryModeLevelInterface*> GetLevelInterfaceList() const;
  RewardInterface* GetRewardInterface() const { return chapterRewardInterface.Get(); }
  CharacterHandler& Character() { return characterHandler; }
  int CurrentChapterIndex() const { return currentChapterIndex; }
  int CurrentLevelIndex() const { return currentLevelIndex; }
  int CurrentHighestBeatenLevelIndex() const { return currentHighestBeatenLevelIndex; }

  void TryInvokeOnLeftChapter();
  void TryInvokeOnEnterChapter();
  void TryInvokeOnChapterChanged();
  // The chapter-changed action is a list: the tutorial flows hang on it and take themselves off again.
  CombinedAction<>& OnChapterIndexChanged() { return onChapterIndexChanged; }

  // --- Authored data ---
  Platform::Engine::Handle<UIAnimator> pageAnimator;
  std::map<std::string, StoryModeChapterStateBehavior> stateBehaviors;
  std::vector<Platform::Engine::Handle<Platform::UI::Label>> chapterNameTexts;
  Platform::Engine::Handle<Platform::Engine::SceneObject> levelHolder;
  std::vector<Platform::Engine::Handle<StoryModeLevelInterface>> levelInterfaceList;
  Platform::Engine::Handle<RewardInterface> chapterRewardInterface;
  ChapterGraphicDict graphicDict;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> finishedChapterIndications;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> unfinishedChapterIndications;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> chapterLockedIndications;
  std::vector<Platform::Engine::Handle<Platform::UI::Graphic>> chapterColorChangeGraphics;
  float chapterLockedRGBMult = 0.65f;
  std::vector<Platform::Engine::Handle<Platform::Engine::SceneObject>> firstTimeEnterEffects;
  Platform::Engine::Handle<UIInterpolatePath> pathDisplayer;
  CharacterHandler characterHandler;

protected:
  void OnInit() override;
  void Update() override;

private:
  StoryModeChapterGraphic* FindGraphic(int chapterIndex) const;
  void BeginEnterAnim(AnimType type, StoryModeChapterGraphic& graphic, Action onEnter, Action onLeave);
  void HandleCharacterStartPosition(StoryModeChapterGraphic& graphic, AnimType type);
  void OnLeaveChapter(StoryModeChapterGraphic& graphic);
  void OnEnterCurrentChapter();
  void AssignLevelSpots(const StoryModeChapterGraphic::SpotList& spots);
  void AssignRewardSpot(Platform::UI::RectTransform* spot);
  void TweenChapterColors(Platform::UI::Color target);

  int currentChapterIndex = -1;
  int currentLevelIndex = -1;
  int currentHighestBeatenLevelIndex = -1;
  CombinedAction<> onChapterIndexChanged;
  std::vector<Action> onLeftChapter;
  std::vector<Action> onEnterChapter;
  std::string lastState;
  float lastStateTime = 0.0f;
};

}  // namespace TambleEngine::GraphicalInterface
