// Picking a picture instead of taking one: the classic template page
// (templates named by their sprites, the gallery capped at 2048, a failed
// visit reported with its analytics and no picture left, a picture handed
// over with SUCCESS never destroyed later) and the wizard's import page
// (capped at 1024, an RGB pick converted to RGBA, an empty pick or a
// refused permission ending the step), and the safe loading of picked files.
#include <gtest/gtest.h>

#include <fstream>

#include "foundation/support/LogCapture.h"
#include "photo/pages/TemplateSelectionTab.h"
#include "photo/support/WizardFixture.h"
#include "platform/engine/Application.h"

namespace {

using namespace PhotoTest;
using TambleEngine::GraphicalInterface::Editor::GalleryPickingPage;
using TambleEngine::GraphicalInterface::Editor::Classic::TemplateSelectionTab;
using Format = Platform::Render::TextureFormat;

// Drives two ways of choosing a picture, the template page and the wizard's import page, with
// scripted gallery answers and permissions. A visit to the template page starts with
// EnterTemplatePage, goes on with a template, a gallery pick or the close button, and ends in a
// report whose callback collects the state and, on SUCCESS, the picture. Wizard runs start with
// StartWizard and are judged by the current page and the wizard's own reports. Work finishes over
// frames, so tests run a few before checking.
class PickingTest : public WizardFixture {
protected:
  // The assets path is static and one test points it into its own pictures folder, so it is noted
  // before any setup and put back after the base teardown.
  void SetUp() override {
    assetsBefore = Platform::Engine::Application::StreamingAssetsPath();
    WizardFixture::SetUp();
  }
  void TearDown() override {
    WizardFixture::TearDown();
    Platform::Engine::Application::SetStreamingAssetsPath(assetsBefore);
  }
  void BuildPages() override {
    WizardFixture::BuildPages();
    templatePage = &SceneObject::Create("TemplateSelectionTab", rootUIObjects)->AddComponent<TemplateSelectionTab>();
    auto& canvas = AddCanvasPage("TemplateSelectionTab", rootUIPages);
    close = &TambleEngine::GraphicalInterface::DialogTemplates::BuildButton(canvas.GetSceneObject(), "Close", "Close",
                                                                            Platform::UI::Palette::InkMuted);
    templatePage->closeButtons.emplace_back(close);
  }
  // The template page entered from the editing page; its reports noted and
  // the picture taken on SUCCESS, as the map-object page does.
  void EnterTemplatePage() {
    // The picture has to be fetched inside the SUCCESS report: once the visit is over,
    // SelectedTemplate returns null.
    templatePage->GoTo(std::make_shared<TambleEngine::GraphicalInterface::ReportCallback>([this](State state) {
                         templateReports.push_back(state);
                         if (state == State::SUCCESS) taken = templatePage->SelectedTemplate();
                       }),
                       nullptr);
    Frames(3);
  }
  const nlohmann::ordered_json* MenuChange() const {
    // Searched from the newest event backwards, so a test with several visits sees the latest one.
    // The result points into the recorded list and is null when no such event was sent.
    for (auto it = analytics->events.rbegin(); it != analytics->events.rend(); ++it) {
      if (it->first == "menu_change") return &it->second;
    }
    return nullptr;
  }
  void ConfirmDialog(const std::string& text) {
    const auto open = OpenDialogs();
    // A failed ASSERT leaves only this helper, and the calling test carries on.
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open.front()->infoText->Text(), text);
    // These dialogs only inform: with the cancel button hidden, the confirm is the one way on.
    EXPECT_FALSE(open.front()->cancelButton->GetSceneObject().ActiveSelf());
    Answer(true);
  }

  std::filesystem::path assetsBefore;
  TemplateSelectionTab* templatePage = nullptr;
  TambleEngine::GraphicalInterface::ButtonInterface* close = nullptr;
  std::vector<State> templateReports;
  // Holds the picture after the page has let go of it. It keeps its value between visits until
  // another SUCCESS replaces it.
  GalleryPickingPage::Texture taken;
};

TEST_F(PickingTest, ClosingTheTemplatePageReportsFailedWithItsAnalyticsAndLeavesNoPicture) {
  EnterTemplatePage();
  close->OnPointerUpEvent(true);
  Frames(2);
  EXPECT_EQ(templateReports, std::vector<State>{State::FAILED});
  const auto* event = MenuChange();
  ASSERT_NE(event, nullptr);
  EXPECT_EQ((*event)["changed_from"], "TemplateSelection");
  EXPECT_EQ((*event)["successful"], false);
  EXPECT_EQ((*event)["mode_used"], "Template");
  // Only the type is checked, because the value depends on how long the visit took.
  EXPECT_TRUE((*event)["duration"].is_number());
  EXPECT_EQ(templatePage->SelectedTemplate(), nullptr);
}

TEST_F(PickingTest, ATemplateLoadsThePictureNamedAfterItsSpriteNotItsCardName) {
  const auto assets = pictures / "assets";
  std::filesystem::create_directories(assets / "templates");
  // WritePicture writes into the pictures folder, so the file is moved to where the page looks,
  // under templates in the assets path.
  std::filesystem::rename(WritePicture("castle.jpg", 24, 12), assets / "templates/castle.jpg");
  Platform::Engine::Application::SetStreamingAssetsPath(assets);
  // Sprite and card name differ on purpose. The sprite "Castle" leads to castle.jpg in lower case,
  // while no file matches "My Fortress", so a lookup by card name would fail.
  templatePage->templates.push_back({Platform::UI::Sprite::Create("Castle", nullptr), "My Fortress"});
  EnterTemplatePage();
  templatePage->DisplayTemplateSelection();
  templatePage->ChooseTemplate("Castle");
  Frames(2);
  EXPECT_EQ(templateReports, std::vector<State>{State::SUCCESS});
  ASSERT_NE(taken, nullptr);
  // The width of 24 is that of the file written above, which shows that this very picture was
  // loaded.
  EXPECT_EQ(taken->Width(), 24);
  EXPECT_TRUE(taken->IsReadable());
  EXPECT_EQ(templatePage->SelectedTemplate(), nullptr);
  ASSERT_NE(MenuChange(), nullptr);
  EXPECT_EQ((*MenuChange())["successful"], true);
}

TEST_F(PickingTest, APictureHandedOverWithSuccessIsNotDestroyedByALaterFailedVisit) {
  pickAnswers.push_back(WritePicture("map.png", 40, 30));
  EnterTemplatePage();
  templatePage->DisplayGallerySelection();
  Frames(2);
  ASSERT_EQ(templateReports, std::vector<State>{State::SUCCESS});
  EXPECT_EQ(templatePage->CurrentImageType(), TemplateSelectionTab::ImageType::Gallery);
  ASSERT_NE(MenuChange(), nullptr);
  EXPECT_EQ((*MenuChange())["mode_used"], "Gallery");
  // The map-object page took the picture for its map.
  const auto map = taken;
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(templatePage->SelectedTemplate(), nullptr);
  EXPECT_EQ(map->Name(), "Gallery");
  editing->GoTo();
  Frames(3);
  EnterTemplatePage();
  // Ends the second visit without a pick, which is when the page clears up whatever picture it
  // still holds.
  templatePage->ReportBack(State::ABORT);
  Frames(2);
  EXPECT_EQ(templateReports.back(), State::ABORT);
  EXPECT_FALSE(map->IsDestroyed());
  // The picture passed to its taker with SUCCESS, so destroying it falls to the test, which stands
  // in for the map-object page.
  map->Destroy();
}

TEST_F(PickingTest, GalleryPicturesAreCappedPerPageAndReachTheWizardAsRgba) {
  // Template page: 2048, formats passed through (a JPEG stays RGB).
  pickAnswers.push_back(WritePicture("wide.jpg", 3000, 1000));
  EnterTemplatePage();
  templatePage->DisplayGallerySelection();
  Frames(2);
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(pickRequests.back().maxSize, 2048);
  EXPECT_EQ(pickRequests.back().title, "Select an image");
  EXPECT_EQ(pickRequests.back().filter, "image/*");
  // The limit applies to the longer side: here 3000 wide becomes 2048, and on the import page 1500
  // high becomes 1024.
  EXPECT_EQ(taken->Width(), 2048);
  EXPECT_EQ(taken->Format(), Format::RGB24);

  // Import page: 1024, an RGB JPEG converted.
  StartWizard();
  ChooseGallery(WritePicture("tall.jpg", 600, 1500));
  ASSERT_EQ(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject(), built.crop);
  EXPECT_EQ(pickRequests.back().maxSize, 1024);
  auto* color = dynamic_cast<TambleEngine::DataType::Native::Texture2D*>(built.crop->tamble->GetColorTexture());
  ASSERT_NE(color, nullptr);
  const Format format = color->GetTexture()->Format();
  // Either channel order will do; what counts is that the RGB pick has gained an alpha channel.
  EXPECT_TRUE(format == Format::RGBA32 || format == Format::ARGB32);
  EXPECT_EQ(color->GetHeight(), 1024);
}

TEST_F(PickingTest, AnEmptyPickShowsTheDialogAndThenFailsTheTemplatePageOrStepsTheWizardBack) {
  pickAnswers.push_back(std::nullopt);
  EnterTemplatePage();
  templatePage->DisplayGallerySelection();
  Frames(2);
  // Nothing is reported while the dialog is open; the failure follows its confirmation.
  EXPECT_TRUE(templateReports.empty());
  ConfirmDialog("Unable to load selected image.");
  EXPECT_EQ(templateReports, std::vector<State>{State::FAILED});

  StartWizard();
  ChooseGallery(std::nullopt);
  // The import page stays current behind the dialog, and the step back waits for the confirm.
  EXPECT_EQ(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject(), built.import);
  ConfirmDialog("Unable to load selected image.");
  Frames(4);
  EXPECT_EQ(TambleEngine::GraphicalInterface::UIObject::CurrentUIObject(), pages.origin);
  EXPECT_EQ(built.wizard->CurrentState(), CreateBlueprint::State::START);
  // Stepping back is not the end of the run: the wizard is at START again and its caller has heard
  // nothing.
  EXPECT_TRUE(wizardReports.empty());
}

TEST_F(PickingTest, ARefusedStoragePermissionReportsFailed) {
  permissions.storageCheck = Platform::Device::PermissionProvider::kPluginDenied;
  // Without a settings page the refusal has no further way out, so dismissing the dialogs ends the
  // visit.
  permissions.canOpenSettings = false;
  EnterTemplatePage();
  templatePage->DisplayGallerySelection();
  Frames(2);
  // The character asks first; the refusal then ends the page.
  FinishBubble();
  while (!OpenDialogs().empty()) Answer(false);
  Frames(4);
  EXPECT_EQ(templateReports, std::vector<State>{State::FAILED});

  // The import page: the wizard run fails and leaves nothing behind.
  TambleEngine::Edit::Blueprint& blueprint = StartWizard();
  pages.origin->galleryButton->OnPointerUpEvent(true);
  Frames(4);
  FinishBubble();
  while (!OpenDialogs().empty()) Answer(false);
  Frames(4);
  EXPECT_EQ(wizardReports, std::vector<State>{State::FAILED});
  // The reference serves only for its address here, which is looked for in the project.
  EXPECT_FALSE(InProject(&blueprint));
  // Covers both visits: neither the template page nor the import page may open the gallery without
  // the permission.
  EXPECT_TRUE(pickRequests.empty());
}

TEST_F(PickingTest, PickedFilesThatDoNotDecodeOrDeclareTooManyPixelsAreRefusedBeforeAllocation) {
  TestSupport::LogCapture captured;
  // A PNG header declaring 100000 x 100000 pixels and nothing behind it.
  const auto huge = pictures / "huge.png";
  {
    // At four bytes a pixel the declared size would take 40 GB, so the refusal has to come from
    // the header, before any buffer is made.
    const unsigned char header[] = {0x89, 'P',  'N',  'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0,
                                    1,    0x86, 0xa0, 0,   1,    0x86, 0xa0, 8,    6, 0, 0, 0,  0,   0,   0,   0};
    // The length is given explicitly because the header contains zero bytes, which would end it
    // early if it were written as a string.
    std::ofstream(huge, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  }
  const auto text = pictures / "notes.png";
  // The name ends in .png but the content is text, so the extension alone must not be enough for a
  // file to be accepted.
  std::ofstream(text) << "not a picture";
  for (const auto& path : {huge, text, pictures / "missing.png"}) {
    SCOPED_TRACE(path.string());
    EXPECT_EQ(GalleryPickingPage::LoadPicture(path, 1024, true), nullptr);
  }
  // At least one entry for each of the three files; a lower bound, since a refusal may log more
  // than one line.
  EXPECT_GE(captured.Entries().size(), 3u);
}

}  // namespace
