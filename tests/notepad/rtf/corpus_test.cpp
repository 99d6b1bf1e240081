// Real-world rich text from many word processors: every file reads without a crash
// or hang, its words agree with what another word processor reads from it, and a save
// keeps its words, its pictures and what it cannot show.
#include "test_support.h"

#include "notepad/rtf/kept.h"
#include "notepad/rtf/reader.h"
#include "notepad/rtf/writer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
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
        // The reference writes hidden text out; here it is kept, not shown.
        const QStringList actual = words(VisibleText(document, true));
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

int pictures(const QTextDocument& document) {
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat())
                count += it.fragment().length();
        }
    }
    return count;
}

// Every part of the file the document keeps without showing it.
QList<QByteArray> keptParts(const QTextDocument& document) {
    QList<QByteArray> parts;
    const QTextFrameFormat root = document.rootFrame()->frameFormat();
    for (const int property : {RtfKept::Header, RtfKept::Trailer}) {
        if (root.hasProperty(property))
            parts << RtfKept::FromProperty(root.property(property));
    }
    for (const auto& [number, bytes] : RtfKept::GroupsOf(root.stringProperty(RtfKept::Groups)))
        parts << bytes;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.hasProperty(RtfKept::Raw))
                parts << RtfKept::FromProperty(format.property(RtfKept::Raw));
        }
    }
    return parts;
}

TEST(RtfCorpus, SavingKeepsWordsPicturesAndWhatIsNotShown) {
    const QStringList files =
        QDir(kCorpus + QStringLiteral("/files")).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    int keeping = 0;
    for (const QString& name : files) {
        SCOPED_TRACE(name.toStdString());
        QTextDocument document;
        ReadRtf(readAll(kCorpus + QStringLiteral("/files/") + name), document);
        const QByteArray saved = WriteRtf(document);
        QTextDocument again;
        ReadRtf(saved, again);
        EXPECT_EQ(VisibleText(again, true).toStdString(),
                  VisibleText(document, true).toStdString());
        EXPECT_EQ(pictures(again), pictures(document));
        const QList<QByteArray> kept = keptParts(document);
        for (const QByteArray& part : kept)
            EXPECT_TRUE(saved.contains(part)) << part.left(80).toStdString();
        EXPECT_EQ(keptParts(again).size(), kept.size());
        keeping += !kept.isEmpty();
    }
    std::printf("corpus: %d of %lld files keep parts they do not show\n", keeping,
                static_cast<long long>(files.size()));
}

} // namespace
