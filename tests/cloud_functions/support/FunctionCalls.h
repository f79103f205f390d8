// The embedded cloud with a way to call one of the cloud's functions as a
// player: the reply's JSON (none when empty), the function error it
// answered with kept in lastError (empty when none).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "platform/cloud/FunctionService.h"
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
