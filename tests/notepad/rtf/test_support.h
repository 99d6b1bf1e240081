#pragma once

#include <QByteArray>
#include <QColor>
#include <QSize>
#include <QString>

class QTextDocument;

// The document's text as a reader sees it: one line per paragraph, each list item
// led by its label ("1.", "a." ...; bullets give none), pictures left out. With
// withHidden, the hidden and deleted text the document keeps stands where it was.
QString VisibleText(const QTextDocument& document, bool withHidden = false);

// Reads rich text into a fresh document and returns its visible text.
QString RtfText(const QByteArray& rtf);

// The file bytes of a picture of one colour, in the given format ("PNG", "JPG").
QByteArray EncodedImage(QSize size, const QColor& colour, const char* format);
