#include "common/command_line.h"

#include <QFileInfo>

bool SameFile(const QString& first, const QString& second) {
    const QFileInfo a(first), b(second);
    if (a.exists() && b.exists())
        return a.canonicalFilePath() == b.canonicalFilePath();
    return a.absoluteFilePath() == b.absoluteFilePath();
}
