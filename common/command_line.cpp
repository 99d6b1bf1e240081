#include "common/command_line.h"

#include <QFile>
#include <QFileInfo>
#include <filesystem>

bool SameFile(const QString& first, const QString& second) {
    // Another spelling, a symbolic link or a hard link can all lead to the same file.
    std::error_code error;
    if (std::filesystem::equivalent(QFile::encodeName(first).toStdString(),
                                    QFile::encodeName(second).toStdString(), error))
        return true;
    return QFileInfo(first).absoluteFilePath() == QFileInfo(second).absoluteFilePath();
}
