// pewrite: writes a small PE image with a version resource, for the package's stand-ins of other
// vendors' files.
//
//   pewrite OUTPUT [--kind exe|dll|sys] [--arch x86|x64] [--file-version A.B.C.D]
//                  [--product-version A.B.C.D] [--language 0409] [--code-page 1200]
//                  [--string NAME=VALUE]... [--no-version]
//
// The kind defaults to the output's extension (.exe, .sys, anything else a DLL), the architecture to
// x64, the product version to the file version. Unless given with --string, the string table's
// FileVersion and ProductVersion are the two versions in dotted form.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/base.h"
#include "pe_writer.h"

namespace {

// version in spec is created at the start of parse_arguments, before any option is applied, so
// apply_option can write language, code page and strings into it.
struct Options {
  std::string output;
  pewrite::ImageSpec spec;
  std::optional<pewrite::FourPartVersion> file_version;
  std::optional<pewrite::FourPartVersion> product_version;
  bool with_version = true;
};

int usage(const std::string& problem) {
  std::fprintf(stderr,
               "pewrite: %s\nusage: pewrite OUTPUT [--kind exe|dll|sys] [--arch x86|x64] [--file-version A.B.C.D]\n"
               "               [--product-version A.B.C.D] [--language 0409] [--code-page 1200]\n"
               "               [--string NAME=VALUE]... [--no-version]\n",
               problem.c_str());
  return 2;
}

pewrite::ImageKind kind_of_output(std::string_view output) {
  const auto dot = output.rfind('.');
  // The extension keeps its dot and is compared case-insensitively, so "DRV.SYS" gives a driver.
  // No dot, or any other extension, gives a DLL.
  const std::string extension = dot == std::string_view::npos ? "" : std::string(output.substr(dot));
  if (vwin::iequals_ascii(extension, ".exe")) return pewrite::ImageKind::exe;
  if (vwin::iequals_ascii(extension, ".sys")) return pewrite::ImageKind::driver;
  return pewrite::ImageKind::dll;
}

bool has_string(const pewrite::VersionInfo& info, std::u16string_view name) {
  // The name match ignores case, so a user's "fileversion" also suppresses the default FileVersion
  // string.
  for (const auto& entry : info.strings)
    if (vwin::iequals(entry.first, name)) return true;
  return false;
}

std::optional<std::uint16_t> parse_number(const std::string& text, int base) {
  char* end = nullptr;
  const unsigned long value = std::strtoul(text.c_str(), &end, base);
  // This rejects empty text, trailing characters and values above 0xFFFF. For example, "0409" in
  // base 16 gives 1033, and "1200" in base 10 gives 1200.
  if (text.empty() || *end || value > 0xFFFF) return std::nullopt;
  return static_cast<std::uint16_t>(value);
}

// Applies one option and its value; false when either is not understood.
bool apply_option(Options& options, std::string_view name, const std::string& value) {
  pewrite::VersionInfo& info = *options.spec.version;
  if (name == "--kind") {
    if (value != "exe" && value != "dll" && value != "sys") return false;
    options.spec.kind = value == "exe"   ? pewrite::ImageKind::exe
                        : value == "dll" ? pewrite::ImageKind::dll
                                         : pewrite::ImageKind::driver;
    return true;
  }
  if (name == "--arch") {
    if (value != "x86" && value != "x64") return false;
    options.spec.machine = value == "x86" ? pewrite::Machine::x86 : pewrite::Machine::x64;
    return true;
  }
  // An unparsable version leaves the optional empty and returns false, which fails the whole
  // parse.
  if (name == "--file-version") return (options.file_version = pewrite::parse_version(value)).has_value();
  if (name == "--product-version") return (options.product_version = pewrite::parse_version(value)).has_value();
  if (name == "--language" || name == "--code-page") {
    const auto number = parse_number(value, name == "--language" ? 16 : 10);
    // The conditional picks which field receives the number.
    if (number) (name == "--language" ? info.language : info.code_page) = *number;
    return number.has_value();
  }
  // Anything not matched above is accepted only as --string with a non-empty name before the first
  // '='. The value keeps any later '=': "Comments=a=b" gives the name Comments and the value
  // "a=b".
  const auto equals = value.find('=');
  if (name != "--string" || equals == std::string::npos || equals == 0) return false;
  info.strings.emplace_back(vwin::to_utf16(value.substr(0, equals)), vwin::to_utf16(value.substr(equals + 1)));
  return true;
}

bool parse_arguments(int argc, char** argv, Options& options, std::string& problem) {
  options.spec.version.emplace();
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // --no-version is the only option that takes no value.
    if (argument == "--no-version") {
      options.with_version = false;
    } else if (argument.starts_with("--")) {
      // Every other "--" argument takes the next argument as its value, even one that starts with
      // "--".
      if (i + 1 >= argc) {
        problem = "missing value for " + std::string(argument);
        return false;
      }
      const std::string value = argv[++i];
      if (!apply_option(options, argument, value)) {
        problem = "bad option " + std::string(argument) + " " + value;
        return false;
      }
    } else if (options.output.empty()) {
      // Setting the kind here overrides a --kind given earlier; a --kind given after the output
      // wins.
      options.output = argument;
      options.spec.kind = kind_of_output(argument);
    } else {
      problem = "more than one output";
      return false;
    }
  }
  // Success is signalled by problem staying empty.
  if (options.output.empty()) problem = "no output file";
  return problem.empty();
}

// Fills in the versions and their default strings.
bool complete_version(Options& options, std::string& problem) {
  // --no-version drops the version resource even when versions or strings were given.
  if (!options.with_version) {
    options.spec.version.reset();
    return true;
  }
  if (!options.file_version) {
    problem = "--file-version is required (or --no-version)";
    return false;
  }
  pewrite::VersionInfo& info = *options.spec.version;
  info.file_version = *options.file_version;
  // The product version defaults to the file version.
  info.product_version = options.product_version.value_or(info.file_version);
  // Default strings are appended only after the user's own strings and only when no string of that
  // name exists.
  if (!has_string(info, u"FileVersion"))
    info.strings.emplace_back(u"FileVersion", vwin::to_utf16(pewrite::format_version(info.file_version)));
  if (!has_string(info, u"ProductVersion"))
    info.strings.emplace_back(u"ProductVersion", vwin::to_utf16(pewrite::format_version(info.product_version)));
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  std::string problem;
  // complete_version runs only after parsing succeeds. A failure in either one ends with usage and
  // exit code 2, and a failure to write ends with exit code 1.
  if (!parse_arguments(argc, argv, options, problem) || !complete_version(options, problem)) return usage(problem);
  std::string error;
  if (!pewrite::write_image(options.output, options.spec, error)) {
    std::fprintf(stderr, "pewrite: %s\n", error.c_str());
    return 1;
  }
  return 0;
}
