#pragma once

#include <QByteArray>

class QTextDocument;

// True when the bytes begin like rich text ("{\rtf", after blanks or a UTF-8 mark).
bool LooksLikeRtf(const QByteArray& data);

// Replaces the document's content with the rich text in rtf. Malformed input never
// fails: whatever text can be recovered is kept, unbalanced braces and text after
// the end are tolerated. What the document cannot show (pictures it cannot draw,
// footnotes, fields' instructions, hidden and deleted text, destinations it does not
// know) is kept with the document where it stood (kept.h).
void ReadRtf(const QByteArray& rtf, QTextDocument& document);
