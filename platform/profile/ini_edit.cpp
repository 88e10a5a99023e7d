/*
 * Computes a file's new bytes for the three edits without changing the document. Each edit finds
 * its target with the document's look-ups and becomes one splice of a byte range of the original
 * bytes, at offsets kept by the lines. Editor encodes added text in the file's own encoding, one
 * "\r\n" line at a time.
 */
#include "profile/ini_edit.h"

namespace vwin::profile {
namespace {

class Editor {
 public:
  explicit Editor(const IniDocument& document) : document_(document) {}

  std::string encode(std::u16string_view text) const {
    return encode_text(text, document_.encoding(), document_.code_page());
  }
  std::string line(std::u16string_view text) const { return encode(std::u16string(text) + u"\r\n"); }

  // The file with bytes [begin, end) replaced.
  std::optional<std::string> splice(std::size_t begin, std::size_t end, const std::string& replacement) const {
    const std::string& bytes = document_.bytes();
    // Equal bytes mean no change, so setting a key to the value it already has returns nullopt and
    // nothing is written.
    if (bytes.compare(begin, end - begin, replacement) == 0) return std::nullopt;
    std::string out;
    out.reserve(bytes.size() - (end - begin) + replacement.size());
    out.append(bytes, 0, begin).append(replacement).append(bytes, end, std::string::npos);
    return out;
  }

  // Text inserted after line `index`, which may lack a line break when it is the last one.
  std::optional<std::string> insert_after(std::size_t index, const std::string& text) const {
    const IniLine& after = document_.lines()[index];
    // A break is put in front when the line has none, so the new line does not join the last line
    // of the file.
    return splice(after.next, after.next, after.has_break() ? text : encode(u"\r\n") + text);
  }

  // Text appended after the last line; a UTF-16 file's odd last byte goes.
  std::optional<std::string> append(const std::string& text) const {
    const auto& lines = document_.lines();
    // With no lines, the new text goes right after the byte-order mark, which therefore stays.
    const std::size_t end = lines.empty() ? bom_size(document_.encoding()) : lines.back().next;
    const bool needs_break = !lines.empty() && !lines.back().has_break();
    return splice(end, document_.bytes().size(), needs_break ? encode(u"\r\n") + text : text);
  }

  std::size_t line_begin(std::size_t index) const {
    const auto& lines = document_.lines();
    if (index < lines.size()) return lines[index].begin;
    // An index past the last line, such as the last section's end_line, maps to the end of the
    // last line's break.
    return lines.empty() ? bom_size(document_.encoding()) : lines.back().next;
  }

 private:
  const IniDocument& document_;
};

std::u16string assignment(std::u16string_view name, std::u16string_view value) {
  return std::u16string(name) + u"=" + std::u16string(value);
}

}  // namespace

std::optional<std::string> set_value(const IniDocument& document, std::u16string_view section, std::u16string_view key,
                                     std::u16string_view value) {
  const Editor editor(document);
  const IniSection* found = document.find_section(section);
  if (!found) {
    const std::u16string header = u"[" + std::u16string(trim_blanks(section)) + u"]";
    return editor.append(editor.line(header) + editor.line(assignment(trim_blanks(key), value)));
  }
  if (const IniEntry* entry = IniDocument::find_entry(*found, key)) {
    const IniLine& line = document.lines()[entry->line];
    // Only [begin, end) is replaced, so the line's own break stays; the value is written as given,
    // not trimmed.
    return editor.splice(line.begin, line.end, editor.encode(assignment(entry->name, value)));
  }
  return editor.insert_after(found->insert_after_line(), editor.line(assignment(trim_blanks(key), value)));
}

std::optional<std::string> delete_key(const IniDocument& document, std::u16string_view section,
                                      std::u16string_view key) {
  const IniSection* found = document.find_section(section);
  const IniEntry* entry = found ? IniDocument::find_entry(*found, key) : nullptr;
  if (!entry) return std::nullopt;
  const IniLine& line = document.lines()[entry->line];
  // The range runs to next, so the key's line break goes too and no empty line is left.
  return Editor(document).splice(line.begin, line.next, {});
}

std::optional<std::string> delete_section(const IniDocument& document, std::u16string_view section) {
  const IniSection* found = document.find_section(section);
  if (!found) return std::nullopt;
  const Editor editor(document);
  const std::size_t first = found->header_line == kNoLine ? 0 : found->header_line;
  return editor.splice(editor.line_begin(first), editor.line_begin(found->end_line), {});
}

}  // namespace vwin::profile
