/*
 * Keeps one session record per player and level and moves it from "open" to "lost" or "won".
 * StartPlay writes a new open record once the level proves playable, EndPlay marks a defeat, and
 * Claim turns the first report of a win into the "won" state and lists each claim by name. Every
 * step reads the stored record, changes a plain JSON copy and stores the whole copy again. Times
 * are milliseconds from the function context's clock, so a client's clock plays no part.
 */
#include "cloud_functions/PlaySessions.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "cloud_functions/CampaignRewardRule.h"
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/PrivilegedCalls.h"
#include "cloud_functions/Requests.h"
#include "platform/cloud/local/LocalCloudServer.h"

namespace CloudFunctions {
namespace {

using Json = nlohmann::ordered_json;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;
using Item = TableService::Item;
using PrivilegedCalls::Now;
using PrivilegedCalls::S;

constexpr std::size_t maxLevelKeyLength = 512;

long long NowMillis(FunctionContext& context) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(context.now().time_since_epoch()).count();
}

// Both parts are needed to reach a session. The player part is always given as the authenticated
// caller, so one player cannot touch another's session.
Item KeyOf(const std::string& player, const std::string& level) {
  return {{PlaySessions::playerKey, S(player)}, {PlaySessions::levelKey, S(level)}};
}

// The md5 a play of the level must be of: the listed row's, "" for a
// campaign level of the catalog; none when the level cannot be played.
std::optional<std::string> PlayableMd5(FunctionContext& context, CatalogCopy* catalog, const std::string& level) {
  // A level row decides alone: if it exists but is not published, the answer is none and the
  // catalog is not asked.
  const auto row = PrivilegedCalls::Find(context, LevelFunctions::levelsTable, {{LevelFunctions::levelsKey, S(level)}});
  if (row) {
    const Json plain = ToPlain(*row);
    if (plain.value("published", 0LL) != 1) return std::nullopt;
    return TextOr(plain, "md5");
  }
  // Stands in for the shared catalog copy when the caller passed none, and lives for this call
  // only.
  CatalogCopy fresh;
  if (CampaignRewardRule::IsCampaignLevel(context, catalog ? *catalog : fresh, level)) return std::string();
  return std::nullopt;
}

// Writes every member of the session, so callers must pass the complete record, not just the
// changed members. A failed write throws, which keeps a claim from being reported as honoured
// without its mark.
void Store(FunctionContext& context, const Json& session) {
  Item item;
  for (const auto& [name, value] : session.items()) item[name] = ToTyped(value);
  const auto put = Now<Platform::Cloud::Nothing>([&](auto reply) {
    context.table.Put({PlaySessions::sessionsTable, std::move(item), {}}, reply);
  });
  if (!put.Ok()) throw std::runtime_error("storing the play session: " + put.error.message);
}

// Compares without regard to letter case, so "AB12" equals "ab12". Two empty texts are equal too,
// which lets a campaign level, whose md5 is "", match its own session. The parameters are copies
// because both are lowered in place.
bool SameMd5(std::string a, std::string b) {
  const auto lower = [](std::string& text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  };
  lower(a);
  lower(b);
  return a == b;
}

// The length limit counts bytes: a key of 512 bytes passes, one of 513 is refused before any table
// is read.
std::string LevelMember(const Json& request) {
  const std::string level = TextMember(request, PlaySessions::levelKey);
  if (level.empty() || level.size() > maxLevelKeyLength)
    throw FunctionError("Invalid request: \"levelID\" is no level.");
  return level;
}

}  // namespace

void PlaySessions::Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog) {
  // The lambda holds the shared pointer, so the catalog copy lives as long as the registered
  // function and the raw pointer passed on stays valid.
  registry.AddFunction("StartPlay_JS", [catalog](const std::string& payload, FunctionContext& context) {
    return StartPlay(payload, context, catalog.get());
  });
  registry.AddFunction("EndPlay_JS", &EndPlay);
}

void PlaySessions::DeclareTables(Platform::Cloud::Local::LocalCloudServer& server) {
  server.DeclareTable({sessionsTable, playerKey, levelKey, {}});
}

std::string PlaySessions::StartPlay(const std::string& payload, FunctionContext& context, CatalogCopy* catalog) {
  const Json request = ParseObject(payload);
  const std::string level = LevelMember(request);
  const auto md5 = PlayableMd5(context, catalog, level);
  if (!md5) throw FunctionError("Refused: the level cannot be played.");
  // The client may leave the md5 out. The session stores the cloud's md5 in either case, never the
  // client's text.
  const auto claimed = request.find("md5");
  if (claimed != request.end() && (!claimed->is_string() || !SameMd5(claimed->get<std::string>(), *md5)))
    throw FunctionError("Refused: that is not the level's current version.");
  const long long now = NowMillis(context);
  Store(context, Json{{playerKey, context.callerId},
                      {levelKey, level},
                      {"md5", *md5},
                      {"started", now},
                      {"state", "open"},
                      {"claims", Json::array()}});
  return Json{{levelKey, level}, {"started", now}}.dump();
}

std::string PlaySessions::EndPlay(const std::string& payload, FunctionContext& context) {
  const Json request = ParseObject(payload);
  const std::string level = LevelMember(request);
  const auto won = request.find("won");
  if (won == request.end() || !won->is_boolean())
    throw FunctionError("Invalid request: \"won\" must be true or false.");
  // A win is reported by its claims; only a defeat is said here.
  if (won->get<bool>()) throw FunctionError("Invalid request: a win is reported by what it earns.");
  const auto stored = PrivilegedCalls::Find(context, sessionsTable, KeyOf(context.callerId, level));
  if (!stored) throw FunctionError("Refused: no play of that level was started.");
  Json session = ToPlain(*stored);
  // Only an open session changes. A repeated defeat, or one sent after a win was claimed, writes
  // nothing and is answered with the state already stored.
  if (TextOr(session, "state") == "open") {
    session["state"] = "lost";
    session["ended"] = NowMillis(context);
    Store(context, session);
  }
  return Json{{levelKey, level}, {"state", TextOr(session, "state")}}.dump();
}

// Checks the state and time first, then the level's version, then whether the claim was made
// before, and writes only when all pass. A refusal therefore leaves the stored session as it was.
PlaySessions::Session PlaySessions::Claim(FunctionContext& context, const std::string& level, const std::string& claim,
                                          CatalogCopy* catalog) {
  const auto stored = PrivilegedCalls::Find(context, sessionsTable, KeyOf(context.callerId, level));
  if (!stored) throw FunctionError("Refused: no play of that level was started.");
  Json session = ToPlain(*stored);
  const long long now = NowMillis(context);
  const std::string state = TextOr(session, "state");
  const long long window = std::chrono::duration_cast<std::chrono::milliseconds>(claimWindow).count();
  if (state == "lost") throw FunctionError("Refused: that play of the level was lost.");
  // The window is 10 minutes, or 600000 ms, counted from the first claim. A claim exactly 600000
  // ms later still passes. A won session lacking its time counts as won at 0 and is therefore
  // over.
  if (state == "won" && now - session.value("won", 0LL) > window)
    throw FunctionError("Refused: that play of the level is over.");
  if (state != "open" && state != "won") throw FunctionError("Refused: no play of that level was started.");

  // The level is looked up again here, so one unpublished or changed since the start is refused
  // although its session is still open.
  const auto md5 = PlayableMd5(context, catalog, level);
  if (!md5 || !SameMd5(*md5, TextOr(session, "md5")))
    throw FunctionError("Refused: the play was of another version of the level.");
  Json claims = session.value("claims", Json::array());
  if (!claims.is_array()) claims = Json::array();
  if (std::find(claims.begin(), claims.end(), Json(claim)) != claims.end())
    throw FunctionError("Refused: that play was already counted.");
  claims.push_back(claim);
  session["claims"] = claims;
  // Only the first claim sets the win time; later ones keep it, so each sees the same duration.
  // Started at 1000 and first claimed at 61000 gives 60 seconds.
  if (state == "open") {
    session["state"] = "won";
    session["won"] = now;
  }
  Store(context, session);
  return {level, TextOr(session, "md5"), session.value("started", 0LL), session.value("won", now)};
}

}  // namespace CloudFunctions
