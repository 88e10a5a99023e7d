/*
 * Copies one event's settings between the private settings record and the EventSettings working
 * copy. The four events keep the same fourteen members under different names in the record, so
 * each event gets a table of member pointers, and both copy functions walk the same table. The
 * event index selects the table row; an index outside 0..kEventCount-1 makes either copy a no-op
 * that leaves its target untouched.
 */
#include "pages/event_dialog_model.h"

#include <algorithm>
#include <cstddef>
#include <iterator>

namespace {

// Each event names its members through a table of member pointers.
using Byte = BYTE PrivateSettings::*;
using Command = BYTE (PrivateSettings::*)[kCommandCapacity];
using Word = DWORD PrivateSettings::*;

// Each field is a pointer to the matching record member, so record.*field reaches that member for
// one event; the field order matches EventSettings.
struct EventBlock {
  Byte sendCommand;
  Byte feedToCut;
  Command command;
  Byte commandLength;
  Byte drawer;
  Byte cutMode;
  Byte feedMm;
  Byte herald;
  Word useHerald;
  Byte buzzerVolume;
  Byte buzzer;
  Byte logo;
  Byte logoAlign;
  Byte logoAfterCut;
};

// Token pasting builds every member name from the prefix, so a record member renamed away from the
// prefix+Suffix pattern stops compiling here rather than going wrong at run time.
#define EVENT_BLOCK(prefix)                                                                                           \
  EventBlock {                                                                                                        \
    &PrivateSettings::prefix##SendCommand, &PrivateSettings::prefix##FeedToCut, &PrivateSettings::prefix##Command,    \
        &PrivateSettings::prefix##CommandLength, &PrivateSettings::prefix##Drawer, &PrivateSettings::prefix##CutMode, \
        &PrivateSettings::prefix##FeedMm, &PrivateSettings::prefix##Herald, &PrivateSettings::prefix##UseHerald,      \
        &PrivateSettings::prefix##BuzzerVolume, &PrivateSettings::prefix##Buzzer, &PrivateSettings::prefix##Logo,     \
        &PrivateSettings::prefix##LogoAlign, &PrivateSettings::prefix##LogoAfterCut                                   \
  }

// In the order of the events: Start of Document, Start of Page, End of Page, End of Document.
const EventBlock kEventBlocks[] = {EVENT_BLOCK(startDoc), EVENT_BLOCK(startPage), EVENT_BLOCK(endPage),
                                   EVENT_BLOCK(endDoc)};
#undef EVENT_BLOCK
// Guarantees one table row per EventIndex value, so BlockOf never indexes past the table.
static_assert(std::size(kEventBlocks) == kEventCount);

// Example: kEndOfPage (2) gives the endPage row; -1 or kEventCount gives nullptr.
const EventBlock* BlockOf(int event) {
  return event >= 0 && event < kEventCount ? &kEventBlocks[event] : nullptr;
}

}  // namespace

void CopyEventFromRecord(const PrivateSettings& record, int event, EventSettings& settings) {
  const EventBlock* block = BlockOf(event);
  if (!block) return;
  settings.sendCommand = record.*block->sendCommand;
  settings.feedToCut = record.*block->feedToCut;
  // The whole command array is copied regardless of commandLength, so the working copy also keeps
  // any bytes stored past the length.
  std::copy(std::begin(record.*block->command), std::end(record.*block->command), settings.command);
  settings.commandLength = record.*block->commandLength;
  settings.drawer = record.*block->drawer;
  settings.cutMode = record.*block->cutMode;
  settings.feedMm = record.*block->feedMm;
  settings.herald = record.*block->herald;
  settings.useHerald = record.*block->useHerald;
  settings.buzzerVolume = record.*block->buzzerVolume;
  settings.buzzer = record.*block->buzzer;
  settings.logo = record.*block->logo;
  settings.logoAlign = record.*block->logoAlign;
  settings.logoAfterCut = record.*block->logoAfterCut;
}

void CopyEventToRecord(const EventSettings& settings, int event, PrivateSettings& record) {
  const EventBlock* block = BlockOf(event);
  if (!block) return;
  record.*block->sendCommand = settings.sendCommand;
  record.*block->feedToCut = settings.feedToCut;
  // Example: a 3-byte command written over an older 5-byte one zeroes all bytes first, so bytes 3
  // and 4 do not keep the old command. A length above kCommandCapacity copies only
  // kCommandCapacity bytes.
  const std::size_t length = std::min<std::size_t>(settings.commandLength, kCommandCapacity);
  std::fill(std::begin(record.*block->command), std::end(record.*block->command), BYTE{0});
  std::copy_n(settings.command, length, record.*block->command);
  record.*block->commandLength = settings.commandLength;
  record.*block->drawer = settings.drawer;
  record.*block->cutMode = settings.cutMode;
  record.*block->feedMm = settings.feedMm;
  record.*block->herald = settings.herald;
  record.*block->useHerald = settings.useHerald;
  record.*block->buzzerVolume = settings.buzzerVolume;
  record.*block->buzzer = settings.buzzer;
  record.*block->logo = settings.logo;
  record.*block->logoAlign = settings.logoAlign;
  record.*block->logoAfterCut = settings.logoAfterCut;
}
