/*
 * Compiles a script's text in an interpreter made for this one call and turns a failure message
 * into a line number and bare text. Check names the chunk with chunkName and Parse looks for that
 * same name, so the two must keep sharing it.
 */
#include "simulation/Scripting/Lua/SourceCheck.h"

#include <cctype>

#include "platform/lua/Interpreter.h"
#include "platform/lua/ModuleLibrary.h"

namespace TambleEngine::DataType::Scripting::Lua {
namespace {

// The chunk's name in Lua's messages ("source:3: ..."), cut off again.
constexpr std::string_view chunkName = "source";

SourceCheck::Error Parse(const std::string& message) {
  SourceCheck::Error error{0, message};
  const std::string prefix = std::string(chunkName) + ":";
  if (message.compare(0, prefix.size(), prefix) != 0) return error;
  std::size_t end = prefix.size();
  int line = 0;
  // The bound prevents overflow: line is at most 99999999 before a digit is added, so at most
  // 999999999 after.
  while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end])) && line < 100000000) {
    line = line * 10 + (message[end] - '0');
    ++end;
  }
  if (end == prefix.size() || end >= message.size() || message[end] != ':') return error;
  std::size_t text = end + 1;
  while (text < message.size() && message[text] == ' ') ++text;
  return {line, message.substr(text)};
}

}  // namespace

std::optional<SourceCheck::Error> SourceCheck::Check(std::string_view source) {
  Platform::Lua::Interpreter interpreter(Platform::Lua::Limits(), Platform::Lua::ModuleLibrary::Default());
  const Platform::Lua::Result result = interpreter.CompileChunk(source, chunkName);
  if (result) return std::nullopt;
  return Parse(result.message);
}

}  // namespace TambleEngine::DataType::Scripting::Lua
