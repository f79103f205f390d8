// The embedded cloud with a way to call one of the cloud's functions as a
// player: the reply's JSON (none when empty), the function error it
// answered with kept in lastError (empty when none).
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "cloud_functions/PlaySessions.h"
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
    // A fault in a function is never a refusal: say what it was.
    EXPECT_NE(lastError, "Unhandled") << function << ": " << (answer.value ? answer.value->payload : "");
    return answer.value && !answer.value->payload.empty() ? nlohmann::json::parse(answer.value->payload, nullptr, false)
                                                          : nlohmann::json();
  }

  // The cloud's record of a play the player started `secondsAgo` on the
  // fake clock, as "StartPlay_JS" leaves it; no md5: the level row's.
  void SeedPlay(const std::string& player, const std::string& level, const std::string& md5 = "",
                long long secondsAgo = 60) {
    using CloudFunctions::PlaySessions;
    server->DeclareTable({PlaySessions::sessionsTable, PlaySessions::playerKey, PlaySessions::levelKey, {}});
    std::string version = md5;
    if (version.empty())
      if (const auto row = StoredItem("KQ_Levels", {{"uuid", {{"S", level}}}}); row && row->count("md5"))
        version = row->at("md5").value("S", "");
    const long long started =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() - secondsAgo * 1000;
    SeedItem(PlaySessions::sessionsTable, {{PlaySessions::playerKey, {{"S", player}}},
                                           {PlaySessions::levelKey, {{"S", level}}},
                                           {"md5", {{"S", version}}},
                                           {"started", {{"N", std::to_string(started)}}},
                                           {"state", {{"S", "open"}}},
                                           {"claims", {{"L", nlohmann::json::array()}}}});
  }

  std::string IdOf(const Client& client) const { return &client == alice.get() ? aliceId : bobId; }
  // The level a grant's id names, for the play a test registers before it:
  // "<level>#<stars>", "<day>#<level>" (daily), "xp#newLevel#<level>",
  // "xp#oldLevel#<level>#<day>"; empty for an id of no level.
  static std::string LevelOfClaim(const std::string& cause, const std::string& id) {
    if (cause == "daily") {
      const auto at = id.find('#');
      return at == std::string::npos ? std::string() : id.substr(at + 1);
    }
    for (const std::string prefix : {"xp#newLevel#", "xp#oldLevel#"})
      if (id.starts_with(prefix)) {
        const std::string rest = id.substr(prefix.size());
        return prefix == "xp#newLevel#" ? rest : rest.substr(0, rest.rfind('#'));
      }
    if (id.starts_with("xp#") || id.starts_with("group#")) return {};
    const auto at = id.rfind('#');
    return at == std::string::npos ? std::string() : id.substr(0, at);
  }
  // A fresh play of the level the claim names, as the claim's player.
  void SeedPlayFor(const Client& client, const std::string& cause, const std::string& id, const std::string& md5 = "") {
    const std::string level = LevelOfClaim(cause, id);
    if (!level.empty()) SeedPlay(IdOf(client), level, md5);
  }

  std::string lastError;
};

}  // namespace TestSupport
