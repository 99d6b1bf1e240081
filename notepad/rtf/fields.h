#pragma once

#include <QString>

// What the reader follows of a field's instruction (\fldinst).
namespace Rtf {

// The target of a HYPERLINK field instruction: its address, "#anchor" for a \l switch;
// empty for any other field.
QString HyperlinkTarget(const QString& instruction);

// The character of a SYMBOL field ("SYMBOL 74 \\f Wingdings"), shown when the field
// brings no result of its own; empty for any other field.
QString SymbolOf(const QString& instruction);

} // namespace Rtf
