// Cloud function calls: a function name, a version qualifier and a JSON
// payload in; the function's error (empty when it succeeded), its log tail
// and its reply payload out.
#pragma once

#include <string>

#include "platform/cloud/CloudResult.h"

namespace Platform::Cloud {

class FunctionService {
public:
  struct Invocation {
    std::string functionName;
    std::string qualifier;
    std::string payload;  // JSON text
  };
  struct Response {
    std::string functionError;
    std::string logResult;
    std::string payload;
  };

  virtual ~FunctionService() = default;
  virtual void Invoke(Invocation request, CloudReply<Response> reply) = 0;
};

}  // namespace Platform::Cloud
