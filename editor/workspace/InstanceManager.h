// The editor's service over the placed instances of the project being
// edited: creating an instance of a blueprint at a screen point with its
// start scale and depth, removing it, picking the instance a tap meant,
// scale ranges, pulling strays back inside the editor bounds, creation
// listeners, and the points budget that gates play testing and publishing.
// Class-wide (it survives from one opened project to the next), main thread
// only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editor/workspace/EditorBounds.h"
#include "editor/workspace/InstanceEffectManager.h"
#include "level/TagItem.h"
#include "platform/engine/Vec.h"

namespace Platform::Render {
class MeshRenderer;
}  // namespace Platform::Render
namespace TambleEngine::Play {
class Blueprint;
class Instance;
}  // namespace TambleEngine::Play
namespace TambleEngine::Edit {
class Scene;
}  // namespace TambleEngine::Edit

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceManager {
public:
  static constexpr const char* fullClassName = "TambleEngine.GraphicalInterface.Editor.InstanceManager";

  using TAG = Play::TagItem::TAG;
  using Action = std::function<void()>;
  using InstanceFunction = std::function<void(Play::Instance&)>;
  using Vec3 = Platform::Engine::Vec3;

  static inline float mapInitScale = 32.0f;
  // The largest share of the screen, per axis, an instance may cover and
  // still be picked by a tap.
  static inline float minimumInstanceSelectionSize = 0.8f;
  static inline float maxProjectAssetValue = 1000.0f;

  enum class InstanceAction { ADDED = 0, REMOVED = 1 };

  class AssetValueStats {
  public:
    // All zero, not valid.
    AssetValueStats();
    AssetValueStats(float currValue, float maxValue);
    float CurrValue() const { return currValue_; }
    float CurrNormalizedValue() const { return currNormalizedValue_; }
    float MaxValue() const { return maxValue_; }
    // Strictly below the budget.
    bool IsValid() const { return isValid_; }

  private:
    float currValue_;
    float currNormalizedValue_;
    float maxValue_;
    bool isValid_;
  };

  // One creation listener.
  class InstanceCallback {
  public:
    InstanceCallback(InstanceFunction action, bool repeatCall, std::string name, TAG filter);
    InstanceCallback(Action action, bool repeatCall, std::string name, TAG filter);
    // The tag filter (ALL matches every instance) and the name filter.
    bool Matches(const Play::Instance& instance) const;
    void Invoke(Play::Instance& instance) const;

    bool repeat = false;
    InstanceFunction instanceCallback;
    Action callback;
    std::string instanceName;
    TAG tag = TAG::ALL;
  };
  using CallbackHandle = std::shared_ptr<InstanceCallback>;

  // One candidate of a tap selection.
  class InstanceSelect {
  public:
    static constexpr float ZORDERMULT = 0.1f;
    static constexpr float DISTANCECENTERMULT = 3.0f;
    static constexpr float DISTANCEMAXAFFECT = 0.2f;
    static constexpr float OPAQUEADD = 2.4f;
    static constexpr float IMPORTANTADD = 2.5f;
    static constexpr float BLOCKTAGADD = -0.6f;
    static constexpr float SCREENSIZEMULT = 1.6f;

    explicit InstanceSelect(Play::Instance* candidate) : instance(candidate) {}
    void CalculateFinalValue();
    // Nearer (smaller z) first.
    static bool SortByZ(const InstanceSelect& a, const InstanceSelect& b);

    float finalValue = 0;
    Play::Instance* instance = nullptr;
    float distanceFromCenter = 2;
    bool isOpaquePixel = false;
    float zOrderValue = 0;
    float screenSize = 1;
    bool isImportantInstance = false;
    bool isBlockTag = false;
  };

  // A screen rectangle in pixels: its lower left corner and size.
  struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    bool Contains(float px, float py) const { return px >= x && px < x + width && py >= y && py < y + height; }
  };

  // Clears the listeners and the change notification, and stops the select prompt.
  static void Init();

  static const AssetValueStats& AssetValues() { return assetValueStats; }
  static const Action& OnAssetValuesChanged() { return onAssetValuesChanged; }
  static void OnAssetValuesChanged(Action action) { onAssetValuesChanged = std::move(action); }
  static void ChangeProjectAssetValues(const Play::Instance& instance, InstanceAction action);
  // A total at or below 0 is stored and shown as 1.
  static void SetAssetValues(float total);
  // Recounts the total from the editing project's active scenes.
  static void ValidateProjectAssetValues();

  static void SetScaleInstance(float scale, Play::Instance& instance, bool allowModifyScaleMinMax);
  static std::pair<float, float> GetScaleRange(const Play::Instance& instance);
  static float GetScaleStart(const Play::Instance& instance);

  // None (logged) for an empty action.
  static CallbackHandle RegisterOnCreateInstanceCallback(InstanceFunction action, bool repeat,
                                                         const std::string& specificInstanceName,
                                                         TAG specificInstanceTag);
  static CallbackHandle RegisterOnCreateInstanceCallback(Action action, bool repeat,
                                                         const std::string& specificInstanceName,
                                                         TAG specificInstanceTag);
  static void UnRegisterOnCreateInstanceCallback(const CallbackHandle& handle);
  static void ClearOnCreateInstanceCallbacks() { onCreateCallbackList.clear(); }
  static const std::vector<CallbackHandle>& OnCreateCallbackList() { return onCreateCallbackList; }

  static void ClampAllInstancesToInsideBounds();

  // zValue negative infinity: in front of its depth band.
  static Play::Instance* CreateInstance(Play::Blueprint& blueprint, float viewportX, float viewportY,
                                        Edit::Scene& scene, bool useDefaultScaleValue, float zValue,
                                        InstanceEffectManager::EffectType effectType);
  static void DestroyInstance(Play::Instance* instance);
  static void RemoveInstancesByTag(TAG tag);

  // The tap target of a world box: at least sizeScreenMult x the larger
  // screen side in each direction, centred on the box's centre.
  static ScreenRect GetInputRect(const EditorBounds& bounds, float sizeScreenMult);
  static bool IsValidSelectionInstanceSize(Platform::Render::MeshRenderer* renderer);
  static std::pair<float, float> GetInstanceViewSize(const ScreenRect& rect);
  static Play::Instance* GetBestSelection(Vec3 worldPoint, Edit::Scene& scene, const std::vector<TAG>& tags);
  // The candidates of a tap at the point, nearest first, with their scores.
  static std::vector<InstanceSelect> ScoreSelection(Vec3 worldPoint, Edit::Scene& scene, const std::vector<TAG>& tags);

  // Tests: everything back to its start.
  static void ResetForTests();

private:
  // None (logged) for an empty action; otherwise appended and returned.
  template <class Function>
  static CallbackHandle Register(Function action, bool repeat, const std::string& name, TAG tag);
  static void RunCreationListeners(Play::Instance& instance);
  static std::optional<InstanceSelect> Candidate(Play::Instance* instance, Vec3 worldPoint, Vec3 screenPoint);
  static bool IsOpaqueAt(const Play::Instance& instance, const EditorBounds& bounds, Vec3 worldPoint);

  static inline std::vector<CallbackHandle> onCreateCallbackList;
  static inline AssetValueStats assetValueStats;
  static inline Action onAssetValuesChanged;
  // The true sum of the placed blueprints' values; the stored state floors
  // an empty level at 1, this does not, so later changes stay exact.
  static inline float runningAssetValue = 0;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
