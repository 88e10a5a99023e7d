// CMyString: the texts of one section of the setup program's current language file.
#pragma once

#include <string>

// Characters of the lookup buffer, the terminator included.
inline constexpr int kTextBufferChars = 2048;

class CMyString {
 public:
  // Binds a section name (up to 255 characters; a longer name is cut). The language file is chosen
  // by the system language at each lookup.
  explicit CMyString(const char* section);

  // The text of `key`, with the first "\1", the first "\2" and the first "\3" each replaced by CR LF;
  // an empty text when the key or the file is missing. The result lives in a lookup buffer of 2048
  // characters that the next lookup on the same thread overwrites: copy it before looking up again.
  const char* GetText(const char* key) const;

  const std::string& Section() const { return section_; }

 private:
  std::string section_;
};

// Replaces the first occurrence of "\1", of "\2" and of "\3" in the text by CR LF, in place.
void ExpandLineBreaks(char* text);

// The CMyString bound to section "Message", for every IDS_ text.
const CMyString& MessageTexts();
