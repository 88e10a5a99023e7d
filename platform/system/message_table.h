// The system's English message texts, as FormatMessage with FORMAT_MESSAGE_FROM_SYSTEM shows them.
#pragma once

#include <optional>
#include <string_view>

#include "windef.h"

namespace vwin {

// The text of a system error code (or of an HRESULT of facility Win32), ending with "\r\n".
std::optional<std::u16string_view> system_message(DWORD id);

}  // namespace vwin
