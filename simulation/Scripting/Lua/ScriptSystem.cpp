#include "simulation/Scripting/Lua/ScriptSystem.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <exception>
#include <stdexcept>
#include <typeinfo>

#include "engine_objects/GameObject.h"
#include "engine_objects/Scripting/ObjectStateChange.h"
#include "foundation/Debug.h"
#include "simulation/Scripting/Lua/Api/LuaScriptApi.h"
#include "foundation/Device.h"
#include "foundation/Profiler.h"
#include "foundation/SpinFor.h"
#include "level/GameSession.h"
#include "level/Instance.h"
#include "level/Project.h"
#include "level/Scene.h"
#include "level/Scripting/ScriptStateHolder.h"
#include "level/Systems/ControllerSystem.h"
#include "simulation/Scripting/Lua/PrintableName.h"
#include "simulation/Scripting/Lua/RandomSeed.h"
#include "simulation/Scripting/Lua/Script.h"
#include "simulation/Scripting/ScriptApiTypes.h"

namespace TambleEngine::Play::Systems::Lua {
namespace {

using Function = DataType::Scripting::Script::Function;
using LuaScript = DataType::Scripting::Lua::Script;
using DataType::Scripting::Lua::Printable;

// A profiling mark around one stage.
using Sample = Profiler::Scope;

std::string Where(std::string_view operation) {
  return std::string(ScriptSystem::className) + "." + std::string(operation) + ": ";
}

std::string ObjectName(const DataType::Scripting::Script& script) {
  const DataType::GameObject* object = script.GetGameObject();
  return object != nullptr ? Printable(object->GetName()) : std::string("no object");
}

int DefaultWorkerCount() { return std::max(1, Utility::Device::GetProcessorCount() - 1); }

// The real clock, also when the engine's clock is driven by hand (fixed
// frame times, the level runner).
double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// What a worker has spent running scripts: its thread's processor time, so
// that a worker the system has put aside for a while is not charged for the
// wait (a loaded machine would otherwise disable a level's scripts). This
// clock is a system call, the real one is not: a worker reads this one at
// the ends of its step only, and times each script on the real clock.
double WorkerTime() {
  timespec now{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now) != 0) return Now();
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The main thread's passes over the objects wait mostly on memory that the
// workers and the scripts' interpreters moved out of its caches since the
// last step; asking for what lies a few objects ahead overlaps the waits.
constexpr std::size_t prefetchAhead = 4;

// A take of scripts is this part of what is left of a run of the queue (at
// most queueChunk): the takes shrink towards the run's end, so that the
// workers that share it finish within a script or two of each other.
constexpr std::size_t guidedShare = 8;

// Objects per take when the step is prepared in parallel: few enough that
// the threads share the work evenly, enough that they seldom meet on the
// counter.
constexpr std::size_t prepareChunk = 16;

#if defined(__x86_64__) || defined(__i386__)
// A line asked for to be written comes without its other copies, so the
// write does not wait for them to go. The build targets every x86
// processor, whose plain prefetch stands in for the write form: the write
// form is used where the processor has it.
const bool prefetchForWrite = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("prfchw") != 0;
}();
#endif

void Prefetch(const void* address, bool forWrite = false) {
  if (forWrite) {
#if defined(__x86_64__) || defined(__i386__)
    if (prefetchForWrite) {
      asm volatile("prefetchw %0" : : "m"(*static_cast<const char*>(address)));
      return;
    }
#endif
    __builtin_prefetch(address, 1);
  } else {
    __builtin_prefetch(address, 0);
  }
}

// Every cache line of the record.
void PrefetchRecord(const DataType::Scripting::ObjectStateData* record, bool forWrite = false) {
  if (record == nullptr) return;
  const auto* bytes = reinterpret_cast<const char*>(record);
  for (std::size_t offset = 0; offset < sizeof(*record); offset += 64) Prefetch(bytes + offset, forWrite);
}

// Stores the value only where it differs: a store of an equal value still
// takes the line from every core that holds a copy.
template <class T>
void StoreChanged(T& field, const T& value) {
  if (field != value) field = value;
}

std::string Milliseconds(double seconds) { return std::to_string(static_cast<long long>(seconds * 1000 + 0.5)); }

}  // namespace

ScriptSystem::ScriptSystem(Project& owner) : ScriptSystem(owner, Options()) {}

ScriptSystem::ScriptSystem(Project& owner, Options chosen)
    : Systems::ScriptSystem(owner),
      options(chosen),
      time(std::make_unique<Time>(owner)),
      game(std::make_unique<Game>(owner)),
      manipulate(std::make_unique<Manipulate>(owner)),
      effect(std::make_unique<Effect>(owner)),
      speechBubble(std::make_unique<SpeechBubble>(owner)),
      debug(std::make_unique<ScriptDebug>(owner)),
      tag(std::make_unique<Tag>(owner)),
      cast(std::make_unique<Cast>(owner)) {
  const int count = options.workerCount > 0 ? options.workerCount : DefaultWorkerCount();
  workerPool = std::make_unique<Utility::WorkerPool>(count, argumentSlots);
  // Each step is waited for at once: a worker asleep is woken onto a free
  // core, where one spinning for the release may sit preempted for a tick.
  if (options.deterministic) workerPool->SetSpinForRelease(false);
  workers.resize(static_cast<std::size_t>(count));
  rangeCount = static_cast<std::size_t>(count) + 1;
  queueRanges = std::make_unique<WorkRange[]>(rangeCount);
  prepareRanges = std::make_unique<WorkRange[]>(rangeCount);
  prepareParts = std::make_unique<WorkRange[]>(2 * static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    Utility::WorkerPool::Worker& worker = workerPool->GetWorker(i);
    workers[static_cast<std::size_t>(i)].id = worker.GetID();
    // The same every step: set once, so that releasing the workers writes
    // no line that they read.
    worker.SetArg(0, &mergeKeyList);
    worker.SetArg(1, &contactRecords);
    worker.SetArg(2, &messages);
    worker.SetArg(3, &scriptQueue);
  }
  scriptKeyList.reserve(initialCapacity);
  objectIndex.reserve(initialCapacity);
  mergeKeyList.reserve(initialCapacity);
  mergeIndex.reserve(initialCapacity);
  contactRecords.reserve(initialCapacity);
  scriptQueue.reserve(initialCapacity);
  // Built here, on the main thread, before any worker can ask for them.
  ScriptApiTypes::InputType();
  ScriptApiTypes::ManipulateType();
  ScriptApiTypes::TimeType();
  ScriptApiTypes::GameType();
  ScriptApiTypes::SpeechBubbleType();
  ScriptApiTypes::EffectType();
  ScriptApiTypes::ScriptDebugType();
  ScriptApiTypes::TagType();
  ScriptApiTypes::CastType();
  scriptApi = std::make_unique<Api::LuaScriptApi>(*this);
}

ScriptSystem::~ScriptSystem() {
  // The workers use the members below the pool: stop them first.
  if (!workerPool) return;
  try {
    workerPool->Join(options.waitSeconds);
  } catch (const std::exception& e) {
    Debug::LogError(Where("~ScriptSystem") + e.what());
  }
  workerPool.reset();
  if (!workResolved) project.HoldInstanceRemovals(false);
}

// --- Tick ---

void ScriptSystem::Update(float deltaTime) {
  if (!workerPool) return;  // destroyed
  restTime += deltaTime;
  while (restTime >= stepTime) {
    restTime -= stepTime;
    totalTime += stepTime;
    if (project.GetActiveSceneList().empty()) throw std::out_of_range(Where("Update") + "No active scene.");
    ResolveWork(true);
    // Written only once the workers are done: they read these.
    UpdateSharedValues();
    GameObject* player = PrepareShared();
    if (!LaunchInParallel()) {
      PrepareWork(player);
      ExecuteWork();
    }
  }
}

void ScriptSystem::EarlyResolveWork() {
  if (workerPool) ResolveWork(options.deterministic);
}

void ScriptSystem::UpdateSharedValues() {
  time->delta = stepTime;
  const Player::GameSession* session = project.GetGameSession();
  time->time = session != nullptr ? session->GetTime() : 0;
  const Scene& scene = *project.GetActiveSceneList().front();
  const int initial = scene.GetMaximumNumberOfCollectables();
  game->collectableCount = initial - scene.GetCurrentNumberOfCollectables();
  game->maxCollectableCount = initial;
}

void ScriptSystem::ResolveWork(bool wait) {
  if (workResolved) return;
  // Not yet done: the early pass leaves the step to a later tick rather
  // than hold the frame for a worker that the machine put aside.
  if (!wait && !workerPool->Done()) return;
  Sample sample("ResolveWork");
  WaitForWorkers([this](std::thread::id id, std::exception_ptr failure) { TimeoutHandler(id, failure); });
  project.HoldInstanceRemovals(false);
  // Each worker counted its failures: most steps have none to look for.
  std::size_t failures = 0;
  for (const WorkerState& state : workers) failures += state.failures;
  for (std::size_t i = 0; failures != 0 && i < scriptQueue.size(); ++i) {
    const WorkItem& item = scriptQueue[i];
    if (!outcomes[i].failed || item.script == nullptr) continue;
    if (ScriptEntry* entry = FindEntry(item)) entry->failed = true;
  }
  ChargeStepTime();
  Merge();
  {
    Sample reset("Reset");
    Reset();
  }
  {
    Sample actions("Execute asynchronous actions");
    ExecuteAsyncActions();
    ClearAsyncActions();
  }
  if (saveState) {
    Sample checkpoint("Game.CheckPoint");
    saveState = false;
    project.SaveStateOfActiveScenes();
  }
  restarted = false;
  workResolved = true;
}

void ScriptSystem::WaitForWorkers(const Utility::WorkerPool::TimeoutCallback& callback) {
  try {
    workerPool->Wait(options.waitSeconds, callback);
  } catch (...) {
    // The step has failed: the workers finish the scripts they are running
    // and start no others, so that clearing the system can wait for them.
    abandonStep.store(true);
    throw;
  }
}

void ScriptSystem::ChargeStepTime() {
  if (options.stepBudgetSeconds <= 0) return;
  const bool cut = stepCut.load();
  // A step prepared in parallel, with registration unchanged since, was
  // charged by its workers, by queue place (the entries' lines are the
  // preparing threads'): their sums become the window's.
  if (parallelStep && !layoutChanged) {
    for (const WorkerState& state : workers) windowUsed += state.chargedSeconds;
    std::swap(slotSeconds, slotSecondsNext);
    slotsCharged = true;
  } else {
    const std::size_t count = scriptQueue.size();
    for (std::size_t i = 0; i < count; ++i) {
      if (i + 2 * prefetchAhead < count) Prefetch(scriptQueue[i + 2 * prefetchAhead].owner);
      // The owner of a script that left play may be gone.
      if (i + prefetchAhead < count && scriptQueue[i + prefetchAhead].script != nullptr) {
        Prefetch(scriptQueue[i + prefetchAhead].owner->scripts.data());
      }
      const WorkItem& item = scriptQueue[i];
      const WorkOutcome& outcome = outcomes[i];
      if (!(outcome.seconds > 0)) continue;
      const double seconds = outcome.seconds * workers[static_cast<std::size_t>(outcome.worker)].cpuShare;
      windowUsed += seconds;
      if (item.script == nullptr) continue;  // left play during the step
      if (ScriptEntry* entry = FindEntry(item)) {
        entry->windowSeconds += seconds;
        entriesCharged = true;
      }
    }
  }
  ++windowSteps;
  const int window = std::max(1, options.budgetWindowSteps);
  if (!cut && windowSteps < window) return;
  // A step that ran out of time has used the whole window's budget (a first
  // step of many set-up calls may): it is measured against all of it.
  const double allowed = options.stepBudgetSeconds * workerPool->GetWorkerCount() * (cut ? window : windowSteps);
  // Out of time, at least the costliest script goes, whatever the clock's
  // rounding made of the sums.
  if (cut || windowUsed > allowed) {
    ChargeSlotSeconds();
    DisableWorstScripts(std::max(windowUsed - allowed, cut ? 1e-9 : 0.0), allowed);
  } else {
    // Within the budget: the window's sums by place go unread.
    slotsCharged = false;
  }
  windowUsed = 0;
  windowSteps = 0;
  if (!entriesCharged) return;
  entriesCharged = false;
  for (const std::unique_ptr<ObjectEntry>& owned : scriptKeyList) {
    for (ScriptEntry& entry : owned->scripts) entry.windowSeconds = 0;
  }
}

void ScriptSystem::ChargeSlotSeconds() {
  if (!slotsCharged) return;
  // Only read: the workers of a step in flight read these sums too. Once
  // in the entries they count as none.
  slotsCharged = false;
  entriesCharged = true;
  for (std::size_t k = 0; k < scriptKeyList.size(); ++k) {
    std::vector<ScriptEntry>& scripts = scriptKeyList[k]->scripts;
    for (std::size_t place = 0; place < scripts.size(); ++place) {
      scripts[place].windowSeconds += slotSeconds[slotBegin[k] + place];
    }
  }
}

void ScriptSystem::DisableWorstScripts(double excess, double allowed) {
  worstScripts.clear();
  for (const std::unique_ptr<ObjectEntry>& owned : scriptKeyList) {
    for (ScriptEntry& entry : owned->scripts) {
      if (!(entry.windowSeconds > 0)) continue;
      // Stopped already (by its own budget or a failure): its time is dealt with.
      if (entry.failed || entry.script->IsDisabled()) {
        excess -= entry.windowSeconds;
      } else {
        worstScripts.emplace_back(entry.windowSeconds, &entry);
      }
    }
  }
  const int window = std::max(1, options.budgetWindowSteps);
  const std::string steps = std::to_string(window) + (window == 1 ? " step" : " steps");
  std::stable_sort(worstScripts.begin(), worstScripts.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [seconds, entry] : worstScripts) {
    if (!(excess > 0)) break;
    excess -= seconds;
    entry->failed = true;
    Debug::LogWarning(Where("ResolveWork") + "Script \"" + Printable(entry->script->ScriptName()) + "\" on " +
                      ObjectName(*entry->script) + " was disabled: its runs took " + Milliseconds(seconds) +
                      " ms of the " + Milliseconds(allowed) + " ms that the scripts may use in " + steps + ".");
  }
}

ScriptSystem::ScriptEntry* ScriptSystem::FindEntry(const Script& script) const {
  ObjectEntry* entry = FindObject(script.GetGameObject());
  if (entry == nullptr) return nullptr;
  for (ScriptEntry& scriptEntry : entry->scripts) {
    if (scriptEntry.script == &script) return &scriptEntry;
  }
  return nullptr;
}

ScriptSystem::ScriptEntry* ScriptSystem::FindEntry(const WorkItem& item) const {
  const Script& script = *item.script;
  // A queued script that left play has no script here any more, so this
  // one is still under the entry that queued it; where it was queued,
  // unless registration moved it since. Nothing of the script itself is
  // read: its worker wrote it last.
  if (item.owner != nullptr) {
    std::vector<ScriptEntry>& scripts = item.owner->scripts;
    if (item.place < scripts.size() && scripts[item.place].script == &script) return &scripts[item.place];
    for (ScriptEntry& scriptEntry : scripts) {
      if (scriptEntry.script == &script) return &scriptEntry;
    }
  }
  return FindEntry(script);
}

void ScriptSystem::CalculateObjectStateData(const ObjectStateData& initial, ObjectStateData& delta,
                                            std::span<ObjectStateData* const> records) {
  delta.Copy(initial);
  delta.Sub(initial);
  for (ObjectStateData* record : records) {
    record->Sub(initial);
    delta.Add(*record);
  }
}

void ScriptSystem::Merge() {
  Sample sample("Merge and set states");
  ObjectStateData delta;
  // The result of a queue place of a parallel step is found without the
  // place, whose line the preparing thread wrote.
  const auto resultOf = [this](std::size_t item) {
    return parallelStep ? &resultRecords.At(resultBase + item) : scriptQueue[item].result;
  };
  for (std::size_t i = 0; i < mergeCount; ++i) {
    if (i + prefetchAhead < mergeCount) {
      const MergeEntry& ahead = mergeKeyList[i + prefetchAhead];
      if (ahead.object != nullptr) {
        // Its first lines (the flags SetToState reads), the line of its
        // name and the two after, where the fields of its class begin.
        const auto* object = reinterpret_cast<const char*>(ahead.object);
        const std::string* name = &ahead.object->GetName();
        Prefetch(object, true);
        Prefetch(object + 64);
        Prefetch(name, true);
        Prefetch(name + 1, true);
        Prefetch(name + 2, true);
      }
      if (ahead.deltaItem != noItem) PrefetchRecord(resultOf(ahead.deltaItem));
    }
    MergeEntry& entry = mergeKeyList[i];
    if (entry.object == nullptr || entry.snapshot == nullptr) continue;
    const ObjectStateData* change = &delta;
    std::uint8_t groups = DataType::GameObject::allStateGroups;
    if (entry.deltaItem == noItem) {
      CalculateObjectStateData(*entry.snapshot, delta, Records(entry));
      if (delta.Zero()) continue;
    } else if (entry.recordCount == 1) {
      // Summed by the worker that ran the object's script.
      const WorkOutcome& outcome = outcomes[entry.deltaItem];
      if (outcome.zero) continue;
      change = resultOf(entry.deltaItem);
      groups = outcome.changes;
    } else {
      // Contacts of objects queued later came after the first record: the
      // sum goes on from the worker's, as it would have from the first.
      const std::span<ObjectStateData* const> records = Records(entry);
      delta.Copy(*records.front());
      for (ObjectStateData* record : records.subspan(1)) {
        record->Sub(*entry.snapshot);
        delta.Add(*record);
      }
      if (delta.Zero()) continue;
    }
    // The object as it is now, physics since the snapshot included.
    entry.object->AddStateChange(*change, groups);
  }
}

void ScriptSystem::Reset() {
  // What is merged from now on belongs to the next step.
  ++stepNumber;
  pendingRecords.clear();
  // A parallel preparation sets every entry it uses, and the serial pass
  // each one it takes: the entries' lines stay where they are.
  if (!parallelStep) {
    for (std::size_t i = 0; i < mergeCount; ++i) mergeKeyList[i].recordCount = 0;
  }
  parallelStep = false;
  mergeCount = 0;
  queuedMerges = 0;
  contactRecords.clear();
  // The queue's places stay as they are: a parallel preparation compares
  // them with what it stores, and the serial pass starts its queue anew.
  game->playerData = nullptr;
  snapshotRecords.Reset();
  resultRecords.Reset();
}

void ScriptSystem::TimeoutHandler(std::thread::id id, std::exception_ptr failure) {
  std::string message = "Exception running script";
  for (const WorkerState& state : workers) {
    if (state.id != id) continue;
    message += state.currentScript != nullptr ? " on " + ObjectName(*state.currentScript) : "!";
  }
  try {
    std::rethrow_exception(failure);
  } catch (...) {
    std::throw_with_nested(std::runtime_error(message));
  }
}

// --- Preparing a step ---

bool ScriptSystem::ShouldRun(const Script& script) const {
  // Update first: most scripts have one, and the rest need not be asked.
  return script.HasFunction(Function::UPDATE) ||
         (GetNrOfMessages() != 0 && script.HasFunction(Function::READMESSAGES)) ||
         (script.GetNrOfRaycastHits() != 0 && script.HasFunction(Function::ONRAYCAST)) ||
         (!script.IsSimulated() && script.HasFunction(Function::AWAKE)) ||
         (restarted && script.HasFunction(Function::ONRESTART));
}

ScriptSystem::GameObject* ScriptSystem::PrepareShared() {
  GameObject* player = nullptr;
  if (const ControllerSystem* controllers = project.GetControllerSystem()) {
    if (const Instance* instance = controllers->GetPlayerInstance()) player = instance->GetGameObject();
  }
  if (player != nullptr) {
    ObjectStateData& record = snapshotRecords.Take();
    player->FillState(record);
    game->playerData = &record;
  }
  SetMessages(broadcastList);
  broadcastList.clear();
  return player;
}

void ScriptSystem::PrepareWork(GameObject* player) {
  Sample sample("PrepareWork");
  ClearQueue();

  // Each object is snapshot and queued as soon as its scripts are known,
  // while its data is still at hand, until a contact gives an object its
  // merge entry ahead of its turn (or records taken between the steps did):
  // from there on the queue is filled in a second pass, in the order of the
  // objects' first records, as always.
  {
    Sample prepare("Prepare data for parallelism");
    bool inTurn = mergeCount == 0;
    const std::size_t objectCount = scriptKeyList.size();
    for (std::size_t k = 0; k < objectCount; ++k) {
      PrefetchObjects(k);
      ObjectEntry& entry = *scriptKeyList[k];
      GameObject& object = *entry.object;
      if (!object.Simulated() || object.ToBeDestroyed()) continue;
      const std::size_t contactsBefore = contactRecords.size();
      for (ScriptEntry& scriptEntry : entry.scripts) {
        if (scriptEntry.failed) continue;
        const Script& script = *scriptEntry.script;
        scriptEntry.step = stepNumber;
        scriptEntry.result = nullptr;
        scriptEntry.contactBegin = scriptEntry.contactEnd = contactRecords.size();
        bool run = ShouldRun(script);
        if (script.HasFunction(Function::ONCOLLISION)) {
          GatherContacts(entry, scriptEntry, player);
          run = run || scriptEntry.contactEnd > scriptEntry.contactBegin;
        }
        if (run) {
          scriptEntry.result = &resultRecords.Take();
          AddRecord(MergeFor(object, &entry), scriptEntry.result);
        }
      }
      inTurn = inTurn && contactRecords.size() == contactsBefore;
      if (inTurn) QueueMerged();
    }
  }
  Sample enqueue("Store initial states and enqueue scripts");
  QueueMerged();
  // Records taken between the steps change what they change from the
  // snapshot on, like every other record of the step.
  for (const auto& [record, index] : pendingRecords) {
    if (const ObjectStateData* snapshot = mergeKeyList[index].snapshot) record->Copy(*snapshot);
  }
  pendingRecords.clear();
}

void ScriptSystem::GatherContacts(ObjectEntry& entry, ScriptEntry& scriptEntry, GameObject* player) {
  PhysicsSystem* physics = project.GetPhysicsSystem();
  if (physics == nullptr) return;
  const Script& script = *scriptEntry.script;
  std::span<GameObject* const> found;
  const int count = physics->GetGameObjectsTouchingLayer(*entry.object, script.GetLayerIndex(), found);
  found = found.first(std::min(found.size(), static_cast<std::size_t>(std::max(count, 0))));
  if (script.OnlyPlayerCollision()) {
    GameObject* const* match = nullptr;
    for (GameObject* const& other : found) {
      if (player != nullptr && other != nullptr && other->GetIdentifier() == player->GetIdentifier()) {
        match = &other;
        break;
      }
    }
    found = match != nullptr ? std::span<GameObject* const>(match, 1) : std::span<GameObject* const>();
  }
  const bool withData = script.UsesCollisionData();
  for (GameObject* other : found) {
    if (other == nullptr || other->ToBeDestroyed()) continue;
    PhysicsSystem::ContactInformation contact;
    if (withData && !physics->GetContactInformation(*other, *entry.object, contact)) continue;
    // Written by the script's worker.
    ObjectStateData& record = resultRecords.Take();
    other->FillState(record);
    record.contactguid = entry.object->GetIdentifier();
    if (withData) {
      record.xNormal = contact.xNormal;
      record.yNormal = contact.yNormal;
      record.xPoint = contact.xPoint;
      record.yPoint = contact.yPoint;
      record.impulse = contact.impulse;
      record.xColVel = contact.xImpactVelocity;
      record.yColVel = contact.yImpactVelocity;
    }
    contactRecords.push_back(&record);
    AddRecord(MergeFor(*other), &record);
  }
  scriptEntry.contactEnd = contactRecords.size();
}

ScriptSystem::MergeEntry& ScriptSystem::MergeFor(GameObject& object, ObjectEntry* owner) {
  if (owner == nullptr) owner = FindObject(&object);
  // Known objects find their slot without allocating; scripted ones
  // without a lookup. A new slot's step (0) is never the current one.
  MergeSlot& slot = owner != nullptr ? owner->merge : mergeIndex.try_emplace(&object).first->second;
  if (slot.step == stepNumber) {
    MergeEntry& known = mergeKeyList[slot.index];
    // Made before the object was registered (a record taken for it): its
    // scripts are queued with it all the same.
    if (known.owner == nullptr) known.owner = owner;
    return known;
  }
  slot = {mergeCount, stepNumber};
  if (mergeCount == mergeKeyList.size()) mergeKeyList.emplace_back();
  MergeEntry& entry = mergeKeyList[mergeCount++];
  entry.object = &object;
  entry.owner = owner;
  entry.snapshot = nullptr;
  entry.recordCount = 0;
  entry.deltaItem = noItem;
  return entry;
}

void ScriptSystem::PrefetchObjects(std::size_t k) const {
  // Three hops: the entry, then what it points to, then the scripts.
  const std::size_t count = scriptKeyList.size();
  if (k + 3 * prefetchAhead < count) Prefetch(scriptKeyList[k + 3 * prefetchAhead].get());
  if (k + 2 * prefetchAhead < count) {
    const ObjectEntry& entry = *scriptKeyList[k + 2 * prefetchAhead];
    Prefetch(entry.object);
    Prefetch(entry.scripts.data());
  }
  if (k + prefetchAhead < count) {
    const ObjectEntry& entry = *scriptKeyList[k + prefetchAhead];
    Prefetch(&entry.object->GetName());
    for (const ScriptEntry& scriptEntry : entry.scripts) {
      // The line of what ShouldRun asks, which the script's last run wrote.
      Prefetch(&scriptEntry.script->ScriptName());
    }
  }
  // Where the next snapshots and queued scripts go.
  PrefetchRecord(snapshotRecords.Ahead(prefetchAhead), true);
  if (scriptQueue.size() + prefetchAhead < scriptQueue.capacity()) {
    Prefetch(scriptQueue.data() + scriptQueue.size() + prefetchAhead, true);
  }
}

void ScriptSystem::QueueMerged() {
  for (; queuedMerges < mergeCount; ++queuedMerges) {
    MergeEntry& entry = mergeKeyList[queuedMerges];
    entry.snapshot = &snapshotRecords.Take();
    if (entry.object == nullptr) continue;
    entry.object->FillState(*entry.snapshot);
    if (entry.owner == nullptr) continue;
    const std::vector<ScriptEntry>& scripts = entry.owner->scripts;
    for (std::size_t place = 0; place < scripts.size(); ++place) {
      const ScriptEntry& scriptEntry = scripts[place];
      if (scriptEntry.step != stepNumber || scriptEntry.result == nullptr) continue;
      WorkItem& item = scriptQueue.emplace_back();
      item.Fill(scriptEntry, entry.owner, place, entry.snapshot);
      item.result = scriptEntry.result;
      item.contacts = contactRecords.data() + scriptEntry.contactBegin;
      item.contactCount = scriptEntry.contactEnd - scriptEntry.contactBegin;
      item.delta = entry.recordCount == 1 && entry.firstRecord == scriptEntry.result;
      if (item.delta) entry.deltaItem = scriptQueue.size() - 1;
    }
  }
}

void ScriptSystem::AddRecord(MergeEntry& entry, ObjectStateData* record) {
  // Most objects have one record: it needs no list.
  if (entry.recordCount == 0) {
    entry.firstRecord = record;
  } else {
    if (entry.recordCount == 1) {
      entry.records.clear();
      entry.records.push_back(entry.firstRecord);
    }
    entry.records.push_back(record);
  }
  ++entry.recordCount;
}

std::span<ScriptSystem::ObjectStateData* const> ScriptSystem::Records(const MergeEntry& entry) {
  if (entry.recordCount == 1) return {&entry.firstRecord, 1};
  return {entry.records.data(), entry.recordCount == 0 ? 0 : entry.records.size()};
}

DataType::Scripting::ObjectStateData& ScriptSystem::TakeMergeRecord(GameObject& object) {
  // Written by a script of the next step.
  ObjectStateData& record = resultRecords.Take();
  object.FillState(record);
  MergeEntry& entry = MergeFor(object);
  AddRecord(entry, &record);
  pendingRecords.emplace_back(&record, static_cast<std::size_t>(&entry - mergeKeyList.data()));
  return record;
}

void ScriptSystem::ExecuteWork() {
  Sample sample("ExecuteWork");
  workResolved = false;
  // Nothing to run: the workers stay asleep and the step resolves at once.
  if (!scriptQueue.empty()) ReleaseWorkers(false);
}

void ScriptSystem::ReleaseWorkers(bool prepare) {
  if (outcomes.size() < scriptQueue.size()) outcomes.resize(scriptQueue.size());
  // Several scripts per take, so that the workers seldom meet on a run's
  // head, yet small enough at the end of the queue that a worker
  // the machine puts aside holds back little of the step.
  const auto workerCount = static_cast<std::size_t>(workerPool->GetWorkerCount());
  queueChunk = std::clamp<std::size_t>(scriptQueue.size() / (workerCount * 8), 1, 16);
  chargeBase = nullptr;
  chargeInto = nullptr;
  if (prepare && options.stepBudgetSeconds > 0) {
    // Registration changes the layout only after the sums went into the
    // entries, so sums left are of this layout.
    slotSecondsNext.resize(scriptQueue.size());
    if (slotsCharged) chargeBase = slotSeconds.data();
    chargeInto = slotSecondsNext.data();
  }
  // The same operation every step, kept by the workers: the release then
  // writes none of their lines, only the pool's counts.
  if (!workersKeepOperation) {
    Sample pack("Pack arguments");
    for (int i = 0; i < workerPool->GetWorkerCount(); ++i) {
      workerPool->GetWorker(i).KeepOperation([this, i](std::span<void* const>) { WorkerOperation(i); });
    }
    workersKeepOperation = true;
  }
  // Stored only when set: the workers read both lines for every script.
  if (abandonStep.load(std::memory_order_relaxed)) abandonStep.store(false);
  if (stepCut.load(std::memory_order_relaxed)) stepCut.store(false);
  if (prepare) {
    // Each thread runs the scripts of the objects it prepares.
    for (std::size_t t = 0; t < rangeCount; ++t) {
      queueRanges[t].next.store(slotBegin[prepareRanges[t].next.load(std::memory_order_relaxed)],
                                std::memory_order_relaxed);
      queueRanges[t].end = slotBegin[prepareRanges[t].end];
    }
  } else {
    SplitRanges(queueRanges.get(), scriptQueue.size());
  }
  // A worker that has used the budget of a whole window in a step starts no more scripts.
  stepBudget = options.stepBudgetSeconds > 0 ? options.stepBudgetSeconds * std::max(1, options.budgetWindowSteps) : 0;
  preparing = prepare;
  project.HoldInstanceRemovals(true);
  Sample run("RunOperation");
  workerPool->RunKeptOperation();
}

// --- Preparing in parallel ---

bool ScriptSystem::LaunchInParallel() {
  if (collisionScripts > 0 || contactScripts || mergeCount != 0 || !pendingRecords.empty() || scriptKeyList.empty()) {
    return false;
  }
  Sample sample("Prepare data for parallelism");
  const std::size_t objectCount = scriptKeyList.size();
  if (layoutChanged) {
    slotBegin.resize(objectCount + 1);
    slotBegin[0] = 0;
    for (std::size_t k = 0; k < objectCount; ++k) slotBegin[k + 1] = slotBegin[k] + scriptKeyList[k]->scripts.size();
    layoutChanged = false;
  }
  if (mergeKeyList.size() < objectCount) mergeKeyList.resize(objectCount);
  scriptQueue.resize(slotBegin[objectCount]);
  // The preparation compares each place with what it holds: places new to
  // the queue start blank.
  queueDefined = std::min(queueDefined, scriptQueue.size());
  for (; queueDefined < scriptQueue.size(); ++queueDefined) {
    WorkItem& item = scriptQueue[queueDefined];
    item.Fill(ScriptEntry(), nullptr, 0, nullptr);
    item.result = nullptr;
    item.contacts = nullptr;
    item.contactCount = 0;
    item.delta = false;
  }
  snapshotBase = snapshotRecords.Reserve(objectCount);
  resultBase = resultRecords.Reserve(scriptQueue.size());
  mergeCount = queuedMerges = objectCount;
  SplitRanges(prepareRanges.get(), objectCount);
  SplitPreparation();
  prepareTotal = objectCount;
  prepareDone.store(0, std::memory_order_relaxed);
  prepareFailed.store(false, std::memory_order_relaxed);
  workResolved = false;
  ReleaseWorkers(true);
  PrepareChunks(rangeCount - 1);
  AwaitPrepared();
  parallelStep = !prepareFailed.load(std::memory_order_relaxed);
  if (parallelStep) return true;
  // The workers run nothing of a failed preparation: undo it and prepare
  // the step again serially.
  WaitForWorkers();
  project.HoldInstanceRemovals(false);
  workResolved = true;
  for (const std::unique_ptr<ObjectEntry>& owned : scriptKeyList) {
    if (owned->merge.step == stepNumber) owned->merge.step = 0;
  }
  mergeCount = queuedMerges = 0;
  ClearQueue();
  snapshotRecords.Keep(snapshotBase);
  resultRecords.Keep(resultBase);
  contactScripts = true;
  return false;
}

void ScriptSystem::SplitPreparation() {
  // Each worker prepares the head of its own run, and this thread the tail
  // of every run: a thread meets the same objects step after step, so what
  // it wrote of them last step is still in its caches. Only a thread done
  // with its parts takes from the others'.
  const std::size_t workerCount = rangeCount - 1;
  for (std::size_t t = 0; t < workerCount; ++t) {
    const std::size_t first = prepareRanges[t].next.load(std::memory_order_relaxed);
    const std::size_t last = prepareRanges[t].end;
    // An even share for every thread.
    const std::size_t tail = (last - first + workerCount / 2) / (workerCount + 1);
    prepareParts[t].next.store(first, std::memory_order_relaxed);
    prepareParts[t].end = last - tail;
    prepareParts[workerCount + t].next.store(last - tail, std::memory_order_relaxed);
    prepareParts[workerCount + t].end = last;
  }
}

bool ScriptSystem::TakePreparation(std::size_t own, std::size_t& begin, std::size_t& end, std::size_t& limit) {
  const std::size_t workerCount = rangeCount - 1;
  WorkRange* parts = prepareParts.get();
  const auto take = [parts, &begin, &end, &limit](std::size_t part) {
    limit = parts[part].end;
    return TakeChunk(parts + part, 1, 0, prepareChunk, begin, end);
  };
  if (own >= workerCount) {
    // This thread: the tails first, then the heads.
    for (std::size_t part = 0; part < 2 * workerCount; ++part) {
      if (take((workerCount + part) % (2 * workerCount))) return true;
    }
    return false;
  }
  // A worker: its head and its tail, then the next runs' in turn.
  for (std::size_t i = 0; i < workerCount; ++i) {
    const std::size_t t = (own + i) % workerCount;
    if (take(t) || take(workerCount + t)) return true;
  }
  return false;
}

void ScriptSystem::ClearQueue() {
  scriptQueue.clear();
  queueDefined = 0;
}

void ScriptSystem::PrepareChunks(std::size_t own) {
  std::size_t begin = 0;
  std::size_t end = 0;
  std::size_t limit = 0;
  while (TakePreparation(own, begin, end, limit)) {
    if (!prepareFailed.load(std::memory_order_relaxed)) {
      bool prepared = true;
      try {
        for (std::size_t k = begin; k < end && prepared; ++k) {
          PrefetchPreparation(k, limit);
          prepared = PrepareObject(k);
        }
      } catch (...) {
        // Met again, and reported, by the serial pass.
        prepared = false;
      }
      if (!prepared) prepareFailed.store(true, std::memory_order_relaxed);
    }
    prepareDone.fetch_add(end - begin, std::memory_order_release);
  }
}

bool ScriptSystem::TakeChunk(WorkRange* ranges, std::size_t count, std::size_t own, std::size_t chunk,
                             std::size_t& begin, std::size_t& end) {
  for (std::size_t i = 0; i < count; ++i) {
    WorkRange& range = ranges[(own + i) % count];
    // A range used up is passed by without a write to its line.
    if (range.next.load(std::memory_order_relaxed) >= range.end) continue;
    begin = range.next.fetch_add(chunk, std::memory_order_relaxed);
    if (begin >= range.end) continue;
    end = std::min(range.end, begin + chunk);
    return true;
  }
  return false;
}

bool ScriptSystem::TakeGuidedChunk(WorkRange* ranges, std::size_t count, std::size_t own, std::size_t chunk,
                                   std::size_t& begin, std::size_t& end) {
  for (std::size_t i = 0; i < count; ++i) {
    WorkRange& range = ranges[(own + i) % count];
    const std::size_t seen = range.next.load(std::memory_order_relaxed);
    if (seen >= range.end) continue;
    // The part may be of a count already passed: the add decides what is
    // taken.
    const std::size_t take = std::clamp<std::size_t>((range.end - seen) / guidedShare, 1, chunk);
    begin = range.next.fetch_add(take, std::memory_order_relaxed);
    if (begin >= range.end) continue;
    end = std::min(range.end, begin + take);
    return true;
  }
  return false;
}

void ScriptSystem::SplitRanges(WorkRange* ranges, std::size_t count) const {
  // This thread's run is empty: it runs no scripts, and the scripts of a run
  // it owned would go to whichever worker came first, their interpreters'
  // memory moving from core to core step after step. It takes from the
  // workers' runs while it prepares.
  const std::size_t workerRanges = rangeCount - 1;
  for (std::size_t t = 0; t < workerRanges; ++t) {
    ranges[t].next.store(count * t / workerRanges, std::memory_order_relaxed);
    ranges[t].end = count * (t + 1) / workerRanges;
  }
  ranges[workerRanges].next.store(count, std::memory_order_relaxed);
  ranges[workerRanges].end = count;
}

bool ScriptSystem::PrepareObject(std::size_t k) {
  ObjectEntry& entry = *scriptKeyList[k];
  MergeEntry& merge = mergeKeyList[k];
  // The script entries are only read here (the serial pass's marks in them
  // are its own), so that their lines stay where the resolving thread
  // writes them; a script that runs has its result in its queue place.
  // The queue places too hold mostly last step's values, and the worker
  // that runs the script reads them: each field is stored only when changed.
  const std::size_t first = slotBegin[k];
  const std::size_t entryScripts = entry.scripts.size();
  GameObject& object = *entry.object;
  const bool inPlay = object.Simulated() && !object.ToBeDestroyed();
  std::size_t runs = 0;
  std::size_t lastRun = 0;
  for (std::size_t place = 0; place < entryScripts; ++place) {
    WorkItem& item = scriptQueue[first + place];
    ObjectStateData* result = nullptr;
    if (const ScriptEntry& scriptEntry = entry.scripts[place]; inPlay && !scriptEntry.failed) {
      const Script& script = *scriptEntry.script;
      if (script.HasFunction(Function::ONCOLLISION)) return false;
      if (ShouldRun(script)) {
        result = &resultRecords.At(resultBase + first + place);
        ++runs;
        lastRun = place;
      }
    }
    StoreChanged(item.result, result);
    if (result != nullptr) continue;
    StoreChanged(item.script, static_cast<Script*>(nullptr));
    StoreChanged(item.lua, static_cast<const DataType::Scripting::Lua::Script*>(nullptr));
    StoreChanged(item.owner, static_cast<ObjectEntry*>(nullptr));
  }
  // The resolving thread reads the merge entry: mostly it holds last
  // step's values, and a line stored to, even with the same values, is
  // taken from the cores that read it.
  if (runs == 0) {
    StoreChanged(merge.object, static_cast<GameObject*>(nullptr));
    StoreChanged(merge.owner, static_cast<ObjectEntry*>(nullptr));
    StoreChanged(merge.snapshot, static_cast<ObjectStateData*>(nullptr));
    StoreChanged(merge.recordCount, std::size_t{0});
    StoreChanged(merge.deltaItem, noItem);
    return true;
  }
  entry.merge = {k, stepNumber};
  ObjectStateData* snapshot = &snapshotRecords.At(snapshotBase + k);
  StoreChanged(merge.object, &object);
  StoreChanged(merge.owner, &entry);
  StoreChanged(merge.snapshot, snapshot);
  if (runs == 1) {
    StoreChanged(merge.recordCount, std::size_t{1});
    StoreChanged(merge.firstRecord, scriptQueue[first + lastRun].result);
    StoreChanged(merge.deltaItem, first + lastRun);
  } else {
    merge.recordCount = 0;
    merge.deltaItem = noItem;
    for (std::size_t place = 0; place < entryScripts; ++place) {
      if (ObjectStateData* result = scriptQueue[first + place].result) AddRecord(merge, result);
    }
  }
  object.FillState(*snapshot);
  for (std::size_t place = 0; place < entryScripts; ++place) {
    WorkItem& item = scriptQueue[first + place];
    if (item.result == nullptr) continue;
    const ScriptEntry& scriptEntry = entry.scripts[place];
    StoreChanged(item.script, scriptEntry.script);
    StoreChanged(item.lua, static_cast<const DataType::Scripting::Lua::Script*>(scriptEntry.lua));
    StoreChanged(item.instance, scriptEntry.instance);
    StoreChanged(item.owner, &entry);
    StoreChanged(item.place, place);
    StoreChanged(item.snapshot, static_cast<const ObjectStateData*>(snapshot));
    StoreChanged(item.contacts, static_cast<ObjectStateData* const*>(nullptr));
    StoreChanged(item.contactCount, std::size_t{0});
    StoreChanged(item.delta, runs == 1);
  }
  return true;
}

void ScriptSystem::PrefetchPreparation(std::size_t k, std::size_t count) {
  // In three hops, as the serial pass: the entry, then what it points to
  // and where the object's places are, then its scripts' fields. Not past
  // the part: another thread's objects are being written there.
  if (k + 3 < count) Prefetch(scriptKeyList[k + 3].get());
  if (k + 2 < count) {
    const ObjectEntry& ahead = *scriptKeyList[k + 2];
    Prefetch(ahead.object);
    Prefetch(ahead.scripts.data());
    // Both lines of its merge entry.
    const auto* merge = reinterpret_cast<const char*>(&mergeKeyList[k + 2]);
    Prefetch(merge);
    Prefetch(merge + sizeof(MergeEntry) - 1);
    Prefetch(&scriptQueue[slotBegin[k + 2]], true);
    // Its snapshot, which the worker that ran its scripts read last.
    PrefetchRecord(&snapshotRecords.At(snapshotBase + k + 2), true);
  }
  if (k + 1 < count) {
    const ObjectEntry& next = *scriptKeyList[k + 1];
    for (const ScriptEntry& scriptEntry : next.scripts) Prefetch(&scriptEntry.script->ScriptName());
  }
}

void ScriptSystem::AwaitPrepared() const {
  // The count as it was released: once this thread is done, registration
  // may change the list while a worker still looks.
  const auto prepared = [this] { return prepareDone.load(std::memory_order_acquire) >= prepareTotal; };
  // A thread on a chunk cannot fail there (it catches what is thrown), so
  // this waits as long as the machine keeps it from finishing.
  while (!Utility::SpinFor(std::chrono::milliseconds(100), prepared)) {
  }
}

// --- The workers ---

void ScriptSystem::WorkerOperation(int index) {
  WorkerState& state = workers[static_cast<std::size_t>(index)];
  if (preparing) {
    PrepareChunks(static_cast<std::size_t>(index));
    // The processor clock's system call is made while this thread waits
    // anyway. A waiting thread spins, spending processor time as fast as
    // real time passes, so the wait's real length is added to the reading;
    // after a long wait, when the thread may have been put aside, the clock
    // is read again.
    const double cpuBeforeWait = WorkerTime();
    const double beforeWait = Now();
    AwaitPrepared();
    if (prepareFailed.load(std::memory_order_relaxed)) return;
    state.stepStart = Now();
    // Up to this long the wait is taken as spent on this processor.
    constexpr double shortWaitSeconds = 25e-6;
    const double waited = state.stepStart - beforeWait;
    state.stepStartCpu = waited <= shortWaitSeconds ? cpuBeforeWait + waited : WorkerTime();
  } else {
    state.stepStart = Now();
    state.stepStartCpu = WorkerTime();
  }
  const std::size_t chunk = queueChunk;
  // At most one run per take: reserved once for the longest queue.
  state.chunks.clear();
  if (state.chunks.capacity() < scriptQueue.size()) state.chunks.reserve(scriptQueue.size());
  double now = state.stepStart;
  for (;;) {
    std::size_t begin = 0;
    std::size_t end = 0;
    {
      Sample dequeue("Dequeue scripts");
      if (!TakeGuidedChunk(queueRanges.get(), rangeCount, static_cast<std::size_t>(index), chunk, begin, end)) break;
    }
    if (!state.chunks.empty() && state.chunks.back().second == begin) {
      state.chunks.back().second = end;
    } else {
      state.chunks.emplace_back(begin, end);
    }
    for (std::size_t i = begin; i < end; ++i) {
      const WorkItem& item = scriptQueue[i];
      // The next scripts' memory is asked for while this one runs: their
      // own fields two ahead, what those lead to one ahead.
      if (i + 2 < end && scriptQueue[i + 2].lua != nullptr) scriptQueue[i + 2].lua->PrefetchFields();
      if (i + 1 < end && scriptQueue[i + 1].lua != nullptr) scriptQueue[i + 1].lua->PrefetchRun();
      WorkOutcome outcome{false, false, DataType::GameObject::allStateGroups, index, 0};
      if (item.script == nullptr) {
        // The place of a script that does not run this step.
        outcomes[i] = outcome;
        continue;
      }
      // Left for the next step, a script changes nothing in this one.
      const ObjectStateData* changed = item.snapshot;
      if (!OutOfTime(state, now)) {
        changed = RunScript(state, item);
        outcome.failed = changed == nullptr;
        if (outcome.failed) changed = item.snapshot;
        const double finished = Now();
        outcome.seconds = finished - now;
        now = finished;
      }
      // The result's lines, which the resolving thread read last, are
      // written once: with the summed change where this worker sums it.
      if (item.delta) {
        SumChange(item, *changed, outcome);
      } else {
        item.result->Copy(*changed);
      }
      outcomes[i] = outcome;
    }
  }
  // Processor time cannot pass real time on one thread; a worker kept
  // waiting by a loaded machine has a share below 1.
  const double wall = Now() - state.stepStart;
  const double cpu = WorkerTime() - state.stepStartCpu;
  state.cpuShare = wall > 0 ? std::clamp(cpu / wall, 0.0, 1.0) : 1.0;
  ChargeOwnPlaces(state);
}

void ScriptSystem::ChargeOwnPlaces(WorkerState& state) {
  // The same sums as charging every place on the resolving thread, in the
  // same operations, but over the lines this worker wrote.
  const double share = state.cpuShare;
  const double* const base = chargeBase;
  double* const into = chargeInto;
  double charged = 0;
  std::size_t failures = 0;
  for (const auto& [begin, end] : state.chunks) {
    for (std::size_t i = begin; i < end; ++i) {
      const WorkOutcome& outcome = outcomes[i];
      failures += outcome.failed ? 1 : 0;
      const double before = base != nullptr ? base[i] : 0;
      if (!(outcome.seconds > 0)) {
        if (into != nullptr) into[i] = before;
        continue;
      }
      const double seconds = outcome.seconds * share;
      charged += seconds;
      if (into != nullptr) into[i] = before + seconds;
    }
  }
  state.chargedSeconds = charged;
  state.failures = failures;
}

void ScriptSystem::SumChange(const WorkItem& item, const ObjectStateData& changed, WorkOutcome& outcome) {
  // As the merge would: the same operations in the same order.
  const DataType::Scripting::SingleChange sum =
      DataType::Scripting::SetSingleChange(*item.result, *item.snapshot, changed);
  outcome.zero = sum.zero;
  outcome.changes = sum.groups;
}

bool ScriptSystem::OutOfTime(const WorkerState& state, double now) {
  if (abandonStep.load(std::memory_order_relaxed)) return true;
  // The processor clock is read only once the real one says the budget may
  // be spent.
  if (stepBudget <= 0 || now - state.stepStart <= stepBudget) return false;
  if (WorkerTime() - state.stepStartCpu <= stepBudget) return false;
  stepCut.store(true, std::memory_order_relaxed);
  return true;
}

const DataType::Scripting::ObjectStateData* ScriptSystem::RunScript(WorkerState& state, const WorkItem& item) {
  Script& script = *item.script;
  state.currentInstance = item.instance;
  state.currentScript = &script;
  const bool wasDisabled = script.IsDisabled();
  const ObjectStateData* changed = nullptr;
  try {
    script.GetObjectState().Copy(*item.snapshot);
    if (!script.IsSimulated() && script.HasFunction(Function::AWAKE)) script.RunAwakeFunction();
    if (restarted && script.HasFunction(Function::ONRESTART)) script.RunOnRestartFunction();
    if (messages.count != 0 && script.HasFunction(Function::READMESSAGES)) script.RunReadMessagesFunction(messages);
    if (script.GetNrOfRaycastHits() != 0 && script.HasFunction(Function::ONRAYCAST)) script.RunOnRaycastFunction();
    if (script.HasFunction(Function::UPDATE)) script.RunUpdateFunction();
    if (script.HasFunction(Function::ONCOLLISION)) {
      for (ObjectStateData* contact : item.Contacts()) {
        // Each contact is a call with its own budget: many of them must not
        // carry one script past the step's.
        if (OutOfTime(state, Now())) break;
        script.RunOnCollisionFunction(*contact);
      }
    }
    script.ResetValuePool();
    // A call that failed half-way changes nothing.
    changed = script.IsDisabled() && !wasDisabled ? item.snapshot : &script.GetObjectState();
  } catch (const std::exception& e) {
    // The script's own calls never throw; this is host code failing around
    // it. The script changes nothing this step and is not run again.
    changed = nullptr;
    Debug::LogError(Where("ExecuteWork") + "Script \"" + Printable(script.ScriptName()) + "\" on " +
                    ObjectName(script) + " failed and is disabled: " + e.what());
  }
  state.currentInstance = nullptr;
  state.currentScript = nullptr;
  return changed;
}

ScriptSystem::WorkerState& ScriptSystem::CallingWorker(std::string_view operation) const {
  const std::thread::id id = std::this_thread::get_id();
  for (const WorkerState& state : workers) {
    if (state.id == id) return const_cast<WorkerState&>(state);
  }
  throw std::runtime_error(Where(operation) + "Worker not found.");
}

void ScriptSystem::RegisterAsyncAction(AsyncAction action) {
  WorkerState& state = CallingWorker("RegisterAsyncAction");
  if (state.currentInstance == nullptr) throw std::runtime_error(Where("RegisterAsyncAction") + "Instance is null.");
  state.actions.emplace_back(state.currentInstance, std::move(action));
}

DataType::Scripting::Script& ScriptSystem::GetCurrentScript() const {
  const WorkerState& state = CallingWorker("GetCurrentScript");
  if (state.currentScript == nullptr) throw std::runtime_error(Where("GetCurrentScript") + "No current script.");
  return *state.currentScript;
}

// --- Queued actions and broadcasts ---

void ScriptSystem::ExecuteAsyncActions() {
  for (WorkerState& state : workers) {
    // By index and read afresh: an action may clear the system, which
    // empties the lists, so each runs from a hold of its own.
    for (std::size_t i = 0; i < state.actions.size(); ++i) {
      Instance* instance = state.actions[i].first;
      if (instance == nullptr) continue;  // left play during the step
      const AsyncAction action = std::move(state.actions[i].second);
      try {
        action(*instance);
      } catch (const std::exception& e) {
        Debug::LogError(Where("ExecuteAsyncActions") + "A queued action failed: " + e.what());
      } catch (...) {
        Debug::LogError(Where("ExecuteAsyncActions") + "A queued action failed.");
      }
    }
  }
}

void ScriptSystem::ClearAsyncActions() {
  for (WorkerState& state : workers) state.actions.clear();
}

void ScriptSystem::SetMessages(std::span<const Broadcast> list) {
  const std::size_t count = list.size();
  if (messageTexts.size() < count) {
    messageTexts.resize(count);
    messageValues.resize(count);
    messageChannels.resize(count);
    messageSenders.resize(count);
  }
  for (std::size_t i = 0; i < count; ++i) {
    messageTexts[i].assign(list[i].message);
    messageValues[i] = list[i].value;
    messageChannels[i] = list[i].channel;
    messageSenders[i] = list[i].sender;
  }
  messages.messages = std::span<const std::string>(messageTexts.data(), count);
  messages.values = std::span<const float>(messageValues.data(), count);
  messages.channels = std::span<const std::int32_t>(messageChannels.data(), count);
  messages.senders = std::span<const std::uint32_t>(messageSenders.data(), count);
  messages.count = static_cast<int>(count);
}

void ScriptSystem::AddBroadcast(Broadcast broadcast) { broadcastList.push_back(std::move(broadcast)); }

// --- Registration ---

void ScriptSystem::OnRegisterInstance(Instance& instance) {
  GameObject* object = instance.GetGameObject();
  if (object == nullptr) return;
  for (auto& layer : object->GetScriptDictionary()) {
    for (auto& held : layer.scripts) {
      if (auto* script = dynamic_cast<Script*>(held.get())) AddScript(*script, instance);
    }
  }
}

void ScriptSystem::OnUnregisterInstance(Instance& instance) {
  GameObject* object = instance.GetGameObject();
  if (object == nullptr) return;
  LeaveStep(instance, *object);
  for (auto& layer : object->GetScriptDictionary()) {
    for (auto& held : layer.scripts) {
      if (auto* script = dynamic_cast<Script*>(held.get())) RemoveScript(*script);
    }
  }
}

void ScriptSystem::LeaveStep(Instance& instance, GameObject& object) {
  // The object and its scripts may go as soon as the instance has left:
  // nothing of the step is merged onto it, and an instance out of play
  // does not act, so its queued actions go too. The workers read neither
  // the merge list nor anything of an object, only its scripts and their
  // records; those must be done with before they go.
  if (!workResolved && FindObject(&object) != nullptr) {
    WaitForWorkers();
    // Marked, not erased: this may run inside one of the actions.
    for (WorkerState& state : workers) {
      for (auto& queued : state.actions) {
        if (queued.first == &instance) queued.first = nullptr;
      }
    }
  }
  const MergeSlot* slot = FindMergeSlot(object);
  if (slot != nullptr && slot->step == stepNumber) mergeKeyList[slot->index].object = nullptr;
}

ScriptSystem::MergeSlot* ScriptSystem::FindMergeSlot(const GameObject& object) {
  if (ObjectEntry* owner = FindObject(&object)) return &owner->merge;
  const auto found = mergeIndex.find(&object);
  return found != mergeIndex.end() ? &found->second : nullptr;
}

bool ScriptSystem::AddScript(Script& script, Instance& instance) {
  if (typeid(script) == typeid(DataType::Scripting::ScriptStateHolder)) return false;
  GameObject* object = script.GetGameObject() != nullptr ? script.GetGameObject() : instance.GetGameObject();
  if (object == nullptr) return false;
  ObjectEntry* entry = FindObject(object);
  if (entry != nullptr) {
    for (const ScriptEntry& known : entry->scripts) {
      if (known.script == &script) return false;
    }
  }
  auto* lua = dynamic_cast<LuaScript*>(&script);
  if (lua != nullptr && !script.IsInitialized()) {
    lua->GetScript().SeedRandom(RandomSeedFor(script, *object, entry != nullptr ? entry->scripts.size() : 0));
  }
  InitializeScript(script);
  ChargeSlotSeconds();
  if (entry == nullptr) {
    scriptKeyList.push_back(std::make_unique<ObjectEntry>());
    entry = scriptKeyList.back().get();
    entry->object = object;
    objectIndex.emplace(object, entry);
    // A slot it had without scripts goes with it.
    if (const auto held = mergeIndex.find(object); held != mergeIndex.end()) {
      entry->merge = held->second;
      mergeIndex.erase(held);
    }
  }
  entry->scripts.push_back({&script, &instance, lua});
  entry->scripts.back().mayCollide = script.HasFunction(Function::ONCOLLISION);
  if (entry->scripts.back().mayCollide) ++collisionScripts;
  ++scriptCount;
  layoutChanged = true;
  contactScripts = false;
  return true;
}

bool ScriptSystem::RemoveScript(Script& script) {
  GameObject* object = script.GetGameObject();
  ObjectEntry* entry = FindObject(object);
  if (entry == nullptr) return false;
  auto& scripts = entry->scripts;
  const auto found =
      std::find_if(scripts.begin(), scripts.end(), [&script](const ScriptEntry& known) { return known.script == &script; });
  if (found == scripts.end()) return false;
  ChargeSlotSeconds();
  if (found->mayCollide) --collisionScripts;
  scripts.erase(found);
  layoutChanged = true;
  contactScripts = false;
  // The step that ran it is done (leaving waits for it) but not resolved:
  // what resolving reads of its queue must not reach the script any more.
  if (!workResolved) {
    for (WorkItem& item : scriptQueue) {
      if (item.script == &script) {
        item.script = nullptr;
        item.lua = nullptr;
      }
    }
  }
  --scriptCount;
  if (scripts.empty()) {
    // Its merge entry of this step must not reach the entry freed here.
    if (entry->merge.step == stepNumber && entry->merge.index < mergeCount) {
      MergeEntry& merging = mergeKeyList[entry->merge.index];
      if (merging.owner == entry) merging.owner = nullptr;
    }
    objectIndex.erase(object);
    mergeIndex.erase(object);
    std::erase_if(scriptKeyList, [entry](const std::unique_ptr<ObjectEntry>& owned) { return owned.get() == entry; });
  }
  return true;
}

std::uint64_t ScriptSystem::RandomSeedFor(const Script& script, const GameObject& object, std::size_t place) const {
  return DataType::Scripting::Lua::RandomSeed::For(options.randomSeed, project.GetReferenceName(),
                                                   object.GetIdentifier(), script.GetLayerIndex(), script.ScriptName(),
                                                   place);
}

void ScriptSystem::InitializeScript(Script& script) {
  if (script.IsInitialized()) return;
  using namespace ScriptApiTypes;
  AddSharedObject(script, "Input", InputType().Ref(input));
  AddSharedObject(script, "Time", TimeType().Ref(*time));
  AddSharedObject(script, "Game", GameType().Ref(*game));
  AddSharedObject(script, "SpeechBubble", SpeechBubbleType().Ref(*speechBubble));
  AddSharedObject(script, "Effect", EffectType().Ref(*effect));
  AddSharedObject(script, "Debug", ScriptDebugType().Ref(*debug));
  AddSharedObject(script, "Tag", TagType().Ref(*tag));
  AddSharedObject(script, "Manipulate", ManipulateType().Ref(*manipulate));
  AddSharedObject(script, "Cast", CastType().Ref(*cast));
  for (const auto& [name, object] : globalObjects) AddSharedObject(script, name, object);
  AddModules(script);
  script.SetInitialized();
}

void ScriptSystem::AddSharedObject(Script& script, std::string_view name, Platform::Lua::HostRef object) {
  auto& lua = dynamic_cast<LuaScript&>(script);
  const Platform::Lua::Result result = lua.GetScript().SetGlobal(name, Platform::Lua::Value::Object(object));
  if (!result) Debug::LogError(Where("AddSharedObject") + std::string(name) + ": " + result.message);
}

void ScriptSystem::AddModules(Script& script) {
  auto& lua = dynamic_cast<LuaScript&>(script);
  const Platform::Lua::Result result = lua.GetScript().RunChunk("vector = require 'vector'", "modules");
  if (!result) Debug::LogError(Where("AddModules") + "The vector module did not load: " + result.message);
}

void ScriptSystem::AddGlobalObject(std::string name, Platform::Lua::HostRef object) {
  globalObjects.emplace_back(std::move(name), object);
}

ScriptSystem::ObjectEntry* ScriptSystem::FindObject(const GameObject* object) const {
  const auto found = objectIndex.find(object);
  return found != objectIndex.end() ? found->second : nullptr;
}

// --- Clearing ---

void ScriptSystem::Clear() {
  if (workerPool) WaitForWorkers();
  if (!workResolved) project.HoldInstanceRemovals(false);
  Reset();
  ClearAsyncActions();
  mergeIndex.clear();
  saveState = false;
  workResolved = true;
}

void ScriptSystem::Destroy() {
  // Also run when a level is torn down after a failed step: what went wrong
  // has been reported then, and throwing again from here would end the
  // program.
  try {
    Clear();
  } catch (const std::exception& e) {
    Debug::LogError(Where("Destroy") + e.what());
  }
  if (workerPool) {
    try {
      workerPool->Join(options.waitSeconds);
    } catch (const std::exception& e) {
      Debug::LogError(Where("Destroy") + e.what());
    }
    workerPool.reset();
  }
  scriptKeyList.clear();
  objectIndex.clear();
  scriptCount = 0;
  collisionScripts = 0;
  layoutChanged = true;
  slotsCharged = false;
  slotSeconds.clear();
}

void ScriptSystem::Restarted() { restarted = true; }

}  // namespace TambleEngine::Play::Systems::Lua
