// The storage transfers of the player's files: uploads of levels,
// thumbnails and logs, downloads into local files that are reused while
// their recorded MD5 matches. Every transfer passes one queue that runs at
// most three at once, prioritised requests first; a failed transfer is
// queued again until its attempts are used up, then ends in its failure
// callback or the error dialog. Made on the identity's credentials by the
// service set-up. Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "online/CloudFailures.h"
#include "platform/cloud/StorageService.h"

namespace TambleEngine::Network {

class AWSS3 {
public:
  static constexpr int maxTransfersAtOnce = 3;
  // The time-out of one request to the service; a late answer is dropped.
  static constexpr double requestTimeoutSeconds = 20.0;
  static constexpr const char* noManagerError =
      "AWSS3 Request - Tried to initiate a transfer without an instance of AWSS3 set in request.";
  static constexpr const char* transferFailedMessage = "Network data transfer failed.";

  using Bytes = std::vector<std::uint8_t>;
  using Metadata = Platform::Cloud::StorageService::Metadata;

  class S3TransferRequest : public std::enable_shared_from_this<S3TransferRequest> {
  public:
    S3TransferRequest(std::string bucket, std::string pathInBucket, bool prioritize,
                      std::function<void(float)> progressUpdate, FailureCallback failCallback, bool popupOnFailure,
                      int attempts);
    virtual ~S3TransferRequest() = default;

    // One try of the transfer through Manager.
    void Transfer();
    // Queues the request again while attempts are left, else ends it.
    void HandleFailure(const ErrorHandler::WrappedException& exception);

    std::string Bucket;
    std::string PathInBucket;
    std::function<void(float)> ProgressUpdate;
    FailureCallback FailCallback;
    bool PopupOnFailure = true;
    bool Prioritize = false;
    int Attempts = 3;
    AWSS3* Manager = nullptr;

  protected:
    virtual void Run(AWSS3& manager) = 0;
  };

  class DownloadRequest final : public S3TransferRequest {
  public:
    using DownloadCallback = std::function<void(const Bytes& bytes, const std::string& pathInBucket)>;
    DownloadRequest(std::string bucket, std::string pathInBucket, std::string localStoragePath,
                    DownloadCallback callback, std::optional<std::string> md5 = std::nullopt, bool prioritize = false,
                    std::function<void(float)> progressUpdate = {}, FailureCallback failCallback = {},
                    bool popupOnFailure = true, int attempts = 3);

    DownloadCallback Callback;
    std::string LocalStoragePath;
    std::optional<std::string> MD5;
    // The expected MD5 is that of the file's bytes (a level file), not a
    // cache tag (a thumbnail tagged with its level's MD5): a reused or
    // downloaded file whose bytes differ is deleted and counts as a failed
    // attempt.
    bool VerifyContent = false;

  private:
    void Run(AWSS3& manager) override;
  };

  class UploadRequest final : public S3TransferRequest {
  public:
    using UploadCallback = std::function<void(const std::string& publicAddress)>;
    UploadRequest(std::string bucket, std::string pathInBucket, Bytes fileBytes, std::optional<Metadata> customMeta,
                  UploadCallback callback, bool prioritize = false, std::function<void(float)> progressUpdate = {},
                  FailureCallback failCallback = {}, bool popupOnFailure = true, int attempts = 3);

    Bytes FileBytes;
    std::optional<Metadata> CustomMeta;
    UploadCallback Callback;
    // Levels and thumbnails are stored public-read; logs stay private.
    bool PublicRead = true;

  private:
    void Run(AWSS3& manager) override;
  };

  // The bucket is the configured storage bucket that every request of the
  // game's operations names.
  AWSS3(Platform::Cloud::StorageService& s3Client, std::string storageBucket);

  const std::string& StorageBucket() const { return storageBucket; }

  // The one entry for callers: queues the request and starts what fits.
  void QueueTransfer(std::shared_ptr<S3TransferRequest> request);
  // Starts the first waiting request when a slot is free.
  void TriggerTransferQueue();

  void UploadObject(const std::shared_ptr<UploadRequest>& request);
  void DownloadObject(const std::shared_ptr<DownloadRequest>& request);
  // The object's entity tag without its quotes and slashes.
  void DownloadMD5(const std::shared_ptr<DownloadRequest>& request, std::function<void(const std::string&)> callback,
                   FailureCallback failure);
  // At most attempts + 1 metadata requests, one after the other.
  void GetObjectMetaData(const std::shared_ptr<DownloadRequest>& request, int attempts,
                         std::function<void(const Platform::Cloud::StorageService::ObjectInfo&)> callback,
                         FailureCallback failure);

  // The address of a stored object: the service's public address with each
  // "/"-separated segment of the key percent-escaped.
  std::string PublicAddress(const std::string& bucket, const std::string& key) const;

  int CurrentTransfers() const { return currentTransfers; }
  std::size_t WaitingTransfers() const { return transferRequestQueue.size(); }

private:
  struct Download;
  void ReleaseSlot();
  void DownloadStep(const std::shared_ptr<Download>& download);
  void DownloadFile(const std::shared_ptr<Download>& download);
  void DeliverDownload(const std::shared_ptr<Download>& download, bool downloaded);
  void FailDownload(const std::shared_ptr<Download>& download, const std::exception& cause, bool fileMayBeCorrupt);

  // Answers that arrive after the instance is gone are dropped.
  std::weak_ptr<const int> Alive() const { return lifetime; }
  // The reply at most once: the service's answer, or the time-out's failure
  // once requestTimeoutSeconds of real time have passed without one.
  template <class Value>
  Platform::Cloud::CloudReply<Value> WithTimeOut(Platform::Cloud::CloudReply<Value> handle);

  Platform::Cloud::StorageService& s3Client;
  std::string storageBucket;
  std::shared_ptr<const int> lifetime = std::make_shared<const int>(0);
  std::deque<std::shared_ptr<S3TransferRequest>> transferRequestQueue;
  int currentTransfers = 0;
};

}  // namespace TambleEngine::Network
