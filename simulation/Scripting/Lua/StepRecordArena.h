// The state records of one script step, handed out in order and all taken
// back at once. A record keeps its place for the arena's life and is never
// cleared: whoever takes one overwrites what it relies on.
//
// Each record has cache lines of its own, so that records that different
// threads write in a step (snapshots on the main thread, results on the
// workers) never share one; records taken one after another lie side by
// side, so a worker running a run of queued scripts reads a run of memory.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine_objects/Scripting/ObjectStateData.h"

namespace TambleEngine::Play::Systems::Lua {

class StepRecordArena {
public:
  using ObjectStateData = DataType::Scripting::ObjectStateData;

  explicit StepRecordArena(std::size_t capacity) {
    while (chunks.size() * chunkSize < capacity) AddChunk();
  }

  // The next record; a new chunk only when every record is in use.
  ObjectStateData& Take() {
    if (used == chunks.size() * chunkSize) AddChunk();
    ObjectStateData& record = chunks[used / chunkSize][used % chunkSize].record;
    ++used;
    return record;
  }
  // The record that Take will give `ahead` takes from now, when it exists
  // already, else none.
  const ObjectStateData* Ahead(std::size_t ahead) const {
    const std::size_t index = used + ahead;
    return index < chunks.size() * chunkSize ? &chunks[index / chunkSize][index % chunkSize].record : nullptr;
  }
  // Hands out the next count records at once, to be reached by place with
  // At (by any thread, once this returns); the place of the first.
  std::size_t Reserve(std::size_t count) {
    while (chunks.size() * chunkSize < used + count) AddChunk();
    const std::size_t first = used;
    used += count;
    return first;
  }
  ObjectStateData& At(std::size_t place) { return chunks[place / chunkSize][place % chunkSize].record; }
  // Every record handed out is free again.
  void Reset() { used = 0; }
  // The records handed out after the first count are free again.
  void Keep(std::size_t count) { used = count < used ? count : used; }
  std::size_t Used() const { return used; }

private:
  static constexpr std::size_t chunkSize = 128;
  struct alignas(64) Slot {
    ObjectStateData record;
  };

  void AddChunk() { chunks.push_back(std::make_unique<Slot[]>(chunkSize)); }

  std::vector<std::unique_ptr<Slot[]>> chunks;
  std::size_t used = 0;
};

}  // namespace TambleEngine::Play::Systems::Lua
