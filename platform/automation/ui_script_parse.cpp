// Reading UI scripts: words and "quoted strings" (with \" \\ \n \t escapes), # comments, and a check of
// every line's verb and number of arguments before anything runs.
#include <map>
#include <sstream>

#include "automation/ui_script.h"
#include "base/read_file.h"

namespace vwin::user {
namespace {

// Smallest and largest number of arguments a verb or expectation takes, both inclusive.
struct Arity {
  std::size_t min;
  std::size_t max;
};

// Every verb a script line may start with, with its argument range; a verb missing here fails the
// check as an unknown action. For expect, the range counts the expectation's name as well, which
// is why its 64 is one above the largest range in kExpectations.
const std::map<std::string, Arity> kVerbs = {
    {"window", {1, 1}}, {"wait", {1, 3}},       {"click", {1, 3}},         {"dblclick", {1, 3}}, {"hover", {1, 3}},
    {"type", {1, 2}},   {"key", {1, 32}},       {"hold", {1, 1}},          {"release", {1, 1}},  {"select", {2, 3}},
    {"check", {1, 1}},  {"uncheck", {1, 1}},    {"indeterminate", {1, 1}}, {"sysmenu", {1, 1}},  {"close", {0, 0}},
    {"answer", {1, 3}}, {"screenshot", {1, 2}}, {"dump", {0, 1}},          {"echo", {1, 1}},     {"expect", {1, 64}},
    {"tab", {1, 1}},    {"slide", {2, 2}},      {"rightclick", {1, 3}},    {"menu", {1, 1}},
};

// The words that may follow expect, with ranges that leave the name itself out: "expect text 1001
// Hello" has two arguments after text.
const std::map<std::string, Arity> kExpectations = {
    {"window", {1, 1}},        {"no", {1, 2}},      {"text", {2, 2}},     {"checked", {1, 1}},   {"unchecked", {1, 1}},
    {"indeterminate", {1, 1}}, {"enabled", {1, 1}}, {"disabled", {1, 1}}, {"visible", {1, 1}},   {"hidden", {1, 1}},
    {"focus", {1, 1}},         {"items", {1, 63}},  {"count", {2, 2}},    {"selected", {2, 63}}, {"messagebox", {2, 2}},
    {"shell", {2, 63}},
};

// Cuts a line into words: the first unquoted word goes to verb, and every later word goes to args,
// with quoted recording whether it came in quotes. Blank lines and comment-only lines leave verb
// empty.
bool split(const std::string& line, ScriptCommand& command, std::string& problem) {
  std::size_t at = 0;
  bool first = true;
  while (at < line.size()) {
    if (line[at] == ' ' || line[at] == '\t' || line[at] == '\r') {
      ++at;
      continue;
    }
    // A # starts a comment only where a word would begin; inside a quoted string or an unquoted
    // word it is kept as text.
    if (line[at] == '#') break;
    std::string word;
    const bool quoted = line[at] == '"';
    if (quoted) {
      for (++at; at < line.size() && line[at] != '"'; ++at) {
        if (line[at] == '\\' && at + 1 < line.size()) {
          const char next = line[++at];
          word += next == 'n' ? '\n' : next == 't' ? '\t' : next;
        } else {
          word += line[at];
        }
      }
      if (at >= line.size()) {
        problem = "string without its closing quote";
        return false;
      }
      ++at;
    } else {
      while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r') word += line[at++];
    }
    // A quoted first word never becomes the verb.
    if (first && !quoted) {
      command.verb = word;
      first = false;
    } else {
      command.args.push_back(word);
      command.quoted.push_back(quoted);
    }
  }
  return true;
}

// "answer BUTTON", "answer file PATH|cancel [TYPE]", "answer folder PATH|cancel".
bool check_answer(const ScriptCommand& command, std::string& problem) {
  // Only an unquoted file or folder chooses the dialog form; a quoted "file" is a one-word button
  // answer. args[0] exists because kVerbs gives answer at least one argument.
  const bool file = command.args[0] == "file" && !command.quoted[0];
  const bool folder = command.args[0] == "folder" && !command.quoted[0];
  const std::size_t count = command.args.size();
  // Example: "answer file cancel" has a count of 2 and passes; "answer folder a b" has 3 and
  // fails.
  if (file && (count < 2 || count > 3)) problem = "'answer file' takes a path or cancel, and a file type";
  if (folder && count != 2) problem = "'answer folder' takes a path or cancel";
  if (!file && !folder && count != 1) problem = "'answer' takes one message box answer";
  return problem.empty();
}

// Checks the verb, then its argument count, then the form of answer or expect; the first failing
// check sets problem and returns false.
bool check_arity(const ScriptCommand& command, std::string& problem) {
  auto verb = kVerbs.find(command.verb);
  if (verb == kVerbs.end()) {
    problem = "unknown action '" + command.verb + "'";
    return false;
  }
  if (command.args.size() < verb->second.min || command.args.size() > verb->second.max) {
    problem = "wrong number of arguments for '" + command.verb + "'";
    return false;
  }
  if (command.verb == "answer") return check_answer(command, problem);
  if (command.verb != "expect") return true;
  auto kind = kExpectations.find(command.args[0]);
  if (kind == kExpectations.end()) {
    problem = "unknown expectation '" + command.args[0] + "'";
    return false;
  }
  // rest leaves out the expectation's name, which args[0] always holds since expect takes at least
  // one argument.
  const std::size_t rest = command.args.size() - 1;
  if (rest < kind->second.min || rest > kind->second.max) {
    problem = "wrong number of arguments for 'expect " + command.args[0] + "'";
    return false;
  }
  return true;
}

}  // namespace

// Lines are numbered from 1, and blank or comment lines still count, so a command's line and any
// error point at the file's own line. The first bad line stops the parse with "file:line: problem"
// in error; otherwise each line with a verb becomes a command, in order.
std::optional<UiScript> parse_ui_script(const std::string& text, const std::string& file_name,
                                        const std::filesystem::path& folder, std::string& error) {
  UiScript script{file_name, folder, {}};
  std::istringstream in(text);
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    ScriptCommand command;
    command.line = number;
    std::string problem;
    if (!split(line, command, problem) || (!command.verb.empty() && !check_arity(command, problem))) {
      error = file_name + ":" + std::to_string(number) + ": " + problem;
      return std::nullopt;
    }
    if (!command.verb.empty()) script.commands.push_back(std::move(command));
  }
  return script;
}

// A file that cannot be read gives its own error text; otherwise the script's folder is the
// absolute folder holding the file.
std::optional<UiScript> load_ui_script(const std::filesystem::path& file, std::string& error) {
  std::string text;
  if (const int failure = read_whole_file(file, text); failure != 0) {
    error = file.string() + ": cannot read the script: " + read_error_text(failure);
    return std::nullopt;
  }
  return parse_ui_script(text, file.string(), std::filesystem::absolute(file).parent_path(), error);
}

}  // namespace vwin::user
