/*
 * Reads one swing data file into SwingTables. Checked accessors guard every frame index,
 * SwingFieldReader splits the file into comma- or line-separated fields, and ReadSwingFile
 * deciphers each field with the key, converts it and then runs ChannelKinematics. The read keeps a
 * fixed order: reset, existence and open checks, a binary sniff, twelve header fields, all
 * records, then conversion of header and records after the file is closed. Each conversion failure
 * is rethrown with the file, record and field added to its description.
 */
#include "single_view/swing_data.h"

#include "common/failure.h"
#include "common/number_text.h"
#include "common/program_error.h"
#include "single_view/kinematics.h"
#include "common/swing_cipher.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

void CheckFrame(int frame) {
    // Frames 0 to 200 are valid; frame 0 is accepted though no value is stored there.
    if (frame < 0 || frame > SwingTables::kLastFrame)
        throw ProgramError(ErrorNumber::SubscriptOutOfRange,
                           QString("Subscript out of range: frame %1 lies outside the swing "
                                   "tables, which hold frames 0 to %2")
                               .arg(frame)
                               .arg(SwingTables::kLastFrame));
}

double& SwingTables::Swing(int frame, int channel, int quantity) {
    CheckFrame(frame);
    // The frame gets the program's subscript error; channel and quantity are checked only by
    // std::array::at, which throws std::out_of_range.
    return SwingData[std::size_t(frame)].at(std::size_t(channel)).at(std::size_t(quantity));
}
double SwingTables::Swing(int frame, int channel, int quantity) const {
    // Forwards to the checked overload so both share one check; the value is only read.
    return const_cast<SwingTables*>(this)->Swing(frame, channel, quantity);
}
float SwingTables::Time(int frame) const {
    CheckFrame(frame);
    return RecordTime[std::size_t(frame)];
}
double& SwingTables::Direction(int frame, int column) {
    CheckFrame(frame);
    return DirectionAngle[std::size_t(frame)].at(std::size_t(column));
}
double& SwingTables::Relative(int frame, int column) {
    CheckFrame(frame);
    return RelativeAngle[std::size_t(frame)].at(std::size_t(column));
}
double SwingTables::Direction(int frame, int column) const {
    return const_cast<SwingTables*>(this)->Direction(frame, column);
}
double SwingTables::Relative(int frame, int column) const {
    return const_cast<SwingTables*>(this)->Relative(frame, column);
}

// SwingData, SwingTopFrame and EndFrame are not cleared here; the read sets the two frame numbers
// and the kinematics rewrites SwingData over the frames read.
void SwingTables::ResetForRead() {
    FrameCount = 0;
    ScaleRaw = 0;
    ScaleReal = 0;
    RecordTime = {};
    FirstField = {};
    DirectionAngle = {};
    RelativeAngle = {};
}

bool SwingFieldReader::AtEnd() const {
    return device_.atEnd();
}

bool SwingFieldReader::next(char& c) {
    return device_.getChar(&c);
}

bool SwingFieldReader::peek(char& c) const {
    return device_.peek(&c, 1) == 1;
}

void SwingFieldReader::skipLineBreakRest(char c) {
    char following;
    if (c == '\r' && peek(following) && following == '\n')
        device_.skip(1);
}

bool SwingFieldReader::ReadField(QByteArray& field) {
    field.clear();
    char c;
    // Only spaces and tabs are skipped; false only when the file ends before any other character.
    do {
        if (!next(c))
            return false;
    } while (c == ' ' || c == '\t');

    if (c == '"') {
        // An unterminated quote takes the rest of the file as the field.
        while (next(c) && c != '"')
            field += c;
        // Whatever stands between the closing quote and the separator is not part of the field.
        while (next(c)) {
            if (c == ',')
                break;
            if (c == '\r' || c == '\n') {
                // A CR LF pair is consumed as one break, so the next field does not begin with an
                // empty one.
                skipLineBreakRest(c);
                break;
            }
        }
        return true;
    }
    // Unquoted fields keep trailing blanks; an empty line reads as one empty field.
    for (;;) {
        if (c == ',')
            break;
        if (c == '\r' || c == '\n') {
            skipLineBreakRest(c);
            break;
        }
        field += c;
        if (!next(c))
            break;
    }
    return true;
}

namespace {

constexpr int kHeaderFields = 12;
constexpr int kRecordFields = 8;

const char* const kHeaderNames[4] = {"the scale divisor", "the scale multiplier",
                                     "the up-swing/down-swing boundary frame",
                                     "the last frame of the graphs"};
const char* const kRecordNames[kRecordFields] = {
    "the record number", "the time", "x1", "y1", "x2", "y2", "x3", "y3"};

// Runs a conversion and puts the place it was reading in front of a failure's description.
template <typename F> auto inPlace(const QString& where, F work) {
    // untilFailure hands back the failure, if any; it is rethrown with the same number and the
    // place appended, e.g. "… (file, record 3, field 4, y1)".
    auto rethrow = [&](const std::optional<ProgramError>& failure) {
        if (failure)
            throw ProgramError(failure->Number(), failure->Description() + " (" + where + ")");
    };
    if constexpr (std::is_void_v<decltype(work())>) {
        rethrow(untilFailure(work));
    } else {
        // Non-void work stores its value in a default-constructed result, which is returned only
        // when no failure occurred.
        decltype(work()) result{};
        rethrow(untilFailure([&] { result = work(); }));
        return result;
    }
}

} // namespace

void ReadSwingFile(SwingTables& tables, const QString& path, const QByteArray& key) {
    const QString name = QFileInfo(path).fileName();
    // Reset first, so a read that fails leaves nothing of an earlier swing in the tables.
    tables.ResetForRead();
    const QByteArray keyCopy = key;

    QFile file(path);
    // A missing file and a file that cannot be opened get different error numbers.
    if (!file.exists())
        throw ProgramError(ErrorNumber::FileNotFound,
                           "File not found: " + QFileInfo(path).absoluteFilePath());
    if (!file.open(QIODevice::ReadOnly))
        throw ProgramError(ErrorNumber::PathNotFound, "Cannot open " +
                                                          QFileInfo(path).absoluteFilePath() +
                                                          ": " + file.errorString());

    // Enciphered digits and separators stay below 128; videos and other binary
    // files are full of higher bytes.
    const QByteArray start = file.peek(4096);
    // peek does not consume, so the reader still starts at the first byte. Example: of 4096 bytes,
    // 410 high bytes (4100 > 4096) reject the file and 409 pass; an empty file passes and fails at
    // header field 1.
    const auto high = std::count_if(start.begin(), start.end(),
                                    [](char c) { return static_cast<unsigned char>(c) >= 128; });
    if (high * 10 > start.size())
        throw ProgramError(ErrorNumber::InvalidFileFormat,
                           "Invalid file format: " + name + " is not a swing data file");

    SwingFieldReader reader(file);
    QByteArray header[kHeaderFields];
    // All twelve header fields must be present, though only the first four are converted.
    for (int i = 0; i < kHeaderFields; ++i)
        if (!reader.ReadField(header[i]))
            throw ProgramError(ErrorNumber::InputPastEndOfFile,
                               QString("Input past end of file: %1 ends inside its header, "
                                       "before field %2 of %3")
                                   .arg(name)
                                   .arg(i + 1)
                                   .arg(kHeaderFields));

    // Slot 0 is a placeholder so that records[n] is record n.
    std::vector<std::array<QByteArray, kRecordFields>> records(1);
    while (!reader.AtEnd()) {
        ++tables.FrameCount;
        // A 201st record is refused as soon as it begins, before any of its fields is read.
        if (tables.FrameCount > SwingTables::kLastFrame)
            throw ProgramError(ErrorNumber::SubscriptOutOfRange,
                               QString("Subscript out of range: %1 holds more than %2 records "
                                       "(record %3 begins)")
                                   .arg(name)
                                   .arg(SwingTables::kLastFrame)
                                   .arg(tables.FrameCount));
        records.emplace_back();
        for (int f = 0; f < kRecordFields; ++f)
            if (!reader.ReadField(records.back()[std::size_t(f)]))
                throw ProgramError(ErrorNumber::InputPastEndOfFile,
                                   QString("Input past end of file: %1 ends inside record %2, "
                                           "before field %3 of %4 (%5)")
                                       .arg(name)
                                       .arg(tables.FrameCount)
                                       .arg(f + 1)
                                       .arg(kRecordFields)
                                       .arg(kRecordNames[f]));
    }
    // FrameCount is reused below as the record being decoded, so the count is kept here.
    const int records_read = tables.FrameCount;
    file.close();

    auto headerText = [&](int i) { return QString::fromLatin1(XOREncryption(keyCopy, header[i])); };
    auto headerPlace = [&](int i) {
        return QString("%1, header field %2, %3").arg(name).arg(i + 1).arg(kHeaderNames[i]);
    };
    // The four header values are converted before the plausibility check, so a conversion failure
    // is reported first.
    tables.ScaleRaw = inPlace(headerPlace(0), [&] { return ToSingle(Val(headerText(0))); });
    tables.ScaleReal = inPlace(headerPlace(1), [&] { return ToSingle(Val(headerText(1))); });
    tables.SwingTopFrame = inPlace(headerPlace(2), [&] { return ToInt16(Val(headerText(2))); });
    tables.EndFrame = inPlace(headerPlace(3), [&] { return ToInt16(Val(headerText(3))); });
    // Deciphered with another key (or not a swing data file at all), none of the
    // header's numbers reads as a number; one such field alone reads as 0.
    bool anyNumber = false, anyText = false;
    for (int i = 0; i < 4; ++i) {
        anyNumber = anyNumber || StartsWithNumber(headerText(i));
        anyText = anyText || !header[i].trimmed().isEmpty();
    }
    // Fields that are all blank raise nothing and leave the header values at 0.
    if (anyText && !anyNumber)
        throw ProgramError(ErrorNumber::InvalidFileFormat,
                           "Invalid file format: " + name +
                               " is not a swing data file, or cannot be deciphered with the key");

    RawCoordinates raw{};
    // FrameCount is the loop variable, so on a failure it names the record being decoded; after
    // the loop it is one past the last record, the extra frame whose raw coordinates stay 0.
    for (tables.FrameCount = 1; tables.FrameCount <= records_read; ++tables.FrameCount) {
        const int n = tables.FrameCount;
        auto text = [&](int f) {
            return QString::fromLatin1(
                XOREncryption(keyCopy, records[std::size_t(n)][std::size_t(f)]));
        };
        auto place = [&](int f) {
            return QString("%1, record %2, field %3, %4")
                .arg(name)
                .arg(n)
                .arg(f + 1)
                .arg(kRecordNames[f]);
        };
        tables.FirstField[std::size_t(n)] =
            inPlace(place(0), [&] { return ToInt16(Val(text(0))); });
        tables.RecordTime[std::size_t(n)] =
            inPlace(place(1), [&] { return ToSingle(Val(text(1))); });
        // Coordinates are kept as doubles, unlike the narrowed record number and time.
        for (int c = 1; c <= SwingTables::kChannels; ++c)
            raw[std::size_t(n)][std::size_t(c)] =
                inPlace(place(c + 1), [&] { return Val(text(c + 1)); });
    }

    // Failures of the kinematics are tagged with the file name only.
    inPlace(name, [&] { ChannelKinematics(tables, raw); });
}
