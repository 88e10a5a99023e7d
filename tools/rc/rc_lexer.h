// Tokens of resource script statements: names, numbers, strings (UTF-8 in the script, UTF-16 in the
// binary), and punctuation; names defined as macros are replaced by their values.
#pragma once

#include <string>
#include <vector>

#include "rc_source.h"

namespace vwin::rc {

enum class TokenKind { name, number, string, punct, end };

struct Token {
  TokenKind kind = TokenKind::end;
  std::string text;      // the name, the punctuation, or the string's UTF-8 contents
  long long number = 0;  // for numbers
  Origin origin;
};

std::vector<Token> tokenize(const PreprocessedScript& script);
// The tokens of one piece of text (a macro value or a #if expression).
std::vector<Token> tokenize_text(const std::string& text, const Origin& origin);

}  // namespace vwin::rc
