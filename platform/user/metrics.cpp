/*
 * Answers GetSystemMetrics from a fixed 1024×768 screen and a table of classic sizes, searched in
 * order; any index not found gives 0.
 */
#include "user/metrics.h"

#include "winuser.h"

namespace vwin::user {
namespace {

struct Metric {
  int index;
  int value;
};

// The classic theme at 96 dots per inch.
constexpr Metric kMetrics[] = {
    {SM_CXVSCROLL, 16},   {SM_CYHSCROLL, 16},   {SM_CYCAPTION, 19},   {SM_CXBORDER, 1},    {SM_CYBORDER, 1},
    {SM_CXDLGFRAME, 3},   {SM_CYDLGFRAME, 3},   {SM_CYVTHUMB, 16},    {SM_CXHTHUMB, 16},   {SM_CXICON, 32},
    {SM_CYICON, 32},      {SM_CXCURSOR, 32},    {SM_CYCURSOR, 32},    {SM_CYMENU, 19},     {SM_CYVSCROLL, 16},
    {SM_CXHSCROLL, 16},   {SM_CXMIN, 112},      {SM_CYMIN, 27},       {SM_CXSIZE, 18},     {SM_CYSIZE, 18},
    {SM_CXFRAME, 4},      {SM_CYFRAME, 4},      {SM_CXMINTRACK, 112}, {SM_CYMINTRACK, 27}, {SM_CXDOUBLECLK, 4},
    {SM_CYDOUBLECLK, 4},  {SM_CXEDGE, 2},       {SM_CYEDGE, 2},       {SM_CXSMICON, 16},   {SM_CYSMICON, 16},
    {SM_CYSMCAPTION, 16}, {SM_CXMENUCHECK, 13}, {SM_CYMENUCHECK, 13}, {SM_CMONITORS, 1},
};

}  // namespace

int screen_width() {
  return 1024;
}
int screen_height() {
  return 768;
}

int system_metric(int index) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
      return screen_width();
    case SM_CYSCREEN:
      return screen_height();
    case SM_CYFULLSCREEN:
      // The 19 matches the SM_CYCAPTION entry, leaving the full-screen client height below one
      // caption; the full-screen width equals the screen width.
      return screen_height() - 19;
    default:
      break;
  }
  for (const Metric& metric : kMetrics)
    if (metric.index == index) return metric.value;
  return 0;
}

}  // namespace vwin::user

extern "C" int WINAPI GetSystemMetrics(int nIndex) {
  return vwin::user::system_metric(nIndex);
}
