/*
 * Supplies the fallback behaviour of class members and the conversions between script values and
 * C++ fields. A member type overrides just the operations it supports and inherits a refusal or
 * nil for the others. Load turns a field into a script value, and Store checks the value's type
 * before converting it. Mistakes of a script surface as ScriptError, while a duplicate member name
 * is a logic_error raised during building.
 */
#include "platform/lua/HostClass.h"

#include <cfloat>
#include <cmath>
#include <cstdio>

#include "platform/lua/detail/Numbers.h"

namespace Platform::Lua {

Member::Member(std::string initialName, Kind initialKind, bool initialWritable)
    : name(std::move(initialName)), kind(initialKind), writable(initialWritable) {}

void Member::Get(void*, Value& out) const { out.SetNil(); }

// Nested object members inherit this, so a script can change such an object's fields but not
// replace it.
void Member::Set(void*, const Value&) const { throw ScriptError("'" + name + "' is read-only"); }

void Member::Invoke(void*, Call&) const { throw ScriptError("'" + name + "' is not an operation"); }

HostClass::HostClass(std::string initialName) : name(std::move(initialName)) {}

const Member* HostClass::Find(std::string_view memberName) const {
  for (const auto& member : members) {
    if (member->Name() == memberName) return member.get();
  }
  return nullptr;
}

void HostClass::Add(std::unique_ptr<Member> member) {
  // Find returns the first match, so a second member of the same name could never be reached.
  if (Find(member->Name())) throw std::logic_error(name + " has two members named " + member->Name());
  members.push_back(std::move(member));
}

namespace detail {
namespace {

[[noreturn]] void Expected(std::string_view expected, const Value& in) {
  throw ScriptError(std::string(expected) + " expected, got " + std::string(in.TypeName()));
}

double NumberOf(const Value& in) {
  // Nothing is coerced: even a numeric string such as "12" is refused.
  if (in.GetType() != Value::Type::Number) Expected("number", in);
  return in.AsNumber();
}

}  // namespace

void Load(float value, Value& out) { out.SetNumber(value); }
void Load(double value, Value& out) { out.SetNumber(value); }
void Load(std::int32_t value, Value& out) { out.SetNumber(value); }
void Load(std::uint32_t value, Value& out) { out.SetNumber(value); }
void Load(bool value, Value& out) { out.SetBoolean(value); }
void Load(const std::string& value, Value& out) { out.SetString(value); }

void StoreNumber(double in, std::int32_t& value) { value = Numbers::ToInt32(in); }
void StoreNumber(double in, std::uint32_t& value) { value = Numbers::ToUInt32(in); }

// Shares StoreNumber with FieldMember::SetNumber, so the fast and the general path store the same
// result.
void Store(const Value& in, float& value) { StoreNumber(NumberOf(in), value); }
void Store(const Value& in, double& value) { StoreNumber(NumberOf(in), value); }
void Store(const Value& in, std::int32_t& value) { StoreNumber(NumberOf(in), value); }
void Store(const Value& in, std::uint32_t& value) { StoreNumber(NumberOf(in), value); }

void Store(const Value& in, bool& value) {
  if (in.GetType() != Value::Type::Boolean) Expected("boolean", in);
  value = in.AsBoolean();
}

// More lenient than the number fields: a number is accepted and stored as its text.
void Store(const Value& in, std::string& value) {
  if (in.GetType() == Value::Type::Number) {
    value = Numbers::Format(in.AsNumber());
  } else if (in.GetType() == Value::Type::String) {
    value = in.AsString();
  } else {
    Expected("string", in);
  }
}

}  // namespace detail
}  // namespace Platform::Lua
