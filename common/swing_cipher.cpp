/*
 * Applies a repeating-key XOR to each byte, putting the results in a new array.
 */
#include "common/swing_cipher.h"

#include "common/program_error.h"

QByteArray XOREncryption(const QByteArray& key, const QByteArray& text) {
    const qsizetype length = key.size();
    if (length == 0)
        throw ProgramError(ErrorNumber::DivisionByZero,
                           "Division by zero: the cipher key is empty");
    QByteArray result(text.size(), '\0');
    // For a key of length 3, text bytes 1, 2 and 3 meet key[1], key[2] and key[0].
    for (qsizetype i = 1; i <= text.size(); ++i)
        result[i - 1] = char(text[i - 1] ^ key[i % length]);
    return result;
}
