// Real-world rich text from many word processors: every file reads without a crash
// or hang, and its words agree with what another word processor reads from it.
#include "rtf_test_support.h"

#include "notepad/rtf_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <set>

namespace {

const QString kCorpus = QStringLiteral(KINETRA_CORPUS_DIR "/rtf");

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Words after the comparison rules of the corpus: NFC, no-break spaces as spaces,
// white space collapsed, list bullets dropped.
QStringList words(QString text) {
    text = text.normalized(QString::NormalizationForm_C);
    text.replace(QChar(0x00A0), u' ');
    static const QString bullets =
        QStringLiteral("\u2022\u25E6\u25AA\u25A0\u25CF\u00B7\u2013-o*\u00A7");
    QStringList result;
    for (const QString& word :
         text.split(QRegularExpression(QStringLiteral("\\s+"),
                                       QRegularExpression::UseUnicodePropertiesOption),
                    Qt::SkipEmptyParts)) {
        const bool bullet = word.size() == 1 &&
                            (bullets.contains(word.at(0)) ||
                             (word.at(0).unicode() >= 0xF000 && word.at(0).unicode() <= 0xF0FF));
        if (!bullet)
            result << word;
    }
    return result;
}

// Files whose text is known to differ from the reference, with the reason.
const std::set<QString>& knownDifferences() {
    static const std::set<QString> files = {
        // Endnote marks are numbered in lower-case roman there (\aftnnrlc); every note
        // mark here counts 1, 2, 3.
        QStringLiteral("RtfPipe.Tests_Files_phprtflite_footnotes.rtf"),
        // A drop-down form field shows no text there; here it shows its chosen entry.
        QStringLiteral("RtfPipe.Tests_Files_phprtflite_formfields.rtf"),
        // Levels of one list that switch number styles midway: the label of the level
        // below is restarted there and continued here.
        QStringLiteral("RtfPipe.Tests_Files_rtf2xml_complex_list_diff_styles.rtf"),
        // COMMENTS and FILENAME fields are recomputed there from its own document
        // properties; here they show the result the file holds.
        QStringLiteral("RtfPipe.Tests_Files_rtf2xml_fields_simple_format_switch.rtf"),
        // The last item says \ilvl1 and carries the label "b."; it is numbered as a
        // first-level item ("5.") there.
        QStringLiteral("RtfPipe.Tests_Files_rtf2xml_outline_list.rtf"),
    };
    return files;
}

TEST(RtfCorpus, EveryFileReadsAndMostAgreeWithTheReference) {
    const QStringList files =
        QDir(kCorpus + QStringLiteral("/files")).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_GE(files.size(), 100);
    int compared = 0;
    int agreeing = 0;
    QStringList disagreeing;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QTextDocument document;
        ReadRtf(readAll(kCorpus + QStringLiteral("/files/") + name), document);
        const QString reference = kCorpus + QStringLiteral("/libreoffice-text/") +
                                  QFileInfo(name).completeBaseName() + QStringLiteral(".txt");
        if (name.contains(QStringLiteral("_fail_")) || name.contains(QStringLiteral("Issue50-2")) ||
            !QFileInfo::exists(reference))
            continue;
        ++compared;
        const QStringList expected = words(QString::fromUtf8(readAll(reference)));
        const QStringList actual = words(VisibleText(document));
        if (expected == actual) {
            ++agreeing;
            EXPECT_FALSE(knownDifferences().contains(name)) << "now agrees; take it off the list";
        } else {
            disagreeing << name;
            qsizetype i = 0;
            while (i < expected.size() && i < actual.size() && expected[i] == actual[i])
                ++i;
            EXPECT_TRUE(knownDifferences().contains(name))
                << "word " << i << ": expected \"" << expected.mid(i, 6).join(u' ').toStdString()
                << "\", read \"" << actual.mid(i, 6).join(u' ').toStdString() << "\"";
        }
    }
    std::printf("corpus: %d of %d files agree with the reference\n", agreeing, compared);
    EXPECT_GE(agreeing * 100, compared * 95);
}

} // namespace
