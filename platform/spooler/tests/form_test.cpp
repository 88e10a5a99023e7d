// Forms: the built-in set, adding, changing, reading and deleting the driver's forms, with the
// platform's error codes and the two-call size protocol.
#include "spooler_fixture.h"

namespace vwin::spooler::testing {
namespace {

// Each test starts with one printer, "Receipt" on LPT1:, and a handle to it in printer_ that every
// form call goes through. The destructor closes that handle.
class FormTest : public SpoolerTest {
 protected:
  FormTest() {
    // The driver has to exist before the printer that names it can be added.
    add_driver(u"Receipt Driver");
    add_printer(u"Receipt", u"Receipt Driver", u"LPT1:");
    printer_ = open(u"Receipt");
  }
  ~FormTest() override { ClosePrinter(printer_); }

  // Builds a user form whose imageable area covers the whole sheet. For example, form(name, 80000,
  // 297000) gives Size {80000, 297000} and ImageableArea {0, 0, 80000, 297000}. The record holds
  // the name pointer itself, so the string has to outlive the record.
  static FORM_INFO_1W form(const WCHAR* name, LONG width, LONG height) {
    return {FORM_USER, const_cast<WCHAR*>(name), {width, height}, {0, 0, width, height}};
  }
  // Takes the record by value, so AddFormW reads this local copy at level 1.
  BOOL add(FORM_INFO_1W info) { return AddFormW(printer_, 1, reinterpret_cast<LPBYTE>(&info)); }
  BOOL set(const WCHAR* name, FORM_INFO_1W info) {
    return SetFormW(printer_, const_cast<WCHAR*>(name), 1, reinterpret_cast<LPBYTE>(&info));
  }
  // Asks the size first with a null buffer, then fills storage. The records returned point into
  // storage, so the caller must keep storage alive while it reads them. A failing second call
  // yields an empty list.
  std::vector<FORM_INFO_1W> forms(std::vector<BYTE>& storage) {
    DWORD needed = 0, returned = 0;
    EnumFormsW(printer_, 1, nullptr, 0, &needed, &returned);
    storage.assign(needed, 0);
    if (!EnumFormsW(printer_, 1, storage.data(), needed, &needed, &returned)) return {};
    const auto* first = reinterpret_cast<const FORM_INFO_1W*>(storage.data());
    return {first, first + returned};
  }

  HANDLE printer_ = nullptr;
};

// Sizes are in thousandths of a millimetre. For example, Letter is 8.5 in × 25.4 mm = 215.9 mm,
// which gives 215900. Every built-in form listed carries FORM_BUILTIN, and its imageable area
// equals the sheet.
TEST_F(FormTest, BuiltInFormsInThousandthsOfAMillimetre) {
  std::vector<BYTE> storage;
  const auto all = forms(storage);
  ASSERT_GE(all.size(), 40u);
  struct Expected {
    std::u16string name;
    LONG width, height;
  };
  const Expected expected[] = {{u"Letter", 215900, 279400},      {u"Legal", 215900, 355600},
                               {u"A4", 210000, 297000},          {u"A5", 148000, 210000},
                               {u"B5 (JIS)", 182000, 257000},    {u"Executive", 184150, 266700},
                               {u"Envelope #10", 104775, 241300}};
  for (const auto& e : expected) {
    SCOPED_TRACE(std::string(e.name.begin(), e.name.end()));
    const FORM_INFO_1W* found = nullptr;
    // The name match is exact, and the last matching record wins.
    for (const auto& f : all)
      if (e.name == f.pName) found = &f;
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->Flags, static_cast<DWORD>(FORM_BUILTIN));
    EXPECT_EQ(found->Size.cx, e.width);
    EXPECT_EQ(found->Size.cy, e.height);
    EXPECT_EQ(found->ImageableArea.right, e.width);
    EXPECT_EQ(found->ImageableArea.bottom, e.height);
  }
  // Enumeration order starts with Letter.
  EXPECT_EQ(std::u16string(all.front().pName), u"Letter");
}

TEST_F(FormTest, EnumerationWithTheTwoCallProtocol) {
  // returned starts at 5 so that the "nothing returned" case proves the failed size question reset
  // it to 0.
  DWORD needed = 0, returned = 5;
  std::vector<BYTE> buffer;
  run_cases({
      {"size question", [&] { return EnumFormsW(printer_, 1, nullptr, 0, &needed, &returned); }, FALSE,
       ERROR_INSUFFICIENT_BUFFER},
      {"nothing returned", [&] { return returned == 0; }, TRUE, kSentinel},
      {"one byte short",
       [&] {
         // With needed - 1 bytes the call must still refuse, so needed is an exact minimum and not
         // a rough estimate.
         buffer.assign(needed, 0);
         return EnumFormsW(printer_, 1, buffer.data(), needed - 1, &needed, &returned);
       },
       FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"exact", [&] { return EnumFormsW(printer_, 1, buffer.data(), needed, &needed, &returned); }, TRUE, kSentinel},
      {"level 2", [&] { return EnumFormsW(printer_, 2, buffer.data(), needed, &needed, &returned); }, FALSE,
       ERROR_INVALID_LEVEL},
      {"not a handle", [&] { return EnumFormsW(nullptr, 1, buffer.data(), needed, &needed, &returned); }, FALSE,
       ERROR_INVALID_HANDLE},
      {"ansi size question", [&] { return EnumFormsA(printer_, 1, nullptr, 0, &needed, &returned); }, FALSE,
       ERROR_INSUFFICIENT_BUFFER},
      {"ansi",
       [&] {
         buffer.assign(needed, 0);
         return EnumFormsA(printer_, 1, buffer.data(), needed, &needed, &returned);
       },
       TRUE, kSentinel},
  });
  // Reads the buffer left by the ANSI call, whose records hold char names. A4 is the ninth record
  // in enumeration order.
  EXPECT_STREQ(reinterpret_cast<FORM_INFO_1A*>(buffer.data())[8].pName, "A4");
}

TEST_F(FormTest, AddingChangingAndDeletingTheDriversForms) {
  // Moving the right edge to 90000 on a sheet 80000 wide puts the area outside the sheet, which
  // the "area outside the sheet" case expects to fail with ERROR_INVALID_FORM_SIZE.
  FORM_INFO_1W outside = form(u"Custom Paper-Wide", 80000, 297000);
  outside.ImageableArea.right = 90000;
  // "letter" clashing with the built-in Letter shows names are compared without case. Built-in
  // forms cannot be resized or deleted, and they answer ERROR_INVALID_PARAMETER rather than a form
  // error.
  run_cases({
      {"add", [&] { return add(form(u"Custom Paper-PageWvx3364", 80000, 297000)); }, TRUE, kSentinel},
      {"add again", [&] { return add(form(u"Custom Paper-PageWvx3364", 80000, 297000)); }, FALSE, ERROR_FILE_EXISTS},
      {"a built-in name", [&] { return add(form(u"letter", 80000, 297000)); }, FALSE, ERROR_FILE_EXISTS},
      {"empty name", [&] { return add(form(u"", 80000, 297000)); }, FALSE, ERROR_INVALID_FORM_NAME},
      {"no width", [&] { return add(form(u"Custom Paper-Zero", 0, 297000)); }, FALSE, ERROR_INVALID_FORM_SIZE},
      {"area outside the sheet", [&] { return add(outside); }, FALSE, ERROR_INVALID_FORM_SIZE},
      {"level 2",
       [&] {
         FORM_INFO_1W info = form(u"Custom Paper-Two", 80000, 297000);
         return AddFormW(printer_, 2, reinterpret_cast<LPBYTE>(&info));
       },
       FALSE, ERROR_INVALID_LEVEL},
      {"resize", [&] { return set(u"Custom Paper-PageWvx3364", form(u"Custom Paper-PageWvx3364", 41000, 327600)); },
       TRUE, kSentinel},
      {"resize unknown", [&] { return set(u"Custom Paper-None", form(u"Custom Paper-None", 41000, 327600)); }, FALSE,
       ERROR_INVALID_FORM_NAME},
      {"resize built-in", [&] { return set(u"A4", form(u"A4", 41000, 327600)); }, FALSE, ERROR_INVALID_PARAMETER},
      {"resize to nothing", [&] { return set(u"Custom Paper-PageWvx3364", form(u"x", 41000, 0)); }, FALSE,
       ERROR_INVALID_FORM_SIZE},
      {"add a second", [&] { return add(form(u"Custom Paper-Label", 58000, 40000)); }, TRUE, kSentinel},
      {"delete built-in", [&] { return DeleteFormW(printer_, const_cast<WCHAR*>(u"Letter")); }, FALSE,
       ERROR_INVALID_PARAMETER},
      {"delete unknown", [&] { return DeleteFormA(printer_, const_cast<char*>("Custom Paper-None")); }, FALSE,
       ERROR_INVALID_FORM_NAME},
      {"delete the second", [&] { return DeleteFormA(printer_, const_cast<char*>("Custom Paper-Label")); }, TRUE,
       kSentinel},
  });
  std::vector<BYTE> storage;
  const auto all = forms(storage);
  // After the label form is deleted, the first user form is last in the enumeration and carries
  // the resized values. Its imageable area follows the new height.
  const FORM_INFO_1W& last = all.back();
  EXPECT_EQ(std::u16string(last.pName), u"Custom Paper-PageWvx3364");
  EXPECT_EQ(last.Flags, static_cast<DWORD>(FORM_USER));
  EXPECT_EQ(last.Size.cx, 41000);
  EXPECT_EQ(last.Size.cy, 327600);
  EXPECT_EQ(last.ImageableArea.bottom, 327600);
}

TEST_F(FormTest, ReadingOneForm) {
  ASSERT_TRUE(add(form(u"Custom Paper-PageWvx3364", 80000, 297000)));
  DWORD needed = 0;
  std::vector<BYTE> buffer;
  run_cases({
      {"size question",
       [&] { return GetFormW(printer_, const_cast<WCHAR*>(u"Custom Paper-PageWvx3364"), 1, nullptr, 0, &needed); },
       FALSE, ERROR_INSUFFICIENT_BUFFER},
      {"exact",
       [&] {
         buffer.assign(needed, 0);
         // The lower-case lookup finds the form, and the record still returns the name as it was
         // added.
         return GetFormW(printer_, const_cast<WCHAR*>(u"custom paper-pagewvx3364"), 1, buffer.data(), needed, &needed);
       },
       TRUE, kSentinel},
      {"unknown", [&] { return GetFormA(printer_, const_cast<char*>("Nothing"), 1, buffer.data(), needed, &needed); },
       FALSE, ERROR_INVALID_FORM_NAME},
  });
  const auto* read = reinterpret_cast<const FORM_INFO_1W*>(buffer.data());
  EXPECT_EQ(std::u16string(read->pName), u"Custom Paper-PageWvx3364");
  EXPECT_EQ(read->Size.cx, 80000);
}

// A form added through a server handle can be changed through the printer handle and read back
// through the server handle, so both handles reach one set of forms.
TEST_F(FormTest, AnsiFormsAndAServerHandle) {
  PrinterHandleCloser server(open(u"", SERVER_ACCESS_ENUMERATE));
  FORM_INFO_1A info{FORM_USER, const_cast<char*>("Custom Paper-Ticket"), {80000, 120000}, {0, 0, 80000, 120000}};
  ASSERT_TRUE(AddFormA(server.get(), 1, reinterpret_cast<LPBYTE>(&info)));
  // Raises the area's bottom together with the height, so the area stays inside the sheet and the
  // change is accepted.
  info.Size.cy = info.ImageableArea.bottom = 150000;
  ASSERT_TRUE(SetFormA(printer_, const_cast<char*>("Custom Paper-Ticket"), 1, reinterpret_cast<LPBYTE>(&info)));
  // A 256-byte buffer holds one ANSI record and its name, so a single call is enough here.
  BYTE buffer[256];
  DWORD needed = 0;
  ASSERT_TRUE(GetFormA(server.get(), const_cast<char*>("Custom Paper-Ticket"), 1, buffer, sizeof buffer, &needed));
  EXPECT_EQ(reinterpret_cast<FORM_INFO_1A*>(buffer)->Size.cy, 150000);
}

TEST_F(FormTest, StandardUserCannotChangeForms) {
  make_standard_user();
  // Seeding the last error lets the check prove that the refused call set ERROR_ACCESS_DENIED
  // itself.
  SetLastError(kSentinel);
  EXPECT_FALSE(add(form(u"Custom Paper-PageWvx3364", 80000, 297000)));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

}  // namespace
}  // namespace vwin::spooler::testing
