// The compiler's output: a C++ source that holds the resources' bytes and registers them for the module
// it is linked into (see ResourceEntry in user/user.h), and a dependency file for the build.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "rc_resources.h"

namespace vwin::rc {

std::string cpp_source(const std::vector<CompiledResource>& resources, const std::string& script_name);
std::string dependency_file(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs);

}  // namespace vwin::rc
