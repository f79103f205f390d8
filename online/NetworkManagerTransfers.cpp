// NetworkManager's storage operations: the log upload, downloads, the
// publishing routine of the shared level file and unpublishing.
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "editing/Project.h"
#include "editing/ProjectMetaData.h"
#include "engine_objects/Native/Texture2DUtility.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/MD5.h"
#include "online/AWSLambda.h"
#include "online/NetworkManager.h"
#include "online/SharedLevelFile.h"
#include "online/User.h"
#include "online/UserManager.h"
#include "platform/ui/Localization.h"
#include "shell/loading/LoadingScreenManager.h"

namespace {

using TambleEngine::GraphicalInterface::LoadingScreenManager;
using TambleEngine::Network::AWSS3;
using TambleEngine::Network::FailureCallback;
using TambleEngine::Network::SharedLevelFile;

// Shown through all the stages before the upload, while the progress moves from 0 over 0.25 and
// 0.5 to 0.75.
constexpr const char* serializingText = "serializing project... ";
// A localization key, not the text itself; AnswerModeration translates it and appends the label.
constexpr const char* moderationTerm = "Social/PublishFailModeration";
// Handed to each upload request made here: the log, the thumbnail and the level.
constexpr int transferAttempts = 3;

// Throws instead of returning null, so callers can use the result directly. The exception leaves
// the caller unless that code has a handler, as UploadThumbnail does.
AWSS3& S3(const char* operation) {
  auto* s3 = NetworkManager::aws ? NetworkManager::aws->S3() : nullptr;
  if (!s3) throw std::logic_error(std::string("NetworkManager.") + operation + ": the storage is not ready.");
  return *s3;
}

// Follows the same rule as S3: a missing client is a logic_error that names the operation.
TambleEngine::Network::AWSLambda& Lambda(const char* operation) {
  auto* lambda = NetworkManager::aws ? NetworkManager::aws->Lambda() : nullptr;
  if (!lambda) throw std::logic_error(std::string("NetworkManager.") + operation + ": the cloud is not ready.");
  return *lambda;
}

// What the publish holds from its first step to its last callback.
struct Publish {
  std::shared_ptr<TambleEngine::Edit::Project> project;
  std::shared_ptr<TambleEngine::ProjectMetaData> metaData;
  NetworkManager::UploadSuccess callback;
  FailureCallback failure;
  // The exact bytes that are uploaded; the MD5 in the metadata is taken from them, so they must
  // not change after that.
  SharedLevelFile::Bytes compressed;
  std::string levelKey;
  std::string thumbnailKey;
  SharedLevelFile::Metadata metadata;
  // Empty until the thumbnail upload succeeds; handed to the success callback at the very end.
  std::string thumbnailAddress;
};

// Binds the publish to the common failure path, so that a failed transfer or function call closes
// the loading screen and reaches the caller with a readable message.
FailureCallback UploadFailure(const std::shared_ptr<Publish>& publish) {
  return
      [publish](const std::exception& failure) { NetworkManager::HandleUploadFailCallback(failure, publish->failure); };
}

void AnswerModeration(const std::shared_ptr<Publish>& publish, const nlohmann::ordered_json& reply) {
  publish->project->PostAnalytics(true);
  // Success needs an explicit true: a missing field, a value that is not boolean and false are all
  // handled as a rejection.
  const auto passed = reply.find("passedModeration");
  if (passed != reply.end() && passed->is_boolean() && passed->get<bool>()) {
    if (publish->callback) publish->callback(publish->levelKey, publish->metaData->name, publish->thumbnailAddress);
    return;
  }
  const auto label = reply.find("moderationLabel");
  // The label is appended when the reply has one as a string: a label of Violence gives the
  // translated text followed by "Violence.", and without a label just the full stop follows.
  const std::string text = Platform::UI::Localization::Instance().Translate(moderationTerm) +
                           (label != reply.end() && label->is_string() ? label->get<std::string>() : "") + ".";
  // Goes to the caller directly rather than through HandleUploadFailCallback, so the text gets no
  // "Error! " in front.
  if (publish->failure) publish->failure(std::runtime_error(text));
}

// Runs from the thumbnail's success handler, so thumbnailAddress is already set. OnPublish_JS is
// called from this upload's own success handler, because it is given the key of the stored file
// and that file has to exist first.
void UploadLevel(const std::shared_ptr<Publish>& publish) {
  LoadingScreenManager::HandleLoading(0.5f, "Uploading Level... ");
  AWSS3& s3 = S3("StartLevelUploadIE");
  AWSS3::Metadata metadata(publish->metadata.begin(), publish->metadata.end());
  s3.QueueTransfer(std::make_shared<AWSS3::UploadRequest>(
      s3.StorageBucket(), publish->levelKey, publish->compressed, std::move(metadata),
      [publish](const std::string&) {
        Lambda("StartLevelUploadIE")
            .CallFunction(
                "OnPublish_JS", {{"fileLocation", publish->levelKey}},
                [publish](const nlohmann::ordered_json& reply) { AnswerModeration(publish, reply); },
                UploadFailure(publish));
      },
      false, [](float progress) { LoadingScreenManager::HandleLoading(progress, "Uploading level..."); },
      UploadFailure(publish), true, transferAttempts));
}

// First half of the upload. The try block covers encoding, the storage lookup and queueing; what
// goes wrong later, during the transfer, arrives through UploadFailure instead.
void UploadThumbnail(const std::shared_ptr<Publish>& publish) {
  try {
    using TextureUtility = TambleEngine::DataType::Native::Texture2D::Utility;
    const auto jpeg = TextureUtility::Encode(publish->metaData->publishedThumbnail,
                                             TambleEngine::DataType::Texture2D::Encode::JPG100);
    // Without a usable picture the publish stops here, before anything is uploaded.
    if (!jpeg || jpeg->empty()) throw std::runtime_error("The project has no published thumbnail.");
    AWSS3& s3 = S3("StartLevelUploadIE");
    s3.QueueTransfer(std::make_shared<AWSS3::UploadRequest>(
        s3.StorageBucket(), publish->thumbnailKey, *jpeg, std::nullopt,
        [publish](const std::string& address) {
          publish->thumbnailAddress = address;
          UploadLevel(publish);
        },
        false, [](float progress) { LoadingScreenManager::HandleLoading(progress, "Uploading thumbnail..."); },
        UploadFailure(publish), true, transferAttempts));
  } catch (const std::exception& failure) {
    NetworkManager::HandleUploadFailCallback(failure, publish->failure);
  }
}

}  // namespace

// When set, it decides the name written into a published level, ahead of the current user's name.
std::function<std::string()> NetworkManager::usernameSource;

// Does not wait for the cloud to become ready: without storage it throws before a request is made.
// Otherwise the callback receives the address on success and an empty optional on failure.
void NetworkManager::UploadLogFile(std::vector<std::uint8_t> bytes, const std::string& fileName,
                                   std::function<void(const std::optional<std::string>&)> callback,
                                   std::function<void(float)> progressCallback) {
  TambleEngine::Debug::Log("UploadLogFile: Uploading (" + fileName + ").");
  AWSS3& s3 = S3("UploadLogFile");
  // Kept in a variable so that PublicRead can be cleared before the request is queued. The key
  // puts each player's logs in a folder of their own: identity abc and file run.txt give
  // logs/abc/run.txt.
  auto request = std::make_shared<AWSS3::UploadRequest>(
      s3.StorageBucket(), "logs/" + CognitoID() + "/" + fileName, std::move(bytes), std::nullopt,
      [callback](const std::string& address) {
        if (callback) callback(address);
      },
      true, std::move(progressCallback),
      [callback](const std::exception& failure) {
        if (callback) callback(std::nullopt);
        TambleEngine::Debug::LogException(failure);
      },
      false, transferAttempts);
  // Logs are private: nothing but the player and the cloud's own code reads them.
  request->PublicRead = false;
  s3.QueueTransfer(std::move(request));
}

// The first argument is ignored; the bucket comes from the storage client. The request is built at
// once with an empty bucket, which is filled in when the queued call runs, because the client may
// not exist before then.
void NetworkManager::DownloadObject(const std::string&, const std::string& objectKey, const std::string& localPath,
                                    AWSS3::DownloadRequest::DownloadCallback callback, std::optional<std::string> md5,
                                    bool prioritize, std::function<void(float)> progress,
                                    FailureCallback failureCallback, bool popupOnFailure, int attempts,
                                    bool verifyContent) {
  auto request = std::make_shared<AWSS3::DownloadRequest>(std::string(), objectKey, localPath, std::move(callback),
                                                          std::move(md5), prioritize, std::move(progress),
                                                          std::move(failureCallback), popupOnFailure, attempts);
  request->VerifyContent = verifyContent;
  TriggerOrQueueCall([request] {
    AWSS3& s3 = S3("DownloadObject");
    request->Bucket = s3.StorageBucket();
    s3.QueueTransfer(request);
  });
}

void NetworkManager::RemoveLevel(const std::string& levelKey, std::function<void()> callback,
                                 FailureCallback failureCallback) {
  // CognitoID is read when the call runs, not when it is queued, so the creator is the identity in
  // force at that moment.
  TriggerOrQueueCall([levelKey, callback = std::move(callback), failureCallback = std::move(failureCallback)] {
    Lambda("RemoveLevel")
        .CallFunction("UnPublish_JS", {{"uuid", levelKey}, {"creator", CognitoID()}}, callback, failureCallback);
  });
}

// Common end for publishing errors. An exception text of exactly "Network Unavailable" becomes the
// connection hint, and another text, such as timeout, becomes "Error! timeout". The loading screen
// is ended before the caller hears of the failure, and the original exception is passed along to
// the wrapper.
void NetworkManager::HandleUploadFailCallback(const std::exception& exception, const FailureCallback& failureCallback) {
  const std::string message = std::string(exception.what()) == "Network Unavailable"
                                  ? "Network Connection Error!\nCheck your connection and try again!"
                                  : "Error! " + std::string(exception.what());
  LoadingScreenManager::EndLoading(LoadingScreenManager::EndLoadingType::ONLYOVERRIDEABLE);
  if (failureCallback) failureCallback(TambleEngine::Network::WrapFailure(message, exception));
}

// Prepares the level over several frames and then leaves the upload to callbacks, so the routine
// ends before the publish does. The parameters are taken by value because references could dangle
// once the coroutine is suspended.
Platform::Engine::Routine NetworkManager::StartLevelUploadIE(UploadSuccess callback, FailureCallback failureCallback,
                                                             std::shared_ptr<TambleEngine::Edit::Project> project,
                                                             std::function<void(float)>) {
  auto publish = std::make_shared<Publish>();
  publish->project = std::move(project);
  publish->callback = std::move(callback);
  publish->failure = std::move(failureCallback);
  std::string json;
  std::vector<std::uint8_t> binary;
  SharedLevelFile::Bytes packed;
  // Each step on a frame of its own; a step that fails ends the publish through its failure path.
  const auto step = [&publish](const std::function<void()>& work) {
    try {
      work();
      return true;
    } catch (const std::exception& failure) {
      HandleUploadFailCallback(failure, publish->failure);
      return false;
    }
  };
  // The project and its meta data are checked before they are used, so the later steps can rely on
  // both pointers.
  if (!step([&] {
        if (!publish->project) throw std::invalid_argument("There is no project to publish.");
        publish->metaData = publish->project->GetProjectMetaData(true);
        if (!publish->metaData) throw std::invalid_argument("The project has no project meta data.");
        LoadingScreenManager::HandleLoading(0.0f, serializingText);
        // Play, Edit, OnlyUsed, NoStandardAssets and NoDeveloperAssets.
        publish->project->Save(json, binary, static_cast<SerializeAttribute::Flag>(31));
        LoadingScreenManager::HandleLoading(0.25f, serializingText);
      }))
    co_return;
  co_await Platform::Engine::NextFrame();
  if (!step([&] {
        // Save has filled json and binary by now. They are locals of the coroutine and so survive
        // the wait between frames.
        packed = SharedLevelFile::Pack(SharedLevelFile::AsciiJson(json), binary);
        LoadingScreenManager::HandleLoading(0.5f, serializingText);
      }))
    co_return;
  co_await Platform::Engine::NextFrame();
  if (!step([&] {
        publish->compressed = SharedLevelFile::Compress(packed);
        LoadingScreenManager::HandleLoading(0.75f, serializingText);
      }))
    co_return;
  co_await Platform::Engine::NextFrame();

  const auto& metaData = *publish->metaData;
  const std::string identity = CognitoID();
  publish->levelKey = SharedLevelFile::LevelKey(identity, metaData.referenceName);
  publish->thumbnailKey = SharedLevelFile::ThumbnailKey(identity, metaData.referenceName);
  // The source wins if it is set, then the current user, then an empty name. An empty result from
  // any of them is published as "You".
  const std::string username = usernameSource ? usernameSource()
                               : TambleEngine::Network::UserManager::User
                                   ? TambleEngine::Network::UserManager::User->GetUserName()
                                   : "";
  // Must come after compression and after levelKey is set: the MD5 covers the compressed bytes, so
  // it can be compared with the stored file without unpacking it.
  publish->metadata = SharedLevelFile::MakeMetadata({
      .name = metaData.name,
      .levelKey = publish->levelKey,
      .appVersion = metaData.appVersion,
      .creator = identity,
      .username = username.empty() ? "You" : username,
      .projectType = metaData.projectType,
      .md5 = TambleEngine::Utility::FUtility::MD5::GenerateMD5Value(publish->compressed),
      .description = metaData.levelDescription,
      .eventID = metaData.eventID,
  });
  LoadingScreenManager::HandleLoading(0.0f, "Uploading Thumbnail... ");
  // The lambda holds its own share of the publish, since it may run after this coroutine and its
  // locals are gone.
  TriggerOrQueueCall([publish] { UploadThumbnail(publish); });
}
