#include "my_string.h"

#include <cstring>

#include "language_choice.h"
#include "profileapi.h"

namespace {

constexpr std::size_t kSectionChars = 255;

}  // namespace

CMyString::CMyString(const char* section) : section_(section ? section : "") {
  if (section_.size() > kSectionChars) section_.resize(kSectionChars);
}

// One buffer per thread: the install worker looks up its messages while the interface thread paints
// the progress window's text, and neither may overwrite the other's text.
const char* CMyString::GetText(const char* key) const {
  thread_local char buffer[kTextBufferChars];
  buffer[0] = '\0';
  const std::string file = LanguageFilePath();
  GetPrivateProfileStringA(section_.c_str(), key, "", buffer, kTextBufferChars, file.c_str());
  ExpandLineBreaks(buffer);
  return buffer;
}

void ExpandLineBreaks(char* text) {
  for (const char* marker : {"\\1", "\\2", "\\3"}) {
    if (char* at = std::strstr(text, marker)) {
      at[0] = '\r';
      at[1] = '\n';
    }
  }
}

const CMyString& MessageTexts() {
  static const CMyString message("Message");
  return message;
}
