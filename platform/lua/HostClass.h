// Host classes: how scripts see C++ objects by name. A class lists its
// fields (read and written as obj.xPos), nested objects and operations
// (called as Game.Broadcast("x", 1) or Game:Broadcast("x", 1)); the
// interpreter does the rest. Classes are built once, before any script
// runs, and never change afterwards, so every interpreter on every thread
// may use them at once. They must outlive every interpreter that uses them
// (in practice: function-local statics).
#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/lua/Value.h"
#include "platform/lua/detail/Numbers.h"

namespace Platform::Lua {

// Thrown by host code for a mistake of the script (a bad argument, a
// wrong type): it becomes an ordinary script error, which the script may
// catch with pcall. Any other exception thrown by host code stops the
// whole call and reaches the caller as a host error.
enum class Access { ReadWrite, ReadOnly };

class ScriptError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

class Call;
class HostClass;

class Member {
public:
  enum class Kind { Field, Method };
  Member(std::string name, Kind kind, bool writable);
  virtual ~Member() = default;
  Member(const Member&) = delete;
  Member& operator=(const Member&) = delete;

  const std::string& Name() const { return name; }
  Kind GetKind() const { return kind; }
  bool Writable() const { return writable; }

  virtual void Get(void* self, Value& out) const;
  virtual void Set(void* self, const Value& in) const;
  virtual void Invoke(void* self, Call& call) const;
  // A plain number field read or written straight from the script's number,
  // as Get and Set would; false for any other member, which then takes the
  // general way.
  virtual bool GetNumber(const void* /*self*/, double& /*out*/) const { return false; }
  virtual bool SetNumber(void* /*self*/, double /*in*/) const { return false; }
  // Where a plain float field lies in its object (-1 for any other member):
  // the field handlers read and write it there, without a virtual call, as
  // GetNumber and SetNumber would.
  std::ptrdiff_t FloatOffset() const { return floatOffset; }

protected:
  std::ptrdiff_t floatOffset = -1;

private:
  std::string name;
  Kind kind;
  bool writable;
};

class HostClass {
public:
  explicit HostClass(std::string name);
  virtual ~HostClass() = default;
  // Movable only while being built: interpreters know a class by its address.
  HostClass(HostClass&&) = default;
  HostClass(const HostClass&) = delete;
  HostClass& operator=(const HostClass&) = delete;
  HostClass& operator=(HostClass&&) = delete;

  const std::string& Name() const { return name; }
  const std::vector<std::unique_ptr<Member>>& Members() const { return members; }
  const Member* Find(std::string_view memberName) const;

protected:
  // A second member of the same name is a programming error (logic_error).
  void Add(std::unique_ptr<Member> member);

private:
  std::string name;
  std::vector<std::unique_ptr<Member>> members;
};

// The arguments and results of one call of a host operation. Arguments
// are numbered from 0; a call made with a colon (Game:Broadcast) skips the
// object itself, so both spellings give the same arguments. Reading an
// argument of the wrong type throws a ScriptError naming the argument.
class Call {
public:
  int Count() const;
  bool IsNil(int index) const;  // also true past the last argument
  double Number(int index) const;  // numbers and numeric strings
  float Float(int index) const;
  std::int32_t Int(int index) const;
  std::uint32_t UInt(int index) const;  // 0xFFFFFFFF and the like stay exact
  bool Boolean(int index) const;  // Lua truth: only nil and false are false
  // Strings, and numbers in their Lua text form; valid until the call returns.
  std::string_view String(int index) const;
  // Text form of any value, without running script code: for logging.
  std::string Describe(int index) const;
  // A host object of the class that the script may change (a read-only
  // reference is refused).
  void* Object(int index, const HostClass& cls) const;
  template <class T>
  T& Object(int index, const HostClass& cls) const {
    return *static_cast<T*>(Object(index, cls));
  }
  // A host object of the class, read-only references included.
  const void* ConstObject(int index, const HostClass& cls) const;
  template <class T>
  const T& ConstObject(int index, const HostClass& cls) const {
    return *static_cast<const T*>(ConstObject(index, cls));
  }
  const std::string& Name() const { return member.Name(); }
  std::size_t ResultCount() const { return resultCount; }

  void ReturnNil();
  void ReturnBoolean(bool value);
  void ReturnNumber(double value);
  void ReturnString(std::string_view value);
  void ReturnVector(double x, double y);
  void ReturnObject(HostRef ref);

  // Made by the interpreter for each call of an operation.
  Call(void* state, int first, int count, const Member& member, std::vector<Value>& results,
       std::deque<std::string>& texts);

private:
  [[noreturn]] void BadArgument(int index, std::string_view expected) const;
  int StackIndex(int index) const { return first + index; }
  Value& NextResult();

  void* state;
  int first;
  int count;
  const Member& member;
  std::vector<Value>& results;
  std::size_t resultCount = 0;
  std::deque<std::string>& texts;
};

namespace detail {

void Load(float value, Value& out);
void Load(double value, Value& out);
void Load(std::int32_t value, Value& out);
void Load(std::uint32_t value, Value& out);
void Load(bool value, Value& out);
void Load(const std::string& value, Value& out);
template <class A>
void Load(const std::atomic<A>& value, Value& out) {
  Load(value.load(std::memory_order_relaxed), out);
}

// What Store gives for a number; the two that script writes use most are
// inline, for the host-field fast path.
inline void StoreNumber(double in, float& value) { value = Numbers::ToFloat(in); }
inline void StoreNumber(double in, double& value) { value = in; }
void StoreNumber(double in, std::int32_t& value);
void StoreNumber(double in, std::uint32_t& value);
template <class M>
constexpr bool isNumberField = std::is_same_v<M, float> || std::is_same_v<M, double> ||
                               std::is_same_v<M, std::int32_t> || std::is_same_v<M, std::uint32_t>;

void Store(const Value& in, float& value);
void Store(const Value& in, double& value);
void Store(const Value& in, std::int32_t& value);
void Store(const Value& in, std::uint32_t& value);
void Store(const Value& in, bool& value);
void Store(const Value& in, std::string& value);
template <class A>
void Store(const Value& in, std::atomic<A>& value) {
  A plain{};
  Store(in, plain);
  value.store(plain, std::memory_order_relaxed);
}

template <class T, class M>
class FieldMember final : public Member {
public:
  FieldMember(std::string initialName, M T::*initialField, Access access)
      : Member(std::move(initialName), Kind::Field, access == Access::ReadWrite), field(initialField) {
    // A pointer to a data member holds the member's offset (the Itanium
    // C++ ABI, which both compilers here follow).
    static_assert(sizeof(M T::*) == sizeof(std::ptrdiff_t));
    if constexpr (std::is_same_v<M, float>) floatOffset = std::bit_cast<std::ptrdiff_t>(initialField);
  }
  void Get(void* self, Value& out) const override { Load(static_cast<T*>(self)->*field, out); }
  void Set(void* self, const Value& in) const override { Store(in, static_cast<T*>(self)->*field); }
  bool GetNumber(const void* self, double& out) const override {
    if constexpr (isNumberField<M>) {
      out = static_cast<double>(static_cast<const T*>(self)->*field);
      return true;
    } else {
      return false;
    }
  }
  bool SetNumber(void* self, double in) const override {
    if constexpr (isNumberField<M>) {
      StoreNumber(in, static_cast<T*>(self)->*field);
      return true;
    } else {
      return false;
    }
  }

private:
  M T::*field;
};

template <class T, class U>
class ObjectMember final : public Member {
public:
  ObjectMember(std::string initialName, U T::*initialField, const HostClass& initialType, Access access)
      : Member(std::move(initialName), Kind::Field, false),
        field(initialField),
        type(initialType),
        readOnly(access == Access::ReadOnly) {}
  void Get(void* self, Value& out) const override {
    out.SetObject({&(static_cast<T*>(self)->*field), &type, readOnly});
  }

private:
  U T::*field;
  const HostClass& type;
  bool readOnly;
};

template <class T, class U>
class PointerMember final : public Member {
public:
  PointerMember(std::string initialName, U* T::*initialField, const HostClass& initialType, Access access)
      : Member(std::move(initialName), Kind::Field, false),
        field(initialField),
        type(initialType),
        readOnly(access == Access::ReadOnly) {}
  void Get(void* self, Value& out) const override {
    U* target = static_cast<T*>(self)->*field;
    if (target) {
      out.SetObject({target, &type, readOnly});
    } else {
      out.SetNil();
    }
  }

private:
  U* T::*field;
  const HostClass& type;
  bool readOnly;
};

template <class T>
class PropertyMember final : public Member {
public:
  using Getter = std::function<void(T&, Value&)>;
  using Setter = std::function<void(T&, const Value&)>;
  PropertyMember(std::string initialName, Getter initialGet, Setter initialSet)
      : Member(std::move(initialName), Kind::Field, static_cast<bool>(initialSet)),
        get(std::move(initialGet)),
        set(std::move(initialSet)) {}
  void Get(void* self, Value& out) const override { get(*static_cast<T*>(self), out); }
  void Set(void* self, const Value& in) const override { set(*static_cast<T*>(self), in); }

private:
  Getter get;
  Setter set;
};

template <class T>
class MethodMember final : public Member {
public:
  using Function = std::function<void(T&, Call&)>;
  MethodMember(std::string initialName, Function initialFunction)
      : Member(std::move(initialName), Kind::Method, false), function(std::move(initialFunction)) {}
  void Invoke(void* self, Call& call) const override { function(*static_cast<T*>(self), call); }

private:
  Function function;
};

}  // namespace detail

// The typed builder of a host class for objects of type T.
template <class T>
class HostType : public HostClass {
public:
  explicit HostType(std::string initialName) : HostClass(std::move(initialName)) {}

  // M is float, double, int32_t, uint32_t, bool, std::string or a
  // std::atomic of one of the scalars (for values other threads write).
  template <class M>
  HostType& Field(std::string memberName, M T::*field, Access access = Access::ReadWrite) {
    Add(std::make_unique<detail::FieldMember<T, M>>(std::move(memberName), field, access));
    return *this;
  }
  // A nested object held by value; scripts can change its fields (unless
  // read-only), never replace it.
  template <class U>
  HostType& Object(std::string memberName, U T::*field, const HostClass& type, Access access = Access::ReadWrite) {
    Add(std::make_unique<detail::ObjectMember<T, U>>(std::move(memberName), field, type, access));
    return *this;
  }
  // A nested object held by pointer; nil while the pointer is null.
  template <class U>
  HostType& Object(std::string memberName, U* T::*field, const HostClass& type, Access access = Access::ReadWrite) {
    Add(std::make_unique<detail::PointerMember<T, U>>(std::move(memberName), field, type, access));
    return *this;
  }
  // Computed fields; without a setter the property is read-only.
  HostType& Property(std::string memberName, typename detail::PropertyMember<T>::Getter get,
                     typename detail::PropertyMember<T>::Setter set = {}) {
    Add(std::make_unique<detail::PropertyMember<T>>(std::move(memberName), std::move(get), std::move(set)));
    return *this;
  }
  HostType& Method(std::string memberName, typename detail::MethodMember<T>::Function function) {
    Add(std::make_unique<detail::MethodMember<T>>(std::move(memberName), std::move(function)));
    return *this;
  }

  HostRef Ref(T& object, Access access = Access::ReadWrite) const {
    return {&object, this, access == Access::ReadOnly};
  }
};

}  // namespace Platform::Lua
