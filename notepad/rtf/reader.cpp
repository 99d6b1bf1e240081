/*
 * Drives the reading. run feeds each token to token(), which decodes pending text bytes before any
 * structural token so text stays in order, then dispatches to the group, word and text handlers.
 * At the end any open groups are closed, and the builder gets the header, the trailer and the
 * groups that objects use.
 */
#include "notepad/rtf/reader.h"

#include "notepad/rtf/kept.h"
#include "notepad/rtf/reader_p.h"
#include "notepad/rtf/tokenizer.h"

namespace Rtf {

Reader::Reader(const QByteArray& data, QTextDocument& document) : data_(data), builder_(document) {}

void Reader::run() {
    builder_.start();
    Tokenizer tokenizer(data_);
    Token next;
    while (!ended_ && tokenizer.next(next))
        token(next);
    flushBytes();
    if (!ended_ && !stack_.empty()) {
        // Missing closing braces: keep what the open groups show.
        while (stack_.size() > 1)
            groupEnd(-1);
        // This last call reaches the outer group, which ends the document.
        groupEnd(-1);
    }
    // The table holds only the groups that useGroups marked as used.
    builder_.finish(header_, trailer_, groupTable());
}

void Reader::token(const Token& token) {
    switch (token.kind) {
    case Token::GroupStart:
        flushBytes();
        groupStart(token.offset);
        return;
    case Token::GroupEnd:
        flushBytes();
        // Some writers close the outer group early and go on with the document; the
        // document ends at a last brace that only blanks follow.
        if (stack_.size() == 1 && overflowDepth_ == 0 && token.beforeLastBackslash)
            return;
        groupEnd(token.offset);
        return;
    case Token::ControlWord:
        flushBytes();
        controlWord(token.name, token.hasParam, token.param, token.offset);
        return;
    case Token::Binary:
        flushBytes();
        // \bin data is taken only inside a picture; anywhere else it is dropped.
        if (!stack_.empty() && state().dest == Dest::Picture)
            picture_.data.append(token.bytes.data(), static_cast<qsizetype>(token.bytes.size()));
        ignorable_ = false;
        return;
    case Token::ControlSymbol:
        controlSymbol(token.symbol, token.offset);
        return;
    case Token::HexByte:
        hexByte(static_cast<unsigned char>(token.symbol));
        return;
    case Token::Text:
        for (const char byte : token.bytes)
            textByte(byte);
        return;
    }
}

void Reader::controlSymbol(char symbol, qsizetype offset) {
    // \* marks only the next control word; any other symbol except a line break cancels it.
    if (symbol != '*' && symbol != '\r' && symbol != '\n')
        ignorable_ = false;
    // No character is added when skipFallback is true.
    const auto special = [this](char16_t character) {
        flushBytes();
        if (!skipFallback())
            appendText(QString(QChar(character)));
    };
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        // An escaped brace or backslash is a literal text byte, decoded like any other.
        textByte(symbol);
        return;
    case '*':
        ignorable_ = true;
        ignorableOffset_ = offset;
        return;
    case '\r':
    case '\n':
        flushBytes();
        // A backslash before a line break acts as \par.
        controlWord("par", false, 0);
        return;
    case '~':
        special(0x00A0);
        return;
    case '-':
        special(0x00AD);
        return;
    case '_':
        special(0x2011);
        return;
    case '\t':
        flushBytes();
        controlWord("tab", false, 0);
        return;
    default:
        return;
    }
}

} // namespace Rtf

bool LooksLikeRtf(const QByteArray& data) {
    // Skips a UTF-8 mark and leading blanks before checking the signature.
    qsizetype start = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (start < data.size() && QChar::isSpace(static_cast<unsigned char>(data[start])))
        ++start;
    return data.mid(start, 5) == "{\\rtf";
}

void ReadRtf(const QByteArray& rtf, QTextDocument& document) {
    // The zero-size handler is registered before reading, and only if the document already has a
    // layout.
    RtfKept::ShowKeptObjects(document);
    Rtf::Reader(rtf, document).run();
}
