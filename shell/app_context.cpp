/*
 * Gives the program one shared AppContext, created the first time app() is called, and resolves
 * file names in a folder without regard to case.
 */
#include "shell/app_context.h"

#include <QDir>
#include <QFileInfo>

AppContext& app() {
    static AppContext context;
    return context;
}

QString FindFileNoCase(const QString& folder, const QString& fileName) {
    const QString asGiven = folder + '/' + fileName;
    if (QFileInfo::exists(asGiven))
        return asGiven;
    // Sorting fixes which entry wins when several names differ only in case.
    QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    entries.sort();
    for (const QString& entry : entries) {
        if (entry.compare(fileName, Qt::CaseInsensitive) == 0)
            return folder + '/' + entry;
    }
    return asGiven;
}

QString AppFile(const QString& fileName) {
    return FindFileNoCase(app().AppPath, fileName);
}
