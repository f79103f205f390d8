/*
 * Takes objects holding awkward values through JSON text and back, and compares the results as
 * strings. A table pairs a maker of a filled object with a maker of a blank one. The single test
 * walks the table, writes the filled object, parses that text into the blank one and writes it
 * again. Both objects of a case share one BinaryCollectionArray.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>

#include "engine_objects/Creator.h"
#include "engine_objects/Quad.h"
#include "foundation/BinaryCollectionArray.h"
#include "support/Fakes.h"

using namespace TambleEngine;
using namespace TambleEngine::DataType;
using SerializeAttribute::Flag;

namespace {

struct Case {
  const char* name;
  std::function<std::unique_ptr<SuperDataType>()> written;  // an object with edge values
  std::function<std::unique_ptr<SuperDataType>()> fresh;    // what a container makes before reading
};

}  // namespace

// Every data type writes the same JSON under Play and Edit, and a fresh
// object that reads the written text writes exactly the same text again.
TEST(DataTypeRoundTrip, EveryTypeThroughTextUnderBothFlags) {
  TestSupport::FakeFactories factories;
  // NaN does not equal itself, so a comparison of floats would fail here. The checks below compare
  // the dumped text instead, which lets NaN take part.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const std::vector<Case> cases = {
      {"Vector2", [&] { return Creator::Vector2(-0.0f, nan); }, [] { return Creator::Vector2(0, 0); }},
      {"Vector3", [] { return Creator::Vector3(1e-45f, -3.4028235e38f, 0.1f); }, [] { return Creator::Vector3(0, 0, 0); }},
      {"Vector4", [] { return Creator::Vector4(0.1f, 0.2f, 0.3f, 0.4f); }, [] { return Creator::Vector4(0, 0, 0, 0); }},
      {"Quad",
       [] {
         return std::make_unique<Quad>(Creator::Vector2(0.1f, -0.0f), Creator::Vector2(0, 1.5f),
                                       Creator::Vector2(1, 1), Creator::Vector2(0.7f, 0));
       },
       [] { return Creator::Quad(); }},
      {"Curve", [] { return Creator::Curve(Curve::CurveType::OVERSHOOT); },
       [] { return Creator::Curve(Curve::CurveType::LININ); }},
      {"GameObject",
       [&] {
         // The argument is 2^32 - 1, the top of a 32-bit unsigned range, while the fresh object is
         // made with 0.
         auto object = Creator::GameObjectWithoutInternal(4294967295u);
         object->SetStatic();
         object->SetMass(nan);
         object->SetAngularDrag(-0.0f);
         object->SetPhysics2DMaterial(GameObject::PhysicsMaterial::None);
         object->SetTambleLocalBoundSize(0.1f, 3);
         object->GetProperties().SetImmortal(true);
         return std::unique_ptr<SuperDataType>(std::move(object));
       },
       [] { return std::unique_ptr<SuperDataType>(Creator::GameObjectWithoutInternal(0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BinaryCollectionArray collection;
    auto written = c.written();
    const std::string play = written->Serialize(collection, Flag::Play).dump();
    EXPECT_EQ(play, written->Serialize(collection, Flag::Edit).dump());
    // The two extra flags must not change the text of these objects either.
    EXPECT_EQ(play, written->Serialize(collection, Flag::Edit | Flag::OnlyUsed | Flag::NoDeveloperAssets).dump());
    auto read = c.fresh();
    read->Deserialize(Json::parse(play), collection, Flag::Play);
    // A value lost on reading would keep the fresh object's default and show up here. For Curve
    // that would be LININ in place of OVERSHOOT.
    EXPECT_EQ(read->Serialize(collection, Flag::Play).dump(), play);
  }
}
