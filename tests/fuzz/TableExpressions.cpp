// Fuzzes the embedded cloud's expression language with what a client may
// send: the input, split at zero bytes, is an update expression, a
// condition and a projection over fixed names and values. Each must parse
// and run over a fixed item or be refused as a ValidationError; any other
// throw or a crash is a fault, and an applied update must leave an item
// the table would store.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/cloud/local/Expressions.h"

namespace {

using namespace Platform::Cloud::Local;

const Names names = {{"#a", "a"}, {"#i", "inventory"}, {"#k", "key with spaces"}};
const Values values = {{":n", NumberValue(1)},
                       {":big", Value{{"N", "1e300"}}},
                       {":s", TextValue("x")},
                       {":l", Value{{"L", {NumberValue(1), TextValue("y")}}}},
                       {":m", Value{{"M", {{"x", NumberValue(2)}}}}},
                       {":b", Value{{"BOOL", true}}}};

Item Sample() {
  return {{"userID", TextValue("id")},
          {"a", NumberValue(5)},
          {"inventory", Value{{"M", {{"Coins", NumberValue(10)}, {"Hat", NumberValue(1)}}}}},
          {"list", Value{{"L", {TextValue("p"), Value{{"M", {{"q", NumberValue(3)}}}}}}}},
          {"flag", Value{{"NULL", true}}}};
}

template <class Work>
void Refusable(Work&& work) {
  try {
    work();
  } catch (const ValidationError&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> parts(3);
  std::size_t part = 0;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      if (++part == parts.size()) break;
      continue;
    }
    parts[part] += static_cast<char>(data[i]);
  }
  Refusable([&] {
    Item item = Sample();
    Apply(ParseUpdate(parts[0], names, values), item);
    CheckItem(item);
  });
  Refusable([&] { (void)Evaluate(ParseCondition(parts[1], names, values), Sample()); });
  Refusable([&] { (void)Project(Sample(), ParseProjection(parts[2], names)); });
  return 0;
}
