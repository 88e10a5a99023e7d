/*
 * Turns GPD text into a document of root attributes, features and their options. The scanner
 * yields entry, '{', '}' and end tokens. The builder holds each entry back until the next token
 * shows whether a '{' makes it a construct, and keeps a stack of open frames. finish then checks
 * that nothing is left open and that each feature has options and a valid default. Each refusal
 * from the builder starts with "line N: ". Display names fall back from a Name attribute to a
 * table of standard names, then to the keyword.
 */
#include "host/driver/gpd_reader.h"

#include <optional>

#include "base/base.h"
#include "host/driver/file_bytes.h"
#include "host/driver/gpd_scanner.h"
#include "stringapiset.h"

namespace vwin::host {
namespace {

// other marks any braced block that is neither a top-level feature nor an option of one;
// attribute() ignores entries inside it.
enum class FrameKind { root, feature, option, other };

struct Frame {
  FrameKind kind = FrameKind::root;
  std::size_t feature = 0;  // index in the document, for feature and option frames
  std::size_t option = 0;   // index in the feature, for option frames
};

struct FeaturePlace {
  std::size_t index;
  int line;
};

std::string at_line(int line, const std::string& reason) {
  return "line " + std::to_string(line) + ": " + reason;
}

// Converts with the system ANSI code page; when the size query fails, the result is an empty
// string.
std::u16string ansi_to_utf16(std::string_view text) {
  if (text.empty()) return {};
  const int length = MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::u16string wide(static_cast<std::size_t>(length > 0 ? length : 0), u'\0');
  if (length > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), static_cast<int>(text.size()), wide.data(), length);
  return wide;
}

// Strips one pair of quotes only when the value both starts and ends with one, so a lone '"' stays
// as it is.
std::string unquoted(const std::string& value) {
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
  return value;
}

// Builds the document from the scanner's tokens, keeping a stack of the constructs that are open.
class GpdBuilder {
 public:
  bool add(const GpdToken& token, std::string& error);
  bool finish(std::string& error);
  GpdDocument take() { return std::move(document_); }

 private:
  bool open(int line, std::string& error);
  bool close(int line, std::string& error);
  void flush_pending();
  void attribute(const std::string& keyword, const std::string& value);
  std::size_t feature_named(const std::string& keyword, int line);
  std::size_t option_named(GpdFeature& feature, const std::string& keyword);

  GpdDocument document_;
  // The root frame is never popped, so a size of 1 means top level; open_lines_ holds one line for
  // each frame above it.
  std::vector<Frame> frames_{Frame{}};
  std::vector<int> open_lines_;
  // Parallel to document_.features: the line where each feature was first opened, used by finish's
  // errors.
  std::vector<int> feature_lines_;
  GpdToken pending_;  // the last entry, which a "{" turns into a construct
  bool has_pending_ = false;
};

// '}' flushes the pending entry first, so the last entry of a block becomes an attribute of that
// block before its frame is popped; the end token leaves any pending entry for finish.
bool GpdBuilder::add(const GpdToken& token, std::string& error) {
  switch (token.kind) {
    case GpdTokenKind::entry:
      flush_pending();
      pending_ = token;
      has_pending_ = true;
      return true;
    case GpdTokenKind::open:
      return open(token.line, error);
    case GpdTokenKind::close:
      flush_pending();
      return close(token.line, error);
    case GpdTokenKind::end:
      return true;
  }
  return true;
}

void GpdBuilder::flush_pending() {
  if (!has_pending_) return;
  attribute(pending_.keyword, pending_.value);
  has_pending_ = false;
}

// In a feature frame only Name and DefaultOption are kept; a repeated keyword overwrites the
// earlier value.
void GpdBuilder::attribute(const std::string& keyword, const std::string& value) {
  Frame& frame = frames_.back();
  if (frame.kind == FrameKind::root) {
    document_.root_attributes[keyword] = value;
  } else if (frame.kind == FrameKind::feature) {
    GpdFeature& feature = document_.features[frame.feature];
    if (keyword == "Name") feature.name = ansi_to_utf16(unquoted(value));
    if (keyword == "DefaultOption") feature.default_option = value;
  } else if (frame.kind == FrameKind::option) {
    GpdOption& option = document_.features[frame.feature].options[frame.option];
    if (keyword == "Name")
      option.name = ansi_to_utf16(unquoted(value));
    else
      option.attributes[keyword] = value;
  }
}

// A second *Feature block with the same keyword reopens the same feature, so options from both
// blocks merge; the line of the first block is the one kept.
std::size_t GpdBuilder::feature_named(const std::string& keyword, int line) {
  for (std::size_t i = 0; i < document_.features.size(); ++i)
    if (document_.features[i].keyword == keyword) return i;
  document_.features.push_back(GpdFeature{keyword, {}, {}, {}});
  feature_lines_.push_back(line);
  return document_.features.size() - 1;
}

std::size_t GpdBuilder::option_named(GpdFeature& feature, const std::string& keyword) {
  if (auto index = feature.option_index(keyword)) return *index;
  feature.options.push_back(GpdOption{keyword, {}, {}});
  return feature.options.size() - 1;
}

bool GpdBuilder::open(int line, std::string& error) {
  if (!has_pending_) {
    error = at_line(line, "'{' without a construct before it");
    return false;
  }
  const GpdToken construct = pending_;
  has_pending_ = false;
  const bool named_construct = construct.keyword == "Feature" || construct.keyword == "Option";
  if (named_construct && construct.value.empty()) {
    error = at_line(construct.line, "*" + construct.keyword + " without a name");
    return false;
  }
  const Frame parent = frames_.back();
  // Starts as an other frame that carries the parent's indices; this is used when no branch below
  // applies, for example a *Feature nested in a feature.
  Frame frame{FrameKind::other, parent.feature, parent.option};
  if (construct.keyword == "Feature" && parent.kind == FrameKind::root) {
    frame = Frame{FrameKind::feature, feature_named(construct.value, construct.line), 0};
  } else if (construct.keyword == "Option" && parent.kind == FrameKind::feature) {
    frame = Frame{FrameKind::option, parent.feature, option_named(document_.features[parent.feature], construct.value)};
  } else if (construct.keyword == "Option" && parent.kind != FrameKind::other) {
    error = at_line(construct.line, "*Option " + construct.value + " outside a *Feature");
    return false;
  }
  frames_.push_back(frame);
  open_lines_.push_back(line);
  return true;
}

bool GpdBuilder::close(int line, std::string& error) {
  if (frames_.size() == 1) {
    error = at_line(line, "'}' without its '{'");
    return false;
  }
  frames_.pop_back();
  open_lines_.pop_back();
  return true;
}

bool GpdBuilder::finish(std::string& error) {
  // A trailing *Feature or *Option entry with no '{' is an error; any other trailing entry becomes
  // an attribute of the current frame.
  if (has_pending_ && (pending_.keyword == "Feature" || pending_.keyword == "Option")) {
    error = at_line(pending_.line, "*" + pending_.keyword + " " + pending_.value + " without its braces");
    return false;
  }
  flush_pending();
  if (frames_.size() > 1) {
    // The error names the innermost block that is still open.
    error = at_line(open_lines_.back(), "this '{' is not closed");
    return false;
  }
  for (std::size_t i = 0; i < document_.features.size(); ++i) {
    const GpdFeature& feature = document_.features[i];
    if (feature.options.empty()) {
      error = at_line(feature_lines_[i], "feature " + feature.keyword + " has no options");
      return false;
    }
    // An empty DefaultOption is allowed, and default_index then picks the first option.
    if (!feature.default_option.empty() && !feature.option_index(feature.default_option)) {
      error = at_line(feature_lines_[i], "the default option " + feature.default_option + " of " + feature.keyword +
                                             " is not one of its options");
      return false;
    }
  }
  return true;
}

struct StandardName {
  const char* keyword;
  const char16_t* name;
};

// Names the platform gives the standard option keywords of GPD files.
constexpr StandardName kStandardNames[] = {
    {"LETTER", u"Letter"},
    {"LEGAL", u"Legal"},
    {"A3", u"A3"},
    {"A4", u"A4"},
    {"A5", u"A5"},
    {"A6", u"A6"},
    {"B4", u"B4 (JIS)"},
    {"B5", u"B5 (JIS)"},
    {"EXECUTIVE", u"Executive"},
    {"ENV_10", u"Envelope #10"},
    {"PORTRAIT", u"Portrait"},
    {"LANDSCAPE_CC90", u"Landscape"},
    {"LANDSCAPE_CC270", u"Landscape"},
};

}  // namespace

std::optional<std::size_t> GpdFeature::option_index(std::string_view option) const {
  for (std::size_t i = 0; i < options.size(); ++i)
    if (options[i].keyword == option) return i;
  return std::nullopt;
}

// An unknown or empty default gives 0, which is only a real index when there are options; finish
// ensures that for parsed documents.
std::size_t GpdFeature::default_index() const {
  return option_index(default_option).value_or(0);
}

const GpdFeature* GpdDocument::feature(std::string_view keyword) const {
  for (const GpdFeature& candidate : features)
    if (candidate.keyword == keyword) return &candidate;
  return nullptr;
}

GpdResult parse_gpd(std::string_view text) {
  GpdScanner scanner(text);
  GpdBuilder builder;
  GpdResult result;
  GpdToken token;
  do {
    // Stops at the first scanner or builder error, leaving result.document empty; the end token is
    // passed to add too, before the loop ends.
    if (!scanner.next(token, result.error) || !builder.add(token, result.error)) return result;
  } while (token.kind != GpdTokenKind::end);
  if (!builder.finish(result.error)) return result;
  result.document = builder.take();
  return result;
}

GpdResult read_gpd_file(std::u16string_view path) {
  const auto bytes = read_file_bytes(path);
  // This refusal has no "line N: " prefix.
  if (!bytes) return GpdResult{std::nullopt, "cannot read " + to_utf8(path)};
  return parse_gpd(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::u16string option_display_name(const GpdOption& option) {
  if (!option.name.empty()) return option.name;
  // Both LANDSCAPE_CC90 and LANDSCAPE_CC270 map to "Landscape"; a keyword matches only if its case
  // is exact.
  for (const StandardName& standard : kStandardNames)
    if (option.keyword == standard.keyword) return standard.name;
  return ansi_to_utf16(option.keyword);
}

std::u16string feature_display_name(const GpdFeature& feature) {
  return feature.name.empty() ? ansi_to_utf16(feature.keyword) : feature.name;
}

}  // namespace vwin::host
