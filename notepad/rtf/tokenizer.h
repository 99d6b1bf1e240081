#pragma once

#include <QByteArray>
#include <string_view>

// Splits rich text into its tokens, in file order, in one pass over the bytes.
namespace Rtf {

// The value of a hexadecimal digit; -1 for any other character.
int HexDigitValue(char c);

struct Token {
    enum Kind {
        GroupStart,
        GroupEnd,
        // A control word other than \bin; its name is cut to 32 letters, its parameter
        // clamped to int.
        ControlWord,
        // The bytes after \binN.
        Binary,
        // A backslash and one character that is not a letter, a quote or a digit.
        ControlSymbol,
        // \'hh
        HexByte,
        // Bytes that are none of the above, line ends left out.
        Text,
    };
    Kind kind = Text;
    // GroupStart: where its brace is; GroupEnd: just after its brace; ControlWord and
    // ControlSymbol: where the backslash is.
    qsizetype offset = 0;
    std::string_view name;
    bool hasParam = false;
    int param = 0;
    // ControlSymbol: the character; HexByte: the byte.
    char symbol = 0;
    // Text and Binary: the bytes.
    std::string_view bytes;
    // GroupEnd: a backslash follows somewhere after it, so the file goes on.
    bool beforeLastBackslash = false;
};

class Tokenizer {
public:
    explicit Tokenizer(const QByteArray& data);

    // The next token; false at the end of the data.
    bool next(Token& token);

private:
    bool controlWord(Token& token);

    const char* const begin_;
    const char* p_;
    const char* const end_;
    // The offset of the last backslash (-1: none).
    qsizetype lastBackslash_;
};

} // namespace Rtf
