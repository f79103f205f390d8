// The cloud function calls: one general call that sends a JSON payload to a
// named function under the version qualifier and answers with a JSON
// object or a failure, and one wrapper for each function whose payload or
// reply needs more. Replies come on the main thread.
#pragma once

#include <chrono>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "online/CloudFailures.h"
#include "online/MultiTypeList.h"
#include "platform/cloud/FunctionService.h"

namespace TambleEngine::Network {

enum class HighscoreDataTypes { ADD, FETCHTOP, FETCHUSER };

class AWSLambda {
public:
  using Json = nlohmann::ordered_json;
  using Row = std::map<std::string, std::string>;
  using JsonCallback = std::function<void(const Json&)>;
  // The local time's offset from UTC now; the system's unless a test sets it.
  using UtcOffsetSource = std::function<std::chrono::minutes()>;

  explicit AWSLambda(Platform::Cloud::FunctionService& lambdaClient);

  void CallFunction(const std::string& functionName, const Json& payload, JsonCallback callback,
                    FailureCallback failureCallback);
  void CallFunction(const std::string& functionName, const Json& payload, std::function<void()> callback,
                    FailureCallback failureCallback);
  void UserLogin(JsonCallback callback, FailureCallback failureCallback);
  void ClaimAchievement(int achievementId, std::function<void(bool)> callback, FailureCallback failureCallback);
  void GetLevelList(const std::string& payload, std::function<void(std::vector<Row>)> callback,
                    FailureCallback failureCallback);
  // The contest's result lists as rows; a row without "enabled" gets "1".
  void GetEventEndData(const Json& payload, std::function<void(std::map<std::string, std::vector<Row>>)> callback,
                       FailureCallback failureCallback);
  // No list when the function fails or the request does not get through.
  void HandleScore(HighscoreDataTypes type, Json payload, std::function<void(std::optional<MultiTypeList>)> callback);
  // True exactly when the function ran without an error.
  void DeleteUser(const std::string& userId, bool deleteLevels, std::function<void(bool)> callback);

  // The whole hours of an offset, halves to the even neighbour, as plain text.
  static std::string UtcOffsetText(std::chrono::minutes offset);
  static std::chrono::minutes SystemUtcOffset();
  static const char* TypeName(HighscoreDataTypes type);

  UtcOffsetSource utcOffset = SystemUtcOffset;

private:
  using Response = Platform::Cloud::FunctionService::Response;
  using Result = Platform::Cloud::CloudResult<Response>;
  void Invoke(const std::string& functionName, std::string payload, std::function<void(const Result&)> done);

  Platform::Cloud::FunctionService& lambdaClient_;
};

}  // namespace TambleEngine::Network
