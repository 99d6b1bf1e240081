#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QPageSize;
class QTextDocument;

enum class DocumentFormat { Rtf, Text, Html };

// The format a file name's ending names: ".rtf" rich text, ".txt" plain text,
// ".htm"/".html" HTML; none for any other ending.
std::optional<DocumentFormat> FormatOfEnding(const QString& path);

// The format a file name's ending asks for, rich text for an ending of no format.
DocumentFormat FormatOfPath(const QString& path);

// Fills the document from file content. Rich text is recognised by its content, so
// a rich-text file with any name opens as such; HTML is taken when the hint says so,
// its pictures read from data: URLs and from files, relative ones in folder;
// everything else is plain text (UTF-8, or code page 1252 when it is not UTF-8).
// Throws ProgramError for HTML too complex to read; the document is then unchanged.
void DecodeDocument(const QByteArray& content, DocumentFormat hint, QTextDocument& document,
                    const QString& folder = {});
QByteArray EncodeDocument(const QTextDocument& document, DocumentFormat format);

// Plain text of a file: UTF-16 with a byte-order mark, UTF-8, or code page 1252 when it
// is not UTF-8; a byte-order mark is left out.
QString DecodeText(const QByteArray& content);

// The file's content. Throws ProgramError naming the file and the reason when it
// cannot be read.
QByteArray ReadDocumentFile(const QString& path);

// Replaces the document's content with the file's. Throws ProgramError naming the
// file and the reason when it cannot be read, when it holds binary data, or when it is
// named .rtf but is not rich text; the document is then unchanged.
void LoadDocumentFile(const QString& path, QTextDocument& document);

// Prints the document into a PDF file on the given paper, written whole or not at all.
// Throws ProgramError naming the file and the reason.
void PrintDocumentFile(const QString& path, const QTextDocument& document, const QPageSize& paper);

// Writes the document through a temporary file, so that a failure leaves any
// existing file as it was. Throws ProgramError naming the file and the reason.
void SaveDocumentFile(const QString& path, const QTextDocument& document, DocumentFormat format);
