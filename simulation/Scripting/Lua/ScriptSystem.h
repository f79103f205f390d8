// The script system of a playing level: runs the Lua scripts of every
// scripted object in steps of 0.04 s of play time on a pool of worker
// threads.
//
// A step has three phases. Every object that takes part is snapshot into a
// flat record, with the player's record, the contact records of collision
// scripts and last step's broadcasts, and the scripts that have something
// to do are queued: on the main thread, or, in a level without collision
// scripts, on the workers and the main thread together (each object keeps
// its place in the queue), the main thread going on once every snapshot is
// taken. The workers then take scripts from the queue, a few at a time,
// each from its own run of it first, and run their entry functions; a
// script changes only its own records, and whatever it does to the world is
// queued as an action. The worker of an object's only
// record sums that object's change itself. When every worker is done, the
// main thread sums each other object's changes from all its records as one
// delta against the snapshot, applies each delta to the object's
// current state, runs the queued actions worker by worker in the order the
// workers were made, and takes a checkpoint when a script asked for one.
// A step's results land at the end of the tick that launched it when the
// workers are already done by then, else at the start of the next step.
//
// Level scripts come from other players. A script whose call fails is
// logged and disabled by the script itself, and a failure anywhere else in
// running it disables it here; its worker reports done and goes on, and so
// do the level and every other script. A queued action that throws is
// logged and the actions after it still run.
//
// In the deterministic mode (one worker, and the early result pass waits
// for it) a step's results always land at the end of the launching tick.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine_objects/GameObject.h"
#include "engine_objects/Scripting/ObjectStateData.h"
#include "foundation/WorkerPool.h"
#include "level/Scripting/Script.h"
#include "level/Systems/PlaySystems.h"
#include "platform/lua/Value.h"
#include "simulation/Scripting/Lua/StepRecordArena.h"
#include "simulation/Scripting/ScriptApi.h"
#include "foundation/TypeName.h"

namespace TambleEngine::DataType::Scripting::Lua {
class Script;
}

namespace TambleEngine::Play::Systems::Api {
class LuaScriptApi;
}

namespace TambleEngine::Play::Systems::Lua {

class ScriptSystem : public Systems::ScriptSystem {
public:
  using Script = DataType::Scripting::Script;
  using ObjectStateData = DataType::Scripting::ObjectStateData;
  using GameObject = DataType::GameObject;
  // Work on the world asked for by a script: run on the main thread when the
  // step is resolved, with the instance of the script that queued it.
  using AsyncAction = std::function<void(Instance&)>;

  static constexpr float defaultWaitSeconds = 5.0f;

  struct Options {
    // 0: the processor count minus one, and at least one.
    int workerCount = 0;
    // The early result pass waits for the workers, so that results land on
    // the same tick in every run (use with one worker for a fixed order).
    bool deterministic = false;
    // Processor seconds of script work that one step may use per worker, on
    // average over budgetWindowSteps steps. Past it the scripts that used
    // the most are disabled, worst first, until the rest fits; and a step
    // that has used the budget of a whole window starts no more scripts
    // (the rest run in the next step). 0: no bound.
    double stepBudgetSeconds = 0.015;
    int budgetWindowSteps = 5;
    // How long resolving a step waits for the workers before it fails.
    float waitSeconds = defaultWaitSeconds;
    // Where the scripts' random numbers start: each interpreter's generator
    // is seeded from this, the level's name, its object's guid and the
    // script's place on the object, so a level draws the same numbers in
    // every run on any number of workers.
    std::uint64_t randomSeed = 0;
  };
  // One worker whose results always land at the end of the launching tick.
  static Options Deterministic() { return {1, true}; }

  static constexpr float stepTime = 0.04f;
  static constexpr int argumentSlots = 4;
  static constexpr int initialCapacity = 100;
  static constexpr std::string_view className =
      ::TambleEngine::Utility::TypeName<::TambleEngine::Play::Systems::Lua::ScriptSystem>();

  explicit ScriptSystem(Project& project);
  ScriptSystem(Project& project, Options options);
  ~ScriptSystem() override;

  // Consumes play time in steps of 0.04 s; each step first resolves the one
  // before it. The fixed tick calls it with 0.02.
  void Update(float deltaTime) override;
  // Resolves the step in flight now when every worker is done (in the
  // deterministic mode: after waiting for them). After the physics step.
  void EarlyResolveWork() override;
  void OnRegisterInstance(Instance& instance) override;
  void OnUnregisterInstance(Instance& instance) override;
  // Waits for the step in flight and drops its results and actions.
  void Clear() override;
  // Clear, then stops and joins the workers.
  void Destroy() override;
  // The active scenes were loaded back from a checkpoint: the next step
  // runs "OnRestart".
  void Restarted() override;

  float GetTotalTime() const { return totalTime; }
  float GetRestTime() const { return restTime; }
  int GetScriptsCount() const { return scriptCount; }
  int GetWorkerCount() const { return workerPool ? workerPool->GetWorkerCount() : 0; }
  // No step is in flight.
  bool WorkResolved() const { return workResolved; }

  // --- The objects scripts share ---

  Time& GetTime() { return *time; }
  Game& GetGame() { return *game; }
  Manipulate& GetManipulate() { return *manipulate; }
  Effect& GetEffect() { return *effect; }
  SpeechBubble& GetSpeechBubble() { return *speechBubble; }
  ScriptDebug& GetDebug() { return *debug; }
  Tag& GetTag() { return *tag; }
  Cast& GetCast() { return *cast; }
  // Makes the object the global of that name in the script's interpreter;
  // the script must be a Lua script (std::bad_cast otherwise).
  void AddSharedObject(Script& script, std::string_view name, Platform::Lua::HostRef object);
  // Loads the modules every script gets.
  void AddModules(Script& script);
  // Scripts registered from now on also get this global, set after the
  // nine, so an object of the same name takes the place of one of them.
  void AddGlobalObject(std::string name, Platform::Lua::HostRef object);

  // --- Broadcasts ---

  // Delivers the broadcasts to this step's scripts (main thread).
  void SetMessages(std::span<const Broadcast> list);
  // The broadcasts of the current step, shared by its scripts, read only.
  const Script::Messages& GetMessages() const { return messages; }
  int GetNrOfMessages() const { return messages.count; }
  // A broadcast for the next step; what a queued broadcast action does.
  void AddBroadcast(Broadcast broadcast);
  std::vector<Broadcast> GetBroadcastList() const override { return broadcastList; }
  void SetBroadcastList(const std::vector<Broadcast>& list) override { broadcastList = list; }

  // --- Queued actions (worker side) ---

  // Queues the action for the calling worker's current instance; throws
  // when the caller is not one of this system's workers running a script.
  void RegisterAsyncAction(AsyncAction action);
  // The script the calling worker runs; throws the same way.
  Script& GetCurrentScript() const;
  // Inside a queued action: take a checkpoint once the step is resolved.
  void RequestCheckpoint() { saveState = true; }
  // Main thread, between steps (inside a queued action): a record whose
  // changes are merged onto the object when the next step is resolved, as
  // the hit of a cast that "OnRaycast" handles. When that step is prepared
  // it is set to the object's snapshot, so that it changes nothing unless a
  // script writes into it. It lives until that step is resolved or the
  // system is cleared.
  ObjectStateData& TakeMergeRecord(GameObject& object);
  // Changes from one script step to the next.
  std::uint64_t StepNumber() const { return stepNumber; }

  // The summed change of one object: delta = the sum over the records of
  // (record - initial), carrying the initial record's identity fields.
  // The records are changed (each becomes its own difference).
  static void CalculateObjectStateData(const ObjectStateData& initial, ObjectStateData& delta,
                                       std::span<ObjectStateData* const> records);

private:
  struct ScriptEntry {
    Script* script = nullptr;
    Instance* instance = nullptr;
    // The same script when it runs in a Lua interpreter (for prefetching).
    DataType::Scripting::Lua::Script* lua = nullptr;
    // Failed outside its own calls, or disabled for using too much of the
    // step budget: never queued again.
    bool failed = false;
    // Had a collision function when it was registered (counted in
    // collisionScripts).
    bool mayCollide = false;
    // Real seconds its runs took in the current budget window.
    double windowSeconds = 0;
    // The step in which the fields below were set.
    std::uint64_t step = 0;
    ObjectStateData* result = nullptr;
    std::size_t contactBegin = 0;
    std::size_t contactEnd = 0;
  };
  struct MergeSlot {
    std::size_t index = 0;
    std::uint64_t step = 0;
  };
  struct ObjectEntry {
    GameObject* object = nullptr;
    std::vector<ScriptEntry> scripts;
    // Its merge entry, found without a lookup; objects without scripts
    // keep theirs in mergeIndex.
    MergeSlot merge;
  };
  static constexpr std::size_t noItem = static_cast<std::size_t>(-1);
  // The records of one object merged in a step.
  struct MergeEntry {
    GameObject* object = nullptr;
    ObjectEntry* owner = nullptr;
    ObjectStateData* snapshot = nullptr;
    // Its records: the first alone while it is the only one, else all in
    // the list (see Records).
    std::size_t recordCount = 0;
    ObjectStateData* firstRecord = nullptr;
    std::vector<ObjectStateData*> records;
    // When the object's only record, when it was queued, was the result of
    // one of its scripts: that script's place in the queue. Its worker sums
    // the change of that record; records that come later are summed on.
    std::size_t deltaItem = noItem;
  };
  // A queued script with everything its worker needs, so that the workers
  // read nothing that registration changes while a step is in flight.
  //
  // Made without a write, so that sizing the queue touches none of its
  // memory: whoever fills a place writes every field (a place of a script
  // that does not run: script, owner and result, all none).
  struct WorkItem {
    WorkItem() noexcept {}
    std::span<ObjectStateData* const> Contacts() const { return {contacts, contactCount}; }
    // The script of the entry at that place of its holder, run on the snapshot.
    void Fill(const ScriptEntry& entry, ObjectEntry* holder, std::size_t at, const ObjectStateData* start) {
      script = entry.script;
      lua = entry.lua;
      instance = entry.instance;
      owner = holder;
      place = at;
      snapshot = start;
    }
    // None once the script has left play (after its run).
    Script* script;
    // The same script when it runs in a Lua interpreter (for prefetching).
    const DataType::Scripting::Lua::Script* lua;
    Instance* instance;
    // The script's entry holder, valid while the script is in play, and
    // the script's place in it when it was queued.
    ObjectEntry* owner;
    std::size_t place;
    const ObjectStateData* snapshot;
    ObjectStateData* result;
    ObjectStateData* const* contacts;
    std::size_t contactCount;
    // The worker turns the result into its object's summed change (the
    // object has no other record in the step).
    bool delta;
  };
  // What the worker tells of a queued script, apart from the queue that the
  // main thread may still be filling.
  struct WorkOutcome {
    bool failed = false;
    // The summed change (of a delta item) is none.
    bool zero = false;
    // The parts of the object the summed change can move (GameObject's
    // state groups): the merge reads and sets only those.
    std::uint8_t changes = DataType::GameObject::allStateGroups;
    // The worker that ran it, and the real seconds the run took (the
    // worker's processor share of its step turns these into processor
    // seconds when the step is charged).
    int worker = 0;
    double seconds = 0;
  };
  struct alignas(64) WorkRange {
    std::atomic<std::size_t> next{0};
    std::size_t end = 0;
  };
  // The next chunk of places of the ranges, from the one of the caller's
  // own on; false when every range is used up.
  static bool TakeChunk(WorkRange* ranges, std::size_t count, std::size_t own, std::size_t chunk, std::size_t& begin,
                        std::size_t& end);
  // The same, but a part of what is left of the range (chunk at most).
  static bool TakeGuidedChunk(WorkRange* ranges, std::size_t count, std::size_t own, std::size_t chunk,
                              std::size_t& begin, std::size_t& end);
  // Splits [0, count) into the workers' ranges, evenly; this thread's is empty.
  void SplitRanges(WorkRange* ranges, std::size_t count) const;
  // A line of its own: its worker writes it for every script, and reads it
  // between them.
  struct alignas(64) WorkerState {
    std::thread::id id;
    Instance* currentInstance = nullptr;
    Script* currentScript = nullptr;
    std::vector<std::pair<Instance*, AsyncAction>> actions;
    // When the worker began the current step: real and processor time.
    double stepStart = 0;
    double stepStartCpu = 0;
    // Its processor time over its real time in the step, within [0, 1].
    double cpuShare = 1;
    // The runs of queue places it took in the step, in order.
    std::vector<std::pair<std::size_t, std::size_t>> chunks;
    // What it found at its end: the processor seconds its places are
    // charged, and how many of its scripts failed outside their own calls.
    double chargedSeconds = 0;
    std::size_t failures = 0;
  };

  void ResolveWork(bool wait);
  // The player's record and the broadcasts; the player's object.
  GameObject* PrepareShared();
  void PrepareWork(GameObject* player);
  void ExecuteWork();
  // Prepares the step on the workers and this thread together and goes on
  // to run it; returns once every object is snapshot. False, with nothing
  // of the step prepared, where the step needs the serial pass: contacts to
  // gather, records taken between the steps.
  bool LaunchInParallel();
  // Fills the worker argument slots and releases the workers; prepare: they
  // take part in preparing the step first.
  void ReleaseWorkers(bool prepare);
  void Reset();
  void Merge();
  void ExecuteAsyncActions();
  void ClearAsyncActions();
  void UpdateSharedValues();
  void TimeoutHandler(std::thread::id id, std::exception_ptr failure);
  // Waits for the workers; when the wait fails the workers start no more
  // scripts of the step, and the failure goes on to the caller.
  void WaitForWorkers(const Utility::WorkerPool::TimeoutCallback& callback = {});

  // The step budget, after every resolved step.
  void ChargeStepTime();
  void DisableWorstScripts(double excess, double allowed);
  // Adds the seconds charged by queue place to the scripts' entries; before
  // registration changes the places.
  void ChargeSlotSeconds();
  ScriptEntry* FindEntry(const Script& script) const;
  // The same, looked for first under the object entry that queued it.
  ScriptEntry* FindEntry(const WorkItem& item) const;
  std::uint64_t RandomSeedFor(const Script& script, const GameObject& object, std::size_t place) const;

  void LeaveStep(Instance& instance, GameObject& object);
  bool AddScript(Script& script, Instance& instance);
  bool RemoveScript(Script& script);
  void InitializeScript(Script& script);
  ObjectEntry* FindObject(const GameObject* object) const;

  // Per step.
  bool ShouldRun(const Script& script) const;
  void GatherContacts(ObjectEntry& entry, ScriptEntry& scriptEntry, GameObject* player);
  // The object's merge entry of this step; owner: its object entry, when
  // the caller knows it.
  MergeEntry& MergeFor(GameObject& object, ObjectEntry* owner = nullptr);
  MergeSlot* FindMergeSlot(const GameObject& object);
  // Snapshots the objects of the merge entries not yet queued and queues
  // their scripts.
  void QueueMerged();
  // Asks for the memory of the objects some places after the k-th.
  void PrefetchObjects(std::size_t k) const;
  static void AddRecord(MergeEntry& entry, ObjectStateData* record);
  static std::span<ObjectStateData* const> Records(const MergeEntry& entry);

  // Preparing in parallel (any thread): takes chunks of objects until none
  // is left.
  void PrepareChunks(std::size_t own);
  // Splits the workers' runs of objects into the parts each thread prepares.
  void SplitPreparation();
  // The next chunk of objects to prepare for the caller (own: its run, this
  // thread's the last), and the end of the part it is from; false when
  // every object is taken.
  bool TakePreparation(std::size_t own, std::size_t& begin, std::size_t& end, std::size_t& limit);
  // Snapshots the k-th object and fills its places of the queue; false when
  // one of its scripts may have contacts.
  bool PrepareObject(std::size_t k);
  // Asks for the memory that PrepareObject reads and writes of the objects
  // after the k-th, up to count.
  void PrefetchPreparation(std::size_t k, std::size_t count);
  void AwaitPrepared() const;
  // Empties the queue, for the serial pass to fill anew.
  void ClearQueue();

  // Worker side.
  void WorkerOperation(int worker);
  // The step has failed or used its time: start nothing more. now: the
  // real time of the call.
  bool OutOfTime(const WorkerState& state, double now);
  // The record the script's result is (its own, or the snapshot when a
  // call failed half-way); none when host code failed around the script.
  const ObjectStateData* RunScript(WorkerState& state, const WorkItem& item);
  // The summed change of the item's object, from its one record, into the
  // item's result, in one pass; into the outcome whether the sum is zero
  // and the groups it can move.
  static void SumChange(const WorkItem& item, const ObjectStateData& changed, WorkOutcome& outcome);
  // At the worker's end: charges the budget for the places it ran and
  // counts their failures.
  void ChargeOwnPlaces(WorkerState& state);
  WorkerState& CallingWorker(std::string_view operation) const;

  Options options;
  std::unique_ptr<Time> time;
  std::unique_ptr<Game> game;
  std::unique_ptr<Manipulate> manipulate;
  std::unique_ptr<Effect> effect;
  std::unique_ptr<SpeechBubble> speechBubble;
  std::unique_ptr<ScriptDebug> debug;
  std::unique_ptr<Tag> tag;
  std::unique_ptr<Cast> cast;
  std::vector<std::pair<std::string, Platform::Lua::HostRef>> globalObjects;
  // The operations of the shared objects, as globals of every script.
  std::unique_ptr<Api::LuaScriptApi> scriptApi;

  // Registered scripts under their objects, in registration order.
  std::vector<std::unique_ptr<ObjectEntry>> scriptKeyList;
  std::unordered_map<const GameObject*, ObjectEntry*> objectIndex;
  int scriptCount = 0;

  std::unique_ptr<Utility::WorkerPool> workerPool;
  std::vector<WorkerState> workers;
  // Every record a step uses: the snapshots and the player's record, which
  // this thread writes, apart from the result and contact records, which
  // the workers write.
  StepRecordArena snapshotRecords{initialCapacity};
  StepRecordArena resultRecords{initialCapacity};

  // The step in flight. Entries of the lists stay allocated from step to
  // step; the counts say how many are in use.
  std::uint64_t stepNumber = 1;
  std::vector<MergeEntry> mergeKeyList;
  std::size_t mergeCount = 0;
  // The merge slots of objects without scripts (contacts, records taken).
  std::unordered_map<const GameObject*, MergeSlot> mergeIndex;
  std::vector<ObjectStateData*> contactRecords;
  // Records taken between steps, with their merge entry.
  std::vector<std::pair<ObjectStateData*, std::size_t>> pendingRecords;
  std::vector<WorkItem> scriptQueue;
  std::vector<WorkOutcome> outcomes;
  // The merge entries snapshot and queued so far.
  std::size_t queuedMerges = 0;
  // Preparing in parallel: the k-th object of scriptKeyList has the k-th
  // merge entry and snapshot, and its scripts the queue places from
  // slotBegin[k] on (a script that does not run leaves its place empty).
  std::vector<std::size_t> slotBegin;
  // Registration changed slotBegin's counts.
  bool layoutChanged = true;
  // Scripts registered with a collision function: the serial pass
  // prepares every step while there are any.
  int collisionScripts = 0;
  // A parallel preparation found a script that may have contacts (its
  // collision function came after registration): the serial pass prepares
  // until registration changes.
  bool contactScripts = false;
  // The workers prepare the step before they run it.
  bool preparing = false;
  // Each worker keeps its step operation: set on the first release.
  bool workersKeepOperation = false;
  // How many of the queue's first places hold values: a place the parallel
  // preparation compares must hold some. The queue keeps its places from
  // one step to the next; only the serial pass empties it.
  std::size_t queueDefined = 0;
  std::size_t snapshotBase = 0;
  std::size_t resultBase = 0;
  // Objects to prepare, and prepared so far.
  std::size_t prepareTotal = 0;
  alignas(64) std::atomic<std::size_t> prepareDone{0};
  std::atomic<bool> prepareFailed{false};
  // The step in flight was prepared in parallel.
  bool parallelStep = false;
  // Real seconds of the budget window by queue place of the layout above,
  // not yet in the scripts' entries (while slotsCharged).
  std::vector<double> slotSeconds;
  bool slotsCharged = false;
  // A step prepared in parallel is charged by its workers: each writes, for
  // the places it ran, the sums so far (chargeBase, none when there are
  // none) plus its charge into the next sums (chargeInto), which resolving
  // the step makes slotSeconds. A step dropped unresolved charges nothing.
  std::vector<double> slotSecondsNext;
  const double* chargeBase = nullptr;
  double* chargeInto = nullptr;
  // Some script entry holds seconds of the window.
  bool entriesCharged = false;
  std::size_t queueChunk = 1;
  // The queue, and the objects of a parallel preparation, in one run of
  // places per thread (the workers', then this thread's, which is empty):
  // each takes from its own first, queueChunk (prepareChunk) places at
  // once, then from the others'. A worker thus meets the same objects step
  // after step, and their data is in its caches.
  std::unique_ptr<WorkRange[]> queueRanges;
  std::unique_ptr<WorkRange[]> prepareRanges;
  // The objects each thread prepares: the head of worker t's run at t, the
  // tail that this thread prepares at workers + t.
  std::unique_ptr<WorkRange[]> prepareParts;
  std::size_t rangeCount = 0;
  // Set when the wait for the workers failed: they start nothing more.
  // On a line of its own: read for every script, while queueHead's line
  // changes hands at every take.
  alignas(64) std::atomic<bool> abandonStep{false};
  // The processor time (seconds) a worker may spend on one step before it
  // starts no more of its scripts (0: no bound); written before the workers
  // are released.
  double stepBudget = 0;
  // The workers left scripts or contacts of the step for the next one.
  std::atomic<bool> stepCut{false};

  // The step budget's current window.
  double windowUsed = 0;
  int windowSteps = 0;
  std::vector<std::pair<double, ScriptEntry*>> worstScripts;
  std::vector<GameObject*> touching;

  // Delivered broadcasts, shared by the scripts of a step.
  std::vector<std::string> messageTexts;
  std::vector<float> messageValues;
  std::vector<std::int32_t> messageChannels;
  std::vector<std::uint32_t> messageSenders;
  Script::Messages messages;
  std::vector<Broadcast> broadcastList;

  bool restarted = false;
  float restTime = 0;
  float totalTime = 0;
  bool workResolved = true;
  bool saveState = false;
};

}  // namespace TambleEngine::Play::Systems::Lua
