// The selection of one placed instance in the editor, as far as the editor
// manager drives it: the action the selection performs, the locks, the
// per-tag blocks of moving, rotating and scaling, the reset when a project
// is run and dropping the selection. Attaching to an instance and the
// gestures come with the editing page. Class-wide state, main thread only.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "level/TagItem.h"

namespace TambleEngine::GraphicalInterface::Editor {

class InstanceHandler {
public:
  static constexpr const char* className = "TambleEngine.GraphicalInterface.Editor.InstanceHandler";

  // Any value but None means the selection is busy.
  enum class ActionType { None = 0, Moving = 1, Rotating = 2, Scaling = 3, ScalingAndRotating = 4, IDLE = 5 };
  using TAG = Play::TagItem::TAG;
  using Action = std::function<void()>;

  // An ordered list of blocks; blocks are never removed one by one.
  class BlockAction {
  public:
    class Block {
    public:
      Block(TAG initialTag, Action initialBlockedFeedback)
          : tag(initialTag), blockedFeedback(std::move(initialBlockedFeedback)) {}
      // Runs the feedback when set and notes the time.
      void IndicateLocked();

      TAG tag;
      Action blockedFeedback;
      float lastTimePointIndication = 0;
    };

    int Count() const { return static_cast<int>(blocks.size()); }
    const Block& Item(int index) const { return blocks.at(static_cast<std::size_t>(index)); }
    void Add(Block block) { blocks.push_back(std::move(block)); }
    void Clear() { blocks.clear(); }

  private:
    std::vector<Block> blocks;
  };

  // A selection exists and performs an action (IDLE counts as performing).
  static bool IsPerformingAction();
  static ActionType CurrentActionType();
  // Set by the selection's gestures as they start and end.
  static void SetCurrentActionType(ActionType type);

  static bool Locked() { return locked; }
  // Locking always drops the selection, whatever the deselect lock says.
  static void Locked(bool value);
  static bool LockedDeselect() { return lockedDeselect; }
  static void LockedDeselect(bool value) { lockedDeselect = value; }

  // Reset when a project is run in the editor.
  static void Init();
  // Drops the selection; its action ends.
  static void UnAttach(bool wasDestroyed);

  static void AddTranslationBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback);
  static void AddRotationBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback);
  static void AddScalingBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback);
  static void ClearBlockTags();
  // Whether the tag set contains the tag of any translation block.
  static bool IsBlockTag(TAG tags);

  static const BlockAction& TranslateBlock() { return translateBlock; }
  static const BlockAction& RotationBlock() { return rotationBlock; }
  static const BlockAction& ScaleBlock() { return scaleBlock; }

  // Everything back to its start (tests).
  static void ResetForTests();

private:
  static Action Feedback(const std::string& messageFeedback, Action indicationCallback);

  static inline bool locked = false;
  static inline bool lockedDeselect = false;
  static inline ActionType currentActionType = ActionType::None;
  static inline BlockAction translateBlock;
  static inline BlockAction rotationBlock;
  static inline BlockAction scaleBlock;
};

}  // namespace TambleEngine::GraphicalInterface::Editor
