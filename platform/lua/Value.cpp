/*
 * Switches a Value's type tag, payload field and type name together; each factory starts from a
 * nil Value and runs the matching setter.
 */
#include "platform/lua/Value.h"

namespace Platform::Lua {

Value Value::Boolean(bool value) {
  Value v;
  v.SetBoolean(value);
  return v;
}

Value Value::Number(double value) {
  Value v;
  v.SetNumber(value);
  return v;
}

Value Value::String(std::string_view text) {
  Value v;
  v.SetString(text);
  return v;
}

Value Value::Vector(double x, double y) {
  Value v;
  v.SetVector(x, y);
  return v;
}

Value Value::Object(HostRef ref) {
  Value v;
  v.SetObject(ref);
  return v;
}

Value Value::Table(TableRef ref) {
  Value v;
  v.SetTable(ref);
  return v;
}

// Payload fields keep their old contents here, so check the type before reading one.
void Value::SetNil() {
  type = Type::Nil;
  typeName = "nil";
}

void Value::SetBoolean(bool value) {
  type = Type::Boolean;
  boolean = value;
  typeName = "boolean";
}

void Value::SetNumber(double value) {
  type = Type::Number;
  number = value;
  typeName = "number";
}

void Value::SetString(std::string_view value) {
  type = Type::String;
  text.assign(value.data(), value.size());
  typeName = "string";
}

void Value::SetVector(double x, double yValue) {
  type = Type::Vector;
  // Shares the field of plain numbers: after SetVector(3, 4), X() and AsNumber() both give 3.
  number = x;
  y = yValue;
  typeName = "table";
}

void Value::SetObject(HostRef ref) {
  type = Type::Object;
  object = ref;
  typeName = "userdata";
}

void Value::SetTable(TableRef ref) {
  type = Type::Table;
  table = ref;
  typeName = "table";
}

void Value::SetUnsupported(std::string_view interpreterTypeName) {
  type = Type::Unsupported;
  // Stores only the view, not the characters, so the name must outlive this Value and its copies.
  typeName = interpreterTypeName;
}

}  // namespace Platform::Lua
