// What the tutorial actions need of the layers beside and above progression:
// the tutorial state flags, the achievement manager, the player's progress
// flags and name prompt, the played level's signals and the editor, and the
// widgets (dialogs, speech bubbles, hints, masks, pokes, particles, shelves,
// the colour-sampling page). The layers that own them install their forms;
// until then each call logs that it is not available and does nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Vector.h"
#include "shell/services/ProgressionServices.h"
#include "shell/utility/Delegate.h"

namespace Platform::UI {
class RectTransform;
}

namespace TambleEngine::GraphicalInterface {

class UIElement;

class TutorialServices {
public:
  using Value = ProgressionServices::InstructionValue;
  using Action = Delegate<>;
  using SignalHandler = Delegate<std::uint32_t>;

  // A shelf's indication, as the shelf widgets take it.
  struct ShelfIndication {
    bool indicate = true;
    bool indicateDockButton = true;
    std::string resourceName;
    int tag = 0;
    int maxNrIndications = 1;
  };

  virtual ~TutorialServices() = default;

  // --- Tutorial state flags ---
  virtual bool StatesFetched() const;
  virtual bool HasDictKey(const std::string& key) const;
  virtual Value GetDictValue(const std::string& key) const;
  virtual void SetDictValue(const std::string& key, Value value, bool useAnalytics);

  // --- Achievements: the ids the catalog marks "tutorial" are the only ones a flow may advance ---
  virtual bool IsTutorialAchievement(int id) const;
  virtual void UpdateAchievementProgress(int id, int change, bool instantVisualFeedback, Action onClaimed);

  // --- The player ---
  virtual bool HasLoggedIn() const;
  virtual bool HasProgressed(int progress) const;
  virtual void AddProgress(int progress);
  virtual void ValidateAndInputUserName(bool force, bool onlyPromptIfInvalid, const std::string& customPromptText,
                                        Action onEnded);
  virtual void PostAnalytics(const std::string& eventName);

  // --- The played level and the editor ---
  virtual void RegisterOnSignal(const std::string& signal, SignalHandler handler);
  virtual void UnRegisterOnSignal(const std::string& signal, const SignalHandler& handler);
  // Runs once when the editor is (or next is) open in edit mode with a project.
  virtual void OnEnterEditor(Action action);
  // The project being edited (0: none), to tell whether it is still the same.
  virtual std::uint64_t EditedProjectId() const;
  // Removes the instance from the edited project; false when it is not there.
  virtual bool RemoveInstance(std::uint32_t guid);

  // --- Widgets ---
  virtual void DisplayConfirmScreen(const std::string& templateName, const std::string& text, Action confirm,
                                    Action cancel);
  virtual void DisplayMultiSelectionScreen(const std::string& templateName, const std::string& text,
                                           const std::vector<Action>& choices, bool useCancelButton, Action cancel);
  virtual void DestroyAllHelperObjects();
  virtual void DisplayDialog(const std::vector<std::string>& terms, const std::string& characterKey, int placement,
                             Action onEnded);
  virtual void CreateContentScreen(int contentScreenType, Action onConfirm);
  virtual void ShowScreenPoke(int graphicType);
  virtual void OpenFacebookPage();
  virtual void CreateTouchIndication(Platform::UI::Vector2 screenPos, Platform::UI::RectTransform* follow);
  virtual void MaskAllowVisible(bool allow);
  virtual void MaskAdd(Platform::UI::RectTransform* target, bool startVisible, int addedSortOrder);
  virtual void MaskActivate(bool startVisible);
  virtual void MaskClear(bool instant);
  virtual void PlayUIParticle(Platform::UI::Vector2 screenPos, int effect, float scaleMultiplier);
  virtual void SetShelfIndication(UIElement& shelf, const ShelfIndication* indication);
  virtual void ColorSampleIndicateTakeSample(float centerX, float centerY, float sizeX, float sizeY);
  virtual void ColorSampleIndicateClickLayer(int layerIndex, bool forceUserToClick, bool showTouchIndication,
                                             Action onNextSample);
  virtual void ColorSampleSetOnDiscardSample(Action action);
  virtual void ColorSampleSetOnPickSample(Action action);

  static TutorialServices& Current();
  // None puts the default back.
  static void Install(std::unique_ptr<TutorialServices> services);

protected:
  // Logs that `what` has no provider yet.
  static void Unavailable(const char* what);
};

}  // namespace TambleEngine::GraphicalInterface
