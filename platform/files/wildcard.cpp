/*
 * Matches a file name against a wildcard pattern without regard to case. tokenize turns the
 * pattern into one token per character, and the token's kind depends on the character that follows
 * it. Matcher then tries those tokens against the name by recursing over pairs of token index and
 * name position. Each pair's answer is cached, so each pair is worked out at most once however
 * many stars the pattern holds.
 */
#include "files/wildcard.h"

#include <vector>

#include "base/base.h"

namespace vwin::files {
namespace {

enum class Kind { literal, star, star_to_last_dot, one_or_none, dot_or_end };

struct Token {
  Kind kind;
  char16_t c = 0;
};

// Literal tokens store their character upcased so that compute can compare them with the upcased
// name character. For example, "readme.*" gives six literals, then dot_or_end (because the dot is
// followed by '*'), then star.
std::vector<Token> tokenize(std::u16string_view pattern) {
  // The special case is taken before the loop, which would otherwise turn this dot into a
  // dot_or_end token between two stars.
  if (pattern == u"*.*") return {{Kind::star}};
  std::vector<Token> tokens;
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char16_t c = pattern[i];
    const char16_t next = i + 1 < pattern.size() ? pattern[i + 1] : u'\0';
    if (c == u'*')
      tokens.push_back({next == u'.' ? Kind::star_to_last_dot : Kind::star});
    else if (c == u'?')
      tokens.push_back({Kind::one_or_none});
    else if (c == u'.' && (next == u'?' || next == u'*' || next == u'\0'))
      tokens.push_back({Kind::dot_or_end});
    else
      tokens.push_back({Kind::literal, upcase(c)});
  }
  return tokens;
}

class Matcher {
 public:
  Matcher(std::vector<Token> tokens, std::u16string_view name)
      : tokens_(std::move(tokens)),
        name_(name),
        last_dot_(name.rfind(u'.')),
        memo_((tokens_.size() + 1) * (name.size() + 1), unknown) {}

  // The memo has one cell for each token index from 0 to size and each name position from 0 to
  // size, so the end of the tokens and the end of the name both have their own cells.
  bool match(std::size_t t, std::size_t i) {
    char& seen = memo_[t * (name_.size() + 1) + i];
    if (seen == unknown) seen = compute(t, i) ? yes : no;
    return seen == yes;
  }

 private:
  static constexpr char unknown = 0, yes = 1, no = 2;

  // Worked example: "readme.*" against "readme". The six literals consume every character.
  // dot_or_end is then at the end of the name and consumes nothing. The star matches the empty
  // rest, and reaching t == tokens_.size() with at_end true yields a match.
  bool compute(std::size_t t, std::size_t i) {
    const bool at_end = i == name_.size();
    if (t == tokens_.size()) return at_end;
    const Token& token = tokens_[t];
    switch (token.kind) {
      case Kind::literal:
        return !at_end && upcase(name_[i]) == token.c && match(t + 1, i + 1);
      case Kind::star:
        return match(t + 1, i) || (!at_end && match(t, i + 1));
      // A star before a dot may only consume characters ahead of the name's last dot. Against
      // "a.b.txt", last_dot_ is 3, so the star takes at most "a.b" and the literal ".txt" must
      // match from index 3.
      case Kind::star_to_last_dot:
        return match(t + 1, i) ||
               (!at_end && (last_dot_ == std::u16string_view::npos || i < last_dot_) && match(t, i + 1));
      case Kind::one_or_none:
        // '?' never consumes a dot, and at a dot it consumes nothing, so "a?.txt" also matches
        // "a.txt".
        return (at_end || name_[i] == u'.') ? match(t + 1, i) : match(t + 1, i + 1);
      case Kind::dot_or_end:
        return at_end ? match(t + 1, i) : (name_[i] == u'.' && match(t + 1, i + 1));
    }
    return false;
  }

  std::vector<Token> tokens_;
  std::u16string_view name_;
  // npos when the name has no dot, which leaves star_to_last_dot free to run to the end of the
  // name.
  std::size_t last_dot_;
  std::vector<char> memo_;
};

}  // namespace

bool matches_pattern(std::u16string_view pattern, std::u16string_view name) {
  return Matcher(tokenize(pattern), name).match(0, 0);
}

}  // namespace vwin::files
