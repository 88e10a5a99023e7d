/*
 * Evaluates integer expressions by recursive descent. binary(level) handles one precedence level
 * of kOperators and takes its operands from the next level up, reaching unary() once the level
 * equals kLevels. Values are long long. Overflow, division by zero and shifts outside 0 to 63
 * throw ScriptError at the operator's token. The parser advances the caller's index in place, so
 * the caller resumes right after the expression.
 */
#include "rc_expression.h"

#include <array>

namespace vwin::rc {
namespace {

struct Operator {
  const char* text;
  int level;
};

// Level 0 binds weakest, and each level associates left. In "1 + 2 * 3", level 7 reads 1, sees
// "+", and gets its right operand from level 8 as 2 * 3, giving 7.
constexpr std::array<Operator, 16> kOperators = {{{"||", 0},
                                                  {"&&", 1},
                                                  {"|", 2},
                                                  {"&", 3},
                                                  {"==", 4},
                                                  {"!=", 4},
                                                  {"<", 5},
                                                  {">", 5},
                                                  {"<=", 5},
                                                  {">=", 5},
                                                  {"<<", 6},
                                                  {">>", 6},
                                                  {"+", 7},
                                                  {"-", 7},
                                                  {"*", 8},
                                                  {"/", 8}}};
constexpr int kLevels = 9;

// Parentheses and unary operators may nest this deep; deeper input is an error, not a stack overflow.
constexpr int kMaxNesting = 256;

long long checked(bool overflow, long long result, const Origin& origin) {
  if (overflow) throw ScriptError(origin, "arithmetic overflow in the expression");
  return result;
}

// Left shift goes through unsigned so bits shifted out are simply dropped; right shift acts on the
// signed value.
long long shift(const std::string& op, long long a, long long b, const Origin& origin) {
  if (b < 0 || b >= 64) throw ScriptError(origin, "shift by " + std::to_string(b) + " (0 to 63 allowed)");
  const auto bits = static_cast<unsigned long long>(a);
  return op == "<<" ? static_cast<long long>(bits << b) : a >> b;
}

// Both operands are already evaluated when this runs, so && and || do not short-circuit: "0 && 1 /
// 0" still reports division by zero.
long long apply(const std::string& op, long long a, long long b, const Origin& origin) {
  long long result = 0;
  if (op == "||") return (a || b) ? 1 : 0;
  if (op == "&&") return (a && b) ? 1 : 0;
  if (op == "|") return a | b;
  if (op == "&") return a & b;
  if (op == "==") return a == b;
  if (op == "!=") return a != b;
  if (op == "<") return a < b;
  if (op == ">") return a > b;
  if (op == "<=") return a <= b;
  if (op == ">=") return a >= b;
  if (op == "<<" || op == ">>") return shift(op, a, b, origin);
  if (op == "+" || op == "-" || op == "*") {
    const bool overflow = op == "+"   ? __builtin_add_overflow(a, b, &result)
                          : op == "-" ? __builtin_sub_overflow(a, b, &result)
                                      : __builtin_mul_overflow(a, b, &result);
    return checked(overflow, result, origin);
  }
  // Division truncates toward zero. Dividing by -1 is done as a checked negation, so the smallest
  // long long divided by -1 reports overflow.
  if (b == 0) throw ScriptError(origin, "division by zero");
  if (b == -1) {
    const bool overflow = __builtin_sub_overflow(0LL, a, &result);
    return checked(overflow, result, origin);
  }
  return a / b;
}

}  // namespace

bool ExpressionParser::accept(const char* punct) {
  if (peek().kind != TokenKind::punct || peek().text != punct) return false;
  ++at_;
  return true;
}

long long ExpressionParser::parse() {
  return binary(0);
}

// Starting at level 7 means "|", "&", comparisons and shifts all end the operand. In "WS_CHILD |
// WS_VISIBLE" it returns after WS_CHILD and leaves the "|" for the caller.
long long ExpressionParser::parse_additive() {
  return binary(7);
}

long long ExpressionParser::binary(int level) {
  if (level >= kLevels) return unary();
  long long value = binary(level + 1);
  for (;;) {
    const Token& token = peek();
    const Operator* found = nullptr;
    for (const Operator& op : kOperators)
      if (op.level == level && token.kind == TokenKind::punct && token.text == op.text) found = &op;
    if (!found) return value;
    ++at_;
    value = apply(found->text, value, binary(level + 1), token.origin);
  }
}

// nesting_ counts only prefix operators and "("; binary recursion is already bounded by kLevels. A
// name uses known_symbol first, then gives 0 in preprocessor mode or throws otherwise.
long long ExpressionParser::unary() {
  const Token token = peek();
  if (token.kind == TokenKind::punct &&
      (token.text == "-" || token.text == "+" || token.text == "~" || token.text == "!" || token.text == "(")) {
    if (nesting_ >= kMaxNesting)
      throw ScriptError(token.origin, "expression nested more than " + std::to_string(kMaxNesting) + " deep");
    ++nesting_;
    const long long value = nested_unary();
    --nesting_;
    return value;
  }
  if (token.kind == TokenKind::number) {
    ++at_;
    return token.number;
  }
  if (token.kind == TokenKind::name) {
    ++at_;
    if (auto value = known_symbol(token.text)) return *value;
    if (unknown_is_zero_) return 0;
    throw ScriptError(token.origin, "unknown symbol " + token.text);
  }
  throw ScriptError(token.origin, token.kind == TokenKind::end ? "expression expected at the end of the script"
                                                               : "expression expected, found '" + token.text + "'");
}

// An operator applied to the operand after it, or a parenthesised expression.
long long ExpressionParser::nested_unary() {
  const Token token = peek();
  if (accept("-")) {
    long long negated = 0;
    const bool overflow = __builtin_sub_overflow(0LL, unary(), &negated);
    return checked(overflow, negated, token.origin);
  }
  if (accept("+")) return unary();
  if (accept("~")) return ~unary();
  if (accept("!")) return unary() == 0 ? 1 : 0;
  // Reached only for "(", because unary() calls this just for the five listed tokens, so the
  // result of accept is not needed.
  accept("(");
  const long long value = parse();
  if (!accept(")")) throw ScriptError(peek().origin, "missing )");
  return value;
}

// Macros are expanded first. The appended end token carries the directive's origin, so peek never
// runs past the vector and errors at the end point at the #if line. Tokens left over after a
// complete expression are an error.
long long evaluate_preprocessor_expression(const std::vector<Token>& tokens, const std::map<std::string, Macro>& macros,
                                           const Origin& origin) {
  std::vector<Token> expanded = expand_macros(tokens, macros);
  Token end;
  end.kind = TokenKind::end;
  end.origin = origin;
  expanded.push_back(end);
  std::size_t at = 0;
  const long long value = ExpressionParser(expanded, at, true).parse();
  if (expanded[at].kind != TokenKind::end) throw ScriptError(origin, "unexpected '" + expanded[at].text + "' in #if");
  return value;
}

}  // namespace vwin::rc
