/*
 * Keeps one process-wide EngineEnvironment in a function-local static. SetEngineEnvironment
 * replaces it, and Engine, EnginePackagePath and EngineText read it. SystemMessage turns a
 * platform error code into text.
 */
#include "engine_environment.h"

#include "my_string.h"
#include "package_paths.h"
#include "winbase.h"

namespace {
EngineEnvironment& environment() {
  static EngineEnvironment value;
  return value;
}
}  // namespace

EngineEnvironment SetupProgramEnvironment() {
  return {PackageDirectory(), IsWindows64(), [](const char* key) { return std::string(MessageTexts().GetText(key)); }};
}

void SetEngineEnvironment(EngineEnvironment value) {
  environment() = std::move(value);
}

const EngineEnvironment& Engine() {
  return environment();
}

std::string EnginePackagePath(const std::string& relative) {
  return environment().packageDirectory + "\\" + relative;
}

std::string EngineText(const char* key) {
  // An empty messageText gives an empty string, instead of calling an empty std::function, which
  // would throw.
  return environment().messageText ? environment().messageText(key) : std::string();
}

std::string SystemMessage(DWORD error) {
  char text[1024] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0,
                                      text, sizeof text, nullptr);
  // FormatMessageA returns length 0 on failure, which gives an empty message.
  std::string message(text, length);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r')) message.pop_back();
  return message;
}
