/*
 * Changes inventories, achievements, mailboxes and level counts in answer to cloud functions and
 * queue messages. The work is done on a plain JSON copy of the user item that WriteUser stores at
 * the end, so a refusal thrown before that stores nothing. The reward functions share GrantFor: a
 * rule found by its cause changes the copy and names the rewards, AddRewards puts them into the
 * inventory, and a mark in "grants" stops a replay. The queue consumers change the level row as
 * well, and a first like goes on to AdvanceAchievement, which reads the user item again.
 */
#include "cloud_functions/ItemFunctions.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <ctime>
#include <limits>

#include "cloud_functions/ContestFunctions.h"
#include "cloud_functions/PlainValues.h"
#include "cloud_functions/PurchaseRules.h"
#include "cloud_functions/Requests.h"
#include "cloud_functions/UserWriteRules.h"
#include "platform/cloud/Uuid.h"

namespace CloudFunctions::ItemFunctions {
namespace {

using Platform::Cloud::CloudResult;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::TableService;
using Typed = TableService::AttributeValue;
using QueueMessage = Platform::Cloud::QueueService::Message;

constexpr const char* usersTable = "KQ_Users";
// Attributes a grant or purchase may rewrite, each written whole.
// The rules' own ledgers ("levelStars", "firstWins", "dailyLevels", "rank")
// are among them: a ledger left unwritten would pay the same again.
constexpr const char* writtenAttributes[] = {"inventory", "achievements", "mailbox",    "grants",    "likes",
                                             "likedEver", "counted",      "levelStars", "firstWins", "dailyLevels",
                                             "rank"};
constexpr const char* levelsTable = "KQ_Levels";
// Two plays of one level by one player count separately only when they are at least this far
// apart, 600,000 ms; the same holds for two wins.
constexpr long long countWindowMs = 10 * 60 * 1000;

// Text that is present but empty is refused too, so that no grant mark or inventory key is built
// from an empty name.
std::string KeyMember(const Json& request, const char* name) {
  std::string key = TextMember(request, name);
  if (key.empty()) throw FunctionError(std::string("Invalid request: \"") + name + "\" must not be empty.");
  return key;
}

TableService::Item UserKey(const std::string& id) { return {{"userID", Typed{{"S", id}}}}; }

// A table that fails is a plain runtime_error, while a missing user item is a FunctionError, which
// a caller gets as a refusal. The callback has to run before Get returns, because `user` is tested
// right after it.
Json ReadUser(FunctionContext& context, const std::string& userId) {
  std::optional<Json> user;
  context.table.Get({usersTable, UserKey(userId), "", {}}, [&](const CloudResult<TableService::Item>& result) {
    if (!result.Ok()) throw std::runtime_error("the user table cannot be read: " + result.error.message);
    if (!result.value->empty()) user = ToPlain(*result.value);
  });
  if (!user) throw FunctionError("Refused: the player has no user item.");
  return *user;
}

}  // namespace

// Stores those members of `user` that are named in writtenAttributes; a change to any other member
// is lost without an error. Each one replaces the stored attribute whole, so `user` must come from
// a full read and not be put together from parts.
void WriteUser(FunctionContext& context, const std::string& userId, const Json& user) {
  TableService::UpdateItem update;
  update.tableName = usersTable;
  update.key = UserKey(userId);
  // Without this condition an update for an unknown id would create a new user item.
  update.expressions.conditionExpression = "attribute_exists(#id)";
  update.expressions.names["#id"] = "userID";
  std::string set;
  int index = 0;
  for (const char* name : writtenAttributes) {
    if (!user.contains(name)) continue;
    // The number rises only for members that are present. A user with just "inventory" and
    // "grants" gives "SET #a0 = :v0, #a1 = :v1".
    const std::string label = std::to_string(index++);
    set += (set.empty() ? "SET " : ", ") + ("#a" + label) + " = :v" + label;
    update.expressions.names["#a" + label] = name;
    update.expressions.values[":v" + label] = ToTyped(user.at(name));
  }
  if (set.empty()) return;
  update.expressions.updateExpression = set;
  context.table.Update(update, [](const CloudResult<TableService::Item>& result) {
    if (!result.Ok()) throw std::runtime_error("the user item cannot be written: " + result.error.message);
  });
}

namespace {

// Gives the member as an object, putting an empty one in place of a missing value or one of
// another type. The reference is good only until another member is added to `user`, since the
// ordered JSON type keeps its members in a vector that may move them.
Json& ObjectMember(Json& user, const char* name) {
  if (!user.contains(name) || !user[name].is_object()) user[name] = Json::object();
  return user[name];
}

// The same for arrays, with the same limit on how long the reference may be kept.
Json& ArrayMember(Json& user, const char* name) {
  if (!user.contains(name) || !user[name].is_array()) user[name] = Json::array();
  return user[name];
}

// A missing count, or one that is not an integer, is read as 0, so the callers can do sums without
// checking.
long long Owned(const Json& inventory, const std::string& key) {
  const auto found = inventory.find(key);
  return found != inventory.end() && found->is_number_integer() ? found->get<long long>() : 0;
}

// A currency stacks up to its "Max"; anything else is owned once.
long long Cap(const Json& record) {
  if (record.value("Type", "") != "CURRENCY") return 1;
  // A "Max" that is missing, not an integer or not above 0 sets no limit of its own, and the
  // currency then stops at INT_MAX.
  const auto max = record.find("Max");
  return max != record.end() && max->is_number_integer() && max->get<long long>() > 0 ? max->get<long long>() : INT_MAX;
}

}  // namespace

// Adds each reward up to its cap: with 450 owned, 100 granted and a "Max" of 500 the result is
// 500. A reward without a catalog record or with an amount of 0 or less refuses the whole grant.
// Rewards before it are in `inventory` by then, so after a throw the caller must drop its copy.
void AddRewards(Json& inventory, const Rewards& rewards, FunctionContext& context, CatalogCopy& catalog) {
  for (const auto& [key, amount] : rewards) {
    const auto record = key.empty() ? std::nullopt : catalog.Record(context, key);
    if (!record || amount <= 0) throw FunctionError(rewardRefusal);
    inventory[key] = std::min(Owned(inventory, key) + amount, Cap(*record));
  }
}

namespace {

// The time comes from the context's clock and is written in UTC, whatever the zone of the host.
std::string DateText(FunctionContext& context) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(context.now());
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

// Creates the entry on first use and makes sure "progress" is an integer, which lets the callers
// read it with get<long long>() without a test.
Json& AchievementEntry(Json& user, int achievementId) {
  Json& entry = ObjectMember(user, "achievements")[std::to_string(achievementId)];
  if (!entry.is_object()) entry = Json::object();
  if (!entry.contains("progress") || !entry["progress"].is_number_integer()) entry["progress"] = 0;
  return entry;
}

// A record of the wrong shape gives none, just like an unknown id. An element without "id" counts
// as -1 and cannot match, because ParseId lets no negative number through.
std::optional<Json> AchievementDefinition(FunctionContext& context, CatalogCopy& catalog, int achievementId) {
  const auto record = catalog.Record(context, achievementList);
  if (!record || !record->contains("CustomData")) return std::nullopt;
  const auto& data = (*record)["CustomData"];
  if (!data.is_object() || !data.contains("Regular") || !data["Regular"].is_array()) return std::nullopt;
  for (const auto& element : data["Regular"])
    if (element.is_object() && element.value("id", -1) == achievementId) return Json(element);
  return std::nullopt;
}

// The whole text must be a number: "12abc" uses 2 of its 5 characters and is refused. For an empty
// id both lengths are 0, and it is the starting value of -1 that refuses it.
int ParseId(const std::string& id) {
  std::size_t used = 0;
  int value = -1;
  try {
    value = std::stoi(id, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != id.size() || value < 0) throw FunctionError("Refused: \"" + id + "\" is no achievement.");
  return value;
}

// The entry is found by the parsed number, so "7" and "07" share one. Their grant marks differ,
// but the completion date set by the first claim refuses the second.
Rewards AchievementRule(Json& user, const std::string& id, FunctionContext& context, CatalogCopy& catalog) {
  const int achievementId = ParseId(id);
  const auto definition = AchievementDefinition(context, catalog, achievementId);
  if (!definition) throw FunctionError("Refused: no achievement " + id + ".");
  Json& entry = AchievementEntry(user, achievementId);
  // A date of "0" stands for an achievement not yet claimed, the same as no date.
  if (entry.contains("completiondate") && entry["completiondate"] != "0")
    throw FunctionError("Refused: the achievement has been claimed.");
  if (entry["progress"].get<long long>() < definition->value("goal", 1))
    throw FunctionError("Refused: the achievement's goal is not reached.");
  Rewards rewards;
  if (definition->contains("rewards") && (*definition)["rewards"].is_array())
    for (const auto& reward : (*definition)["rewards"]) {
      if (!reward.is_object() || !reward.contains("id") || !reward["id"].is_string())
        throw FunctionError(rewardRefusal);
      // A missing amount becomes 0, which AddRewards refuses later, so the claim fails as a whole
      // and the date below is never stored.
      rewards.emplace_back(reward["id"].get<std::string>(), reward.value("amount", 0LL));
    }
  entry["completiondate"] = DateText(context);
  return rewards;
}

// Marks the message redeemed and read in the copy of the user item; GrantFor stores that together
// with the rewards. A message without a "Rewards" object is redeemed as well and grants nothing.
Rewards MessageRule(Json& user, const std::string& id, FunctionContext&, CatalogCopy&) {
  for (auto& message : ArrayMember(user, "mailbox")) {
    if (!message.is_object() || message.value("ID", "") != id) continue;
    if (message.value("Redeemed", false)) throw FunctionError("Refused: the message has been redeemed.");
    Rewards rewards;
    const auto found = message.find("Rewards");
    if (found != message.end() && found->is_object())
      for (const auto& [key, amount] : found->items()) {
        if (!amount.is_number_integer()) throw FunctionError(rewardRefusal);
        rewards.emplace_back(key, amount.get<long long>());
      }
    message["Redeemed"] = true;
    message["Read"] = true;
    return rewards;
  }
  throw FunctionError("Refused: the mailbox holds no message " + id + ".");
}

struct Grant {
  // The amounts as the rule named them, before any cap. In a grant of 100 that lifts 450 to a
  // "Max" of 500, this says 100 while the inventory says 500.
  Rewards granted;
  Json inventory;
  // The day's record, which the "daily" cause answers with.
  Json dailyLevels;
  // The cloud's rank record after the grant, where the player has one.
  Json rank;
};

// Runs one grant for the caller. The mark is looked for before the rule runs and added after the
// rewards are in, and an exception at any step before WriteUser leaves the stored item untouched.
Grant GrantFor(const std::string& cause, const std::string& id, FunctionContext& context, CatalogCopy& catalog,
               const RewardCauses& causes) {
  const auto* rule = causes.Find(cause);
  if (!rule) throw FunctionError("Refused: unknown cause \"" + cause + "\".");
  Json user = ReadUser(context, context.callerId);
  // A grant is remembered by cause and id, so a replay cannot pass whatever its rule says.
  const std::string mark = cause + ":" + id;
  for (const auto& done : ArrayMember(user, "grants"))
    if (done == mark) throw FunctionError("Refused: already granted.");
  Rewards rewards = (*rule)(user, id, context, catalog);
  AddRewards(ObjectMember(user, "inventory"), rewards, context, catalog);
  // Looked up again: a rule that adds members to the record moves the ones before.
  ArrayMember(user, "grants").push_back(mark);
  // One write carries the rule's own changes, the new inventory and the mark, so rewards are not
  // stored without the mark that stops a second grant.
  WriteUser(context, context.callerId, user);
  return {std::move(rewards), user["inventory"], cause == "daily" ? user.value("dailyLevels", Json()) : Json(),
          user.value("rank", Json())};
}

std::string GrantReward(const std::string& payload, FunctionContext& context, CatalogCopy& catalog,
                        const RewardCauses& causes) {
  const Json request = ParseObject(payload);
  const auto grant = GrantFor(KeyMember(request, "cause"), KeyMember(request, "id"), context, catalog, causes);
  Json granted = Json::array();
  for (const auto& [key, amount] : grant.granted) granted.push_back({{"key", key}, {"amount", amount}});
  Json reply{{"granted", granted}, {"inventory", grant.inventory}};
  if (!grant.dailyLevels.is_null()) reply["dailyLevels"] = grant.dailyLevels;
  if (grant.rank.is_object()) reply["rank"] = grant.rank;
  return reply.dump();
}

// Answers the text "true" or "false" where GrantReward would report a function error, though both
// go through GrantFor and share its marks.
std::string ClaimAchievement(const std::string& payload, FunctionContext& context, CatalogCopy& catalog,
                             const RewardCauses& causes) {
  const Json request = ParseObject(payload);
  const auto found = request.find("achievementID");
  if (found == request.end() || !(found->is_number_integer() || found->is_string()))
    throw FunctionError("Invalid request: \"achievementID\" must be a number.");
  // The number 7 and the text "7" become the same id and so the same mark.
  const std::string id = found->is_string() ? found->get<std::string>() : std::to_string(found->get<long long>());
  try {
    GrantFor("achievement", id, context, catalog, causes);
  } catch (const FunctionError& refused) {
    // Refusals end here as "false". A table that cannot be read or written throws another type,
    // which passes through and makes the call fail.
    context.Log(std::string("ClaimAchievement_JS: ") + refused.what());
    return "false";
  }
  return "true";
}

// A purchase names only the item and the currency. A field that names a
// player must name the caller, and an amount other than one is refused:
// nothing in the payload can choose whose balance moves or by how much. A
// price field is not read at all.
void CheckPurchaseRequest(const Json& request, const FunctionContext& context) {
  for (const char* name : {"userID", "cognitoid", "cognitoID", "ownerID", "buyerID"}) {
    const auto found = request.find(name);
    if (found != request.end() && (!found->is_string() || found->get<std::string>() != context.callerId))
      throw FunctionError(std::string("Refused: \"") + name + "\" is not the caller.");
  }
  for (const char* name : {"amount", "itemAmount", "balance"}) {
    const auto found = request.find(name);
    // The text "1" is refused too; the value has to be an integer.
    if (found != request.end() && !(found->is_number_integer() && found->get<long long>() == 1))
      throw FunctionError(std::string("Refused: \"") + name + "\" must be 1 when given.");
  }
}

// Takes the price from PurchaseRules::Charge and never from the request. The inventory is changed
// after Charge returns, so a purchase it refuses by throwing has moved nothing.
std::string BuyItem(const std::string& payload, FunctionContext& context, CatalogCopy& catalog) {
  const Json request = ParseObject(payload);
  const std::string itemKey = KeyMember(request, "itemKey");
  const std::string currencyKey = KeyMember(request, "currencyKey");
  CheckPurchaseRequest(request, context);
  Json user = ReadUser(context, context.callerId);
  Json& inventory = ObjectMember(user, "inventory");
  const long long price = PurchaseRules::Charge(context, catalog, inventory, itemKey, currencyKey);
  // Debit and grant go out in the one write of the user item.
  inventory[currencyKey] = Owned(inventory, currencyKey) - price;
  inventory[itemKey] = Owned(inventory, itemKey) + 1;
  WriteUser(context, context.callerId, user);
  return Json{{"inventory", inventory}}.dump();
}

// A missing level gives none instead of a refusal, because a queue message about it is simply
// dropped.
std::optional<Json> ReadLevel(FunctionContext& context, const std::string& levelKey) {
  std::optional<Json> level;
  context.table.Get({levelsTable, {{"uuid", Typed{{"S", levelKey}}}}, "", {}},
                    [&](const CloudResult<TableService::Item>& result) {
                      if (!result.Ok())
                        throw std::runtime_error("the level table cannot be read: " + result.error.message);
                      if (!result.value->empty()) level = ToPlain(*result.value);
                    });
  return level;
}

// Puts every member of `level` as the item, unlike WriteUser, which updates chosen attributes.
// Pass the level as ReadLevel gave it, with the changes made in it.
void WriteLevel(FunctionContext& context, const Json& level) {
  TableService::Item item;
  for (const auto& [name, value] : level.items()) item[name] = ToTyped(value);
  context.table.Put({levelsTable, std::move(item), {}}, [](const CloudResult<Platform::Cloud::Nothing>& result) {
    if (!result.Ok()) throw std::runtime_error("the level cannot be written: " + result.error.message);
  });
}

// A missing count starts at 0 and no count goes below 0, so taking 1 from 0 leaves 0.
void AddCount(Json& level, const char* name, long long amount) {
  const long long now = level.contains(name) && level[name].is_number_integer() ? level[name].get<long long>() : 0;
  level[name] = std::max(0LL, now + amount);
}

bool Contains(const Json& list, const std::string& text) {
  return std::find(list.begin(), list.end(), Json(text)) != list.end();
}

// Drops every copy of the text, so a list that held it twice does not still contain it afterwards.
void Remove(Json& list, const std::string& text) {
  Json kept = Json::array();
  for (const auto& entry : list)
    if (entry != text) kept.push_back(entry);
  list = std::move(kept);
}

// A queue message's level, when the sender may count on it: a listed level of another player.
struct Counted {
  std::string levelKey;
  Json body;
  Json level;
};
// `flag` names the boolean that the message must carry. Parsing does not throw, and bad JSON, a
// missing member, an unknown level or the caller's own level all give none, so the consumer ends
// without an error.
std::optional<Counted> CountedLevel(FunctionContext& context, const std::string& body, const char* flag) {
  Json parsed = Json::parse(body, nullptr, false);
  if (!parsed.is_object() || !parsed.contains("uuid") || !parsed["uuid"].is_string() || !parsed.contains(flag) ||
      !parsed[flag].is_boolean() || context.callerId.empty())
    return std::nullopt;
  const std::string levelKey = parsed["uuid"];
  auto level = ReadLevel(context, levelKey);
  if (!level || level->value("creator_id", "") == context.callerId) return std::nullopt;
  return Counted{levelKey, std::move(parsed), std::move(*level)};
}

// Keeps three things in step: the player's "likes", the level's "likers" and its "likes" count.
// The player's own list decides whether the message changes anything.
void ConsumeLike(const QueueMessage& message, FunctionContext& context) {
  auto counted = CountedLevel(context, message.body, "like");
  if (!counted) return;
  Json user = ReadUser(context, context.callerId);
  Json& likes = ArrayMember(user, "likes");
  Json& likers = ArrayMember(counted->level, "likers");
  const bool like = counted->body["like"];
  if (like == Contains(likes, counted->levelKey)) return;  // a repeat
  if (like) {
    likes.push_back(counted->levelKey);
    if (!Contains(likers, context.callerId)) likers.push_back(context.callerId);
    AddCount(counted->level, "likes", 1);
  } else {
    Remove(likes, counted->levelKey);
    Remove(likers, context.callerId);
    AddCount(counted->level, "likes", -1);
  }
  Json& everLiked = ArrayMember(user, "likedEver");
  // "likedEver" is not shortened by an unlike, so liking, unliking and liking again advances the
  // achievement once. Adding this member can move `likes`, which is not used from here on.
  const bool firstLike = like && !Contains(everLiked, counted->levelKey);
  if (firstLike) everLiked.push_back(counted->levelKey);
  WriteUser(context, context.callerId, user);
  WriteLevel(context, counted->level);
  // This has to follow WriteUser, as it reads and writes the user item by itself. Called earlier,
  // its progress could be overwritten by the older copy in `user`.
  if (firstLike) AdvanceAchievement(context, context.callerId, 2115, 1);
}

// "playNotWin" true counts a play and false a win. Each has its own mark, so a win right after a
// play of the same level still counts.
void ConsumePlayOrWin(const QueueMessage& message, FunctionContext& context, CatalogCopy& catalog) {
  auto counted = CountedLevel(context, message.body, "playNotWin");
  if (!counted) return;
  const bool play = counted->body["playNotWin"];
  Json user = ReadUser(context, context.callerId);
  Json& last = ObjectMember(user, "counted");
  const std::string mark = (play ? "play:" : "win:") + counted->levelKey;
  const long long now = std::chrono::duration_cast<std::chrono::milliseconds>(context.now().time_since_epoch()).count();
  // A repeat leaves the stored time alone, so the window runs from the last counted play: 599,999
  // ms later is ignored, 600,000 ms later counts.
  if (last.contains(mark) && last[mark].is_number_integer() && now - last[mark].get<long long>() < countWindowMs)
    return;
  last[mark] = now;
  AddCount(counted->level, play ? "plays" : "wins", 1);
  // A contest level's plays count for its contest until the contest closes.
  const Json contest = counted->level.value("enabled", Json());
  if (play && contest.is_number_integer() && contest.get<long long>() >= ContestFunctions::eventMinId) {
    // A contest without a known phase adds nothing to "event_plays"; the play itself was counted
    // above.
    const auto phase = ContestFunctions::PhaseOf(context, catalog, contest.get<long long>());
    if (phase && *phase != ContestFunctions::Phase::Closed) AddCount(counted->level, "event_plays", 1);
  }
  WriteUser(context, context.callerId, user);
  WriteLevel(context, counted->level);
}

}  // namespace

void RegisterCounts(FunctionRegistry& registry, const std::string& likeLevelQueue, const std::string& playAndWinQueue) {
  registry.AddConsumer(likeLevelQueue, [](const std::string&, const QueueMessage& message, FunctionContext& context) {
    ConsumeLike(message, context);
  });
  // The consumer owns this catalog copy and uses it for all messages of its queue. It is not the
  // one handed to Register.
  registry.AddConsumer(playAndWinQueue, [catalog = std::make_shared<CatalogCopy>()](
                                            const std::string&, const QueueMessage& message, FunctionContext& context) {
    ConsumePlayOrWin(message, context, *catalog);
  });
}

namespace {

// The caller's own message by id; the mailbox of another player is never read.
Json::iterator OwnMessage(Json& mailbox, const std::string& id) {
  // The first match is taken and entries that are not objects are passed over. The iterator is
  // good only until the mailbox changes.
  for (auto message = mailbox.begin(); message != mailbox.end(); ++message)
    if (message->is_object() && message->value("ID", "") == id) return message;
  throw FunctionError("Refused: the mailbox holds no message " + id + ".");
}

std::string ReadMessage(const std::string& payload, FunctionContext& context) {
  const std::string id = KeyMember(ParseObject(payload), "id");
  Json user = ReadUser(context, context.callerId);
  Json& message = *OwnMessage(ArrayMember(user, "mailbox"), id);
  // Reading a message again writes nothing and gets the same reply.
  if (!message.value("Read", false)) {
    message["Read"] = true;
    WriteUser(context, context.callerId, user);
  }
  return Json{{"id", id}}.dump();
}

// A message whose rewards are unclaimed is kept: deleting it would lose them.
std::string DeleteMessage(const std::string& payload, FunctionContext& context) {
  const std::string id = KeyMember(ParseObject(payload), "id");
  Json user = ReadUser(context, context.callerId);
  Json& mailbox = ArrayMember(user, "mailbox");
  const auto message = OwnMessage(mailbox, id);
  const auto rewards = message->find("Rewards");
  // An empty "Rewards" object counts as no rewards, so such a message can be deleted without being
  // redeemed.
  const bool hasRewards = rewards != message->end() && rewards->is_object() && !rewards->empty();
  if (hasRewards && !message->value("Redeemed", false))
    throw FunctionError("Refused: the message's rewards have not been claimed.");
  mailbox.erase(message);
  WriteUser(context, context.callerId, user);
  return Json{{"id", id}}.dump();
}

}  // namespace

// Starts a set with the two causes whose rules are in this file. Others, such as "daily", are
// added to it by their own AddCause.
std::shared_ptr<RewardCauses> RewardCauses::Standard() {
  auto causes = std::make_shared<RewardCauses>();
  causes->Add("achievement", AchievementRule);
  causes->Add("message", MessageRule);
  return causes;
}

// Progress is not held at the goal, since a claim only asks that it be at least that high. A
// caller must not write an older copy of the same user afterwards, because that would undo the
// step.
void AdvanceAchievement(FunctionContext& context, const std::string& userId, int achievementId, int amount) {
  Json user = ReadUser(context, userId);
  Json& entry = AchievementEntry(user, achievementId);
  entry["progress"] = entry["progress"].get<long long>() + amount;
  WriteUser(context, userId, user);
}

// "ID" and "Redeemed" are set here over whatever `message` brings, so each posted message has a
// new id and starts unredeemed. The id is returned for the caller to refer to it.
std::string PostMessage(FunctionContext& context, const std::string& userId, Json message) {
  Json user = ReadUser(context, userId);
  const std::string id = Platform::Cloud::NewUuid();
  message["ID"] = id;
  message["Redeemed"] = false;
  ArrayMember(user, "mailbox").push_back(std::move(message));
  WriteUser(context, userId, user);
  return id;
}

// The functions hold the shared pointers, so the catalog copy and the causes live as long as they
// are registered. Causes are looked up at each call, so one added to the same set later is found
// too.
void Register(FunctionRegistry& registry, std::shared_ptr<CatalogCopy> catalog, std::shared_ptr<RewardCauses> causes) {
  UserWriteRules::Register(registry, catalog);
  registry.AddFunction("BuyItem_JS", [catalog](const std::string& payload, FunctionContext& context) {
    return BuyItem(payload, context, *catalog);
  });
  registry.AddFunction("GrantReward_JS", [catalog, causes](const std::string& payload, FunctionContext& context) {
    return GrantReward(payload, context, *catalog, *causes);
  });
  registry.AddFunction("ClaimAchievement_JS", [catalog, causes](const std::string& payload, FunctionContext& context) {
    return ClaimAchievement(payload, context, *catalog, *causes);
  });
  registry.AddFunction("ReadMessage_JS", ReadMessage);
  registry.AddFunction("DeleteMessage_JS", DeleteMessage);
}

}  // namespace CloudFunctions::ItemFunctions
