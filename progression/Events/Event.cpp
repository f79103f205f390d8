/*
 * Works out a contest's phase from its three times and brings in its pictures. TryFetchTexture
 * gets bytes through EventServices, DecodePicture turns them into a texture, and SetTexture stores
 * it and serves the callbacks queued by OnTextureFetched. Both sides end in RunTextureCallbacks,
 * so a caller may register before or after the picture arrives. A failed download or decode is
 * reported and leaves the callbacks waiting.
 */
#include "progression/Events/Event.h"

#include <stdexcept>

#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "platform/device/JpegCodec.h"
#include "platform/render/Image.h"
#include "progression/Events/EventServices.h"

namespace TambleEngine::GraphicalInterface::Events {

bool EventManager::Event::IsRunning() const {
  // Cut to whole seconds, so with 0.9 s left before validateUntil this is already false. The
  // opening time plays no part here; CurrentPhase tests it first.
  return std::chrono::duration_cast<std::chrono::seconds>(TimeLeftValidate()).count() > 0;
}

EventManager::Event::Phase EventManager::Event::CurrentPhase() const {
  // The order decides. With opening at 10:00, submissions until 12:00 and validation until 14:00,
  // 09:00 gives NotOpened, 11:00 Submission, 13:00 Validation and 14:00 Closed. Closed is tested
  // before Submission, so a passed validateUntil wins even over a later openUntil.
  if (TimeUntilOpen() > TimeSpan::zero()) return Phase::NotOpened;
  if (!IsRunning()) return Phase::Closed;
  if (std::chrono::duration_cast<std::chrono::milliseconds>(TimeLeft()).count() > 0) return Phase::Submission;
  return Phase::Validation;
}

void EventManager::Event::OnTextureFetched(TextureType textureType, TextureCallback callback) {
  textureCallbackDict[textureType].push_back(std::move(callback));
  RunTextureCallbacks(textureType);
}

EventManager::Event::Texture EventManager::Event::GetTexture(TextureType textureType) const {
  const auto found = textureDict.find(textureType);
  return found == textureDict.end() ? nullptr : found->second;
}

void EventManager::Event::SetTexture(TextureType textureType, Texture texture) {
  // A null texture is stored too, but then nothing is called back and the callbacks keep waiting.
  textureDict[textureType] = std::move(texture);
  RunTextureCallbacks(textureType);
}

void EventManager::Event::RunTextureCallbacks(TextureType textureType) {
  // This copy keeps the texture alive while the callbacks run, even if one of them replaces the
  // picture.
  const Texture texture = GetTexture(textureType);
  if (!texture) return;
  const auto waiting = textureCallbackDict.find(textureType);
  if (waiting == textureCallbackDict.end() || waiting->second.empty()) return;
  // Removed before calling, so that each registration is served once even
  // when a callback registers again.
  const auto callbacks = std::move(waiting->second);
  textureCallbackDict.erase(waiting);
  for (const auto& callback : callbacks)
    if (callback) callback(texture);
}

void EventManager::Event::TryFetchTexture(const std::string& remotePath, const std::string& localPath,
                                          TextureType textureType) {
  if (GetTexture(textureType)) {
    Debug::Log(std::string(className) + ": Tried downloading texture (" + TypeName(textureType) +
               "). But it was already downloaded.");
    return;
  }
  const auto failed = [](const std::exception& failure) {
    ErrorHandler::ErrorExceptionInterface::DoException(failure, false);
  };
  EventServices::Current().Download(
      remotePath, localPath,
      [this, alive = std::weak_ptr<bool>(alive_), textureType, failed](std::optional<std::vector<std::uint8_t>> bytes) {
        // The event may be gone before the bytes arrive, for instance after the list was rebuilt,
        // so the token is tested before any member is touched. The failure handler uses no member
        // and needs no such test.
        if (alive.expired()) return;
        if (!bytes) {
          failed(std::runtime_error(std::string("Building: ") + TypeName(textureType) + ", contained Null data"));
          return;
        }
        Texture texture = DecodePicture(*bytes);
        if (!texture) {
          failed(std::runtime_error(std::string("Building: ") + TypeName(textureType) + ", is no PNG or JPEG picture"));
          return;
        }
        SetTexture(textureType, std::move(texture));
      },
      failed);
}

// ReadEvent also uses these names as keys into "Graphics", so changing one changes what is read
// from the catalog as well as the local path.
const char* EventManager::Event::TypeName(TextureType type) {
  switch (type) {
    case TextureType::SmallIcon: return "SmallIcon";
    case TextureType::Banner: return "Banner";
    case TextureType::Background: return "Background";
  }
  return "Unknown";
}

const char* EventManager::Event::PhaseName(Phase phase) {
  switch (phase) {
    case Phase::Submission: return "Submission";
    case Phase::Validation: return "Validation";
    case Phase::Closed: return "Closed";
    case Phase::NotOpened: return "NotOpened";
  }
  return "Unknown";
}

std::string EventManager::Event::LocalPicturePath(int eventId, TextureType textureType) {
  return "/Events/" + std::to_string(eventId) + "/" + TypeName(textureType);
}

EventManager::Event::Texture EventManager::Event::DecodePicture(const std::vector<std::uint8_t>& bytes) {
  using Platform::Render::TextureFormat;
  try {
    // The content picks the decoder, not a file name: whatever is not JPEG is tried as PNG.
    if (Platform::Device::JpegCodec::IsJpeg(bytes.data(), bytes.size())) {
      const auto decoded = Platform::Device::JpegCodec::Decode(bytes.data(), bytes.size());
      if (!decoded) return nullptr;
      auto texture =
          std::make_shared<Platform::Render::Texture2D>(decoded->width, decoded->height, TextureFormat::RGBA32);
      texture->LoadRawTextureData(decoded->rgba);
      texture->Apply(false);
      return texture;
    }
    const auto decoded = Platform::Render::ImageCodec::DecodePng(bytes);
    if (!decoded) return nullptr;
    auto texture =
        std::make_shared<Platform::Render::Texture2D>(decoded->width, decoded->height, TextureFormat::RGBA32);
    texture->SetPixels32(decoded->pixels);
    texture->Apply(false);
    return texture;
  } catch (const std::exception& failure) {
    // An exception ends as null, like bytes that do not decode, so the caller has one failure case
    // to handle.
    Debug::LogError(std::string(className) + ": A contest picture could not be made: " + failure.what());
    return nullptr;
  }
}

}  // namespace TambleEngine::GraphicalInterface::Events
