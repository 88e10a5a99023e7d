/*
 * Parses the token stream into compiled resources with a recursive-descent Parser that moves one
 * shared cursor, at_, through the tokens. Each statement either changes parser state (LANGUAGE
 * sets the language of the resources that follow), collects string-table entries, or builds one
 * resource, finding any named file beside the script or in the include folders and recording it as
 * a dependency. Numbers and styles are parsed as expressions from the cursor. String tables are
 * emitted only after the last statement, following all other resources; run moves its results out,
 * so it is called once, on tokens that end with an end token.
 */
#include "rc_parser.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <set>

#include "rc_expression.h"
#include "winuser.h"

namespace vwin::rc {
namespace {

namespace fs = std::filesystem;

// Memory attributes accepted after a resource type or STRINGTABLE and ignored.
const std::set<std::string> kMemoryOptions = {"PRELOAD", "LOADONCALL", "FIXED",  "MOVEABLE", "DISCARDABLE",
                                              "PURE",    "IMPURE",     "SHARED", "NONSHARED"};

// Keywords, memory options and class names compare case-insensitively through this; the cast keeps
// toupper defined for bytes above 127.
std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
  return text;
}

// One row per short control statement: the class it creates, the styles it adds, and whether a
// text comes before the id.
struct ShortForm {
  const char* keyword;
  std::uint16_t class_ordinal;
  std::uint32_t style;  // besides WS_CHILD | WS_VISIBLE
  bool has_text;
};

// Class ordinals written into the dialog template in place of a class name.
constexpr std::uint16_t kButton = 0x80, kEdit = 0x81, kStatic = 0x82, kListBox = 0x83, kComboBox = 0x85;

const ShortForm kShortForms[] = {
    {"LTEXT", kStatic, SS_LEFT | WS_GROUP, true},
    {"RTEXT", kStatic, SS_RIGHT | WS_GROUP, true},
    {"CTEXT", kStatic, SS_CENTER | WS_GROUP, true},
    {"PUSHBUTTON", kButton, BS_PUSHBUTTON | WS_TABSTOP, true},
    {"DEFPUSHBUTTON", kButton, BS_DEFPUSHBUTTON | WS_TABSTOP, true},
    {"PUSHBOX", kButton, BS_PUSHBOX | WS_TABSTOP, true},
    {"CHECKBOX", kButton, BS_CHECKBOX | WS_TABSTOP, true},
    {"AUTOCHECKBOX", kButton, BS_AUTOCHECKBOX | WS_TABSTOP, true},
    {"RADIOBUTTON", kButton, BS_RADIOBUTTON | WS_TABSTOP, true},
    {"AUTORADIOBUTTON", kButton, BS_AUTORADIOBUTTON | WS_TABSTOP, true},
    {"STATE3", kButton, BS_3STATE | WS_TABSTOP, true},
    {"AUTO3STATE", kButton, BS_AUTO3STATE | WS_TABSTOP, true},
    {"GROUPBOX", kButton, BS_GROUPBOX, true},
    {"EDITTEXT", kEdit, ES_LEFT | WS_BORDER | WS_TABSTOP, false},
    {"COMBOBOX", kComboBox, WS_TABSTOP, false},
    {"LISTBOX", kListBox, LBS_NOTIFY | WS_BORDER, false},
};

struct PredefinedClass {
  const char* name;
  std::uint16_t ordinal;
};
// Class names in CONTROL statements that are replaced by ordinals; SCROLLBAR is listed though its
// short form is rejected.
const PredefinedClass kPredefinedClasses[] = {{"BUTTON", kButton},   {"EDIT", kEdit},     {"STATIC", kStatic},
                                              {"LISTBOX", kListBox}, {"SCROLLBAR", 0x84}, {"COMBOBOX", kComboBox}};

class Parser {
 public:
  Parser(const std::vector<Token>& tokens, const std::vector<fs::path>& include_dirs,
         std::vector<fs::path>& dependencies)
      : tokens_(tokens), include_dirs_(include_dirs), dependencies_(dependencies) {}

  std::vector<CompiledResource> run() {
    while (peek().kind != TokenKind::end) statement();
    for (CompiledResource& table : string_table_resources(strings_)) resources_.push_back(std::move(table));
    return std::move(resources_);
  }

 private:
  // Lookahead past the end lands on the last token, the end token, so reads never leave the
  // vector.
  const Token& peek(std::size_t ahead = 0) const { return tokens_[std::min(at_ + ahead, tokens_.size() - 1)]; }
  // Consumes one token but never moves past the last, so repeated reads at the end keep returning
  // the end token.
  const Token& next() { return tokens_[at_ < tokens_.size() - 1 ? at_++ : at_]; }
  bool is_word(const Token& token, const char* word) const {
    return token.kind == TokenKind::name && upper(token.text) == word;
  }
  bool accept_punct(const char* punct) {
    if (peek().kind != TokenKind::punct || peek().text != punct) return false;
    ++at_;
    return true;
  }
  bool accept_word(const char* word) {
    if (!is_word(peek(), word)) return false;
    ++at_;
    return true;
  }
  // Errors are reported at the token not yet consumed.
  [[noreturn]] void fail(const std::string& message) const { throw ScriptError(peek().origin, message); }
  void expect_comma() {
    if (!accept_punct(",")) fail("',' expected, found '" + describe(peek()) + "'");
  }
  static std::string describe(const Token& token) {
    return token.kind == TokenKind::end ? "the end of the script" : token.text;
  }

  // The expression is read starting at at_, after which at_ is expected past it, so the caller
  // goes on with what follows, such as a comma.
  long long number() { return ExpressionParser(tokens_, at_).parse(); }
  bool at_block_start() const {
    return is_word(peek(), "BEGIN") || (peek().kind == TokenKind::punct && peek().text == "{");
  }
  bool at_block_end() const {
    return is_word(peek(), "END") || (peek().kind == TokenKind::punct && peek().text == "}");
  }
  void begin_block() {
    if (!at_block_start()) fail("BEGIN expected, found '" + describe(peek()) + "'");
    ++at_;
  }
  // Callers test at_block_end first, so this only steps over END or a closing brace.
  void end_block() { ++at_; }

  std::string string_token() {
    if (peek().kind != TokenKind::string) fail("string expected, found '" + describe(peek()) + "'");
    return next().text;
  }

  // "name" or number, as a resource name (names are kept in upper case).
  ResourceName resource_name() {
    // Numbers are truncated to 16 bits; a name and a quoted string both become an upper-cased
    // name, so "about" and ABOUT name the same resource.
    const Token& token = next();
    if (token.kind == TokenKind::number) return ResourceName{static_cast<std::uint16_t>(token.number), {}};
    if (token.kind == TokenKind::name || token.kind == TokenKind::string)
      return ResourceName{0, utf8_to_utf16(upper(token.text))};
    throw ScriptError(token.origin, "resource name expected, found '" + describe(token) + "'");
  }

  // A style: terms joined by |, a NOT term removes its bits from what is there so far.
  std::uint32_t style(std::uint32_t start) {
    // Each term applies to the value so far, e.g. a start of WS_CHILD | WS_VISIBLE with WS_TABSTOP
    // | NOT WS_VISIBLE gives WS_CHILD | WS_TABSTOP.
    std::uint32_t value = start;
    for (;;) {
      const bool remove = accept_word("NOT");
      // An additive expression stops before |, so this loop, not the expression parser, sees each
      // | and each NOT.
      const auto term = static_cast<std::uint32_t>(ExpressionParser(tokens_, at_).parse_additive());
      value = remove ? (value & ~term) : (value | term);
      if (!accept_punct("|")) return value;
    }
  }

  void skip_memory_options() {
    while (peek().kind == TokenKind::name && kMemoryOptions.count(upper(peek().text))) ++at_;
  }

  fs::path find_file(const std::string& name, const Origin& origin) {
    // Looks first beside the script file that names it, then in each include folder in the order
    // given; the first existing entry wins.
    std::vector<fs::path> candidates{fs::path(origin.file).parent_path() / name};
    for (const fs::path& dir : include_dirs_) candidates.push_back(dir / name);
    for (const fs::path& candidate : candidates) {
      std::error_code error;
      // An error while checking counts as not existing, and the next candidate is tried.
      if (!fs::exists(candidate, error)) continue;
      if (fs::is_directory(candidate, error)) throw ScriptError(origin, "\"" + name + "\" is a folder, not a file");
      // The absolute path is recorded so the dependency file names it whatever the working folder.
      dependencies_.push_back(fs::absolute(candidate));
      return candidate;
    }
    throw ScriptError(origin, "cannot find file " + name);
  }

  Bytes read_file(const Origin& origin) {
    const std::string name = string_token();
    // The file is read whole, in binary.
    std::ifstream in(find_file(name, origin), std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  void statement() {
    // LANGUAGE and STRINGTABLE start a statement on their own; anything else starts with the
    // resource's name.
    if (accept_word("LANGUAGE")) return language();
    if (accept_word("STRINGTABLE")) return string_table();
    const ResourceName name = resource_name();
    const Token type = next();
    if (type.kind == TokenKind::number) {  // a user type by number: name 24 "file"
      skip_memory_options();
      return add(ResourceName{static_cast<std::uint16_t>(type.number), {}}, name, read_file(type.origin));
    }
    if (type.kind != TokenKind::name) throw ScriptError(type.origin, "resource type expected after the name");
    const std::string keyword = upper(type.text);
    skip_memory_options();
    if (keyword == "RT_MANIFEST") return add(ResourceName{kTypeManifest, {}}, name, read_file(type.origin));
    if (keyword == "DIALOG" || keyword == "DIALOGEX") return dialog(name, keyword == "DIALOGEX");
    if (keyword == "BITMAP")
      return add(ResourceName{kTypeBitmap, {}}, name, bitmap_resource(read_file(type.origin), type.origin));
    if (keyword == "ICON") return icon(name, type.origin);
    if (keyword == "DLGINIT") return add(ResourceName{kTypeDlgInit, {}}, name, data_block());
    if (keyword == "RCDATA") return add(ResourceName{kTypeRcData, {}}, name, data_block());
    // These blocks are skipped whole, nesting included, and produce no resource.
    if (keyword == "TEXTINCLUDE" || keyword == "DESIGNINFO") return skip_block();
    if (keyword == "MENU") return add(ResourceName{kTypeMenu, {}}, name, encode_menu(menu_items()));
    if (keyword == "MENUEX" || keyword == "ACCELERATORS" || keyword == "VERSIONINFO" || keyword == "CURSOR" ||
        keyword == "FONT" || keyword == "MESSAGETABLE")
      throw ScriptError(type.origin, keyword + " resources are not supported");
    // Any other word is a user type named by that word in upper case, with its data from a file,
    // e.g. name html "page.htm" gives the type HTML.
    add(ResourceName{0, utf8_to_utf16(keyword)}, name, read_file(type.origin));
  }

  void add(ResourceName type, ResourceName name, Bytes data) {
    // Each resource takes the language in force when it is added.
    resources_.push_back(CompiledResource{std::move(type), std::move(name), language_, std::move(data)});
  }

  void language() {
    const long long primary = number();
    expect_comma();
    const long long sub = number();
    // The sub-language goes above the low ten bits, which hold the primary language, e.g. LANGUAGE
    // 9, 1 gives 0x0409, the starting value of language_.
    language_ = static_cast<std::uint16_t>((sub << 10) | primary);
  }

  void icon(const ResourceName& name, const Origin& origin) {
    for (CompiledResource& resource : icon_resources(read_file(origin), name, language_, next_icon_id_, origin))
      resources_.push_back(std::move(resource));
  }

  void skip_block() {
    // Skips whatever stands before the block, such as options.
    while (!at_block_start()) {
      if (peek().kind == TokenKind::end) fail("BEGIN expected");
      ++at_;
    }
    // Counts nested blocks, e.g. BEGIN BEGIN END END reaches depth 0 only at the second END, which
    // is then stepped over.
    int depth = 0;
    do {
      if (at_block_start()) ++depth;
      if (at_block_end()) --depth;
      if (peek().kind == TokenKind::end) fail("END expected");
      ++at_;
    } while (depth > 0);
  }

  // Words (16-bit numbers) and strings (their bytes as written), as DLGINIT and RCDATA take them.
  Bytes data_block() {
    begin_block();
    Bytes data;
    while (!at_block_end()) {
      if (peek().kind == TokenKind::end) fail("END expected");
      // Strings add their UTF-8 bytes with no terminator.
      if (peek().kind == TokenKind::string) {
        const std::string text = next().text;
        data.insert(data.end(), text.begin(), text.end());
      } else {
        // Each number becomes a little-endian 16-bit word, e.g. 0x1234 gives the bytes 34 12;
        // larger values are truncated.
        const auto value = static_cast<std::uint16_t>(number());
        data.push_back(static_cast<std::uint8_t>(value & 0xFF));
        data.push_back(static_cast<std::uint8_t>(value >> 8));
      }
      // Commas between values are optional.
      accept_punct(",");
    }
    end_block();
    return data;
  }

  void string_table() {
    skip_memory_options();
    while (accept_word("LANGUAGE")) language();
    begin_block();
    while (!at_block_end()) {
      if (peek().kind == TokenKind::end) fail("END expected");
      const auto id = static_cast<std::uint16_t>(number());
      accept_punct(",");
      // Entries only collect here; each keeps the language in force at its line and becomes part
      // of a string-table resource when run ends.
      strings_.push_back(StringEntry{id, utf8_to_utf16(string_token()), language_});
    }
    end_block();
  }

  // BEGIN { POPUP "text"[, options] <items> | MENUITEM "text", id[, options] | MENUITEM SEPARATOR } END
  std::vector<MenuNode> menu_items() {
    while (accept_word("LANGUAGE")) language();
    begin_block();
    std::vector<MenuNode> items;
    while (!at_block_end()) {
      if (peek().kind == TokenKind::end) fail("END expected at the end of the menu");
      // POPUP items call back into menu_items, so submenus nest to any depth.
      items.push_back(menu_item());
    }
    end_block();
    return items;
  }

  MenuNode menu_item() {
    MenuNode item;
    if (accept_word("POPUP")) {
      item.popup = true;
      item.text = utf8_to_utf16(string_token());
      menu_options(item);
      item.items = menu_items();
      return item;
    }
    if (!accept_word("MENUITEM")) fail("MENUITEM or POPUP expected, found '" + describe(peek()) + "'");
    // A separator keeps the default text, id and flags.
    if (accept_word("SEPARATOR")) return item;
    item.text = utf8_to_utf16(string_token());
    expect_comma();
    item.id = static_cast<std::uint16_t>(number());
    menu_options(item);
    return item;
  }

  void menu_options(MenuNode& item) {
    struct Option {
      const char* word;
      std::uint16_t flag;
    };
    static constexpr Option kOptions[] = {{"CHECKED", MF_CHECKED},           {"GRAYED", MF_GRAYED},
                                          {"INACTIVE", MF_DISABLED},         {"MENUBREAK", MF_MENUBREAK},
                                          {"MENUBARBREAK", MF_MENUBARBREAK}, {"HELP", MF_HELP}};
    // Options repeat, with or without commas between them; the first word that is none of them
    // ends the list and is left for the caller.
    for (;;) {
      accept_punct(",");
      const Option* found = nullptr;
      for (const Option& option : kOptions)
        if (is_word(peek(), option.word)) found = &option;
      if (!found) return;
      ++at_;
      item.flags = static_cast<std::uint16_t>(item.flags | found->flag);
    }
  }

  void dialog_options(Dialog& dialog) {
    // Options come in any order and may repeat, a later one overwriting an earlier one; the first
    // word that is none of them ends the list.
    for (;;) {
      if (accept_word("CAPTION")) {
        dialog.has_caption = true;
        dialog.caption = utf8_to_utf16(string_token());
      } else if (accept_word("STYLE")) {
        dialog.style = style(0);
        dialog.style_given = true;
      } else if (accept_word("EXSTYLE")) {
        dialog.ex_style = style(0);
      } else if (accept_word("FONT")) {
        font(dialog);
      } else if (accept_word("CLASS")) {
        dialog.class_name = name_or_ordinal();
      } else if (accept_word("MENU")) {
        dialog.menu = name_or_ordinal();
      } else if (accept_word("LANGUAGE")) {
        language();
      } else if (accept_word("CHARACTERISTICS") || accept_word("VERSION")) {
        // The value is parsed only to step past it, then dropped.
        number();
      } else {
        return;
      }
    }
  }

  void font(Dialog& dialog) {
    dialog.has_font = true;
    dialog.point_size = static_cast<std::uint16_t>(number());
    expect_comma();
    dialog.face = utf8_to_utf16(string_token());
    // Weight, italic and charset follow only in DIALOGEX, each optional and in that order.
    if (!dialog.extended) return;
    if (accept_punct(",")) dialog.weight = static_cast<std::uint16_t>(number());
    if (accept_punct(",")) dialog.italic = static_cast<std::uint8_t>(number());
    if (accept_punct(",")) dialog.charset = static_cast<std::uint8_t>(number());
  }

  NameOrOrdinal name_or_ordinal() {
    NameOrOrdinal result;
    // A bare name is taken as text, not looked up as a symbol.
    if (peek().kind == TokenKind::string || peek().kind == TokenKind::name) {
      result.text = utf8_to_utf16(next().text);
      return result;
    }
    result.is_ordinal = true;
    result.ordinal = static_cast<std::uint16_t>(number());
    return result;
  }

  void dialog(const ResourceName& name, bool extended) {
    Dialog dialog;
    dialog.extended = extended;
    dialog.x = static_cast<std::int16_t>(number());
    expect_comma();
    dialog.y = static_cast<std::int16_t>(number());
    expect_comma();
    dialog.cx = static_cast<std::int16_t>(number());
    expect_comma();
    dialog.cy = static_cast<std::int16_t>(number());
    if (extended && accept_punct(",")) dialog.help_id = static_cast<std::uint32_t>(number());
    dialog_options(dialog);
    // Without STYLE the dialog gets this default; WS_CAPTION and DS_SETFONT are then added whether
    // or not STYLE was given.
    if (!dialog.style_given) dialog.style = WS_POPUP | WS_BORDER | WS_SYSMENU;
    if (dialog.has_caption) dialog.style |= WS_CAPTION;
    if (dialog.has_font) dialog.style |= DS_SETFONT;
    begin_block();
    while (!at_block_end()) {
      if (peek().kind == TokenKind::end) fail("END expected at the end of the dialog");
      dialog.controls.push_back(control(extended));
    }
    end_block();
    add(ResourceName{kTypeDialog, {}}, name, encode_dialog(dialog));
  }

  NameOrOrdinal control_text() {
    NameOrOrdinal text;
    if (peek().kind == TokenKind::string) {
      text.text = utf8_to_utf16(next().text);
      return text;
    }
    // A bare name that is no known symbol, such as an icon's resource name, becomes upper-cased
    // text to match resource_name; anything else is read as a number expression.
    if (peek().kind == TokenKind::name && !known_symbol(peek().text)) {
      text.text = utf8_to_utf16(upper(next().text));
      return text;
    }
    text.is_ordinal = true;
    text.ordinal = static_cast<std::uint16_t>(number());
    return text;
  }

  NameOrOrdinal control_class() {
    NameOrOrdinal result;
    const Token token = next();
    if (token.kind != TokenKind::string && token.kind != TokenKind::name)
      throw ScriptError(token.origin, "control class expected, found '" + describe(token) + "'");
    for (const PredefinedClass& predefined : kPredefinedClasses) {
      // Predefined names match in any case; other class names keep the case they were written in.
      if (upper(token.text) == predefined.name) {
        result.is_ordinal = true;
        result.ordinal = predefined.ordinal;
        return result;
      }
    }
    result.text = utf8_to_utf16(token.text);
    return result;
  }

  void geometry(DialogControl& control, bool size_optional = false) {
    control.x = static_cast<std::int16_t>(number());
    expect_comma();
    control.y = static_cast<std::int16_t>(number());
    // For ICON the size may be left out, leaving cx and cy at their defaults.
    if (size_optional && !accept_punct(",")) return;
    if (!size_optional) expect_comma();
    control.cx = static_cast<std::int16_t>(number());
    expect_comma();
    control.cy = static_cast<std::int16_t>(number());
  }

  // A combo box is CBS_SIMPLE unless its style names a kind (CBS_DROPDOWN, CBS_DROPDOWNLIST).
  static void simple_unless_typed(DialogControl& control) {
    // Tests every bit of CBS_DROPDOWNLIST, so a style already holding CBS_DROPDOWN or
    // CBS_DROPDOWNLIST is left as it is.
    if (!(control.style & CBS_DROPDOWNLIST)) control.style |= CBS_SIMPLE;
  }

  void trailing_styles(DialogControl& control, bool extended) {
    // The style continues from the form's bits, so NOT can remove a default such as WS_TABSTOP;
    // the extended style starts from zero.
    if (accept_punct(",")) control.style = style(control.style);
    if (accept_punct(",")) control.ex_style = style(0);
    if (extended && accept_punct(",")) control.help_id = static_cast<std::uint32_t>(number());
  }

  DialogControl control(bool extended) {
    const Token keyword = next();
    const std::string word = upper(keyword.text);
    DialogControl control;
    // Every control starts as a visible child, and each form adds its bits to these.
    control.style = WS_CHILD | WS_VISIBLE;
    // Order: text, id, class, style, x, y, cx, cy, then optional extended style and, in DIALOGEX,
    // help id.
    if (word == "CONTROL") {
      control.title = control_text();
      expect_comma();
      control.id = static_cast<std::uint32_t>(number());
      expect_comma();
      control.class_name = control_class();
      expect_comma();
      control.style = style(control.style);
      expect_comma();
      geometry(control);
      if (accept_punct(",")) control.ex_style = style(0);
      if (extended && accept_punct(",")) control.help_id = static_cast<std::uint32_t>(number());
      return control;
    }
    if (word == "ICON") {
      control.class_name = NameOrOrdinal{true, kStatic, {}};
      control.style |= SS_ICON;
      control.title = control_text();
      expect_comma();
      control.id = static_cast<std::uint32_t>(number());
      expect_comma();
      geometry(control, true);
      trailing_styles(control, extended);
      return control;
    }
    for (const ShortForm& form : kShortForms) {
      if (word != form.keyword) continue;
      control.class_name = NameOrOrdinal{true, form.class_ordinal, {}};
      control.style |= form.style;
      if (form.has_text) {
        control.title = control_text();
        expect_comma();
      }
      control.id = static_cast<std::uint32_t>(number());
      expect_comma();
      geometry(control);
      trailing_styles(control, extended);
      // Applied after the trailing styles, so a CBS_DROPDOWN given there is seen.
      if (form.class_ordinal == kComboBox) simple_unless_typed(control);
      return control;
    }
    if (word == "SCROLLBAR") throw ScriptError(keyword.origin, "SCROLLBAR controls are not supported");
    throw ScriptError(keyword.origin, "control statement expected, found '" + describe(keyword) + "'");
  }

  // These are references: the tokens and folders must outlive the Parser, and found files are
  // appended to the caller's own list.
  const std::vector<Token>& tokens_;
  const std::vector<fs::path>& include_dirs_;
  std::vector<fs::path>& dependencies_;
  std::size_t at_ = 0;
  std::uint16_t language_ = 0x0409;
  // Handed to icon_resources with each ICON statement.
  std::uint16_t next_icon_id_ = 1;
  std::vector<StringEntry> strings_;
  // Moved out by run, so a Parser yields its resources once.
  std::vector<CompiledResource> resources_;
};

}  // namespace

std::vector<CompiledResource> parse_script(const std::vector<Token>& tokens, const std::vector<fs::path>& include_dirs,
                                           std::vector<fs::path>& dependencies) {
  return Parser(tokens, include_dirs, dependencies).run();
}

}  // namespace vwin::rc
