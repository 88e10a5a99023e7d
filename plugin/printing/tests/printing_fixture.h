// A machine with the printer "Receipt" whose port LPT1: reaches a loopback listener, a handle on it as the
// host gives the sheet, and a spooler binding that records every call and refuses the one a test names.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "loopback_listener.h"
#include "printing/raw_job.h"
#include "temp_machine.h"

// The spooler calls a test can refuse.
enum class SpoolerCall { startDoc, startPage, write, endPage, endDoc, abort };

// Forwards to the system's spooler, records each call, and refuses the `nth` call (from 1; 0 for none) of
// `refused` without reaching the spooler. With a write limit, a write takes at most that many bytes and
// reports the count it took, as a spooler that accepts part of a large block does. One binding is active
// at a time.
class RecordingSpooler {
 public:
  explicit RecordingSpooler(SpoolerCall refused = SpoolerCall::startDoc, int nth = 0);
  ~RecordingSpooler();
  const SpoolerCalls& calls() const;
  const std::vector<SpoolerCall>& log() const { return log_; }
  const std::u16string& documentName() const { return documentName_; }
  const std::u16string& datatype() const { return datatype_; }
  void LimitWrites(DWORD most) { writeLimit_ = most; }
  // The count each write asked to write.
  const std::vector<DWORD>& writeSizes() const { return writeSizes_; }

 private:
  friend struct RecordingSpoolerCalls;
  bool refuses(SpoolerCall call);

  SpoolerCall refused_;
  int nth_;
  int seen_ = 0;
  std::vector<SpoolerCall> log_;
  std::u16string documentName_;
  std::u16string datatype_;
  DWORD writeLimit_ = 0;  // 0: no limit
  std::vector<DWORD> writeSizes_;
};

class PrintingTest : public vwin::testing::MachineTest {
 protected:
  explicit PrintingTest(const vwin::testing::MachineSpec& spec = {});
  ~PrintingTest() override;

  // Adds the printer on LPT1: connected to the listener and opens it for use.
  void AddPrinter();
  // What the printer received in its first connection (waits until the connection ends).
  std::string Received() { return listener_->first_connection(); }
  // Jobs still on the printer's queue.
  DWORD QueuedJobs() const;
  // True when the handle holds no open document: the spooler refuses a write without a started document.
  bool HandleHasNoDocument() const;

  std::unique_ptr<vwin::spooler::testing::LoopbackListener> listener_;
  HANDLE printer_ = nullptr;
};

std::string Bytes(std::initializer_list<int> values);
