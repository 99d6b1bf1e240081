#pragma once

#include <QString>
#include <QStringList>

// kinetra-export swing FILE.sdt [--key KEY] [--csv OUT.csv] [--graphs DIR [--fit]] [--summary]
// [--force] Reads a swing data file with the window's reader and writes what the window computes
// and draws from it. args are the words after "swing"; the result is the exit status: 2 for bad
// arguments, 1 for a file that cannot be read or on which the window would show an error (nothing
// is written then).
int ExportSwingCommand(const QStringList& args);

// The same, looking for Kinetra.INI in toolFolder when no key is given.
int ExportSwing(const QStringList& args, const QString& toolFolder);
