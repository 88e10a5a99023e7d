// A resource script after preprocessing: its logical lines with the file and line each came from, and
// the macros its #define lines and included headers made.
#pragma once

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vwin::rc {

struct Origin {
  std::string file;
  int line = 0;
};

// A script error: reported as "file:line: error: message" and fails the build.
class ScriptError : public std::runtime_error {
 public:
  ScriptError(const Origin& origin, const std::string& message)
      : std::runtime_error(origin.file + ":" + std::to_string(origin.line) + ": error: " + message) {}
};

struct SourceLine {
  Origin origin;
  std::string text;
};

struct Macro {
  std::string value;
  Origin origin;
};

struct PreprocessedScript {
  std::vector<SourceLine> lines;
  std::map<std::string, Macro> macros;
  std::vector<std::filesystem::path> dependencies;  // every file read, for the build's dependency file
};

// Reads the script: comments removed, #include (headers contribute only their directives; the
// platform's own headers such as windows.h are known and skipped), #define / #undef, #if / #ifdef /
// #ifndef / #elif / #else / #endif with defined() and integer expressions; #pragma is ignored.
PreprocessedScript preprocess(const std::filesystem::path& script,
                              const std::vector<std::filesystem::path>& include_dirs);

}  // namespace vwin::rc
