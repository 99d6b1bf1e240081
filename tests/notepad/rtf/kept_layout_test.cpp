// Kept parts in a program that shows documents: the objects take no room, and a save
// keeps them whatever fonts the program gives what it writes.
#include "notepad/rtf/reader.h"
#include "notepad/rtf/writer.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace {

TEST(RtfKeptLayout, KeptObjectsTakeNoRoom) {
    QTextDocument document;
    document.documentLayout();
    ReadRtf("{\\rtf1 ab{\\*\\x one}{\\v hidden}{\\*\\y two}cd\\par}", document);
    document.size();
    const QTextLine line = document.begin().layout()->lineAt(0);
    ASSERT_TRUE(line.isValid());
    ASSERT_EQ(document.begin().text().size(), 7);
    for (int position = 3; position <= 5; ++position)
        EXPECT_DOUBLE_EQ(line.cursorToX(position), line.cursorToX(2)) << position;
    EXPECT_GT(line.cursorToX(6), line.cursorToX(5));
}

// The writer writes text in the program's font where the file named none; what a shape
// holds reads differently in it, but the shape stays one object.
TEST(RtfKeptLayout, ShapesStayAsManyObjects) {
    QTextDocument first;
    ReadRtf("{\\rtf1\\f5 a{\\shp\\v b\\f8 c{\\pict\\wmetafile8\\v0 01}}d\\par}", first);
    QTextDocument second;
    ReadRtf(WriteRtf(first), second);
    EXPECT_EQ(second.toPlainText().toStdString(), first.toPlainText().toStdString());
}

} // namespace
