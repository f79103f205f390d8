/*
 * Implements an error dialog that logs its text and holds callbacks until it is confirmed, plus
 * the factory that creates and tracks such dialogs. Progress reports decide when confirming is
 * offered; in automatic mode reaching that point schedules Confirm on the main thread.
 */
#include "foundation/MinimalErrorDialog.h"

#include <algorithm>

#include "foundation/Debug.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThreadDispatcher.h"

namespace TambleEngine::ErrorHandler {

MinimalErrorDialog::MinimalErrorDialog(std::string text, bool autoConfirm)
    : text_(std::move(text)), autoConfirm_(autoConfirm) {
  Debug::Log("TambleEngine.ErrorHandler.MinimalErrorDialog: " + text_);
}

void MinimalErrorDialog::Confirm() {
  if (!open_) return;
  open_ = false;
  // The dialog is closed and its list emptied before anything runs, so an action may call Confirm
  // again or add a callback without disturbing this loop.
  auto actions = std::move(actions_);
  actions_.clear();
  for (auto& action : actions) action();
}

void MinimalErrorDialog::AddCallback(std::function<void()> callback) {
  if (callback) actions_.push_back(std::move(callback));
}

void MinimalErrorDialog::AddQuitApplicationCallback() {
  actions_.push_back([] { Platform::Engine::Application::Quit(quitExitCode); });
}

void MinimalErrorDialog::UpdateGraphics(float progress) {
  const bool wasOffered = IsConfirmOffered();
  progress_ = std::max(progress_, progress);
  // Passes only on the report that crosses the threshold: going from 0.6 to 1.0 posts once, a
  // further 1.0 does not. Progress never falls, so it cannot cross twice.
  if (!autoConfirm_ || wasOffered || !IsConfirmOffered()) return;
  // Confirmed on the next frame, away from whoever reported the progress.
  Platform::Engine::MainThreadDispatcher::Post([self = weak_from_this()] {
    if (auto dialog = self.lock()) dialog->Confirm();
  });
}

std::shared_ptr<ErrorDialog> MinimalErrorDialogFactory::Create(const std::exception& exception, bool quitApplication,
                                                               std::function<void()> callback) {
  std::string text = exception.what();
  if (text.empty()) text = quitApplication ? "Encountered error, quitting application." : "Encountered unknown error.";
  auto dialog = std::make_shared<MinimalErrorDialog>(std::move(text), autoConfirm_);
  dialog->AddCallback(std::move(callback));
  // Added after the caller's callback, which therefore runs before the quit request.
  if (quitApplication) dialog->AddQuitApplicationCallback();
  dialogs_.push_back(dialog);
  ++created_;
  return dialog;
}

std::shared_ptr<MinimalErrorDialog> MinimalErrorDialogFactory::OpenDialog() {
  // Confirmed dialogs are released here, not in Confirm; the rest keep creation order, so the last
  // is the newest.
  std::erase_if(dialogs_, [](const auto& dialog) { return !dialog->IsOpen(); });
  return dialogs_.empty() ? nullptr : dialogs_.back();
}

}  // namespace TambleEngine::ErrorHandler
