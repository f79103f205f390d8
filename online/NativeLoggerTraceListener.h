// Routes the cloud client library's trace output into the game's log.
// Trace lines can carry request headers and bodies, so every secret
// (authorization headers, signatures, session and identity tokens, the
// identity cache's contents) is cut out before a line is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace TambleEngine::Network {

class NativeLoggerTraceListener {
public:
  enum class TraceEventType { Critical, Error, Warning, Information, Verbose };

  void Write(std::string_view text);
  void WriteLine(std::string_view text);
  // data[0] is the library's log message; data[1], when there, the failure.
  void TraceData(TraceEventType eventType, std::string_view source, int id, const std::vector<std::string>& data);

  // The text with every secret replaced by "***".
  static std::string Redact(std::string_view text);
  // Extra secrets to cut wherever they appear (the identity cache's token).
  static void AddSecret(std::string secret);
  static void ClearSecrets();
};

}  // namespace TambleEngine::Network
