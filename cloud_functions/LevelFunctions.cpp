/*
 * Moderates an uploaded level and either lists and publishes it or refuses it with a label; it
 * also takes levels back and counts collectables. Registration binds both cloud functions, and
 * each publish runs on its own Moderation object, whose Run calls Check and then Accept or Refuse.
 * Check must come first, because it fills the object infos, version, username and collectable
 * count that Accept writes into the level's row. Publishing and unpublishing share the helpers
 * that read rows, rewrite the caller's "creations" list, hide a row and delete objects. A
 * malformed or unauthorised request to unpublish throws FunctionError, while a failed moderation
 * is an ordinary reply.
 */
#include "cloud_functions/LevelFunctions.h"
#include "cloud_functions/PrivilegedCalls.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

#include "cloud_functions/ContestFunctions.h"
#include "cloud_functions/ItemFunctions.h"
#include "platform/cloud/LevelFileCodec.h"
#include "platform/engine/UriData.h"
#include "platform/cloud/local/Digests.h"
#include "platform/cloud/local/LocalCloudServer.h"

namespace CloudFunctions {
namespace {

using Json = nlohmann::json;
using Platform::Cloud::CloudResult;
using Platform::Cloud::FunctionContext;
using Platform::Cloud::StorageService;
using Platform::Cloud::TableService;
using Item = TableService::Item;

using PrivilegedCalls::Now;

template <class Value>
Value Required(const CloudResult<Value>& result, const char* what) {
  // A failed service call becomes a std::runtime_error that names the step, kept apart from the
  // FunctionError used for requests the caller got wrong.
  if (!result.Ok()) throw std::runtime_error(std::string(what) + ": " + result.error.message);
  return *result.value;
}

using PrivilegedCalls::N;
using PrivilegedCalls::S;

using PrivilegedCalls::Text;

// The form of std::equal with both ends makes texts of different length unequal instead of reading
// past the shorter one. The casts matter because std::toupper is undefined for a negative char.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
  });
}

// An empty item in the reply means there is no such row. A failed read throws, so a caller can
// take nullopt as absence and not as an outage.
std::optional<Item> FindItem(FunctionContext& context, const std::string& table, Item key) {
  const Item item = Required(Now<Item>([&](auto reply) {
                               context.table.Get({table, std::move(key), "", {}}, reply);
                             }),
                             "reading a table item");
  if (item.empty()) return std::nullopt;
  return item;
}

// Unlike FindItem, a failed request is not told apart from an absent object: both answer nullopt.
std::optional<StorageService::ObjectInfo> FindObject(FunctionContext& context, const std::string& key) {
  const auto head = Now<StorageService::ObjectInfo>([&](auto reply) { context.storage.Head({}, key, reply); });
  if (!head.Ok()) return std::nullopt;
  return *head.value;
}

// The object's bytes, read through a private temporary file.
std::string ReadObject(FunctionContext& context, const std::string& key) {
  // The process id and this counter together keep temporary names distinct; the counter is atomic
  // so that calls on several threads get different files.
  static std::atomic<int> counter{0};
  const auto file = std::filesystem::temp_directory_path() /
                    ("tamble-moderation-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
  const auto result =
      Now<StorageService::ObjectInfo>([&](auto reply) { context.storage.GetToFile({}, key, file, reply); });
  std::string bytes;
  if (result.Ok()) {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  // The file is removed before Required may throw, so a failed read leaves nothing behind. The
  // error_code overload keeps a failed removal from throwing.
  std::error_code ignored;
  std::filesystem::remove(file, ignored);
  Required(result, "reading an object");
  return bytes;
}

// The result is dropped, so a delete that fails does not stop the caller. UnPublish relies on this
// when it deletes the same key twice.
void DeleteObject(FunctionContext& context, const std::string& key) {
  Now<Platform::Cloud::Nothing>([&](auto reply) { context.storage.Delete({}, key, reply); });
}

// Puts the object back under its own key with public read access. The content type and metadata
// come from the info the caller already holds and are handed over again with the bytes.
void MakePublic(FunctionContext& context, const std::string& key, const StorageService::ObjectInfo& info) {
  StorageService::PutObject put;
  put.key = key;
  put.bytes = ReadObject(context, key);
  put.contentType = info.contentType;
  put.metadata = info.metadata;
  put.access = StorageService::Access::PublicRead;
  Required(Now<Platform::Cloud::Nothing>([&](auto reply) { context.storage.Put(put, reply); }), "publishing an object");
}

// The number of code points of UTF-8 text; none when it is not UTF-8 or
// holds a control character, "<" or ">".
std::optional<std::size_t> PlainLength(std::string_view text) {
  // The loop header counts one per pass, also on the ASCII "continue", while the body moves "at"
  // by the bytes used. "é" is C3 A9: length 2, point (0x03 << 6) | 0x29 = 0xE9, so two bytes count
  // as one.
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); ++count) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) {
      if (lead < 0x20 || lead == 0x7F || lead == '<' || lead == '>') return std::nullopt;
      ++at;
      continue;
    }
    // Leads 80 to BF are continuation bytes, and C0 and C1 could only begin an overlong form, so
    // they all get length 0. The size test on the next line must pass before the continuation
    // bytes are read.
    const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead > 0xF4 || at + static_cast<std::size_t>(length) > text.size()) return std::nullopt;
    // The shifted mask keeps the payload bits of the lead: 0x1F for length 2, 0x0F for 3, 0x07 for
    // 4.
    char32_t point = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
      const auto next = static_cast<unsigned char>(text[at + static_cast<std::size_t>(i)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    // Overlong forms would slip past the ASCII tests above: E0 80 BC decodes to 0x3C, which is
    // "<", but is refused because 0x3C is below 0x800. Two-byte overlongs are already gone through
    // the C2 bound.
    const bool overlong = (length == 3 && point < 0x800) || (length == 4 && point < 0x10000);
    const bool control = point >= 0x80 && point <= 0x9F;
    if (overlong || control || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) return std::nullopt;
    at += static_cast<std::size_t>(length);
  }
  return count;
}

// The whole text must be one number that fits a long long: empty text, spaces, a leading "+",
// trailing characters and overflow all fail. Check applies this to "event", which is why the later
// std::stoll calls on it cannot throw.
bool IsInteger(std::string_view text) {
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// Gives text such as "1970-01-01T00:00:01.500Z" for 1500 ms after the epoch. The milliseconds are
// padded to three digits so that text order follows time order, which matters for "creation_date"
// as a key of the published index. gmtime_r fills a local struct, not a shared one.
std::string UtcStamp(std::chrono::system_clock::time_point time) {
  const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count() % 1000;
  const std::time_t seconds = std::chrono::system_clock::to_time_t(time);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char buffer[40];
  std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
  char stamp[48];
  std::snprintf(stamp, sizeof stamp, "%s.%03dZ", buffer, static_cast<int>(millis));
  return stamp;
}

// A missing user row, a missing attribute and an attribute that is no list all give an empty list.
// Entries stay in their stored attribute form, so callers compare them with S(levelKey), not with
// the bare key.
std::vector<Json> Creations(FunctionContext& context) {
  const auto user = FindItem(context, LevelFunctions::usersTable, {{LevelFunctions::usersKey, S(context.callerId)}});
  std::vector<Json> list;
  if (!user) return list;
  const auto found = user->find("creations");
  if (found != user->end() && found->second.contains("L")) {
    for (const auto& entry : found->second.at("L")) list.push_back(entry);
  }
  return list;
}

// Replaces the whole attribute, so a caller must pass the full list from Creations with its change
// applied, not just the new entry.
void SetCreations(FunctionContext& context, const std::vector<Json>& creations) {
  TableService::UpdateItem update;
  update.tableName = LevelFunctions::usersTable;
  update.key = {{LevelFunctions::usersKey, S(context.callerId)}};
  update.expressions = {"SET creations = :creations", "", {}, {{":creations", Json{{"L", creations}}}}};
  Required(Now<Item>([&](auto reply) { context.table.Update(update, reply); }), "updating the creations");
}

// Takes the level out of the lists; its row stays for its counts.
void HideLevel(FunctionContext& context, const std::string& levelKey) {
  TableService::UpdateItem hide;
  hide.tableName = LevelFunctions::levelsTable;
  hide.key = {{LevelFunctions::levelsKey, S(levelKey)}};
  // Changes this one attribute; both callers have already found the row before they hide it.
  hide.expressions = {"SET published = :hidden", "", {}, {{":hidden", N(0)}}};
  Required(Now<Item>([&](auto reply) { context.table.Update(hide, reply); }), "hiding the level");
}

// The moderation of one publish; each check names the label of a refusal.
class Moderation {
public:
  // Keeps references, so the context, check and catalog must outlive the object. It serves a
  // single publish, as its fields hold the state of one level.
  Moderation(FunctionContext& context, const LevelFunctions::DocumentCheck& check, CatalogCopy& catalog)
      : context_(context), check_(check), catalog_(catalog) {}

  std::string Run(const std::string& payload) {
    // With exceptions turned off, bad JSON gives a discarded value that is no object, so it ends
    // in the same FunctionError as a missing field.
    const Json request = Json::parse(payload, nullptr, false);
    if (!request.is_object() || !request.contains("fileLocation") || !request.at("fileLocation").is_string())
      throw FunctionError("OnPublish_JS: \"fileLocation\" is missing.");
    levelKey_ = request.at("fileLocation").get<std::string>();
    // The closing slash matters: without it, caller "ab" would match the key "levels/abc/x.lvl" of
    // caller "abc".
    const std::string prefix = "levels/" + context_.callerId + "/";
    const auto thumbnail = LevelFunctions::ThumbnailKeyOf(levelKey_);
    // Another player's objects are never touched, not even to delete them.
    if (!levelKey_.starts_with(prefix) || !thumbnail) return Refuse("NotOwner", false);
    thumbnailKey_ = *thumbnail;
    if (const auto label = Check()) return Refuse(*label, true);
    Accept();
    return Json{{"passedModeration", true}}.dump();
  }

private:
  // Answers the label of the first failed check, or nullopt when all pass. Accept depends on a
  // full pass, since the members are filled along the way.
  std::optional<std::string> Check() {
    const auto level = FindObject(context_, levelKey_);
    if (!level) return "Corrupt";
    // The size from the head request is tested before ReadObject, so an oversized upload is not
    // loaded into memory.
    if (level->size > LevelFunctions::maxLevelBytes) return "TooLarge";
    levelInfo_ = *level;
    const auto& meta = level->metadata;
    for (const char* required :
         {"name", "uuid", "kqversion", "creator", "username", "type", "md5", "description", "event"}) {
      // Once every name is known to be present, the "at" calls on the metadata here, in CheckTexts
      // and in Accept cannot throw.
      if (!meta.contains(required)) return "BadMetadata";
    }
    const std::string bytes = ReadObject(context_, levelKey_);
    // The digest is hex text, whose letters may come in either case, hence the comparison without
    // case.
    if (!EqualIgnoringCase(Platform::Cloud::Local::Md5Hex(bytes), meta.at("md5"))) return "Corrupt";
    if (const auto label = CheckDocument(bytes)) return label;
    version_ = LevelFunctions::PackVersion(meta.at("kqversion"));
    const std::string& type = meta.at("type");
    // The metadata must agree with what the cloud knows itself: "uuid" with the object's key and
    // "creator" with the caller. version_ is empty when PackVersion refused the text; testing it
    // here is what lets Accept dereference it.
    if (meta.at("uuid") != levelKey_ || meta.at("creator") != context_.callerId || !version_ ||
        (type != "Platform_CLASSIC" && type != "Platform_ADVANCED") || !IsInteger(meta.at("event")))
      return "BadMetadata";
    if (const auto label = CheckTexts(meta)) return label;
    const auto picture = FindObject(context_, thumbnailKey_);
    if (!picture) return "MissingThumbnail";
    if (picture->size > LevelFunctions::maxThumbnailBytes) return "TooLarge";
    const std::string jpeg = ReadObject(context_, thumbnailKey_);
    // Tests the three bytes a JPEG file starts with, not the rest of the picture. The length comes
    // first so that the indexing stays in range; a file that fails shares the label of an absent
    // one.
    if (jpeg.size() < 3 || static_cast<unsigned char>(jpeg[0]) != 0xFF || static_cast<unsigned char>(jpeg[1]) != 0xD8 ||
        static_cast<unsigned char>(jpeg[2]) != 0xFF)
      return "MissingThumbnail";
    thumbnailInfo_ = *picture;
    return std::nullopt;
  }

  // Unpacks the level, requires a JSON object, counts its collectables and then asks the optional
  // check. The detailed reason goes to the log, while the player's reply carries just "Corrupt".
  std::optional<std::string> CheckDocument(const std::string& bytes) {
    Platform::Cloud::LevelFileCodec::Unpacked unpacked;
    try {
      unpacked = Platform::Cloud::LevelFileCodec::Unpack(
          std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    } catch (const Platform::Cloud::LevelFileCodec::Error& broken) {
      context_.Log(std::string("OnPublish_JS: ") + broken.what());
      return "Corrupt";
    }
    // accept comes first because this parse, unlike the one in Run, would throw on invalid JSON.
    if (!Json::accept(unpacked.json) || !Json::parse(unpacked.json).is_object()) return "Corrupt";
    collectables_ = LevelFunctions::CountCollectables(unpacked.json);
    // An empty check function means there is no further test; calling it unguarded would throw
    // std::bad_function_call.
    if (check_) {
      if (const auto refused = check_(unpacked.json, unpacked.binary)) {
        context_.Log("OnPublish_JS: " + *refused);
        return "Corrupt";
      }
    }
    return std::nullopt;
  }

  // The limits apply to the unescaped text and count code points, so an escaped or multi-byte
  // character counts as one. An empty description passes, and the username has no length limit
  // here. The username is kept unescaped for the row, whereas Accept stores name and description
  // as they stand in the metadata.
  std::optional<std::string> CheckTexts(const StorageService::Metadata& meta) {
    using Platform::Engine::UriData::Unescape;
    const auto name = Unescape(meta.at("name"));
    const auto description = Unescape(meta.at("description"));
    const auto username = Unescape(meta.at("username"));
    if (!name || !description || !username) return "BadName";
    const auto nameLength = PlainLength(*name);
    const auto descriptionLength = PlainLength(*description);
    if (!nameLength || *nameLength < LevelFunctions::minNameLength || *nameLength > LevelFunctions::maxNameLength ||
        !descriptionLength || *descriptionLength > LevelFunctions::maxDescriptionLength || !PlainLength(*username))
      return "BadName";
    username_ = *username;
    return std::nullopt;
  }

  void Accept() {
    const auto& meta = levelInfo_.metadata;
    const auto existing = FindItem(context_, LevelFunctions::levelsTable, {{LevelFunctions::levelsKey, S(levelKey_)}});
    // Picks the stored value where the row already has one, else the fresh one. A level
    // republished with 12 likes keeps 12 and its first creation date, while "updated_date" moves
    // on.
    const auto kept = [&](const char* name, const Json& fresh) {
      return existing && existing->contains(name) ? existing->at(name) : fresh;
    };
    // Taken once, so that both dates of a first publish are equal.
    const std::string now = UtcStamp(context_.now());
    Item fresh{
        {LevelFunctions::levelsKey, S(levelKey_)},
        {"name", S(meta.at("name"))},
        {"description", S(meta.at("description"))},
        {"creator_id", S(context_.callerId)},
        {"username", S(username_)},
        {"md5", S(meta.at("md5"))},
        {"version", S(*version_)},
        {"type", S(meta.at("type"))},
        {"creation_date", kept("creation_date", S(now))},
        {"updated_date", S(now)},
        {"enabled", N(1)},
        {"event", N(std::stoll(meta.at("event")))},
        {"likes", kept("likes", N(0))},
        {"plays", kept("plays", N(0))},
        {"wins", kept("wins", N(0))},
        {"published", N(1)},
        {LevelFunctions::collectablesAttribute, N(collectables_)},
    };
    // A new version keeps what the cloud counts on the level (its likers, sums and marks).
    Item row = existing ? *existing : Item{};
    // Fresh values overwrite those of the same name; attributes that "fresh" does not name survive
    // from the stored row.
    for (auto& [name, value] : fresh) row[name] = std::move(value);
    // Has to run after the merge and before the Put, since it may replace the "enabled" and
    // "event" just merged in.
    EnterContest(row, existing);
    Required(Now<Platform::Cloud::Nothing>([&](auto reply) {
               context_.table.Put({LevelFunctions::levelsTable, std::move(row), {}}, reply);
             }),
             "listing the level");
    auto creations = Creations(context_);
    // A key already in the list means a new version of a known level: it is not added twice and
    // moves no achievement.
    const bool firstPublish =
        std::none_of(creations.begin(), creations.end(), [&](const Json& entry) { return entry == S(levelKey_); });
    if (firstPublish) creations.push_back(S(levelKey_));
    SetCreations(context_, creations);
    // The publishing achievements move in the cloud, once per classic level key.
    if (firstPublish && levelInfo_.metadata.at("type") == "Platform_CLASSIC")
      for (int achievement = 2230; achievement <= 2234; ++achievement)
        ItemFunctions::AdvanceAchievement(context_, context_.callerId, achievement, 1);
    MakePublic(context_, levelKey_, levelInfo_);
    MakePublic(context_, thumbnailKey_, thumbnailInfo_);
  }

  // The contest a level enters is decided by the contest's submission rule;
  // a level it refuses is listed outside any contest.
  void EnterContest(Item& row, const std::optional<Item>& existing) {
    const long long contest = std::stoll(levelInfo_.metadata.at("event"));
    // Below this id the level asks for no contest: the row keeps "enabled" 1 and the "event" from
    // its metadata.
    if (contest < ContestFunctions::eventMinId) return;
    // The merge has already reset "enabled" to 1 in the row, so the rule is given a copy with the
    // value stored before this publish, or 1 for a new level.
    Item stored = row;
    stored["enabled"] = existing && existing->contains("enabled") ? existing->at("enabled") : N(1);
    const auto refusal = ContestFunctions::SubmissionRefusal(context_, catalog_, levelKey_, stored, contest);
    if (refusal) context_.Log("OnPublish_JS: not entered into contest " + std::to_string(contest) + ": " + *refusal);
    // Both attributes change together: the contest's id when the level is entered, 1 when it is
    // refused. A refusal here is logged and does not fail the publish.
    row["enabled"] = N(refusal ? 1 : contest);
    row["event"] = N(refusal ? 1 : contest);
  }

  // Run passes false for "NotOwner", where the key lies outside the caller's folder or is not
  // shaped like a level key and thumbnailKey_ is still unset. The label goes to both the log and
  // the reply.
  std::string Refuse(const std::string& label, bool deleteUpload) {
    context_.Log("OnPublish_JS: refused (" + label + ") " + levelKey_);
    if (deleteUpload) {
      DeleteObject(context_, levelKey_);
      DeleteObject(context_, thumbnailKey_);
      // A refused new version of a listed level leaves its published one in
      // place; a listed level left with no file leaves the lists.
      if (FindItem(context_, LevelFunctions::levelsTable, {{LevelFunctions::levelsKey, S(levelKey_)}}) &&
          !FindObject(context_, levelKey_))
        HideLevel(context_, levelKey_);
    }
    return Json{{"passedModeration", false}, {"moderationLabel", label}}.dump();
  }

  FunctionContext& context_;
  const LevelFunctions::DocumentCheck& check_;
  CatalogCopy& catalog_;
  std::string levelKey_;
  std::string thumbnailKey_;
  StorageService::ObjectInfo levelInfo_;
  StorageService::ObjectInfo thumbnailInfo_;
  std::optional<std::string> version_;
  std::string username_;
  long long collectables_ = 0;
};

}  // namespace

// The catalog copy is made once and held by the registered function, so all publishes through this
// registration share it.
void LevelFunctions::Register(FunctionRegistry& registry, DocumentCheck check) {
  registry.AddFunction("OnPublish_JS", [check = std::move(check), catalog = std::make_shared<CatalogCopy>()](
                                           const std::string& payload, FunctionContext& context) {
    return OnPublish(payload, context, check, catalog.get());
  });
  registry.AddFunction("UnPublish_JS", &UnPublish);
}

void LevelFunctions::Serve(Platform::Cloud::Local::LocalCloudServer& server, DocumentCheck check) {
  auto registry = std::make_shared<FunctionRegistry>();
  Register(*registry, std::move(check));
  server.SetFunctionHost(std::move(registry));
  DeclareTables(server);
}

std::string LevelFunctions::CreationStamp(std::chrono::system_clock::time_point time) { return UtcStamp(time); }

void LevelFunctions::DeclareTables(Platform::Cloud::Local::LocalCloudServer& server) {
  // The index is keyed by "published" and "creation_date", so setting "published" to 0 is enough
  // for HideLevel to move a level out of the listed group.
  server.DeclareTable({levelsTable, levelsKey, "", {{"published-index", {"published", "creation_date"}}}});
  server.DeclareTable({usersTable, usersKey, "", {}});
}

std::string LevelFunctions::OnPublish(const std::string& payload, FunctionContext& context, const DocumentCheck& check,
                                      CatalogCopy* catalog) {
  // Stands in when the caller gives no catalog. It is declared here, not inside a branch, because
  // Moderation keeps a reference to it until Run returns.
  CatalogCopy none;
  return Moderation(context, check, catalog ? *catalog : none).Run(payload);
}

// Every refusal is thrown before the first change, so a refused call leaves the row, the list and
// the files alone.
std::string LevelFunctions::UnPublish(const std::string& payload, FunctionContext& context) {
  const Json request = Json::parse(payload, nullptr, false);
  if (!request.is_object() || !request.contains("uuid") || !request.at("uuid").is_string() ||
      !request.contains("creator") || !request.at("creator").is_string())
    throw FunctionError("UnPublish_JS: \"uuid\" and \"creator\" are required.");
  const std::string levelKey = request.at("uuid").get<std::string>();
  if (request.at("creator").get<std::string>() != context.callerId)
    throw FunctionError("UnPublish_JS: only the level's creator may unpublish it.");
  const auto row = FindItem(context, levelsTable, {{levelsKey, S(levelKey)}});
  if (!row) throw FunctionError("UnPublish_JS: there is no such level.");
  // The "creator" tested above is merely what the request says; the stored "creator_id" decides
  // whose level it is.
  if (Text(*row, "creator_id") != context.callerId)
    throw FunctionError("UnPublish_JS: only the level's creator may unpublish it.");

  // The row leaves the lists before the files are deleted, so that the lists do not lead players
  // to a level whose file is gone.
  HideLevel(context, levelKey);
  auto creations = Creations(context);
  // Compares in the stored attribute form and removes every equal entry; a key that is not in the
  // list changes nothing.
  std::erase(creations, S(levelKey));
  SetCreations(context, creations);
  // Both versions go: one waiting for moderation, and the published one.
  for (int version = 0; version < 2; ++version) {
    DeleteObject(context, levelKey);
    if (const auto thumbnail = ThumbnailKeyOf(levelKey)) DeleteObject(context, *thumbnail);
  }
  return Json{{"unpublished", true}}.dump();
}

// Counts the entries of "instances" arrays, at whatever depth, whose integer tag has the
// collectable bit. Tags 32768, 32769, 1 and 2147483647 count as 2: the third lacks the bit, and
// the last has it but means no particular tag. Invalid JSON counts as 0.
long long LevelFunctions::CountCollectables(std::string_view json) {
  constexpr std::int64_t collectable = 32768;  // the collectable tag flag
  constexpr std::int64_t noParticularTag = 0x7FFFFFFF;
  const Json document = Json::parse(json, nullptr, false);
  long long count = 0;
  // Iterative: a hostile document's depth is not the stack's.
  std::vector<const Json*> open{&document};
  // The list holds pointers into "document", which is const and outlives the loop, so they stay
  // valid. The order of the walk does not affect the count.
  while (!open.empty()) {
    const Json* node = open.back();
    open.pop_back();
    if (node->is_object()) {
      const auto instances = node->find("instances");
      if (instances != node->end() && instances->is_array())
        for (const Json& instance : *instances) {
          if (!instance.is_object()) continue;
          const auto tag = instance.find("tag");
          // Entries without an integer tag are skipped, so that get is not called on a value of
          // another type, which could throw.
          if (tag == instance.end() || !tag->is_number_integer()) continue;
          const auto value = tag->get<std::int64_t>();
          if (value != noParticularTag && (value & collectable) != 0) ++count;
        }
      // "instances" is left out of the walk, so whatever is nested inside an instance is not
      // counted.
      for (const auto& [name, member] : node->items())
        if (name != "instances" && member.is_structured()) open.push_back(&member);
    } else if (node->is_array()) {
      for (const Json& member : *node)
        if (member.is_structured()) open.push_back(&member);
    }
  }
  return count;
}

// nullopt means the bytes could not be unpacked; a file that unpacks to a level without
// collectables answers 0.
std::optional<long long> LevelFunctions::CountCollectablesOfFile(const std::string& bytes) {
  try {
    const auto unpacked = Platform::Cloud::LevelFileCodec::Unpack(
        std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    return CountCollectables(unpacked.json);
  } catch (const Platform::Cloud::LevelFileCodec::Error&) {
    return std::nullopt;
  }
}

std::optional<std::string> LevelFunctions::PackVersion(std::string_view dotted) {
  int parts[3] = {0, 0, 0};
  int count = 0;
  std::size_t start = 0;
  while (true) {
    const auto dot = dotted.find('.', start);
    const auto piece = dotted.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    int value = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The test for a fourth part stands before the write to parts, which has room for three. The
    // bound of 999 keeps the later parts within their three digits; otherwise a large part would
    // spill into the one before it and break the numeric order.
    if (count == 3 || piece.empty() || error != std::errc() || end != piece.data() + piece.size() || value < 0 ||
        value > (count == 0 ? 999999 : 999))
      return std::nullopt;
    parts[count++] = value;
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (count < 2) return std::nullopt;
  char packed[24];
  std::snprintf(packed, sizeof packed, "%d%03d%03d", parts[0], parts[1], parts[2]);
  return std::string(packed);
}

// Maps "levels/u1/a.lvl" to "thumbnails/u1/a.jpg". Run and UnPublish also use it as the test of a
// key's shape.
std::optional<std::string> LevelFunctions::ThumbnailKeyOf(const std::string& levelKey) {
  constexpr std::string_view levels = "levels/";
  constexpr std::string_view suffix = ".lvl";
  if (!levelKey.starts_with(levels) || !levelKey.ends_with(suffix)) return std::nullopt;
  // The prefix ends in "/" and the suffix starts with ".", so they cannot overlap in a short key
  // and the length cannot wrap below zero.
  const std::string rest = levelKey.substr(levels.size(), levelKey.size() - levels.size() - suffix.size());
  const auto slash = rest.find('/');
  // Exactly one slash with text on both sides is required: "a", "/a", "u1/" and "u1/a/b" are all
  // refused.
  if (slash == std::string::npos || slash == 0 || slash + 1 == rest.size() ||
      rest.find('/', slash + 1) != std::string::npos)
    return std::nullopt;
  return "thumbnails/" + rest + ".jpg";
}

}  // namespace CloudFunctions
