/*
 * Cuts RTF bytes into tokens on demand: each next() call skips raw line ends and returns one group
 * brace, text run, control word, control symbol, \'hh byte or \bin payload. The tokens'
 * string_views point into the QByteArray given to the constructor, so that array must outlive the
 * Tokenizer and every token taken from it. Once next() has passed a backslash and found a letter,
 * controlWord() finishes the token.
 */
#include "notepad/rtf/tokenizer.h"

#include <algorithm>
#include <limits>

namespace Rtf {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Text runs stop at these bytes; next() drops line ends, so they never reach a Text token.
bool isPlain(char c) {
    return c != '{' && c != '}' && c != '\\' && c != '\r' && c != '\n';
}

} // namespace

int HexDigitValue(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// The last backslash is found once here, so each GroupEnd can tell whether any control word or
// symbol still follows it.
Tokenizer::Tokenizer(const QByteArray& data)
    : begin_(data.constData()), p_(begin_), end_(begin_ + data.size()),
      lastBackslash_(data.lastIndexOf('\\')) {}

bool Tokenizer::next(Token& token) {
    while (p_ < end_) {
        const char c = *p_;
        if (c == '{') {
            token.kind = Token::GroupStart;
            token.offset = p_ - begin_;
            ++p_;
            return true;
        }
        if (c == '}') {
            ++p_;
            token.kind = Token::GroupEnd;
            token.offset = p_ - begin_;
            // Example: in "{a}\par" the closing brace at 2 gives offset 3, and the last backslash,
            // also at 3, makes beforeLastBackslash true.
            token.beforeLastBackslash = lastBackslash_ >= 0 && token.offset <= lastBackslash_;
            return true;
        }
        if (c == '\r' || c == '\n') {
            ++p_;
            continue;
        }
        if (c != '\\') {
            const char* start = p_;
            p_ = std::find_if_not(p_, end_, isPlain);
            token.kind = Token::Text;
            token.bytes = std::string_view(start, static_cast<size_t>(p_ - start));
            return true;
        }
        // A backslash that is the data's last byte ends the stream with no token.
        ++p_;
        if (p_ == end_)
            return false;
        const char n = *p_;
        if (isLetter(n))
            return controlWord(token);
        ++p_;
        if (n != '\'') {
            token.kind = Token::ControlSymbol;
            // p_ has passed both the backslash and the symbol, so the backslash stood two bytes
            // back.
            token.offset = p_ - 2 - begin_;
            token.symbol = n;
            return true;
        }
        // A quote without two hex digits stands for nothing.
        if (p_ + 1 < end_ && HexDigitValue(p_[0]) >= 0 && HexDigitValue(p_[1]) >= 0) {
            token.kind = Token::HexByte;
            token.symbol = static_cast<char>(HexDigitValue(p_[0]) * 16 + HexDigitValue(p_[1]));
            p_ += 2;
            return true;
        }
    }
    return false;
}

bool Tokenizer::controlWord(Token& token) {
    const char* start = p_;
    while (p_ < end_ && isLetter(*p_))
        ++p_;
    // Only the first 32 letters form the name; the letters after them are still consumed.
    token.name = std::string_view(start, std::min<size_t>(p_ - start, 32));
    token.offset = start - 1 - begin_;
    token.hasParam = false;
    bool negative = false;
    long long value = 0;
    if (p_ < end_ && *p_ == '-' && p_ + 1 < end_ && isDigit(p_[1])) {
        negative = true;
        ++p_;
    }
    while (p_ < end_ && isDigit(*p_)) {
        token.hasParam = true;
        // Saturating at 2^31 lets a negated value reach exactly INT_MIN, while a larger positive
        // value clamps to INT_MAX below.
        value = std::min<long long>(value * 10 + (*p_ - '0'), 1LL << 31);
        ++p_;
    }
    // One space after a control word only delimits it and belongs to no token.
    if (p_ < end_ && *p_ == ' ')
        ++p_;
    if (negative)
        value = -value;
    token.param = static_cast<int>(std::clamp<long long>(value, std::numeric_limits<int>::min(),
                                                         std::numeric_limits<int>::max()));
    if (token.name != "bin") {
        token.kind = Token::ControlWord;
        return true;
    }
    // Raw bytes follow; they may hold braces and backslashes.
    const auto count = static_cast<size_t>(std::max(0, token.param));
    // A count past the end of the data takes only the bytes that remain, and a negative count
    // takes none.
    const auto length = std::min<size_t>(count, static_cast<size_t>(end_ - p_));
    token.kind = Token::Binary;
    token.bytes = std::string_view(p_, length);
    p_ += length;
    return true;
}

} // namespace Rtf
