/*
 * Leads a page from the storage permission to a decoded picture. AskForGallery brings the caller's
 * action through the permission request; PickImage then asks the current gallery picker for a
 * path, which LoadPicture turns into a texture. A pick without a picture travels back through the
 * same callbacks as a null texture and ends in OnPickFailed. The answers may come after the page
 * is gone, so the page's own callbacks hold a Handle and test it before use.
 */
#include "photo/pages/GalleryPickingPage.h"

#include <exception>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "photo/permissions/PermissionUtility.h"
#include "platform/device/GalleryPicker.h"
#include "platform/device/PictureCameraSource.h"
#include "platform/render/Image.h"
#include "widgets/CharacterHandler.h"
#include "widgets/ConfirmScreen.h"
#include "widgets/DialogTemplates.h"
#include "widgets/TextBubbleInterface.h"

namespace TambleEngine::GraphicalInterface::Editor {

namespace {

using Self = Platform::Engine::Handle<GalleryPickingPage>;
using Picture = Platform::Device::PictureCameraSource;
using Request = PermissionUtility::Request;

}  // namespace

void GalleryPickingPage::RequestStoragePermission(Action successAction, bool readPermissionOnly, bool /*shouldAsk*/) {
  // Asking is always allowed, whatever the caller says.
  PermissionUtility::RequestForPage(readPermissionOnly ? Request::StorageRead : Request::StorageWrite, *this,
                                    std::move(successAction));
}

// Both ways end in the same request: a permission already granted skips the character's line but
// still passes through RequestStoragePermission, which runs the action.
void GalleryPickingPage::AskForGallery(Action granted) {
  const Self self(this);
  auto request = [self, granted] {
    if (self) self->RequestStoragePermission(granted, true, true);
  };
  if (PermissionUtility::CheckPermission(Request::StorageRead) == PermissionUtility::Permission::Granted) {
    request();
    return;
  }
  std::shared_ptr<const CharacterHandler::Character> speaker;
  try {
    speaker = CharacterHandler::GetCharacter(kCharacterKey);
  } catch (const std::exception&) {
    return;  // logged; the request is not explained, so it is not made
  }
  TextBubbleInterface::DisplayDialog({kGalleryAccessRequest}, std::move(speaker),
                                     TextBubbleInterface::ScreenPlacement::BottomLeft, request, nullptr,
                                     TextBubbleInterface::TextBubbleType::NORMAL);
}

// Without the read permission neither the action nor OnPickFailed runs, so call this from a
// granted action, as ImportPhotoTab does.
void GalleryPickingPage::PickImage(TextureAction action, int maxSize, bool isReadable) {
  if (PermissionUtility::CheckPermission(Request::StorageRead) != PermissionUtility::Permission::Granted) return;
  const Self self(this);
  GetImageFromGallery(
      [self, action](Texture texture) {
        // The page went away while the picker was open. The action is not run then, so the texture
        // has to be destroyed here.
        if (!self) {
          if (texture) texture->Destroy();
          return;
        }
        if (texture) {
          action(std::move(texture));
          return;
        }
        ConfirmScreen* screen = ConfirmScreen::CreateStandardConfirmScreen(DialogTemplates::basicConfirmScreen);
        // Without a dialog there is nothing to confirm, so the failure is passed on at once and
        // the page is not left waiting.
        if (!screen) {
          self->OnPickFailed();
          return;
        }
        screen->Set(kUnableToLoad, false, [self] {
          if (self) self->OnPickFailed();
        });
      },
      kPickTitle, maxSize, isReadable);
}

// Static, so the action must guard its own page. It receives null for a missing picker, a
// cancelled pick and an unloadable file alike, which leaves callers one failure case.
void GalleryPickingPage::GetImageFromGallery(TextureAction action, const std::string& description, int maxSize,
                                             bool isReadable) {
  Platform::Device::GalleryPicker* picker = Platform::Device::GalleryPicker::Current();
  if (!picker) {
    action(nullptr);
    return;
  }
  Platform::Device::GalleryPicker::Request request;
  request.title = description;
  request.filter = "image/*";
  request.maxSize = maxSize;
  picker->PickImage(request, [action, maxSize, isReadable](std::optional<std::string> path) {
    if (!path || path->empty()) {
      action(nullptr);
      return;
    }
    action(LoadPicture(*path, maxSize, isReadable));
  });
}

GalleryPickingPage::Texture GalleryPickingPage::LoadPicture(const std::filesystem::path& path, int maxSize,
                                                            bool isReadable) {
  const std::string head = "GalleryPickingPage.LoadPicture: ";
  std::error_code error;
  // The error_code overload reports a missing file through error instead of throwing. The size is
  // tested before the whole file is read into memory.
  const auto bytes = std::filesystem::file_size(path, error);
  if (error || bytes > Picture::kMaxFileBytes) {
    Debug::LogError(head + "Cannot read \"" + path.string() + "\".");
    return nullptr;
  }
  std::ifstream file(path, std::ios::binary);
  std::vector<std::uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // The decoders read the picture's size from its header and refuse one
  // past their cap before anything is allocated for its pixels.
  Texture texture = DataType::Native::Texture2D::Utility::DecodeImage(data, false, true);
  if (!texture) {
    Debug::LogError(head + "\"" + path.string() + "\" is no PNG or JPEG picture of an acceptable size.");
    return nullptr;
  }
  texture->SetName(path.stem().string());
  // A maxSize of 0 or less keeps the decoded size. Scaling comes before the Apply below, which
  // runs only for callers that want no readable texture.
  if (maxSize > 0) DataType::Native::Texture2D::Utility::Rescale(texture, maxSize);
  if (!isReadable && texture->IsReadable()) texture->Apply(false, true);
  return texture;
}

}  // namespace TambleEngine::GraphicalInterface::Editor
