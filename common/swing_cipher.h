#pragma once

#include <QByteArray>

// Repeating-key XOR of the swing data files; the same call enciphers and
// deciphers. Character i (from 1) of the text is combined with key character
// (i mod L) + 1, so the first text character meets the second key character.
// An empty key is a division by zero error.
QByteArray XOREncryption(const QByteArray& key, const QByteArray& text);
