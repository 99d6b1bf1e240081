#pragma once

#include <QString>

// Program-wide values set once during start-up and read by every view.
struct AppContext {
    QString AppPath;   // folder of the running program, no trailing separator
    float UnitX = 0;   // screen width in twips / 20
    float UnitY = 0;   // screen height in twips / 20
    QString CipherKey; // key of the swing data file cipher; one character per byte
                       // of the settings file (QString::toLatin1 gives the key bytes)
};

AppContext& app();

// The path of a file in a folder, its name matched without regard to case. An
// exact match wins; when no file matches, the name is joined to the folder as
// given (so a file about to be created gets that name).
QString FindFileNoCase(const QString& folder, const QString& fileName);

// A file that ships in the program folder, e.g. AppFile("kinetra_start.mpg").
QString AppFile(const QString& fileName);
