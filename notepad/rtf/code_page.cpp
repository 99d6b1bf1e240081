/*
 * Decodes bytes in the Windows code pages that rich text names into QString text. Most pages go
 * through iconv; the symbol page is mapped directly. Mac East Asian pages are folded onto their
 * Windows counterparts. Only a fixed set of pages is opened, and any other page falls back to the
 * ANSI page. Converters live in one static cache for the program's life and are reset before each
 * decode, so that cache is the only state calls share.
 */
#include "notepad/rtf/code_page.h"

#include <cerrno>
#include <iconv.h>
#include <map>
#include <vector>

namespace {

// The Mac East Asian code pages encode as their Windows counterparts.
int windowsCodePage(int codePage) {
    switch (codePage) {
    case 10001:
        return 932;
    case 10002:
        return 950;
    case 10003:
        return 949;
    case 10008:
        return 936;
    default:
        return codePage;
    }
}

QByteArray iconvName(int codePage) {
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 1361:
        return "JOHAB";
    default:
        // Other pages use iconv's CP naming; 1252 becomes "CP1252".
        return "CP" + QByteArray::number(codePage);
    }
}

bool isSupported(int codePage) {
    switch (codePage) {
    case 437:
    case 850:
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
    case 1361:
    case 10000:
        return true;
    default:
        // Pages from 1250 through 1258 are accepted as a range.
        return codePage >= 1250 && codePage <= 1258;
    }
}

// One converter per code page, opened on first use and closed at the end of the
// program. Only the code pages documents use are opened, so a file naming thousands
// of made-up code pages cannot make the program open thousands of converters.
iconv_t converterFor(int codePage) {
    struct Converters {
        std::map<int, iconv_t> open;
        ~Converters() {
            for (const auto& [page, converter] : open) {
                // A failed iconv_open is stored as (iconv_t)-1, so it is neither retried nor
                // closed.
                if (converter != reinterpret_cast<iconv_t>(-1))
                    iconv_close(converter);
            }
        }
    };
    static Converters converters;
    if (!isSupported(codePage))
        codePage = CodePage::Ansi;
    auto found = converters.open.find(codePage);
    if (found != converters.open.end())
        return found->second;
    iconv_t converter = iconv_open("UTF-16LE", iconvName(codePage).constData());
    // The result is cached even when opening failed; callers test for (iconv_t)-1.
    converters.open.emplace(codePage, converter);
    return converter;
}

} // namespace

int CodePageOfCharset(int charset) {
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return CodePage::Symbol;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

bool IsDoubleByteCodePage(int codePage) {
    // Folding comes first, so the Mac East Asian pages count as double-byte too.
    codePage = windowsCodePage(codePage);
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == 1361;
}

QString DecodeCodePage(const QByteArray& bytes, int codePage) {
    if (bytes.isEmpty())
        return {};
    if (codePage == CodePage::Utf8)
        return QString::fromUtf8(bytes);
    if (codePage == CodePage::Symbol) {
        QString text;
        text.reserve(bytes.size());
        for (char byte : bytes) {
            const auto value = static_cast<unsigned char>(byte);
            // Bytes below 0x20 stay as they are; every other byte moves into the private-use
            // range, so 0x4A becomes U+F04A.
            text += value < 0x20 ? QChar(value) : QChar(0xF000 + value);
        }
        return text;
    }
    iconv_t converter = converterFor(windowsCodePage(codePage));
    // When a supported page cannot be opened, the ANSI converter is used; if that fails too, the
    // bytes decode as Latin-1.
    if (converter == reinterpret_cast<iconv_t>(-1))
        converter = converterFor(CodePage::Ansi);
    if (converter == reinterpret_cast<iconv_t>(-1))
        return QString::fromLatin1(bytes);

    // The converter is shared across calls, so any state left by an earlier decode is cleared
    // first.
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    QString text;
    char* in = const_cast<char*>(bytes.constData());
    size_t inLeft = static_cast<size_t>(bytes.size());
    // The buffer holds two UTF-16 units per input byte plus slack. Each call empties it into text,
    // so E2BIG only means the loop goes round for more.
    std::vector<char16_t> buffer(bytes.size() * 2 + 4);
    // Decoders of code pages with combining marks (1255, 1258) hold a character back
    // until they see what follows; a call without input hands it out.
    const auto convert = [&](char** input, size_t* left) {
        char* out = reinterpret_cast<char*>(buffer.data());
        size_t outLeft = buffer.size() * sizeof(char16_t);
        const size_t result = iconv(converter, input, left, &out, &outLeft);
        const int error = result == static_cast<size_t>(-1) ? errno : 0;
        const auto produced =
            static_cast<qsizetype>((buffer.size() * sizeof(char16_t) - outLeft) / 2);
        text.append(reinterpret_cast<const QChar*>(buffer.data()), produced);
        // E2BIG with nothing produced would loop without progress, so it is reported like an
        // unconvertible byte.
        return error == E2BIG && produced == 0 ? EILSEQ : error;
    };
    while (inLeft > 0) {
        const int error = convert(&in, &inLeft);
        // EILSEQ and EINVAL, a sequence cut off at the end, both fall through to replacement.
        if (error == 0 || error == E2BIG)
            continue;
        // An unmapped byte or a lead byte without its trail byte, after what the
        // decoder holds.
        convert(nullptr, nullptr);
        text += QChar(QChar::ReplacementCharacter);
        // Exactly one byte is skipped, so the byte after a bad lead byte is tried again on its
        // own. Every pass consumes input.
        ++in;
        --inLeft;
        // The reset clears any half-read state the skipped byte left.
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    // Flushes a character the decoder still holds after the last byte.
    convert(nullptr, nullptr);
    return text;
}

bool IsLeadByte(int codePage, unsigned char byte) {
    switch (windowsCodePage(codePage)) {
    case 932:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 1361:
        return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xF9);
    case 936:
    case 949:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    default:
        return false;
    }
}
