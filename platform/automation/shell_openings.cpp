// The record is a UTF-8 text file in the machine's state folder, one opening a line, its fields
// separated by tabs (tabs, line ends and backslashes inside a field escaped). A line is written with a
// single append, so openings of processes running at once never mix.
#include "automation/shell_openings.h"

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/base.h"
#include "machine/machine.h"

namespace vwin::user {
namespace {

// Indexed by the OpenedKind value, so the order must match that enum. shell_openings maps names
// back to kinds by the same index.
constexpr const char* kKindNames[] = {"web", "program", "document", "folder"};

std::filesystem::path record_file() {
  return machine().state_dir() / "shell-opened.log";
}

// Escapes the UTF-8 bytes: a backslash becomes two backslashes, and tab, newline and carriage
// return become a backslash followed by t, n or r. A written field therefore never holds a
// separator or a line end.
std::string escaped(std::u16string_view field) {
  std::string out;
  for (char c : to_utf8(field)) {
    if (c == '\\' || c == '\t' || c == '\n' || c == '\r')
      out += c == '\\' ? "\\\\" : c == '\t' ? "\\t" : c == '\n' ? "\\n" : "\\r";
    else
      out += c;
  }
  return out;
}

std::vector<std::u16string> split_fields(const std::string& line) {
  std::vector<std::u16string> fields;
  std::string field;
  // The loop runs one past the end so the last field is pushed, which makes a line with n tabs
  // yield n+1 fields. A backslash ending the line is kept as itself, and an unknown escape such as
  // backslash-x yields x.
  for (std::size_t at = 0; at <= line.size(); ++at) {
    if (at == line.size() || line[at] == '\t') {
      fields.push_back(to_utf16(field));
      field.clear();
    } else if (line[at] == '\\' && at + 1 < line.size()) {
      const char next = line[++at];
      field += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
    } else {
      field += line[at];
    }
  }
  return fields;
}

std::string quoted_arguments(const std::vector<std::u16string>& arguments) {
  std::string out;
  for (const auto& argument : arguments) out += (out.empty() ? "\"" : " \"") + to_utf8(argument) + "\"";
  return out;
}

}  // namespace

std::string opened_kind_name(OpenedKind kind) {
  return kKindNames[static_cast<int>(kind)];
}

void store_shell_opening(const ShellOpening& opening) {
  std::string line = opened_kind_name(opening.kind) + "\t" + escaped(opening.verb) + "\t" + escaped(opening.target) +
                     "\t" + escaped(opening.directory);
  for (const auto& argument : opening.arguments) line += "\t" + escaped(argument);
  line += "\n";
  std::error_code ignored;
  std::filesystem::create_directories(record_file().parent_path(), ignored);
  // O_APPEND sends each write to the end of the file, so one write call per line keeps lines from
  // concurrent processes apart. Failures to open or write are ignored.
  const int fd = open(record_file().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
  if (fd >= 0) {
    (void)!write(fd, line.data(), line.size());
    close(fd);
  }
  std::string event = "shell opened " + to_utf8(opening.target);
  if (opening.kind == OpenedKind::program) event += " (started with [" + quoted_arguments(opening.arguments) + "])";
  log_event(event);
}

std::vector<ShellOpening> shell_openings() {
  std::vector<ShellOpening> openings;
  std::ifstream in(record_file());
  std::string line;
  while (std::getline(in, line)) {
    const auto fields = split_fields(line);
    // Lines with fewer than the four fixed fields are skipped. A kind name that matches none
    // leaves the opening's default kind.
    if (fields.size() < 4) continue;
    ShellOpening opening;
    for (int kind = 0; kind < 4; ++kind)
      if (to_utf16(kKindNames[kind]) == fields[0]) opening.kind = static_cast<OpenedKind>(kind);
    opening.verb = fields[1];
    opening.target = fields[2];
    opening.directory = fields[3];
    opening.arguments.assign(fields.begin() + 4, fields.end());
    openings.push_back(std::move(opening));
  }
  return openings;
}

}  // namespace vwin::user
