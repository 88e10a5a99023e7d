// Activation contexts: CreateActCtxW from manifest files and images, its refusals, the per-thread
// activation stack with its cookies, and the references that keep an active context alive.
#include "loader/activation_context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "errhandlingapi.h"
#include "loader_fixture.h"
#include "winbase.h"
#include "winerror.h"
#include "winuser.h"

namespace vwin::testing {
namespace {

// Each call under test comes after SetLastError(kSentinel). A last error still equal to the
// sentinel proves that the call left the error untouched.
constexpr DWORD kSentinel = 0xDEADBEEF;
constexpr const char16_t* kManifest = u"C:\\App\\app.manifest";
constexpr const char16_t* kOtherManifest = u"C:\\App\\other.manifest";

std::vector<std::uint8_t> bytes_of(std::string_view text) {
  return {text.begin(), text.end()};
}

// A manifest with exactly one dependent assembly. The single-quoted language attribute and the
// comment test that the parser accepts both.
const std::string kCommonControlsManifest =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
    "<!-- themed controls -->\n"
    "<assembly xmlns=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">\n"
    "  <assemblyIdentity type=\"win32\" name=\"Veltran.App\" version=\"1.0.0.0\"/>\n"
    "  <dependency><dependentAssembly>\n"
    "    <assemblyIdentity type=\"win32\" name=\"Microsoft.Windows.Common-Controls\" version=\"6.0.0.0\"\n"
    "                      processorArchitecture=\"*\" publicKeyToken=\"6595b64144ccf1df\" language='*'/>\n"
    "  </dependentAssembly></dependency>\n"
    "</assembly>\n";

class ActivationContextTest : public LoaderTest {
 protected:
  // Always fills cbSize with the real size, so a size refusal appears only where a test overwrites
  // it.
  ACTCTXW request(LPCWSTR source, DWORD flags = 0, LPCWSTR resource = nullptr) {
    ACTCTXW actctx{};
    actctx.cbSize = sizeof(actctx);
    actctx.dwFlags = flags;
    actctx.lpSource = source;
    actctx.lpResourceName = resource;
    return actctx;
  }

  // The path is copied into source, which stays alive until CreateActCtxW returns. request stores
  // only the pointer.
  HANDLE create_from(std::u16string_view path, const std::string& manifest) {
    write_file(path, bytes_of(manifest));
    const std::u16string source(path);
    const ACTCTXW actctx = request(source.c_str());
    return CreateActCtxW(&actctx);
  }
};

// error is the last error expected after CreateActCtxW returns INVALID_HANDLE_VALUE.
struct RefusalCase {
  const char* name;
  ULONG size;
  DWORD flags;
  const char16_t* source;
  LPCWSTR resource;
  DWORD error;
};

TEST_F(ActivationContextTest, RefusesWhatIsNoManifest) {
  write_file(kManifest, bytes_of(kCommonControlsManifest));
  write_file(u"C:\\App\\notes.txt", bytes_of("just text, no assembly"));
  write_file(u"C:\\App\\broken.manifest", bytes_of("<assembly><dependency>"));
  write_image(u"C:\\App\\plain.dll", sample_image(pewrite::ImageKind::dll));
  write_image(u"C:\\App\\bare.dll", {pewrite::ImageKind::dll, pewrite::Machine::x64, std::nullopt});
  // Parameter checks come first and need no file. Then come missing file and folder errors, then
  // parse failures, then resource lookups. A manifest file asked for a resource is treated as an
  // image without a manifest resource type. bare.dll has no resources at all, so even without the
  // flag it gives a type error. A string resource name fails on the name, not the type.
  const RefusalCase cases[] = {
      {"SizeZero", 0, 0, kManifest, nullptr, ERROR_INVALID_PARAMETER},
      {"UnknownFlag", sizeof(ACTCTXW), 0x100, kManifest, nullptr, ERROR_INVALID_PARAMETER},
      {"NoSource", sizeof(ACTCTXW), 0, nullptr, nullptr, ERROR_INVALID_PARAMETER},
      {"EmptySource", sizeof(ACTCTXW), 0, u"", nullptr, ERROR_INVALID_PARAMETER},
      {"MissingFile", sizeof(ACTCTXW), 0, u"C:\\App\\missing.manifest", nullptr, ERROR_FILE_NOT_FOUND},
      {"MissingFolder", sizeof(ACTCTXW), 0, u"C:\\Nowhere\\app.manifest", nullptr, ERROR_PATH_NOT_FOUND},
      {"NotXml", sizeof(ACTCTXW), 0, u"C:\\App\\notes.txt", nullptr, ERROR_SXS_CANT_GEN_ACTCTX},
      {"Unfinished", sizeof(ACTCTXW), 0, u"C:\\App\\broken.manifest", nullptr, ERROR_SXS_CANT_GEN_ACTCTX},
      {"ResourceOfAFile", sizeof(ACTCTXW), ACTCTX_FLAG_RESOURCE_NAME_VALID, kManifest, MAKEINTRESOURCEW(2),
       ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"ImageWithoutManifest", sizeof(ACTCTXW), ACTCTX_FLAG_RESOURCE_NAME_VALID, u"C:\\App\\plain.dll",
       MAKEINTRESOURCEW(2), ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"ImageWithoutResources", sizeof(ACTCTXW), 0, u"C:\\App\\bare.dll", nullptr, ERROR_RESOURCE_TYPE_NOT_FOUND},
      {"NamedResource", sizeof(ACTCTXW), ACTCTX_FLAG_RESOURCE_NAME_VALID, u"C:\\App\\plain.dll", u"MANIFEST",
       ERROR_RESOURCE_NAME_NOT_FOUND},
  };
  for (const RefusalCase& c : cases) {
    SCOPED_TRACE(c.name);
    ACTCTXW actctx = request(c.source, c.flags, c.resource);
    // cbSize is overwritten after request, because request always sets the full size.
    actctx.cbSize = c.size;
    SetLastError(kSentinel);
    EXPECT_EQ(CreateActCtxW(&actctx), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), c.error);
  }
  SetLastError(kSentinel);
  // A null ACTCTXW pointer cannot be written as a table row, so it is checked on its own.
  EXPECT_EQ(CreateActCtxW(nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

struct ManifestCase {
  const char* name;
  std::vector<std::uint8_t> bytes;
  const char* dependency;  // name of the one dependent assembly, or nullptr for none
  const char* version;
};

// Little-endian UTF-16: the FF FE byte order mark, then each char followed by a zero byte. This is
// correct only for ASCII text.
std::vector<std::uint8_t> utf16_with_bom(std::string_view text) {
  std::vector<std::uint8_t> bytes = {0xFF, 0xFE};
  for (char c : text) {
    bytes.push_back(static_cast<std::uint8_t>(c));
    bytes.push_back(0);
  }
  return bytes;
}

TEST_F(ActivationContextTest, ActiveContextShowsTheDependenciesOfItsManifest) {
  const std::string prefixed =
      "<asmv1:assembly xmlns:asmv1=\"urn:schemas-microsoft-com:asm.v1\" manifestVersion=\"1.0\">"
      "<asmv1:dependency><asmv1:dependentAssembly><asmv1:assemblyIdentity name=\"Vendor.Library\" version=\"2.5.0.0\"/>"
      "</asmv1:dependentAssembly></asmv1:dependency></asmv1:assembly>";
  const ManifestCase cases[] = {
      {"Utf8", bytes_of(kCommonControlsManifest), "Microsoft.Windows.Common-Controls", "6.0.0.0"},
      {"Utf8WithMark", bytes_of("\xEF\xBB\xBF" + kCommonControlsManifest), "Microsoft.Windows.Common-Controls",
       "6.0.0.0"},
      {"Utf16", utf16_with_bom(kCommonControlsManifest), "Microsoft.Windows.Common-Controls", "6.0.0.0"},
      {"NamespacePrefix", bytes_of(prefixed), "Vendor.Library", "2.5.0.0"},
      {"NoDependency", bytes_of("<assembly manifestVersion=\"1.0\"/>"), nullptr, nullptr},
  };
  for (const ManifestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The same manifest path is rewritten for each case. A new context is created from it every
    // time.
    write_file(kManifest, c.bytes);
    const ACTCTXW actctx = request(kManifest);
    const HANDLE context = CreateActCtxW(&actctx);
    ASSERT_NE(context, INVALID_HANDLE_VALUE);
    ULONG_PTR cookie = 0;
    ASSERT_TRUE(ActivateActCtx(context, &cookie));
    const auto manifest = loader::active_manifest();
    ASSERT_NE(manifest, nullptr);
    if (c.dependency) {
      ASSERT_EQ(manifest->dependencies.size(), 1u);
      EXPECT_EQ(manifest->dependencies[0].name, c.dependency);
      EXPECT_EQ(manifest->dependencies[0].version, c.version);
    } else {
      EXPECT_TRUE(manifest->dependencies.empty());
    }
    // Deactivating and releasing inside the loop leaves the activation stack empty for the next
    // case.
    EXPECT_TRUE(DeactivateActCtx(0, cookie));
    ReleaseActCtx(context);
  }
}

TEST_F(ActivationContextTest, ActivationsNestAndUnwindInOrder) {
  const HANDLE outer = create_from(kManifest, kCommonControlsManifest);
  const HANDLE inner = create_from(kOtherManifest, "<assembly><assemblyIdentity name=\"Inner\"/></assembly>");
  ASSERT_NE(outer, INVALID_HANDLE_VALUE);
  ASSERT_NE(inner, INVALID_HANDLE_VALUE);
  ULONG_PTR outer_cookie = 0, inner_cookie = 0;
  ASSERT_TRUE(ActivateActCtx(outer, &outer_cookie));
  ASSERT_TRUE(ActivateActCtx(inner, &inner_cookie));
  // Each activation gets its own cookie, so cookies can identify stack entries.
  EXPECT_NE(outer_cookie, inner_cookie);
  HANDLE current = nullptr;
  ASSERT_TRUE(GetCurrentActCtx(&current));
  EXPECT_EQ(current, inner);
  // GetCurrentActCtx hands back a new reference to the context, which the test must release.
  ReleaseActCtx(current);
  EXPECT_EQ(loader::active_manifest()->identity.name, "Inner");

  EXPECT_TRUE(DeactivateActCtx(0, inner_cookie));
  // Popping the inner activation brings the outer manifest back into view.
  EXPECT_EQ(loader::active_manifest()->dependencies.at(0).name, "Microsoft.Windows.Common-Controls");
  EXPECT_TRUE(DeactivateActCtx(0, outer_cookie));
  EXPECT_EQ(loader::active_manifest(), nullptr);
  ASSERT_TRUE(GetCurrentActCtx(&current));
  // With the stack empty, the current context is null rather than an error.
  EXPECT_EQ(current, nullptr);
  ReleaseActCtx(outer);
  ReleaseActCtx(inner);
}

struct DeactivationCase {
  const char* name;
  DWORD flags;
  bool outer_cookie;  // deactivate the outer activation (the inner one is still active) or an unknown cookie
  BOOL result;
  DWORD error;
  bool stack_empty_after;
};

TEST_F(ActivationContextTest, DeactivationMustNameTheInnermostActivation) {
  const HANDLE context = create_from(kManifest, kCommonControlsManifest);
  ASSERT_NE(context, INVALID_HANDLE_VALUE);
  // ForcedEarly pops both entries and does not touch the last error. UnknownCookie uses a value
  // that matches no entry. Flag value 2 is not a known flag and is refused before the cookie is
  // checked.
  const DeactivationCase cases[] = {
      {"Early", 0, true, FALSE, ERROR_SXS_EARLY_DEACTIVATION, false},
      {"ForcedEarly", DEACTIVATE_ACTCTX_FLAG_FORCE_EARLY_DEACTIVATION, true, TRUE, kSentinel, true},
      {"UnknownCookie", 0, false, FALSE, ERROR_SXS_INVALID_DEACTIVATION, false},
      {"UnknownFlag", 2, true, FALSE, ERROR_INVALID_PARAMETER, false},
  };
  for (const DeactivationCase& c : cases) {
    SCOPED_TRACE(c.name);
    ULONG_PTR outer = 0, inner = 0;
    ASSERT_TRUE(ActivateActCtx(context, &outer));
    // Activating a null context still pushes an entry with its own cookie. That entry is the
    // innermost one, above the outer activation.
    ASSERT_TRUE(ActivateActCtx(nullptr, &inner));
    SetLastError(kSentinel);
    // inner + 1000 stands for a cookie that no activation returned.
    EXPECT_EQ(DeactivateActCtx(c.flags, c.outer_cookie ? outer : inner + 1000), c.result);
    EXPECT_EQ(GetLastError(), c.error);
    // After a forced early deactivation the inner cookie is no longer on the stack, so
    // deactivating it fails.
    if (c.stack_empty_after) {
      SetLastError(kSentinel);
      EXPECT_FALSE(DeactivateActCtx(0, inner)) << "the forced deactivation took the inner one too";
      EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SXS_INVALID_DEACTIVATION));
    } else {
      EXPECT_TRUE(DeactivateActCtx(0, inner));
      EXPECT_NE(loader::active_manifest(), nullptr) << "the outer activation is still there";
      EXPECT_TRUE(DeactivateActCtx(0, outer));
    }
    // Every case must end with an empty stack, so the next case starts from the same state.
    EXPECT_EQ(loader::active_manifest(), nullptr);
  }
  ReleaseActCtx(context);
}

TEST_F(ActivationContextTest, ActivationRefusesBadArguments) {
  const HANDLE context = create_from(kManifest, kCommonControlsManifest);
  ULONG_PTR cookie = 0;
  SetLastError(kSentinel);
  EXPECT_FALSE(ActivateActCtx(INVALID_HANDLE_VALUE, &cookie));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  SetLastError(kSentinel);
  EXPECT_FALSE(ActivateActCtx(context, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  ReleaseActCtx(context);
  SetLastError(kSentinel);
  // With no activation holding a reference, ReleaseActCtx frees the context, and its handle
  // becomes invalid.
  EXPECT_FALSE(ActivateActCtx(context, &cookie)) << "a released context is gone";
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

TEST_F(ActivationContextTest, AnActiveContextOutlivesItsRelease) {
  const HANDLE context = create_from(kManifest, kCommonControlsManifest);
  ULONG_PTR cookie = 0;
  // The activation takes its own reference. Because of it the context survives the ReleaseActCtx
  // below.
  ASSERT_TRUE(ActivateActCtx(context, &cookie));
  ReleaseActCtx(context);
  ASSERT_NE(loader::active_manifest(), nullptr);
  EXPECT_EQ(loader::active_manifest()->dependencies.at(0).version, "6.0.0.0");
  EXPECT_TRUE(DeactivateActCtx(0, cookie));
  ULONG_PTR again = 0;
  EXPECT_FALSE(ActivateActCtx(context, &again)) << "the last reference went with the deactivation";
}

}  // namespace
}  // namespace vwin::testing
