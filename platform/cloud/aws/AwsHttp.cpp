/*
 * Sends HTTP requests through libcurl and signs those meant for AWS with Signature Version 4.
 * Perform sets up a reused curl handle from the request, and the callbacks fill the response
 * through an Exchange; transport failures are reported in that response, not thrown. Signing goes
 * one of two ways: libcurl does it, or, when NeedsOwnSigning finds escapes in the path,
 * SigV4Headers builds the headers from the hash helpers here. The encoders prepare text and keys
 * for use in addresses.
 */
#include "platform/cloud/aws/AwsHttp.h"

#include <curl/curl.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <ctime>

#include <algorithm>
#include <cctype>
#include <memory>
#include <mutex>
#include <stdexcept>

namespace Platform::Cloud::Aws {
namespace {

// How long a connection may take, and how long a transfer may stall, before
// the request counts as failed: no request waits for ever.
constexpr long connectTimeoutMs = 10'000;
constexpr long stallSeconds = 60;

// libcurl's global setup has to come before the first handle. call_once keeps connections made on
// several threads from running it twice.
void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The lambda takes unsigned char because std::tolower is undefined for negative values.
std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Header lines arrive from libcurl with their line ending, which this removes along with the
// blanks. Text of blanks alone gives an empty string.
std::string Trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  return std::string(text.substr(first, last - first + 1));
}

// What the curl callbacks receive as their user pointer. It points at Perform's local response and
// the caller's request, so it is valid only while the transfer runs.
struct Exchange {
  HttpResponse* response;
  const HttpRequest* request;
};

// Called once per received chunk, hence the append. Returning any other number than the bytes
// given would make libcurl abort the transfer.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  static_cast<Exchange*>(user)->response->body.append(data, size * count);
  return size * count;
}

// The line is not zero-terminated, so its length comes from the arguments. When a header is
// repeated, the last value stays.
size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto& response = *static_cast<Exchange*>(user)->response;
  const std::string_view line(data, size * count);
  // A new status line (after a redirect or a "100 Continue") starts the headers anew.
  if (line.starts_with("HTTP/")) response.headers.clear();
  // Only the first colon splits, so a value may hold colons itself. The blank line that ends the
  // headers has none and is skipped.
  const auto colon = line.find(':');
  if (colon != std::string_view::npos)
    response.headers[Lower(std::string(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
  return size * count;
}

// libcurl also calls this while the upload size is still 0, which would divide by zero. Returning
// anything but 0 would cancel the transfer.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t uploadTotal, curl_off_t uploaded) {
  const auto& request = *static_cast<Exchange*>(user)->request;
  if (request.uploadProgress && uploadTotal > 0)
    request.uploadProgress(static_cast<float>(uploaded) / static_cast<float>(uploadTotal));
  return 0;
}

// Sorts curl's codes into network faults, timeouts and certificate faults; a code not listed
// counts as Failed.
HttpResponse::Transport TransportOf(CURLcode code) {
  switch (code) {
    case CURLE_OK: return HttpResponse::Transport::Done;
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING: return HttpResponse::Transport::Unreachable;
    case CURLE_OPERATION_TIMEDOUT: return HttpResponse::Transport::TimedOut;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE: return HttpResponse::Transport::Certificate;
    default: return HttpResponse::Transport::Failed;
  }
}

// Reading the bytes as unsigned keeps both indexes within 0 to 15: the byte 0xAF gives "af".
// Signature Version 4 needs the lower case.
std::string Hex(std::string_view bytes) {
  static constexpr char hex[] = "0123456789abcdef";
  std::string text;
  for (const unsigned char c : bytes) {
    text += hex[c >> 4];
    text += hex[c & 15];
  }
  return text;
}

using HeaderList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

}  // namespace

// The match is exact, and OnHeader stores names in lower case, so a name with capitals finds
// nothing. A missing header and an empty one look the same.
std::string HttpResponse::Header(const std::string& lowerName) const {
  const auto found = headers.find(lowerName);
  return found == headers.end() ? std::string() : found->second;
}

HttpConnection::HttpConnection() {
  GlobalInit();
  handle_ = curl_easy_init();
  if (!handle_) throw std::runtime_error("libcurl could not make a connection handle");
}

HttpConnection::~HttpConnection() { curl_easy_cleanup(static_cast<CURL*>(handle_)); }

// Blocks until the transfer ends. The handle is shared by all calls on this object, so only one
// may run at a time. Null keys or an empty service name send the request unsigned. An HTTP error
// such as 404 still counts as Done, so callers must look at the status as well.
HttpResponse HttpConnection::Perform(const HttpRequest& request, const SigningKeys* keys) {
  CURL* curl = static_cast<CURL*>(handle_);
  // A reset keeps the handle's open connections for the next request.
  curl_easy_reset(curl);
  HttpResponse response;
  Exchange exchange{&response, &request};

  HeaderList headers(nullptr, &curl_slist_free_all);
  // Appending may return a new list head, so the old pointer is released first; otherwise reset
  // would free the list that was just extended.
  auto add = [&](const std::string& line) { headers.reset(curl_slist_append(headers.release(), line.c_str())); };
  for (const auto& [name, value] : request.headers) add(name + ": " + value);
  // No "100 Continue" round trip: the services answer at once.
  add("Expect:");
  std::string sigv4;
  if (keys && !request.service.empty() && NeedsOwnSigning(request)) {
    // Eight digits, "T", six digits and "Z" make 16 characters, plus the terminating zero.
    char stamp[17];
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    for (const auto& [name, value] : SigV4Headers(request, *keys, stamp)) add(name + ": " + value);
  } else if (keys && !request.service.empty()) {
    if (!keys->sessionToken.empty()) add("X-Amz-Security-Token: " + keys->sessionToken);
    // S3 requires the body's hash as a header of its own.
    if (request.service == "s3") add("x-amz-content-sha256: " + Sha256Hex(request.body));
    // Naming region and service here spares libcurl from deriving them from the host name, which
    // fails for hosts not named in the AWS way.
    sigv4 = "aws:amz:" + request.region + ":" + request.service;
    curl_easy_setopt(curl, CURLOPT_AWS_SIGV4, sigv4.c_str());
    // libcurl's signing takes the key pair through the user name and password options.
    curl_easy_setopt(curl, CURLOPT_USERNAME, keys->accessKeyId.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, keys->secretKey.c_str());
  }

  char detail[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, detail);
  curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
  // Any other scheme, such as file, is refused.
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  // Keeps libcurl from using signals for timeouts, which do not suit a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  // The value 2 demands that the certificate names the host asked for.
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // Servers on this machine are reached directly even when the environment sets a proxy.
  curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, connectTimeoutMs);
  // With the next option, fails a transfer that stays below 1 byte per second for 60 seconds. A
  // slow one that keeps moving goes on, unless the request sets its own timeout.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, stallSeconds);
  if (request.timeoutMs > 0) curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeoutMs);

  if (request.method == "HEAD") {
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  } else if (request.method == "GET") {
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
  } else if (request.method == "DELETE" && request.body.empty()) {
    // No body, so no content type of libcurl's own making either.
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
  } else {
    // The body goes as post fields so that the signature covers it.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    // libcurl keeps this pointer without copying, so the body must stay unchanged until the
    // transfer ends. The explicit size lets it contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    // Post fields imply POST; for PUT and the like only the method's name is replaced.
    if (request.method != "POST") curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }
  // The list is not copied either, so `headers` has to live past curl_easy_perform.
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers.get());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &exchange);
  curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &OnHeader);
  curl_easy_setopt(curl, CURLOPT_HEADERDATA, &exchange);
  if (request.uploadProgress) {
    // libcurl leaves progress calls off by default.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &OnProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &exchange);
  }

  const CURLcode code = curl_easy_perform(curl);
  response.transport = TransportOf(code);
  if (code != CURLE_OK) {
    // The buffer holds the more exact message when libcurl wrote one; otherwise the code's general
    // text is used.
    response.transportError = detail[0] ? detail : curl_easy_strerror(code);
    return response;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
  return response;
}

// Works byte by byte, so UTF-8 characters become several escapes. A space gives "%20" and a slash
// "%2F", which is why whole keys go through EncodeKeyPath.
std::string PercentEncode(std::string_view text) {
  static constexpr char hex[] = "0123456789ABCDEF";
  std::string encoded;
  encoded.reserve(text.size());
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += hex[c >> 4];
      encoded += hex[c & 15];
    }
  }
  return encoded;
}

// Encodes the parts between slashes and keeps the slashes: "a b/c" gives "a%20b/c". Empty parts
// are kept too, so the key's structure does not change.
std::string EncodeKeyPath(std::string_view key) {
  std::string encoded;
  for (std::size_t start = 0;;) {
    const auto slash = key.find('/', start);
    encoded += PercentEncode(key.substr(start, slash == std::string_view::npos ? key.npos : slash - start));
    if (slash == std::string_view::npos) return encoded;
    encoded += '/';
    start = slash + 1;
  }
}

namespace {

struct UrlParts {
  std::string host;  // with the port when the address names one
  std::string path;
  std::string query;
};

UrlParts Split(const std::string& url) {
  UrlParts parts;
  const auto scheme = url.find("://");
  const auto hostStart = scheme == std::string::npos ? 0 : scheme + 3;
  // Starts behind "://" so that the scheme's slashes are not taken for the path. A "?" can end the
  // host as well, and the path then becomes "/".
  const auto pathStart = url.find_first_of("/?", hostStart);
  parts.host = url.substr(hostStart, pathStart == std::string::npos ? std::string::npos : pathStart - hostStart);
  if (pathStart == std::string::npos) {
    parts.path = "/";
    return parts;
  }
  const auto queryStart = url.find('?', pathStart);
  parts.path = url.substr(pathStart, queryStart == std::string::npos ? std::string::npos : queryStart - pathStart);
  if (parts.path.empty()) parts.path = "/";
  if (queryStart != std::string::npos) parts.query = url.substr(queryStart + 1);
  return parts;
}

// Returns the 32 raw bytes, not hex, because each result serves as the key of the next step in
// SigV4Headers.
std::string Hmac(std::string_view key, std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), digest, &length);
  return std::string(reinterpret_cast<const char*>(digest), length);
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  return Hex(std::string_view(reinterpret_cast<const char*>(digest), length));
}

// Outside S3, Signature Version 4 signs the path with its segments encoded a second time. That
// changes only paths that already hold a "%", so the others can be left to libcurl.
bool NeedsOwnSigning(const HttpRequest& request) {
  return request.service != "s3" && Split(request.url).path.find('%') != std::string::npos;
}

// Writes the request in canonical form, hashes it and signs the hash with a key derived from the
// secret. The returned headers must be sent as they are, since the signature covers them. amzDate
// needs the form Perform makes, as its first eight characters serve as the date.
std::vector<std::pair<std::string, std::string>> SigV4Headers(const HttpRequest& request, const SigningKeys& keys,
                                                              const std::string& amzDate) {
  const UrlParts url = Split(request.url);
  std::vector<std::pair<std::string, std::string>> added = {{"Host", url.host}, {"X-Amz-Date", amzDate}};
  if (!keys.sessionToken.empty()) added.emplace_back("X-Amz-Security-Token", keys.sessionToken);

  // Every segment once more encoded: the path as sent is already encoded once.
  std::string canonicalPath;
  // Starts behind the leading slash; "/a%3Ab/c" becomes "/a%253Ab/c". The `<=` adds the empty last
  // segment, so a final slash is kept.
  for (std::size_t start = 1; start <= url.path.size();) {
    const auto slash = url.path.find('/', start);
    const auto end = slash == std::string::npos ? url.path.size() : slash;
    canonicalPath += "/" + PercentEncode(std::string_view(url.path).substr(start, end - start));
    start = end + 1;
  }
  if (canonicalPath.empty()) canonicalPath = "/";
  // The query's pairs as sent (their parts already encoded), in order of name.
  std::vector<std::string> pairs;
  for (std::size_t start = 0; start < url.query.size();) {
    const auto amp = url.query.find('&', start);
    std::string pair = url.query.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
    // The canonical form wants a "=" even without a value, so "acl" becomes "acl=". An empty
    // piece, as in "a=1&&b=2", turns into "=" and is dropped by the next line.
    if (pair.find('=') == std::string::npos) pair += '=';
    if (pair != "=") pairs.push_back(std::move(pair));
    start = amp == std::string::npos ? url.query.size() : amp + 1;
  }
  std::sort(pairs.begin(), pairs.end());
  std::string canonicalQuery;
  for (const auto& pair : pairs) canonicalQuery += (canonicalQuery.empty() ? "" : "&") + pair;

  // The map yields the names in sorted order, which the canonical form requires for both the
  // header block and the list of names.
  std::map<std::string, std::string> signedHeaders;
  for (const auto& [name, value] : request.headers) {
    const std::string lower = Lower(name);
    // Headers outside this choice are sent but not signed.
    if (lower == "content-type" || lower.starts_with("x-amz-")) signedHeaders[lower] = Trim(value);
  }
  // Comes second so that the values added here win over request headers of the same name.
  for (const auto& [name, value] : added) signedHeaders[Lower(name)] = Trim(value);
  std::string canonicalHeaders;
  std::string names;
  for (const auto& [name, value] : signedHeaders) {
    canonicalHeaders += name + ":" + value + "\n";
    names += (names.empty() ? "" : ";") + name;
  }
  // The header block already ends in a newline, so the one added after it makes the blank line the
  // format demands.
  const std::string canonical = request.method + "\n" + canonicalPath + "\n" + canonicalQuery + "\n" +
                                canonicalHeaders + "\n" + names + "\n" + Sha256Hex(request.body);
  const std::string date = amzDate.substr(0, 8);
  const std::string scope = date + "/" + request.region + "/" + request.service + "/aws4_request";
  const std::string toSign = "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope + "\n" + Sha256Hex(canonical);
  // Chains date, region and service into the key, so it fits only the scope named in `toSign` and
  // in the credential.
  const std::string key =
      Hmac(Hmac(Hmac(Hmac("AWS4" + keys.secretKey, date), request.region), request.service), "aws4_request");
  added.emplace_back("Authorization", "AWS4-HMAC-SHA256 Credential=" + keys.accessKeyId + "/" + scope +
                                          ", SignedHeaders=" + names + ", Signature=" + Hex(Hmac(key, toSign)));
  return added;
}

// Skips white space, so wrapped text decodes too. Malformed and empty input both give an empty
// string, which callers cannot tell apart.
std::string Base64Decode(std::string_view text) {
  std::string clean;
  for (const char c : text)
    if (!std::isspace(static_cast<unsigned char>(c))) clean += c;
  if (clean.empty() || clean.size() % 4 != 0) return {};
  std::string bytes(clean.size() / 4 * 3, '\0');
  const int written =
      EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                      reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
  if (written < 0) return {};
  // EVP_DecodeBlock counts the padding as bytes.
  std::size_t size = static_cast<std::size_t>(written);
  // "TQ==" is counted as 3 bytes, and taking off 2 leaves "M"; "TWE=" loses 1 and leaves "Ma".
  if (clean.ends_with("=="))
    size -= 2;
  else if (clean.ends_with("="))
    size -= 1;
  bytes.resize(size);
  return bytes;
}

}  // namespace Platform::Cloud::Aws
