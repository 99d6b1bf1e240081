#pragma once

#include <QByteArray>
#include <QPointF>
#include <QStringList>
#include <vector>

// The swing data file that lies beside a prepared swing video: a header of
// twelve fields, then one record of eight fields per video frame, every field
// enciphered on its own. Fields are separated by commas, records by line
// breaks.
struct SwingDataHeader {
    double scaleRaw = 1;  // pixels ...
    double scaleReal = 1; // ... that make this many metres
    int swingTopFrame = 0;
    int endFrame = 0;
    QStringList labels; // exactly eight free texts
};

struct SwingDataRecord {
    double time = 0;                       // seconds
    QPointF hands, clubHead, leadShoulder; // picture pixels
};

// The enciphered file text. A field that would not read back as written under
// the key (it would encipher to a separator, a quote, a NUL, an end-of-file
// mark or a blank at either end) throws std::invalid_argument naming it.
QByteArray SwingDataFileText(const QByteArray& key, const SwingDataHeader& header,
                             const std::vector<SwingDataRecord>& records);

// Whether an enciphered field reads back unchanged as an unquoted field.
bool ReadsBackUnquoted(const QByteArray& enciphered);
