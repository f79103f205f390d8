// The sandbox's own string.find, match, gmatch and gsub must give exactly
// what the stock Lua 5.2 library gives: same results, same errors.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "platform/lua/support/LuaFixture.h"

namespace {

using namespace Platform::Lua;

// Turns every result of the expression (or its error) into one text.
std::string Program(const std::string& expression) {
  return R"(
    local function show(ok, ...)
      local out = { tostring(ok) }
      for i = 1, select('#', ...) do
        local v = select(i, ...)
        out[#out + 1] = type(v) .. ':' .. tostring(v)
      end
      return table.concat(out, '|')
    end
    local function all(s, p)
      local out = {}
      for a, b in string.gmatch(s, p) do out[#out + 1] = tostring(a) .. ',' .. tostring(b) end
      return table.concat(out, ';')
    end
    result = show(pcall(function() return )" +
         expression + R"( end)))";
}

std::string RunStock(const std::string& expression) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  const std::string code = Program(expression);
  std::string result = "did not run";
  if (luaL_loadbuffer(L, code.data(), code.size(), "=test") == LUA_OK && lua_pcall(L, 0, 0, 0) == LUA_OK) {
    lua_getglobal(L, "result");
  }
  std::size_t length = 0;
  const char* text = lua_tolstring(L, -1, &length);
  result.assign(text, length);
  lua_close(L);
  return result;
}

std::string RunSandboxed(const std::string& expression) {
  auto lua = LuaTest::MakeInterpreter();
  const Result result = lua->RunChunk(Program(expression), "test");
  if (!result.Ok()) return result.message;
  return LuaTest::Text(*lua, "result");
}

TEST(Pattern, MatchesTheStockLibraryCaseForCase) {
  const char* cases[] = {
      // find
      R"(string.find('hello world', 'o w'))",
      R"(string.find('hello world', 'o', 6))",
      R"(string.find('hello', 'l', -2))",
      R"(string.find('hello', 'l', -100))",
      R"(string.find('hello', 'xyz', 10))",
      R"(string.find('hello', '', 6))",
      R"(string.find('hello', '', 7))",
      R"(string.find('a.b', '.', 1, true))",
      R"(string.find('a+b', '+', 1, true))",
      R"(string.find('aaab', 'ab', 1, true))",
      R"(string.find('hello', 'l+'))",
      R"(string.find('hello', '(h)(e)'))",
      R"(string.find('hello', '()ll()'))",
      R"(('hello'):find('l'))",
      R"(string.find(12345, 34))",
      // match
      R"(string.match('key = value', '(%w+)%s*=%s*(%w+)'))",
      R"(string.match('  trim me  ', '^%s*(.-)%s*$'))",
      R"(string.match('2024-01-02', '(%d+)-(%d+)-(%d+)'))",
      R"(string.match('hello', '^(h?)'))",
      R"(string.match('[[nested]] x', '%b[]'))",
      R"(string.match('((a)', '%b()'))",
      R"(string.match('THE (quick) fox', '%f[%a]%a+'))",
      R"(string.match('THE (quick) fox', '%f[%l]%a+'))",
      R"(string.match('word', '%f[%z]'))",
      R"(string.match('word', 'd%f[%Z]'))",
      R"(string.match('abcabc', '(abc)%1'))",
      R"(string.match('x = 10', '()=()'))",
      R"(string.match('hello', '.-l'))",
      R"(string.match('hello', '.*l'))",
      R"(string.match('hello', 'l*$'))",
      R"(string.match('a$b', 'a$b'))",
      R"(string.match('^x', '^^x'))",
      R"(string.match('hello', '[^aeiou]+'))",
      R"(string.match('a-z', '[a%-z]+'))",
      R"(string.match('A]b', '[]A]+'))",
      R"(string.match('x-y', '[x-]+'))",
      R"(string.match('x\0y', 'x%zy'))",
      R"(string.match('x\0y', 'x.y'))",
      R"(string.match('a\0b', 'a\0b'))",
      R"(string.match('caf\195\169!', '[\128-\255]+'))",
      R"(string.match('hello', 'h', 10))",
      R"(string.match('hello', 'o', -1))",
      R"(string.match('%d', '%%d'))",
      R"(string.match('Hello', '%u%l+'))",
      R"(string.match('0x1F', '0x(%x+)'))",
      R"(string.match('a,b;c', '[%p]'))",
      R"(string.match('tab\there', '%c'))",
      R"(string.match('  x', '%S'))",
      R"(string.match('word1 word2', '%W'))",
      R"(string.match('abc', '((a)(b))'))",
      R"(string.match('aaa', 'a-b'))",
      R"(string.match('aaab', 'a-b'))",
      R"(string.match('', 'a*'))",
      // gsub
      R"(string.gsub('hello world', 'o', '0'))",
      R"(string.gsub('hello world', 'o', '0', 1))",
      R"(string.gsub('hello world', '(%w+)', '<%1>'))",
      R"(string.gsub('hello world', '%w+', '%0 %0'))",
      R"(string.gsub('hello', '', '-'))",
      R"(string.gsub('abc', '%w', '%%'))",
      R"(string.gsub('hello world', '%w+', {hello = 'HI', world = false}))",
      R"(string.gsub('hello world', '%w+', function(w) return w:upper() end))",
      R"(string.gsub('hello world', '%w+', function(w) return nil end))",
      R"(string.gsub('hello', '(l)(l)', function(a, b) return b .. a .. '!' end))",
      R"(string.gsub('abc', '()', '%1'))",
      R"(string.gsub('abc', '^a', 'X'))",
      R"(string.gsub('aaa', 'a', 'b', -1))",
      R"(string.gsub('aaa', 'a', 'b', 0))",
      R"(string.gsub('hello', 'l', 5))",
      R"(string.gsub('x y', '%w', '%1'))",
      // gmatch
      R"(all('one two  three', '%a+'))",
      R"(all('k=v, a=b', '(%w+)=(%w+)'))",
      R"(all('abc', ''))",
      R"(all('abc', '()'))",
      R"(all('a1b22', '%d*'))",
      R"(all('^ab^ab', '^ab'))",
      // errors
      R"(string.find('a', '%'))",
      R"(string.find('a', '[a'))",
      R"(string.find('a', '[a%'))",
      R"(string.find('a', '[]'))",
      R"(string.find('a', '('))",
      R"(string.find('a', ')'))",
      R"(string.find('a', '%1'))",
      R"(string.find('aa', '(a)%2'))",
      R"(string.find('a', '%0'))",
      R"(string.find('a', '%f'))",
      R"(string.find('a', '%fa'))",
      R"(string.find('a', '%b'))",
      R"(string.find('a', '%bx'))",
      R"(string.find('a', string.rep('(', 33)))",
      R"(string.match(string.rep('a', 300), string.rep('a?', 300)))",
      R"(string.find('a', '(()'))",
      R"(string.find())",
      R"(string.find(nil, 'x'))",
      R"(string.find('a', 'a', {}))",
      R"(string.gsub('x y', '(%w)', '%2'))",
      R"(string.gsub('abc', 'b', '%'))",
      R"(string.gsub('abc', 'b', '%x'))",
      R"(string.gsub('abc', '%w', {a = {}}))",
      R"(string.gsub('abc', '%w', true))",
      R"(string.gsub('abc', '%w'))",
      R"(string.gmatch('abc'))",
  };
  for (const char* expression : cases) {
    SCOPED_TRACE(expression);
    EXPECT_EQ(RunSandboxed(expression), RunStock(expression));
  }
}

TEST(Pattern, MatchingWorkCountsAgainstTheBudget) {
  auto lua = LuaTest::MakeInterpreter();
  LuaTest::RunOk(*lua, "s = string.rep('a', 1500) ok = s:find('b', 1, true) == nil");
  const std::uint64_t plain = lua->WorkOfLastCall();
  LuaTest::RunOk(*lua, "ok = s:find('a-b') == nil");
  // Trying every start with a lazy item is quadratic in the subject, and is charged so.
  EXPECT_GT(lua->WorkOfLastCall(), 1'000'000u) << "a quarter of 1500 squared, at least";
  EXPECT_LT(plain, 1000u);
}

}  // namespace
