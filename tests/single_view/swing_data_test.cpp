/*
 * Tests ReadSwingFile and SwingFieldReader on files that SwingFixture writes into a temporary
 * directory. The file has a header and enciphered fields in quoted or line-per-field layout. The
 * checks cover how fields are split, how header values and records are decoded and scaled, the
 * record-count limit and numeric conversion. Every failure must carry an ErrorNumber plus a
 * description naming the file and the exact place. The helper read turns a thrown failure into an
 * optional ProgramError. The helper swingOf makes n records with time 0.02n and coordinates n, 2n,
 * 3, 4, 5, 6.
 */
#include "common/failure.h"
#include "common/program_error.h"
#include "single_view/swing_data.h"
#include "swing_fixture.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

std::optional<ProgramError> read(SwingTables& tables, const QString& path,
                                 const QByteArray& key = "q") {
    return untilFailure([&] { ReadSwingFile(tables, path, key); });
}

SwingFixture swingOf(int records) {
    SwingFixture f;
    for (int n = 1; n <= records; ++n)
        f.addRecord(n, 0.02 * n, {double(n), 2.0 * n, 3, 4, 5, 6});
    return f;
}

} // namespace

// The cases cover several splitting rules. CR, LF and CRLF each end a field. Leading blanks are
// dropped, but trailing ones stay, so "  a ," gives "a ". Quotes protect commas and line breaks,
// and text after a closing quote up to the comma is discarded. Empty fields and blank lines yield
// empty strings. An unclosed quote yields the rest of the input.
TEST(SwingFieldReader, SplitsOnCommasAndLineBreaks) {
    const struct {
        QByteArray content;
        QList<QByteArray> fields;
    } cases[] = {
        {"a,b\r\nc\nd\re", {"a", "b", "c", "d", "e"}},
        {"  a ,\tb", {"a ", "b"}},
        {"\"x,y\",\"p\nq\"\r\n\"\",z", {"x,y", "p\nq", "", "z"}},
        {"\"x\" junk,y", {"x", "y"}},
        {"a,,b\n\nc", {"a", "", "b", "", "c"}},
        {"\"open", {"open"}},
    };
    for (const auto& c : cases) {
        QBuffer buffer;
        buffer.setData(c.content);
        buffer.open(QIODevice::ReadOnly);
        SwingFieldReader reader(buffer);
        QList<QByteArray> fields;
        QByteArray field;
        while (!reader.AtEnd() && reader.ReadField(field))
            fields << field;
        EXPECT_EQ(fields, c.fields) << c.content.toStdString();
        EXPECT_FALSE(reader.ReadField(field));
    }
}

TEST(ReadSwingFile, HeaderOnlyGivesOneFrameAndFlatData) {
    QTemporaryDir dir;
    SwingFixture f;
    f.header = QStringList{"250", "2.5", "40", "61", "", "", "", "", "", "", "", ""};
    SwingTables t;
    // With no records, FrameCount is 1, and the swing data must still equal a default-constructed
    // table.
    ASSERT_FALSE(read(t, f.write(dir)));
    EXPECT_EQ(t.FrameCount, 1);
    EXPECT_EQ(t.ScaleRaw, 250.0f);
    EXPECT_EQ(t.ScaleReal, 2.5f);
    EXPECT_EQ(t.SwingTopFrame, 40);
    EXPECT_EQ(t.EndFrame, 61);
    EXPECT_EQ(t.SwingData, SwingTables{}.SwingData);
}

TEST(ReadSwingFile, DecodesRecordsAndScalesPositions) {
    QTemporaryDir dir;
    for (bool quoted : {true, false}) {
        SwingFixture f;
        f.quoted = quoted;
        f.key = "k3y";
        // Header fields 1 and 2 are ScaleRaw and ScaleReal, so positions are multiplied by 1/4:
        // 100 becomes 25, -40 becomes -10, 12.5 becomes 3.125, 1000 becomes 250 and 8 becomes 2.
        // Record numbers are kept as written, including -3.
        f.header[0] = "4";
        f.header[1] = "1";
        f.addRecord(7, 0.25, {100, -40, 12.5, 1e3, 0, 8});
        f.addRecord(-3, 0.5, {1, 2, 3, 4, 5, 6});
        SwingTables t;
        ASSERT_FALSE(read(t, f.write(dir), "k3y"));
        EXPECT_EQ(t.FrameCount, 3);
        EXPECT_EQ(t.FirstField[1], 7);
        EXPECT_EQ(t.FirstField[2], -3);
        EXPECT_EQ(t.RecordTime[1], 0.25f);
        EXPECT_EQ(t.RecordTime[2], 0.5f);
        const double expected[] = {0, 25, -10, 3.125, 250, 0, 2};
        for (int c = 1; c <= 6; ++c)
            EXPECT_DOUBLE_EQ(t.Swing(1, c, 1), expected[c]) << c;
        for (int c = 1; c <= 6; ++c)
            EXPECT_EQ(t.Swing(3, c, 1), 0) << c;
    }
}

TEST(ReadSwingFile, RecordLimits) {
    QTemporaryDir dir;
    const struct {
        int records;
        bool fails;
        int frameCount;
        bool computed; // positions of channel 1 were written
    } cases[] = {{199, false, 200, true}, {200, true, 201, true}, {201, true, 201, false}};
    for (const auto& c : cases) {
        SwingTables t;
        t.SwingTopFrame = 77;
        const auto failure = read(t, swingOf(c.records).write(dir));
        ASSERT_EQ(bool(failure), c.fails) << c.records;
        if (failure) {
            EXPECT_EQ(failure->Number(), ErrorNumber::SubscriptOutOfRange);
            EXPECT_TRUE(failure->Description().contains("golfswing1.sdt"))
                << failure->Description().toStdString();
        }
        EXPECT_EQ(t.FrameCount, c.frameCount) << c.records;
        EXPECT_EQ(t.Swing(150, 1, 1), c.computed ? 150 / 100.0 : 0) << c.records;
        // A read that fails before the header is decoded leaves the swing top as it was.
        EXPECT_EQ(t.SwingTopFrame, c.computed ? 3 : 77) << c.records;
    }
}

TEST(ReadSwingFile, FieldConversions) {
    QTemporaryDir dir;
    const struct {
        QString text;
        int swingTop;
        bool overflow;
    } cases[] = {{"12.5", 12, false},       {"13.5", 14, false},     {"40000", 0, true},
                 {"-32768", -32768, false}, {"no digits", 0, false}, {" 4 2x", 42, false}};
    for (const auto& c : cases) {
        SwingFixture f = swingOf(2);
        f.header[2] = c.text;
        SwingTables t;
        const auto failure = read(t, f.write(dir));
        ASSERT_EQ(bool(failure), c.overflow) << c.text.toStdString();
        if (failure) {
            EXPECT_EQ(failure->Number(), ErrorNumber::Overflow);
            EXPECT_TRUE(failure->Description().contains("header field 3"))
                << failure->Description().toStdString();
        } else {
            EXPECT_EQ(t.SwingTopFrame, c.swingTop) << c.text.toStdString();
        }
    }

    // A coordinate without digits counts as 0.
    SwingFixture noDigits = swingOf(3);
    // Field 4 of record 2 is channel 2, because fields 1 and 2 are the record number and time.
    // Channel 1 of record 2 is 2/100 = 0.02.
    noDigits.records[1][3] = "--";
    SwingTables read3;
    ASSERT_FALSE(read(read3, noDigits.write(dir)));
    EXPECT_EQ(read3.Swing(2, 2, 1), 0);
    EXPECT_EQ(read3.Swing(2, 1, 1), 0.02);

    SwingFixture f = swingOf(3);
    // The overflowing value is record 3's record number. The assertions after it show that
    // FrameCount and the earlier records' times remain as read when the failure strikes.
    f.records[2][0] = "70000";
    SwingTables t;
    const auto failure = read(t, f.write(dir));
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->Number(), ErrorNumber::Overflow);
    EXPECT_TRUE(failure->Description().contains("record 3, field 1"))
        << failure->Description().toStdString();
    EXPECT_EQ(t.FrameCount, 3);
    EXPECT_EQ(t.RecordTime[2], 0.04f);
}

TEST(ReadSwingFile, FailuresNameTheirPlace) {
    QTemporaryDir dir;
    SwingFixture blankLine = swingOf(3);
    // The extra blank line makes the reader start a record 4 and run out of input. The other
    // fixtures cut record 3 after five fields, cut the header after seven fields, set ScaleRaw to
    // 0, and give record 4 the time of record 2. That last change makes the difference at record 3
    // divide by zero.
    blankLine.trailer = "\r\n\r\n";
    SwingFixture cutInRecord = swingOf(3);
    cutInRecord.records.back() = cutInRecord.records.back().mid(0, 5);
    SwingFixture cutInHeader;
    cutInHeader.header = cutInHeader.header.mid(0, 7);
    SwingFixture zeroScale = swingOf(3);
    zeroScale.header[0] = "0";
    SwingFixture equalTimes = swingOf(4);
    equalTimes.records[3][1] = equalTimes.records[1][1];

    const struct {
        const char* name;
        SwingFixture fixture;
        QByteArray key;
        int number;
        const char* place;
    } cases[] = {
        {"blank line", blankLine, "q", ErrorNumber::InputPastEndOfFile, "record 4"},
        {"cut in record", cutInRecord, "q", ErrorNumber::InputPastEndOfFile,
         "record 3, before field 6"},
        {"cut in header", cutInHeader, "q", ErrorNumber::InputPastEndOfFile, "field 8 of 12"},
        {"empty key", swingOf(2), "", ErrorNumber::DivisionByZero, "header field 1"},
        {"zero scale", zeroScale, "q", ErrorNumber::DivisionByZero, "scale divisor"},
        {"equal times", equalTimes, "q", ErrorNumber::DivisionByZero, "records 2 and 4"},
    };
    for (const auto& c : cases) {
        SwingTables t;
        const auto failure = read(t, c.fixture.write(dir), c.key);
        ASSERT_TRUE(failure) << c.name;
        EXPECT_EQ(failure->Number(), c.number) << c.name;
        EXPECT_TRUE(failure->Description().contains(c.place))
            << c.name << ": " << failure->Description().toStdString();
        EXPECT_TRUE(failure->Description().contains("golfswing1.sdt")) << c.name;
    }

    SwingTables t;
    // A missing file is reported as FileNotFound with its full path.
    const auto missing = read(t, dir.filePath("golfswing9.sdt"));
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->Number(), ErrorNumber::FileNotFound);
    EXPECT_TRUE(missing->Description().contains(dir.filePath("golfswing9.sdt")));
}

TEST(ReadSwingFile, NothingOfAnEarlierSwingSurvives) {
    QTemporaryDir dir;
    SwingTables t;
    ASSERT_FALSE(read(t, swingOf(20).write(dir, "long.sdt")));
    t.DirectionAngle[15][1] = 99;
    // After a 20-record swing and a marked angle, ClearSwingData and a 5-record read must leave
    // every frame from 7 up to kLastFrame zero. Frame 6 is the new swing's extra frame.
    t.ClearSwingData();
    ASSERT_FALSE(read(t, swingOf(5).write(dir, "short.sdt")));
    for (int n = 7; n <= SwingTables::kLastFrame; ++n) {
        EXPECT_EQ(t.RecordTime[std::size_t(n)], 0) << n;
        EXPECT_EQ(t.FirstField[std::size_t(n)], 0) << n;
        EXPECT_EQ(t.DirectionAngle[std::size_t(n)][1], 0) << n;
        EXPECT_EQ(t.Swing(n, 1, 2), 0) << n;
    }
}
