/*
 * Turns level records into JSON and back, and reports changes of the like count. The list form of
 * Serialize joins the records' own forms; the list form of Deserialize picks a class by
 * "typefullname" and lets the new object fill itself through Read. Malformed data throws, while an
 * unknown kind gives no list.
 */
#include "shell/pages/BaseMetaData.h"

#include <stdexcept>

#include "foundation/Debug.h"
#include "platform/ui/RichText.h"
#include "shell/pages/CampaignLevelData.h"
#include "shell/pages/LevelMetaData.h"

namespace TambleEngine {
namespace {

// Any field that is not a string is checked as a whole number, so a field of another type needs
// its own branch. A null text keeps the old value, but a null or 3.0 for a number throws.
template <class Field>
void Read(const BaseMetaData::Json& token, const char* member, Field& field) {
  const auto found = token.find(member);
  if (found == token.end()) return;
  if constexpr (std::is_same_v<Field, std::string>) {
    // Texts may be none in the stored form.
    if (found->is_null()) return;
    if (!found->is_string()) throw std::invalid_argument(std::string("\"") + member + "\" must be a text.");
  } else if (!found->is_number_integer()) {
    throw std::invalid_argument(std::string("\"") + member + "\" must be a whole number.");
  }
  field = found->get<Field>();
}

}  // namespace

void BaseMetaData::SetLikes(int value) {
  // Stored before anyone is told, so a listener that calls Likes() sees the new count. An
  // unchanged value is reported too.
  likes_ = value;
  if (OnLikesChanged) OnLikesChanged(value);
  // A copy: a subscriber may let go while it is told.
  const auto subscribers = likesSubscribers;
  // A subscriber removed during this round is still called from the copy; one added during it
  // waits for the next change.
  for (const auto& [id, listener] : subscribers) {
    if (listener) listener(value);
  }
}

int BaseMetaData::SubscribeLikes(std::function<void(int)> listener) {
  // Ids count up from 1 and are not handed out again after an unsubscribe.
  const int id = ++nextLikesSubscriber;
  likesSubscribers.emplace_back(id, std::move(listener));
  return id;
}

void BaseMetaData::UnsubscribeLikes(int id) {
  std::erase_if(likesSubscribers, [id](const auto& entry) { return entry.first == id; });
}

BaseMetaData::Json BaseMetaData::Serialize() const {
  Json token = Json::object();
  token["typefullname"] = TypeFullName();
  token["name"] = name;
  token["uuid"] = uuid;
  token["type"] = type;
  token["creatorID"] = creatorID;
  token["creatorUsername"] = creatorUsername;
  token["plays"] = plays;
  token["wins"] = wins;
  token["likes"] = likes_;
  token["levelDescription"] = levelDescription;
  token["enabled"] = enabled;
  return token;
}

void BaseMetaData::Deserialize(const Json& token) {
  // Members are read in order, so a throw at "plays" leaves the name and creator already replaced.
  if (!token.is_object()) throw std::invalid_argument("a level record must be a JSON object.");
  Read(token, "name", name);
  Read(token, "uuid", uuid);
  Read(token, "type", type);
  Read(token, "creatorID", creatorID);
  Read(token, "creatorUsername", creatorUsername);
  Read(token, "plays", plays);
  Read(token, "wins", wins);
  // Read into the field itself: a new record has no listener to tell.
  Read(token, "likes", likes_);
  Read(token, "levelDescription", levelDescription);
  Read(token, "enabled", enabled);
}

std::string BaseMetaData::Serialize(const List& records) {
  Json list = Json::array();
  for (const auto& record : records)
    if (record) list.push_back(record->Serialize());
  return list.dump();
}

std::optional<BaseMetaData::List> BaseMetaData::Deserialize(const std::string& text) {
  const Json list = Json::parse(text);
  if (!list.is_array()) throw std::invalid_argument("the stored level records are not a JSON array.");
  List records;
  for (const auto& element : list) {
    if (!element.is_object()) throw std::invalid_argument("a level record must be a JSON object.");
    const auto kind = element.find("typefullname");
    // A missing or non-text tag becomes an empty name and ends in the unknown-kind branch instead
    // of throwing.
    const std::string typeName = kind != element.end() && kind->is_string() ? kind->get<std::string>() : "";
    std::shared_ptr<BaseMetaData> record;
    if (typeName == CampaignLevelData::typeFullName) {
      record = std::make_shared<CampaignLevelData>();
    } else if (typeName == LevelMetaData::typeFullName) {
      record = std::make_shared<LevelMetaData>();
    } else {
      Debug::LogError("BaseMetaData.Deserialize: Unable to cast type (" + typeName + ").");
      // One unknown record gives up the whole list, including the good records read before it.
      return std::nullopt;
    }
    record->Deserialize(element);
    records.push_back(std::move(record));
  }
  return records;
}

std::string BaseMetaData::DisplayText(std::string_view plain) { return Platform::UI::RichText::Escape(plain); }

}  // namespace TambleEngine
