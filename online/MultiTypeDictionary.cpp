/*
 * Keeps members in a vector for their order and maps each key to its position there for lookup.
 * The constructor and FromJson both add through Put, which keeps the two in step; readers go from
 * the index to the vector.
 */
#include "online/MultiTypeDictionary.h"

#include "foundation/ReleaseAssert.h"

MultiTypeDictionary::MultiTypeDictionary(std::vector<Member> members) {
  members_.reserve(members.size());
  for (auto& [key, value] : members) Put(std::move(key), std::move(value));
}

void MultiTypeDictionary::Put(std::string key, MultiTypeValue value) {
  if (const auto found = index_.find(key); found != index_.end()) {
    // Only the value changes, so a repeated key keeps its first position: a, b, a enumerates as a,
    // b.
    members_[found->second].second = std::move(value);
    return;
  }
  // The size before the append is the new member's position, and the key is copied here before the
  // next line moves it out.
  index_.emplace(key, members_.size());
  members_.emplace_back(std::move(key), std::move(value));
}

const MultiTypeValue& MultiTypeDictionary::Item(const std::string& key) const {
  const auto found = index_.find(key);
  ReleaseAssert::IsTrue(found != index_.end(), "Dictionary does not contain key '" + key + "'.");
  return members_[found->second].second;
}

nlohmann::ordered_json MultiTypeDictionary::Serialise() const {
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : members_) object[key] = value.Serialise();
  return object;
}

bool MultiTypeDictionary::Equals(const MultiTypeDictionary& other) const {
  if (this == &other) return true;
  if (members_.size() != other.members_.size()) return false;
  // Keys are unique and the counts match, so checking one direction is enough.
  for (const auto& [key, value] : members_) {
    const auto found = other.index_.find(key);
    if (found == other.index_.end() || !value.Equals(other.members_[found->second].second)) return false;
  }
  return true;
}

// Members are summed, so the hash does not depend on their order.
std::uint32_t MultiTypeDictionary::GetHashCode() const {
  std::uint32_t sum = 0;
  for (const auto& [key, value] : members_)
    sum += static_cast<std::uint32_t>(std::hash<std::string>{}(key)) * 23u + value.GetHashCode();
  return 17u * 23u + sum;
}
