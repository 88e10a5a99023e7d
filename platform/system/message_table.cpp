/*
 * Maps system error codes to their English message text through a constant table that is sorted by
 * id and checked for order at compile time. system_message first reduces an HRESULT of facility
 * Win32 to its plain code, then binary-searches the table. It returns nullopt for any id without
 * an entry.
 */
#include "system/message_table.h"

#include <algorithm>
#include <array>

namespace vwin {
namespace {

// One table entry. The text views string literals, so the views handed out stay valid for the
// whole program.
struct Message {
  DWORD id;
  std::u16string_view text;
};

// Sorted by id.
constexpr std::array kMessages = std::to_array<Message>({
    {0, u"The operation completed successfully.\r\n"},
    {1, u"Incorrect function.\r\n"},
    {2, u"The system cannot find the file specified.\r\n"},
    {3, u"The system cannot find the path specified.\r\n"},
    {4, u"The system cannot open the file.\r\n"},
    {5, u"Access is denied.\r\n"},
    {6, u"The handle is invalid.\r\n"},
    {8, u"Not enough storage is available to process this command.\r\n"},
    {14, u"Not enough storage is available to complete this operation.\r\n"},
    {18, u"There are no more files.\r\n"},
    {21, u"The device is not ready.\r\n"},
    {29, u"The system cannot write to the specified device.\r\n"},
    {32, u"The process cannot access the file because it is being used by another process.\r\n"},
    {50, u"The request is not supported.\r\n"},
    {53, u"The network path was not found.\r\n"},
    {80, u"The file exists.\r\n"},
    {87, u"The parameter is incorrect.\r\n"},
    {120, u"This function is not supported on this system.\r\n"},
    {121, u"The semaphore timeout period has expired.\r\n"},
    {122, u"The data area passed to a system call is too small.\r\n"},
    {123, u"The filename, directory name, or volume label syntax is incorrect.\r\n"},
    {126, u"The specified module could not be found.\r\n"},
    {127, u"The specified procedure could not be found.\r\n"},
    {145, u"The directory is not empty.\r\n"},
    {161, u"The specified path is invalid.\r\n"},
    {183, u"Cannot create a file when that file already exists.\r\n"},
    {206, u"The filename or extension is too long.\r\n"},
    {234, u"More data is available.\r\n"},
    {258, u"The wait operation timed out.\r\n"},
    {259, u"No more data is available.\r\n"},
    {267, u"The directory name is invalid.\r\n"},
    {288, u"Attempt to release mutex not owned by caller.\r\n"},
    {317, u"The system cannot find message text for message number 0x%1 in the message file for %2.\r\n"},
    {998, u"Invalid access to memory location.\r\n"},
    {1003, u"Cannot complete this function.\r\n"},
    {1004, u"Invalid flags.\r\n"},
    {1008, u"An attempt was made to reference a token that does not exist.\r\n"},
    {1051, u"A stop control has been sent to a service that other running services are dependent on.\r\n"},
    {1052, u"The requested control is not valid for this service.\r\n"},
    {1053, u"The service did not respond to the start or control request in a timely fashion.\r\n"},
    {1056, u"An instance of the service is already running.\r\n"},
    {1058,
     u"The service cannot be started, either because it is disabled or because it has no enabled devices "
     u"associated with it.\r\n"},
    {1060, u"The specified service does not exist as an installed service.\r\n"},
    {1061, u"The service cannot accept control messages at this time.\r\n"},
    {1062, u"The service has not been started.\r\n"},
    {1113, u"No mapping for the Unicode character exists in the target multi-byte code page.\r\n"},
    {1168, u"Element not found.\r\n"},
    {1223, u"The operation was canceled by the user.\r\n"},
    {1300, u"Not all privileges or groups referenced are assigned to the caller.\r\n"},
    {1309,
     u"An attempt has been made to operate on an impersonation token by a thread that is not currently "
     u"impersonating a client.\r\n"},
    {1313, u"A specified privilege does not exist.\r\n"},
    {1314, u"A required privilege is not held by the client.\r\n"},
    {1337, u"The security ID structure is invalid.\r\n"},
    {1400, u"Invalid window handle.\r\n"},
    {1460, u"This operation returned because the timeout period expired.\r\n"},
    {1722, u"The RPC server is unavailable.\r\n"},
    {1795, u"The specified printer driver is already installed.\r\n"},
    {1796, u"The specified port is unknown.\r\n"},
    {1797, u"The printer driver is unknown.\r\n"},
    {1798, u"The print processor is unknown.\r\n"},
    {1799, u"The separator file is invalid.\r\n"},
    {1800, u"The specified priority is invalid.\r\n"},
    {1801, u"The printer name is invalid.\r\n"},
    {1802, u"The printer already exists.\r\n"},
    {1803, u"The printer command is invalid.\r\n"},
    {1804, u"The specified datatype is invalid.\r\n"},
    {1805, u"The environment specified is invalid.\r\n"},
    {1902, u"The specified form name is invalid.\r\n"},
    {1903, u"The specified form size is invalid.\r\n"},
    {1905, u"The printer has been deleted.\r\n"},
    {1906, u"The state of the printer is invalid.\r\n"},
    {2250, u"This network connection does not exist.\r\n"},
    {3001, u"The specified printer driver is currently in use.\r\n"},
    {3002, u"The spool file was not found.\r\n"},
    {3003, u"The StartDocPrinter call was not issued.\r\n"},
    {3004, u"The AddJob call was not issued.\r\n"},
    {3005, u"The specified print processor has already been installed.\r\n"},
    {3006, u"The specified print monitor has already been installed.\r\n"},
    {3007, u"The specified print monitor does not have the required functions.\r\n"},
    {3008, u"The specified print monitor is currently in use.\r\n"},
    {3009, u"The requested operation is not allowed when there are jobs queued to the printer.\r\n"},
    {3010, u"The requested operation is successful. Changes will not be effective until the system is rebooted.\r\n"},
});

// The lower_bound in system_message needs ascending ids. An entry added out of order fails the
// build here instead of making lookups quietly miss.
static_assert(std::is_sorted(kMessages.begin(), kMessages.end(),
                             [](const Message& a, const Message& b) { return a.id < b.id; }));

// The high half of an HRESULT that wraps a Win32 error code; its low 16 bits are the code itself.
constexpr DWORD kWin32HresultBase = 0x80070000;

}  // namespace

std::optional<std::u16string_view> system_message(DWORD id) {
  // Example: 0x80070005 masked with 0xFFFF0000 gives 0x80070000, so id becomes 5 and the lookup
  // finds "Access is denied.". Any other HRESULT keeps its full value, which is above every id in
  // the table, so it yields nullopt.
  if ((id & 0xFFFF0000) == kWin32HresultBase) id &= 0xFFFF;
  // Finds the first entry whose id is not below the wanted one. An id in a gap, such as 7, lands
  // on the entry for 8.
  const auto it = std::lower_bound(kMessages.begin(), kMessages.end(), id,
                                   [](const Message& message, DWORD wanted) { return message.id < wanted; });
  // Both checks are needed: the end check catches ids above 3010, and the id comparison rejects
  // ids that fall in a gap.
  if (it == kMessages.end() || it->id != id) return std::nullopt;
  return it->text;
}

}  // namespace vwin
