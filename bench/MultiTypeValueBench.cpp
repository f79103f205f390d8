// Reading a login reply of about 200 KB into a typed payload tree (parse
// with the JSON library, then convert) next to parsing the same text bare
// with the JSON library. Reports both per-read times and their ratio.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "online/MultiTypeDictionary.h"
#include "online/MultiTypeValue.h"

namespace {

using Json = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// The login reply's shape: the user's attributes, inventory, progress,
// beaten levels with dates, achievements and mailbox messages.
std::string LoginReply() {
  Json reply = {{"cognitoID", "us-east-2:7f0c6a8e-0000-4000-8000-000000000001"},
                {"username", "Player One"},
                {"progress", 2147483647},
                {"rank", {{"level", 12}, {"experience", 10450.5}, {"season", "2024-05-01T10:00:00"}}}};
  Json inventory = Json::object();
  for (int i = 0; i < 200; ++i) inventory["ITEM_" + std::to_string(i)] = i * 3;
  reply["inventory"] = inventory;
  Json beat = Json::array();
  Json achievements = Json::array();
  Json mailbox = Json::array();
  for (int i = 0;
       reply.dump().size() + beat.dump().size() + achievements.dump().size() + mailbox.dump().size() < 200000; ++i) {
    beat.push_back({{"levelKey", "B" + std::to_string(100000 + i)},
                    {"bestTime", 12.25 + i},
                    {"collectables", i % 7},
                    {"completed", "2024-05-01T10:00:00"},
                    {"won", i % 2 == 0}});
    if (i % 4 == 0) achievements.push_back({{"id", 2230 + i}, {"step", i % 5}, {"done", i % 3 == 0}});
    if (i % 8 == 0)
      mailbox.push_back({{"id", "m" + std::to_string(i)},
                         {"title", "A present for you"},
                         {"rewards", {{{"item", "COINS"}, {"amount", 50}}}},
                         {"redeemed", nullptr}});
  }
  reply["beatLevels"] = beat;
  reply["achievements"] = achievements;
  reply["mailbox"] = mailbox;
  return reply.dump();
}

void BM_LoginReply(benchmark::State& state) {
  const std::string text = LoginReply();
  double typed = 0.0, bare = 0.0;
  for (auto _ : state) {
    auto start = Clock::now();
    const MultiTypeValue value = MultiTypeValue::FromJson(Json::parse(text));
    benchmark::DoNotOptimize(value.AsDictionary().Count());
    typed += std::chrono::duration<double>(Clock::now() - start).count();

    start = Clock::now();
    const Json parsed = Json::parse(text);
    benchmark::DoNotOptimize(parsed.size());
    bare += std::chrono::duration<double>(Clock::now() - start).count();
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["bytes"] = static_cast<double>(text.size());
  state.counters["typed_ms"] = typed / iterations * 1e3;
  state.counters["bare_ms"] = bare / iterations * 1e3;
  state.counters["ratio"] = typed / bare;
}

}  // namespace

BENCHMARK(BM_LoginReply)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
