// The plays the cloud has seen begin, so that a win is paid or ranked only
// on evidence. "StartPlay_JS" {"levelID", "md5"?} opens the caller's
// session on a published or campaign level: (player, level, the level's
// md5, the start on the cloud's clock), one per player and level, a new
// start replacing the old. "EndPlay_JS" {"levelID", "won": false} closes it
// on a defeat. The table is the cloud's own; clients never read or write it.
//
// A win's reports ("level", "campaign", "daily" grants, the "rank" gain of a
// first or repeated win, a leaderboard ADD) each name what they claim; a
// claim is honoured once per session, only on an open session of the caller
// on that level whose md5 is the level's current one. The first claim marks
// the session won at that moment; the other reports of the same win follow
// within `claimWindow`, after which the session is closed.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include <memory>

#include "cloud_functions/CatalogCopy.h"
#include "cloud_functions/FunctionRegistry.h"

namespace Platform::Cloud::Local {
class LocalCloudServer;
}

namespace CloudFunctions {

class PlaySessions {
public:
  static constexpr const char* sessionsTable = "KQ_PlaySessions";
  static constexpr const char* playerKey = "userID";
  static constexpr const char* levelKey = "levelID";
  static constexpr std::chrono::minutes claimWindow{10};

  // What a claim may rely on: how long the play ran on the cloud's clock
  // (from the start to the win's first claim).
  struct Session {
    std::string level;
    std::string md5;
    long long startedMillis = 0;
    long long wonMillis = 0;
    double ElapsedSeconds() const { return static_cast<double>(wonMillis - startedMillis) / 1000.0; }
  };

  // The catalog copy names the campaign levels (none: a fresh copy per call).
  static void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog = nullptr);
  static void DeclareTables(Platform::Cloud::Local::LocalCloudServer& server);

  static std::string StartPlay(const std::string& payload, Platform::Cloud::FunctionContext& context,
                               CatalogCopy* catalog = nullptr);
  static std::string EndPlay(const std::string& payload, Platform::Cloud::FunctionContext& context);

  // Honours one claim (its name, e.g. "level" or "score") of the caller on
  // the level, writing the mark into the session; throws FunctionError when
  // there is no open session it may be made on. Runs inside the caller's
  // transaction, so a later refusal of the same call takes the mark back.
  static Session Claim(Platform::Cloud::FunctionContext& context, const std::string& level, const std::string& claim,
                       CatalogCopy* catalog = nullptr);
};

}  // namespace CloudFunctions
