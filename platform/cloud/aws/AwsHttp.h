// One HTTPS exchange with an AWS service over libcurl: the request as the
// service takes it, signed with SigV4 by libcurl when keys are given, and
// the answer with its status, lower-case headers and body, or the reason
// the exchange did not happen. Certificates are always verified.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Platform::Cloud::Aws {

// The temporary keys of the identity's guest role. Secret: never logged.
struct SigningKeys {
  std::string accessKeyId;
  std::string secretKey;
  std::string sessionToken;
};

struct HttpRequest {
  std::string method = "POST";
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;
  // The SigV4 service name ("dynamodb", "s3"...); empty: sent unsigned.
  std::string service;
  std::string region;
  long timeoutMs = 0;  // 0: only the connection and stall limits apply
  std::function<void(float)> uploadProgress;
};

struct HttpResponse {
  enum class Transport { Done, Unreachable, TimedOut, Certificate, Failed };
  Transport transport = Transport::Done;
  std::string transportError;
  long status = 0;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;

  bool Succeeded() const { return transport == Transport::Done && status >= 200 && status < 300; }
  std::string Header(const std::string& lowerName) const;
};

// One connection (a curl easy handle: its connections are kept and reused)
// for one thread at a time.
class HttpConnection {
public:
  HttpConnection();
  ~HttpConnection();
  HttpConnection(const HttpConnection&) = delete;
  HttpConnection& operator=(const HttpConnection&) = delete;

  HttpResponse Perform(const HttpRequest& request, const SigningKeys* keys);

private:
  void* handle_;
};

// Every byte but the unreserved ones (A-Z a-z 0-9 - _ . ~) as %XX.
std::string PercentEncode(std::string_view text);
// Each "/"-separated segment percent-encoded, the separators kept.
std::string EncodeKeyPath(std::string_view key);
std::string Sha256Hex(std::string_view bytes);

// The SigV4 headers ("Host", "X-Amz-Date", "Authorization") of a request
// signed at the time given ("YYYYMMDDTHHMMSSZ"). libcurl's own signing
// takes the path as it stands, where every service but S3 wants each
// segment encoded once more; requests whose path holds an escape (the
// dataset paths, with the ':' of pool and identity ids) are signed here.
std::vector<std::pair<std::string, std::string>> SigV4Headers(const HttpRequest& request, const SigningKeys& keys,
                                                              const std::string& amzDate);
// Whether libcurl's signing would not match the service's for this request.
bool NeedsOwnSigning(const HttpRequest& request);
std::string Base64Decode(std::string_view text);

}  // namespace Platform::Cloud::Aws
