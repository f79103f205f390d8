// The cloud's login, name and account functions as scripted stand-ins, so
// that the client side can be driven through every reply shape: the login
// answers the test's reply, names are recorded, a deletion succeeds (and
// deletes the identity with its datasets) or is refused as the test says.
// Calls are recorded on the cloud thread; read them once the cloud is idle.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "platform/cloud/FunctionHost.h"

namespace TestSupport {

class ScriptedFunctions final : public Platform::Cloud::FunctionHost {
public:
  using Json = nlohmann::json;

  static Json NewUserReply() {
    return {{"events", {{"newUser", 1}}},
            {"userData", {{"username", "You"}, {"inventory", {{"GOLD", 100}}}, {"achievements", Json::object()}}},
            {"catalogVersion", "1"}};
  }

  std::optional<Platform::Cloud::FunctionService::Response> Call(const std::string& name, const std::string& payload,
                                                                 Platform::Cloud::FunctionContext& context) override {
    std::lock_guard hold(mutex);
    calls.emplace_back(name, payload);
    Platform::Cloud::FunctionService::Response response;
    if (name == "UserLogin_JS") {
      response.payload = loginReply.dump();
    } else if (name == "UpdateUsername_JS") {
      response.payload = "{}";
    } else if (name == "DeleteUser") {
      if (!deleteSucceeds) {
        response.functionError = "refused";
        return response;
      }
      if (context.accounts) context.accounts->DeleteAccount(context.callerId);
      response.payload = "true";
    } else if (const auto handler = handlers.find(name); handler != handlers.end()) {
      return handler->second(payload);
    } else {
      return std::nullopt;
    }
    return response;
  }
  void Consume(const std::string&, const std::string&, const Platform::Cloud::QueueService::Message&,
               Platform::Cloud::FunctionContext&) override {}

  std::vector<std::string> CallsOf(const std::string& name) {
    std::lock_guard hold(mutex);
    std::vector<std::string> payloads;
    for (const auto& [called, payload] : calls)
      if (called == name) payloads.push_back(payload);
    return payloads;
  }

  std::mutex mutex;
  Json loginReply = NewUserReply();
  bool deleteSucceeds = true;
  // Further functions by name, answered on the cloud thread.
  std::map<std::string, std::function<Platform::Cloud::FunctionService::Response(const std::string& payload)>> handlers;
  std::vector<std::pair<std::string, std::string>> calls;
};

}  // namespace TestSupport
