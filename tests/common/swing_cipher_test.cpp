/*
 * Checks that XOREncryption XORs each byte with the key, beginning at the key's second byte and
 * cycling, keeps the length, undoes itself when applied twice, and raises DivisionByZero for an
 * empty key.
 */
#include "common/program_error.h"
#include "common/swing_cipher.h"

#include <gtest/gtest.h>

TEST(XOREncryption, StartsAtTheSecondKeyCharacterAndCycles) {
    const QByteArray key = "abc";
    const QByteArray text = "hello!";
    const QByteArray enciphered = XOREncryption(key, text);
    ASSERT_EQ(enciphered.size(), text.size());
    // Key "abc" is applied as b, c, a, b, c, a.
    const char keyOrder[] = {'b', 'c', 'a', 'b', 'c', 'a'};
    for (int i = 0; i < text.size(); ++i)
        EXPECT_EQ(char(enciphered[i] ^ keyOrder[i]), text[i]) << i;
    EXPECT_EQ(XOREncryption(key, enciphered), text);
}

TEST(XOREncryption, OneLetterKeyAndEmptyKey) {
    EXPECT_EQ(XOREncryption("q", "12.5"), QByteArray("\x40\x43\x5f\x44"));
    EXPECT_EQ(XOREncryption("q", ""), QByteArray());
    try {
        XOREncryption("", "1");
        FAIL();
    } catch (const ProgramError& e) {
        EXPECT_EQ(e.Number(), ErrorNumber::DivisionByZero);
    }
}
