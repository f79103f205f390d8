// The other dialogs and the shell's confirm service: the multiple choice
// with its buttons per action, the picture dialog with its texts and
// aspect ratio, and shell questions answered by real yes/no dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture2D.h"
#include "platform/ui/AspectRatioFitter.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/device/LinkOpener.h"
#include "shell/services/ConfirmDialogService.h"
#include "shell/utility/UtilityURL.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/ConfirmScreenDialogs.h"
#include "widgets/ImageConfirmScreen.h"
#include "widgets/MultiSelectionScreen.h"
#include "widgets/support/DialogFixture.h"

namespace {

using namespace TambleEngine::GraphicalInterface;
using Platform::Engine::Handle;

class MultiSelectionScreenTest : public DialogFixture {
protected:
  MultiSelectionScreen& Open() {
    // Track makes the fixture note "destroyed" in `answers` when the dialog goes, which is why the
    // expected lists below end with it.
    return Track(MultiSelectionScreen::CreateStandardScreen(DialogTemplates::basicMultiSelectionScreen));
  }
};

TEST_F(MultiSelectionScreenTest, EachActionGetsItsButtonTheRestAreHiddenAndAChoiceClosesAfterTheCoolDown) {
  MultiSelectionScreen& screen = Open();
  EXPECT_TRUE(screen.GetSceneObject().ActiveSelf());  // visible from creation
  // Asserted, not just expected, because the lines below index the buttons up to 2.
  ASSERT_EQ(screen.buttons.size(), 3u);
  screen.Set("Which one?", {Note("first"), Note("second")}, false, Action());
  EXPECT_EQ(screen.infoText->Text(), "Which one?");
  EXPECT_TRUE(Shown(screen.buttons[0]));
  EXPECT_TRUE(Shown(screen.buttons[1]));
  EXPECT_FALSE(Shown(screen.buttons[2]));
  EXPECT_FALSE(Shown(screen.cancelButton));
  EXPECT_TRUE(UIHandler::IsUILocked());

  Press(*screen.buttons[1]);
  // The press during the cool-down is dropped, not kept for later: it neither answers nor closes
  // the dialog.
  EXPECT_TRUE(answers.empty());
  PastCoolDown();
  Press(*screen.buttons[1]);
  // Pressed in the same frame as the choice. The first choice has already been taken, so "first"
  // must not appear, and the chosen action runs before the dialog is gone.
  Press(*screen.buttons[0]);
  EXPECT_EQ(answers, (std::vector<std::string>{"second", "destroyed"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
}

TEST_F(MultiSelectionScreenTest, CancelRunsItsCallbackAndMoreActionsThanButtonsAreRefused) {
  MultiSelectionScreen& refused = Open();
  // The object is destroyed within the next frame, after which `refused` refers to nothing. The
  // handle can still be asked.
  const Handle<SceneObject> refusedObject(&refused.GetSceneObject());
  // Four actions for three buttons refuse the whole call: none of the actions runs, not even
  // cancel, and the UI is not left locked.
  refused.Set("Too many", {Note("a"), Note("b"), Note("c"), Note("d")}, true, Note("cancel"));
  EXPECT_FALSE(UIHandler::IsUILocked());
  // Closed at once, so that no dialog stands whose buttons do nothing.
  EXPECT_FALSE(refused.GetSceneObject().ActiveSelf());
  Frames(1);
  EXPECT_TRUE(refusedObject.IsDestroyed());
  EXPECT_EQ(answers, (std::vector<std::string>{"destroyed"}));
  // The second half of the test starts its own list of answers.
  answers.clear();
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.MultiSelectionScreen: Tried setting more actions then "
                           "there were buttons, returning."),
            std::string::npos);

  MultiSelectionScreen& screen = Open();
  // As many actions as there are buttons is the most that is accepted.
  screen.Set("Pick", {Note("a"), Note("b"), Note("c")}, true, Note("cancel"));
  EXPECT_TRUE(Shown(screen.buttons[2]));
  EXPECT_TRUE(Shown(screen.cancelButton));
  PastCoolDown();
  Press(*screen.cancelButton);
  EXPECT_EQ(answers, (std::vector<std::string>{"cancel", "destroyed"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
}

constexpr const char* pictureScreen = "TestImageConfirmScreen";

class ImageConfirmScreenTest : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    // The template is built here with known parts: one picture and exactly two text labels, so the
    // tests know how many texts fit.
    RegisterDialogTemplate(pictureScreen, [](SceneObject& root) {
      auto& screen = root.AddComponent<ImageConfirmScreen>();
      SceneObject& panel = DialogTemplates::BuildPopUp(root);
      Platform::UI::RawImage& picture = Platform::UI::Controls::CreateRawImage(panel, "Picture");
      // Differs from the 2.0 that the 200 by 100 texture gives, so a test can tell whether Set
      // changed the ratio or left it alone.
      picture.GetSceneObject().AddComponent<Platform::UI::AspectRatioFitter>().SetAspectRatio(0.5f);
      screen.rawImageComp = &picture;
      for (int i = 0; i < 2; ++i) screen.infoTexts.emplace_back(&DialogTemplates::BuildInfoLabel(panel));
      screen.confirmButton = &DialogTemplates::BuildButton(panel, "Confirm", "OK", Platform::UI::Palette::Accent);
    });
  }
  static float Ratio(ImageConfirmScreen& screen) {
    return screen.rawImageComp->GetSceneObject().GetComponent<Platform::UI::AspectRatioFitter>()->AspectRatio();
  }
};

TEST_F(ImageConfirmScreenTest, SetShowsThePictureAtItsRatioAndTheTextsAndConfirmsAfterTheCoolDown) {
  ImageConfirmScreen* screen = ImageConfirmScreen::CreateConfirmScreen(pictureScreen);
  ASSERT_NE(screen, nullptr);
  // This dialog stays hidden until its Set, unlike the multiple choice, which is visible from
  // creation.
  EXPECT_FALSE(screen->GetSceneObject().ActiveSelf());
  auto texture = std::make_shared<Platform::Render::Texture2D>(200, 100);
  screen->Set(texture, {"Title", "Body"}, Note("confirm"));
  EXPECT_EQ(screen->Texture(), texture);
  EXPECT_FLOAT_EQ(Ratio(*screen), 2.0f);
  EXPECT_EQ(screen->infoTexts[0]->Text(), "Title");
  EXPECT_EQ(screen->infoTexts[1]->Text(), "Body");
  EXPECT_TRUE(UIHandler::IsUILocked());
  // A plain Confirm respects the cool-down, even when called from code; ForceConfirm below does
  // not.
  screen->Confirm();
  EXPECT_TRUE(answers.empty());
  PastCoolDown();
  Press(*screen->confirmButton);
  EXPECT_EQ(answers, (std::vector<std::string>{"confirm"}));
  // `screen` can still be read because no frame has run since the press; the destruction is under
  // way but not done.
  EXPECT_TRUE(screen->IsDestroying());
  EXPECT_FALSE(UIHandler::IsUILocked());
}

TEST_F(ImageConfirmScreenTest, ClosingItWithoutItsConfirmLiftsThePause) {
  ImageConfirmScreen* screen = ImageConfirmScreen::CreateConfirmScreen(pictureScreen);
  ASSERT_NE(screen, nullptr);
  screen->Set(nullptr, {"Title"}, Note("confirm"));
  PastCoolDown();
  // Set locked the UI, so closing by this way has to unlock it as well, without counting as a
  // confirm.
  ASSERT_TRUE(screen->DestroyInterface());  // as a forced close or a plain close button does
  EXPECT_TRUE(answers.empty());
  EXPECT_FALSE(UIHandler::IsUILocked());
}

TEST_F(ImageConfirmScreenTest, AConfirmByCodeBeforeTheCoolDownAnswersOnceAndClosesWhenItEnds) {
  ImageConfirmScreen* screen = ImageConfirmScreen::CreateConfirmScreen(pictureScreen);
  ASSERT_NE(screen, nullptr);
  // PastCoolDown runs frames in which the dialog is destroyed, so its end is checked through a
  // handle.
  const Handle<SceneObject> object(&screen->GetSceneObject());
  screen->Set(nullptr, {"Title"}, Note("confirm"));
  // The first call answers and unlocks at once, the second finds the answer given and adds
  // nothing. Only the closing waits for the cool-down to end.
  screen->ForceConfirm();
  screen->ForceConfirm();
  EXPECT_EQ(answers, (std::vector<std::string>{"confirm"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
  PastCoolDown();
  EXPECT_TRUE(object.IsDestroyed());
}

TEST_F(ImageConfirmScreenTest, NoTextureKeepsThePictureAndExtraTextsAreLogged) {
  ImageConfirmScreen* screen = ImageConfirmScreen::CreateConfirmScreen(pictureScreen);
  ASSERT_NE(screen, nullptr);
  // Three texts for two labels: "One" and "Two" are shown and "Three" is dropped with a log line.
  // The null texture leaves the template's ratio of 0.5.
  screen->Set(nullptr, {"One", "Two", "Three"}, Action());
  EXPECT_FLOAT_EQ(Ratio(*screen), 0.5f);
  EXPECT_EQ(screen->infoTexts[1]->Text(), "Two");
  EXPECT_NE(LogText().find("TambleEngine.GraphicalInterface.ImageConfirmScreen: Too few text components to display "
                           "all the texts."),
            std::string::npos);
}

class ConfirmScreenDialogsTest : public DialogFixture {
protected:
  void SetUp() override {
    DialogFixture::SetUp();
    ConfirmDialogService::Install(std::make_unique<ConfirmScreenDialogs>());
  }
  void TearDown() override {
    // Takes out the opener the link test installs; done here, it also happens when that test fails
    // halfway.
    Platform::Device::LinkOpener::Install(nullptr);
    ConfirmDialogService::Install(nullptr);
    DialogFixture::TearDown();
  }

  // The one yes/no dialog under the utility host, or none.
  static ConfirmScreen* OpenDialog() {
    const auto screens = Utility::UtilityObject()->GetComponentsInChildren<ConfirmScreen>(true);
    // More than one dialog also gives null, so a question opened twice fails the caller's
    // ASSERT_NE.
    return screens.size() == 1 ? screens.front() : nullptr;
  }
};

// An opener that never gets the player out of the app.
class StayingOpener final : public Platform::Device::LinkOpener {
public:
  // Done is never called, so TryOpenURL gets no word from the opener and has to give up by time.
  void Open(const std::string&, Done) override {}
};

TEST_F(ConfirmScreenDialogsTest, ALinkThatDidNotOpenOffersItsRetryInARealDialog) {
  Platform::Device::LinkOpener::Install(std::make_unique<StayingOpener>());
  std::vector<bool> results;
  Utility::URL::TryOpenURL("https://example.org/page", true, 1.0f,
                           Utility::URL::Result([&](bool opened) { results.push_back(opened); }));
  // Just past the 1 s passed to TryOpenURL, when the retry question must be open.
  Wait(1.04);
  ConfirmScreen* screen = OpenDialog();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->infoText->Text(), "Something went wrong...\nTry again?");
  EXPECT_TRUE(Shown(screen->cancelButton));
  PastCoolDown();
  Press(*screen->cancelButton);
  // Declining the retry reports the failure, and reports it once.
  EXPECT_EQ(results, std::vector<bool>{false});
  EXPECT_FALSE(UIHandler::IsUILocked());
}

TEST_F(ConfirmScreenDialogsTest, AShellQuestionOpensTheTemplatesDialogAndGetsOneAnswer) {
  ConfirmDialogService::Current().Show(ConfirmDialogService::basicConfirmScreen, "Try again?", Note("confirm"),
                                       Note("cancel"));
  ConfirmScreen* screen = OpenDialog();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->infoText->Text(), "Try again?");
  EXPECT_TRUE(screen->GetSceneObject().ActiveSelf());
  EXPECT_TRUE(UIHandler::IsUILocked());
  PastCoolDown();
  Press(*screen->confirmButton);
  // The confirm has already answered, so this second press must not add "cancel". No frame runs
  // between the two, so `screen` still exists.
  Press(*screen->cancelButton);
  EXPECT_EQ(answers, (std::vector<std::string>{"confirm"}));
}

TEST_F(ConfirmScreenDialogsTest, AQuestionWhoseTemplateGivesNoDialogIsAnsweredWithCancel) {
  // No template has this name, so no dialog can ever be answered. The service runs cancel within
  // the call, which keeps the asker from waiting forever.
  ConfirmDialogService::Current().Show("NoSuchScreen", "Try again?", Note("confirm"), Note("cancel"));
  EXPECT_EQ(answers, (std::vector<std::string>{"cancel"}));
  EXPECT_FALSE(UIHandler::IsUILocked());
}

}  // namespace
