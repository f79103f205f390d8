/*
 * Matches patterns by recursive backtracking over raw subject and pattern bytes, and builds four
 * script-callable functions on it. Each entry function sets up a Matcher with Init, calls Restart
 * and then Match for each start offset it tries, and reads the captures a successful Match left
 * behind through PushCaptures or PushCapture. Work units collect in the Matcher across all start
 * offsets, so Flush has to run before the results are returned. Searches without pattern
 * characters skip Match and use FindPlain.
 */
#include "platform/lua/detail/PatternMatch.h"

#include <cctype>
#include <cstddef>
#include <cstring>

#include "platform/lua/detail/InterpreterState.h"

// Lua errors leave these functions by longjmp: every local here is a plain
// value (pointers, integers), never an object with a destructor.

namespace Platform::Lua::detail {
namespace {

// Negative capture lengths are markers, so a length can be used as a byte count only after both
// have been ruled out.
constexpr int kMaxCaptures = 32;
constexpr int kMaxDepth = 200;
constexpr std::ptrdiff_t kUnfinished = -1;
constexpr std::ptrdiff_t kPosition = -2;
constexpr char kEscape = '%';
constexpr unsigned kChargeBatch = 256;

// A stretch of the subject, held as a pointer into the Lua string, which therefore has to stay on
// the stack or in an upvalue while matching.
struct Capture {
  const char* start;
  std::ptrdiff_t length;  // or kUnfinished / kPosition
};

// State of one library call. Only captures below level are initialized; depth counts down the
// nested Match calls still allowed.
struct Matcher {
  lua_State* L;
  InterpreterState* state;
  const char* subject;
  const char* subjectEnd;
  const char* patternEnd;
  int depth;
  int level;
  unsigned pendingWork;
  Capture captures[kMaxCaptures];
};

// Reports work in batches to keep the per-step cost low: with 255 units pending, one more reports
// 256. Up to 255 units can stay behind, which is why Flush exists.
void Charge(Matcher& m, unsigned units) {
  m.pendingWork += units;
  if (m.pendingWork >= kChargeBatch) {
    const unsigned work = m.pendingWork;
    m.pendingWork = 0;
    m.state->ChargeWork(work);
  }
}

void Flush(Matcher& m) {
  const unsigned work = m.pendingWork;
  m.pendingWork = 0;
  if (work) m.state->ChargeWork(work);
}

void Init(Matcher& m, lua_State* L, const char* s, std::size_t ls, const char* p, std::size_t lp) {
  m.L = L;
  m.state = &InterpreterState::Of(L);
  m.subject = s;
  m.subjectEnd = s + ls;
  m.patternEnd = p + lp;
  m.depth = kMaxDepth;
  m.level = 0;
  m.pendingWork = 0;
}

// Drops captures and depth left by the previous start offset. pendingWork is kept on purpose, so
// that many short failed attempts still add up.
void Restart(Matcher& m) {
  m.level = 0;
  m.depth = kMaxDepth;
}

// Goes through unsigned char because the ctype functions are undefined for negative values other
// than EOF.
int Byte(const char* c) { return static_cast<unsigned char>(*c); }

// The pattern character at p, or 0 past the end (patterns may hold zeros,
// the bounds come from the length).
char At(const Matcher& m, const char* p) { return p < m.patternEnd ? *p : '\0'; }

// An upper-case class letter negates its class: %S lowers to 's', tests isspace and returns the
// opposite. Anything that is no class letter stands for itself, so %. matches only a dot.
bool MatchClass(int c, int cls) {
  bool result;
  switch (std::tolower(cls)) {
    case 'a': result = std::isalpha(c); break;
    case 'c': result = std::iscntrl(c); break;
    case 'd': result = std::isdigit(c); break;
    case 'g': result = std::isgraph(c); break;
    case 'l': result = std::islower(c); break;
    case 'p': result = std::ispunct(c); break;
    case 's': result = std::isspace(c); break;
    case 'u': result = std::isupper(c); break;
    case 'w': result = std::isalnum(c); break;
    case 'x': result = std::isxdigit(c); break;
    case 'z': result = c == 0; break;
    default: return cls == c;
  }
  return std::isupper(cls) ? !result : result;
}

// p is at '[', last at the closing ']'.
bool MatchSet(int c, const char* p, const char* last) {
  // found is the answer for a member of the set; a leading '^' flips it, and falling off the end
  // returns the opposite.
  bool found = true;
  if (p[1] == '^') {
    found = false;
    ++p;
  }
  while (++p < last) {
    if (*p == kEscape) {
      ++p;
      if (MatchClass(c, Byte(p))) return found;
    } else if (p[1] == '-' && p + 2 < last) {
      if (Byte(p) <= c && c <= Byte(p + 2)) return found;
      p += 2;
    } else if (Byte(p) == c) {
      return found;
    }
  }
  return !found;
}

// The end of the single-character class that starts at p.
const char* ClassEnd(Matcher& m, const char* p) {
  const char c = *p++;
  if (c == kEscape) {
    if (p >= m.patternEnd) luaL_error(m.L, "malformed pattern (ends with '%%')");
    return p + 1;
  }
  if (c == '[') {
    if (At(m, p) == '^') ++p;
    // The body runs before the first test for ']', so a bracket directly after '[' or '[^' is a
    // member: []] is a set holding only ']'. An escaped character is skipped whole, so %] does not
    // close the set either.
    do {
      if (p >= m.patternEnd) luaL_error(m.L, "malformed pattern (missing ']')");
      if (*p++ == kEscape && p < m.patternEnd) ++p;
    } while (At(m, p) != ']');
    return p + 1;
  }
  return p;
}

// Tests one subject byte against the item from p to end, as found by ClassEnd. At the end of the
// subject nothing matches, not even '.'.
bool SingleMatch(const Matcher& m, const char* s, const char* p, const char* end) {
  if (s >= m.subjectEnd) return false;
  const int c = Byte(s);
  switch (*p) {
    case '.': return true;
    case kEscape: return MatchClass(c, Byte(p + 1));
    case '[': return MatchSet(c, p, end - 1);
    default: return Byte(p) == c;
  }
}

const char* Match(Matcher& m, const char* s, const char* p);

// p is at the two delimiters after %b. For %b() on "(a(b)c)" the depth goes 1, 2, 1, 0 and the
// result is just past the last ')'.
const char* MatchBalance(Matcher& m, const char* s, const char* p) {
  if (p + 1 >= m.patternEnd) luaL_error(m.L, "malformed pattern (missing arguments to '%%b')");
  if (s >= m.subjectEnd || *s != *p) return nullptr;
  const char open = p[0];
  const char close = p[1];
  int depth = 1;
  while (++s < m.subjectEnd) {
    Charge(m, 1);
    // The closing delimiter is tested first, so that a pair of equal delimiters ends at the next
    // one instead of nesting for ever.
    if (*s == close) {
      if (--depth == 0) return s + 1;
    } else if (*s == open) {
      ++depth;
    }
  }
  return nullptr;
}

// Greedy repetition: takes as many as possible, then gives them back one by one until the rest of
// the pattern fits. For a*ab on "aab" it takes 2, fails at 'b', retries with 1 and succeeds.
const char* MaxExpand(Matcher& m, const char* s, const char* p, const char* end) {
  std::ptrdiff_t count = 0;
  while (SingleMatch(m, s + count, p, end)) {
    ++count;
    Charge(m, 1);
  }
  // Zero repetitions are tried too, so count ends at -1 and has to be signed.
  for (; count >= 0; --count) {
    const char* rest = Match(m, s + count, end + 1);
    if (rest) return rest;
  }
  return nullptr;
}

// Lazy repetition: tries the rest of the pattern first and takes another byte only when that
// fails. The nested Match charges for each round.
const char* MinExpand(Matcher& m, const char* s, const char* p, const char* end) {
  for (;;) {
    const char* rest = Match(m, s, end + 1);
    if (rest) return rest;
    if (!SingleMatch(m, s, p, end)) return nullptr;
    ++s;
  }
}

const char* StartCapture(Matcher& m, const char* s, const char* p, std::ptrdiff_t kind) {
  if (m.level >= kMaxCaptures) luaL_error(m.L, "too many captures");
  m.captures[m.level].start = s;
  m.captures[m.level].length = kind;
  ++m.level;
  const char* rest = Match(m, s, p);
  // Backtracking past the '(' has to drop its capture, or the next alternative would number its
  // captures one too high.
  if (!rest) --m.level;
  return rest;
}

// Closes the innermost open capture. Position captures carry their own marker and are passed over.
// If the rest fails, the capture is reopened so that another ')' position can be tried.
const char* EndCapture(Matcher& m, const char* s, const char* p) {
  int open = m.level - 1;
  while (open >= 0 && m.captures[open].length != kUnfinished) --open;
  if (open < 0) luaL_error(m.L, "invalid pattern capture");
  m.captures[open].length = s - m.captures[open].start;
  const char* rest = Match(m, s, p);
  if (!rest) m.captures[open].length = kUnfinished;
  return rest;
}

// A back reference %1 .. %9 (digit is the character after the '%').
const char* MatchBackReference(Matcher& m, const char* s, char digit) {
  // The digit '0' gives -1 and is refused; a capture that is still open has no length yet and is
  // refused as well.
  const int index = digit - '1';
  if (index < 0 || index >= m.level || m.captures[index].length == kUnfinished) {
    luaL_error(m.L, "invalid capture index %%%d", index + 1);
  }
  const std::ptrdiff_t length = m.captures[index].length;
  if (length < 0) return nullptr;  // a position capture matches no text
  // The comparison is charged by its length, capped at 1024 units.
  Charge(m, static_cast<unsigned>(length > 1024 ? 1024 : length));
  if (m.subjectEnd - s >= length && std::memcmp(m.captures[index].start, s, static_cast<std::size_t>(length)) == 0) {
    return s + length;
  }
  return nullptr;
}

// Matches the pattern from p against the subject from s: the end of the
// match, or nullptr. Items that need no backtracking loop here; the
// others recurse, bounded by the depth.
const char* Match(Matcher& m, const char* s, const char* p) {
  // The depth is restored at the bottom of the function, so paths that do not raise leave the loop
  // with break, not return.
  if (m.depth-- == 0) luaL_error(m.L, "pattern too complex");
  for (;;) {
    Charge(m, 1);
    if (p >= m.patternEnd) break;
    if (*p == '(') {
      // "()" records only a position and skips both parentheses. In either case the nested call
      // matches the whole remaining pattern, so its result is final here.
      s = At(m, p + 1) == ')' ? StartCapture(m, s, p + 2, kPosition) : StartCapture(m, s, p + 1, kUnfinished);
      break;
    }
    if (*p == ')') {
      s = EndCapture(m, s, p + 1);
      break;
    }
    // '$' is an anchor only as the last pattern character; elsewhere it falls through and matches
    // itself.
    if (*p == '$' && p + 1 == m.patternEnd) {
      if (s != m.subjectEnd) s = nullptr;
      break;
    }
    if (*p == kEscape && At(m, p + 1) == 'b') {
      s = MatchBalance(m, s, p + 2);
      if (!s) break;
      // Skips '%', 'b' and the two delimiters.
      p += 4;
      continue;
    }
    if (*p == kEscape && At(m, p + 1) == 'f') {
      p += 2;
      if (At(m, p) != '[') luaL_error(m.L, "missing '[' after '%%f' in pattern");
      const char* end = ClassEnd(m, p);
      // Both ends of the subject count as a zero byte, so %f[%a] matches before the 'c' of "cat"
      // even at the very start. The frontier consumes no text: only p moves.
      const int before = s == m.subject ? 0 : Byte(s - 1);
      const int current = s < m.subjectEnd ? Byte(s) : 0;
      if (!MatchSet(before, p, end - 1) && MatchSet(current, p, end - 1)) {
        p = end;
        continue;
      }
      s = nullptr;
      break;
    }
    if (*p == kEscape && std::isdigit(static_cast<unsigned char>(At(m, p + 1)))) {
      s = MatchBackReference(m, s, p[1]);
      if (!s) break;
      p += 2;
      continue;
    }

    const char* end = ClassEnd(m, p);
    // A quantifier follows the whole item, so it is looked up at the item's end; past the pattern
    // it reads as 0, meaning none.
    const char quantifier = At(m, end);
    if (!SingleMatch(m, s, p, end)) {
      if (quantifier == '*' || quantifier == '?' || quantifier == '-') {
        p = end + 1;  // the item may match nothing
        continue;
      }
      s = nullptr;
      break;
    }
    if (quantifier == '?') {
      // Tries with the item first; only if the rest then fails does the loop go on from the same s
      // without it.
      const char* rest = Match(m, s + 1, end + 1);
      if (rest) {
        s = rest;
        break;
      }
      p = end + 1;
      continue;
    }
    if (quantifier == '+') {
      // One occurrence is already matched, so the expansion starts after it and may add none.
      s = MaxExpand(m, s + 1, p, end);
      break;
    }
    if (quantifier == '*') {
      s = MaxExpand(m, s, p, end);
      break;
    }
    if (quantifier == '-') {
      s = MinExpand(m, s, p, end);
      break;
    }
    ++s;
    p = end;
  }
  ++m.depth;
  return s;
}

// Without captures, index 0 stands for the whole match from s to e, so %1 in a replacement works
// for a pattern that has none. A position capture becomes a 1-based number: the start of the
// subject gives 1.
void PushCapture(Matcher& m, int index, const char* s, const char* e) {
  if (index >= m.level) {
    if (index != 0) luaL_error(m.L, "invalid capture index");
    lua_pushlstring(m.L, s, static_cast<std::size_t>(e - s));  // the whole match
    return;
  }
  const Capture& capture = m.captures[index];
  if (capture.length == kUnfinished) luaL_error(m.L, "unfinished capture");
  if (capture.length == kPosition) {
    lua_pushinteger(m.L, capture.start - m.subject + 1);
  } else {
    lua_pushlstring(m.L, capture.start, static_cast<std::size_t>(capture.length));
  }
}

// Pushes the captures (or the whole match when there are none and s is
// given); returns how many.
int PushCaptures(Matcher& m, const char* s, const char* e) {
  // find passes a null s because it returns the match bounds itself and wants only real captures.
  const int count = (m.level == 0 && s) ? 1 : m.level;
  luaL_checkstack(m.L, count, "too many captures");
  for (int i = 0; i < count; ++i) PushCapture(m, i, s, e);
  return count;
}

bool HasSpecials(const char* p, std::size_t length) {
  for (std::size_t i = 0; i < length; ++i) {
    // strchr also finds the terminator, so a zero byte in the pattern has to be excluded
    // explicitly.
    if (std::strchr("^$*+?.([%-", p[i]) && p[i] != '\0') return true;
  }
  return false;
}

// A 1-based position, negative counting from the end, as an offset.
std::size_t RelativePosition(lua_Integer position, std::size_t length) {
  if (position >= 0) return static_cast<std::size_t>(position);
  // The negation is done unsigned, where the most negative integer cannot overflow. With length 5,
  // -1 gives 5 and -7 gives 0, which FindOrMatch raises to 1.
  if (0u - static_cast<std::size_t>(position) > length) return 0;
  return length - (0u - static_cast<std::size_t>(position)) + 1;
}

const char* FindPlain(Matcher& m, const char* s, std::size_t ls, const char* p, std::size_t lp) {
  if (lp == 0) return s;
  if (lp > ls) return nullptr;
  // The last offset where the pattern still fits; the length test above keeps it from lying before
  // s.
  const char* last = s + (ls - lp);
  while (s <= last) {
    const void* hit = std::memchr(s, *p, static_cast<std::size_t>(last - s) + 1);
    // The skipped bytes cost one unit per 64, since memchr is fast, plus one for the call itself.
    Charge(m, static_cast<unsigned>(1 + (static_cast<const char*>(hit ? hit : last) - s) / 64));
    if (!hit) return nullptr;
    s = static_cast<const char*>(hit);
    Charge(m, static_cast<unsigned>(lp > 1024 ? 1024 : lp));
    if (std::memcmp(s + 1, p + 1, lp - 1) == 0) return s;
    ++s;
  }
  return nullptr;
}

// init is 1-based and may be one past the subject, where an empty match is still possible; beyond
// that the answer is nil.
int FindOrMatch(lua_State* L, bool find) {
  std::size_t ls = 0;
  std::size_t lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  std::size_t init = RelativePosition(luaL_optinteger(L, 3, 1), ls);
  if (init < 1) {
    init = 1;
  } else if (init > ls + 1) {
    lua_pushnil(L);
    return 1;
  }
  Matcher m;
  Init(m, L, s, ls, p, lp);
  if (find && (lua_toboolean(L, 4) || !HasSpecials(p, lp))) {
    const char* hit = FindPlain(m, s + init - 1, ls - init + 1, p, lp);
    Flush(m);
    if (!hit) {
      lua_pushnil(L);
      return 1;
    }
    lua_pushinteger(L, hit - s + 1);
    // The end is inclusive: "bc" in "abcd" is hit at offset 1 and gives 2 and 3.
    lua_pushinteger(L, static_cast<lua_Integer>(hit - s + lp));
    return 2;
  }
  const bool anchored = lp > 0 && *p == '^';
  // Moving p and lp together leaves the pattern's end where Init put it.
  if (anchored) {
    ++p;
    --lp;
  }
  const char* start = s + init - 1;
  do {
    Restart(m);
    const char* end = Match(m, start, p);
    if (end) {
      Flush(m);
      if (find) {
        lua_pushinteger(L, start - s + 1);
        lua_pushinteger(L, end - s);
        return PushCaptures(m, nullptr, nullptr) + 2;
      }
      return PushCaptures(m, start, end);
    }
  } while (start++ < m.subjectEnd && !anchored);
  Flush(m);
  lua_pushnil(L);
  return 1;
}

int Find(lua_State* L) { return FindOrMatch(L, true); }
int MatchFunction(lua_State* L) { return FindOrMatch(L, false); }

// The closure's upvalues are the subject, the pattern and the offset to go on from. A leading '^'
// is not stripped here, so Match takes it as an ordinary character.
int GMatchNext(lua_State* L) {
  std::size_t ls = 0;
  std::size_t lp = 0;
  const char* s = lua_tolstring(L, lua_upvalueindex(1), &ls);
  const char* p = lua_tolstring(L, lua_upvalueindex(2), &lp);
  const lua_Integer position = lua_tointeger(L, lua_upvalueindex(3));
  if (position < 0 || static_cast<std::size_t>(position) > ls) return 0;
  Matcher m;
  Init(m, L, s, ls, p, lp);
  for (const char* start = s + position; start <= m.subjectEnd; ++start) {
    Restart(m);
    const char* end = Match(m, start, p);
    if (end) {
      Flush(m);
      lua_Integer next = end - s;
      // Without this step the same empty match would come back for ever. For x* on "ab" the
      // offsets run 0, 1, 2, and 3 ends the iteration.
      if (end == start) ++next;  // an empty match moves on by one
      lua_pushinteger(L, next);
      lua_replace(L, lua_upvalueindex(3));
      return PushCaptures(m, start, end);
    }
  }
  Flush(m);
  return 0;
}

int GMatch(lua_State* L) {
  luaL_checkstring(L, 1);
  luaL_checkstring(L, 2);
  // Drops extra arguments, so that exactly subject, pattern and offset become the upvalues.
  lua_settop(L, 2);
  lua_pushinteger(L, 0);
  lua_pushcclosure(L, &GMatchNext, 3);
  return 1;
}

// Appends the replacement string (argument 3) with its % escapes.
void AddReplacementText(Matcher& m, luaL_Buffer& out, const char* s, const char* e) {
  std::size_t length = 0;
  const char* text = lua_tolstring(m.L, 3, &length);
  for (std::size_t i = 0; i < length; ++i) {
    Charge(m, 1);
    if (text[i] != kEscape) {
      luaL_addchar(&out, text[i]);
      continue;
    }
    ++i;
    // A lone '%' at the end reads as 0 here and is refused as an invalid escape.
    const char next = i < length ? text[i] : '\0';
    if (!std::isdigit(static_cast<unsigned char>(next))) {
      if (next != kEscape) luaL_error(m.L, "invalid use of '%c' in replacement string", kEscape);
      luaL_addchar(&out, next);
    } else if (next == '0') {
      luaL_addlstring(&out, s, static_cast<std::size_t>(e - s));
    } else {
      PushCapture(m, next - '1', s, e);
      luaL_addvalue(&out);
    }
  }
}

// Appends the replacement for one match. Functions get all captures, tables are indexed with the
// first one, or with the whole match if there are none; strings and numbers are expanded as text.
void AddReplacement(Matcher& m, luaL_Buffer& out, const char* s, const char* e, int kind) {
  lua_State* L = m.L;
  if (kind == LUA_TFUNCTION) {
    lua_pushvalue(L, 3);
    const int count = PushCaptures(m, s, e);
    lua_call(L, count, 1);
  } else if (kind == LUA_TTABLE) {
    PushCapture(m, 0, s, e);
    lua_gettable(L, 3);
  } else {
    AddReplacementText(m, out, s, e);
    return;
  }
  if (!lua_toboolean(L, -1)) {
    lua_pop(L, 1);
    lua_pushlstring(L, s, static_cast<std::size_t>(e - s));  // false or nil keeps the match
  } else if (!lua_isstring(L, -1)) {
    luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
  }
  luaL_addvalue(&out);
}

int GSub(lua_State* L) {
  std::size_t ls = 0;
  std::size_t lp = 0;
  const char* s = luaL_checklstring(L, 1, &ls);
  const char* p = luaL_checklstring(L, 2, &lp);
  const int kind = lua_type(L, 3);
  // By default there can be one match at each byte and one at the end, so ls + 1 never cuts the
  // work short.
  const std::size_t maxReplacements = static_cast<std::size_t>(luaL_optinteger(L, 4, static_cast<lua_Integer>(ls + 1)));
  luaL_argcheck(L, kind == LUA_TNUMBER || kind == LUA_TSTRING || kind == LUA_TFUNCTION || kind == LUA_TTABLE, 3,
                "string/function/table expected");
  const bool anchored = lp > 0 && *p == '^';
  if (anchored) {
    ++p;
    --lp;
  }
  luaL_Buffer out;
  luaL_buffinit(L, &out);
  Matcher m;
  Init(m, L, s, ls, p, lp);
  const char* src = s;
  std::size_t replacements = 0;
  while (replacements < maxReplacements) {
    Restart(m);
    const char* end = Match(m, src, p);
    if (end) {
      ++replacements;
      AddReplacement(m, out, src, end, kind);
    }
    // A non-empty match is skipped over; otherwise one byte is copied to make progress. Replacing
    // x* by "-" in "ab" gives "-a-b-" with 3 replacements.
    if (end && end > src) {
      src = end;
    } else if (src < m.subjectEnd) {
      luaL_addchar(&out, *src++);
    } else {
      break;
    }
    if (anchored) break;
  }
  Flush(m);
  // Copies what the loop did not reach, after the limit was met or an anchored attempt was made.
  luaL_addlstring(&out, src, static_cast<std::size_t>(m.subjectEnd - src));
  luaL_pushresult(&out);
  lua_pushinteger(L, static_cast<lua_Integer>(replacements));
  return 2;
}

}  // namespace

void RegisterPatternFunctions(lua_State* L, int stringTable) {
  // The pushes below would shift a relative index, so it is made absolute first.
  const int table = lua_absindex(L, stringTable);
  const luaL_Reg functions[] = {
      {"find", &Find}, {"match", &MatchFunction}, {"gmatch", &GMatch}, {"gsub", &GSub}, {nullptr, nullptr}};
  for (const luaL_Reg* f = functions; f->name; ++f) {
    lua_pushstring(L, f->name);
    lua_pushcfunction(L, f->func);
    lua_rawset(L, table);
  }
}

}  // namespace Platform::Lua::detail
