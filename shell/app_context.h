#pragma once

#include <QString>

// Program-wide values set once during start-up and read by every view.
struct AppContext {
    QString AppPath;   // folder of the running program, no trailing separator
    float UnitX = 0;   // screen width in twips / 20
    float UnitY = 0;   // screen height in twips / 20
    QString CipherKey; // key of the swing data file cipher
};

AppContext& app();
