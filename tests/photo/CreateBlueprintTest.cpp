// The new-blueprint wizard through its real step pages (the colour-sampling
// step a stand-in): the funnel, the photo step's resource and encoding, the
// crop quad, the placement on success, and what a failed, cancelled or
// backed-out run leaves in the project.
#include <gtest/gtest.h>

#include "foundation/support/LogCapture.h"
#include "photo/support/WizardFixture.h"

namespace {

using namespace PhotoTest;
using TambleEngine::Edit::Tamble;
using TambleEngine::GraphicalInterface::UIObject;

// Runs the wizard from its start to its end by reporting a result on each step page, then looks at
// the page on show, the project's resources, the placed instances and the reports sent. A step
// that succeeds moves the wizard on, and the last success places the blueprint; a failure or a
// cancel takes the blueprint and its photo sheet out of the project again. ToCrop covers the part
// up to the crop page, so a test that uses it starts with both already made.
class CreateBlueprintTest : public WizardFixture {
protected:
  using Wizard = TambleEngine::GraphicalInterface::Editor::CreateBlueprint;

  // The stepper stands at 2 on the crop page and 3 on the sampling page, and returns to 0 once the
  // run is over, however it ended.
  int Step() const { return built.progress->GetProgressStepper()->CurrentStep(); }
};

TEST_F(CreateBlueprintTest, AFullRunFunnelsEveryStepStoresTheCropAndPlacesOneInstance) {
  TambleEngine::Edit::Blueprint& blueprint = ToCrop(WritePicture("drawing.png", 64, 48));
  ASSERT_EQ(UIObject::CurrentUIObject(), built.crop);
  EXPECT_EQ(built.wizard->CurrentState(), Wizard::State::CROP);
  EXPECT_EQ(Step(), 2);
  // The sheet is looked up through the blueprint, which proves the link between them as well as
  // the wizard's and the crop page's own pointers.
  Tamble* sheet = blueprint.GetResource<Tamble>();
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(sheet, built.wizard->CurrentTamble());
  EXPECT_EQ(built.crop->tamble, sheet);

  // The top-left handle moved in: the stored quad is the page's.
  CropTab::Corner* topLeft = built.crop->CornerAt(CropTab::Corner::ID::TOP_LEFT);
  ASSERT_NE(topLeft, nullptr);
  // Corner 0 is the bottom left and corner 2 the top right, so a quarter across and three quarters
  // up gives (0.25, 0.75) in the display's own range, whatever its place on screen.
  const auto corners = built.crop->DisplayRect()->GetWorldCorners();
  topLeft->rect->SetPosition({corners[0].x + 0.25f * (corners[2].x - corners[0].x),
                              corners[0].y + 0.75f * (corners[2].y - corners[0].y), 0.0f});
  Report(*built.crop, State::SUCCESS);
  ASSERT_NE(sheet->GetCropQuad(), nullptr);
  // Point 1 of the quad is the top-left handle with y running upwards. Point 2 was not touched and
  // keeps its x of 1.
  EXPECT_NEAR(sheet->GetCropQuad()->GetPoint(1)->X(), 0.25f, 1e-4f);
  EXPECT_NEAR(sheet->GetCropQuad()->GetPoint(1)->Y(), 0.75f, 1e-4f);
  EXPECT_NEAR(sheet->GetCropQuad()->GetPoint(2)->X(), 1.0f, 1e-4f);

  ASSERT_EQ(UIObject::CurrentUIObject(), sampling);
  EXPECT_EQ(sampling->preparedFor, &blueprint);
  EXPECT_EQ(Step(), 3);
  Report(*sampling, State::SUCCESS);

  // The whole list is compared, so a missing, repeated or reordered event fails the test.
  EXPECT_EQ(FunnelEvents(), (std::vector<std::string>{
                                "NewBlueprint_Started 2", "NewBlueprint_PhotoFinished 3", "NewBlueprint_CropFinished 4",
                                "NewBlueprint_ColorsamplingFinished 5", "NewBlueprint_Finished 6"}));
  for (const auto& [name, properties] : analytics->events) {
    if (properties.contains("tutorial_id")) {
      EXPECT_EQ(properties["tutorial_id"], "Editor_Onboarding");
    }
  }
  // Success is reported once for the whole run, not once for each step.
  EXPECT_EQ(wizardReports, std::vector<State>{State::SUCCESS});
  EXPECT_EQ(UIObject::CurrentUIObject(), editing);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].blueprint, &blueprint);
  EXPECT_EQ(placed[0].viewport, (Platform::UI::Vector2{0.5f, 0.5f}));
  EXPECT_TRUE(InProject(&blueprint));
  EXPECT_TRUE(InProject(sheet));
  // The wizard lets go of its pointers at the end while the blueprint and sheet stay in the
  // project, so a later run starts from nothing.
  EXPECT_EQ(Step(), 0);
  EXPECT_EQ(built.wizard->CurrentState(), Wizard::State::START);
  EXPECT_EQ(built.wizard->CurrentBlueprint(), nullptr);
  EXPECT_EQ(built.wizard->CurrentTamble(), nullptr);

  // Coming back to the editing page later places nothing more.
  built.photo.photo->GoTo();
  // The placement hangs on reaching the editing page, so an ordinary second visit must not set it
  // off again.
  Frames(3);
  editing->GoTo();
  Frames(3);
  EXPECT_EQ(placed.size(), 1u);
}

// Whether a step failed or was cancelled, the wizard's caller hears FAILED; ABORT stays inside the
// wizard.
TEST_F(CreateBlueprintTest, FailedOrCancelledStepsRemoveWhatTheWizardMadeAndReportFailed) {
  struct Case {
    const char* name;
    bool onSampling;
    State reported;
  };
  for (const Case& c : {Case{"crop failed", false, State::FAILED}, Case{"crop aborted", false, State::ABORT},
                        Case{"sampling failed", true, State::FAILED}, Case{"sampling aborted", true, State::ABORT}}) {
    SCOPED_TRACE(c.name);
    // The fixture's lists live across the four cases, and each case expects exactly its own
    // entries.
    wizardReports.clear();
    placed.clear();
    TambleEngine::Edit::Blueprint& blueprint = ToCrop(WritePicture("drawing.png", 32, 32));
    Tamble* sheet = blueprint.GetResource<Tamble>();
    ASSERT_NE(sheet, nullptr);
    // The sampling step is reached only through a successful crop, so by then the sheet has a crop
    // quad that has to go with it.
    if (c.onSampling) Report(*built.crop, State::SUCCESS);
    // The two pages have different types; the cast gives both branches the common base that the
    // conditional needs.
    Report(c.onSampling ? static_cast<UIObject&>(*sampling) : *built.crop, c.reported);
    EXPECT_EQ(wizardReports, std::vector<State>{State::FAILED});
    // The blueprint and sheet have left the project here, so the test hands on their addresses and
    // reads nothing through them.
    EXPECT_FALSE(InProject(&blueprint));
    EXPECT_FALSE(InProject(sheet));
    EXPECT_TRUE(placed.empty());
    EXPECT_EQ(UIObject::CurrentUIObject(), editing);
    EXPECT_EQ(Step(), 0);
  }
}

TEST_F(CreateBlueprintTest, BackFromThePhotoStepShowsTheOriginChoiceAndItsCancelEndsTheRunWithNothingMade) {
  TambleEngine::Edit::Blueprint& blueprint = StartWizard();
  EXPECT_EQ(UIObject::CurrentUIObject(), pages.origin);
  // The origin choice has no step before it, so the progress bar offers no way back; the photo
  // step turns it on.
  EXPECT_FALSE(built.progress->useBack);
  pages.origin->takePhotoButton->OnPointerUpEvent(true);
  Frames(4);
  ASSERT_EQ(UIObject::CurrentUIObject(), pages.takePhoto);
  EXPECT_TRUE(built.progress->useBack);
  pages.takePhoto->BackCreateBlueprint();
  Frames(4);
  EXPECT_EQ(UIObject::CurrentUIObject(), pages.origin);
  // Going back from the photo step returns the wizard to START without ending the run, so no
  // report is due until the cancel.
  EXPECT_EQ(built.wizard->CurrentState(), Wizard::State::START);

  ASSERT_TRUE(pages.origin->cancelButton);
  EXPECT_TRUE(pages.origin->cancelButton->GetSceneObject().ActiveInHierarchy());
  pages.origin->cancelButton->OnPointerUpEvent(true);
  Frames(4);
  EXPECT_EQ(wizardReports, std::vector<State>{State::FAILED});
  EXPECT_FALSE(InProject(&blueprint));
  // No photo was taken, so there must be no sheet at all, while the blueprint existed from the
  // start and has to be removed.
  EXPECT_EQ(project.GetAllResources<Tamble>().size(), 0u);
  EXPECT_EQ(UIObject::CurrentUIObject(), editing);
}

TEST_F(CreateBlueprintTest, ASecondPhotoPassReusesThePhotoResourceAndReplacesItsPicture) {
  TambleEngine::Edit::Blueprint& blueprint = ToCrop(WritePicture("first.png", 40, 30));
  Tamble* sheet = blueprint.GetResource<Tamble>();
  ASSERT_NE(sheet, nullptr);
  auto* first = dynamic_cast<TambleEngine::DataType::Native::Texture2D*>(sheet->GetColorTexture());
  ASSERT_NE(first, nullptr);
  // A weak pointer, so that the test itself does not keep the first texture alive.
  const std::weak_ptr<Platform::Render::Texture2D> firstTexture = first->GetTexture();
  // Back to the photo step, where the gallery is asked again.
  pickAnswers.push_back(WritePicture("second.png", 20, 50));
  // The next gallery answer has to be queued before this call, since the photo step asks for it as
  // it opens and then goes on to the crop page.
  built.wizard->BackOneStep();
  Frames(4);
  ASSERT_EQ(UIObject::CurrentUIObject(), built.crop);
  // The same sheet has to be kept, as the blueprint already refers to it; a second one would be
  // left over in the project.
  EXPECT_EQ(blueprint.GetResource<Tamble>(), sheet);
  EXPECT_EQ(project.GetAllResources<Tamble>().size(), 1u);
  auto* second = dynamic_cast<TambleEngine::DataType::Native::Texture2D*>(sheet->GetColorTexture());
  ASSERT_NE(second, nullptr);
  // The pictures are 40 and 20 wide, so the width tells which one is stored.
  EXPECT_EQ(second->GetWidth(), 20);
  // Either outcome is fine: the last owner is gone, or the texture was destroyed while something
  // still holds the object.
  EXPECT_TRUE(firstTexture.expired() || firstTexture.lock()->IsDestroyed());
}

TEST_F(CreateBlueprintTest, ThePhotoIsStoredAsPngWithAnyAlphaAndAsJpegWhenOpaque) {
  struct Case {
    const char* file;
    std::uint8_t alpha;
    TambleEngine::DataType::Texture2D::Encode encode;
  };
  // An alpha of 250 is barely translucent and still has to choose PNG, because JPEG cannot store
  // alpha; 255 throughout allows JPEG.
  for (const Case& c : {Case{"translucent.png", 250, TambleEngine::DataType::Texture2D::Encode::PNG},
                        Case{"opaque.png", 255, TambleEngine::DataType::Texture2D::Encode::JPG100}}) {
    SCOPED_TRACE(c.file);
    TambleEngine::Edit::Blueprint& blueprint = ToCrop(WritePicture(c.file, 16, 16, c.alpha));
    Tamble* sheet = blueprint.GetResource<Tamble>();
    ASSERT_NE(sheet, nullptr);
    auto* color = dynamic_cast<TambleEngine::DataType::Native::Texture2D*>(sheet->GetColorTexture());
    ASSERT_NE(color, nullptr);
    EXPECT_EQ(color->GetEncode(), c.encode);
    // Cancelling ends the run, so the next case starts with a fresh wizard.
    Report(*built.crop, State::ABORT);
  }
}

TEST_F(CreateBlueprintTest, AWeirdlyTaggedBlueprintIsLoggedAndPlacedAllTheSame) {
  TestSupport::LogCapture captured;
  // The tag is set at the start of the run, so this test goes through the gallery itself instead
  // of using ToCrop.
  TambleEngine::Edit::Blueprint& blueprint = StartWizard(TAG::Decoration);
  ChooseGallery(WritePicture("drawing.png", 16, 16));
  Report(*built.crop, State::SUCCESS);
  Report(*sampling, State::SUCCESS);
  // The odd tag costs one log line and nothing more: the run still ends in a placement.
  EXPECT_EQ(captured.Count("CreateBlueprint: Tried instantiating a new blueprint with a weird tag."), 1u);
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].blueprint, &blueprint);
}

TEST_F(CreateBlueprintTest, EnteringWithoutABlueprintIsLoggedAndTheStepsRunOn) {
  TestSupport::LogCapture captured;
  // Enters the wizard directly, because the null blueprint is the point of the test. The missing
  // blueprint is logged once and the origin page still opens.
  built.wizard->GoTo(std::make_shared<TambleEngine::GraphicalInterface::ReportCallback>(
                         [this](State state) { wizardReports.push_back(state); }),
                     nullptr);
  Frames(3);
  EXPECT_EQ(captured.Count("TambleEngine.GraphicalInterface.Editor.CreateBlueprint.OnEnter: Blueprint is null."), 1u);
  EXPECT_EQ(UIObject::CurrentUIObject(), pages.origin);
}

}  // namespace

// The editor closes its project before it clears its pages: the wizard's
// pointers then lead into a project that is gone and must not be followed.
class ClosedProjectHost final : public TambleEngine::GraphicalInterface::Editor::CreateBlueprintHost {
public:
  // The host keeps a reference, so the page must outlive it.
  explicit ClosedProjectHost(UIObject& initialPage) : page(initialPage) {}
  // Null is how a host says that no project is open.
  TambleEngine::Edit::Project* EditingProject() override { return nullptr; }
  UIObject* EditingPage() override { return &page; }
  void PlaceNewInstance(TambleEngine::Edit::Blueprint&, Platform::UI::Vector2) override {}

private:
  UIObject& page;
};

TEST_F(CreateBlueprintTest, ClearingAfterTheProjectClosedLeavesWhatItHeldAlone) {
  TambleEngine::Edit::Blueprint& blueprint = ToCrop(WritePicture("drawing.png", 32, 32));
  Tamble* sheet = blueprint.GetResource<Tamble>();
  ASSERT_NE(sheet, nullptr);
  ASSERT_EQ(built.wizard->CurrentBlueprint(), &blueprint);
  // Installed in the middle of a run, while the wizard still holds both pointers, so that Clear
  // has something to let go of and no project to remove it from.
  TambleEngine::GraphicalInterface::Editor::CreateBlueprintHost::Install(std::make_unique<ClosedProjectHost>(*editing));
  built.wizard->Clear();
  EXPECT_EQ(built.wizard->CurrentBlueprint(), nullptr);
  EXPECT_EQ(built.wizard->CurrentTamble(), nullptr);
  // Standing in for the closed project, the fixture's project shows that
  // nothing was followed into it.
  EXPECT_TRUE(InProject(&blueprint));
  // A failed run would have removed both from the project; Clear without a project may only forget
  // them.
  EXPECT_TRUE(InProject(sheet));
}
