/*
 * Turns an exception into one logged, displayed and uploaded report. DoException does its work on
 * the main thread, posting itself there if needed, and two flags in the shared state drop reports
 * that arrive during another one or after a fatal one. The upload callbacks and a timed routine
 * hold the dialog weakly, and whichever finishes first makes it offer its confirm button.
 * RecoveryFor stands apart: it only looks up an action, which a caller can pass to DoException as
 * the callback.
 */
#include "foundation/ErrorExceptionInterface.h"

#include <cstdio>
#include <string>

#include "foundation/Debug.h"
#include "foundation/MinimalErrorDialog.h"
#include "platform/engine/Application.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "foundation/PersistentRoutineHost.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::ErrorHandler {
namespace {

using namespace Platform::Engine;

struct ReportState {
  bool handlingException = false;
  bool fatalExceptionOccurred = false;
  std::unique_ptr<ErrorDialogFactory> factory = std::make_unique<MinimalErrorDialogFactory>();
  ErrorExceptionInterface::Recovery recovery;
};

ReportState& State() {
  static ReportState state;
  return state;
}

// The player can always confirm, even when the upload never answers.
Routine OfferConfirmLater(std::weak_ptr<ErrorDialog> dialog) {
  co_await RealSeconds(ErrorExceptionInterface::confirmTimeLimit);
  // A confirmed dialog may still be alive, so IsOpen is asked as well as the lock.
  if (auto open = dialog.lock(); open && open->IsOpen()) open->UpdateGraphics(1.0f);
}

}  // namespace

void ErrorExceptionInterface::DoException(const std::exception* exception, bool quitApplication,
                                          std::function<void()> callback) {
  if (!Application::IsMainThread()) {
    // Dialogs belong to the main thread: the report goes there, with the text of the exception.
    const std::string text = exception ? exception->what() : "EXCEPTION THROWN WAS NULL!";
    // The exception may be gone when the posted call runs, so only its text travels; its type
    // becomes runtime_error.
    MainThreadDispatcher::Post([text, quitApplication, callback = std::move(callback)] {
      const std::runtime_error report(text);
      DoException(report, quitApplication, callback);
    });
    return;
  }
  ReportState& s = State();
  // A dropped report also drops its callback, which is then never run.
  if (s.handlingException || s.fatalExceptionOccurred) return;
  s.handlingException = true;
  try {
    // Named here so that the reference below stays valid for the whole try block.
    const std::runtime_error missing("EXCEPTION THROWN WAS NULL!");
    const std::exception& report = exception ? *exception : missing;
    // On the main thread the log hook answers this with a report of its
    // own, which meets the guard above.
    Debug::LogException(report);
    std::shared_ptr<ErrorDialog> dialog = s.factory->FindOpenDialog();
    if (dialog) {
      // The open dialog gets only the action, not this report's message.
      dialog->AddCallback(std::move(callback));
      if (quitApplication) dialog->AddQuitApplicationCallback();
    } else {
      dialog = s.factory->Create(report, quitApplication, std::move(callback));
    }
    // Weak, so that a slow upload does not keep a closed dialog alive. It is empty when Create
    // returned null; the log is uploaded all the same.
    const std::weak_ptr<ErrorDialog> shown = dialog;
    Debug::UploadLogFile(
        Debug::LogType::Exception,
        [shown](bool) {
          // Finished either way: a failed upload must not keep the player waiting.
          if (auto open = shown.lock()) open->UpdateGraphics(1.0f);
        },
        [shown](float progress) {
          if (auto open = shown.lock()) open->UpdateGraphics(progress);
        });
    if (dialog) PersistentRoutineHost::Start(OfferConfirmLater(shown));
  } catch (const std::exception& e) {
    // Goes to stderr because the logging itself may be what threw.
    std::fprintf(stderr, "TambleEngine.ErrorHandler.ErrorExceptionInterface.DoException: %s\n", e.what());
  }
  // Stands after the try block, so the flag is raised even if showing the dialog or starting the
  // upload failed.
  if (quitApplication) s.fatalExceptionOccurred = true;
  s.handlingException = false;
}

bool ErrorExceptionInterface::FatalExceptionOccurred() { return State().fatalExceptionOccurred; }

void ErrorExceptionInterface::SetDialogFactory(std::unique_ptr<ErrorDialogFactory> factory) {
  // Ignoring null keeps the factory non-null, which DoException and DialogFactory rely on.
  if (factory) State().factory = std::move(factory);
}

void ErrorExceptionInterface::SetRecovery(Recovery recovery) { State().recovery = std::move(recovery); }

std::function<void()> ErrorExceptionInterface::RecoveryFor(const std::exception& exception) {
  const Recovery& recovery = State().recovery;
  if (!recovery) return {};
  try {
    return recovery(exception);
  } catch (...) {
    return {};  // a classifier that fails leaves the fault fatal
  }
}

ErrorDialogFactory& ErrorExceptionInterface::DialogFactory() { return *State().factory; }

// The installed dialog factory stays in place.
void ErrorExceptionInterface::ResetForTests() {
  ReportState& s = State();
  s.handlingException = false;
  s.fatalExceptionOccurred = false;
  s.recovery = {};
}

}  // namespace TambleEngine::ErrorHandler
