#include "notepad/rtf/tokenizer.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// The tokens of the data, one short line each: "{0" (a group at offset 0), "}5" and
// "}5+" (a group end, + when a backslash follows), "\b0@3", "bin:...", "sym:*@0",
// "hex:e9", "text:...".
QStringList tokens(const QByteArray& data) {
    QStringList lines;
    Rtf::Tokenizer tokenizer(data);
    Rtf::Token token;
    while (tokenizer.next(token)) {
        const auto bytes =
            QString::fromLatin1(token.bytes.data(), static_cast<qsizetype>(token.bytes.size()));
        switch (token.kind) {
        case Rtf::Token::GroupStart:
            lines << QStringLiteral("{%1").arg(token.offset);
            break;
        case Rtf::Token::GroupEnd:
            lines << QStringLiteral("}%1%2")
                         .arg(token.offset)
                         .arg(token.beforeLastBackslash ? "+" : "");
            break;
        case Rtf::Token::ControlWord:
            lines << QStringLiteral("\\%1%2@%3")
                         .arg(QString::fromLatin1(token.name.data(),
                                                  static_cast<qsizetype>(token.name.size())))
                         .arg(token.hasParam ? QString::number(token.param) : QString())
                         .arg(token.offset);
            break;
        case Rtf::Token::Binary:
            lines << "bin:" + bytes;
            break;
        case Rtf::Token::ControlSymbol:
            lines << QStringLiteral("sym:%1@%2").arg(QChar(token.symbol)).arg(token.offset);
            break;
        case Rtf::Token::HexByte:
            lines << QStringLiteral("hex:%1").arg(static_cast<unsigned char>(token.symbol), 2, 16,
                                                  QChar(u'0'));
            break;
        case Rtf::Token::Text:
            lines << "text:" + bytes;
            break;
        }
    }
    return lines;
}

TEST(RtfTokenizer, SplitsTheFileAsTheReaderNeedsIt) {
    const struct {
        QByteArray data;
        QStringList expected;
    } cases[] = {
        {"{\\rtf1\\ansi Hello}", {"{0", "\\rtf1@1", "\\ansi@6", "text:Hello", "}18"}},
        // One space after a word belongs to it; line ends are nothing.
        {"\\b  x\r\ny", {"\\b@0", "text: x", "text:y"}},
        {"\\li-720\\fi-\\x", {"\\li-720@0", "\\fi@7", "text:-", "\\x@11"}},
        // Names are cut to 32 letters; parameters are clamped to int.
        {"\\" + QByteArray(40, 'a') + "99999999999", {"\\" + QString(32, u'a') + "2147483647@0"}},
        {"\\x-99999999999", {"\\x-2147483648@0"}},
        // \bin takes its bytes whatever they are, and no more than there are.
        {"\\bin3 {}\\x", {"bin:{}\\", "text:x"}},
        {"\\bin9 ab", {"bin:ab"}},
        {"\\bin-4 ab", {"bin:", "text:ab"}},
        {"\\'e9\\'4g\\'", {"hex:e9", "text:4g"}},
        {"\\*\\~\\{\\\\\\\n", {"sym:*@0", "sym:~@2", "sym:{@4", "sym:\\@6", "sym:\n@8"}},
        // A group end before the last backslash does not end the file.
        {"{}\\par}", {"{0", "}2+", "\\par@2", "}7"}},
        {"x\\", {"text:x"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(tokens(c.data), c.expected) << c.data.toStdString();
}

} // namespace
