// Levels come from other players. Each damaged level below is made from the
// shipped FirstSteps, stored as a pair of files and played through the level
// runner over the program's own loader: it is refused as a whole with a
// message saying what is wrong, the runner reports the error as one line of
// JSON, the stored files are left as they were, and nothing aborts. The good
// level still plays afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>

#include "editing/Project.h"
#include "foundation/IOCompression.h"
#include "foundation/MemoryStream.h"
#include "level/LevelLimits.h"
#include "simulation/Runner/LevelRunner.h"
#include "simulation/support/ShippedAssetsFixture.h"

namespace AppTest {
namespace {

using namespace TambleEngine;
using Play::LevelLimits;
using Play::Simulation::LevelRunner;
using Bytes = std::vector<std::uint8_t>;

// The binary half is stored compressed, so damage is done to the plain bytes first and Store packs
// the result here, entirely in memory.
Bytes Gzip(const Bytes& bytes) {
  Utility::MemoryStream raw(bytes);
  Utility::MemoryStream packed;
  Utility::IOCompression::Compress(raw, packed);
  return packed.Bytes();
}

// Truncating lets the cases of one test write the same two file names in turn, with nothing of a
// longer earlier file left behind. The folder has to exist already, because an ofstream creates no
// directories.
void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Reads through stream buffer iterators, which skip no whitespace and, in binary mode, convert no
// line ends, so the bytes compare exactly. A file that cannot be opened gives an empty vector.
Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every file of the folder with its bytes.
std::map<std::string, Bytes> Snapshot(const std::filesystem::path& folder) {
  // Keyed by full path, so comparing two snapshots shows a file that was added, removed or
  // changed, in subfolders too.
  std::map<std::string, Bytes> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files[entry.path().string()] = ReadFile(entry.path());
  }
  return files;
}

// One row of the damage table. Store applies document, then text, then binary; the test applies
// limits before the load. The last three hooks may be null and are then skipped, but document is
// called unconditionally, which is why rows that leave the document alone pass a lambda that does
// nothing.
struct Damage {
  std::string name;
  // Changes the document (ordered as stored); then, when set, its text.
  std::function<void(Json&)> document;
  // Looked for as a part of the reported error, so it can leave out the text around it.
  std::string reason;
  // Works on the dumped text, for damage that a parsed document cannot express, such as bytes that
  // are not UTF-8.
  std::function<void(std::string&)> text = nullptr;
  // Gets the binary half before it is compressed.
  std::function<void(Bytes&)> binary = nullptr;
  // Starts from default limits and lowers one, so a small level can exceed it. The inflating case
  // sets the cap to 1048576 bytes and resizes the binary half to 3145728; the added zeros compress
  // well, so the stored file stays small.
  std::function<void(LevelLimits&)> limits = nullptr;
};

// This and the accessors below return references into the given document, so an assignment through
// them damages that document in place. They index without checking, and a misspelt member name
// would be created instead of reported.
Json& Tables(Json& level) { return level["resourceDict"]; }
Json& Instances(Json& level) { return Tables(level)["Scene"][0]["instances"]; }
// The index is the place in the scene's list, while the messages name an instance by its guid: the
// one at index 0 appears as "The instance 2".
Json& InstanceObject(Json& level, std::size_t i) { return Instances(level)[i]["gameObject"]; }
Json& GoalLayer(Json& level) { return Tables(level)["Behavior"][0]["layers"][0]["layerData"]; }
Json& Outlines(Json& level) { return Tables(level)["Tamble"][0]["geometry"]["geometry"][0]["binaryOutlines"]; }

// Puts the bytes in place of the first occurrence of the quoted text.
std::function<void(std::string&)> Replace(const std::string& quoted, const std::string& bytes) {
  // Captures by value, because the strings built for the call are gone by the time Store runs the
  // function. The quoted text must match the dump exactly, which has no spaces after colons; text
  // that does not contain it stays unchanged.
  return [=](std::string& text) {
    const std::size_t at = text.find(quoted);
    // The replacement may differ in length. In the name case C3 opens a two-byte sequence, but 28
    // is a plain parenthesis and cannot continue it; FF cannot occur in UTF-8 at all.
    if (at != std::string::npos) text.replace(at, quoted.size(), bytes);
  };
}

// Rows are filled by position as name, document, reason, text, binary and limits, so a row that
// sets a later hook passes nullptr for the ones it skips. Apart from its own damage a row should
// leave the level intact, since the test expects one particular message.
std::vector<Damage> Damages() {
  const auto none = [](Json&) {};
  return {
      // Text that is not UTF-8.
      {"UTF-16 with its byte-order mark", none, "is not valid JSON",
       [](std::string& text) {
         // FF FE is the little-endian mark, so the low byte of a character comes first.
         std::string wide = "\xFF\xFE";
         // A zero after every byte turns ASCII into UTF-16: an opening brace becomes 7B 00. The
         // braces build a string of two characters; with parentheses the first argument would be
         // taken as a repeat count.
         for (const char c : text) wide += std::string{c, '\0'};
         text = wide;
       }},
      {"ill-formed sequence in a name", none, "is not valid JSON",
       Replace("\"Ground_Start\"", "\"Ground\xC3\x28Start\"")},
      {"stray byte in the structure", none, "is not valid JSON",
       Replace("\"resourceDict\":{", "\"resourceDict\":\xFF{")},
      // Sizes.
      {"binary half inflating past the cap", none, "inflates to more than 1048576 bytes", nullptr,
       [](Bytes& bytes) { bytes.resize(std::size_t{3} << 20, 0); },
       [](LevelLimits& limits) { limits.inflatedBytes = std::size_t{1} << 20; }},
      {"too many scripts on one object",
       [](Json& level) {
         // The layer already holds one script, so 65 more make the 66 of the message. Index 0 is a
         // script that exists, which leaves the number of scripts as the fault.
         for (int i = 0; i < 65; ++i) GoalLayer(level)["scripts"].push_back(Json{{"index", 0}});
       },
       "holds 66 scripts, more than the 64 an object may run"},
      {"too many behaviour layers",
       [](Json& level) {
         Json& layers = Tables(level)["Behavior"][0]["layers"];
         // The behaviour has two layers, and 64 more make the 66 of the message.
         for (int key = 1; key <= 64; ++key) {
           // Copied by value, because push_back may move the array's elements and a reference to
           // one of them would then dangle.
           Json layer = layers[1];
           // Gives the copies different keys, stored as text, so that they do not repeat one
           // another's.
           layer["key"] = std::to_string(key);
           layers.push_back(layer);
         }
       },
       "holds 66 layers, more than the 64 a behaviour may have"},
      {"too many instances",
       [](Json& level) {
         // Other cases reach index 4, so the scene has at least five instances and four more
         // exceed the lowered limit of 8. The copies also repeat a guid, yet the message expected
         // is the one about the count.
         for (int i = 0; i < 4; ++i) Instances(level).push_back(Instances(level)[0]);
       },
       "more than 8 instances", nullptr, nullptr, [](LevelLimits& limits) { limits.instancesPerLevel = 8; }},
      {"too many interpreters",
       [](Json& level) {
         // Three more make four scripts in this layer, far below the 64 of one object. What is
         // exceeded is the total for the level, 8 against the lowered limit of 5.
         for (int i = 0; i < 3; ++i) GoalLayer(level)["scripts"].push_back(Json{{"index", 0}});
       },
       "needs 8 running scripts, more than the 5 a level may have", nullptr, nullptr,
       [](LevelLimits& limits) { limits.interpretersPerLevel = 5; }},
      // Members of the wrong JSON type.
      {"an object where an array is stored",
       [](Json& level) { InstanceObject(level, 0)["scriptLayers"] = Json::object(); },
       "member \"scriptLayers\": type must be array, but is object"},
      {"a string where a number is stored", [](Json& level) { InstanceObject(level, 0)["mass"] = "heavy"; },
       "member \"mass\": type must be number, but is string"},
      {"an array where a vector is stored",
       [](Json& level) {
         // A braced list of plain numbers becomes a JSON array, not an object.
         InstanceObject(level, 0)["position"] = {1, 2};
       },
       "member \"position\": type must be object, but is array"},
      {"a string where a vector is stored", [](Json& level) { InstanceObject(level, 0)["scale"] = "big"; },
       "member \"scale\": type must be object, but is string"},
      {"a bool read as a guid", [](Json& level) { InstanceObject(level, 0)["guid"] = true; },
       "member \"guid\": type must be number, but is boolean"},
      {"a number where a script entry is stored",
       [](Json& level) { InstanceObject(level, 4)["scriptLayers"][0]["scripts"][0] = 5; },
       "A stored script is not an object or \"\""},
      {"a null script layer", [](Json& level) { InstanceObject(level, 4)["scriptLayers"][0] = nullptr; },
       "A script layer is not an object."},
      {"a null behaviour layer", [](Json& level) { Tables(level)["Behavior"][0]["layers"][0] = nullptr; },
       "A layer is not an object."},
      {"a geometry layer of a null kind",
       [](Json& level) { Tables(level)["Tamble"][0]["geometry"]["geometry"][0]["type"] = nullptr; },
       "member \"type\": type must be string, but is null"},
      {"template properties of a number",
       [](Json& level) { Tables(level)["Blueprint"][0]["gameObject"]["properties"] = 5; },
       "member \"properties\": type must be object, but is number"},
      {"script variables in an array", [](Json& level) { Tables(level)["Script"][0]["variableDict"] = Json::array(); },
       "member \"variableDict\": type must be object, but is array"},
      // Dangling and cyclic references.
      {"instance without a blueprint", [](Json& level) { Instances(level)[0].erase("blueprint"); },
       "The instance 2 names no blueprint"},
      {"instance with a negative blueprint", [](Json& level) { Instances(level)[0]["blueprint"]["index"] = -1; },
       "The instance 2 names no blueprint"},
      {"instance with a blueprint past the table", [](Json& level) { Instances(level)[0]["blueprint"]["index"] = 6; },
       "The instance 2 names no blueprint"},
      {"instance of a placeholder",
       [](Json& level) {
         Json& blueprint = Tables(level)["Blueprint"][0];
         // The new value is built completely before it is assigned, so the name and number are
         // still read from the old blueprint.
         blueprint = Json{{"name", blueprint["name"]},
                          {"resourceNumber", blueprint["resourceNumber"]},
                          {"sortPrioIndex", 0},
                          {"dummy", ""}};
       },
       "The instance 2 names a blueprint that was not loaded"},
      {"misnamed resource table",
       [](Json& level) {
         // A key cannot be renamed in place, so the tables are copied into a new object under
         // their old names except for one. It replaces the original after the loop, which would
         // otherwise walk an object that is being overwritten.
         Json renamed = Json::object();
         for (auto& [id, list] : Tables(level).items()) renamed[id == "Behavior" ? "Behaviour" : id] = list;
         Tables(level) = renamed;
       },
       "ID(Behaviour) do not match."},
      {"missing resource table", [](Json& level) { Tables(level).erase("Controller"); },
       "The blueprint Standard_PlatformPlayer holds a Controller that is not in the level"},
      {"blueprint that holds itself",
       [](Json& level) {
         // Index 0 of the Blueprint table is the very blueprint that receives the entry, which
         // closes the cycle.
         Tables(level)["Blueprint"][0]["resources"].push_back(Json{{"index", 0}, {"id", "Blueprint"}});
       },
       "A blueprint cannot hold a Blueprint"},
      {"blueprint that holds a scene",
       [](Json& level) {
         // The scene at index 0 exists, so the entry is refused for its kind and not as a dangling
         // reference.
         Tables(level)["Blueprint"][0]["resources"].push_back(Json{{"index", 0}, {"id", "Scene"}});
       },
       "A blueprint cannot hold a Scene"},
      {"script handle past the table", [](Json& level) { GoalLayer(level)["scripts"][0]["index"] = 1; },
       "The behaviour Goal_Behavior runs a script that is not in the level"},
      {"blob reference of the wrong shape",
       [](Json& level) {
         // The length is a proper number, so the message has to name the index, which is text
         // here.
         Outlines(level)[0] = Json{{"index", "0"}, {"length", 32}};
       },
       "member \"index\": type must be number, but is string"},
      {"blob reference without its length", [](Json& level) { Outlines(level)[0].erase("length"); },
       "is not a binary reference"},
      {"outline blob not a whole number of points", [](Json& level) { Outlines(level)[0]["length"] = 12; },
       "is not a whole number of points"},
      {"mesh of the wrong type", [](Json& level) { Tables(level)["Tamble"][0]["mesh"] = Json::array(); },
       "\"mesh\" is not an object."},
      {"mesh member of the wrong type", [](Json& level) { Tables(level)["Tamble"][0]["mesh"]["positions"] = 5; },
       "member \"positions\": type must be array, but is number"},
      {"texture of the wrong type", [](Json& level) { Tables(level)["Tamble"][0]["colorTexture"] = 3; },
       "\"colorTexture\" is not an object."},
      {"texture member of the wrong type",
       [](Json& level) { Tables(level)["Tamble"][0]["colorTexture"]["resourcePath"] = 5; },
       "member \"resourcePath\": type must be string, but is number"},
      // Guids that clash.
      {"two instances with one guid", [](Json& level) { InstanceObject(level, 1)["guid"] = 2; },
       "Two objects have the guid 2"},
      {"an instance with its template's guid", [](Json& level) { InstanceObject(level, 1)["guid"] = 0; },
       "Two objects have the guid 0"},
      {"an instance with the scene root's guid", [](Json& level) { InstanceObject(level, 1)["guid"] = 1; },
       "Two objects have the guid 1"},
      {"an instance with the unset guid", [](Json& level) { InstanceObject(level, 1)["guid"] = 4294967295u; },
       "The instance has no guid"},
      {"a guid counter behind the guids", [](Json& level) { level["gameObjectIDCounter"] = 5; },
       "The next guid 5 is already taken"},
      // A null instance.
      {"a null instance game object",
       [](Json& level) {
         // Keeps the guid, so the message can still say which instance has lost its game object.
         InstanceObject(level, 2) = Json{{"guid", 4}, {"none", ""}};
       },
       "The instance 4 has no game object"},
  };
}

// The stored pair as a seed of the level loader's fuzz target: the JSON's
// length, the JSON and the gzipped binary half.
void WriteSeed(const std::filesystem::path& folder, std::string name, const std::string& base) {
  // Turns the case name into a file name: "a null script layer" is stored as
  // level_a_null_script_layer. The name is taken by value, so the caller's copy stays readable.
  // Names that differ only in punctuation would share one file.
  for (char& c : name) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // have.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  const Bytes json = ReadFile(base + "_json.txt");
  const Bytes binary = ReadFile(base + "_binary.txt");
  Bytes seed(4);
  const auto length = static_cast<std::uint32_t>(json.size());
  // Copied in the machine's own byte order. On a little-endian machine a JSON half of 300 bytes
  // starts the seed with 2C 01 00 00, and the binary half begins at offset 304.
  std::memcpy(seed.data(), &length, 4);
  seed.insert(seed.end(), json.begin(), json.end());
  seed.insert(seed.end(), binary.begin(), binary.end());
  WriteFile(folder / ("level_" + name), seed);
}

// Keeps the undamaged level in memory and a folder of its own on disk. Store works on copies, so
// the damage of one case does not reach the next.
class DamagedLevelTest : public ShippedAssetsFixture {
protected:
  void SetUp() override {
    ShippedAssetsFixture::SetUp();
    // The process id keeps test processes that run at the same time out of each other's folder.
    folder = std::filesystem::temp_directory_path() / ("tamble_damaged_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    good = Json::parse(Read(Levels() / "FirstSteps_json.txt"));
    goodBinary = ReadBinary("FirstSteps");
  }
  void TearDown() override {
    // The limits are shared by the whole process, so a lowered one must not outlive the test, even
    // when the test ends early.
    LevelLimits::SetCurrent({});
    std::filesystem::remove_all(folder);
    ShippedAssetsFixture::TearDown();
  }

  // The program's own loader, as the tamble program gives it to the runner.
  static LevelRunner Runner() {
    // Passes the refusal's text out through error and hands the runner an owning pointer to the
    // base class, so the runner needs to know nothing of the editing project.
    return LevelRunner([](std::string_view json, std::span<const std::uint8_t> bytes, std::string& error) {
      return std::unique_ptr<Play::Project>(
          Edit::Project::TryLoad(json, bytes, SerializeAttribute::Flag::Edit, true, error));
    });
  }

  // Writes the damaged pair and returns the path without the two endings, which is the form the
  // runner's options take.
  std::string Store(const Damage& damage) {
    Json level = good;
    damage.document(level);
    // Dumped without indentation, the form that the text replacements are written for.
    std::string text = level.dump();
    if (damage.text) damage.text(text);
    Bytes binary = goodBinary;
    if (damage.binary) damage.binary(binary);
    const std::string base = (folder / "level").string();
    WriteFile(base + "_json.txt", Bytes(text.begin(), text.end()));
    WriteFile(base + "_binary.txt", Gzip(binary));
    return base;
  }

  std::filesystem::path folder;
  Json good;
  Bytes goodBinary;
};

TEST_F(DamagedLevelTest, IsRefusedWithItsMessageAndTheStoredFilesStayAsTheyWere) {
  // When the variable is set, the cases are also written as fuzz seeds into that folder, which
  // must exist; without it the test runs the same checks and writes no seeds.
  const char* corpus = std::getenv("TAMBLE_FUZZ_CORPUS");
  for (const Damage& damage : Damages()) {
    SCOPED_TRACE(damage.name);
    LevelLimits limits;
    if (damage.limits) damage.limits(limits);
    // Has to come before the run, because the loader is meant to meet this case's limits.
    LevelLimits::SetCurrent(limits);
    const std::string base = Store(damage);
    if (corpus != nullptr) WriteSeed(corpus, damage.name, base);
    // Taken after storing and before the run, so a difference afterwards comes from the runner or
    // the loader.
    const auto before = Snapshot(folder);
    const LevelRunner::Report report = Runner().Run({base, 1, std::nullopt});
    EXPECT_EQ(report.outcome, "error");
    EXPECT_NE(report.error.find(damage.reason), std::string::npos) << report.error;
    // Parsing throws if the report is not valid JSON, for example if an error text with quotes in
    // it were printed unescaped.
    const Json printed = Json::parse(report.ToJson());
    EXPECT_EQ(printed["outcome"], "error");
    EXPECT_EQ(Snapshot(folder), before);
    // A refused load must leave no project counted, including one that was already partly built.
    EXPECT_EQ(Play::Project::ProjectCounter(), 0u);
    LevelLimits::SetCurrent({});
  }
}

TEST_F(DamagedLevelTest, TheGoodLevelStillPlaysAndIsWon) {
  // Goes through the same dump and compression as the damaged cases, so a win here shows that the
  // storing itself does not cause their refusals.
  const std::string base = Store({"none", [](Json&) {}, ""});
  if (const char* corpus = std::getenv("TAMBLE_FUZZ_CORPUS")) WriteSeed(corpus, "first steps", base);
  const auto before = Snapshot(folder);
  // The third option is the shipped input for this level, which the damaged runs go without.
  LevelRunner::Options options{base, 10, (Levels() / "FirstSteps_input.json").string()};
  const LevelRunner::Report report = Runner().Run(options);
  EXPECT_EQ(report.outcome, "victory") << report.error;
  EXPECT_EQ(Snapshot(folder), before);
}

}  // namespace
}  // namespace AppTest
