#pragma once

#include <QString>

// Exit statuses of the command-line tools.
namespace ExitStatus {
inline constexpr int Success = 0;
// The work failed: a file could not be read or written, or held what cannot be used.
inline constexpr int Failure = 1;
// The command line itself was wrong; the usage went to the standard error.
inline constexpr int Usage = 2;
} // namespace ExitStatus

// Whether two paths name the one file, through links and other spellings too;
// a file that does not exist yet only by the same absolute path.
bool SameFile(const QString& first, const QString& second);
