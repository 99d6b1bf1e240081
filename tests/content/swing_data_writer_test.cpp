/*
 * Checks the swing data writer against the program's own reader. It covers which enciphered fields
 * can be written without quoting and which headers the writer must refuse with
 * std::invalid_argument. It also checks that a file built from a small header and three records
 * reads back through ReadSwingFile with every value intact. SmallHeader and SmallRecords supply
 * the shared input, and each test builds its own copy, so one test's edits never reach another.
 */
#include "content/swing_data_writer.h"
#include "common/swing_cipher.h"
#include "single_view/swing_data.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Eight labels; the refusal test drops one to get a header with seven.
SwingDataHeader SmallHeader() {
    SwingDataHeader header;
    header.scaleRaw = 2;
    header.scaleReal = 1;
    header.swingTopFrame = 2;
    header.endFrame = 3;
    header.labels = {"Golfer: test",  "Club: 7 iron",     "Camera: 120 frames per second",
                     "View: face-on", "Date: 2026-11-14", "Points: P1 P2 P3",
                     "Units: pixels", "Origin: test"};
    return header;
}

std::vector<SwingDataRecord> SmallRecords() {
    return {{0.0, {10.5, 20.0}, {-3.2, 40.1}, {100.0, 5.5}},
            {1.0 / 120, {11.0, 21.5}, {-1.0, 38.0}, {101.5, 5.0}},
            {2.0 / 120, {12.5, 23.0}, {2.5, 35.5}, {102.0, 4.5}}};
}

TEST(SwingDataWriter, FieldsThatWouldNotReadBackAreRecognised) {
    struct Case {
        QByteArray enciphered;
        bool readsBack;
    };
    // Plain text and the empty field read back. A comma, a leading quote, a line break, a carriage
    // return, a NUL, the 0x1a byte, a leading space or tab, or a trailing space do not. The NUL
    // case needs the explicit length 3, since a C string would end at it.
    const Case cases[] = {
        {"A_E", true},    {"", true},      {"a b", true},   {"a,b", false},
        {"\"ab", false},  {"a\nb", false}, {"a\rb", false}, {QByteArray("a\0b", 3), false},
        {"a\x1a", false}, {" ab", false},  {"\tab", false}, {"ab ", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadsBackUnquoted(c.enciphered), c.readsBack) << c.enciphered.toStdString();
}

TEST(SwingDataWriter, LabelThatEnciphersToASeparatorFailsLoudly) {
    // Each of these, put in as the fourth label and written with the key "q", must make
    // SwingDataFileText throw std::invalid_argument.
    for (const char* label : {"Swing", "a]b", "Quiet", "xray", "{", "|", "q"}) {
        SwingDataHeader header = SmallHeader();
        header.labels[3] = label;
        EXPECT_THROW(SwingDataFileText("q", header, SmallRecords()), std::invalid_argument)
            << label;
    }
    SwingDataHeader seven = SmallHeader();
    seven.labels.removeLast();
    EXPECT_THROW(SwingDataFileText("q", seven, {}), std::invalid_argument);
}

TEST(SwingDataWriter, ProgramReaderReadsEveryFieldBack) {
    const QByteArray text = SwingDataFileText("q", SmallHeader(), SmallRecords());
    // Two header lines and one line per record, with the last record's line ended by a newline
    // too.
    EXPECT_EQ(text.count('\n'), 2 + 3);
    EXPECT_TRUE(text.endsWith('\n'));

    QTemporaryDir dir;
    const QString path = dir.filePath("small.sdt");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();

    SwingTables tables;
    ReadSwingFile(tables, path, "q");
    EXPECT_EQ(tables.ScaleRaw, 2.0f);
    EXPECT_EQ(tables.ScaleReal, 1.0f);
    EXPECT_EQ(tables.SwingTopFrame, 2);
    EXPECT_EQ(tables.EndFrame, 3);
    EXPECT_EQ(tables.FrameCount, 4);
    const std::vector<SwingDataRecord> records = SmallRecords();
    for (int n = 1; n <= 3; ++n) {
        const SwingDataRecord& r = records[std::size_t(n - 1)];
        EXPECT_EQ(tables.FirstField[std::size_t(n)], n);
        EXPECT_FLOAT_EQ(tables.Time(n), float(r.time));
        const double expected[] = {r.hands.x(),    r.hands.y(),        r.clubHead.x(),
                                   r.clubHead.y(), r.leadShoulder.x(), r.leadShoulder.y()};
        // With scaleRaw 2 each coordinate comes back halved: the first record's hands x of 10.5 is
        // expected as 5.25, and its lead shoulder y of 5.5 as 2.75.
        for (int c = 1; c <= 6; ++c)
            EXPECT_DOUBLE_EQ(tables.Swing(n, c, 1), expected[c - 1] / 2) << n << " " << c;
    }
}

} // namespace
