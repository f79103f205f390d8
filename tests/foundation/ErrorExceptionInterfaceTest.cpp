/*
 * Follows an exception from the place it is thrown to the error dialog, through the log upload
 * that runs meanwhile, to the confirm that ends the application or runs the callers' actions. A
 * fatal report sets a state that the callers check and that makes later reports ignored. The
 * dialog offers its confirm only when the upload has ended or a time limit has passed, so tests
 * finish uploads before confirming.
 */
#include "foundation/ErrorExceptionInterface.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "foundation/support/FoundationFixture.h"

using namespace TambleEngine;
using namespace TambleEngine::ErrorHandler;
using namespace Platform::Engine;

namespace {

// Stands in for the interface manager: its frame stage and play tick stop
// once a fatal error has occurred, and an exception inside either becomes
// one fatal report.
class Stages : public Component {
public:
  std::function<void()> frameWork;
  int frames = 0;
  int ticks = 0;

protected:
  void Update() override {
    // Checked on entry, so a stage does no further work after the fatal report, even though the
    // engine goes on calling it.
    if (ErrorExceptionInterface::FatalExceptionOccurred()) return;
    try {
      ++frames;
      if (frameWork) frameWork();
    } catch (...) {
      // Only a message is passed, yet the log shows the cause after "--->". The wrapper takes it
      // from the exception being handled, so it has to be built inside the catch block.
      const WrappedException wrapped("Exception in GraphicalInterfaceManager.Update");
      ErrorExceptionInterface::DoException(wrapped, true);
    }
  }
  void FixedUpdate() override {
    if (!ErrorExceptionInterface::FatalExceptionOccurred()) ++ticks;
  }
};

int CountOf(const std::string& text, const std::string& part) {
  int count = 0;
  // The search goes on one character after each match, so overlapping matches count too: "aa"
  // occurs twice in "aaa".
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

using ErrorExceptionInterfaceTest = FoundationFixture;

}  // namespace

TEST_F(ErrorExceptionInterfaceTest, AnExceptionInAFrameCallbackGivesOneFatalReportStopsTheWorkAndConfirmingQuits) {
  const std::size_t logBefore = LogText().size();
  auto& stages = SceneObject::Create("GraphicalInterfaceManager")->AddComponent<Stages>();
  stages.frameWork = [&stages] {
    // The counter has already gone up when this runs, so the third frame throws and the count
    // stays at 3 for the two frames left.
    if (stages.frames == 3) throw std::runtime_error("page hook failed");
  };
  Frames(5);
  EXPECT_TRUE(ErrorExceptionInterface::FatalExceptionOccurred());
  EXPECT_EQ(stages.frames, 3);
  EXPECT_EQ(stages.ticks, 2);  // the tick of the failing frame is already stopped
  ASSERT_EQ(dialogs_->CreatedCount(), 1);
  const auto dialog = dialogs_->OpenDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text(), "Exception in GraphicalInterfaceManager.Update");

  const std::string log = LogText().substr(logBefore);
  // One entry for the whole run shows that the failure is neither logged again by the engine nor
  // repeated in later frames.
  EXPECT_EQ(CountOf(log, "Exception["), 1);
  EXPECT_NE(log.find("]: TambleEngine::ErrorHandler::WrappedException: Exception in GraphicalInterfaceManager.Update "
                     "---> std::runtime_error: page hook failed\n"),
            std::string::npos);

  // The log upload ends, the confirm button is offered, confirming quits.
  FinishUploads();
  EXPECT_TRUE(dialog->IsConfirmOffered());
  EXPECT_FALSE(Application::IsQuitRequested());
  dialog->Confirm();
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_EQ(Application::ExitCode(), MinimalErrorDialog::quitExitCode);
}

TEST_F(ErrorExceptionInterfaceTest, AnExceptionLoggedOnTheMainThreadBecomesOneFatalReport) {
  struct Throws : Component {
    // Nothing catches this inside the component. It leaves Update and is logged, and the fatal
    // report follows from that, with its text made of a fixed first line, the exception's type and
    // its message.
    void Update() override { throw std::logic_error("unguarded"); }
  };
  SceneObject::Create("object")->AddComponent<Throws>();
  Frames(3);
  EXPECT_TRUE(ErrorExceptionInterface::FatalExceptionOccurred());
  ASSERT_EQ(dialogs_->CreatedCount(), 1);
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), "Unhandled Exception!\nstd::logic_error: unguarded");
}

TEST_F(ErrorExceptionInterfaceTest, ReportsGatherOnTheOpenDialogAndAfterAFatalOneAreIgnored) {
  std::vector<std::string> ran;
  const std::runtime_error purchase("The purchase failed.");
  ErrorExceptionInterface::DoException(purchase, false, [&] { ran.push_back("purchase"); });
  EXPECT_FALSE(ErrorExceptionInterface::FatalExceptionOccurred());
  // A null exception is accepted. This report joins the open dialog instead of creating a second
  // one, and turns the whole into a fatal one.
  ErrorExceptionInterface::DoException(nullptr, true, [&] { ran.push_back("fatal"); });
  EXPECT_TRUE(ErrorExceptionInterface::FatalExceptionOccurred());
  ASSERT_EQ(dialogs_->CreatedCount(), 1);
  const auto dialog = dialogs_->OpenDialog();
  EXPECT_EQ(dialog->Text(), "The purchase failed.");  // the first report's text stays

  const std::size_t logBefore = LogText().size();
  ErrorExceptionInterface::DoException(purchase, false, [&] { ran.push_back("ignored"); });
  EXPECT_EQ(LogText().size(), logBefore);  // not even logged

  FinishUploads();
  dialog->Confirm();
  // One confirm runs the actions of both reports in the order they came in. The report made after
  // the fatal one has left no action behind.
  EXPECT_EQ(ran, (std::vector<std::string>{"purchase", "fatal"}));
  EXPECT_TRUE(Application::IsQuitRequested());
}

TEST_F(ErrorExceptionInterfaceTest, DialogTextFallsBackWhenTheMessageIsEmpty) {
  struct Case {
    const std::exception* exception;
    bool quit;
    const char* text;
  };
  const std::runtime_error empty("");
  const Case cases[] = {
      {nullptr, false, "EXCEPTION THROWN WAS NULL!"},
      {&empty, true, "Encountered error, quitting application."},
      {&empty, false, "Encountered unknown error."},
  };
  for (const Case& c : cases) {
    // The second case is fatal, and without this reset the third report would be ignored and no
    // dialog would open.
    ErrorExceptionInterface::ResetForTests();
    ErrorExceptionInterface::DoException(c.exception, c.quit);
    const auto dialog = dialogs_->OpenDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Text(), c.text);
    // The confirm is offered once the upload has ended, so this comes first in each round.
    FinishUploads();
    dialog->Confirm();
  }
}

TEST_F(ErrorExceptionInterfaceTest, TheConfirmIsOfferedAfterTheTimeLimitWhenTheUploadNeverAnswers) {
  InstallFake().otherwise = FakeOnlineServices::Answer::Never;
  const std::runtime_error failure("Saving failed.");
  ErrorExceptionInterface::DoException(failure, true);
  const auto dialog = dialogs_->OpenDialog();
  ASSERT_NE(dialog, nullptr);
  Frames(148, 0.1);  // 14.8 s
  EXPECT_FALSE(dialog->IsConfirmOffered());
  // Three more frames bring the total from 14.8 s to 15.1 s, so the limit lies between the two.
  Frames(3, 0.1);
  EXPECT_TRUE(dialog->IsConfirmOffered());
  EXPECT_TRUE(Debug::IsUploading());  // still waiting for its answer
}

TEST_F(ErrorExceptionInterfaceTest, UploadProgressShowsOnTheDialog) {
  InstallFake();
  const std::runtime_error failure("Sharing failed.");
  ErrorExceptionInterface::DoException(failure, false);
  const auto dialog = dialogs_->OpenDialog();
  EXPECT_FLOAT_EQ(dialog->Progress(), 0.0f);
  std::vector<float> seen;
  // The report has already started the upload, so the loop runs at least once and there is a last
  // value to read below. Only changes are kept, which leaves a short list of the steps shown.
  while (Debug::IsUploading()) {
    Frames(1, 0.05);
    if (seen.empty() || seen.back() != dialog->Progress()) seen.push_back(dialog->Progress());
  }
  EXPECT_EQ(seen.back(), 1.0f);
  // The half-way value must have been visible on some frame, not just the start and the end.
  EXPECT_NE(std::find(seen.begin(), seen.end(), 0.5f), seen.end());
}

TEST_F(ErrorExceptionInterfaceTest, AReportFromAnotherThreadIsShownOnTheMainThread) {
  std::thread([] {
    const std::runtime_error failure("Worker.Run: The job failed.");
    ErrorExceptionInterface::DoException(failure, false);
  }).join();
  // The report waits for the main thread, so there is no dialog until a frame has run. The
  // exception was a local of the worker and is gone by then, so its text must be taken during the
  // call.
  EXPECT_EQ(dialogs_->CreatedCount(), 0);
  Frames(1);
  ASSERT_EQ(dialogs_->CreatedCount(), 1);
  EXPECT_EQ(dialogs_->OpenDialog()->Text(), "Worker.Run: The job failed.");
}

TEST_F(ErrorExceptionInterfaceTest, WithoutADisplayTheDialogConfirmsItselfOnceTheUploadEnds) {
  // This factory replaces the one the fixture watches, so the result is read from the quit request
  // and not from a dialog.
  auto dialogs = std::make_unique<MinimalErrorDialogFactory>(true);
  ErrorExceptionInterface::SetDialogFactory(std::move(dialogs));
  const std::runtime_error failure("Loading failed.");
  ErrorExceptionInterface::DoException(failure, true);
  EXPECT_FALSE(Application::IsQuitRequested());
  FinishUploads();
  // The dialog gets one more frame after the upload to confirm itself.
  Frames(1);
  EXPECT_TRUE(Application::IsQuitRequested());
}
