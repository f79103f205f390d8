// A small stand-in for a level: it knows a few resource type identifiers,
// records every resource and placeholder made for it, and can be saved to and
// filled from a document with blobs.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "foundation/BinaryCollection.h"
#include "foundation/Debug.h"
#include "foundation/IProjectResources.h"
#include "foundation/IStoredProject.h"
#include "foundation/JUtility.h"

namespace TestSupport {

using TambleEngine::BinaryCollection;
using TambleEngine::Json;
using SerializeAttribute::Flag;

// Empty tags: only their type identities matter, as the answers of IdentifierToType.
struct FakeBlueprint {};
struct FakeTamble {};
struct FakeSound {};

// A resource that remembers what it read.
class FakeResource : public TambleEngine::ISerializable {
public:
  FakeResource(std::type_index initialType, bool initialDummy) : type(initialType), dummy(initialDummy) {}
  Json Serialize(BinaryCollection&, Flag) override { return entry; }
  void Deserialize(const Json& token, BinaryCollection&, Flag readFlag) override {
    // Keeps the token unread, so a test can compare it with what was stored, and Serialize gives
    // the same entry back.
    entry = token;
    flag = readFlag;
  }
  std::type_index type;
  bool dummy;
  Json entry;
  Flag flag = Flag::Play;
};

class FakeProject : public TambleEngine::IProjectResources, public TambleEngine::IStoredProject {
public:
  explicit FakeProject(bool initialEdit = true) : edit(initialEdit) {}

  bool IsEditProject() const override { return edit; }
  // The editTypes argument does not affect the answer; it is only recorded, in a mutable member
  // because the method is const. An unknown identifier logs an error and gives nullopt instead of
  // throwing.
  std::optional<std::type_index> IdentifierToType(const std::string& identifier, bool editTypes) const override {
    lastEditLookup = editTypes;
    if (identifier == "Blueprint") return std::type_index(typeid(FakeBlueprint));
    if (identifier == "Tamble") return std::type_index(typeid(FakeTamble));
    if (identifier == "Sound") return std::type_index(typeid(FakeSound));
    TambleEngine::Debug::LogError("TambleEngine.Play.Resource.IdentifierToType: Unable to match " + identifier +
                                  " to type.");
    return std::nullopt;
  }
  // The project keeps ownership. Each resource has its own allocation, so the returned pointer
  // stays valid while the list grows, for as long as the entry stays in the list.
  TambleEngine::ISerializable* CreateResource(std::type_index type) override {
    resources.push_back(std::make_unique<FakeResource>(type, false));
    return resources.back().get();
  }
  std::unique_ptr<TambleEngine::ISerializable> CreateDummy() override {
    // The caller owns the placeholder, whose type stays void until AddDummy sets the real one.
    return std::make_unique<FakeResource>(typeid(void), true);
  }
  bool AddDummy(std::unique_ptr<TambleEngine::ISerializable> dummy, std::type_index type) override {
    // The cast is unchecked, so the object must be a FakeResource, as CreateDummy makes. Ownership
    // moves into the same list that holds the ordinary resources.
    auto* placeholder = static_cast<FakeResource*>(dummy.release());
    placeholder->type = type;
    resources.emplace_back(placeholder);
    return true;
  }

  // Stored form: {"name": ..., "blobs": [references]}; the save can be made to
  // fail after its blobs are written.
  void Save(std::string& jsonText, BinaryCollection& collection, Flag flag) override {
    savedWith = flag;
    Json document = Json::object();
    document["name"] = name;
    Json references = Json::array();
    for (const auto& blob : blobs) references.push_back(TambleEngine::Utility::JUtility::BinaryToJson(blob, collection));
    document["blobs"] = references;
    // By now the blobs are in the collection and savedWith is set, but jsonText and savedText
    // still have their old values, which is the half-finished state a caller has to cope with.
    if (failAfterBlobs) throw std::runtime_error("save interrupted");
    jsonText = document.dump();
    savedText = jsonText;
  }
  void Deserialize(const Json& token, BinaryCollection& collection, Flag flag) override {
    readWith = flag;
    TambleEngine::Utility::JUtility::Get(token, "name", name);
    // Loading replaces the blobs instead of adding to them. If a later reference is bad, the
    // exception leaves the blobs read before it in place.
    blobs.clear();
    for (const Json& reference : token.at("blobs")) {
      std::vector<std::uint8_t> bytes;
      if (!TambleEngine::Utility::JUtility::JsonToBinary(reference, collection, bytes)) {
        throw std::runtime_error("bad blob");
      }
      blobs.push_back(bytes);
    }
  }

  bool edit;
  mutable std::optional<bool> lastEditLookup;
  std::vector<std::unique_ptr<FakeResource>> resources;

  std::string name = "level";
  std::vector<std::vector<std::uint8_t>> blobs;
  bool failAfterBlobs = false;
  std::string savedText;
  // Empty until Save is called, so a test can tell no save from a save with a given flag; readWith
  // does the same for Deserialize.
  std::optional<Flag> savedWith;
  std::optional<Flag> readWith;
};

}  // namespace TestSupport
