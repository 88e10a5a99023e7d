// The texts of the event dialog (section "DOCUMENT"), by their place in the section's table. The list
// entries of each list follow each other, so entry i of a list is its first text plus i.
#pragma once

#include <cstddef>

enum EventText : std::size_t {
  kCaptionFirst,  // one caption per event, in the order of the events
  kSendCommand = kCaptionFirst + 4,
  kOpenDrawer,
  kDrawerFirst,
  kUseHerald = kDrawerFirst + 13,
  kHeraldFirst,  // "Enable", "Disable": the list sorts them
  kStaticBuzzer = kHeraldFirst + 2,
  kBuzzerFirst,
  kStaticVolume = kBuzzerFirst + 6,
  kStaticFeed,
  kFeedToCut,
  kStaticCut,
  kCutFirst,
  kStaticLogo = kCutFirst + 3,
  kLogoFirst,
  kStaticAlign = kLogoFirst + 10,
  kAlignLeft,
  kAlignCentered,
  kAlignRight,
  kStaticPosition,
  kBeforeCut,
  kAfterCut,
  kDefaultButton,
  kOkButton,
  kCancelButton,
  kTipSendCommand,
  kTipCommand,
  kTipOpenDrawer,
  kTipDrawer,
  kTipUseHerald,
  kTipHerald,
  kTipBuzzer,
  kTipVolume,
  kTipFeed,
  kTipFeedToCut,
  kTipCut,
  kTipLogo,
  kTipAlignLeft,
  kTipAlignCentered,
  kTipAlignRight,
  kTipBeforeCut,
  kTipAfterCut,
  kTipDefault,
  kTipOk,
  kTipCancel,
  kEventTextCount
};

inline constexpr int kDrawerEntries = kUseHerald - kDrawerFirst;
inline constexpr int kHeraldEntries = kStaticBuzzer - kHeraldFirst;
inline constexpr int kBuzzerEntries = kStaticVolume - kBuzzerFirst;
inline constexpr int kCutEntries = kStaticLogo - kCutFirst;
inline constexpr int kLogoEntries = kStaticAlign - kLogoFirst;
