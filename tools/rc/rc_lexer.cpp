/*
 * Turns preprocessed resource-script lines into tokens: names, numbers, strings and punctuation.
 * Each line is lexed on its own, and names that are macros are then replaced by the lexed tokens
 * of their values, recursively. tokenize appends one end token carrying the last line's origin, so
 * a consumer peeking ahead always finds a final token. tokenize_text lexes without macro
 * replacement. expand_macros replaces macros in tokens already lexed, starting from an empty chain
 * of active macros.
 */
#include "rc_lexer.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "rc_expression.h"

namespace vwin::rc {
namespace {

// Checked against the two characters at the current position; any other punctuation becomes a
// one-character token, so "<=" is one token while "=<" is two.
const char* const kTwoCharPunct[] = {"==", "!=", "<=", ">=", "&&", "||", "<<", ">>"};

bool is_name_start(char c) {
  return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
// A dot is part of a name, so an unquoted file.bmp lexes as one name; a leading digit is lexed as
// a number instead.
bool is_name_char(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.';
}

// Encodes a value as one to three UTF-8 bytes; the only caller passes at most four hex digits, so
// values stay below 0x10000 and three bytes suffice, e.g. 0xE9 becomes C3 A9.
void append_utf8(std::string& out, unsigned value) {
  if (value < 0x80) {
    out += static_cast<char>(value);
  } else if (value < 0x800) {
    out += static_cast<char>(0xC0 | (value >> 6));
    out += static_cast<char>(0x80 | (value & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (value >> 12));
    out += static_cast<char>(0x80 | ((value >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (value & 0x3F));
  }
}

// A string literal starting at the opening quote; "" stands for one quote, as in the compiler.
std::size_t read_string(const std::string& text, std::size_t at, const Origin& origin, std::string& out) {
  // Starts just past the opening quote and returns the index after the closing one; each call sees
  // a single line, so reaching the line's end first throws.
  for (++at; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '"') {
      if (at + 1 < text.size() && text[at + 1] == '"') {
        out += '"';
        ++at;
        continue;
      }
      return at + 1;
    }
    // A backslash that is the line's last character is kept as it stands.
    if (c != '\\' || at + 1 >= text.size()) {
      out += c;
      continue;
    }
    const char next = text[++at];
    switch (next) {
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case 'a':
        out += '\x08';
        break;
      case '0':
        out += '\0';
        break;
      case 'x': {
        unsigned value = 0;
        int digits = 0;
        // Reads up to four hex digits after \x, one at a time, e.g. \x41 appends A; a \x with no
        // digit appends a zero byte.
        while (digits < 4 && at + 1 < text.size() && std::isxdigit(static_cast<unsigned char>(text[at + 1]))) {
          value = value * 16 + static_cast<unsigned>(std::stoi(std::string(1, text[++at]), nullptr, 16));
          ++digits;
        }
        append_utf8(out, value);
        break;
      }
      default:
        out += next;
        break;
    }
  }
  throw ScriptError(origin, "string without its closing quote");
}

std::size_t read_number(const std::string& text, std::size_t at, Token& token) {
  std::size_t end = at;
  int base = 10;
  // A 0x or 0X prefix switches to base 16 and the digit scan starts after it; a prefix with no
  // digits throws "bad number".
  if (text.compare(at, 2, "0x") == 0 || text.compare(at, 2, "0X") == 0) {
    base = 16;
    end += 2;
  }
  const std::size_t digits = end;
  // In base 10 the scan stops at the first non-decimal character, so 12AB lexes as the number 12
  // followed by the name AB.
  while (end < text.size() && std::isxdigit(static_cast<unsigned char>(text[end])) &&
         (base == 16 || std::isdigit(static_cast<unsigned char>(text[end]))))
    ++end;
  if (end == digits) throw ScriptError(token.origin, "bad number");
  token.kind = TokenKind::number;
  unsigned long long value = 0;
  const auto parsed = std::from_chars(text.data() + digits, text.data() + end, value, base);
  // from_chars fails on values above 2^64 - 1, which are rejected rather than wrapped.
  if (parsed.ec != std::errc()) throw ScriptError(token.origin, "number too large: " + text.substr(at, end - at));
  token.number = static_cast<long long>(value);  // 64-bit two's complement, as 0xFFFFFFFFFFFFFFFF is -1
  token.text = text.substr(at, end - at);
  while (end < text.size() && (text[end] == 'L' || text[end] == 'l' || text[end] == 'U' || text[end] == 'u')) ++end;
  return end;
}

void lex_line(const std::string& text, const Origin& origin, std::vector<Token>& out) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char c = text[at];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
      continue;
    }
    Token token;
    token.origin = origin;
    // An L directly before a quote marks a wide string; the L is skipped and the string is read
    // like any other.
    if (c == '"' || (c == 'L' && at + 1 < text.size() && text[at + 1] == '"')) {
      token.kind = TokenKind::string;
      at = read_string(text, c == 'L' ? at + 1 : at, origin, token.text);
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      at = read_number(text, at, token);
    } else if (is_name_start(c)) {
      const std::size_t start = at;
      while (at < text.size() && is_name_char(text[at])) ++at;
      token.kind = TokenKind::name;
      token.text = text.substr(start, at - start);
    } else {
      token.kind = TokenKind::punct;
      token.text = std::string(1, c);
      // Keeps the one-character token unless a listed pair starts here.
      for (const char* pair : kTwoCharPunct)
        if (text.compare(at, 2, pair) == 0) token.text = pair;
      at += token.text.size();
    }
    out.push_back(std::move(token));
  }
}

// A macro may name macros 64 deep, and one logical line may grow to 65,536 tokens: enough for any
// script, while macros that double at every level stop with an error instead of taking all memory.
constexpr std::size_t kMaxMacroDepth = 64;
constexpr std::size_t kMaxExpandedTokens = 65536;

// Replaces names that are macros by their values, recursively, with the use's origin.
void expand(const std::vector<Token>& tokens, const std::map<std::string, Macro>& macros,
            std::vector<std::string>& active, std::vector<Token>& out) {
  for (const Token& token : tokens) {
    // out is shared by every recursion level, so this counts the whole expanded line; it is
    // checked before each token is added.
    if (out.size() >= kMaxExpandedTokens)
      throw ScriptError(token.origin, "macro expansion longer than " + std::to_string(kMaxExpandedTokens) + " tokens");
    auto macro = token.kind == TokenKind::name ? macros.find(token.text) : macros.end();
    // A macro already being expanded further up stays a plain name, so a macro A whose value is
    // A+1 yields the tokens A, +, 1 once instead of looping.
    const bool recursive = macro != macros.end() && std::find(active.begin(), active.end(), token.text) != active.end();
    if (macro == macros.end() || recursive) {
      out.push_back(token);
      continue;
    }
    if (active.size() >= kMaxMacroDepth)
      throw ScriptError(token.origin, "macros nested more than " + std::to_string(kMaxMacroDepth) + " deep");
    std::vector<Token> value;
    // The value is lexed again at each use with the use's origin, so errors inside it point at the
    // line that used the macro.
    lex_line(macro->second.value, token.origin, value);
    // active holds the chain of macros being expanded; popping after the call lets later uses of
    // the same macro on the line expand normally.
    active.push_back(token.text);
    expand(value, macros, active, out);
    active.pop_back();
  }
}

}  // namespace

std::vector<Token> tokenize(const PreprocessedScript& script) {
  std::vector<Token> tokens;
  // Each line starts with an empty chain of active macros and its own expansion limit.
  for (const SourceLine& line : script.lines) {
    std::vector<Token> raw;
    lex_line(line.text, line.origin, raw);
    std::vector<std::string> active;
    std::vector<Token> expanded;
    expand(raw, script.macros, active, expanded);
    tokens.insert(tokens.end(), std::make_move_iterator(expanded.begin()), std::make_move_iterator(expanded.end()));
  }
  Token end;
  end.kind = TokenKind::end;
  // With no lines the end token gets a default origin.
  end.origin = script.lines.empty() ? Origin{} : script.lines.back().origin;
  tokens.push_back(end);
  return tokens;
}

std::vector<Token> tokenize_text(const std::string& text, const Origin& origin) {
  std::vector<Token> tokens;
  lex_line(text, origin, tokens);
  return tokens;
}

std::vector<Token> expand_macros(const std::vector<Token>& tokens, const std::map<std::string, Macro>& macros) {
  std::vector<Token> out;
  std::vector<std::string> active;
  expand(tokens, macros, active, out);
  return out;
}

}  // namespace vwin::rc
