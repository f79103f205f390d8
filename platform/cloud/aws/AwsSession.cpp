/*
 * Keeps one guest identity with its temporary keys, signs the services' requests with them, and
 * turns failed exchanges into error codes. A signed request first makes sure of the keys; when
 * they are missing or close to expiry they are fetched with unsigned identity calls, after a new
 * identity has been made if none is known. A key refused as expired is dropped, and the request is
 * sent once more. Two locks divide the work: fetching_ is held for a whole fetch and is taken
 * first, while mutex_ is held briefly around the identity, keys, expiry, secrets and change
 * handler, and not across network calls.
 */
#include "platform/cloud/aws/AwsSession.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace Platform::Cloud::Aws {
namespace {

using Json = nlohmann::json;

// The codes with which the services refuse a key that has expired.
bool IsExpiredKey(const CloudError& error) {
  return error.code == "ExpiredTokenException" || error.code == "ExpiredToken" || error.code == "TokenRefreshRequired";
}

// The part of an error type after its namespace ("...#Name") and before any
// address (REST "Name:http://...").
std::string ShortCode(std::string code) {
  // The namespace goes first, then everything from the first colon: "ns#NotFound:detail" becomes
  // "NotFound:detail" and then "NotFound". A code with neither mark is returned unchanged.
  if (const auto hash = code.rfind('#'); hash != std::string::npos) code = code.substr(hash + 1);
  if (const auto colon = code.find(':'); colon != std::string::npos) code = code.substr(0, colon);
  return code;
}

// A plain text search for the first element with exactly this tag, enough for the flat error
// documents of S3. Entities are not decoded, and a missing or unclosed element gives an empty
// string, which ErrorOf then replaces with a default.
std::string XmlElement(const std::string& body, const std::string& name) {
  const auto open = body.find("<" + name + ">");
  if (open == std::string::npos) return {};
  // The 2 covers the angle brackets: "<Code>" found at 10 has its text start at 10 + 4 + 2 = 16.
  const auto start = open + name.size() + 2;
  const auto close = body.find("</" + name + ">", start);
  return close == std::string::npos ? std::string() : body.substr(start, close - start);
}

// The fallback code for an answer that names none. Statuses from 500 up share one code, so 503
// gives "ServiceUnavailable", while an unlisted one such as 418 gives "HttpError".
std::string StatusCode(long status) {
  switch (status) {
    case 400: return "BadRequest";
    case 403: return "AccessDenied";
    case 404: return "NotFound";
    case 409: return "Conflict";
    case 429: return "Throttling";
    default: return status >= 500 ? "ServiceUnavailable" : "HttpError";
  }
}

}  // namespace

CloudError ErrorOf(const HttpResponse& response) {
  // Without a completed exchange there is no answer to read, so these cases return before the body
  // is looked at.
  switch (response.transport) {
    case HttpResponse::Transport::Unreachable: return {"NetworkUnavailable", networkUnavailable};
    case HttpResponse::Transport::TimedOut: return {"RequestTimeout", "The request timed out"};
    case HttpResponse::Transport::Certificate:
      return {"CertificateError", "The service's certificate could not be verified: " + response.transportError};
    case HttpResponse::Transport::Failed: return {"NetworkFailure", response.transportError};
    case HttpResponse::Transport::Done: break;
  }
  CloudError error;
  const Json json = Json::parse(response.body, nullptr, false);
  if (json.is_object()) {
    // The loops do not stop at the first match, so when several spellings are present the last one
    // listed wins.
    for (const char* key : {"__type", "code", "Code"})
      if (json.contains(key) && json[key].is_string()) error.code = ShortCode(json[key].get<std::string>());
    for (const char* key : {"message", "Message", "errorMessage"})
      if (json.contains(key) && json[key].is_string()) error.message = json[key].get<std::string>();
  } else if (response.body.find("<Error>") != std::string::npos) {
    error.code = XmlElement(response.body, "Code");
    error.message = XmlElement(response.body, "Message");
  }
  // Read after the body so that the header's error type takes precedence. What is still empty
  // afterwards comes from the status: a bare 404 gives "NotFound" and "HTTP status 404".
  if (const auto type = response.Header("x-amzn-errortype"); !type.empty()) error.code = ShortCode(type);
  if (error.code.empty()) error.code = StatusCode(response.status);
  if (error.message.empty()) error.message = "HTTP status " + std::to_string(response.status);
  return error;
}

AwsSession::AwsSession(AwsOptions options)
    : options_(std::move(options)),
      cache_(options_.dataFolder),
      workers_(std::make_unique<AwsWorkers>(options_.workers)) {
  // With role keys no guest identity is needed, so the cached one is not loaded.
  if (options_.roleKeys) return;
  if (const auto cached = cache_.Read()) identityId_ = cached->identityId;
}

// The workers go first, while the locks, keys and cache that their jobs use through the session
// still exist.
AwsSession::~AwsSession() { workers_.reset(); }

// An override that is present but empty counts as none. Trailing slashes are removed because
// callers append paths that begin with one: "host//" becomes "host", and "/" is then added once.
std::string AwsSession::Endpoint(const std::string& service) const {
  const auto found = options_.settings.endpoints.find(service);
  std::string address = found != options_.settings.endpoints.end() && !found->second.empty()
                            ? found->second
                            : "https://" + service + "." + options_.settings.region + ".amazonaws.com";
  while (address.ends_with('/')) address.pop_back();
  return address;
}

bool AwsSession::HasEndpointOverride(const std::string& service) const {
  const auto found = options_.settings.endpoints.find(service);
  return found != options_.settings.endpoints.end() && !found->second.empty();
}

// Answers from memory without any request. Unlike IdentityId, which returns an empty string, it
// reports an unknown identity as nullopt.
std::optional<std::string> AwsSession::CachedIdentityId() const {
  std::lock_guard lock(mutex_);
  if (identityId_.empty()) return std::nullopt;
  return identityId_;
}

std::string AwsSession::IdentityId() const {
  std::lock_guard lock(mutex_);
  return identityId_;
}

void AwsSession::SetIdentityChanged(IdentityService::IdentityChanged handler) {
  std::lock_guard lock(mutex_);
  identityChanged_ = std::move(handler);
}

// Expiry is judged by this clock, so one supplied in the options decides when keys are renewed.
std::chrono::system_clock::time_point AwsSession::Now() const {
  return options_.clock ? options_.clock() : std::chrono::system_clock::now();
}

std::string AwsSession::Redact(std::string text) const {
  std::lock_guard lock(mutex_);
  for (const auto& secret : secrets_) {
    // An empty string is found at every position, so searching for it would never end.
    if (secret.empty()) continue;
    // The search resumes behind the three asterisks just written, so the replacement is not
    // searched again.
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + 3))
      text.replace(at, secret.size(), "***");
  }
  return text;
}

// Redact takes mutex_ itself, so call this without holding it. The whole line is redacted, as a
// service's message may quote a key or token.
void AwsSession::LogFailure(const std::string& operation, const CloudError& error) const {
  Platform::Engine::Log::Write(Platform::Engine::Log::Type::Warning,
                               Redact("AWS " + operation + " failed: " + error.code + ": " + error.message));
}

// Secrets are only added, so keys that have since been replaced stay hidden in later log lines
// too. Takes mutex_, which is why FetchKeys calls it before locking.
void AwsSession::Remember(const SigningKeys& keys) {
  std::lock_guard lock(mutex_);
  for (const auto* secret : {&keys.accessKeyId, &keys.secretKey, &keys.sessionToken})
    if (!secret->empty()) secrets_.insert(*secret);
}

// The service name stays empty, which leaves the request unsigned: these are the calls that obtain
// the keys, so there is nothing to sign with yet.
HttpRequest AwsSession::IdentityRequest(const std::string& target, const std::string& body) const {
  HttpRequest request;
  request.url = Endpoint("cognito-identity") + "/";
  request.headers = {{"Content-Type", "application/x-amz-json-1.1"},
                     {"X-Amz-Target", "AWSCognitoIdentityService." + target}};
  request.body = body;
  request.region = options_.settings.region;
  return request;
}

CloudResult<std::string> AwsSession::NewIdentity(HttpConnection& connection) {
  if (options_.settings.identityPoolId.empty())
    return CloudResult<std::string>::Failure("InvalidParameterException", "No identity pool id is set");
  const auto response = connection.Perform(
      IdentityRequest("GetId", Json{{"IdentityPoolId", options_.settings.identityPoolId}}.dump()), nullptr);
  if (!response.Succeeded()) {
    const auto error = ErrorOf(response);
    return CloudResult<std::string>::Failure(error.code, error.message);
  }
  const Json json = Json::parse(response.body, nullptr, false);
  if (!json.is_object() || !json.contains("IdentityId") || !json["IdentityId"].is_string())
    return CloudResult<std::string>::Failure("InvalidResponse", "GetId answered without an identity id");
  const std::string id = json["IdentityId"].get<std::string>();
  // A failed write costs only the memory of this identity for the next start, so it is logged and
  // the id is used all the same. The session's own identityId_ is left alone here; FetchKeys sets
  // it once the keys have arrived.
  if (!cache_.Write({id, ""}))
    Platform::Engine::Log::Write(Platform::Engine::Log::Type::Warning, "AWS: the identity cache could not be written");
  return CloudResult<std::string>::Success(id);
}

// Expects the caller to hold fetching_, as EnsureKeys does, and not mutex_, which is taken in
// here. Stored keys change only on success; an error leaves the previous state in place.
std::optional<CloudError> AwsSession::FetchKeys(HttpConnection& connection) {
  if (options_.roleKeys) {
    // The role's keys last as long as the program that was started with them.
    Remember(*options_.roleKeys);
    std::lock_guard lock(mutex_);
    keys_ = *options_.roleKeys;
    // Far enough ahead that EnsureKeys does not find these keys close to expiry.
    expiry_ = std::chrono::system_clock::time_point::max() - std::chrono::hours(24);
    return std::nullopt;
  }
  std::string id = IdentityId();
  // Tells an identity made during this call from a remembered one. Only a remembered one may be
  // replaced, so a pool that refuses its own new guest causes an error and not a series of new
  // identities.
  bool fresh = false;
  if (id.empty()) {
    const auto made = NewIdentity(connection);
    if (!made.Ok()) return made.error;
    id = *made.value;
    fresh = true;
  }
  // The second round serves only the identity made after the first was refused. Any other failure
  // returns at once.
  for (int attempt = 0; attempt < 2; ++attempt) {
    const auto response =
        connection.Perform(IdentityRequest("GetCredentialsForIdentity", Json{{"IdentityId", id}}.dump()), nullptr);
    if (!response.Succeeded()) {
      auto error = ErrorOf(response);
      // A cached identity the pool does not know (any more) is replaced by a new guest, never reused.
      const bool unknown = error.code == "ResourceNotFoundException" || error.code == "NotAuthorizedException";
      if (!unknown || fresh) return error;
      const auto made = NewIdentity(connection);
      if (!made.Ok()) return made.error;
      id = *made.value;
      fresh = true;
      continue;
    }
    const Json json = Json::parse(response.body, nullptr, false);
    const Json* credentials = json.is_object() && json.contains("Credentials") ? &json["Credentials"] : nullptr;
    if (!credentials || !credentials->is_object() || !credentials->value("AccessKeyId", Json()).is_string() ||
        !credentials->value("SecretKey", Json()).is_string())
      return CloudError{"InvalidResponse", "GetCredentialsForIdentity answered without credentials"};
    SigningKeys keys{(*credentials)["AccessKeyId"].get<std::string>(), (*credentials)["SecretKey"].get<std::string>(),
                     credentials->value("SessionToken", std::string())};
    Remember(keys);
    // Expiration is in seconds since 1970 and may have a fraction, which is rounded down so that
    // the keys never seem to last longer than stated: 1700000000.9 counts as 1700000000. Without a
    // positive value they are taken to last one hour.
    const double expiration = credentials->value("Expiration", 0.0);
    std::string oldId;
    IdentityService::IdentityChanged changed;
    {
      // Identity, keys and expiry change under one lock, so no other thread sees new keys beside
      // the old identity.
      std::lock_guard lock(mutex_);
      oldId = identityId_;
      identityId_ = id;
      keys_ = std::move(keys);
      expiry_ = expiration > 0 ? std::chrono::system_clock::time_point(
                                     std::chrono::seconds(static_cast<long long>(std::floor(expiration))))
                               : Now() + std::chrono::hours(1);
      changed = identityChanged_;
    }
    // Called after mutex_ is released, so the handler may ask the session for its identity. It
    // runs on the fetching thread with fetching_ still held, so it must not wait for a signed
    // request. A first identity replaces nothing and is not reported.
    if (oldId != id && !oldId.empty() && changed) changed(oldId, id);
    return std::nullopt;
  }
  return CloudError{"NotAuthorizedException", "no credentials for the identity"};
}

std::optional<CloudError> AwsSession::Exchange::EnsureKeys() {
  // Held through the whole fetch: threads that find the keys stale together wait here, and those
  // that follow find the new keys in the check below instead of fetching again.
  std::lock_guard fetching(session_.fetching_);
  {
    std::lock_guard lock(session_.mutex_);
    // Keys are renewed while refreshMargin of their life remains, so that a request does not set
    // out with keys about to expire on the way.
    if (!session_.keys_.accessKeyId.empty() && session_.Now() + refreshMargin < session_.expiry_) return std::nullopt;
  }
  return session_.FetchKeys(connection_);
}

std::string AwsSession::Exchange::SessionToken() const {
  std::lock_guard lock(session_.mutex_);
  return session_.keys_.sessionToken;
}

// Sends the request at most twice. Unless it succeeds, the cause is written to failure if one is
// given; on success failure is left untouched.
HttpResponse AwsSession::Exchange::Signed(HttpRequest request, CloudError* failure) {
  request.region = session_.Settings().region;
  for (int attempt = 0;; ++attempt) {
    if (const auto error = EnsureKeys()) {
      if (failure) *failure = *error;
      HttpResponse none;
      // Nothing was sent, so the response carries no error text of its own. The cause is in
      // failure alone.
      none.transport = HttpResponse::Transport::Failed;
      return none;
    }
    // A copy, so that mutex_ is not held during the exchange and another thread may renew the keys
    // meanwhile.
    SigningKeys keys;
    {
      std::lock_guard lock(session_.mutex_);
      keys = session_.keys_;
    }
    auto response = connection_.Perform(request, &keys);
    // Only a completed exchange can carry the service's verdict on the key, and only the first
    // attempt is repeated: a second refusal is returned as an error instead of looping.
    if (attempt == 0 && !response.Succeeded() && response.transport == HttpResponse::Transport::Done &&
        IsExpiredKey(ErrorOf(response))) {
      std::lock_guard lock(session_.mutex_);
      // Empty keys make EnsureKeys fetch new ones on the next round, even if the stored expiry is
      // still ahead.
      session_.keys_ = {};
      continue;
    }
    if (failure && !response.Succeeded()) *failure = ErrorOf(response);
    return response;
  }
}

// For services that take every operation as a POST to the root path and name it in the target
// header, unlike the REST calls, where method and path tell what is wanted.
CloudResult<Json> JsonProtocolCall(AwsSession::Exchange& exchange, const std::string& service,
                                   const std::string& contentType, const std::string& target, const Json& body) {
  HttpRequest request;
  request.url = exchange.Session().Endpoint(service) + "/";
  request.service = service;
  request.headers = {{"Content-Type", contentType}, {"X-Amz-Target", target}};
  request.body = body.dump();
  CloudError error;
  const auto response = exchange.Signed(std::move(request), &error);
  if (!response.Succeeded()) return CloudResult<Json>::Failure(error.code, error.message);
  // An answer without a body counts as an empty object, so callers can read members with defaults.
  // A body that is not JSON becomes a failure, not an exception.
  Json answer = response.body.empty() ? Json::object() : Json::parse(response.body, nullptr, false);
  if (answer.is_discarded()) return CloudResult<Json>::Failure("InvalidResponse", "the answer is not JSON");
  return CloudResult<Json>::Success(std::move(answer));
}

}  // namespace Platform::Cloud::Aws
