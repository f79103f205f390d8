// The embedded cloud fixture with a call of a cloud function as a player
// makes it: the reply's JSON (null when there is none) and the function
// error it came with ("" when the call went through).
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "platform/cloud/support/LocalCloudFixture.h"

namespace TestSupport {

class FunctionCallFixture : public LocalCloudFixture {
protected:
  nlohmann::json Call(Client& client, const std::string& function, const nlohmann::json& payload) {
    const auto answer = Await<Platform::Cloud::FunctionService::Response>([&](auto reply) {
      client.Functions().Invoke({function, "PROD", payload.dump()}, reply);
    });
    EXPECT_TRUE(answer.Ok()) << answer.error.message;
    lastError = answer.value ? answer.value->functionError : "";
    return answer.value && !answer.value->payload.empty() ? nlohmann::json::parse(answer.value->payload, nullptr, false)
                                                          : nlohmann::json();
  }

  std::string lastError;
};

}  // namespace TestSupport
