#pragma once

#include <QString>
#include <QTextListFormat>
#include <functional>

// How list labels read: the style a level's number format shows, an item's number in
// that style, and the text around it.
namespace Rtf {

// The style of a \levelnfc number format; bullets (23) by the character they show.
QTextListFormat::Style StyleOfNfc(int nfc, const QString& levelText);

// A list item number as a label of the given style shows it ("3", "c", "iii").
QString NumberText(int number, QTextListFormat::Style style);

// The text around the level's own number in a \leveltext label ("(" and ")" for "(1)");
// the numbers of the levels above it, which a label such as "2.1." shows, are part of
// the prefix and come from higherNumber.
void LabelAffixes(const QString& levelText, int level,
                  const std::function<QString(int)>& higherNumber, QString& prefix,
                  QString& suffix);

} // namespace Rtf
