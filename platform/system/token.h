// Access tokens. The process has one primary token, made from machine.ini when first opened: the user,
// the groups (BUILTIN\Administrators enabled only when the user is an administrator, Everyone, Users,
// ...) and the privileges of such a user on the machine's version. Privilege changes through any handle
// apply to the process's token, as on the platform.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "base/base.h"
#include "securitybaseapi.h"
#include "system/sid.h"

namespace vwin::security {

struct TokenGroup {
  SidBytes sid;
  DWORD attributes;
};

struct TokenPrivilege {
  DWORD luid;
  DWORD attributes;
};

struct Token {
  Token(TOKEN_TYPE kind, SidBytes user_sid, std::vector<TokenGroup> token_groups,
        std::vector<TokenPrivilege> token_privileges)
      : type(kind),
        user(std::move(user_sid)),
        groups(std::move(token_groups)),
        privileges(std::move(token_privileges)) {}

  std::mutex lock;  // guards privileges
  const TOKEN_TYPE type;
  const SidBytes user;
  const std::vector<TokenGroup> groups;
  std::vector<TokenPrivilege> privileges;
};

// A handle to a token, with the access it was opened for.
struct OpenedToken : public KernelObject {
  OpenedToken(std::shared_ptr<Token> opened, DWORD granted) : token(std::move(opened)), access(granted) {}
  std::shared_ptr<Token> token;
  DWORD access;
};

// The primary token of this process on the attached machine.
std::shared_ptr<Token> process_token();
// A copy of `token` of another type (DuplicateToken).
std::shared_ptr<Token> copy_token(Token& token, TOKEN_TYPE type);
// Whether the process token holds the privilege enabled.
bool process_privilege_enabled(DWORD luid);

}  // namespace vwin::security
