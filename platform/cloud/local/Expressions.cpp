/*
 * Parses update, condition and projection strings into trees and runs those trees against an item.
 * The text is first cut into tokens; a recursive-descent parser then builds the trees, replacing
 * each placeholder by a copy of what the request bound to it, so evaluation needs no lookup
 * tables. Evaluate and Apply read the item through Resolve, where an empty result means that the
 * attribute is absent. Malformed text throws ValidationError, while a comparison with an absent
 * operand is merely false.
 */
#include "platform/cloud/local/Expressions.h"

#include <algorithm>
#include <cctype>
#include <set>

namespace Platform::Cloud::Local {
namespace {

// A Name keeps its '#' and a Value its ':', because the tables are searched with the prefixed
// text. End is the default kind, so an empty Token serves as the terminator.
struct Token {
  enum class Kind { Word, Name, Value, Number, Symbol, End };
  Kind kind = Kind::End;
  std::string text;
};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The cast matters for bytes above 0x7F: where char is signed they are negative, and the ctype
// functions are undefined for such values.
bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Cuts the text in one pass: "#a>=:v1" gives Name "#a", Symbol ">=", Value ":v1" and End. Digits
// are tested before word characters, so a word cannot begin with a digit: "2nd" becomes the Number
// "2" and the Word "nd".
std::vector<Token> Tokenize(const std::string& text) {
  std::vector<Token> tokens;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    Token token;
    if (c == '#' || c == ':') {
      std::size_t end = i + 1;
      while (end < text.size() && IsWordChar(text[end])) ++end;
      if (end == i + 1) throw ValidationError(std::string("a lone '") + c + "' in an expression");
      token.kind = c == '#' ? Token::Kind::Name : Token::Kind::Value;
      token.text = text.substr(i, end - i);
      i = end;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      std::size_t end = i;
      while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) ++end;
      token.kind = Token::Kind::Number;
      token.text = text.substr(i, end - i);
      i = end;
    } else if (IsWordChar(c)) {
      std::size_t end = i;
      while (end < text.size() && IsWordChar(text[end])) ++end;
      token.kind = Token::Kind::Word;
      token.text = text.substr(i, end - i);
      i = end;
    } else {
      token.kind = Token::Kind::Symbol;
      // Two characters are tried before one; otherwise "<=" would split into "<" and "=".
      const std::string two = text.substr(i, 2);
      if (two == "<>" || two == "<=" || two == ">=") {
        token.text = two;
        i += 2;
      } else if (std::string("()[],.=<>+-").find(c) != std::string::npos) {
        token.text = std::string(1, c);
        ++i;
      } else {
        throw ValidationError(std::string("unexpected character '") + c + "' in an expression");
      }
    }
    tokens.push_back(std::move(token));
  }
  // The closing End token keeps the list from being empty, which Peek and Next rely on when they
  // subtract one from its size.
  tokens.push_back({});
  return tokens;
}

// The service's limit on an expression's length, and a bound on nesting so
// that no request can run the parser's recursion past the thread's stack.
constexpr std::size_t maxExpressionBytes = 4096;
constexpr int maxNesting = 64;

// One method stands for each level of precedence: OR binds loosest, then AND, then NOT, then a
// comparison or a parenthesis. The position at_ only moves forward; choices are made by looking
// ahead with Peek, not by backing up.
class Parser {
public:
  // Checked runs before Tokenize, so a text that is too long is refused before any token is made.
  Parser(const std::string& text, const Names& names, const Values& values)
      : tokens_(Tokenize(Checked(text))), names_(names), values_(values) {}

  bool AtEnd() const { return Peek().kind == Token::Kind::End; }
  // A position past the end gives the End token again, so callers can look ahead without a bounds
  // check.
  const Token& Peek(std::size_t ahead = 0) const { return tokens_[std::min(at_ + ahead, tokens_.size() - 1)]; }
  // Does not move past End, so a caller that asks for one token too many gets End and fails its
  // own check of the kind.
  Token Next() {
    Token token = Peek();
    if (at_ < tokens_.size() - 1) ++at_;
    return token;
  }
  bool IsSymbol(const char* symbol) const { return Peek().kind == Token::Kind::Symbol && Peek().text == symbol; }
  // The word must be passed in upper case; the expression may write it in any case. Function
  // names, by contrast, are matched exactly as written.
  bool IsKeyword(const char* word) const { return Peek().kind == Token::Kind::Word && Upper(Peek().text) == word; }
  void Expect(const char* symbol) {
    if (!IsSymbol(symbol)) throw ValidationError(std::string("expected '") + symbol + "' in an expression");
    Next();
  }

  // With #b bound to "x.y", the text "a.#b[2]" gives three steps: the name "a", the name "x.y" and
  // the index 2. A bound name stays a single step even with a dot in it. An index step has an
  // empty name, which Project uses to recognise it; a name step carries the index -1.
  Path ParsePath() {
    Path path;
    path.push_back({AttributeName(Next()), -1});
    while (true) {
      if (IsSymbol(".")) {
        Next();
        path.push_back({AttributeName(Next()), -1});
      } else if (IsSymbol("[")) {
        Next();
        const Token index = Next();
        // Nine digits at most keep std::stoi inside a 32-bit int: 999999999 fits, while ten digits
        // may not.
        if (index.kind != Token::Kind::Number || index.text.size() > 9)
          throw ValidationError("a list index must be a number");
        path.push_back({"", std::stoi(index.text)});
        Expect("]");
      } else {
        return path;
      }
      if (path.size() > maxDocumentDepth) throw ValidationError("a document path is deeper than 32 levels");
    }
  }

  // The value is checked at each use and copied into the tree. An entry of the table that the
  // expression does not mention is not looked at here.
  Value BoundValue(const Token& token) {
    if (token.kind != Token::Kind::Value) throw ValidationError("expected a value placeholder");
    const auto found = values_.find(token.text);
    if (found == values_.end()) throw ValidationError("the value " + token.text + " is not defined");
    CheckValue(found->second);
    return found->second;
  }

  Operand ParseOperand() {
    const Nested nested(*this);
    Operand operand;
    if (Peek().kind == Token::Kind::Value) {
      operand.kind = Operand::Kind::Bound;
      operand.value = BoundValue(Next());
      return operand;
    }
    // The parenthesis decides: "size(a)" is a call, while "size" with none after it is an ordinary
    // attribute of that name.
    if (Peek().kind == Token::Kind::Word && Peek(1).kind == Token::Kind::Symbol && Peek(1).text == "(") {
      const std::string function = Next().text;
      Next();
      if (function == "if_not_exists") {
        operand.kind = Operand::Kind::IfNotExists;
        operand.path = ParsePath();
        Expect(",");
        operand.arguments.push_back(ParseOperand());
      } else if (function == "list_append") {
        operand.kind = Operand::Kind::ListAppend;
        operand.arguments.push_back(ParseOperand());
        Expect(",");
        operand.arguments.push_back(ParseOperand());
      } else if (function == "size") {
        operand.kind = Operand::Kind::Size;
        operand.path = ParsePath();
      } else {
        throw ValidationError("unknown function " + function);
      }
      Expect(")");
      return operand;
    }
    operand.kind = Operand::Kind::Attribute;
    operand.path = ParsePath();
    return operand;
  }

  // A SET value: an operand, or two joined by + or -.
  Operand ParseSetValue() {
    Operand first = ParseOperand();
    // At most one operator is taken. In "SET a = a + :x - :y" the "- :y" is left over, and
    // ParseUpdate throws because a clause must begin with a word.
    if (!IsSymbol("+") && !IsSymbol("-")) return first;
    Operand sum;
    sum.kind = Next().text == "+" ? Operand::Kind::Plus : Operand::Kind::Minus;
    sum.arguments.push_back(std::move(first));
    sum.arguments.push_back(ParseOperand());
    return sum;
  }

  // Folds to the left: for conditions x, y and z, "x OR y OR z" becomes Or(Or(x, y), z). Each Or
  // node thus has exactly two children, which Evaluate reads by position. The loop does not raise
  // depth_, so the length of such a chain is bounded by the limit on the text.
  Condition ParseOr() {
    Condition left = ParseAnd();
    while (IsKeyword("OR")) {
      Next();
      Condition either;
      either.kind = Condition::Kind::Or;
      either.children.push_back(std::move(left));
      either.children.push_back(ParseAnd());
      left = std::move(either);
    }
    return left;
  }

private:
  // Counts one level of nesting while it lives.
  class Nested {
  public:
    // Each NOT, parenthesis and operand adds a level: a comparison within 62 pairs of parentheses
    // reaches 64 and passes, and one more pair throws. On that throw the destructor does not run
    // and the count stays raised, but the exception also ends the parse and the parser with it.
    explicit Nested(Parser& parser) : parser_(parser) {
      if (++parser_.depth_ > maxNesting) throw ValidationError("the expression nests too deeply");
    }
    ~Nested() { --parser_.depth_; }
    Nested(const Nested&) = delete;
    Nested& operator=(const Nested&) = delete;

  private:
    Parser& parser_;
  };

  static const std::string& Checked(const std::string& text) {
    if (text.size() > maxExpressionBytes) throw ValidationError("the expression is longer than 4 KB");
    return text;
  }

  Condition ParseAnd() {
    Condition left = ParseNot();
    // The AND inside a BETWEEN does not reach this loop, because ParsePrimary consumes it. "a
    // BETWEEN :x AND :y AND b = :z" is therefore a Between and a comparison joined by one And.
    while (IsKeyword("AND")) {
      Next();
      Condition both;
      both.kind = Condition::Kind::And;
      both.children.push_back(std::move(left));
      both.children.push_back(ParseNot());
      left = std::move(both);
    }
    return left;
  }

  // NOT binds tighter than AND but looser than a comparison: "NOT a = :x AND b = :y" means (NOT a
  // = :x) AND b = :y. Parentheses come back through here by way of ParseOr, so this one guard
  // counts them as well.
  Condition ParseNot() {
    const Nested nested(*this);
    if (IsKeyword("NOT")) {
      Next();
      Condition negation;
      negation.kind = Condition::Kind::Not;
      negation.children.push_back(ParseNot());
      return negation;
    }
    return ParsePrimary();
  }

  Condition ParsePrimary() {
    if (IsSymbol("(")) {
      Next();
      Condition inner = ParseOr();
      Expect(")");
      return inner;
    }
    // These functions are conditions by themselves. size is not among them: it yields a number, so
    // it is parsed as an operand and needs a comparison after it.
    static const std::set<std::string> functions = {"attribute_exists", "attribute_not_exists", "begins_with",
                                                    "contains", "attribute_type"};
    if (Peek().kind == Token::Kind::Word && functions.count(Peek().text) && Peek(1).text == "(") {
      Condition call;
      call.kind = Condition::Kind::Function;
      call.op = Next().text;
      Next();
      Operand subject;
      // The first argument must be a path; a value placeholder in its place throws. The operand
      // keeps its default kind, Attribute.
      subject.path = ParsePath();
      call.operands.push_back(std::move(subject));
      if (call.op != "attribute_exists" && call.op != "attribute_not_exists") {
        Expect(",");
        call.operands.push_back(ParseOperand());
      }
      Expect(")");
      return call;
    }
    // The tested value is operand 0. Compare puts its right side at 1, Between its low and high
    // bounds at 1 and 2, and In its candidates from 1 onwards; Evaluate depends on these
    // positions.
    Condition comparison;
    comparison.operands.push_back(ParseOperand());
    if (IsKeyword("BETWEEN")) {
      Next();
      comparison.kind = Condition::Kind::Between;
      comparison.operands.push_back(ParseOperand());
      if (!IsKeyword("AND")) throw ValidationError("BETWEEN needs AND");
      Next();
      comparison.operands.push_back(ParseOperand());
      return comparison;
    }
    if (IsKeyword("IN")) {
      Next();
      comparison.kind = Condition::Kind::In;
      Expect("(");
      comparison.operands.push_back(ParseOperand());
      while (IsSymbol(",")) {
        Next();
        comparison.operands.push_back(ParseOperand());
      }
      Expect(")");
      return comparison;
    }
    static const std::set<std::string> comparators = {"=", "<>", "<", "<=", ">", ">="};
    // An operand alone is not a condition, so "a AND b = :x" fails here at the AND.
    if (Peek().kind != Token::Kind::Symbol || !comparators.count(Peek().text))
      throw ValidationError("expected a comparison in a condition");
    comparison.kind = Condition::Kind::Compare;
    comparison.op = Next().text;
    comparison.operands.push_back(ParseOperand());
    return comparison;
  }

  // A plain word stands for itself unless it is one of the nine keywords, in any case; this stops
  // "SET a = :x, REMOVE b" from taking REMOVE for an attribute. A '#' name skips that check, so an
  // attribute really called "set" is reached by binding a name to it.
  std::string AttributeName(const Token& token) {
    if (token.kind == Token::Kind::Word) {
      static const std::set<std::string> reserved = {"AND", "OR",     "NOT", "BETWEEN", "IN",
                                                     "SET", "REMOVE", "ADD", "DELETE"};
      if (reserved.count(Upper(token.text))) throw ValidationError("a reserved word is used as a name: " + token.text);
      return token.text;
    }
    if (token.kind == Token::Kind::Name) {
      const auto found = names_.find(token.text);
      if (found == names_.end()) throw ValidationError("the name " + token.text + " is not defined");
      return found->second;
    }
    throw ValidationError("expected an attribute name in an expression");
  }

  std::vector<Token> tokens_;
  std::size_t at_ = 0;
  int depth_ = 0;
  const Names& names_;
  const Values& values_;
};

// Absence is passed up as an empty result and each user decides what it means: if_not_exists takes
// its fallback, arithmetic and list_append throw, Apply throws, and a comparison is false.
std::optional<Value> Resolve(const Operand& operand, const Item& item) {
  switch (operand.kind) {
    case Operand::Kind::Bound: return operand.value;
    case Operand::Kind::Attribute: {
      const Value* found = Find(item, operand.path);
      return found ? std::optional<Value>(*found) : std::nullopt;
    }
    case Operand::Kind::IfNotExists: {
      const Value* found = Find(item, operand.path);
      return found ? std::optional<Value>(*found) : Resolve(operand.arguments[0], item);
    }
    case Operand::Kind::ListAppend: {
      const auto a = Resolve(operand.arguments[0], item);
      const auto b = Resolve(operand.arguments[1], item);
      // An absent list is an error, not an empty list. To append to a list that may not exist yet,
      // a request writes list_append(if_not_exists(a, :empty), :new).
      if (!a || !b || TypeOf(*a) != "L" || TypeOf(*b) != "L") throw ValidationError("list_append needs two lists");
      Value joined = *a;
      for (const auto& element : b->at("L")) joined["L"].push_back(element);
      return joined;
    }
    case Operand::Kind::Plus:
    case Operand::Kind::Minus: {
      const auto a = Resolve(operand.arguments[0], item);
      const auto b = Resolve(operand.arguments[1], item);
      // A counter that may be new needs the same wrapping: with :zero as 0 and :one as 1,
      // if_not_exists(n, :zero) + :one gives 1 when n is absent.
      if (!a || !b) throw ValidationError("an operand of an addition does not exist");
      return operand.kind == Operand::Kind::Plus ? AddNumbers(*a, *b) : SubtractNumbers(*a, *b);
    }
    case Operand::Kind::Size: {
      const Value* found = Find(item, operand.path);
      if (!found) return std::nullopt;
      const std::string type = TypeOf(*found);
      // A string's size is counted in bytes, not characters, so a letter stored as two UTF-8 bytes
      // counts as 2. For maps and lists it is the number of direct entries.
      if (type == "S") return NumberValue(static_cast<long long>(found->at("S").get_ref<const std::string&>().size()));
      if (type == "M" || type == "L") return NumberValue(static_cast<long long>(found->at(type).size()));
      throw ValidationError("size() of a " + type + " value");
    }
  }
  return std::nullopt;
}

// Numbers are equal by value ("12.5" = "12.50"); everything else by its stored form.
bool Equal(const Value& a, const Value& b) {
  if (a.contains("N") && b.contains("N")) return Compare(a, b) == 0;
  return a == b;
}

bool CompareWith(const std::string& op, const Value& a, const Value& b) {
  if (op == "=") return Equal(a, b);
  if (op == "<>") return !Equal(a, b);
  const auto order = Compare(a, b);
  // Two values that have no order make all four ordering operators false, so NOT a < b is not the
  // same as a >= b.
  if (!order) return false;
  if (op == "<") return *order < 0;
  if (op == "<=") return *order <= 0;
  if (op == ">") return *order > 0;
  return *order >= 0;
}

bool CallFunction(const Condition& call, const Item& item) {
  const Value* subject = Find(item, call.operands[0].path);
  if (call.op == "attribute_exists") return subject != nullptr;
  if (call.op == "attribute_not_exists") return subject == nullptr;
  // The second operand is resolved only after the two existence tests have returned, because the
  // parser gives those calls a single operand.
  const auto argument = Resolve(call.operands[1], item);
  // An absent subject makes the call false, so NOT contains(a, :x) holds for an item without a.
  if (!subject || !argument) return false;
  // The argument is a string holding a type tag, such as "N" or "L", compared with the tag of the
  // stored value.
  if (call.op == "attribute_type") return argument->contains("S") && TypeOf(*subject) == argument->at("S");
  if (call.op == "begins_with") {
    return subject->contains("S") && argument->contains("S") &&
           subject->at("S").get_ref<const std::string&>().starts_with(argument->at("S").get_ref<const std::string&>());
  }
  // contains
  if (subject->contains("S") && argument->contains("S"))
    return subject->at("S").get_ref<const std::string&>().find(argument->at("S").get_ref<const std::string&>()) !=
           std::string::npos;
  if (subject->contains("L")) {
    const auto& list = subject->at("L");
    return std::find(list.begin(), list.end(), *argument) != list.end();
  }
  return false;
}

}  // namespace

// Takes the first step of each path, without repeats and in the order SET, REMOVE, ADD, DELETE:
// "SET a.b = :x, a.c = :y REMOVE d" gives a and d.
std::vector<std::string> UpdateActions::TopLevelNames() const {
  std::vector<std::string> names;
  const auto note = [&](const Path& path) {
    if (std::find(names.begin(), names.end(), path.front().name) == names.end()) names.push_back(path.front().name);
  };
  for (const auto& [path, operand] : set) note(path);
  for (const auto& path : remove) note(path);
  for (const auto& [path, value] : add) note(path);
  for (const auto& [path, value] : removeFromSet) note(path);
  return names;
}

UpdateActions ParseUpdate(const std::string& text, const Names& names, const Values& values) {
  Parser parser(text, names, values);
  UpdateActions actions;
  std::set<std::string> clauses;
  if (parser.AtEnd()) throw ValidationError("the update expression is empty");
  while (!parser.AtEnd()) {
    if (parser.Peek().kind != Token::Kind::Word) throw ValidationError("expected SET, REMOVE, ADD or DELETE");
    const std::string clause = Upper(parser.Next().text);
    if (!clauses.insert(clause).second) throw ValidationError("the clause " + clause + " is given twice");
    // The body runs before the comma test, so a clause needs at least one action and a bare "SET"
    // throws in ParsePath. The comma operator in the loop's condition steps over the "," and keeps
    // the loop going.
    do {
      if (clause == "SET") {
        Path path = parser.ParsePath();
        parser.Expect("=");
        actions.set.emplace_back(std::move(path), parser.ParseSetValue());
      } else if (clause == "REMOVE") {
        actions.remove.push_back(parser.ParsePath());
      } else if (clause == "ADD" || clause == "DELETE") {
        Path path = parser.ParsePath();
        Value value = parser.BoundValue(parser.Next());
        (clause == "ADD" ? actions.add : actions.removeFromSet).emplace_back(std::move(path), std::move(value));
      } else {
        throw ValidationError("unknown clause " + clause);
      }
    } while (parser.IsSymbol(",") && (parser.Next(), true));
  }
  // Two actions on one path, or on a path and a part of it, overlap.
  std::vector<Path> paths;
  for (const auto& [path, operand] : actions.set) paths.push_back(path);
  for (const auto& path : actions.remove) paths.push_back(path);
  for (const auto& [path, value] : actions.add) paths.push_back(path);
  for (const auto& [path, value] : actions.removeFromSet) paths.push_back(path);
  for (std::size_t i = 0; i < paths.size(); ++i)
    for (std::size_t j = i + 1; j < paths.size(); ++j) {
      // Comparing only the shorter length finds a path that is the start of another: a.b and a.b.c
      // agree on two steps and overlap, while a.b and a.c differ at the second step and pass.
      const std::size_t common = std::min(paths[i].size(), paths[j].size());
      if (std::equal(paths[i].begin(), paths[i].begin() + static_cast<long>(common), paths[j].begin()))
        throw ValidationError("two actions overlap on " + PathText(paths[i]));
    }
  return actions;
}

Condition ParseCondition(const std::string& text, const Names& names, const Values& values) {
  Parser parser(text, names, values);
  Condition condition = parser.ParseOr();
  // ParseOr stops at the first token it cannot use; without this check a surplus ")" and all text
  // after it would be silently ignored.
  if (!parser.AtEnd()) throw ValidationError("unexpected text after a condition: " + parser.Peek().text);
  return condition;
}

std::vector<Path> ParseProjection(const std::string& text, const Names& names) {
  Parser parser(text, names, {});
  std::vector<Path> paths;
  // The first path is required, so an empty projection throws here.
  paths.push_back(parser.ParsePath());
  while (parser.IsSymbol(",")) {
    parser.Next();
    paths.push_back(parser.ParsePath());
  }
  if (!parser.AtEnd()) throw ValidationError("unexpected text in a projection: " + parser.Peek().text);
  return paths;
}

bool Evaluate(const Condition& condition, const Item& item) {
  switch (condition.kind) {
    // And and Or stop as soon as the left side decides, so an error the right side would raise,
    // such as size() of a number, does not occur then.
    case Condition::Kind::And: return Evaluate(condition.children[0], item) && Evaluate(condition.children[1], item);
    case Condition::Kind::Or: return Evaluate(condition.children[0], item) || Evaluate(condition.children[1], item);
    case Condition::Kind::Not: return !Evaluate(condition.children[0], item);
    case Condition::Kind::Function: return CallFunction(condition, item);
    case Condition::Kind::Compare: {
      const auto a = Resolve(condition.operands[0], item);
      const auto b = Resolve(condition.operands[1], item);
      return a && b && CompareWith(condition.op, *a, *b);
    }
    case Condition::Kind::Between: {
      const auto a = Resolve(condition.operands[0], item);
      const auto low = Resolve(condition.operands[1], item);
      const auto high = Resolve(condition.operands[2], item);
      // Both ends are included: 5 lies between 5 and 9. If the low bound is above the high one,
      // the result is false.
      return a && low && high && CompareWith(">=", *a, *low) && CompareWith("<=", *a, *high);
    }
    case Condition::Kind::In: {
      const auto a = Resolve(condition.operands[0], item);
      if (!a) return false;
      for (std::size_t i = 1; i < condition.operands.size(); ++i) {
        const auto candidate = Resolve(condition.operands[i], item);
        if (candidate && Equal(*candidate, *a)) return true;
      }
      return false;
    }
  }
  return false;
}

// Runs SET, then REMOVE, then ADD, whatever order the request wrote them in. An exception can come
// after some actions have already changed the item, so the caller must not keep the item when this
// throws.
void Apply(const UpdateActions& actions, Item& item) {
  // Reading from this copy lets "SET a = b, b = a" swap the two; reading the changing item would
  // give both the old b.
  const Item before = item;
  for (const auto& [path, operand] : actions.set) {
    auto value = Resolve(operand, before);
    if (!value) throw ValidationError("the value for " + PathText(path) + " does not exist");
    Assign(item, path, std::move(*value));
  }
  for (const auto& path : actions.remove) Erase(item, path);
  for (const auto& [path, value] : actions.add) {
    if (TypeOf(value) != "N") throw ValidationError("ADD takes a number here");
    // An absent attribute takes the given number itself: adding 5 stores 5 when there is none, and
    // 8 when the item holds 3.
    const Value* current = Find(before, path);
    Assign(item, path, current ? AddNumbers(*current, value) : value);
  }
  if (!actions.removeFromSet.empty()) throw ValidationError("DELETE takes a set, and this table holds no sets");
}

// A path of names alone is assigned at its own place. One with a list index brings the whole
// top-level attribute instead, so asking for a[1] returns all of a with its elements in their old
// positions. The second Find there cannot come back empty, because the longer path has just been
// found. Absent paths are left out without an error.
Item Project(const Item& item, const std::vector<Path>& paths) {
  Item projected;
  for (const Path& path : paths) {
    const Value* found = Find(item, path);
    if (!found) continue;
    if (path.size() == 1 || std::none_of(path.begin(), path.end(), [](const PathStep& s) { return s.name.empty(); }))
      Assign(projected, path, *found);
    else
      Assign(projected, Path(path.begin(), path.begin() + 1), *Find(item, Path(path.begin(), path.begin() + 1)));
  }
  return projected;
}

}  // namespace Platform::Cloud::Local
