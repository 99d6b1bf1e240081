#pragma once

#include <QString>
#include <QStringList>

// A file dialog filter written as "Description|pattern;pattern|Description|pattern"
// in the file dialog's own form: "Description (pattern pattern)" per choice.
// "*.*" means every file, also those without a dot in their names.
QStringList DialogNameFilters(const QString& filter);
