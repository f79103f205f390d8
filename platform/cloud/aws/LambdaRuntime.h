// The Lambda Runtime API, as a custom runtime's bootstrap speaks it: fetch
// the next invocation, answer it with a response or an error, and report a
// failed start. The caller of an invocation is the Cognito identity that
// Lambda puts in the "Lambda-Runtime-Cognito-Identity" header, never
// anything in the payload.
#pragma once

#include <optional>
#include <string>

#include "platform/cloud/aws/AwsHttp.h"

namespace Platform::Cloud::Aws {

class LambdaRuntime {
public:
  struct Invocation {
    std::string requestId;
    std::string payload;
    // The signed caller's Cognito identity id; empty when the call carried none.
    std::string cognitoIdentityId;
  };

  // `address` is $AWS_LAMBDA_RUNTIME_API ("host:port").
  explicit LambdaRuntime(std::string address) : base_("http://" + address + "/2018-06-01/runtime") {}

  // Waits for the next invocation; none when the Runtime API cannot be reached.
  std::optional<Invocation> Next();
  bool Respond(const std::string& requestId, const std::string& payload);
  bool Fail(const std::string& requestId, const std::string& errorType, const std::string& message);
  bool InitError(const std::string& errorType, const std::string& message);

  // The identity id of the header's JSON ({"cognitoIdentityId": ...}); empty when absent.
  static std::string CognitoIdentityOf(const std::string& header);

private:
  bool Post(const std::string& path, const std::string& body);
  std::string base_;
  HttpConnection connection_;
};

}  // namespace Platform::Cloud::Aws
