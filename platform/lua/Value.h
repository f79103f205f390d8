// One value crossing between the host and a script interpreter, in neutral
// terms: game code builds and reads these and never sees the interpreter's
// own stack or types.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform::Lua {

class HostClass;

// A host object handed to scripts: not owned, it must outlive every
// interpreter that can still reach it. Through a read-only reference a
// script can read every field but write none, neither itself nor through
// host operations, and what it reaches from there is read-only too: for
// objects that scripts on different threads share.
struct HostRef {
  void* object = nullptr;
  const HostClass* cls = nullptr;
  bool readOnly = false;
};

// A table kept alive by one interpreter (see Interpreter::CreateTable); it
// means nothing to any other interpreter.
struct TableRef {
  int id = 0;
  bool Valid() const { return id > 0; }
};

class Value {
public:
  enum class Type {
    Nil,
    Boolean,
    Number,
    String,
    Vector,       // a vector table: the two numbers x and y
    Object,       // a host object
    Table,        // a table held through a TableRef
    Unsupported,  // anything else read from a script (typeName says what)
  };

  Value() = default;
  static Value Nil() { return Value(); }
  static Value Boolean(bool value);
  static Value Number(double value);
  static Value String(std::string_view text);
  static Value Vector(double x, double y);
  static Value Object(HostRef ref);
  static Value Table(TableRef ref);

  Type GetType() const { return type; }
  bool IsNil() const { return type == Type::Nil; }
  bool AsBoolean() const { return boolean; }
  double AsNumber() const { return number; }
  const std::string& AsString() const { return text; }
  double X() const { return number; }
  double Y() const { return y; }
  HostRef AsObject() const { return object; }
  TableRef AsTable() const { return table; }
  // The interpreter's name of the value's type ("nil", "number", "table", ...).
  std::string_view TypeName() const { return typeName; }

  // Setters reuse the string's storage, so a value refilled every step
  // does not allocate once warm.
  void SetNil();
  void SetBoolean(bool value);
  void SetNumber(double value);
  void SetString(std::string_view value);
  void SetVector(double x, double yValue);
  void SetObject(HostRef ref);
  void SetTable(TableRef ref);
  void SetUnsupported(std::string_view interpreterTypeName);

private:
  Type type = Type::Nil;
  bool boolean = false;
  double number = 0;
  double y = 0;
  std::string text;
  HostRef object;
  TableRef table;
  std::string_view typeName = "nil";  // always a static string
};

}  // namespace Platform::Lua
