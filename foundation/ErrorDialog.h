// The error dialog as the fatal-error front sees it: one dialog per report
// (or the open one, which gathers later reports), showing the log upload's
// progress and offering its confirm button once the upload has ended.
// Confirming runs the gathered actions in the order added.
#pragma once

#include <exception>
#include <functional>
#include <memory>

namespace TambleEngine::ErrorHandler {

class ErrorDialog {
public:
  virtual ~ErrorDialog() = default;
  // Shown and not yet confirmed.
  virtual bool IsOpen() const = 0;
  // An empty action adds nothing.
  virtual void AddCallback(std::function<void()> callback) = 0;
  // Adds the action that quits the application.
  virtual void AddQuitApplicationCallback() = 0;
  // At most 0: waiting; between 0 and 1: uploading, shown as a percentage;
  // at least 1: finished, the confirm button is shown.
  virtual void UpdateGraphics(float progress) = 0;
};

class ErrorDialogFactory {
public:
  virtual ~ErrorDialogFactory() = default;
  // The newest dialog still open, or null.
  virtual std::shared_ptr<ErrorDialog> FindOpenDialog() = 0;
  // Opens a dialog for a report: the exception's message (or a fallback
  // text), the action, and the quit action when asked. Null when no dialog
  // can be shown.
  virtual std::shared_ptr<ErrorDialog> Create(const std::exception& exception, bool quitApplication,
                                              std::function<void()> callback) = 0;
};

}  // namespace TambleEngine::ErrorHandler
