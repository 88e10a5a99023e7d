// Activation contexts inside the layer: the manifest a context was made from, and the innermost context
// active on the calling thread, for the parts of the window system that depend on it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace vwin::loader {

struct AssemblyIdentity {
  std::string name;
  std::string version;
  std::string type;
  std::string processor_architecture;
  std::string public_key_token;
  std::string language;
};

struct AssemblyManifest {
  AssemblyIdentity identity;                   // the manifest's own assembly (may be unnamed)
  std::vector<AssemblyIdentity> dependencies;  // the dependentAssembly identities, in order
};

// An assembly manifest in UTF-8 (with or without a byte-order mark) or UTF-16LE with a byte-order mark;
// nullopt when it is no XML document whose root element is an assembly.
std::optional<AssemblyManifest> parse_assembly_manifest(std::span<const std::uint8_t> bytes);

// The manifest of the innermost context active on this thread; nullptr when none is (or the process
// default, which has no manifest here, is).
std::shared_ptr<const AssemblyManifest> active_manifest();

}  // namespace vwin::loader
