/*
 * Sends JSON payloads to named cloud functions and turns the replies into JSON objects, text rows,
 * a flag or a typed score list. The calls all go through Invoke, and their reply lambdas look
 * first for a transport error, then for a function error, and read the payload only after both.
 * Those lambdas capture the caller's callbacks but no pointer to the wrapper, so handling a reply
 * uses no member state. Parse exceptions are caught inside the lambda and come out as a failure
 * callback or as an empty optional.
 */
#include "online/AWSLambda.h"

#include <charconv>
#include <cmath>
#include <ctime>

#include "foundation/Debug.h"
#include "foundation/VersionManager.h"
#include "online/MultiTypeBuilders.h"
#include "online/NetworkManager.h"

namespace TambleEngine::Network {

namespace {

constexpr const char* callFunctionPrefix = "AWSLambda.CallFunction.";

// A string gives its bare characters, where dump would add quotes; other values give their JSON
// text, so true becomes "true" and null becomes "null". A number sent as 12 or as "12" therefore
// reads the same afterwards.
std::string MemberText(const nlohmann::ordered_json& value) {
  return value.is_string() ? value.get<std::string>() : value.dump();
}

AWSLambda::Row TextRow(const nlohmann::ordered_json& object) {
  AWSLambda::Row row;
  // A value that is not an object gives an empty row instead of an error, so callers can pass
  // array elements in unchecked.
  if (!object.is_object()) return row;
  for (const auto& [name, value] : object.items()) row[name] = MemberText(value);
  return row;
}

template <class Number>
std::optional<Number> ParseNumber(const std::string& text) {
  Number number{};
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, number);
  // The whole text must be the number: "12" gives 12, while "12.5" read as an int32 stops at the
  // point and gives nothing. A leading space or plus sign and a value out of range are refused
  // too.
  if (error != std::errc() || at != end || text.empty()) return std::nullopt;
  return number;
}

// One score row in the typed form, or none when a number does not parse.
std::optional<MultiTypeDictionary> ScoreRow(const nlohmann::ordered_json& object) {
  const AWSLambda::Row row = TextRow(object);
  auto text = [&](const char* name) {
    // A missing member reads as empty text. That is accepted for userID, username and avatarID,
    // but ParseNumber refuses it, so a row without one of its six numbers is rejected as a whole.
    const auto found = row.find(name);
    return found == row.end() ? std::string() : found->second;
  };
  MultiTypeDictionaryBuilder builder;
  builder.Add("userID", text("userID")).Add("username", text("username"));
  for (const char* name : {"score", "deaths", "stars"}) {
    const auto number = ParseNumber<std::int32_t>(text(name));
    if (!number) return std::nullopt;
    builder.Add(name, *number);
  }
  for (const char* name : {"time", "collectiblesPercentage"}) {
    const auto number = ParseNumber<float>(text(name));
    if (!number) return std::nullopt;
    builder.Add(name, *number);
  }
  const auto placement = ParseNumber<std::int32_t>(text("placement"));
  if (!placement) return std::nullopt;
  builder.Add("placement", *placement).Add("avatarID", text("avatarID"));
  return builder.Build();
}

// False, with the failure handed on, when the call failed in transport or
// the function answered with an error (whose bare text is the message).
bool Succeeded(const Platform::Cloud::CloudResult<Platform::Cloud::FunctionService::Response>& result,
               const FailureCallback& failureCallback) {
  // Ok comes first because the value may be read only when the request got through.
  if (result.Ok() && result.value->functionError.empty()) return true;
  if (failureCallback) {
    if (!result.Ok()) {
      failureCallback(CloudErrorException(result.error));
    } else {
      failureCallback(std::runtime_error(result.value->functionError));
    }
  }
  return false;
}

}  // namespace

AWSLambda::AWSLambda(Platform::Cloud::FunctionService& lambdaClient) : lambdaClient_(lambdaClient) {}

// The version qualifier is added here and nowhere else, so the calls below cannot leave it out.
// The payload must already be JSON text.
void AWSLambda::Invoke(const std::string& functionName, std::string payload, std::function<void(const Result&)> done) {
  lambdaClient_.Invoke({functionName, NetworkManager::VersionQualifier, std::move(payload)}, std::move(done));
}

void AWSLambda::CallFunction(const std::string& functionName, const Json& payload, JsonCallback callback,
                             FailureCallback failureCallback) {
  Invoke(functionName, payload.dump(), [functionName, callback, failureCallback](const Result& result) {
    std::optional<ErrorHandler::WrappedException> failure;
    if (!result.Ok()) {
      failure = WrapFailure(callFunctionPrefix + functionName, result.error);
    } else if (!result.value->functionError.empty()) {
      failure.emplace(callFunctionPrefix + functionName + "\n" + result.value->functionError);
    }
    if (!failure) {
      // Without a callback the reply is not parsed, so its shape is not checked.
      if (!callback) return;
      Json reply = Json::object();
      try {
        // A payload of exactly null counts as an empty object, which lets a function that returns
        // nothing succeed. An empty payload does not parse and ends as a failure.
        if (result.value->payload != "null") reply = Json::parse(result.value->payload);
      } catch (const std::exception& error) {
        failure = WrapFailure(callFunctionPrefix + functionName, error);
      }
      // The callback runs outside the try, so an exception it throws is not reported as a failed
      // call.
      if (!failure && reply.is_object()) {
        callback(reply);
        return;
      }
      if (!failure) failure.emplace(callFunctionPrefix + functionName + "\nThe reply is not a JSON object.");
    }
    // The failure is logged even when the caller gave no failureCallback.
    Debug::LogError(FailureText(*failure));
    if (failureCallback) failureCallback(*failure);
  });
}

void AWSLambda::CallFunction(const std::string& functionName, const Json& payload, std::function<void()> callback,
                             FailureCallback failureCallback) {
  // The wrapping lambda is never empty, so here the reply is parsed, and must be an object or
  // null, even when the caller's callback is absent.
  CallFunction(functionName, payload, JsonCallback([callback](const Json&) {
                 if (callback) callback();
               }),
               std::move(failureCallback));
}

std::chrono::minutes AWSLambda::SystemUtcOffset() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_gmtoff counts seconds east of UTC with daylight saving included: 19800 becomes 330 minutes,
  // and zones west of UTC come out negative.
  return std::chrono::duration_cast<std::chrono::minutes>(std::chrono::seconds(local.tm_gmtoff));
}

std::string AWSLambda::UtcOffsetText(std::chrono::minutes offset) {
  // nearbyint rounds in the default mode: halves go to the even neighbour.
  const double hours = std::nearbyint(static_cast<double>(offset.count()) / 60.0);
  // 330 minutes are 5.5 hours and give "6", 390 are 6.5 and also give "6", and -210 are -3.5 and
  // give "-4". The cast drops the decimals that to_string prints for a double and turns the -0.0
  // from -30 minutes into "0".
  return std::to_string(static_cast<long long>(hours));
}

void AWSLambda::UserLogin(JsonCallback callback, FailureCallback failureCallback) {
  Json payload = Json::object();
  // The offset is asked for at each login and not kept, so a change of time zone or daylight
  // saving shows in the next one.
  payload["utcOffset"] = UtcOffsetText(utcOffset());
  payload["kqVersion"] = VersionManager::applicationVersionNumber;
  Invoke("UserLogin_JS", payload.dump(), [callback, failureCallback](const Result& result) {
    if (!Succeeded(result, failureCallback)) return;
    try {
      const Json reply = Json::parse(result.value->payload);
      // This throw is caught just below and reaches failureCallback like a parse error.
      if (!reply.is_object()) throw std::runtime_error("The login reply is not a JSON object.");
      // The callback runs inside the try, so a std::exception it throws also goes to
      // failureCallback.
      if (callback) callback(reply);
    } catch (const std::exception& error) {
      if (failureCallback) failureCallback(error);
    }
  });
}

void AWSLambda::ClaimAchievement(int achievementId, std::function<void(bool)> callback,
                                 FailureCallback failureCallback) {
  Json payload = Json::object();
  payload["achievementID"] = achievementId;
  Invoke("ClaimAchievement_JS", payload.dump(), [callback, failureCallback](const Result& result) {
    if (!Succeeded(result, failureCallback)) return;
    try {
      // get<bool> throws for anything but a JSON true or false, so a reply of 1 or "true" ends in
      // failureCallback.
      const bool claimed = Json::parse(result.value->payload).get<bool>();
      if (callback) callback(claimed);
    } catch (const std::exception& error) {
      if (failureCallback) failureCallback(error);
    }
  });
}

void AWSLambda::GetLevelList(const std::string& payload, std::function<void(std::vector<Row>)> callback,
                             FailureCallback failureCallback) {
  // The payload goes out as given, so the caller must pass finished JSON text.
  Invoke("GetLevelList_JS", payload, [callback, failureCallback](const Result& result) {
    if (!Succeeded(result, failureCallback)) return;
    std::vector<Row> rows;
    try {
      const Json reply = Json::parse(result.value->payload);
      // A reply that parses but is not an array still succeeds, with an empty list.
      if (reply.is_array())
        for (const auto& row : reply) rows.push_back(TextRow(row));
    } catch (const std::exception& error) {
      if (failureCallback) failureCallback(error);
      return;
    }
    if (callback) callback(std::move(rows));
  });
}

void AWSLambda::GetEventEndData(const Json& payload,
                                std::function<void(std::map<std::string, std::vector<Row>>)> callback,
                                FailureCallback failureCallback) {
  Invoke("GetEventEndData_JS", payload.dump(), [callback, failureCallback](const Result& result) {
    if (!result.Ok()) {
      if (failureCallback) failureCallback(CloudErrorException(result.error));
      return;
    }
    if (!result.value->functionError.empty()) {
      Debug::LogError(result.value->functionError);
      Debug::LogError(result.value->logResult);
      // The function's error and log go to the log only; the caller gets an exception with an
      // empty message.
      if (failureCallback) failureCallback(std::runtime_error(""));
      return;
    }
    std::map<std::string, std::vector<Row>> results;
    try {
      const Json reply = Json::parse(result.value->payload);
      if (reply.is_object()) {
        for (const auto& [name, rows] : reply.items()) {
          // The entry is made before the array check, so a name whose value is not an array still
          // appears, with an empty list.
          auto& into = results[name];
          if (!rows.is_array()) continue;
          for (const auto& row : rows) {
            Row converted = TextRow(row);
            // try_emplace leaves an existing value alone, so a row that says "0" keeps it.
            converted.try_emplace("enabled", "1");
            into.push_back(std::move(converted));
          }
        }
      }
    } catch (const std::exception& error) {
      if (failureCallback) failureCallback(error);
      return;
    }
    if (callback) callback(std::move(results));
  });
}

const char* AWSLambda::TypeName(HighscoreDataTypes type) {
  switch (type) {
    case HighscoreDataTypes::ADD: return "ADD";
    case HighscoreDataTypes::FETCHTOP: return "FETCHTOP";
    case HighscoreDataTypes::FETCHUSER: return "FETCHUSER";
  }
  // Reached only by a value outside the enumerators. With no default case, compilers can warn when
  // a new enumerator is not handled above.
  return "";
}

void AWSLambda::HandleScore(HighscoreDataTypes type, Json payload,
                            std::function<void(std::optional<MultiTypeList>)> callback) {
  // Setting a named member on an array or a plain value would throw, so such a payload is replaced
  // and its content dropped.
  if (!payload.is_object()) payload = Json::object();
  payload["type"] = TypeName(type);
  Invoke("HandleScore_JS", payload.dump(), [callback](const Result& result) {
    if (!callback) return;
    // A request that never got through answers as a function error does.
    if (!result.Ok() || !result.value->functionError.empty()) {
      if (!result.Ok()) Debug::LogError("AWSLambda.HandleScore: " + FailureText(CloudErrorException(result.error)));
      callback(std::nullopt);
      return;
    }
    Json reply;
    try {
      reply = Json::parse(result.value->payload);
    } catch (const std::exception& error) {
      Debug::LogError(std::string("AWSLambda.HandleScore: ") + error.what());
      callback(std::nullopt);
      return;
    }
    MultiTypeListBuilder list;
    // A reply that is not an array gives an empty list, which the caller can tell apart from the
    // nullopt of a failed call. A malformed row costs only itself; the others are still delivered.
    if (reply.is_array()) {
      for (const auto& row : reply) {
        if (auto dictionary = ScoreRow(row)) {
          list.Add(MultiTypeValue(std::move(*dictionary)));
        } else {
          Debug::LogWarning("AWSLambda.HandleScore: skipped a score row with a malformed number: " + row.dump());
        }
      }
    }
    callback(list.Build());
  });
}

void AWSLambda::DeleteUser(const std::string& userId, bool deleteLevels, std::function<void(bool)> callback) {
  Json payload = Json::object();
  payload["userID"] = userId;
  payload["deleteLevels"] = deleteLevels;
  // The reply's payload is not read; success rests on the absence of errors alone.
  Invoke("DeleteUser", payload.dump(), [callback](const Result& result) {
    if (!result.Ok()) {
      Debug::LogError("AWSLambda.DeleteUser: " + FailureText(CloudErrorException(result.error)));
    } else if (!result.value->functionError.empty()) {
      Debug::LogError(result.value->functionError);
      Debug::LogError(result.value->logResult);
    }
    if (callback) callback(result.Ok() && result.value->functionError.empty());
  });
}

}  // namespace TambleEngine::Network
