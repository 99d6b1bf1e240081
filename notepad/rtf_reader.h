#pragma once

#include <QByteArray>

class QTextDocument;

// True when the bytes begin like rich text ("{\rtf", after blanks or a UTF-8 mark).
bool LooksLikeRtf(const QByteArray& data);

// Replaces the document's content with the rich text in rtf. Malformed input never
// fails: whatever text can be recovered is kept, unbalanced braces and text after
// the end are tolerated.
void ReadRtf(const QByteArray& rtf, QTextDocument& document);
