/*
 * Sets up two pass-through pages: one takes the INSTANT move type, the other turns a report into a
 * move to a success or fail page.
 */
#include "editor/workspace/WayStationPages.h"

#include <memory>

#include "editor/workspace/WorldEditorAdvanced.h"
#include "foundation/Debug.h"
#include "shell/pages/ReportCallback.h"
#include "shell/pages/UIHandler.h"

namespace TambleEngine::GraphicalInterface::Editor {

void DummyUIObject::OnInit() {
  UIObject::OnInit();
  GetMoveUIType().moveVisualType = UIHandler::MoveVisualType::INSTANT;
}

void AbortDummyUIObject::OnInit() {
  UIObject::OnInit();
  if (reportFailUIObject) return;
  Debug::Log("AbortDummyUIObject: " + GetSceneObject().Name() +
             " had no set reportBack fail UIObject, could of been intentional, setting default value.");
  // Fills in the fallback once, on initialisation; a fail page that was assigned beforehand is
  // kept.
  reportFailUIObject = UIHandler::TryGetUIObject<WorldEditorAdvanced>();
}

void AbortDummyUIObject::OnEnter() {
  UIObject::OnEnter();
  const std::shared_ptr<ReportCallback>& report = GetReportCallback();
  if (!report) return;
  // The report can arrive after this page is gone, so the callback holds a handle and checks it.
  const Platform::Engine::Handle<AbortDummyUIObject> self(this);
  report->callback = [self](ReportCallback::ReportCallbackState state) {
    if (!self) return;
    // Every state other than SUCCESS leads to the fail page.
    UIObject* target = state == ReportCallback::ReportCallbackState::SUCCESS ? self->reportSuccessUIObject.Get()
                                                                             : self->reportFailUIObject.Get();
    if (target) target->GoTo();
  };
}

}  // namespace TambleEngine::GraphicalInterface::Editor
