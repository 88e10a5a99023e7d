/*
 * Runs the handlers declared in a message map, which keeps three lists: commands by code and id
 * range, notifications by code and sender id, and other messages by number. Each search goes from
 * the newest entry, stops at the first match, and returns false when nothing matches.
 */
#include "classlib/internal.h"

void CMessageMap::add_command(UINT code, UINT first, UINT last, std::function<void(CWnd&, UINT)> handler) {
  commands_.push_back({code, first, last, std::move(handler)});
}

// Later entries win: a derived class declares after its base.
bool CMessageMap::RunCommand(CWnd& self, UINT code, UINT id) const {
  for (auto it = commands_.rbegin(); it != commands_.rend(); ++it) {
    // The range is inclusive; an entry with first 100 and last 105 catches ids 100 through 105.
    if (it->code != code || id < it->first || id > it->last) continue;
    it->handler(self, id);
    return true;
  }
  return false;
}

bool CMessageMap::RunNotify(CWnd& self, NMHDR* header, LRESULT* result) const {
  for (auto it = notifies_.rbegin(); it != notifies_.rend(); ++it) {
    if (it->code != header->code || it->id != header->idFrom) continue;
    *result = 0;
    it->handler(self, header, result);
    return true;
  }
  return false;
}

bool CMessageMap::RunMessage(CWnd& self, UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) const {
  for (auto it = messages_.rbegin(); it != messages_.rend(); ++it) {
    if (it->message != message) continue;
    *result = it->handler(self, wparam, lparam);
    return true;
  }
  return false;
}
