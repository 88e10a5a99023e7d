/*
 * Turns the bytes a job sent for a barcode into what the symbol encodes, one validator per
 * symbology family, and maps command numbers to Symbology values. barcode_content dispatches on
 * the symbology; every path returns a ContentResult whose ok flag says whether content is usable
 * and whose note holds either a remark (replaced check digit, dropped digit) or, on failure, the
 * error text. The fixed-length numeric symbologies share with_check_digit and gs1_check_digit, and
 * UPC-E also uses upc_e_expanded so its check digit is computed over the equivalent UPC-A number.
 * symbology_name and the two number-to-symbology lookups index tables that must stay in the enum's
 * declaration order.
 */
#include "barcode_rules.h"

#include <algorithm>
#include <cstdio>

namespace vwin::printer {
namespace {

// True for an empty view, so callers check the length themselves.
bool all_digits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The GS1 check digit of a digit string that lacks it (weights 3 and 1 from the right).
char gs1_check_digit(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    // Alternates the weight between 3 and 1. For "1234567" (EAN-8 without its check digit) the
    // products from the right are 21, 6, 15, 4, 9, 2 and 3, summing to 60.
    weight = 4 - weight;
  }
  // The outer % 10 turns a sum that is already a multiple of ten into '0' instead of 10, so the
  // sum 60 above gives check digit '0'.
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The error goes into note, and content stays empty.
ContentResult fail(std::string error) {
  return {false, {}, std::move(error)};
}

// Digits of a fixed length with their check digit: the printer computes the check digit itself and
// prints its own when a different one was sent.
ContentResult with_check_digit(std::string_view data, std::size_t bare, const char* name) {
  // Accepts the bare digits or the bare digits plus a check digit; with bare = 12 (EAN-13), both
  // 12 and 13 digits pass.
  if (!all_digits(data) || (data.size() != bare && data.size() != bare + 1)) {
    return fail(std::string(name) + " takes " + std::to_string(bare) + " or " + std::to_string(bare + 1) + " digits");
  }
  // Only the first `bare` digits are kept, so a sent check digit is always discarded and
  // recomputed.
  ContentResult result{true, std::string(data.substr(0, bare)), {}};
  const char check = gs1_check_digit(result.content);
  // A note is written only when the sent digit differs from the computed one.
  if (data.size() == bare + 1 && data[bare] != check) {
    result.note = std::string("check digit ") + data[bare] + " replaced by " + check;
  }
  result.content += check;
  return result;
}

// The UPC-A number (11 digits, no check digit) that a UPC-E number system and six digits stand for.
std::string upc_e_expanded(char system, std::string_view six) {
  const std::string d(six);
  std::string m, p;
  // The sixth digit decides how the manufacturer part m and the product part p, five digits each,
  // are padded with zeros. For system '0' and "123453", the sixth digit '3' gives m "12300" and p
  // "00045", so the result is "01230000045". `six` must hold exactly six characters.
  switch (d[5]) {
    case '0':
    case '1':
    case '2':
      m = d.substr(0, 2) + d[5] + "00", p = "00" + d.substr(2, 3);
      break;
    case '3':
      m = d.substr(0, 3) + "00", p = "000" + d.substr(3, 2);
      break;
    case '4':
      m = d.substr(0, 4) + "0", p = "0000" + d.substr(4, 1);
      break;
    default:
      m = d.substr(0, 5), p = "0000" + d.substr(5, 1);
  }
  return system + m + p;
}

// UPC-E from 6, 7 or 8 digits (number system, six digits, check digit) or from the 11 or 12 digits of a
// zero-suppressible UPC-A number: the 8 digits of the symbol.
ContentResult upc_e(std::string_view data) {
  // The short form: 6 digits imply number system 0 and carry no check digit, 7 add the number
  // system in front, and 8 also add the check digit at the end.
  if (all_digits(data) && data.size() >= 6 && data.size() <= 8) {
    const char system = data.size() == 6 ? '0' : data[0];
    if (system != '0' && system != '1') return fail("UPC-E needs number system 0 or 1");
    const std::string_view six = data.substr(data.size() == 6 ? 0 : 1, 6);
    // The check digit of a UPC-E symbol is that of its expanded UPC-A number.
    const char check = gs1_check_digit(upc_e_expanded(system, six));
    ContentResult result{true, system + std::string(six) + check, {}};
    if (data.size() == 8 && data[7] != check) {
      result.note = std::string("check digit ") + data[7] + " replaced by " + check;
    }
    return result;
  }
  // Any other length is read as an 11- or 12-digit UPC-A number; with_check_digit validates it and
  // supplies the check digit, and its error names UPC-E.
  ContentResult upca = with_check_digit(data, 11, "UPC-E");
  if (!upca.ok) return upca;
  const std::string& a = upca.content;
  if (a[0] != '0' && a[0] != '1') return fail("UPC-E needs number system 0 or 1");
  const std::string m = a.substr(1, 5);
  const std::string p = a.substr(6, 5);
  std::string six;
  // These branches invert upc_e_expanded and are tried in the same order. "01230000045" gives m
  // "12300" and p "00045"; the first branch fails because m[2] is '3', and the second yields
  // "123453".
  if (m[2] <= '2' && m.substr(3) == "00" && p.substr(0, 2) == "00") {
    six = m.substr(0, 2) + p.substr(2) + m[2];
  } else if (m.substr(3) == "00" && p.substr(0, 3) == "000") {
    six = m.substr(0, 3) + p.substr(3) + '3';
  } else if (m[4] == '0' && p.substr(0, 4) == "0000") {
    six = m.substr(0, 4) + p[4] + '4';
  } else if (m[4] != '0' && p.substr(0, 4) == "0000" && p[4] >= '5') {
    six = m + p[4];
  } else {
    return fail("UPC-A number " + a + " cannot be zero-suppressed to UPC-E");
  }
  // The symbol is the number system, the six digits and the UPC-A check digit, and any check-digit
  // note is kept.
  return {true, a.substr(0, 1) + six + a[11], upca.note};
}

ContentResult code39(std::string_view data) {
  // A '*' at either end is the start or stop character, which the printer adds itself.
  if (!data.empty() && data.front() == '*') data.remove_prefix(1);
  if (!data.empty() && data.back() == '*') data.remove_suffix(1);
  // Data consisting only of "*" or "**" is empty after stripping and is rejected here.
  if (data.empty()) return fail("Code 39 without data");
  for (char c : data) {
    // Only digits, upper-case letters and the seven listed symbols pass, so lower-case letters
    // fail.
    const bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                    std::string_view(" $%+-./").find(c) != std::string_view::npos;
    if (!ok) return fail(std::string("Code 39 cannot encode '") + c + "'");
  }
  return {true, std::string(data), {}};
}

ContentResult itf(std::string_view data) {
  // Rejects fewer than two digits as well as any non-digit.
  if (data.size() < 2 || !all_digits(data)) return fail("ITF takes at least two digits");
  ContentResult result{true, std::string(data), {}};
  // For example, "12345" becomes "1234".
  if (data.size() % 2 != 0) {  // interleaving pairs digits: an odd last digit is dropped
    result.content.pop_back();
    result.note = "odd digit count: last digit dropped";
  }
  return result;
}

ContentResult codabar(std::string_view data) {
  // Maps the alternative stop characters T, N, * and E to A to D. It is applied only to the last
  // character, so a first character written as T fails the check at the start.
  auto start_stop = [](char c) {
    switch (c) {
      case 'T':
        return 'A';
      case 'N':
        return 'B';
      case '*':
        return 'C';
      case 'E':
        return 'D';
      default:
        return c;
    }
  };
  if (data.size() < 3) return fail("Codabar needs a start character, data and a stop character");
  std::string content(data);
  content.back() = start_stop(content.back());
  auto letter = [](char c) { return c >= 'A' && c <= 'D'; };
  if (!letter(content.front()) || !letter(content.back())) return fail("Codabar start or stop character missing");
  // Only the characters between the start and stop characters are checked against the data set.
  for (std::size_t i = 1; i + 1 < content.size(); ++i) {
    const char c = content[i];
    if (!((c >= '0' && c <= '9') || std::string_view("-$:/.+").find(c) != std::string_view::npos)) {
      return fail(std::string("Codabar cannot encode '") + c + "'");
    }
  }
  return {true, content, {}};
}

ContentResult code93(std::string_view data) {
  if (data.empty()) return fail("Code 93 without data");
  for (char c : data) {
    // The cast keeps bytes above 0x7F from reading as negative chars, which would pass the
    // comparison.
    if (static_cast<unsigned char>(c) > 0x7F) return fail("Code 93 takes bytes 00..7F");
  }
  return {true, std::string(data), {}};
}

// Code 128 data starts with a code set selection "{A", "{B" or "{C"; in code set C each byte is a
// pair of digits 0..99. "{{" is a '{' character; the function characters are not printed.
ContentResult code128(std::string_view data) {
  // The first two bytes must be a code set selection, so the default of 'B' below is always
  // replaced at once.
  if (data.size() < 2 || data[0] != '{' || data[1] < 'A' || data[1] > 'C') {
    return fail("Code 128 data must begin with {A, {B or {C");
  }
  std::string content;
  char set = 'B';
  for (std::size_t i = 0; i < data.size(); ++i) {
    const auto c = static_cast<unsigned char>(data[i]);
    // A '{' is an escape only when another byte follows. A final '{' is taken as data: accepted in
    // code sets A and B, and rejected in C because 123 is above 99.
    if (c == '{' && i + 1 < data.size()) {
      const char next = data[++i];
      if (next >= 'A' && next <= 'C') {
        set = next;
      } else if (next == '{') {
        content += '{';
      } else if (next < '1' || next > '4') {  // {1..{4, {S: function characters and shifts
        if (next != 'S') return fail(std::string("unknown Code 128 selection {") + next);
      }
      continue;
    }
    if (set == 'C') {
      if (c > 99) return fail("Code 128 code set C byte above 99");
      char pair[3];
      // Each byte becomes two digits with a leading zero, so the bytes 0x0C and 0x22 give "1234"
      // and byte 5 gives "05".
      std::snprintf(pair, sizeof pair, "%02u", c);
      content += pair;
    } else {
      if (c > 0x7F) return fail("Code 128 byte above 7F");
      content += static_cast<char>(c);
    }
  }
  // Data made only of selections and function characters is rejected.
  if (content.empty()) return fail("Code 128 without data");
  return {true, content, {}};
}

ContentResult databar_gtin(std::string_view data, bool limited) {
  ContentResult result = with_check_digit(data, 13, "GS1 DataBar");
  // This test runs on the 14-digit result, after the check digit is supplied.
  if (result.ok && limited && result.content[0] > '1') return fail("GS1 DataBar Limited needs a first digit 0 or 1");
  return result;
}

// Expanded symbols carry GS1 element strings: application identifiers in parentheses or brackets, or a
// bare GTIN, which the printer puts under identifier 01.
ContentResult databar_expanded(std::string_view data) {
  // Element strings are not otherwise validated; only parentheses are rewritten as brackets, so
  // "(01)12345678901231" becomes "[01]12345678901231".
  if (!data.empty() && (data[0] == '(' || data[0] == '[')) {
    std::string content(data);
    std::replace(content.begin(), content.end(), '(', '[');
    std::replace(content.begin(), content.end(), ')', ']');
    return {true, content, {}};
  }
  ContentResult gtin = with_check_digit(data, 13, "GS1 DataBar Expanded");
  // A bare GTIN must have 13 or 14 digits; the generic length error is replaced by one that also
  // mentions element strings.
  if (!gtin.ok) return fail("GS1 DataBar Expanded takes element strings such as (01)... or a GTIN");
  return {true, "[01]" + gtin.content, gtin.note};
}

}  // namespace

ContentResult barcode_content(Symbology symbology, std::string_view data) {
  switch (symbology) {
    case Symbology::upc_a:
      return with_check_digit(data, 11, "UPC-A");
    case Symbology::upc_e:
      return upc_e(data);
    case Symbology::ean13:
      return with_check_digit(data, 12, "EAN-13");
    case Symbology::ean8:
      return with_check_digit(data, 7, "EAN-8");
    case Symbology::code39:
      return code39(data);
    case Symbology::itf:
      return itf(data);
    case Symbology::codabar:
      return codabar(data);
    case Symbology::code93:
      return code93(data);
    case Symbology::code128:
      return code128(data);
    case Symbology::databar_omni:
    case Symbology::databar_truncated:
    case Symbology::databar_stacked:
    case Symbology::databar_stacked_omni:
      return databar_gtin(data, false);
    case Symbology::databar_limited:
      return databar_gtin(data, true);
    case Symbology::databar_expanded:
    case Symbology::databar_expanded_stacked:
      return databar_expanded(data);
    // The 2D symbologies take the data unchanged and reject only empty data.
    case Symbology::pdf417:
    case Symbology::qr:
    case Symbology::maxicode:
      if (data.empty()) return fail("no data");
      return {true, std::string(data), {}};
  }
  // Reached only by a value outside the listed enumerators.
  return fail("unknown symbology");
}

bool general_symbology(int system, Symbology& symbology) {
  static constexpr Symbology kBySystem[] = {Symbology::upc_a,   Symbology::upc_e,  Symbology::ean13,
                                            Symbology::ean8,    Symbology::code39, Symbology::itf,
                                            Symbology::codabar, Symbology::code93, Symbology::code128};
  // Numbers 0 to 6 reach only UPC-A through Codabar; 65 to 73 reach all nine entries, so Code 93
  // and Code 128 need 72 or 73, with 73 mapping to index 8, Code 128.
  if (system >= 0 && system <= 6) {
    symbology = kBySystem[system];
    return true;
  }
  if (system >= 65 && system <= 73) {
    symbology = kBySystem[system - 65];
    return true;
  }
  return false;
}

bool databar_symbology(int kind, Symbology& symbology) {
  static constexpr Symbology kByKind[] = {Symbology::databar_omni,
                                          Symbology::databar_truncated,
                                          Symbology::databar_stacked,
                                          Symbology::databar_stacked_omni,
                                          Symbology::databar_limited,
                                          Symbology::databar_expanded,
                                          Symbology::databar_expanded_stacked};
  // Kinds count from 1, so kind 5 maps to index 4, DataBar Limited.
  if (kind < 1 || kind > 7) return false;
  symbology = kByKind[kind - 1];
  return true;
}

const char* symbology_name(Symbology symbology) {
  static constexpr const char* kNames[] = {"UPC-A",
                                           "UPC-E",
                                           "EAN-13",
                                           "EAN-8",
                                           "Code 39",
                                           "ITF",
                                           "Codabar",
                                           "Code 93",
                                           "Code 128",
                                           "GS1 DataBar Omnidirectional",
                                           "GS1 DataBar Truncated",
                                           "GS1 DataBar Stacked",
                                           "GS1 DataBar Stacked Omnidirectional",
                                           "GS1 DataBar Limited",
                                           "GS1 DataBar Expanded",
                                           "GS1 DataBar Expanded Stacked",
                                           "PDF417",
                                           "QR Code",
                                           "MaxiCode"};
  // Indexes by the enumerator's value, so the names must keep the enum's order.
  return kNames[static_cast<int>(symbology)];
}

}  // namespace vwin::printer
