// A reader for the part of assembly manifests that activation contexts use: the root assembly element,
// its assemblyIdentity, and the identities of its dependentAssembly elements. Elements may carry a
// namespace prefix (asmv1:assembly); comments, processing instructions and CDATA are skipped.
#include <optional>
#include <string>
#include <string_view>

#include "base/base.h"
#include "loader/activation_context.h"

namespace vwin::loader {
namespace {

struct Tag {
  std::string name;  // local name, without a namespace prefix
  // This is the raw text after the name, including its leading whitespace; attribute() parses it
  // only when a value is asked for.
  std::string attributes;
  bool closing = false;
  bool self_closing = false;
};

// UTF-16LE is recognised only by an FF FE mark, and an odd trailing byte is dropped. All other
// input is taken as UTF-8 after any EF BB BF prefix is removed.
std::string manifest_text(std::span<const std::uint8_t> bytes) {
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE) {
    std::u16string wide;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2)
      wide.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    return to_utf8(wide);
  }
  std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return std::string(text);
}

// For example, "asmv1:assembly" gives "assembly", and a name without a colon is returned
// unchanged.
std::string_view local_name(std::string_view name) {
  const auto colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// The next tag at or after `at`, skipping markup that is no element; nullopt at the end or on broken markup.
std::optional<Tag> next_tag(const std::string& text, std::size_t& at) {
  for (;;) {
    const auto open = text.find('<', at);
    if (open == std::string::npos) return std::nullopt;
    const std::string_view rest = std::string_view(text).substr(open);
    // The "<!--" and "<![CDATA[" prefixes are tested before the general "<!", which also matches
    // both of them; other "<!" declarations are skipped up to the next '>'.
    const char* skip_to = rest.starts_with("<!--")        ? "-->"
                          : rest.starts_with("<![CDATA[") ? "]]>"
                          : rest.starts_with("<?")        ? "?>"
                          : rest.starts_with("<!")        ? ">"
                                                          : nullptr;
    if (skip_to) {
      const auto end = text.find(skip_to, open);
      if (end == std::string::npos) return std::nullopt;
      at = end + std::string_view(skip_to).size();
      continue;
    }
    const auto close = text.find('>', open);
    if (close == std::string::npos) return std::nullopt;
    std::string_view body = std::string_view(text).substr(open + 1, close - open - 1);
    at = close + 1;
    Tag tag;
    tag.closing = body.starts_with('/');
    if (tag.closing) body.remove_prefix(1);
    // The closing slash is stripped first, so "<x/>" is self-closing and "</x>" is closing.
    tag.self_closing = body.ends_with('/');
    if (tag.self_closing) body.remove_suffix(1);
    // The name ends at the first whitespace; for "assemblyIdentity name='a'", the name is
    // assemblyIdentity and the attributes are " name='a'".
    const auto name_end = body.find_first_of(" \t\r\n");
    tag.name = std::string(local_name(body.substr(0, name_end)));
    if (name_end != std::string_view::npos) tag.attributes = std::string(body.substr(name_end));
    return tag;
  }
}

// A missing attribute and a malformed one both return an empty string. Looking up version in "
// name=\"A\" version='1.0'" skips name, moves past A's closing quote, and returns 1.0.
std::string attribute(const std::string& attributes, std::string_view name) {
  std::size_t at = 0;
  while (at < attributes.size()) {
    const auto equals = attributes.find('=', at);
    if (equals == std::string::npos) return {};
    std::string_view key = std::string_view(attributes).substr(at, equals - at);
    while (!key.empty() && std::string_view(" \t\r\n").find(key.front()) != std::string_view::npos)
      key.remove_prefix(1);
    while (!key.empty() && std::string_view(" \t\r\n").find(key.back()) != std::string_view::npos) key.remove_suffix(1);
    const auto quote = attributes.find_first_of("\"'", equals);
    if (quote == std::string::npos) return {};
    const auto end = attributes.find(attributes[quote], quote + 1);
    if (end == std::string::npos) return {};
    // Keys are compared without regard to ASCII case, and values are returned exactly as written.
    if (iequals_ascii(key, name)) return attributes.substr(quote + 1, end - quote - 1);
    at = end + 1;
  }
  return {};
}

AssemblyIdentity identity_of(const Tag& tag) {
  const std::string& a = tag.attributes;
  return {attribute(a, "name"),           attribute(a, "version"),
          attribute(a, "type"),           attribute(a, "processorArchitecture"),
          attribute(a, "publicKeyToken"), attribute(a, "language")};
}

}  // namespace

std::optional<AssemblyManifest> parse_assembly_manifest(std::span<const std::uint8_t> bytes) {
  const std::string text = manifest_text(bytes);
  std::size_t at = 0;
  const auto root = next_tag(text, at);
  // The first element must be an opening assembly tag, with any prefix.
  if (!root || root->closing || root->name != "assembly") return std::nullopt;
  AssemblyManifest manifest;
  // This holds the depth at which the enclosing dependentAssembly opened, and 0 outside one.
  int dependent_depth = 0;  // inside a dependentAssembly element
  // depth counts the open elements, and the loop ends when the root closes; a self-closing root
  // gives an empty manifest.
  int depth = root->self_closing ? 0 : 1;
  while (depth > 0) {
    const auto tag = next_tag(text, at);
    // Running out of tags before the root closes rejects the whole manifest.
    if (!tag) return std::nullopt;
    if (tag->closing) {
      --depth;
      // Closing names are not matched against opening ones; only the count matters.
      if (tag->name == "dependentAssembly") dependent_depth = 0;
      continue;
    }
    // An assemblyIdentity anywhere inside a dependentAssembly becomes a dependency, one directly
    // under the root sets the identity (the last one wins), and any other is ignored.
    if (tag->name == "assemblyIdentity") {
      if (dependent_depth)
        manifest.dependencies.push_back(identity_of(*tag));
      else if (depth == 1)
        manifest.identity = identity_of(*tag);
    }
    if (tag->name == "dependentAssembly" && !tag->self_closing) dependent_depth = depth;
    if (!tag->self_closing) ++depth;
  }
  return manifest;
}

}  // namespace vwin::loader
