// The single way to report an exception to the player. A report logs the
// exception, shows the error dialog (or adds to the one already open),
// uploads the log while the dialog shows the upload's progress, and, when
// asked to quit, raises the fatal-error flag for the rest of the run: the
// frame work, the play tick, the settings write, safely started routines
// and the pause handling then stop, further reports are ignored, and
// confirming the dialog quits the application. The dialog offers its
// confirm button when the upload has ended, and after confirmTimeLimit real
// seconds at the latest, even if the upload never answers.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>

#include "foundation/ErrorDialog.h"

namespace TambleEngine::ErrorHandler {

// An exception that carries the one being handled where it is made (make it
// inside a catch block): "Exception in GraphicalInterfaceManager.Update"
// around the exception a stage threw.
class WrappedException : public std::runtime_error, public std::nested_exception {
public:
  using std::runtime_error::runtime_error;
};

class ErrorExceptionInterface {
public:
  static constexpr double confirmTimeLimit = 15.0;

  // `exception` may be null ("EXCEPTION THROWN WAS NULL!"). A report from
  // another thread is handed to the main thread with the exception's text.
  // Never throws and never quits by itself.
  static void DoException(const std::exception* exception, bool quitApplication, std::function<void()> callback = {});
  static void DoException(const std::exception& exception, bool quitApplication, std::function<void()> callback = {}) {
    DoException(&exception, quitApplication, std::move(callback));
  }

  static bool FatalExceptionOccurred();

  // Tells, for an exception a stage of the frame threw, how the player gets
  // back to safe ground: a non-empty action makes the report recoverable
  // (confirming the dialog runs it instead of quitting); an empty one leaves
  // it fatal. The game installs it, since the kinds of faults it can recover
  // from (a damaged level) live above this layer; until then every stage
  // fault is fatal.
  using Recovery = std::function<std::function<void()>(const std::exception&)>;
  static void SetRecovery(Recovery recovery);
  static std::function<void()> RecoveryFor(const std::exception& exception);

  // The dialogs to show; the minimal one until the UI installs its own.
  static void SetDialogFactory(std::unique_ptr<ErrorDialogFactory> factory);
  static ErrorDialogFactory& DialogFactory();

  // Back to the running state (tests only: a real run never leaves the fatal state).
  static void ResetForTests();
};

}  // namespace TambleEngine::ErrorHandler
