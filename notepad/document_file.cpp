/*
 * Reads, decodes, encodes and writes notes documents. Loading reads the bytes within a size limit
 * and rejects binary content and .rtf files that are not RTF. DecodeDocument then picks RTF by the
 * content, or HTML or plain text by the ending. Saving encodes in the chosen format and writes
 * through QSaveFile, so a failed save leaves the existing file as it was. Failures are thrown as
 * ProgramError with the path in the message.
 */
#include "notepad/document_file.h"

#include "common/program_error.h"
#include "notepad/html_reader.h"
#include "notepad/rich_text_print.h"
#include "notepad/rtf/code_page.h"
#include "notepad/rtf/reader.h"
#include "notepad/rtf/writer.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextDocument>
#include <QUrl>

namespace {

// Larger files are refused rather than read into memory: no notes file comes close.
constexpr qint64 kMaxFileSize = 256LL * 1024 * 1024;

} // namespace

QString DecodeText(const QByteArray& content) {
    // UTF-16 says so by its byte-order mark.
    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF")) {
        QStringDecoder utf16(content.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        // The two mark bytes are dropped before decoding.
        QString text = utf16.decode(content.mid(2));
        return text;
    }
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(content);
    if (utf8.hasError())
        text = DecodeCodePage(content, CodePage::Ansi);
    // A UTF-8 byte-order mark decodes to U+FEFF and is removed here.
    if (text.startsWith(QChar(QChar::ByteOrderMark)))
        text.remove(0, 1);
    return text;
}

namespace {

// Text has no NUL bytes and few other control characters; pictures, videos and
// programs have plenty of both.
bool holdsBinaryData(const QByteArray& content) {
    qsizetype controls = 0;
    for (const char c : content) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte == 0)
            return true;
        // Control bytes from tab to carriage return, and 0x1A and 0x1B, are not counted. For
        // example, 100 bytes with 11 counted controls give 110 > 100, which is binary; with 10
        // they give 100, which is not. Empty content is never binary.
        if (byte < 0x20 && (byte < '\t' || byte > '\r') && byte != 0x1A && byte != 0x1B)
            ++controls;
    }
    return controls * 10 > content.size();
}

// The document's pictures live under names only this program knows; HTML carries
// them inline so that the file stands on its own.
QString htmlWithInlinePictures(const QTextDocument& document) {
    QString html = document.toHtml();
    // Only src attributes that name the program's own resources are rewritten; other sources are
    // copied as they are.
    static const QRegularExpression source(QStringLiteral("src=\"(notara-[a-z]+:[0-9]+)\""));
    QString result;
    qsizetype last = 0;
    for (auto it = source.globalMatch(html); it.hasNext();) {
        const auto match = it.next();
        const QVariant resource =
            document.resource(QTextDocument::ImageResource, QUrl(match.captured(1)));
        QByteArray data;
        // A resource stored as bytes is kept as is, while a QPixmap or QImage is re-encoded as
        // PNG.
        if (resource.userType() == QMetaType::QByteArray) {
            data = resource.toByteArray();
        } else {
            QImage image = resource.userType() == QMetaType::QPixmap
                               ? resource.value<QPixmap>().toImage()
                               : resource.value<QImage>();
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            image.save(&buffer, "PNG");
        }
        // Bytes with the JPEG signature are labelled image/jpeg; everything else, including
        // re-encoded images, is labelled image/png.
        const char* type = data.startsWith("\xFF\xD8\xFF") ? "image/jpeg" : "image/png";
        // The HTML between matches is copied unchanged, and the tail after the last match is
        // appended below.
        result += html.mid(last, match.capturedStart() - last);
        result += QStringLiteral("src=\"data:%1;base64,%2\"")
                      .arg(QLatin1String(type), QString::fromLatin1(data.toBase64()));
        last = match.capturedEnd();
    }
    result += html.mid(last);
    return result;
}

} // namespace

std::optional<DocumentFormat> FormatOfEnding(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"rtf")
        return DocumentFormat::Rtf;
    if (suffix == u"txt")
        return DocumentFormat::Text;
    if (suffix == u"htm" || suffix == u"html")
        return DocumentFormat::Html;
    return std::nullopt;
}

DocumentFormat FormatOfPath(const QString& path) {
    // A path with no known ending counts as RTF.
    return FormatOfEnding(path).value_or(DocumentFormat::Rtf);
}

void DecodeDocument(const QByteArray& content, DocumentFormat hint, QTextDocument& document,
                    const QString& folder) {
    // The content wins over the ending, so a .txt file holding RTF source opens as rich text.
    if (LooksLikeRtf(content))
        ReadRtf(content, document);
    else if (hint == DocumentFormat::Html)
        ReadHtml(DecodeText(content), folder, document);
    else
        document.setPlainText(DecodeText(content));
}

QByteArray EncodeDocument(const QTextDocument& document, DocumentFormat format) {
    switch (format) {
    case DocumentFormat::Text: {
        QString text = document.toPlainText();
        // Line breaks within a paragraph become newlines. Object characters, which stand in for
        // pictures, are dropped because plain text cannot carry them.
        text.replace(QChar(QChar::LineSeparator), u'\n');
        text.remove(QChar(QChar::ObjectReplacementCharacter));
        return text.toUtf8();
    }
    case DocumentFormat::Html:
        return htmlWithInlinePictures(document).toUtf8();
    case DocumentFormat::Rtf:
        break;
    }
    // RTF leaves the switch and is written here.
    return WriteRtf(document);
}

QByteArray ReadDocumentFile(const QString& path) {
    const QFileInfo info(path);
    // The checks run in order (exists, is a regular file, fits the limit) before opening, so a
    // folder or an oversized file is refused without being read.
    if (!info.exists())
        throw ProgramError(ErrorNumber::FileNotFound,
                           QStringLiteral("File not found: %1").arg(path));
    if (!info.isFile())
        throw ProgramError(ErrorNumber::BadFileNameOrNumber,
                           QStringLiteral("%1 is not a file that can be opened").arg(path));
    if (info.size() > kMaxFileSize)
        throw ProgramError(ErrorNumber::BadFileNameOrNumber,
                           QStringLiteral("%1 is too large to open").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ProgramError(ErrorNumber::PathNotFound,
                           QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    // The read is capped at one byte over the limit, even if the file grew after the size check.
    const QByteArray content = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError)
        throw ProgramError(ErrorNumber::PathNotFound,
                           QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    return content;
}

void LoadDocumentFile(const QString& path, QTextDocument& document) {
    const QByteArray content = ReadDocumentFile(path);
    const bool rtf = LooksLikeRtf(content);
    // The binary check applies only to content that is not RTF.
    if (!rtf && holdsBinaryData(content))
        throw ProgramError(
            ErrorNumber::InvalidFileFormat,
            QStringLiteral("%1 is not a text document: it holds binary data").arg(path));
    // Without this check, DecodeDocument would read a .rtf file that is not RTF as plain text, so
    // such a file is refused instead.
    if (!rtf && FormatOfEnding(path) == DocumentFormat::Rtf)
        throw ProgramError(
            ErrorNumber::InvalidFileFormat,
            QStringLiteral("%1 is not rich text: it does not begin with {\\rtf").arg(path));
    try {
        // The file's folder is passed along for HTML reading.
        DecodeDocument(content, FormatOfPath(path), document, QFileInfo(path).absolutePath());
    } catch (const ProgramError& error) {
        // The error is thrown again with the path in front, keeping its number.
        throw ProgramError(error.Number(), QStringLiteral("%1: %2").arg(path, error.Description()));
    }
}

void SaveDocumentFile(const QString& path, const QTextDocument& document, DocumentFormat format) {
    const QByteArray content = EncodeDocument(document, format);
    QSaveFile file(path);
    // Failing to open, a short write or a failed commit all cancel the save. QSaveFile replaces
    // the path only on a successful commit.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() ||
        !file.commit()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        throw ProgramError(ErrorNumber::PathNotFound,
                           QStringLiteral("Cannot save %1: %2").arg(path, reason));
    }
}

void PrintDocumentFile(const QString& path, const QTextDocument& document, const QPageSize& paper) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ProgramError(ErrorNumber::PathNotFound,
                           QStringLiteral("Cannot print to %1: %2").arg(path, file.errorString()));
    // The PDF reaches the path only on a successful commit below.
    PrintRichTextToPdf(document, file, paper);
    if (!file.commit())
        throw ProgramError(ErrorNumber::PathNotFound,
                           QStringLiteral("Cannot print to %1: %2").arg(path, file.errorString()));
}
