/*
 * Turns a resource script into its kept logical lines, its macros and the list of every file read.
 * run hands the top script to read_file, which strips comments, joins backslash-continued lines
 * and passes each logical line to handle_line. Lines starting with # go to directive; other lines
 * are kept only when their file supplies statements and the innermost condition is active. Every
 * nested read_file shares the conditions_ stack of open #if blocks and the reading_ chain of open
 * files. So an #if must close in the file that opened it, and self-inclusion or nesting past
 * kMaxIncludeDepth is refused.
 */
#include <algorithm>
#include <cctype>
#include <fstream>
#include <set>
#include <sstream>

#include "rc_expression.h"
#include "rc_lexer.h"
#include "rc_source.h"

namespace vwin::rc {
namespace {

namespace fs = std::filesystem;

// Headers of the platform whose constants the compiler knows already.
const std::set<std::string> kSystemHeaders = {"windows.h", "winres.h", "winresrc.h", "afxres.h",   "commctrl.h",
                                              "winuser.h", "winnt.h",  "winver.h",   "dlgs.h",     "richedit.h",
                                              "prsht.h",   "ntverp.h", "winuser.rh", "commctrl.rh"};

// Lower-cases byte by byte through unsigned char, because std::tolower is undefined for negative
// char values; used to compare extensions and header names without regard to case.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Carriage returns are stripped as well, since files are read in binary mode and CRLF endings
// leave them in; text of only blanks gives an empty string.
std::string trim(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// Removes comments, keeping string literals and line numbers; `in_block` carries /* */ across lines.
std::string strip_comments(const std::string& line, bool& in_block) {
  std::string out;
  bool in_string = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (in_block) {
      if (line.compare(i, 2, "*/") == 0) {
        in_block = false;
        ++i;
        out += ' ';
      }
      continue;
    }
    if (in_string) {
      out += line[i];
      if (line[i] == '"') in_string = false;
      continue;
    }
    if (line[i] == '"') in_string = true;
    if (line.compare(i, 2, "//") == 0) break;
    if (line.compare(i, 2, "/*") == 0) {
      in_block = true;
      ++i;
      continue;
    }
    out += line[i];
  }
  return out;
}

// Files may include files 32 deep.
constexpr std::size_t kMaxIncludeDepth = 32;

struct Condition {
  bool active;  // this branch is taken
  bool taken;   // some branch of this #if has been taken
  // Whether the enclosing region was active when this #if opened; an #elif or #else can only turn
  // on when it was, so a branch nested in skipped code stays off.
  bool parent_active;
};

class Preprocessor {
 public:
  explicit Preprocessor(std::vector<fs::path> include_dirs) : include_dirs_(std::move(include_dirs)) {}

  PreprocessedScript run(const fs::path& script) {
    read_file(script, true, Origin{script.string(), 0});
    return std::move(result_);
  }

 private:
  // Only the innermost entry is checked, since each entry's active already includes its parent's
  // state.
  bool active() const { return conditions_.empty() || conditions_.back().active; }

  void read_file(const fs::path& file, bool statements, const Origin& from) {
    std::error_code error;
    if (fs::is_directory(file, error)) throw ScriptError(from, file.string() + " is a folder, not a file");
    // The weakly canonical path is the file's identity, so two spellings of one file meet in the
    // self-inclusion check, which looks only at files still open; a header included twice in turn
    // is read twice.
    const fs::path identity = fs::weakly_canonical(file, error);
    if (std::find(reading_.begin(), reading_.end(), identity) != reading_.end())
      throw ScriptError(from, file.string() + " includes itself");
    // reading_ holds the files open above this one, with the top script checked at size 0, so at
    // most 32 files are open at once.
    if (reading_.size() >= kMaxIncludeDepth)
      throw ScriptError(from, "#include nested more than " + std::to_string(kMaxIncludeDepth) + " deep");
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ScriptError(from, "cannot read " + file.string());
    result_.dependencies.push_back(fs::absolute(file));
    reading_.push_back(identity);
    std::string line, pending;
    bool in_block = false;
    int number = 0, start = 0;
    // Conditions open at entry; the file must leave exactly as many, so an #if left open, or an
    // #endif closing one of the includer's, throws at the end.
    const std::size_t depth = conditions_.size();
    while (std::getline(in, line)) {
      ++number;
      if (number == 1 && line.rfind("\xEF\xBB\xBF", 0) == 0) line.erase(0, 3);
      std::string text = strip_comments(line, in_block);
      if (pending.empty()) start = number;
      // The backslash must be the last character after comments are stripped; it becomes a space
      // and the next line is appended.
      if (!text.empty() && text.back() == '\\') {
        pending += text.substr(0, text.size() - 1) + " ";
        continue;
      }
      text = pending + text;
      pending.clear();
      handle_line(Origin{file.string(), start}, text, file, statements);
    }
    if (conditions_.size() != depth) throw ScriptError(Origin{file.string(), number}, "#if without #endif");
    reading_.pop_back();
  }

  void handle_line(const Origin& origin, const std::string& text, const fs::path& file, bool statements) {
    const std::string line = trim(text);
    if (!line.empty() && line[0] == '#') {
      directive(origin, trim(line.substr(1)), file);
      return;
    }
    // Non-directive lines of headers and of inactive branches are dropped, but a header's #define
    // lines still reach result_.macros.
    if (statements && active() && !line.empty()) result_.lines.push_back(SourceLine{origin, line});
  }

  // Conditional directives are handled even in inactive regions so nesting stays balanced; all
  // others, #error included, take effect only when active, and an unknown name throws there.
  void directive(const Origin& origin, const std::string& line, const fs::path& file) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    std::string rest;
    std::getline(words, rest);
    rest = trim(rest);
    if (name == "if" || name == "ifdef" || name == "ifndef") return open_condition(origin, name, rest);
    if (name == "elif" || name == "else" || name == "endif") return next_branch(origin, name, rest);
    if (!active()) return;
    if (name == "include") return include(origin, rest, file);
    if (name == "define") return define(origin, rest);
    if (name == "undef") {
      result_.macros.erase(rest);
      return;
    }
    if (name == "pragma" || name == "error" || name == "line") {
      if (name == "error") throw ScriptError(origin, "#error " + rest);
      return;
    }
    throw ScriptError(origin, "unknown directive #" + name);
  }

  bool defined(const std::string& name) const { return result_.macros.count(name) > 0; }

  // Each defined X or defined(X) becomes a number token 1 or 0 before evaluation, so with FOO
  // defined, "defined(FOO) && BAR" is evaluated as "1 && BAR"; any nonzero result counts as true.
  bool evaluate_condition(const Origin& origin, const std::string& text) const {
    std::string expression;
    std::istringstream in(text);
    std::vector<Token> tokens = tokenize_text(text, origin);
    std::vector<Token> replaced;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
      if (tokens[i].kind == TokenKind::name && tokens[i].text == "defined") {
        std::size_t at = i + 1;
        const bool parens = at < tokens.size() && tokens[at].text == "(";
        if (parens) ++at;
        if (at >= tokens.size() || tokens[at].kind != TokenKind::name) throw ScriptError(origin, "bad defined()");
        Token value = tokens[at];
        value.kind = TokenKind::number;
        value.number = defined(tokens[at].text) ? 1 : 0;
        replaced.push_back(value);
        i = at + (parens ? 1 : 0);
        continue;
      }
      replaced.push_back(tokens[i]);
    }
    return evaluate_preprocessor_expression(replaced, result_.macros, origin) != 0;
  }

  // When the enclosing region is inactive the expression is not evaluated, so errors in it go
  // unreported, and the entry is pushed with active and taken false.
  void open_condition(const Origin& origin, const std::string& name, const std::string& rest) {
    const bool parent = active();
    bool value = false;
    if (parent) {
      if (name == "ifdef")
        value = defined(rest);
      else if (name == "ifndef")
        value = !defined(rest);
      else
        value = evaluate_condition(origin, rest);
    }
    conditions_.push_back(Condition{parent && value, parent && value, parent});
  }

  // For #if 0, #elif 1, #else: the #if leaves active and taken false, the #elif sets both true,
  // and the #else turns active off; once taken is set, && skips evaluating later #elif
  // expressions.
  void next_branch(const Origin& origin, const std::string& name, const std::string& rest) {
    if (conditions_.empty()) throw ScriptError(origin, "#" + name + " without #if");
    Condition& condition = conditions_.back();
    if (name == "endif") {
      conditions_.pop_back();
      return;
    }
    if (name == "else") {
      condition.active = condition.parent_active && !condition.taken;
    } else {
      condition.active = condition.parent_active && !condition.taken && evaluate_condition(origin, rest);
    }
    condition.taken = condition.taken || condition.active;
  }

  // The name is the leading run of letters, digits and underscores, and the value is the trimmed
  // rest: "ID 100" maps ID to "100" and "X (1)" maps X to "(1)". A repeated #define replaces the
  // earlier one.
  void define(const Origin& origin, const std::string& rest) {
    std::size_t end = 0;
    while (end < rest.size() && (std::isalnum(static_cast<unsigned char>(rest[end])) || rest[end] == '_')) ++end;
    if (end == 0) throw ScriptError(origin, "#define without a name");
    if (end < rest.size() && rest[end] == '(') throw ScriptError(origin, "macros with parameters are not supported");
    result_.macros[rest.substr(0, end)] = Macro{trim(rest.substr(end)), origin};
  }

  // A quoted name is looked up beside the including file first, then in each include folder in
  // order; the first candidate that exists is read.
  void include(const Origin& origin, const std::string& rest, const fs::path& file) {
    if (rest.size() < 2) throw ScriptError(origin, "bad #include");
    const bool quoted = rest.front() == '"';
    const std::string name = rest.substr(1, rest.find(quoted ? '"' : '>', 1) - 1);
    std::vector<fs::path> candidates;
    if (quoted) candidates.push_back(file.parent_path() / name);
    for (const fs::path& dir : include_dirs_) candidates.push_back(dir / name);
    for (const fs::path& candidate : candidates) {
      std::error_code error;
      if (!fs::exists(candidate, error)) continue;
      const std::string extension = lower(candidate.extension().string());
      // Only .rc, .rc2 and .dlg files, in any letter case, supply statements; any other file gives
      // only its directives.
      read_file(candidate, extension == ".rc" || extension == ".rc2" || extension == ".dlg", origin);
      return;
    }
    // Platform headers are skipped only when no candidate exists, matched on the lower-cased file
    // name, so "sdk/Windows.h" passes.
    if (kSystemHeaders.count(lower(fs::path(name).filename().string()))) return;
    throw ScriptError(origin, "cannot find included file " + name);
  }

  std::vector<fs::path> include_dirs_;
  std::vector<fs::path> reading_;  // the files being read, outermost first
  std::vector<Condition> conditions_;
  PreprocessedScript result_;
};

}  // namespace

PreprocessedScript preprocess(const fs::path& script, const std::vector<fs::path>& include_dirs) {
  return Preprocessor(include_dirs).run(script);
}

}  // namespace vwin::rc
