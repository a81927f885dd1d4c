#pragma once
// `mainline settings …`: look at and mend saved progress from the command line.
//
//   settings list                              every key, sorted: KEY<TAB>type<TAB>value
//   settings get KEY                           the value alone
//   settings set KEY int|float|string VALUE    int: decimal 32-bit; float: finite, C-locale
//
// `args` are the words from `settings` on (the leading "settings" may be left out).
// Exit 0 on success, 2 with one line on `err` for a bad command, argument or key, and
// for a set that did not reach the file.
// In `list`, a backslash, tab, newline or carriage return inside a string value is
// written as \\, \t, \n or \r so that every key stays on one line.
#include <ostream>
#include <string>
#include <vector>

#include "platform/SettingsStore.h"

namespace ml {

int runSettingsCommand(const std::vector<std::string>& args, SettingsStore& store, std::ostream& out,
                       std::ostream& err);

}  // namespace ml
