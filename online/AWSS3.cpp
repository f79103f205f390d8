/*
 * Moves files to and from cloud storage through one queue with a limited number of running
 * transfers. QueueTransfer files a request and TriggerTransferQueue takes a slot, counted in
 * currentTransfers, and runs it; an upload is one put, while a download may first compare a local
 * copy by MD5 and skip the fetch. Each way a transfer ends must release its slot, then report to
 * the request, then trigger the queue again. A failed request puts itself back in the queue while
 * it has attempts left, so requests must be owned by a shared_ptr.
 */
#include "online/AWSS3.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>

#include "foundation/CachedFileList.h"
#include "foundation/Debug.h"
#include "foundation/ErrorExceptionInterface.h"
#include "foundation/FUtility.h"
#include "foundation/MD5.h"
#include "platform/engine/UriData.h"
#include "platform/engine/Routine.h"

namespace TambleEngine::Network {
namespace {

using Platform::Cloud::StorageService;
using Utility::FUtility;

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // The form of std::equal with both ends treats different lengths as unequal. The casts are
  // needed because toupper is undefined for negative char values.
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

std::string LastSegment(const std::string& address) {
  // "a/b/c.jpg" gives "c.jpg"; a text without a slash comes back whole.
  const auto slash = address.rfind('/');
  return slash == std::string::npos ? address : address.substr(slash + 1);
}

// Entity tags arrive in quotes, which would make a comparison with a bare MD5 fail. Only the two
// ends are trimmed, and a tag of nothing but quotes becomes empty.
std::string EntityTagMD5(std::string tag) {
  const auto trimmed = [](char c) { return c == '"' || c == '/'; };
  while (!tag.empty() && trimmed(tag.front())) tag.erase(tag.begin());
  while (!tag.empty() && trimmed(tag.back())) tag.pop_back();
  return tag;
}

// Both parameters are taken by value because the coroutine outlives the call that starts it; a
// reference could dangle by the time the pause ends.
Platform::Engine::Routine ExpireAfter(double seconds, std::function<void()> expire) {
  co_await Platform::Engine::RealSeconds(seconds);
  expire();
}

std::string ContentType(const std::string& key) {
  return key.ends_with(".jpg") ? "image/jpeg" : "application/octet-stream";
}

}  // namespace

AWSS3::S3TransferRequest::S3TransferRequest(std::string bucket, std::string pathInBucket, bool prioritize,
                                            std::function<void(float)> progressUpdate, FailureCallback failCallback,
                                            bool popupOnFailure, int attempts)
    : Bucket(std::move(bucket)),
      PathInBucket(std::move(pathInBucket)),
      ProgressUpdate(std::move(progressUpdate)),
      FailCallback(std::move(failCallback)),
      PopupOnFailure(popupOnFailure),
      Prioritize(prioritize),
      Attempts(attempts) {}

void AWSS3::S3TransferRequest::Transfer() {
  // QueueTransfer sets Manager, so a request has to be queued and not run directly.
  if (!Manager) {
    Debug::LogError(noManagerError);
    return;
  }
  Run(*Manager);
}

void AWSS3::S3TransferRequest::HandleFailure(const ErrorHandler::WrappedException& exception) {
  // Attempts counts the runs left, including the one that just failed: starting at 3, the first
  // two failures queue the request again and the third reports.
  --Attempts;
  if (Attempts > 0 && Manager) {
    // QueueTransfer may start the request at once, so the caller must have released the failed
    // run's slot before coming here.
    Manager->QueueTransfer(shared_from_this());
    return;
  }
  // Only a request with a FailCallback and no wish for a popup is answered directly. One without a
  // FailCallback goes to DoException even when PopupOnFailure is false.
  if (FailCallback && !PopupOnFailure) {
    FailCallback(exception);
    return;
  }
  const auto fatal = WrapFailure(transferFailedMessage, exception);
  // The interface gets the wrapped exception, the caller's FailCallback the inner one. Both are
  // captured by copy, so the lambda does not depend on this request staying alive.
  ErrorHandler::ErrorExceptionInterface::DoException(fatal, !FailCallback, [fail = FailCallback, inner = exception] {
    if (fail) fail(inner);
  });
}

AWSS3::DownloadRequest::DownloadRequest(std::string bucket, std::string pathInBucket, std::string localStoragePath,
                                        DownloadCallback callback, std::optional<std::string> md5, bool prioritize,
                                        std::function<void(float)> progressUpdate, FailureCallback failCallback,
                                        bool popupOnFailure, int attempts)
    : S3TransferRequest(std::move(bucket), std::move(pathInBucket), prioritize, std::move(progressUpdate),
                        std::move(failCallback), popupOnFailure, attempts),
      Callback(std::move(callback)),
      LocalStoragePath(std::move(localStoragePath)),
      MD5(std::move(md5)) {}

void AWSS3::DownloadRequest::Run(AWSS3& manager) {
  manager.DownloadObject(std::static_pointer_cast<DownloadRequest>(shared_from_this()));
}

AWSS3::UploadRequest::UploadRequest(std::string bucket, std::string pathInBucket, Bytes fileBytes,
                                    std::optional<Metadata> customMeta, UploadCallback callback, bool prioritize,
                                    std::function<void(float)> progressUpdate, FailureCallback failCallback,
                                    bool popupOnFailure, int attempts)
    : S3TransferRequest(std::move(bucket), std::move(pathInBucket), prioritize, std::move(progressUpdate),
                        std::move(failCallback), popupOnFailure, attempts),
      FileBytes(std::move(fileBytes)),
      CustomMeta(std::move(customMeta)),
      Callback(std::move(callback)) {}

void AWSS3::UploadRequest::Run(AWSS3& manager) {
  manager.UploadObject(std::static_pointer_cast<UploadRequest>(shared_from_this()));
}

AWSS3::AWSS3(StorageService& client, std::string bucket) : s3Client(client), storageBucket(std::move(bucket)) {}

void AWSS3::QueueTransfer(std::shared_ptr<S3TransferRequest> request) {
  request->Manager = this;
  // Prioritized requests go in at the front, so of several waiting ones the last queued runs
  // first; the rest keep their order.
  if (request->Prioritize) {
    transferRequestQueue.push_front(std::move(request));
  } else {
    transferRequestQueue.push_back(std::move(request));
  }
  TriggerTransferQueue();
}

void AWSS3::TriggerTransferQueue() {
  // One call starts at most one transfer, so each finished transfer has to call this again to keep
  // the queue moving.
  if (currentTransfers >= maxTransfersAtOnce || transferRequestQueue.empty()) return;
  auto request = std::move(transferRequestQueue.front());
  transferRequestQueue.pop_front();
  // The request is taken off the queue and its slot counted before it runs, because a download
  // whose local file is still valid can finish inside Transfer, releasing the slot and coming back
  // here.
  ++currentTransfers;
  request->Transfer();
}

// Wraps a reply so that it runs once at most, for whichever comes first: the storage's answer or
// the timeout. The two share one pending handle, and the later one finds it empty. Neither runs it
// once the AWSS3 object is gone, which is what lets the wrapped lambdas use this.
template <class Value>
Platform::Cloud::CloudReply<Value> AWSS3::WithTimeOut(Platform::Cloud::CloudReply<Value> handle) {
  auto pending = std::make_shared<Platform::Cloud::CloudReply<Value>>(std::move(handle));
  Platform::Cloud::CloudReply<Value> reply = [alive = Alive(),
                                              pending](const Platform::Cloud::CloudResult<Value>& result) {
    if (alive.expired() || !*pending) return;
    // The handle is emptied before it runs, so a second answer arriving meanwhile does nothing. It
    // also frees what the handle captured without waiting for the timer, which still holds
    // pending.
    const auto run = std::move(*pending);
    *pending = nullptr;
    run(result);
  };
  Platform::Engine::Routines::Start(ExpireAfter(requestTimeoutSeconds, [reply] {
    reply(Platform::Cloud::CloudResult<Value>::Failure("RequestTimeout",
                                                       "The storage did not answer within 20 seconds."));
  }));
  return reply;
}

void AWSS3::ReleaseSlot() { currentTransfers = std::max(0, currentTransfers - 1); }

std::string AWSS3::PublicAddress(const std::string& bucket, const std::string& key) const {
  // Only the key is escaped; the bucket is passed on as it is.
  return s3Client.PublicAddress(bucket, Platform::Engine::UriData::EscapePath(key));
}

// --- Uploads ---

void AWSS3::UploadObject(const std::shared_ptr<UploadRequest>& request) {
  StorageService::PutObject put;
  put.bucket = request->Bucket;
  put.key = request->PathInBucket;
  // The bytes are copied, not moved, because the same request may have to send them again on a
  // retry.
  put.bytes.assign(request->FileBytes.begin(), request->FileBytes.end());
  put.contentType = ContentType(request->PathInBucket);
  if (request->CustomMeta) put.metadata = *request->CustomMeta;
  put.access = request->PublicRead ? StorageService::Access::PublicRead : StorageService::Access::Private;
  const std::string address = PublicAddress(request->Bucket, request->PathInBucket);
  const std::string failure = "AWSS3.UploadObject: Failed upload (" + LastSegment(address) + ").";
  StorageService::Progress progress;
  // The lambda holds the request, which keeps it alive while progress is still being reported.
  if (request->ProgressUpdate) progress = [request](float done) { request->ProgressUpdate(done); };
  s3Client.Put(
      std::move(put),
      WithTimeOut<Platform::Cloud::Nothing>(
          [this, request, address, failure](const Platform::Cloud::CloudResult<Platform::Cloud::Nothing>& result) {
            // The slot is freed before the request hears anything, so a retry, or a transfer
            // queued from inside the callback, can start straight away.
            ReleaseSlot();
            if (!result.Ok()) {
              request->HandleFailure(WrapFailure(failure, result.error));
            } else {
              try {
                if (request->Callback) request->Callback(address);
              } catch (const std::exception& thrown) {
                // An exception from the caller's callback counts as a failed upload: it uses up an
                // attempt and, if some remain, the object is sent again.
                request->HandleFailure(WrapFailure(failure, thrown));
              }
            }
            TriggerTransferQueue();
          }),
      std::move(progress));
}

// --- Downloads ---

struct AWSS3::Download {
  std::shared_ptr<DownloadRequest> request;
  // Made anew for each run of the request. It keeps a slot from being given back twice when the
  // callback throws after the release, which would free a slot belonging to another transfer.
  bool released = false;
};

void AWSS3::DownloadObject(const std::shared_ptr<DownloadRequest>& request) {
  auto download = std::make_shared<Download>(Download{request});
  // The storage is asked for an MD5 only when there is a local file to judge and the caller gave
  // none. The answer is kept in the request, so a retry does not ask again.
  if (FUtility::FileExists(request->LocalStoragePath) && !request->MD5) {
    DownloadMD5(
        request,
        [this, download](const std::string& md5) {
          download->request->MD5 = md5;
          DownloadStep(download);
        },
        [this, download](const std::exception& failure) { FailDownload(download, failure, false); });
    return;
  }
  DownloadStep(download);
}

void AWSS3::DownloadStep(const std::shared_ptr<Download>& download) {
  const DownloadRequest& request = *download->request;
  try {
    if (FUtility::FileExists(request.LocalStoragePath)) {
      std::string recorded;
      // The check uses the MD5 recorded for the path and does not read the file. A file with no
      // record, or a different one, is deleted, so whatever is still there afterwards can be
      // delivered as it is.
      if (!FUtility::MD5::TryGetValue(request.LocalStoragePath, recorded) || !request.MD5 ||
          !EqualIgnoringCase(recorded, *request.MD5)) {
        FUtility::DeleteFile(request.LocalStoragePath);
      }
    }
  } catch (const std::exception& failure) {
    FailDownload(download, failure, false);
    return;
  }
  if (FUtility::FileExists(request.LocalStoragePath)) {
    DeliverDownload(download, false);
  } else {
    DownloadFile(download);
  }
}

void AWSS3::DownloadFile(const std::shared_ptr<Download>& download) {
  const DownloadRequest& request = *download->request;
  std::error_code ignored;
  // The error code form does not throw, for instance when the path has no parent folder.
  std::filesystem::create_directories(std::filesystem::path(request.LocalStoragePath).parent_path(), ignored);
  s3Client.GetToFile(
      request.Bucket, request.PathInBucket, request.LocalStoragePath,
      [this, alive = Alive(), download](const Platform::Cloud::CloudResult<StorageService::ObjectInfo>& result) {
        // This reply does not go through WithTimeOut, so it has to check for itself that the
        // manager still exists before using this.
        if (alive.expired()) return;
        if (!result.Ok()) {
          FailDownload(download, CloudErrorException(result.error), true);
          return;
        }
        DeliverDownload(download, true);
      });
}

void AWSS3::DeliverDownload(const std::shared_ptr<Download>& download, bool downloaded) {
  DownloadRequest& request = *download->request;
  try {
    const auto bytes = FUtility::ReadBinary(request.LocalStoragePath);
    if (!bytes) throw std::runtime_error("the local file cannot be read");
    const std::string actual = FUtility::MD5::GenerateMD5Value(*bytes);
    if (request.VerifyContent && request.MD5 && !EqualIgnoringCase(actual, *request.MD5))
      throw std::runtime_error("the file's MD5 " + actual + " is not the expected " + *request.MD5);
    // The expected MD5 is recorded when there is one, even if VerifyContent is off and the content
    // differs. The next DownloadStep then finds a match and does not fetch the file again.
    if (downloaded) FUtility::MD5::Update(request.LocalStoragePath, request.MD5 ? *request.MD5 : actual);
    FUtility::CachedFileList::Update(request.LocalStoragePath);
    ReleaseSlot();
    download->released = true;
    // An exception from the callback lands in the catch below, which deletes the local file and
    // counts the run as failed.
    if (request.Callback) request.Callback(*bytes, request.PathInBucket);
  } catch (const std::exception& failure) {
    FailDownload(download, failure, true);
    return;
  }
  TriggerTransferQueue();
}

void AWSS3::FailDownload(const std::shared_ptr<Download>& download, const std::exception& cause,
                         bool fileMayBeCorrupt) {
  DownloadRequest& request = *download->request;
  // A failed deletion is only logged, because the slot must still be released and the request
  // told.
  try {
    if (fileMayBeCorrupt && FUtility::FileExists(request.LocalStoragePath)) {
      Debug::LogWarning(request.LocalStoragePath +
                        " may be corrupted due to failed download. Remove it before trying again.");
      FUtility::DeleteFile(request.LocalStoragePath);
    }
  } catch (const std::exception& fault) {
    Debug::LogWarning(std::string("AWSS3.DownloadObject: ") + fault.what());
  }
  if (!download->released) ReleaseSlot();
  download->released = true;
  request.HandleFailure(
      WrapFailure("AWSS3.DownloadObject: Failed download object (" + FileName(request.LocalStoragePath) + ").", cause));
  TriggerTransferQueue();
}

void AWSS3::DownloadMD5(const std::shared_ptr<DownloadRequest>& request,
                        std::function<void(const std::string&)> callback, FailureCallback failure) {
  // The metadata request gets its own copy of the attempt count; its retries do not lower the
  // request's Attempts.
  GetObjectMetaData(
      request, request->Attempts,
      [callback = std::move(callback)](const StorageService::ObjectInfo& info) {
        callback(EntityTagMD5(info.entityTag));
      },
      std::move(failure));
}

void AWSS3::GetObjectMetaData(const std::shared_ptr<DownloadRequest>& request, int attempts,
                              std::function<void(const StorageService::ObjectInfo&)> callback,
                              FailureCallback failure) {
  s3Client.Head(request->Bucket, request->PathInBucket,
                WithTimeOut<StorageService::ObjectInfo>([this, request, attempts, callback = std::move(callback),
                                                         failure = std::move(failure)](const auto& result) {
                  if (result.Ok()) {
                    callback(*result.value);
                  } else if (attempts < 1) {
                    failure(WrapFailure("AWSS3.GetObjectMetaData: Failed download object meta data (" +
                                            FileName(request->LocalStoragePath) + ")!",
                                        result.error));
                  } else {
                    GetObjectMetaData(request, attempts - 1, callback, failure);
                  }
                }));
}

}  // namespace TambleEngine::Network
