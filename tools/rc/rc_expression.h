// Integer expressions of resource scripts: numbers, known symbols (the platform's style and id
// constants), parentheses, unary - ~ !, and the binary operators * / + - << >> & | == != < > <= >= && ||.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "rc_lexer.h"

namespace vwin::rc {

// The value of a constant the platform's headers define (WS_CHILD, IDOK, ...); nullopt if unknown.
std::optional<long long> known_symbol(const std::string& name);

std::vector<Token> expand_macros(const std::vector<Token>& tokens, const std::map<std::string, Macro>& macros);

// A #if expression: macros expanded, unknown names count as 0.
long long evaluate_preprocessor_expression(const std::vector<Token>& tokens, const std::map<std::string, Macro>& macros,
                                           const Origin& origin);

// Parses an expression from tokens[at...], stopping at a token it cannot continue with (a comma, NOT,
// a keyword). Unknown names are errors.
class ExpressionParser {
 public:
  ExpressionParser(const std::vector<Token>& tokens, std::size_t& at, bool unknown_is_zero = false)
      : tokens_(tokens), at_(at), unknown_is_zero_(unknown_is_zero) {}
  long long parse();
  // An operand without binary operators at its top: for style lists, where "|" separates terms.
  long long parse_additive();

 private:
  const Token& peek() const { return tokens_[at_]; }
  bool accept(const char* punct);
  long long binary(int level);
  long long unary();
  long long nested_unary();

  const std::vector<Token>& tokens_;
  std::size_t& at_;
  bool unknown_is_zero_;
  int nesting_ = 0;
};

}  // namespace vwin::rc
