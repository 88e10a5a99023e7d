// LoadMenu and LoadMenuIndirect: menus from the standard menu template (a header of version and offset,
// then items: flags, a command id unless the item opens a popup, the text; a popup's items follow it;
// MF_END marks the last item of each list). An item with neither text nor id is a separator.
#include <cstdint>
#include <optional>

#include "errhandlingapi.h"
#include "user/menus.h"
#include "user/resource_table.h"
#include "winerror.h"

namespace vwin::user {
namespace {

constexpr WORD kTypeMenu = 4;

class MenuReader {
 public:
  MenuReader(const BYTE* bytes, std::size_t size) : bytes_(bytes), size_(size) {}

  // The menu's handle, or nullptr when the template is cut short or not a menu template.
  HMENU read() {
    const auto version = word();
    const auto offset = word();
    if (!version || !offset || *version != 0) return nullptr;
    if (size_ - at_ < *offset) return nullptr;
    at_ += *offset;
    auto items = item_list();
    if (!items) return nullptr;
    return new_menu(std::move(*items));
  }

 private:
  std::optional<WORD> word() {
    if (size_ - at_ < 2) return std::nullopt;
    const WORD value = static_cast<WORD>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return value;
  }

  std::optional<std::u16string> text() {
    std::u16string result;
    for (;;) {
      const auto c = word();
      if (!c) return std::nullopt;
      if (*c == 0) return result;
      result += static_cast<char16_t>(*c);
    }
  }

  std::optional<std::vector<MenuItem>> item_list() {
    std::vector<MenuItem> items;
    for (;;) {
      const auto flags = word();
      if (!flags) return std::nullopt;
      MenuItem item;
      item.flags = *flags & ~MF_END;
      if (!(*flags & MF_POPUP)) {
        const auto id = word();
        if (!id) return std::nullopt;
        item.id = *id;
      }
      auto label = text();
      if (!label) return std::nullopt;
      item.text = std::move(*label);
      if (*flags & MF_POPUP) {
        auto children = item_list();
        if (!children) return std::nullopt;
        item.popup = new_menu(std::move(*children));
        item.id = reinterpret_cast<UINT_PTR>(item.popup);
      } else if (item.id == 0 && item.text.empty()) {
        item.flags |= MF_SEPARATOR;
      }
      items.push_back(std::move(item));
      if (*flags & MF_END) return items;
    }
  }

  const BYTE* bytes_;
  std::size_t size_;
  std::size_t at_ = 0;
};

// A template in memory carries no size: it is read up to its last MF_END.
constexpr std::size_t kUnboundedTemplate = SIZE_MAX;

HMENU load_indirect(const void* menu_template) {
  if (!menu_template) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HMENU menu = MenuReader(static_cast<const BYTE*>(menu_template), kUnboundedTemplate).read();
  if (!menu) SetLastError(ERROR_INVALID_PARAMETER);
  return menu;
}

template <typename Char>
HMENU load(HINSTANCE instance, const Char* name) {
  const ResourceEntry* entry = find_resource_entry(instance, ResourceId{kTypeMenu, {}}, resource_id_of(name));
  if (!entry) return nullptr;
  HMENU menu = MenuReader(entry->data, entry->size).read();
  if (!menu) SetLastError(ERROR_RESOURCE_DATA_NOT_FOUND);
  return menu;
}

}  // namespace
}  // namespace vwin::user

extern "C" {

HMENU WINAPI LoadMenuA(HINSTANCE hInstance, LPCSTR lpMenuName) {
  return vwin::user::load(hInstance, lpMenuName);
}
HMENU WINAPI LoadMenuW(HINSTANCE hInstance, LPCWSTR lpMenuName) {
  return vwin::user::load(hInstance, lpMenuName);
}
HMENU WINAPI LoadMenuIndirectA(const void* lpMenuTemplate) {
  return vwin::user::load_indirect(lpMenuTemplate);
}
HMENU WINAPI LoadMenuIndirectW(const void* lpMenuTemplate) {
  return vwin::user::load_indirect(lpMenuTemplate);
}

}  // extern "C"
