#pragma once

// The one-letter key that the settings file falls back on and that the shipped
// swing data files are enciphered with. "q" was chosen because digits, the
// point, the sign and the letters used in the files' labels never encipher to
// a field separator (comma, quote, line break) or a leading blank under it;
// plain texts must avoid "S", "]", "{", "|", "q" and a leading "Q" or "x".
inline constexpr char kDefaultCipherKey[] = "q";
