/*
 * Reads two kinds of field instruction. A HYPERLINK instruction is split into spaced or quoted
 * tokens to find its target and \l anchor. A SYMBOL instruction's code is parsed into one
 * character.
 */
#include "notepad/rtf/fields.h"

#include <QStringList>

namespace Rtf {

QString HyperlinkTarget(const QString& instruction) {
    QStringList tokens;
    const QString text = instruction.trimmed();
    for (qsizetype i = 0; i < text.size();) {
        if (text.at(i).isSpace()) {
            ++i;
        } else if (text.at(i) == u'"') {
            const qsizetype close = text.indexOf(u'"', i + 1);
            // An unclosed quote runs to the end of the text.
            const qsizetype stop = close < 0 ? text.size() : close;
            tokens << text.mid(i + 1, stop - i - 1);
            i = stop + 1;
        } else {
            qsizetype stop = i;
            while (stop < text.size() && !text.at(stop).isSpace())
                ++stop;
            tokens << text.mid(i, stop - i);
            i = stop;
        }
    }
    if (tokens.isEmpty() || tokens.front().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0)
        return {};
    QString target;
    QString anchor;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        const QString& token = tokens.at(i);
        // The arguments of \o and \t are skipped so they are not taken for the target. The first
        // other token that is not a switch becomes the target, and later ones are ignored.
        if (token == u"\\l" && i + 1 < tokens.size())
            anchor = tokens.at(++i);
        else if ((token == u"\\o" || token == u"\\t") && i + 1 < tokens.size())
            ++i;
        else if (!token.startsWith(u'\\') && target.isEmpty())
            target = token;
    }
    // A doubled backslash in the address stands for a single one.
    target.replace(QStringLiteral("\\\\"), QStringLiteral("\\"));
    return anchor.isEmpty() ? target : target + u'#' + anchor;
}

QString SymbolOf(const QString& instruction) {
    const QStringList parts = instruction.simplified().split(u' ');
    if (parts.size() < 2 || parts.front().compare(u"SYMBOL", Qt::CaseInsensitive) != 0)
        return {};
    bool ok = false;
    // Base 0 accepts decimal, 0x hex and leading-zero octal, so "74" and "0x4A" both give 74.
    const int code = parts.at(1).toInt(&ok, 0);
    // Control codes and lone surrogate halves give no character.
    return ok && code >= 0x20 && code <= 0xFFFF && !QChar::isSurrogate(code)
               ? QString(QChar(static_cast<char16_t>(code)))
               : QString();
}

} // namespace Rtf
