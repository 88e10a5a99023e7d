// The resource compiler's file resources by type: RT_MANIFEST, a type given by number, and a named type.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "rc_lexer.h"
#include "rc_parser.h"
#include "rc_source.h"

namespace vwin::rc {
namespace {

namespace fs = std::filesystem;

// app.manifest holds a short known text, so each case can check that the resource data is the
// file's bytes unchanged.
class RcFileResourceTest : public ::testing::Test {
 protected:
  RcFileResourceTest() : folder_(fs::temp_directory_path() / ("vwin-rc-file-" + std::to_string(::getpid()))) {
    fs::create_directories(folder_);
    std::ofstream(folder_ / "app.manifest") << "<assembly/>";
  }
  ~RcFileResourceTest() override { fs::remove_all(folder_); }

  std::vector<CompiledResource> compile(const std::string& script) {
    // The default open mode truncates, so each case replaces the previous script.
    std::ofstream(folder_ / "test.rc") << script;
    PreprocessedScript source = preprocess(folder_ / "test.rc", {});
    return parse_script(tokenize(source), {}, source.dependencies);
  }

  fs::path folder_;
};

struct FileResourceCase {
  const char* name;
  const char* script;
  std::uint16_t type_id;
  const char16_t* type_name;
  std::uint16_t resource_id;
};

// The cases cover the symbolic RT_MANIFEST type, a #define as the resource name, and the plain
// type numbers 24 and 300. They also cover DISCARDABLE, which leaves the result unchanged, and an
// unknown word that becomes a named type with id 0. Numbered types carry an empty type name.
const FileResourceCase kFileResources[] = {
    {"Manifest", "2 RT_MANIFEST \"app.manifest\"\n", kTypeManifest, u"", 2},
    {"ManifestThroughADefine", "#define IDR_MANIFEST 1\nIDR_MANIFEST RT_MANIFEST \"app.manifest\"\n", kTypeManifest,
     u"", 1},
    {"NumberedType", "2 24 \"app.manifest\"\n", 24, u"", 2},
    {"NumberedTypeWithOptions", "7 300 DISCARDABLE \"app.manifest\"\n", 300, u"", 7},
    {"NamedType", "3 XMLFILE \"app.manifest\"\n", 0, u"XMLFILE", 3},
};

TEST_F(RcFileResourceTest, AFileResourceKeepsItsTypeAndTheFilesBytes) {
  for (const FileResourceCase& c : kFileResources) {
    SCOPED_TRACE(c.name);
    const auto resources = compile(c.script);
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].type.id, c.type_id);
    EXPECT_EQ(resources[0].type.name, c.type_name);
    EXPECT_EQ(resources[0].name.id, c.resource_id);
    EXPECT_EQ(std::string(resources[0].data.begin(), resources[0].data.end()), "<assembly/>");
  }
}

}  // namespace
}  // namespace vwin::rc
