// Test data conversion to the ANSI code page.
#include "printing/test_data.h"

#include "stringapiset.h"
#include "winnls.h"

std::optional<TestDataBytes> testDataBytes(std::u16string_view text) {
  TestDataBytes data;
  text = text.substr(0, text.find(u'\0'));  // the data ends at its terminating NUL
  if (text.empty()) return data;
  if (text.size() >= kTestDataChars) return std::nullopt;
  const int characters = static_cast<int>(text.size());
  // UTF-8 maps every character and takes no default-character report.
  BOOL usedDefault = FALSE;
  LPBOOL usedDefaultReport = GetACP() == CP_UTF8 ? nullptr : &usedDefault;
  const int needed = WideCharToMultiByte(CP_ACP, 0, text.data(), characters, nullptr, 0, nullptr, usedDefaultReport);
  if (needed <= 0 || usedDefault || static_cast<std::size_t>(needed) >= kTestDataBufferSize) return std::nullopt;
  const int converted = WideCharToMultiByte(CP_ACP, 0, text.data(), characters,
                                            reinterpret_cast<LPSTR>(data.bytes.data()), needed, nullptr, nullptr);
  if (converted != needed) return std::nullopt;
  data.length = static_cast<DWORD>(converted);
  return data;
}
