/*
 * Masks secrets in trace text and hands the result to the debug log. WriteLine and TraceData both
 * pass text through Redact, which runs two fixed patterns and then the extra secrets gathered by
 * AddSecret. That list is shared by the whole process, so an added secret applies to later lines
 * until ClearSecrets empties it.
 */
#include "online/NativeLoggerTraceListener.h"

#include <regex>

#include "foundation/Debug.h"

namespace TambleEngine::Network {

namespace {

// A function-local static is built on first use, so callers do not depend on initialisation order.
std::vector<std::string>& Secrets() {
  static std::vector<std::string> secrets;
  return secrets;
}

}  // namespace

void NativeLoggerTraceListener::Write(std::string_view) {}

void NativeLoggerTraceListener::WriteLine(std::string_view text) { Debug::Log(Redact(text)); }

void NativeLoggerTraceListener::TraceData(TraceEventType eventType, std::string_view, int,
                                          const std::vector<std::string>& data) {
  const std::string message = data.empty() ? std::string() : Redact(data[0]);
  const bool hasFailure = data.size() > 1;
  switch (eventType) {
    case TraceEventType::Verbose:
      Debug::LogWarning(message);
      if (hasFailure) Debug::LogException(std::runtime_error(Redact(data[1])));
      break;
    case TraceEventType::Error:
      Debug::LogError(message);
      if (hasFailure) Debug::LogException(std::runtime_error(Redact(data[1])));
      break;
    default: Debug::Log(message); break;
  }
}

std::string NativeLoggerTraceListener::Redact(std::string_view text) {
  // Header lines ("Authorization: ...", "X-Amz-Security-Token: ...") lose
  // their whole value; query and JSON members lose theirs.
  static const std::regex header(
      R"(((?:authorization|x-amz-security-token|x-amz-signature|x-amz-credential|cookie|x-tamble-token)\s*[:=]\s*)[^\r\n]*)",
      std::regex::icase);
  static const std::regex member(
      R"(((?:"|\b)(?:token|sessiontoken|session_token|identitytoken|signature|x-amz-signature|x-amz-security-token|secretkey|secretaccesskey|accesskeyid|logins)(?:"\s*:\s*"|=))[^"&\s]*)",
      std::regex::icase);
  std::string result = std::regex_replace(std::string(text), header, "$1***");
  // $1 keeps the name and separator, so token=abc&x=1 becomes token=***&x=1.
  result = std::regex_replace(result, member, "$1***");
  for (const auto& secret : Secrets()) {
    if (secret.empty()) continue;
    // The search resumes past the three stars just written, so replaced text is not scanned again.
    for (auto at = result.find(secret); at != std::string::npos; at = result.find(secret, at + 3))
      result.replace(at, secret.size(), "***");
  }
  return result;
}

void NativeLoggerTraceListener::AddSecret(std::string secret) {
  // A shorter text is dropped silently; masking it could also cut ordinary words throughout the
  // log.
  if (secret.size() >= 8) Secrets().push_back(std::move(secret));
}

void NativeLoggerTraceListener::ClearSecrets() { Secrets().clear(); }

}  // namespace TambleEngine::Network
