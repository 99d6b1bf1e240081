#pragma once

#include <QSettings>
#include <QTemporaryDir>

// ctest runs the tests in parallel processes: each keeps Notara's settings in its own
// folder, so one test's placement is never cleared by another's.
inline void UseOwnSettingsFolder() {
    static QTemporaryDir settingsFolder;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsFolder.path());
}
