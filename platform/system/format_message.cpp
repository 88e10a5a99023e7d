// FormatMessage: system message texts and message strings with inserts.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "base/base.h"
#include "errhandlingapi.h"
#include "system/message_table.h"
#include "winbase.h"
#include "winerror.h"

namespace vwin {
namespace {

// Which variant called. It decides whether 's' or 'S' means a narrow string.
enum class Chars { ansi, wide };

// The values of inserts %1..%99: from an array, or read from a va_list in order as pointer-sized values.
class InsertArguments {
 public:
  // With FORMAT_MESSAGE_ARGUMENT_ARRAY, the va_list pointer is read as a pointer to an array of
  // DWORD_PTR values.
  InsertArguments(va_list* arguments, bool is_array)
      : list_(is_array ? nullptr : arguments),
        array_(is_array ? reinterpret_cast<const DWORD_PTR*>(arguments) : nullptr) {}

  // Array values are indexed directly with no bound check. va_list values are read once, in order,
  // and cached, so "%2 %1" reads two values at the first insert and reuses the cached first one
  // afterwards.
  std::optional<ULONG_PTR> get(unsigned number) {
    if (array_) return array_[number - 1];
    if (!list_) return std::nullopt;
    while (read_.size() < number) read_.push_back(va_arg(*list_, ULONG_PTR));
    return read_[number - 1];
  }

 private:
  va_list* list_;
  const DWORD_PTR* array_;
  std::vector<ULONG_PTR> read_;
};

std::u16string string_insert(ULONG_PTR value, bool narrow) {
  // A null string pointer prints as "(null)".
  if (!value) return u"(null)";
  if (narrow) return ansi_to_wide(reinterpret_cast<const char*>(value));
  return std::u16string(wview(reinterpret_cast<const WCHAR*>(value)));
}

// A printf-style conversion such as "s", "d", "08lX" or "I64u" applied to one insert value.
std::optional<std::u16string> format_insert(std::u16string_view insert_format, ULONG_PTR value, Chars chars) {
  if (insert_format.empty()) return std::nullopt;
  const char16_t conversion = insert_format.back();
  std::u16string_view prefix = insert_format.substr(0, insert_format.size() - 1);
  if (conversion == u's' || conversion == u'S') {
    // 's' is a string of the call's own width, 'S' one of the other width.
    return string_insert(value, (conversion == u's') == (chars == Chars::ansi));
  }
  // A 'c' insert uses the low 16 bits of the value as one character.
  if (conversion == u'c' || conversion == u'C') return std::u16string(1, static_cast<char16_t>(value));
  if (std::u16string_view(u"diuxXo").find(conversion) == std::u16string_view::npos) return std::nullopt;
  bool wide_value = false;
  std::string printf_format = "%";
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const char16_t c = prefix[i];
    // An I64 or ll size keeps all 64 bits, while any other value is cut to 32 bits. The index
    // skips the rest of the size prefix, and the loop's increment steps past its last character.
    if (prefix.substr(i, 3) == u"I64" || prefix.substr(i, 2) == u"ll") {
      wide_value = true;
      i += prefix[i] == u'I' ? 2 : 1;
    } else if (c == u'l' || c == u'h' || c == u'w') {
      continue;
    } else if (std::u16string_view(u"0123456789.-+# ").find(c) != std::u16string_view::npos) {
      printf_format += static_cast<char>(c);
    } else {
      return std::nullopt;
    }
  }
  // The ll is always added so that printf reads the long long or unsigned long long passed below.
  printf_format += "ll";
  printf_format += static_cast<char>(conversion);
  const bool is_signed = conversion == u'd' || conversion == u'i';
  // With "d" and no I64, 0xFFFFFFFF becomes -1; with "u" it becomes 4294967295.
  const long long signed_value = wide_value ? static_cast<long long>(value) : static_cast<std::int32_t>(value);
  const unsigned long long unsigned_value = wide_value ? value : static_cast<std::uint32_t>(value);
  char text[128];
  if (is_signed)
    std::snprintf(text, sizeof text, printf_format.c_str(), signed_value);
  else
    std::snprintf(text, sizeof text, printf_format.c_str(), unsigned_value);
  return to_utf16(text);
}

// The escape after '%' that is not an insert number.
std::u16string_view escape_text(char16_t c) {
  // An unknown character returns empty, so the caller copies it literally: "%%" gives "%".
  switch (c) {
    case u'n':
      return u"\r\n";
    case u'r':
      return u"\r";
    case u't':
      return u"\t";
    case u'b':
      return u" ";
    default:
      return {};
  }
}

struct Expansion {
  std::u16string text;
  DWORD error = ERROR_SUCCESS;
};

// Copies the insert "%N[!format!]" starting at source[i] (just after '%'), or expands it.
std::size_t expand_insert(std::u16string_view source, std::size_t i, InsertArguments* arguments, Chars chars,
                          Expansion& out) {
  const std::size_t start = i - 1;
  // One or two digits are read, so "%123" is insert 12 followed by a literal '3'.
  unsigned number = source[i++] - u'0';
  if (i < source.size() && source[i] >= u'0' && source[i] <= u'9') number = number * 10 + (source[i++] - u'0');
  std::u16string_view insert_format = u"s";
  // Without a closing '!' the format stays "s" and the '!' is left as ordinary text.
  if (i < source.size() && source[i] == u'!') {
    const std::size_t close = source.find(u'!', i + 1);
    if (close != std::u16string_view::npos) {
      insert_format = source.substr(i + 1, close - i - 1);
      i = close + 1;
    }
  }
  // With inserts ignored, the whole insert, including any "!format!", is copied unchanged.
  if (!arguments) {
    out.text += source.substr(start, i - start);
    return i;
  }
  const auto value = arguments->get(number);
  const auto text = value ? format_insert(insert_format, *value, chars) : std::nullopt;
  // A missing value or a bad format records the error, which stops the loop in expand.
  if (!text)
    out.error = ERROR_INVALID_PARAMETER;
  else
    out.text += *text;
  return i;
}

// Expands escapes and inserts; `arguments` null copies the inserts unchanged. Width 0xFF turns the
// text's own line breaks into spaces.
Expansion expand(std::u16string_view source, InsertArguments* arguments, Chars chars, bool join_lines) {
  Expansion out;
  // The loop stops at the first insert error, and the partial text is discarded by format.
  for (std::size_t i = 0; i < source.size() && out.error == ERROR_SUCCESS;) {
    const char16_t c = source[i++];
    // Only line breaks in the source text are joined. A "%n" escape still produces "\r\n" because
    // it takes the escape branch.
    if (join_lines && c == u'\r' && i < source.size() && source[i] == u'\n') {
      out.text += u' ';
      ++i;
    } else if (c != u'%' || i == source.size()) {
      out.text += c;
    } else if (source[i] == u'0') {
      break;
    } else if (source[i] >= u'1' && source[i] <= u'9') {
      i = expand_insert(source, i, arguments, chars, out);
    } else {
      const auto escape = escape_text(source[i]);
      out.text += escape.empty() ? std::u16string_view(&source[i], 1) : escape;
      ++i;
    }
  }
  return out;
}

bool english_or_neutral(DWORD language) {
  const WORD primary = PRIMARYLANGID(language);
  // Language 0, a neutral primary language or English is accepted. Anything else gets
  // ERROR_RESOURCE_LANG_NOT_FOUND.
  return language == 0 || primary == 0x00 || primary == 0x09;
}

// The message text the flags select; nullopt with the last error set when there is none.
std::optional<std::u16string> message_source(DWORD flags, LPCVOID source, DWORD id, DWORD language, Chars chars) {
  // FORMAT_MESSAGE_FROM_STRING is checked first, so it wins over the system and module flags.
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    if (!source) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return std::nullopt;
    }
    if (chars == Chars::ansi) return ansi_to_wide(static_cast<const char*>(source));
    return std::u16string(wview(static_cast<const WCHAR*>(source)));
  }
  if (!(flags & FORMAT_MESSAGE_FROM_SYSTEM)) {
    // Modules carry no message tables on this layer.
    SetLastError((flags & FORMAT_MESSAGE_FROM_HMODULE) ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_INVALID_PARAMETER);
    return std::nullopt;
  }
  if (!english_or_neutral(language)) {
    SetLastError(ERROR_RESOURCE_LANG_NOT_FOUND);
    return std::nullopt;
  }
  const auto text = system_message(id);
  if (!text) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return std::nullopt;
  }
  return std::u16string(*text);
}

// Stores the result in the caller's buffer, or in a new local block with FORMAT_MESSAGE_ALLOCATE_BUFFER.
template <typename Char>
DWORD store(const std::basic_string<Char>& text, DWORD flags, void* buffer, DWORD size) {
  // Whether the caller passed a buffer or the address of a pointer, a null value fails here.
  if (!buffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Char* target = static_cast<Char*>(buffer);
  // Here buffer is the address of the caller's pointer, and size is a minimum length in
  // characters. A 5-character text with size 0 gets 6 units, and the caller frees the block with
  // LocalFree.
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    const std::size_t units = std::max<std::size_t>(size, text.size() + 1);
    target = static_cast<Char*>(LocalAlloc(LMEM_FIXED, units * sizeof(Char)));
    if (!target) return 0;
    *static_cast<Char**>(buffer) = target;
  } else if (text.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  text.copy(target, text.size());
  target[text.size()] = 0;
  // The returned count excludes the terminator.
  return static_cast<DWORD>(text.size());
}

std::optional<std::u16string> format(DWORD flags, LPCVOID source, DWORD id, DWORD language, va_list* arguments,
                                     Chars chars) {
  const auto message = message_source(flags, source, id, language, chars);
  if (!message) return std::nullopt;
  std::optional<InsertArguments> inserts;
  // FORMAT_MESSAGE_IGNORE_INSERTS leaves inserts null, so each insert is copied literally.
  if (!(flags & FORMAT_MESSAGE_IGNORE_INSERTS)) inserts.emplace(arguments, flags & FORMAT_MESSAGE_ARGUMENT_ARRAY);
  // Any nonzero width in the mask turns on line joining.
  const bool join_lines = (flags & FORMAT_MESSAGE_MAX_WIDTH_MASK) != 0;
  Expansion expansion = expand(*message, inserts ? &*inserts : nullptr, chars, join_lines);
  if (expansion.error != ERROR_SUCCESS) {
    SetLastError(expansion.error);
    return std::nullopt;
  }
  return std::move(expansion.text);
}

}  // namespace
}  // namespace vwin

extern "C" {

DWORD WINAPI FormatMessageA(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPSTR lpBuffer,
                            DWORD nSize, va_list* Arguments) {
  using namespace vwin;
  const auto text = format(dwFlags, lpSource, dwMessageId, dwLanguageId, Arguments, Chars::ansi);
  // The text is built in UTF-16 and converted to ANSI before storing, so the size and the count
  // are in characters of the converted string.
  return text ? store(wide_to_ansi(*text), dwFlags, lpBuffer, nSize) : 0;
}

DWORD WINAPI FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                            DWORD nSize, va_list* Arguments) {
  using namespace vwin;
  const auto text = format(dwFlags, lpSource, dwMessageId, dwLanguageId, Arguments, Chars::wide);
  return text ? store(*text, dwFlags, lpBuffer, nSize) : 0;
}

}  // extern "C"
