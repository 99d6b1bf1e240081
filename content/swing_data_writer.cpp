/*
 * Builds the text of a swing data file. Each header and record value is formatted, enciphered on
 * its own with the key and checked to read back unquoted before it is appended with its separator.
 * The header has four numbers and then exactly eight labels, and each record has eight fields with
 * numbers from 1. The first field that fails throws, so no partial text is returned.
 */
#include "content/swing_data_writer.h"

#include "common/swing_cipher.h"

#include <QString>
#include <stdexcept>

namespace {

QString coordinate(double value) {
    return QString::number(value, 'f', 1);
}

} // namespace

// An empty field passes. Otherwise a comma, quote, line end, NUL or end-of-file byte anywhere
// rejects the field, and so does a space or tab at either end.
bool ReadsBackUnquoted(const QByteArray& enciphered) {
    if (enciphered.isEmpty())
        return true;
    for (const char c : enciphered)
        if (c == ',' || c == '"' || c == '\r' || c == '\n' || c == '\0' || c == '\x1a')
            return false;
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return !blank(enciphered.front()) && !blank(enciphered.back());
}

QByteArray SwingDataFileText(const QByteArray& key, const SwingDataHeader& header,
                             const std::vector<SwingDataRecord>& records) {
    if (header.labels.size() != 8)
        throw std::invalid_argument("A swing data file has eight free-text header fields");
    QByteArray text;
    // The last field of a line ends with a line break, and every other field ends with a comma.
    auto field = [&](const QString& plain, const char* what, bool last) {
        const QByteArray enciphered = XOREncryption(key, plain.toLatin1());
        if (!ReadsBackUnquoted(enciphered))
            throw std::invalid_argument(std::string("The ") + what + " \"" + plain.toStdString() +
                                        "\" would not read back from the swing data file");
        text += enciphered;
        text += last ? '\n' : ',';
    };
    field(QString::number(header.scaleRaw, 'f', 2), "scale divisor", false);
    field(QString::number(header.scaleReal, 'f', 2), "scale multiplier", false);
    field(QString::number(header.swingTopFrame), "top frame", false);
    field(QString::number(header.endFrame), "end frame", true);
    for (int i = 0; i < header.labels.size(); ++i)
        field(header.labels[i], "header label", i == header.labels.size() - 1);
    int number = 0;
    for (const SwingDataRecord& r : records) {
        field(QString::number(++number), "record number", false);
        // Nine significant digits keep a time such as 1/120 s close to the value it was built
        // from.
        field(QString::number(r.time, 'g', 9), "record time", false);
        field(coordinate(r.hands.x()), "coordinate", false);
        field(coordinate(r.hands.y()), "coordinate", false);
        field(coordinate(r.clubHead.x()), "coordinate", false);
        field(coordinate(r.clubHead.y()), "coordinate", false);
        field(coordinate(r.leadShoulder.x()), "coordinate", false);
        field(coordinate(r.leadShoulder.y()), "coordinate", true);
    }
    return text;
}
