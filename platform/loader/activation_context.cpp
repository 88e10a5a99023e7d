// CreateActCtxW and the per-thread activation stack. A context holds the manifest it was made from;
// handles are counted references, and each activation holds one more until it is deactivated.
#include "loader/activation_context.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "loader/byte_source.h"
#include "loader/compiled_resources.h"
#include "loader/modules.h"
#include "loader/pe_resources.h"
#include "machine/machine.h"
#include "winbase_actctx.h"

namespace vwin::loader {
namespace {

// This is the resource type under which manifests are stored; both module_manifest and
// file_manifest look up this type.
constexpr WORD kManifestType = 24;  // RT_MANIFEST
// The manifest size limit is 1 << 20 = 1,048,576 bytes: file_manifest reads at most this much of a
// plain file and passes it to read_resource as the limit for images.
constexpr std::uint32_t kMaxManifest = 1 << 20;
// A dwFlags bit outside this set makes valid_request fail, so CreateActCtxW returns
// INVALID_HANDLE_VALUE with ERROR_INVALID_PARAMETER.
constexpr DWORD kKnownFlags = ACTCTX_FLAG_PROCESSOR_ARCHITECTURE_VALID | ACTCTX_FLAG_LANGID_VALID |
                              ACTCTX_FLAG_ASSEMBLY_DIRECTORY_VALID | ACTCTX_FLAG_RESOURCE_NAME_VALID |
                              ACTCTX_FLAG_SET_PROCESS_DEFAULT | ACTCTX_FLAG_APPLICATION_NAME_VALID |
                              ACTCTX_FLAG_HMODULE_VALID;

// A Context holds the parsed manifest in a shared_ptr, so callers of manifest_of keep it alive
// after the context is erased. Its count starts at 1 for the handle that CreateActCtxW returns.
struct Context {
  std::shared_ptr<const AssemblyManifest> manifest;
  unsigned references = 1;
};

// The table holds all live contexts keyed by handle; every access takes lock, because any thread
// may create, reference or release a context.
struct ContextTable {
  std::mutex lock;
  std::map<HANDLE, std::unique_ptr<Context>> contexts;
};

ContextTable& table() {
  // The table is allocated and never destroyed, so release calls from ActivationStack destructors
  // that run late in process exit still find a live map.
  static ContextTable& contexts = *new ContextTable;  // threads may release theirs during exit
  return contexts;
}

// The handle is the Context's own heap address, which makes it unique among the live contexts.
HANDLE add_context(std::shared_ptr<const AssemblyManifest> manifest) {
  auto context = std::make_unique<Context>(Context{std::move(manifest)});
  // The address is taken before the unique_ptr is moved into the map, because context is empty
  // after the move.
  const HANDLE handle = context.get();
  std::lock_guard guard(table().lock);
  table().contexts.emplace(handle, std::move(context));
  return handle;
}

// This returns false for a handle that is not in the table, either because it was never created or
// because it was released to zero; ActivateActCtx and GetCurrentActCtx depend on that false.
bool add_reference(HANDLE handle) {
  std::lock_guard guard(table().lock);
  const auto it = table().contexts.find(handle);
  if (it == table().contexts.end()) return false;
  ++it->second->references;
  return true;
}

// Unknown handles are ignored. At zero the entry and its Context are erased, but the manifest
// lives on while a shared_ptr from manifest_of still holds it.
void release(HANDLE handle) {
  std::lock_guard guard(table().lock);
  const auto it = table().contexts.find(handle);
  if (it != table().contexts.end() && --it->second->references == 0) table().contexts.erase(it);
}

// The shared_ptr is copied while the lock is held, so the caller may go on using the manifest
// after the context is released.
std::shared_ptr<const AssemblyManifest> manifest_of(HANDLE handle) {
  std::lock_guard guard(table().lock);
  const auto it = table().contexts.find(handle);
  return it == table().contexts.end() ? nullptr : it->second->manifest;
}

// The thread's activations, innermost last; a thread that ends drops the references they hold.
struct Activation {
  HANDLE context;  // nullptr: the process default
  // The cookie comes from g_next_cookie, so it is unique within the process; DeactivateActCtx
  // finds frames by it.
  ULONG_PTR cookie;
};

struct ActivationStack {
  std::vector<Activation> frames;
  ActivationStack() = default;
  ActivationStack(const ActivationStack&) = delete;
  ActivationStack& operator=(const ActivationStack&) = delete;
  // Each frame that has a context holds one reference, taken in ActivateActCtx; this destructor
  // runs when the thread ends and gives those references back.
  ~ActivationStack() {
    for (const Activation& frame : frames)
      if (frame.context) release(frame.context);
  }
};

// Each thread has its own stack, so one thread's activations never affect another thread's
// active_manifest.
thread_local ActivationStack t_stack;
// The counter starts at 1 and is atomic, because any thread may activate at the same time.
std::atomic<ULONG_PTR> g_next_cookie{1};

// The module that a source path names: the program or a library loaded from that path.
HMODULE loaded_module_at(std::u16string_view full) {
  // The program's own path is matched without regard to case before find_module is asked.
  if (iequals(full, process_image_path())) return program_module();
  // The last error is saved and restored, so a failed find_module lookup cannot change the error
  // that the caller ends up seeing.
  const DWORD saved = GetLastError();
  const HMODULE module = find_module(full);
  SetLastError(saved);
  return module;
}

std::optional<std::vector<std::uint8_t>> module_manifest(HMODULE module, WORD id) {
  CompiledResourceReader reader = compiled_resource_reader();
  // With no reader installed, bytes is nullopt.
  auto bytes = reader ? reader(module, kManifestType, id) : std::nullopt;
  // A missing reader, or a module without that manifest, is reported as
  // ERROR_RESOURCE_TYPE_NOT_FOUND; any other error from the reader is left as it was set.
  if (!bytes && (!reader || GetLastError() == ERROR_RESOURCE_DATA_NOT_FOUND))
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
  return bytes;
}

// A manifest file, or the manifest resource of a PE image that is not loaded.
std::optional<std::vector<std::uint8_t>> file_manifest(std::u16string_view full, std::optional<WORD> id) {
  const auto host = host_path(full);
  if (!host) return std::nullopt;
  std::ifstream in(*host, std::ios::binary);
  if (!in) {
    SetLastError(error_from_errno(errno, *host));
    return std::nullopt;
  }
  // This reads up to kMaxManifest bytes and shrinks the buffer to what was actually read, so a
  // larger plain file is cut at 1 MiB.
  std::vector<std::uint8_t> bytes(kMaxManifest);
  in.read(reinterpret_cast<char*>(bytes.data()), kMaxManifest);
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  // A file that starts with "MZ" is treated as a PE image, and its manifest resource is read
  // through FileSource with the same size limit.
  if (bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z') {
    int err = 0;
    const auto source = FileSource::open(*host, err);
    ResourceData resource =
        source ? read_resource(*source, kManifestType, id.value_or(CREATEPROCESS_MANIFEST_RESOURCE_ID), kMaxManifest)
               : ResourceData{{}, ERROR_BAD_FORMAT};
    if (resource.error) {
      // A missing resource is reported as ERROR_RESOURCE_TYPE_NOT_FOUND, the same code that
      // module_manifest uses.
      SetLastError(resource.error == ERROR_RESOURCE_DATA_NOT_FOUND ? ERROR_RESOURCE_TYPE_NOT_FOUND : resource.error);
      return std::nullopt;
    }
    return std::move(resource.bytes);
  }
  if (id) {  // only images have resources
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return std::nullopt;
  }
  return bytes;
}

// The resource number asked for: MAKEINTRESOURCE(n) or "#n"; 0 for a name, which compiled modules lack.
std::optional<WORD> resource_number(const ACTCTXW& request) {
  // Without the flag the result is nullopt, and callers then use
  // CREATEPROCESS_MANIFEST_RESOURCE_ID.
  if (!(request.dwFlags & ACTCTX_FLAG_RESOURCE_NAME_VALID)) return std::nullopt;
  if ((reinterpret_cast<ULONG_PTR>(request.lpResourceName) >> 16) == 0)  // MAKEINTRESOURCE
    return static_cast<WORD>(reinterpret_cast<ULONG_PTR>(request.lpResourceName));
  const std::u16string_view name = wview(request.lpResourceName);
  // Examples: "#2" gives 2, while "app" or a bare "#" gives 0.
  if (name.size() < 2 || name[0] != u'#') return WORD{0};
  unsigned value = 0;
  for (char16_t c : name.substr(1)) {
    // The bound is checked before each multiply, so the unsigned value cannot overflow. For
    // "#70000", 70000 passes the loop and the final check then turns it into 0; "#1a" and "#0"
    // also give 0.
    if (c < u'0' || c > u'9' || value > 0xFFFF) return WORD{0};
    value = value * 10 + (c - u'0');
  }
  return value > 0xFFFF ? WORD{0} : static_cast<WORD>(value);
}

std::optional<std::vector<std::uint8_t>> manifest_bytes(const ACTCTXW& request) {
  const std::optional<WORD> id = resource_number(request);
  // A 0 here, meaning a string name or a bad "#n", fails before any source is read.
  if (id == WORD{0}) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return std::nullopt;
  }
  // With ACTCTX_FLAG_HMODULE_VALID, lpSource is not used at all.
  if (request.dwFlags & ACTCTX_FLAG_HMODULE_VALID)
    return module_manifest(request.hModule, id.value_or(CREATEPROCESS_MANIFEST_RESOURCE_ID));
  const auto full = full_path(wview(request.lpSource));
  if (!full) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return std::nullopt;
  }
  // A module already loaded from that path is read through the compiled resource reader; only
  // otherwise is the file itself opened.
  if (const HMODULE module = loaded_module_at(*full))
    return module_manifest(module, id.value_or(CREATEPROCESS_MANIFEST_RESOURCE_ID));
  return file_manifest(*full, id);
}

bool valid_request(const ACTCTXW* request) {
  // cbSize must reach at least to the end of lpSource; later fields are checked only when a flag
  // says they are used.
  if (!request || request->cbSize < offsetof(ACTCTXW, lpSource) + sizeof(LPCWSTR)) return false;
  if (request->dwFlags & ~kKnownFlags) return false;
  // With HMODULE_VALID the function returns here, so lpSource may be null or empty in that case.
  if (request->dwFlags & ACTCTX_FLAG_HMODULE_VALID)
    return request->cbSize >= offsetof(ACTCTXW, hModule) + sizeof(HMODULE);
  if (request->dwFlags & ACTCTX_FLAG_RESOURCE_NAME_VALID &&
      request->cbSize < offsetof(ACTCTXW, lpResourceName) + sizeof(LPCWSTR))
    return false;
  return request->lpSource && request->lpSource[0];
}

}  // namespace

// Only the innermost frame counts: if it is the process default, the result is nullptr even when
// deeper frames have contexts.
std::shared_ptr<const AssemblyManifest> active_manifest() {
  if (t_stack.frames.empty() || !t_stack.frames.back().context) return nullptr;
  return manifest_of(t_stack.frames.back().context);
}

}  // namespace vwin::loader

extern "C" {

HANDLE WINAPI CreateActCtxW(PCACTCTXW pActCtx) {
  using namespace vwin::loader;
  if (!valid_request(pActCtx)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  const auto bytes = manifest_bytes(*pActCtx);
  if (!bytes) return INVALID_HANDLE_VALUE;
  // A parse failure is reported as ERROR_SXS_CANT_GEN_ACTCTX, while read failures keep the error
  // that manifest_bytes set.
  auto manifest = parse_assembly_manifest(*bytes);
  if (!manifest) {
    SetLastError(ERROR_SXS_CANT_GEN_ACTCTX);
    return INVALID_HANDLE_VALUE;
  }
  return add_context(std::make_shared<const AssemblyManifest>(std::move(*manifest)));
}

void WINAPI AddRefActCtx(HANDLE hActCtx) {
  vwin::loader::add_reference(hActCtx);
}

void WINAPI ReleaseActCtx(HANDLE hActCtx) {
  vwin::loader::release(hActCtx);
}

BOOL WINAPI ActivateActCtx(HANDLE hActCtx, ULONG_PTR* lpCookie) {
  using namespace vwin::loader;
  // A null hActCtx activates the process default and takes no reference, while
  // INVALID_HANDLE_VALUE and unknown handles are rejected. The reference added here is given back
  // by DeactivateActCtx or when the thread ends.
  if (!lpCookie || hActCtx == INVALID_HANDLE_VALUE || (hActCtx && !add_reference(hActCtx))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *lpCookie = g_next_cookie++;
  t_stack.frames.push_back({hActCtx, *lpCookie});
  return TRUE;
}

BOOL WINAPI DeactivateActCtx(DWORD dwFlags, ULONG_PTR ulCookie) {
  using namespace vwin::loader;
  if (dwFlags & ~DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& frames = t_stack.frames;
  // The search runs from the innermost frame outward, and index ends one past the match; with
  // cookies 5, 6, 7 and ulCookie 6, index is 2.
  std::size_t index = frames.size();
  while (index > 0 && frames[index - 1].cookie != ulCookie) --index;
  if (index == 0) {
    SetLastError(ERROR_SXS_INVALID_DEACTIVATION);
    return FALSE;
  }
  // If the match is not the innermost frame, the force flag is required.
  if (index != frames.size() && !(dwFlags & DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION)) {
    SetLastError(ERROR_SXS_EARLY_DEACTIVATION);
    return FALSE;
  }
  // Every frame from the innermost down to the matched one is popped and released; in the example,
  // 7 and then 6 go, leaving 5.
  while (frames.size() >= index) {
    if (frames.back().context) release(frames.back().context);
    frames.pop_back();
  }
  return TRUE;
}

BOOL WINAPI GetCurrentActCtx(HANDLE* lphActCtx) {
  using namespace vwin::loader;
  if (!lphActCtx) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The innermost context is returned with one added reference, which the caller must release. The
  // result is nullptr, still with TRUE, when nothing or only the process default is active.
  const HANDLE current = t_stack.frames.empty() ? nullptr : t_stack.frames.back().context;
  *lphActCtx = current && add_reference(current) ? current : nullptr;
  return TRUE;
}
}
