#include "rc_output.h"

#include <iomanip>
#include <sstream>

namespace vwin::rc {
namespace {

std::string u16_literal(const std::u16string& text) {
  std::ostringstream out;
  out << "u\"";
  for (char16_t c : text) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\' && c != '?')
      out << static_cast<char>(c);
    else
      out << "\\u" << std::hex << std::setw(4) << std::setfill('0') << static_cast<unsigned>(c) << std::dec;
  }
  out << "\"";
  return out.str();
}

void write_bytes(std::ostringstream& out, const Bytes& data) {
  for (std::size_t i = 0; i < data.size(); ++i) {
    if (i % 16 == 0) out << "\n   ";
    out << " 0x" << std::hex << std::setw(2) << std::setfill('0') << static_cast<unsigned>(data[i]) << std::dec << ",";
  }
  if (data.empty()) out << " 0";
}

void write_name(std::ostringstream& out, const ResourceName& name) {
  if (name.id)
    out << name.id << ", nullptr";
  else
    out << "0, " << u16_literal(name.name);
}

std::string make_escaped(const std::filesystem::path& path) {
  std::string out;
  for (char c : path.string()) {
    if (c == ' ') out += '\\';
    out += c;
  }
  return out;
}

}  // namespace

std::string cpp_source(const std::vector<CompiledResource>& resources, const std::string& script_name) {
  std::ostringstream out;
  out << "// The resources of " << script_name << ", compiled by vwin-rc. Generated; do not edit.\n"
      << "#include \"user/user.h\"\n\nnamespace {\n\n";
  for (std::size_t i = 0; i < resources.size(); ++i) {
    out << "alignas(4) const unsigned char kData" << i << "[] = {";
    write_bytes(out, resources[i].data);
    out << "\n};\n\n";
  }
  out << "const vwin::user::ResourceEntry kEntries[] = {\n";
  for (std::size_t i = 0; i < resources.size(); ++i) {
    const CompiledResource& resource = resources[i];
    out << "    {";
    write_name(out, resource.type);
    out << ", ";
    write_name(out, resource.name);
    out << ", 0x" << std::hex << std::setw(4) << std::setfill('0') << resource.language << std::dec << ", kData" << i
        << ", " << resource.data.size() << "},\n";
  }
  if (resources.empty()) out << "    {0, nullptr, 0, nullptr, 0, nullptr, 0},\n";
  out << "};\n\n"
      << "struct Registration {\n"
      << "  Registration() { vwin::user::register_module_resources(kEntries, kEntries, " << resources.size() << "); }\n"
      << "  ~Registration() { vwin::user::unregister_module_resources(kEntries); }\n"
      << "};\n\n"
      << "const Registration kRegistration;\n\n"
      << "}  // namespace\n";
  return out.str();
}

std::string dependency_file(const std::filesystem::path& output, const std::vector<std::filesystem::path>& inputs) {
  std::ostringstream out;
  out << make_escaped(output) << ":";
  for (const auto& input : inputs) out << " \\\n  " << make_escaped(input);
  out << "\n";
  return out.str();
}

}  // namespace vwin::rc
