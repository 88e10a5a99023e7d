// vwin-rc: compiles a resource script into a C++ source that links the resources into a program or library.
//   vwin-rc [-I DIR]... [--depfile FILE] -o OUTPUT.cpp SCRIPT.rc
// A script error is reported as "file:line: error: message" and the exit code is 1.
#include <fstream>
#include <iostream>

#include "rc_lexer.h"
#include "rc_output.h"
#include "rc_parser.h"
#include "rc_source.h"

namespace {

namespace fs = std::filesystem;

// Filled by parse_options. output and script are required, include_dirs keeps the command-line
// order, and an empty depfile means no depfile is written.
struct Options {
  std::vector<fs::path> include_dirs;
  fs::path output;
  fs::path depfile;
  fs::path script;
};

// Accepts "-I DIR" or "-IDIR", "-o FILE", "--depfile FILE" and one script path. An option with no
// value after it, a second path or any other dash argument fails, as does a missing -o or script.
bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (arg == "-I" && has_value) {
      options.include_dirs.emplace_back(argv[++i]);
    } else if (arg.rfind("-I", 0) == 0 && arg.size() > 2) {
      options.include_dirs.emplace_back(arg.substr(2));
    } else if (arg == "-o" && has_value) {
      options.output = argv[++i];
    } else if (arg == "--depfile" && has_value) {
      options.depfile = argv[++i];
    } else if (!arg.empty() && arg[0] != '-' && options.script.empty()) {
      options.script = arg;
    } else {
      return false;
    }
  }
  return !options.output.empty() && !options.script.empty();
}

// Truncates any existing file; returns false when opening or writing fails.
bool write_file(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::cerr << "usage: vwin-rc [-I DIR]... [--depfile FILE] -o OUTPUT.cpp SCRIPT.rc\n";
    return 2;
  }
  // The dependencies gathered while preprocessing go on to parse_script and then into the depfile.
  // The depfile is written only after the C++ source has been written.
  try {
    vwin::rc::PreprocessedScript script = vwin::rc::preprocess(options.script, options.include_dirs);
    const auto tokens = vwin::rc::tokenize(script);
    const auto resources = vwin::rc::parse_script(tokens, options.include_dirs, script.dependencies);
    if (!write_file(options.output, vwin::rc::cpp_source(resources, options.script.filename().string()))) {
      std::cerr << "vwin-rc: cannot write " << options.output << "\n";
      return 1;
    }
    if (!options.depfile.empty() &&
        !write_file(options.depfile, vwin::rc::dependency_file(options.output, script.dependencies))) {
      std::cerr << "vwin-rc: cannot write " << options.depfile << "\n";
      return 1;
    }
  } catch (const vwin::rc::ScriptError& error) {
    std::cerr << error.what() << "\n";
    return 1;
  } catch (const std::exception& error) {
    std::cerr << "vwin-rc: " << options.script.string() << ": " << error.what() << "\n";
    return 1;
  }
  return 0;
}
