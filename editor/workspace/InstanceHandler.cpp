#include "editor/workspace/InstanceHandler.h"

#include "platform/engine/Clock.h"

namespace TambleEngine::GraphicalInterface::Editor {

void InstanceHandler::BlockAction::Block::IndicateLocked() {
  if (blockedFeedback) blockedFeedback();
  lastTimePointIndication = static_cast<float>(Platform::Engine::Clock::Time());
}

bool InstanceHandler::IsPerformingAction() { return currentActionType != ActionType::None; }

InstanceHandler::ActionType InstanceHandler::CurrentActionType() { return currentActionType; }

void InstanceHandler::SetCurrentActionType(ActionType type) { currentActionType = type; }

void InstanceHandler::Locked(bool value) {
  locked = value;
  if (!value) return;
  const bool keptDeselect = lockedDeselect;
  lockedDeselect = false;
  UnAttach(false);
  lockedDeselect = keptDeselect;
}

void InstanceHandler::Init() { currentActionType = ActionType::None; }

void InstanceHandler::UnAttach(bool /*wasDestroyed*/) {
  if (lockedDeselect) return;
  currentActionType = ActionType::None;
}

InstanceHandler::Action InstanceHandler::Feedback(const std::string& messageFeedback, Action indicationCallback) {
  // The info bar's locked indicators come with the editing page; the
  // message has nowhere to show until then.
  (void)messageFeedback;
  return indicationCallback;
}

void InstanceHandler::AddTranslationBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback) {
  translateBlock.Add({tag, Feedback(messageFeedback, std::move(indicationCallback))});
}

void InstanceHandler::AddRotationBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback) {
  rotationBlock.Add({tag, Feedback(messageFeedback, std::move(indicationCallback))});
}

void InstanceHandler::AddScalingBlock(TAG tag, const std::string& messageFeedback, Action indicationCallback) {
  scaleBlock.Add({tag, Feedback(messageFeedback, std::move(indicationCallback))});
}

void InstanceHandler::ClearBlockTags() {
  translateBlock.Clear();
  rotationBlock.Clear();
  scaleBlock.Clear();
}

bool InstanceHandler::IsBlockTag(TAG tags) {
  for (int i = 0; i < translateBlock.Count(); ++i) {
    if (Play::TagItem::Contains(tags, translateBlock.Item(i).tag)) return true;
  }
  return false;
}

void InstanceHandler::ResetForTests() {
  locked = false;
  lockedDeselect = false;
  currentActionType = ActionType::None;
  ClearBlockTags();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
