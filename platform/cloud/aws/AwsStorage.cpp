// The Storage interface over S3's REST protocol: objects with "x-amz-meta-*"
// user metadata and a canned access rule, read into a file whole (never a
// partial file), their entity tag and metadata from HEAD.
#include <nlohmann/json.hpp>

#include "platform/cloud/aws/AwsServices.h"
#include "platform/engine/AtomicFile.h"

namespace Platform::Cloud::Aws {
namespace {

// Put adds this prefix to each metadata name and InfoOf cuts it off again, so a name sent as
// "x-amz-meta-level" is read back as "level". The match is case-sensitive: a header name that is
// not in lower case is not taken as metadata.
constexpr std::string_view metaPrefix = "x-amz-meta-";

StorageService::ObjectInfo InfoOf(const HttpResponse& response, std::int64_t bodySize) {
  StorageService::ObjectInfo info;
  const auto length = response.Header("content-length");
  // The header wins over bodySize because a HEAD answer has no body to measure. A header that does
  // not start with a number makes stoll throw, which AwsSession::Run catches and reports as
  // "InternalFailure".
  info.size = length.empty() ? bodySize : std::stoll(length);
  info.entityTag = response.Header("etag");
  info.contentType = response.Header("content-type");
  for (const auto& [name, value] : response.headers)
    if (name.starts_with(metaPrefix)) info.metadata[name.substr(metaPrefix.size())] = value;
  return info;
}

// HEAD answers carry no body: their status names the error.
CloudError StorageError(const HttpResponse& response) {
  // An answer with a body goes to ErrorOf, which reads the service's own code and message from it.
  // Without a body only 404 and 403 get a name here; another status, such as 500, also falls
  // through to ErrorOf.
  if (response.transport == HttpResponse::Transport::Done && response.body.empty()) {
    if (response.status == 404) return {"NoSuchKey", "The specified key does not exist."};
    if (response.status == 403) return {"AccessDenied", "Access Denied"};
  }
  return ErrorOf(response);
}

// The service's answer, or why no answer came (`failure`: the connection or the identity's keys).
template <class Value>
CloudResult<Value> Failed(const HttpResponse& response, const CloudError& failure) {
  const auto error = response.transport == HttpResponse::Transport::Done ? StorageError(response) : failure;
  return CloudResult<Value>::Failure(error.code, error.message);
}

HttpRequest StorageRequest(const char* method, std::string url) {
  HttpRequest request;
  request.method = method;
  request.url = std::move(url);
  request.service = "s3";
  request.timeoutMs = AwsStorage::timeoutMs;
  return request;
}

// Sends the signed request from a worker; `answer` reads a successful response.
template <class Value>
void Send(AwsSession& session, const char* operation, HttpRequest request,
          std::function<CloudResult<Value>(const HttpResponse&)> answer, CloudReply<Value> reply) {
  // The request and the reader are moved into the closure, so nothing refers to the caller's
  // arguments once Send has returned. Both the sending and `answer` run on the worker, so a reader
  // must not touch state that belongs to the main thread; only `reply` arrives there.
  session.Run<Value>(
      operation,
      [request = std::move(request), answer = std::move(answer)](AwsSession::Exchange& exchange) {
        CloudError failure;
        const auto response = exchange.Signed(request, &failure);
        if (!response.Succeeded()) return Failed<Value>(response, failure);
        return answer(response);
      },
      std::move(reply));
}

// For operations whose success status is the whole answer; the body is not looked at.
CloudResult<Nothing> Stored(const HttpResponse&) { return CloudResult<Nothing>::Success({}); }

}  // namespace

std::string AwsStorage::ObjectUrl(const std::string& bucket, const std::string& key) const {
  // With an override the bucket is a path segment, so one host name serves all buckets. Without it
  // the bucket becomes part of the host name and is not encoded, so it must be valid there as it
  // stands.
  if (session_->HasEndpointOverride("s3"))
    return session_->Endpoint("s3") + "/" + PercentEncode(bucket) + "/" + EncodeKeyPath(key);
  return "https://" + bucket + ".s3." + session_->Settings().region + ".amazonaws.com/" + EncodeKeyPath(key);
}

std::string AwsStorage::PublicAddress(const std::string& bucket, const std::string& key) const {
  const auto& base = session_->Settings().publicBaseUrl;
  // The bucket does not appear in this address, so publicBaseUrl must already lead to the bucket's
  // content. The slash is added only when missing: a base ending in "files" and one ending in
  // "files/" give the same result.
  if (!base.empty()) return base + (base.ends_with('/') ? "" : "/") + EncodeKeyPath(key);
  return ObjectUrl(bucket, key);
}

void AwsStorage::Put(PutObject request, CloudReply<Nothing> reply, Progress progress) {
  HttpRequest put = StorageRequest("PUT", ObjectUrl(request.bucket, request.key));
  put.headers = {{"Content-Type", request.contentType.empty() ? "application/octet-stream" : request.contentType},
                 {"x-amz-acl", request.access == Access::PublicRead ? "public-read" : "private"}};
  // A deployed bucket grants public reads by this tag, which only the cloud's own role may set.
  if (request.access == Access::PublicRead) put.headers.emplace_back("x-amz-tagging", "published=true");
  for (const auto& [name, value] : request.metadata) put.headers.emplace_back(std::string(metaPrefix) + name, value);
  put.body = std::move(request.bytes);
  std::function<void(float)> report;
  // The upload runs on a worker, so each step is posted to the main thread rather than calling
  // `progress` directly. Without a `progress` the report stays empty, which is why it is tested
  // again before the final call.
  if (progress)
    report = [progress](float done) {
      Platform::Engine::MainThreadDispatcher::Post([progress, done] { progress(done); });
    };
  put.uploadProgress = report;
  Send<Nothing>(
      *session_, "S3.PutObject", std::move(put),
      [report](const HttpResponse&) {
        // Reached only after a successful answer, so a failed upload gets no closing 1.0 from
        // here. It is posted before Run posts the reply.
        if (report) report(1.0f);
        return CloudResult<Nothing>::Success({});
      },
      std::move(reply));
}

void AwsStorage::GetToFile(const std::string& bucket, const std::string& key, const std::filesystem::path& file,
                           CloudReply<ObjectInfo> reply, Progress) {
  Send<ObjectInfo>(
      *session_, "S3.GetObject", StorageRequest("GET", ObjectUrl(bucket, key)),
      [file](const HttpResponse& response) {
        // The whole object is held in response.body until this write. The write happens on the
        // worker, so a slow disk does not hold up the main thread, and a failed write becomes a
        // failed reply although the download itself succeeded.
        std::string error;
        // Written whole or not at all: a failed download leaves no partial file.
        if (!Platform::Engine::AtomicFile::Write(file, response.body, &error))
          return CloudResult<ObjectInfo>::Failure("InternalFailure", "the download could not be stored: " + error);
        return CloudResult<ObjectInfo>::Success(InfoOf(response, static_cast<std::int64_t>(response.body.size())));
      },
      std::move(reply));
}

void AwsStorage::Head(const std::string& bucket, const std::string& key, CloudReply<ObjectInfo> reply) {
  // The 0 is only the size to fall back on when the answer has no content-length, so a size of 0
  // can mean an empty object or an unknown length.
  Send<ObjectInfo>(
      *session_, "S3.HeadObject", StorageRequest("HEAD", ObjectUrl(bucket, key)),
      [](const HttpResponse& response) { return CloudResult<ObjectInfo>::Success(InfoOf(response, 0)); },
      std::move(reply));
}

// S3 also reports success for a key that does not exist, so the reply does not tell whether there
// was an object to delete.
void AwsStorage::Delete(const std::string& bucket, const std::string& key, CloudReply<Nothing> reply) {
  Send<Nothing>(*session_, "S3.DeleteObject", StorageRequest("DELETE", ObjectUrl(bucket, key)), Stored,
                std::move(reply));
}

void AwsStorage::CreateBucket(const std::string& bucket, CloudReply<Nothing> reply) {
  // The address of the bucket itself, with no key. It makes the same choice between path and host
  // name as ObjectUrl, and the two must stay in step or objects would be looked for somewhere
  // other than where the bucket was made.
  HttpRequest create =
      StorageRequest("PUT", session_->HasEndpointOverride("s3")
                                ? session_->Endpoint("s3") + "/" + PercentEncode(bucket)
                                : "https://" + bucket + ".s3." + session_->Settings().region + ".amazonaws.com/");
  create.headers = {{"Content-Type", "application/xml"}};
  create.body = "<CreateBucketConfiguration xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\"><LocationConstraint>" +
                session_->Settings().region + "</LocationConstraint></CreateBucketConfiguration>";
  Send<Nothing>(*session_, "S3.CreateBucket", std::move(create), Stored, std::move(reply));
}

}  // namespace Platform::Cloud::Aws
