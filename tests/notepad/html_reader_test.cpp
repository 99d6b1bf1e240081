/*
 * Tests for ReadHtml, which fills a QTextDocument from HTML. The first test builds one paragraph
 * of img tags from many kinds of source: files written into a temporary folder, a file URL, data
 * URLs, and places that must be refused. It then walks the result with pictures() and compares
 * each kept picture's size, PNG bytes and name, and reads the same page again with no folder. The
 * second test feeds pages built too deep or with too many pictures and checks that a ProgramError
 * refusal leaves the document untouched, while readable pages replace it.
 */
#include "common/program_error.h"
#include "notepad/html_reader.h"
#include "rtf/test_support.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE only returns from this helper, so a failed open skips the write but the calling test
// goes on.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(content);
}

// Standard CRC-32 as PNG chunks use it: reflected, polynomial 0xEDB88320, started from all ones
// and inverted at the end.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Stores value at offset at with its most significant byte first, the byte order PNG uses for its
// numbers.
void putBigEndian(QByteArray& bytes, qsizetype at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// A small file whose header promises a picture far too large to decode.
QByteArray pngClaiming(QSize size) {
    // The IHDR chunk follows the 8-byte signature and its 4-byte length. Its type starts at 12,
    // the width is at 16 and the height at 20. Its CRC at 29 covers the type and 13 data bytes,
    // the 17 bytes from 12, so the chunk stays consistent and only the size is false.
    QByteArray png = EncodedImage(QSize(1, 1), Qt::black, "PNG");
    putBigEndian(png, 16, size.width());
    putBigEndian(png, 20, size.height());
    putBigEndian(png, 29, crc32(png.mid(12, 17)));
    return png;
}

struct Picture {
    QString name;
    QByteArray data;
};

std::vector<Picture> pictures(const QTextDocument& document) {
    std::vector<Picture> found;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QString name = format.toImageFormat().name();
            // Adjacent images with the same format can share one fragment, one character per
            // image, so each character adds its own entry.
            for (int i = 0; i < it.fragment().length(); ++i)
                found.push_back(
                    {name,
                     document.resource(QTextDocument::ImageResource, QUrl(name)).toByteArray()});
        }
    }
    return found;
}

TEST(HtmlReader, TakesPicturesOnlyFromFilesAndDataUrlsWithinBounds) {
    QTemporaryDir dir;
    writeFile(dir.filePath("near.png"), EncodedImage(QSize(3, 3), Qt::red, "PNG"));
    writeFile(dir.filePath("far.png"), EncodedImage(QSize(4, 4), Qt::green, "PNG"));
    writeFile(dir.filePath("old.bmp"), EncodedImage(QSize(6, 6), Qt::blue, "BMP"));
    // 30000 by 30000 in the header, while the data holds only a 1×1 picture.
    writeFile(dir.filePath("huge.png"), pngClaiming(QSize(30000, 30000)));
    writeFile(dir.filePath("notes.txt"), "not a picture");
    QDir(dir.path()).mkdir("folder.png");
    const QByteArray data = EncodedImage(QSize(5, 5), Qt::yellow, "PNG").toBase64();

    struct Source {
        QString src;
        int side; // 0: left out
    };
    // side is the expected edge in pixels, in tag order; 0 marks a source that must give nothing:
    // a missing file, a network URL, a device, a text file, a folder named like a picture, an
    // oversized header, bad base64, and a src already in the reader's own picture scheme.
    const Source sources[] = {
        {"near.png", 3},
        {QUrl::fromLocalFile(dir.filePath("far.png")).toString(), 4},
        {"data:image/png;base64," + data, 5},
        {"old.bmp", 6},
        {"near.png", 3},
        {"missing.png", 0},
        {"http://127.0.0.1:9/remote.png", 0},
        {"/dev/zero", 0},
        {"notes.txt", 0},
        {"folder.png", 0},
        {"huge.png", 0},
        {"data:image/png;base64,@@@@", 0},
        {"notara-picture:1", 0},
    };
    // Qt would read the background and the style sheet while parsing; /dev/zero never ends.
    QString html = "<html><head><style>@import url(/dev/zero);</style></head>"
                   "<body background=\"/dev/zero\"><p>";
    std::vector<int> kept;
    for (const Source& source : sources) {
        html += "<img src=\"" + source.src + "\">";
        if (source.side > 0)
            kept.push_back(source.side);
    }
    html += "</p></body></html>";

    QTextDocument document;
    ReadHtml(html, dir.path(), document);
    const std::vector<Picture> found = pictures(document);
    // Only sources with a side remain, in order, so the counts must match before kept is indexed
    // below.
    ASSERT_EQ(found.size(), kept.size());
    QStringList names;
    for (size_t i = 0; i < found.size(); ++i) {
        const QImage image = QImage::fromData(found[i].data);
        EXPECT_EQ(image.size(), QSize(kept[i], kept[i])) << i;
        // The BMP too is expected back as PNG bytes, so every kept picture is stored as PNG
        // whatever its source format.
        EXPECT_TRUE(found[i].data.startsWith("\x89PNG")) << i;
        EXPECT_TRUE(found[i].name.startsWith("notara-picture:")) << i;
        if (!names.contains(found[i].name))
            names << found[i].name;
    }
    // The picture shown twice is kept once.
    EXPECT_EQ(names.size(), 4);

    // Without a folder only pictures that name their place are found.
    ReadHtml(html, QString(), document);
    // Without a folder to resolve relative names, only the far.png file URL and the valid data URL
    // give a picture.
    EXPECT_EQ(pictures(document).size(), 2u);
}

TEST(HtmlReader, RefusesPagesTooComplexToReadInTime) {
    struct Page {
        QString html;
        const char* refusal; // nullptr: read
    };
    const Page pages[] = {
        {QString("<b>").repeated(300) + "deep", "nest"},
        {QString("<b>").repeated(200) + "deep" + QString("</b>").repeated(200) +
             QString("<i>").repeated(200) + "again",
         nullptr},
        {"<p>" + QString("<img src=\"x.png\">").repeated(7000), "pictures"},
        {QString("<p><img src=\"x.png\">").repeated(7000), nullptr},
        {QString("<p><b>text</p>").repeated(20000), nullptr},
    };
    for (const Page& page : pages) {
        QTextDocument document;
        document.setPlainText("kept");
        try {
            ReadHtml(page.html, QString(), document);
            EXPECT_EQ(page.refusal, nullptr) << page.html.left(40).toStdString();
            EXPECT_NE(document.toPlainText(), "kept");
        } catch (const ProgramError& error) {
            ASSERT_NE(page.refusal, nullptr) << error.Description().toStdString();
            EXPECT_TRUE(error.Description().contains(page.refusal))
                << error.Description().toStdString();
            EXPECT_EQ(document.toPlainText(), "kept");
        }
    }
}

} // namespace
