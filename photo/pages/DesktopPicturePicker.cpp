/*
 * Shows the pictures of a folder as a grid of cards on a canvas of its own and reports the chosen
 * path. PickImage stores the callback, lists the files and builds the chooser; the cards and the
 * cancel button all end in Answer, which closes the chooser and then calls back with a path or
 * with none. Cards know their picture only by its index, so the list must stay unchanged while the
 * chooser is open.
 */
#include "photo/pages/DesktopPicturePicker.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <string>
#include <system_error>

#include "photo/pages/GalleryPickingPage.h"
#include "photo/pages/PhotoPageTemplates.h"
#include "platform/engine/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Palette.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/RectTransform.h"
#include "shell/input/CanvasEventCaller.h"
#include "widgets/DialogTemplates.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

namespace fs = std::filesystem;
namespace UI = Platform::UI;
using Platform::Engine::SceneObject;

constexpr int kColumns = 3;
constexpr float kCell = 200.0f;

// Judges by the extension alone, ignoring case, so "Photo.JPG" passes; the content is not
// examined. The unsigned char parameter matters because std::tolower is undefined for negative
// values.
bool IsPictureName(const fs::path& path) {
  std::string extension = path.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".png" || extension == ".jpg" || extension == ".jpeg";
}

// XDG_PICTURES_DIR of the user's user-dirs.dirs, with $HOME expanded.
std::optional<fs::path> XdgPictures(const fs::path& home) {
  // An empty variable counts as unset, and the .config folder under home is used.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const fs::path file = (config && *config ? fs::path(config) : home / ".config") / "user-dirs.dirs";
  std::ifstream in(file);
  std::string line;
  const std::string key = "XDG_PICTURES_DIR=\"";
  while (std::getline(in, line)) {
    // The prefix test comes first, so back() is not reached on an empty line.
    if (line.rfind(key, 0) != 0 || line.back() != '"') continue;
    std::string value = line.substr(key.size(), line.size() - key.size() - 1);
    // Drops the five characters of $HOME: "$HOME/Images" with home "/home/user" becomes
    // "/home/user/Images". A result that is not absolute is passed over and the search goes on.
    if (value.rfind("$HOME", 0) == 0) value = home.string() + value.substr(5);
    if (!value.empty() && value.front() == '/') return fs::path(value);
  }
  return std::nullopt;
}

}  // namespace

// Closing removes the cards, whose callbacks point to this object. An open request is not
// answered.
DesktopPicturePicker::~DesktopPicturePicker() { Close(); }

// The given folder wins, then the user's configured one, then Pictures under home. Whether the
// folder exists is not checked here.
fs::path DesktopPicturePicker::PicturesFolder(const std::optional<fs::path>& given) {
  if (given) return *given;
  const char* homeText = std::getenv("HOME");
  const fs::path home = homeText && *homeText ? fs::path(homeText) : fs::path(".");
  if (auto xdg = XdgPictures(home)) return *xdg;
  return home / "Pictures";
}

std::vector<fs::path> DesktopPicturePicker::ListPictures(const fs::path& pictures) {
  std::vector<fs::path> found;
  std::error_code error;
  // Error codes replace exceptions, so a folder that cannot be opened gives an empty list. An
  // entry whose status fails is skipped, as the following increment sets the error anew.
  for (fs::directory_iterator it(pictures, error), end; !error && it != end; it.increment(error)) {
    // A link could name a file anywhere: only plain files of the folder itself.
    const fs::file_status status = it->symlink_status(error);
    if (error || !fs::is_regular_file(status) || !IsPictureName(it->path())) continue;
    found.push_back(it->path());
  }
  // Directory order is unspecified, so sorting before the cut makes the same pictures remain each
  // time.
  std::sort(found.begin(), found.end());
  if (found.size() > maxPictures) found.resize(maxPictures);
  return found;
}

void DesktopPicturePicker::PickImage(const Request& request, Callback callback) {
  // A second request while one is open answers the first with none.
  if (pending) Answer(std::nullopt);
  pending = std::move(callback);
  listed = ListPictures(PicturesFolder(folder));
  (void)request;
  Build(listed);
}

void DesktopPicturePicker::Build(const std::vector<fs::path>& pictures) {
  SceneObject& root = UI::RectTransform::CreateObject(objectName, nullptr).GetSceneObject();
  UI::Controls::AddCanvas(root, sortOrder);
  root.AddComponent<CanvasEventCaller>();
  chooser = &root;
  UI::Image& desk = UI::Controls::CreatePanel(root, "Background", UI::Palette::Desk);
  UI::RectTransform::Of(desk.GetSceneObject()).Stretch();
  PhotoPageTemplates::BuildTitle(root, title);
  SceneObject& grid = UI::RectTransform::CreateObject("Pictures", &root).GetSceneObject();
  UI::RectTransform::Of(grid).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -150.0f},
                                    {kColumns * kCell, kCell * ((static_cast<float>(pictures.size()) + 2) / kColumns)});
  if (pictures.empty()) {
    UI::Label& none = UI::Controls::CreateLabel(grid, "Empty", "No pictures in " + PicturesFolder(folder).string(),
                                                UI::Palette::kBodySize, UI::Palette::TextOnDark);
    UI::RectTransform::Of(none.GetSceneObject()).Place({0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {600.0f, 80.0f});
  }
  for (std::size_t i = 0; i < pictures.size(); ++i) {
    // Places the card's centre, counting rows downward: picture 4 is in column 1, row 1, so x is
    // 300 and y is -300.
    const float x = (static_cast<float>(i % kColumns) + 0.5f) * kCell;
    const float y = -(static_cast<float>(i / kColumns) + 0.5f) * kCell;
    ButtonInterface& card = DialogTemplates::BuildButton(grid, "Picture" + std::to_string(i),
                                                         pictures[i].filename().string(), UI::Palette::Paper);
    UI::RectTransform::Of(card.GetSceneObject()).Place({0.0f, 1.0f}, {0.5f, 0.5f}, {x, y}, {kCell - 16, kCell - 16});
    // A picture that does not load still gets a card, with just its file name.
    if (auto thumbnail = GalleryPickingPage::LoadPicture(pictures[i], thumbnailSize, true)) {
      UI::RawImage& image = UI::Controls::CreateRawImage(card.GetSceneObject(), "Thumbnail");
      image.SetTexture(thumbnail);
      // Lets clicks pass through the thumbnail to the card.
      image.SetRaycastTarget(false);
      UI::RectTransform::Of(image.GetSceneObject()).Stretch({12.0f, 40.0f}, {12.0f, 12.0f});
    }
    card.SetOnClick([this, i] { Answer(i); });
  }
  ButtonInterface& cancel = DialogTemplates::BuildButton(root, "CancelButton", "Cancel", UI::Palette::InkMuted);
  UI::RectTransform::Of(cancel.GetSceneObject()).Place({0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 40.0f}, {260.0f, 90.0f});
  cancel.SetOnClick([this] { Answer(std::nullopt); });
}

// The path is copied before Close empties the list, and the callback runs last, when the state is
// already reset, so it may start a new request. An index outside the list counts as no choice.
void DesktopPicturePicker::Answer(std::optional<std::size_t> index) {
  std::optional<std::string> path;
  if (index && *index < listed.size()) path = listed[*index].string();
  Callback callback = std::move(pending);
  // A moved-from callback need not be empty, and PickImage tests this one to see whether a request
  // is open.
  pending = nullptr;
  Close();
  if (callback) callback(path);
}

void DesktopPicturePicker::Close() {
  if (SceneObject* open = chooser.Get()) {
    // The thumbnails were loaded for this chooser, so their textures are destroyed here, while the
    // images still lead to them.
    for (auto* image : open->GetComponentsInChildren<UI::RawImage>(true)) {
      if (const auto& texture = image->GetTexture()) texture->Destroy();
    }
    Platform::Engine::World::Destroy(open);
  }
  chooser = nullptr;
  listed.clear();
}

}  // namespace TambleEngine::GraphicalInterface::Editor
