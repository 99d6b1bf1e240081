/*
 * Reads and edits an initialisation file held as a list of byte lines. parse splits the content
 * and notes its line ending; find locates the first matching section header, the end of that
 * section's non-blank lines and the first matching key. ReadString and WriteString act on that
 * place. Each call rereads the file, so no state is kept between calls, and WriteString rebuilds
 * the whole file from the kept lines with the ending the file already used.
 */
#include "shell/settings_file.h"

#include "common/cipher_key.h"
#include "shell/app_context.h"

#include <QFile>
#include <QSaveFile>
#include <optional>
#include <vector>

namespace {
const QByteArray kByteOrderMark("\xEF\xBB\xBF");

struct Parsed {
    std::vector<QByteArray> lines;
    QByteArray lineEnd = "\n";
};

// The ending is "\r\n" as soon as any CRLF appears, otherwise "\n"; a file with mixed endings is
// rewritten wholly with the chosen one.
Parsed parse(const QByteArray& content) {
    Parsed parsed;
    if (content.contains("\r\n"))
        parsed.lineEnd = "\r\n";
    // Content "a\r\nb" gives lines "a" and "b" with ending "\r\n"; empty content splits into one
    // empty piece, which the check below drops, so an empty file has no lines.
    for (QByteArray line : content.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        parsed.lines.push_back(line);
    }
    // split() leaves one empty piece after a final line break.
    if (content.isEmpty() || content.endsWith('\n'))
        parsed.lines.pop_back();
    return parsed;
}

QByteArray withoutBom(const QByteArray& line) {
    // Applied to every header candidate, so a mark before the first header still lets that header
    // match.
    return line.startsWith(kByteOrderMark) ? line.mid(kByteOrderMark.size()) : line;
}

// The section a header line opens, or nothing when the line is no header.
std::optional<QByteArray> sectionName(const QByteArray& line) {
    // "[ Main ] x" gives "Main"; "[abc" without a closing bracket is no header and is scanned as
    // an ordinary line.
    const QByteArray text = withoutBom(line).trimmed();
    if (!text.startsWith('['))
        return std::nullopt;
    const qsizetype close = text.indexOf(']');
    if (close < 0)
        return std::nullopt;
    // The bracket is at index 0, so close is at least 1 and "[]" gives an empty name.
    return text.mid(1, close - 1).trimmed();
}

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The key a setting line names, or nothing for comments and other lines.
std::optional<QByteArray> keyName(const QByteArray& line) {
    // A line starting with ';' after trimming is a comment; "a b = c" names key "a b".
    const QByteArray text = line.trimmed();
    if (text.startsWith(';'))
        return std::nullopt;
    const qsizetype equals = text.indexOf('=');
    if (equals < 0)
        return std::nullopt;
    return text.left(equals).trimmed();
}

struct Place {
    // -1 in any field means not found.
    qsizetype header = -1; // line of the section's header
    qsizetype end = -1;    // one past the section's last line that is not blank
    qsizetype key = -1;    // line of the key, if present
};

// Only the first matching section is searched: the next header after it stops the scan, so later
// sections of the same name are ignored. With lines "[A]", "x=1", "", "[B]" and section A, header
// is 0 and end becomes 2, so a new key goes before the blank line.
Place find(const std::vector<QByteArray>& lines, const QByteArray& section, const QByteArray& key) {
    Place place;
    for (qsizetype i = 0; i < qsizetype(lines.size()); ++i) {
        if (auto name = sectionName(lines[i])) {
            if (place.header >= 0)
                break;
            if (sameName(*name, section))
                place.header = place.end = i;
            continue;
        }
        if (place.header < 0)
            continue;
        if (!lines[i].trimmed().isEmpty())
            place.end = i;
        // Only the first matching key in the section counts.
        if (place.key < 0) {
            if (auto name = keyName(lines[i]); name && sameName(*name, key))
                place.key = i;
        }
    }
    if (place.end >= 0)
        ++place.end;
    return place;
}

QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}
} // namespace

SettingsFile::SettingsFile(QString path) : path_(std::move(path)) {}

QByteArray SettingsFile::ReadString(const QByteArray& section, const QByteArray& key,
                                    const QByteArray& defaultValue, int bufferSize) const {
    QByteArray value = defaultValue;
    const Parsed parsed = parse(readAll(path_));
    const Place place = find(parsed.lines, section, key);
    // The value is everything after the first '=', trimmed.
    if (place.key >= 0) {
        const QByteArray& line = parsed.lines[size_t(place.key)];
        value = line.mid(line.indexOf('=') + 1).trimmed();
    }
    // The default is cut too: bufferSize 20 keeps at most 19 bytes, and a bufferSize of 1 or less
    // gives an empty value.
    value.truncate(std::max(0, bufferSize - 1));
    const qsizetype nul = value.indexOf('\0');
    if (nul >= 0)
        value.truncate(nul);
    return value;
}

bool SettingsFile::WriteString(const QByteArray& section, const QByteArray& key,
                               const QByteArray& value) {
    // Such a value would split or break the line, so it is refused before the file is touched.
    if (value.contains('\n') || value.contains('\r') || value.contains('\0'))
        return false;
    QFile existing(path_);
    QByteArray content;
    if (existing.exists()) {
        // An existing file that cannot be read fails here, leaving it unchanged; a missing file
        // starts as empty content.
        if (!existing.open(QIODevice::ReadOnly))
            return false;
        content = existing.readAll();
        existing.close();
    }
    Parsed parsed = parse(content);
    auto& lines = parsed.lines;
    const Place place = find(lines, section, key);
    if (place.key >= 0) {
        QByteArray& line = lines[size_t(place.key)];
        // Everything up to and including '=' is kept exactly, so the key's spelling and spacing
        // stay while the old value is replaced.
        line = line.left(line.indexOf('=') + 1) + value;
    } else if (place.header >= 0) {
        lines.insert(lines.begin() + place.end, key + '=' + value);
    } else {
        // An unknown section is appended at the end with its key.
        lines.push_back('[' + section + ']');
        lines.push_back(key + '=' + value);
    }

    QByteArray output;
    // Every line, the last included, gets the line ending.
    for (const QByteArray& line : lines)
        output += line + parsed.lineEnd;
    QSaveFile file(path_);
    // A folder that takes no new files may still hold a writable settings file.
    file.setDirectWriteFallback(true);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(output);
    // commit reports a failed write as false and leaves the old file in place.
    return file.commit();
}

SettingsFile KinetraSettings(const QString& appPath) {
    return SettingsFile(FindFileNoCase(appPath, "Kinetra.INI"));
}

QString ReadCipherKey(const QString& appPath) {
    // Read as bytes with a 20 buffer, so at most 19 characters, taken as Latin-1.
    return QString::fromLatin1(
        KinetraSettings(appPath).ReadString("Kinetra", "key", kDefaultCipherKey, 20));
}

void WriteAppDir(const QString& appPath) {
    // The path is stored in the local 8-bit encoding; the result is not checked.
    KinetraSettings(appPath).WriteString("Kinetra", "appdir", appPath.toLocal8Bit());
}
