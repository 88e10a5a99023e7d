// Resource scripts through vwin-rc's stages: preprocessor, lexer, parser and the C++ it writes. A
// malformed script must end in a script error ("file:line: error: ..."), never in a crash or an
// exception of another kind. The script is a file in a private folder, as the compiler reads files.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "rc_lexer.h"
#include "rc_output.h"
#include "rc_parser.h"
#include "rc_source.h"

namespace {

namespace fs = std::filesystem;

const fs::path& script_folder() {
  static const fs::path folder = [] {
    std::string pattern = (fs::temp_directory_path() / "vwin-fuzz-rc-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] {
      std::error_code ignored;
      fs::remove_all(script_folder(), ignored);
    });
    return fs::path(pattern);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fs::path script = script_folder() / "fuzz.rc";
  {
    std::ofstream out(script, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }
  const std::vector<fs::path> include_dirs{script_folder()};
  try {
    vwin::rc::PreprocessedScript preprocessed = vwin::rc::preprocess(script, include_dirs);
    const auto tokens = vwin::rc::tokenize(preprocessed);
    const auto resources = vwin::rc::parse_script(tokens, include_dirs, preprocessed.dependencies);
    vwin::rc::cpp_source(resources, "fuzz.rc");
  } catch (const vwin::rc::ScriptError&) {
  }
  return 0;
}
