// The whole new-blueprint wizard as the editor scene holds it, run headless
// on the manual clock: an edit project with a fresh blueprint, a recording
// editing page and editor host, a stand-in colour-sampling step, a
// scripted gallery picker over a temporary pictures folder, and the
// analytics events noted.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "editing/Blueprint.h"
#include "editing/Project.h"
#include "editing/Tamble.h"
#include "engine_objects/Creator.h"
#include "engine_objects/Geometry.h"
#include "engine_objects/Mesh.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "engine_objects/support/Fakes.h"
#include "foundation/support/FakeOnlineServices.h"
#include "level/media/MediaFactory.h"
#include "photo/pages/ColorSamplingStep.h"
#include "photo/pages/CreateBlueprint.h"
#include "photo/pages/CreateBlueprintHost.h"
#include "photo/pages/CreateBlueprintTemplates.h"
#include "photo/pages/CropTab.h"
#include "photo/pages/ImportPhotoTab.h"
#include "photo/support/PhotoPageFixture.h"
#include "platform/device/GalleryPicker.h"
#include "platform/device/JpegCodec.h"
#include "widgets/ProgressBase.h"
#include "widgets/ProgressStepper.h"

namespace PhotoTest {

// Answers every pick with the next scripted path (none: the player
// cancelled) and notes the requests.
class ScriptedPicker final : public Platform::Device::GalleryPicker {
public:
  explicit ScriptedPicker(std::vector<Request>& initialRequests,
                          std::vector<std::optional<std::string>>& initialAnswers)
      : requests(initialRequests), answers(initialAnswers) {}
  void PickImage(const Request& request, Callback callback) override {
    requests.push_back(request);
    std::optional<std::string> answer;
    if (!answers.empty()) {
      answer = answers.front();
      answers.erase(answers.begin());
    }
    callback(answer);
  }

private:
  std::vector<Request>& requests;
  std::vector<std::optional<std::string>>& answers;
};

// The advanced editing page: notes its entries.
class EditingPage final : public TestSupport::TestPage {
public:
  int entries = 0;

protected:
  void OnEnter() override {
    TestSupport::TestPage::OnEnter();
    ++entries;
  }
};

// The colour-sampling step until the real page lands: notes the blueprint
// it was prepared for; the test reports for it.
class StandInSampling final : public TestSupport::TestPage,
                              public TambleEngine::GraphicalInterface::Editor::ColorSamplingStep {
public:
  TambleEngine::Edit::Blueprint* preparedFor = nullptr;
  void Set(TambleEngine::Edit::Blueprint& blueprint) override { preparedFor = &blueprint; }
};

struct Placement {
  TambleEngine::Edit::Blueprint* blueprint;
  Platform::UI::Vector2 viewport;
};

class RecordingHost final : public TambleEngine::GraphicalInterface::Editor::CreateBlueprintHost {
public:
  RecordingHost(TambleEngine::Edit::Project& initialProject, TambleEngine::GraphicalInterface::UIObject& initialPage,
                std::vector<Placement>& initialPlaced)
      : project(initialProject), page(initialPage), placed(initialPlaced) {}
  TambleEngine::Edit::Project* EditingProject() override { return &project; }
  TambleEngine::GraphicalInterface::UIObject* EditingPage() override { return &page; }
  void PlaceNewInstance(TambleEngine::Edit::Blueprint& blueprint, Platform::UI::Vector2 viewport) override {
    placed.push_back({&blueprint, viewport});
  }

private:
  TambleEngine::Edit::Project& project;
  TambleEngine::GraphicalInterface::UIObject& page;
  std::vector<Placement>& placed;
};

class WizardFixture : public PhotoPageFixture {
protected:
  using CreateBlueprint = TambleEngine::GraphicalInterface::Editor::CreateBlueprint;
  using CropTab = TambleEngine::GraphicalInterface::Editor::CropTab;
  using ImportPhotoTab = TambleEngine::GraphicalInterface::Editor::ImportPhotoTab;
  using Kind = TambleEngine::Play::MediaFactory::Kind;
  using Item = std::unique_ptr<TambleEngine::DataType::SuperDataType>;
  using TAG = TambleEngine::Play::TagItem::TAG;

  void SetUp() override {
    using namespace TambleEngine;
    Play::MediaFactory::Register(Kind::Texture2D, [] { return Item(DataType::Creator::Texture2D("")); });
    Play::MediaFactory::Register(Kind::Geometry, [] { return Item(DataType::Creator::Geometry()); });
    Play::MediaFactory::Register(Kind::Mesh, [] { return Item(DataType::Creator::Mesh()); });
    Platform::Device::GalleryPicker::Install(std::make_unique<ScriptedPicker>(pickRequests, pickAnswers));
    // A folder of its own, made atomically: a name taken from the fixture's
    // address is shared by test programs whose heaps lie at the same
    // addresses (no address randomisation, the address sanitizer), and one
    // program's tear-down then removed another's pictures mid-test.
    std::string pattern = (std::filesystem::temp_directory_path() / "tamble-wizard-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr) << "no pictures folder could be made";
    pictures = pattern;
    PhotoPageFixture::SetUp();
    // After the shell's own services, which the shell fixture installs.
    auto services = std::make_unique<FakeOnlineServices>();
    analytics = services.get();
    OnlineServices::Install(std::move(services));
  }

  void TearDown() override {
    using namespace TambleEngine;
    PhotoPageFixture::TearDown();
    GraphicalInterface::Editor::CreateBlueprintHost::Install(nullptr);
    Platform::Device::GalleryPicker::Install(nullptr);
    OnlineServices::Install(nullptr);
    project.Destroy();
    Platform::Render::RenderTexture::SetActive(nullptr);
    for (Kind kind : {Kind::Texture2D, Kind::Geometry, Kind::Mesh}) Play::MediaFactory::Register(kind, {});
    std::error_code ignored;
    std::filesystem::remove_all(pictures, ignored);
  }

  void BuildPages() override {
    editing = &AddPage<EditingPage>("WorldEditorAdvanced");
    built = TambleEngine::GraphicalInterface::Editor::CreateBlueprintTemplates::Build(*rootUIObjects, *rootUIPages,
                                                                                      /*withSamplingPage=*/false);
    pages = built.photo;
    sampling = &AddPage<StandInSampling>("ColorSamplingNew", built.wizard);
    TambleEngine::GraphicalInterface::Editor::CreateBlueprintTemplates::ShowProgressWith(*sampling, *built.progress);
    TambleEngine::GraphicalInterface::Editor::CreateBlueprintHost::Install(
        std::make_unique<RecordingHost>(project, *editing, placed));
  }

  void StartPages() override {
    editing->GoTo();
    Frames(2);
  }

  // A fresh content blueprint, as the new-resource page makes it, and the
  // wizard entered for it with a callback noting its report.
  TambleEngine::Edit::Blueprint& StartWizard(TAG tag = TAG::ContentObject) {
    TambleEngine::Edit::Blueprint& blueprint = TambleEngine::Edit::Blueprint::CreateBlueprint(project, true, {});
    blueprint.SetTag(tag);
    built.wizard->Set(&blueprint);
    built.wizard->GoTo(std::make_shared<TambleEngine::GraphicalInterface::ReportCallback>(
                           [this](State state) { wizardReports.push_back(state); }),
                       nullptr);
    Frames(3);
    return blueprint;
  }

  // A width x height picture file in the pictures folder; alpha below 255
  // on the first pixel when asked (PNG only).
  std::string WritePicture(const std::string& name, int width, int height, std::uint8_t firstAlpha = 255) {
    auto texture = std::make_shared<Platform::Render::Texture2D>(width, height);
    std::vector<Platform::Render::Color32> pixels(static_cast<std::size_t>(width) * height, {200, 180, 120, 255});
    pixels[0].a = firstAlpha;
    texture->SetPixels32(pixels);
    texture->Apply(false, false);
    using Utility = TambleEngine::DataType::Native::Texture2D::Utility;
    const bool jpeg = name.ends_with(".jpg");
    const auto bytes = Utility::Encode(texture, jpeg ? TambleEngine::DataType::Texture2D::Encode::JPG100
                                                     : TambleEngine::DataType::Texture2D::Encode::PNG);
    texture->Destroy();
    const auto path = pictures / name;
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes->data()), bytes->size());
    return path.string();
  }

  // From the origin choice through the gallery with the given pick.
  void ChooseGallery(std::optional<std::string> pick) {
    pickAnswers.push_back(std::move(pick));
    pages.origin->galleryButton->OnPointerUpEvent(true);
    Frames(4);
  }

  // Through the gallery to the crop page with a picked picture.
  TambleEngine::Edit::Blueprint& ToCrop(const std::string& picture) {
    TambleEngine::Edit::Blueprint& blueprint = StartWizard();
    ChooseGallery(picture);
    return blueprint;
  }

  static void Report(TambleEngine::GraphicalInterface::UIObject& page, State state) {
    page.ReportBack(state);
    Frames(4);
  }

  std::vector<std::string> FunnelEvents() const {
    std::vector<std::string> names;
    for (const auto& [name, properties] : analytics->events) {
      if (properties.is_object() && properties.contains("tutorial_id")) {
        names.push_back(name + " " + std::to_string(properties["step_index"].get<int>()));
      }
    }
    return names;
  }

  bool InProject(const TambleEngine::Play::Resource* resource) const {
    for (auto* held : project.GetAllResources()) {
      if (held == resource) return true;
    }
    return false;
  }

  TestSupport::FakeFactories factories;
  TambleEngine::Edit::Project project{false};
  FakeOnlineServices* analytics = nullptr;
  std::vector<Platform::Device::GalleryPicker::Request> pickRequests;
  std::vector<std::optional<std::string>> pickAnswers;
  std::filesystem::path pictures;
  EditingPage* editing = nullptr;
  StandInSampling* sampling = nullptr;
  TambleEngine::GraphicalInterface::Editor::CreateBlueprintTemplates::Pages built;
  std::vector<Placement> placed;
  std::vector<State> wizardReports;
};

}  // namespace PhotoTest
