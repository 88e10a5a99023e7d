// The administrator check the setup program and the uninstaller share: whether the user belongs to the
// local Administrators group.
#pragma once

// Tested through the groups of the thread's token when it impersonates, else of the process's token;
// false when no token can be read.
bool IsAdministratorsMember();
