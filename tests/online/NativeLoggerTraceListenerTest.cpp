/*
 * Checks which kind of engine log entry a trace event turns into, and that secrets are cut out of
 * a line before it is logged. Some secrets are recognised by the text around them, others by
 * having been registered with AddSecret. The registered ones are static and outlast a listener, so
 * the test that adds one clears them before and after.
 */
#include "online/NativeLoggerTraceListener.h"

#include <gtest/gtest.h>

#include "online/support/EngineLogCapture.h"

namespace {

using TambleEngine::Network::NativeLoggerTraceListener;
using Type = TestSupport::EngineLogCapture::Type;

// Verbose events land as warnings and Information as plain log lines. The second data item is
// logged apart from the first as an exception, whatever the event type; plain Write logs nothing.
TEST(NativeLoggerTraceListener, RoutesByEventType) {
  TestSupport::EngineLogCapture log;
  NativeLoggerTraceListener listener;
  listener.Write("ignored text");
  listener.WriteLine("a line");
  listener.TraceData(NativeLoggerTraceListener::TraceEventType::Verbose, "Amazon", 0, {"verbose", "cause one"});
  listener.TraceData(NativeLoggerTraceListener::TraceEventType::Error, "Amazon", 0, {"broken", "cause two"});
  listener.TraceData(NativeLoggerTraceListener::TraceEventType::Information, "Amazon", 0, {"info"});
  EXPECT_FALSE(log.Contains("ignored text"));
  EXPECT_TRUE(log.Contains("a line", Type::Log));
  EXPECT_TRUE(log.Contains("verbose", Type::Warning));
  EXPECT_TRUE(log.Contains("cause one", Type::Exception));
  EXPECT_TRUE(log.Contains("broken", Type::Error));
  EXPECT_TRUE(log.Contains("cause two", Type::Exception));
  EXPECT_TRUE(log.Contains("info", Type::Log));
}

TEST(NativeLoggerTraceListener, CutsSecretsOutOfTraceLines) {
  NativeLoggerTraceListener::ClearSecrets();
  NativeLoggerTraceListener::AddSecret("cached-token-0123456789");
  struct Case {
    const char* line;
    const char* secret;
  };
  for (const Case& c : {
           Case{"Authorization: AWS4-HMAC-SHA256 Credential=AKIA/x, Signature=abcdef123", "AKIA"},
           Case{"x-amz-security-token: FQoGZXIvYXdzEBYaDSESSION", "FQoG"},
           Case{"GET /obj?X-Amz-Signature=deadbeef42&X-Amz-Date=1", "deadbeef42"},
           Case{R"(body {"Token":"eyJraWQiOiJ","IdentityId":"us-east-2:abc"})", "eyJraWQiOiJ"},
           Case{R"({"SessionToken":"sess-secret","Expiration":1})", "sess-secret"},
           Case{"sent cached-token-0123456789 along", "cached-token-0123456789"},
       }) {
    const std::string redacted = NativeLoggerTraceListener::Redact(c.line);
    // Looks for a telling piece of the secret, in places just its start, so the rest being cut is
    // not enough.
    EXPECT_EQ(redacted.find(c.secret), std::string::npos) << c.line << " -> " << redacted;
  }
  EXPECT_NE(NativeLoggerTraceListener::Redact(R"({"IdentityId":"us-east-2:abc"})").find("us-east-2:abc"),
            std::string::npos)
      << "the identity id is not a secret";
  TestSupport::EngineLogCapture log;
  // A new listener still cuts the secret, and WriteLine does so without Redact being called first.
  NativeLoggerTraceListener().WriteLine("token=cached-token-0123456789");
  EXPECT_EQ(log.All().find("cached-token"), std::string::npos);
  NativeLoggerTraceListener::ClearSecrets();
}

}  // namespace
