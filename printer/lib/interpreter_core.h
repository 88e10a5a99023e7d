// The interpreter's state while it walks one job. Split over interpreter.cpp (text, ESC, DLE),
// interpreter_gs.cpp (GS: sizes, cuts, barcodes, test print) and interpreter_fs.cpp (FS: NV logos).
#pragma once

#include <string>
#include <string_view>

#include "interpreter.h"
#include "printer_model.h"

namespace vwin::printer {

class Interpreter {
 public:
  Interpreter(std::span<const std::uint8_t> job, LogoMemory& memory) : bytes_(job), memory_(memory) {}
  PrintJob run();

 private:
  std::size_t remaining() const { return bytes_.size() - pos_; }
  std::uint8_t at(std::size_t i) const { return bytes_[pos_ + i]; }
  // Lists `length` bytes from the current position and moves past them.
  void list(std::size_t length, EntryKind kind, std::string meaning);
  // True when `count` bytes are there; otherwise lists the rest of the job as a cut-short command.
  bool need(std::size_t count, std::string_view name);
  void unknown(std::size_t length, std::string_view prefix);

  // Text and paper.
  void text();
  void put_characters(const char* first, std::size_t count);
  void put_text(std::string_view text) { put_characters(text.data(), text.size()); }
  void print_line();
  void feed(int dots);
  void add_op(PrintOp op, int height);
  void reset();
  void event(std::string line);

  void esc();
  bool esc_paper(std::uint8_t c);
  void esc_print_mode(std::uint8_t n);
  void esc_c();
  void dle();
  void gs();
  bool gs_symbol_settings(std::uint8_t c);
  void gs_cut();
  void gs_barcode();
  void gs_paren();
  void print_barcode(BarcodeRequest request, std::size_t length, std::string_view data, std::string_view form);
  void self_test();
  void fs();
  void define_logos(LogoKind kind);
  void print_logo();

  std::span<const std::uint8_t> bytes_;
  LogoMemory& memory_;
  std::size_t pos_ = 0;
  PrintJob job_;

  TextStyle style_;
  Align align_ = Align::left;
  int line_spacing_ = kDefaultLineSpacing;
  std::vector<TextRun> line_;
  int line_width_ = 0;
  int line_height_ = 0;
  int paper_used_ = 0;
  bool in_brackets_ = false;

  BarcodeRequest barcode_;  // module width, height, HRI and the 2D and DataBar settings in force
  int databar_kind_ = 1;
};

}  // namespace vwin::printer
