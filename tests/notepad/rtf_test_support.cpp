#include "rtf_test_support.h"

#include "notepad/rtf_reader.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>

QString VisibleText(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        QString line = block.text();
        line.remove(QChar(QChar::ObjectReplacementCharacter));
        line.replace(QChar(QChar::LineSeparator), u'\n');
        const QTextList* list = block.textList();
        if (list && list->format().style() <= QTextListFormat::ListDecimal)
            line.prepend(list->itemText(block) + u' ');
        lines << line;
    }
    return lines.join(u'\n');
}

QString RtfText(const QByteArray& rtf) {
    QTextDocument document;
    ReadRtf(rtf, document);
    return VisibleText(document);
}
