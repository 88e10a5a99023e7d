/*
 * Turns a DrawText string into display lines. It splits the text at CR, LF or CRLF, or joins the
 * pieces again when single_line is set, then strips "&" prefixes and records the underlined index
 * for each paragraph. Each paragraph is then either wrapped greedily at spaces or kept whole, and
 * over-wide lines are finally shortened with "..." when ellipsis is on. Every width is measured by
 * laying the text out in the realised font, so the engine lock must be held throughout.
 */
#include "gdi/text_lines.h"

#include "gdi/text_layout.h"

namespace vwin::gdi {
namespace {

struct Paragraph {
  std::u16string text;
  // Index into text of the character after the last single "&", or -1; a later prefix overwrites
  // an earlier one.
  int underline = -1;
};

Paragraph strip_prefixes(std::u16string_view raw, const LineOptions& options) {
  Paragraph p;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // A trailing lone "&" is dropped, and "&&" keeps one ampersand without marking anything;
    // "&File" gives "File" with underline 0.
    if (!options.prefixes || raw[i] != u'&') {
      p.text.push_back(raw[i]);
    } else if (i + 1 < raw.size()) {
      ++i;
      if (raw[i] != u'&' && options.show_underline) p.underline = static_cast<int>(p.text.size());
      p.text.push_back(raw[i]);
    }
  }
  return p;
}

std::vector<std::u16string_view> split_paragraphs(std::u16string_view text) {
  std::vector<std::u16string_view> paragraphs;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    const bool end = i == text.size();
    if (!end && text[i] != u'\r' && text[i] != u'\n') continue;
    paragraphs.push_back(text.substr(start, i - start));
    // CRLF counts as one break, and a text ending in a break yields a final empty paragraph, so
    // "a\r\n" gives "a" and "".
    if (!end && text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') ++i;
    start = i + 1;
  }
  return paragraphs;
}

int width_of(RealizedFont& font, std::u16string_view text) {
  return layout_text(font, text).width;
}

TextLine make_line(RealizedFont& font, const Paragraph& p, std::size_t first, std::size_t last) {
  TextLine line;
  line.text = p.text.substr(first, last - first);
  if (p.underline >= static_cast<int>(first) && p.underline < static_cast<int>(last)) {
    line.underline = p.underline - static_cast<int>(first);
  }
  line.width = width_of(font, line.text);
  return line;
}

// Greedy wrapping: as many words as fit; a line break eats the spaces at it; a word wider than the
// line stands alone.
void wrap(RealizedFont& font, const Paragraph& p, int max_width, std::vector<TextLine>& lines) {
  const std::u16string& t = p.text;
  std::size_t start = 0;
  while (true) {
    std::size_t end = start, fitted = start;
    while (end < t.size()) {
      std::size_t word_end = end;
      while (word_end < t.size() && t[word_end] == u' ') ++word_end;
      while (word_end < t.size() && t[word_end] != u' ') ++word_end;
      // The first word is always taken even when it is wider than max_width, so each pass moves
      // forward; a candidate is measured from the line start, including the spaces before it.
      if (fitted > start && width_of(font, std::u16string_view(t).substr(start, word_end - start)) > max_width) break;
      fitted = end = word_end;
    }
    lines.push_back(make_line(font, p, start, fitted));
    // Spaces at the break are skipped and belong to neither line.
    start = fitted;
    while (start < t.size() && t[start] == u' ') ++start;
    if (start >= t.size()) return;
  }
}

// Characters are dropped from the end until the text plus "..." fits, possibly leaving only "...";
// an underline at or past the cut is removed.
void shorten_with_ellipsis(RealizedFont& font, TextLine& line, int max_width) {
  if (line.width <= max_width) return;
  std::u16string text = line.text;
  while (!text.empty() && width_of(font, text + u"...") > max_width) text.pop_back();
  line.text = text + u"...";
  if (line.underline >= static_cast<int>(text.size())) line.underline = -1;
  line.width = width_of(font, line.text);
}

}  // namespace

std::vector<TextLine> build_lines(RealizedFont& font, std::u16string_view text, const LineOptions& options) {
  std::vector<TextLine> lines;
  std::vector<Paragraph> paragraphs;
  if (options.single_line) {
    std::u16string joined;
    for (auto part : split_paragraphs(text)) joined += part;
    paragraphs.push_back(strip_prefixes(joined, options));
  } else {
    for (auto part : split_paragraphs(text)) paragraphs.push_back(strip_prefixes(part, options));
  }
  for (const auto& p : paragraphs) {
    if (options.word_break && !options.single_line) {
      wrap(font, p, options.max_width, lines);
    } else {
      // Without wrapping, each paragraph stays one line whatever max_width is.
      lines.push_back(make_line(font, p, 0, p.text.size()));
    }
  }
  if (options.ellipsis) {
    for (auto& line : lines) shorten_with_ellipsis(font, line, options.max_width);
  }
  return lines;
}

}  // namespace vwin::gdi
