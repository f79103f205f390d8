/*
 * Builds the tables through which Lua scripts reach the API objects. Each function fills a
 * HostType with small adapters that take arguments from the Call by position, convert them to C++
 * types, forward them to the object and, where there is a result, return it through the Call or an
 * output Value. The tables hold no state of a running script: the object to act on is passed to
 * the adapter at each call. Argument positions are part of the scripts' interface, so changing an
 * index here changes what existing scripts mean.
 */
#include "simulation/Scripting/Lua/Api/ApiTypes.h"

#include "simulation/Scripting/Lua/HostTypes.h"

namespace TambleEngine::Play::Systems::Api {
namespace {

using Platform::Lua::Call;
using Record = DataType::Scripting::ObjectStateData;

// A state record the script may change (its own, its contact, its hit's).
Record& RecordArgument(Call& call) { return call.Object<Record>(0, DataType::Scripting::Lua::ObjectStateDataType()); }

}  // namespace

// The table is a function-local static filled by a lambda. The language guarantees that it is
// built once, on first use, and that other threads arriving meanwhile wait until it is complete.
// The functions below follow the same pattern.
const HostType<Game>& GameType() {
  static const HostType<Game> type = [] {
    HostType<Game> t("Game");
    // Read only: every script of the step reads the same values.
    t.Property("collectableCount", [](Game& g, Platform::Lua::Value& out) {
      Platform::Lua::detail::Load(g.Shared() != nullptr ? g.Shared()->collectableCount : 0, out);
    });
    t.Property("maxCollectableCount", [](Game& g, Platform::Lua::Value& out) {
      Platform::Lua::detail::Load(g.Shared() != nullptr ? g.Shared()->maxCollectableCount : 0, out);
    });
    // The script gets a reference to the player's record, not a copy, and the access flag marks it
    // as read only. It gets nil if there is no shared data or no player, so scripts need to test
    // for that before reading fields.
    t.Property("playerData", [](Game& g, Platform::Lua::Value& out) {
      Record* player = g.Shared() != nullptr ? g.Shared()->playerData : nullptr;
      if (player != nullptr) {
        out.SetObject(DataType::Scripting::Lua::ObjectStateDataType().Ref(*player, Platform::Lua::Access::ReadOnly));
      } else {
        out.SetNil();
      }
    });
    // Nine arguments in fixed order: two unsigned numbers, then seven floats.
    t.Method("Instantiate", [](Game& g, Call& c) {
      g.Instantiate(c.UInt(0), c.UInt(1), c.Float(2), c.Float(3), c.Float(4), c.Float(5), c.Float(6), c.Float(7),
                    c.Float(8));
    });
    t.Method("CheckPoint", [](Game& g, Call& c) { g.CheckPoint(c.UInt(0), c.UInt(1)); });
    t.Method("GameOver", [](Game& g, Call& c) { g.GameOver(c.Boolean(0)); });
    t.Method("Collect", [](Game& g, Call& c) { g.Collect(c.Int(0)); });
    t.Method("Signal", [](Game& g, Call& c) { g.Signal(std::string(c.String(0))); });
    t.Method("SignalPlayer", [](Game& g, Call& c) { g.SignalPlayer(std::string(c.String(0))); });
    t.Method("Broadcast", [](Game& g, Call& c) { g.Broadcast(std::string(c.String(0)), c.Int(1)); });
    t.Method("BroadcastWithValue",
             [](Game& g, Call& c) { g.BroadcastWithValue(std::string(c.String(0)), c.Float(1), c.Int(2)); });
    t.Method("DamagePlayer", [](Game& g, Call& c) { g.DamagePlayer(c.Int(0)); });
    t.Method("SetPlayerVelocity", [](Game& g, Call& c) { g.SetPlayerVelocity(c.Float(0), c.Float(1), c.Float(2)); });
    t.Method("CameraShake", [](Game& g, Call& c) { g.CameraShake(c.Float(0), c.Float(1)); });
    return t;
  }();
  return type;
}

// The first argument of PlaySound, PlayAnimation, StopAnimation and PlayParticleEffect is read to
// keep the positions in place, but Effect does not use it: those calls act on the calling
// instance.
const HostType<Effect>& EffectType() {
  static const HostType<Effect> type = [] {
    HostType<Effect> t("Effect");
    // The name is turned into an owned string because PlaySound keeps it in an action that runs
    // after this call has returned.
    t.Method("PlaySound", [](Effect& e, Call& c) { e.PlaySound(c.UInt(0), std::string(c.String(1))); });
    t.Method("PlayAnimation", [](Effect& e, Call& c) { e.PlayAnimation(c.UInt(0), c.UInt(1)); });
    t.Method("StopAnimation", [](Effect& e, Call& c) { e.StopAnimation(c.UInt(0)); });
    // The number returned identifies the effect for StopParticleEffect. It is available at once,
    // although the effect itself starts later.
    t.Method("PlayParticleEffect", [](Effect& e, Call& c) {
      c.ReturnNumber(e.PlayParticleEffect(c.UInt(0), c.UInt(1), c.Boolean(2), c.Float(3), c.Float(4), c.Float(5),
                                          c.Float(6), c.Float(7), c.Float(8), c.Float(9)));
    });
    // Here the first argument does matter: it selects the target object. There is no flag for
    // attaching, so the position starts at argument 2, where PlayParticleEffect has it at 3.
    t.Method("PlayParticleEffectOnObject", [](Effect& e, Call& c) {
      c.ReturnNumber(e.PlayParticleEffectOnObject(c.UInt(0), c.UInt(1), c.Float(2), c.Float(3), c.Float(4),
                                                  c.Float(5), c.Float(6), c.Float(7), c.Float(8)));
    });
    t.Method("StopParticleEffect", [](Effect& e, Call& c) { e.StopParticleEffect(c.UInt(0)); });
    return t;
  }();
  return type;
}

const HostType<SpeechBubble>& SpeechBubbleType() {
  static const HostType<SpeechBubble> type = [] {
    HostType<SpeechBubble> t("SpeechBubble");
    t.Method("Say", [](SpeechBubble& s, Call& c) { s.Say(c.UInt(0), c.String(1), c.Float(2)); });
    return t;
  }();
  return type;
}

// Scripts know this object as "Debug", not by its C++ class name.
const HostType<ScriptDebug>& ScriptDebugType() {
  static const HostType<ScriptDebug> type = [] {
    HostType<ScriptDebug> t("Debug");
    t.Method("DrawLine", [](ScriptDebug& d, Call& c) { d.DrawLine(c.Float(0), c.Float(1), c.Float(2), c.Float(3)); });
    // Any value, nil included; strings as they are.
    t.Method("Log", [](ScriptDebug& d, Call& c) {
      // The count is tested before argument 0 is looked at, so a call without arguments logs "nil"
      // just like an explicit nil.
      if (c.Count() > 0 && !c.IsNil(0)) {
        d.Log(c.Describe(0));
      } else {
        d.Log("nil");
      }
    });
    return t;
  }();
  return type;
}

const HostType<Tag>& TagType() {
  static const HostType<Tag> type = [] {
    HostType<Tag> t("Tag");
    // One property is made per entry of the table in Tag, so a new entry there reaches scripts
    // without a change here.
    for (const auto& field : Tag::fields) {
      // Each getter captures its own copy of the number and needs neither the loop variable nor
      // the Tag object it is called on.
      const std::int32_t value = field.second;
      t.Property(field.first, [value](Tag&, Platform::Lua::Value& out) { Platform::Lua::detail::Load(value, out); });
    }
    t.Method("Contains", [](Tag&, Call& c) { c.ReturnBoolean(Tag::Contains(c.Int(0), c.Int(1))); });
    return t;
  }();
  return type;
}

// Two kinds of operation share this table. Those that take a state record are static functions and
// ignore the object they are called on; the others go through the object itself.
const HostType<Manipulate>& ManipulateType() {
  static const HostType<Manipulate> type = [] {
    using M = Manipulate;
    HostType<M> t("Manipulate");
    // RecordArgument uses up argument 0, so the numbers start at 1. The same holds for the other
    // record operations down to LookAt.
    t.Method("AddVelocity", [](M&, Call& c) {
      M::AddVelocity(RecordArgument(c), c.Float(1), c.Float(2), c.Float(3), c.Float(4), c.Float(5));
    });
    t.Method("SetVelocity", [](M&, Call& c) {
      M::SetVelocity(RecordArgument(c), c.Float(1), c.Float(2), c.Float(3), c.Float(4), c.Float(5));
    });
    t.Method("SetVelocityX",
             [](M&, Call& c) { M::SetVelocityX(RecordArgument(c), c.Float(1), c.Float(2), c.Float(3)); });
    t.Method("SetVelocityY",
             [](M&, Call& c) { M::SetVelocityY(RecordArgument(c), c.Float(1), c.Float(2), c.Float(3)); });
    t.Method("AddForce", [](M&, Call& c) {
      M::AddForce(RecordArgument(c), c.Float(1), c.Float(2), c.Float(3), c.Float(4));
    });
    t.Method("AddTorque", [](M&, Call& c) { M::AddTorque(RecordArgument(c), c.Float(1), c.Float(2)); });
    t.Method("LookAt", [](M&, Call& c) { M::LookAt(RecordArgument(c), c.Float(1), c.Float(2), c.Float(3)); });
    // Told apart by their number of arguments.
    t.Method("Hide", [](M& m, Call& c) {
      // Hide(5, true, false) has three arguments and takes the form with a leading number, while
      // Hide(true, false) takes the form with two flags. Any smaller count also goes to the second
      // form.
      if (c.Count() >= 3) {
        m.Hide(c.UInt(0), c.Boolean(1), c.Boolean(2));
      } else {
        m.Hide(c.Boolean(0), c.Boolean(1));
      }
    });
    t.Method("IgnoreUntilFree", [](M& m, Call& c) { m.IgnoreUntilFree(c.UInt(0)); });
    t.Method("IgnoreFor", [](M& m, Call& c) { m.IgnoreFor(c.UInt(0), c.Float(1)); });
    t.Method("MoveTo", [](M& m, Call& c) { m.MoveTo(c.UInt(0), c.Float(1), c.Float(2)); });
    t.Method("SetColor", [](M& m, Call& c) { m.SetColor(c.UInt(0), std::string(c.String(1))); });
    t.Method("LerpToColor", [](M& m, Call& c) { m.LerpToColor(c.UInt(0), std::string(c.String(1)), c.Float(2)); });
    t.Method("PunchColor", [](M& m, Call& c) {
      m.PunchColor(c.UInt(0), std::string(c.String(1)), c.Float(2), c.Float(3));
    });
    // Six numbers follow the first argument, where PunchColor takes a text and two numbers.
    t.Method("PunchColorRGBA", [](M& m, Call& c) {
      m.PunchColorRGBA(c.UInt(0), c.Float(1), c.Float(2), c.Float(3), c.Float(4), c.Float(5), c.Float(6));
    });
    t.Method("GetPlayerXDirection", [](M& m, Call& c) { c.ReturnNumber(m.GetPlayerXDirection()); });
    t.Method("GetPlayerYDirection", [](M& m, Call& c) { c.ReturnNumber(m.GetPlayerYDirection()); });
    t.Method("GetPlayerXMoveDirection", [](M& m, Call& c) { c.ReturnNumber(m.GetPlayerXMoveDirection()); });
    t.Method("GetPlayerYMoveDirection", [](M& m, Call& c) { c.ReturnNumber(m.GetPlayerYMoveDirection()); });
    t.Method("GetPlayerImmortal", [](M& m, Call& c) { c.ReturnBoolean(m.GetPlayerImmortal()); });
    return t;
  }();
  return type;
}

const HostType<Cast>& CastType() {
  static const HostType<Cast> type = [] {
    HostType<Cast> t("Cast");
    // Nothing is returned to the script. A hit arrives later, together with the identifier from
    // argument 0, which lets a script tell its rays apart.
    t.Method("Ray", [](Cast& cast, Call& c) {
      cast.Ray(std::string(c.String(0)), c.Float(1), c.Float(2), c.Float(3), c.Float(4), c.Float(5));
    });
    return t;
  }();
  return type;
}

}  // namespace TambleEngine::Play::Systems::Api
