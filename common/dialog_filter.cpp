/*
 * Turns a "Description|patterns|Description|patterns" filter into the file dialog's name filters
 * by reading the parts in pairs, one entry per description.
 */
#include "common/dialog_filter.h"

QStringList DialogNameFilters(const QString& filter) {
    QStringList filters;
    if (filter.isEmpty())
        return filters;
    const QStringList parts = filter.split('|');
    // "Text|*.txt;*.*|All" gives "Text (*.txt *)" and "All (*)". A description with no patterns
    // gets "*".
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = parts[i].trimmed();
        QStringList patterns;
        if (i + 1 < parts.size())
            for (const QString& pattern : parts[i + 1].split(';', Qt::SkipEmptyParts))
                patterns << (pattern.trimmed() == "*.*" ? QStringLiteral("*") : pattern.trimmed());
        if (patterns.isEmpty())
            patterns << "*";
        filters << QString("%1 (%2)").arg(description, patterns.join(' '));
    }
    return filters;
}
