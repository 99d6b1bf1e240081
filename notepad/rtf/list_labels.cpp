/*
 * Maps a list level's number format and \leveltext label to a Qt list style, to item number
 * strings in that style, and to the text around the level's own number, filling in the numbers of
 * the levels above it.
 */
#include "notepad/rtf/list_labels.h"

#include <algorithm>
#include <utility>

namespace Rtf {

QTextListFormat::Style StyleOfNfc(int nfc, const QString& levelText) {
    switch (nfc) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
        // The bullet shape is chosen from the label's characters: a white bullet or "o" gives a
        // circle, the listed square characters a square, anything else a disc.
        if (levelText.contains(QChar(0x25E6)) || levelText.contains(u'o'))
            return QTextListFormat::ListCircle;
        if (levelText.contains(QChar(0x25AA)) || levelText.contains(QChar(0x25A0)) ||
            levelText.contains(QChar(0xF0A7)))
            return QTextListFormat::ListSquare;
        return QTextListFormat::ListDisc;
    default:
        return QTextListFormat::ListDecimal;
    }
}

QString NumberText(int number, QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha: {
        QString text;
        // Bijective base 26: 26 gives "z" and 27 gives "aa" (27 yields 'a', then 26/26 = 1 yields
        // 'a'); zero or a negative number gives an empty string.
        for (int n = number; n > 0; n = (n - 1) / 26)
            text.prepend(QChar(u'a' + (n - 1) % 26));
        return style == QTextListFormat::ListUpperAlpha ? text.toUpper() : text;
    }
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman: {
        static const std::pair<int, const char*> numerals[] = {
            {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
            {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
        QString text;
        // Out-of-range numbers are clamped, so 0 shows as "i" and 5000 as "mmmcmxcix".
        int n = std::clamp(number, 1, 3999);
        for (const auto& [value, numeral] : numerals) {
            for (; n >= value; n -= value)
                text += QLatin1String(numeral);
        }
        return style == QTextListFormat::ListUpperRoman ? text.toUpper() : text;
    }
    default:
        return QString::number(number);
    }
}

void LabelAffixes(const QString& levelText, int level,
                  const std::function<QString(int)>& higherNumber, QString& prefix,
                  QString& suffix) {
    if (levelText.isEmpty())
        return;
    // The first character holds the label's length, capped at the characters present. With level
    // 0, "\3(\0)" gives prefix "(" and suffix ")".
    const int length = std::min<int>(levelText.at(0).unicode(), levelText.size() - 1);
    const QString label = levelText.mid(1, length);
    QString text;
    bool own = false;
    for (const QChar c : label) {
        const int placeholder = c.unicode();
        // Characters 0 to 8 are level placeholders and any other character is literal. Text before
        // the own placeholder goes to the prefix, text after it is appended to the suffix, which
        // is never reset.
        if (placeholder > 8) {
            (own ? suffix : text) += c;
        } else if (placeholder == level) {
            own = true;
            prefix = text;
        } else if (placeholder < level) {
            (own ? suffix : text) += higherNumber(placeholder);
        }
    }
}

} // namespace Rtf
