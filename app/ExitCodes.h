// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The program's exit codes.
namespace ExitCode {
constexpr int Success = 0;
constexpr int AnotherInstance = 1;
constexpr int InstallationFault = 2;
// A wrong option or an unexpected argument (sysexits' EX_USAGE).
constexpr int WrongArgument = 64;
} // namespace ExitCode
