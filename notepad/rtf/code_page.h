#pragma once

#include <QByteArray>
#include <QString>

// Windows code page numbers as rich text names them (\ansicpg, \cpg, font charsets).
namespace CodePage {
inline constexpr int Ansi = 1252;
inline constexpr int Utf8 = 65001;
// Symbol fonts: bytes are glyph numbers, shown as the private-use characters U+F000 + byte.
inline constexpr int Symbol = 42;
} // namespace CodePage

// The code page of a font charset number (\fcharset); 0 when the charset names none
// (the document's \ansicpg applies).
int CodePageOfCharset(int charset);

// Decodes bytes in the given code page. Bytes that the code page does not map, and a
// lead byte cut off at the end, become U+FFFD. An unknown code page decodes as 1252.
QString DecodeCodePage(const QByteArray& bytes, int codePage);

// True when the code page uses lead bytes followed by a trail byte.
bool IsDoubleByteCodePage(int codePage);

// True when the byte starts a two-byte character in the code page.
bool IsLeadByte(int codePage, unsigned char byte);
