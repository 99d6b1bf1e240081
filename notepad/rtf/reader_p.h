#pragma once

#include "notepad/rtf/code_page.h"
#include "notepad/rtf/color_table.h"
#include "notepad/rtf/control_words.h"
#include "notepad/rtf/document_builder.h"
#include "notepad/rtf/font_table.h"
#include "notepad/rtf/list_table.h"
#include "notepad/rtf/picture.h"
#include "notepad/rtf/reader_state.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <string_view>
#include <vector>

class QTextDocument;

namespace Rtf {

struct Token;

// Reads one file into one document: follows the file's groups and control words, keeps
// the tables they define, and hands paragraphs to the document builder. What the
// document cannot show is kept as the file's bytes (kept.h), so the reader also tracks
// how much of the document each group produced.
class Reader {
public:
    Reader(const QByteArray& data, QTextDocument& document);

    void run();

private:
    struct Field {
        QString instruction;
        bool hasResult = false;
        int parent = -1;
        // Where the field's bytes start (-1: nowhere to keep them from), whether a brace
        // must lead them, and how much the document had been given by then.
        qsizetype from = -1;
        bool brace = false;
        qint64 producedBefore = 0;
        // The group the field opens; its instruction must be a group right inside it for
        // the bytes up to the instruction's end to leave the field alone open.
        qint64 group = 0;
    };
    // A numbered group (RtfKept::Groups): where its bytes are.
    struct Span {
        qsizetype from = 0;
        bool brace = false;
        qsizetype end = 0;
    };

    State& state() { return stack_.back(); }

    // reader.cpp: the tokens.
    void token(const Token& token);
    void controlSymbol(char symbol, qsizetype offset);

    // reader_groups.cpp: groups, and those kept as the file's bytes.
    void groupStart(qsizetype offset);
    void groupEnd(qsizetype end);
    void documentEnd();
    void keep(State& s, Keep how, qsizetype offset, bool ignorable);
    void endKept(const State& popped, qsizetype end);
    void keepShown(const State& popped, qsizetype end);
    QByteArray rawBytes(qsizetype from, bool brace, qsizetype end) const;
    std::pair<qsizetype, bool> rawStart(const State& s, qsizetype offset, bool ignorable) const;
    void useGroups(const QTextCharFormat& format);
    QString groupTable() const;

    // reader_fields.cpp
    void fieldWord(Word word, qsizetype offset, bool ignorable);
    void markFieldResult(int field);
    void openField(int index, qsizetype end);
    void endField(const State& popped, qsizetype end);

    // reader_words.cpp
    void controlWord(std::string_view name, bool hasParam, int param, qsizetype offset = -1);
    void destinationWord(Word word, qsizetype offset, bool ignorable);
    bool tableWord(Word word, int param);
    void documentWord(Word word, int param);
    void markWord(const ControlWord& word, std::string_view name, bool hasParam, int param);

    // reader_text.cpp: text, its code page, and the runs it makes.
    void textByte(char byte);
    void hexByte(unsigned char byte);
    void appendText(const QString& text);
    void flushBytes();
    int currentCodePage();
    bool skipFallback();
    QTextCharFormat charFormat(const State& s) const;
    QTextCharFormat keptFormat(const State& s) const;
    void addRun(const QString& text);
    void addHidden(const QString& text);
    void addKept(const QByteArray& raw);

    // reader_paragraph.cpp
    void endParagraph(bool pageBreakAfter);
    std::optional<ListItem> listItem(const ParaState& para, bool& dropLabel);
    void finishPicture();

    const QByteArray& data_;
    DocumentBuilder builder_;
    std::vector<State> stack_;
    size_t overflowDepth_ = 0;
    bool ended_ = false;
    qint64 groupSerial_ = 0;
    bool ignorable_ = false;
    qsizetype ignorableOffset_ = 0;
    int skipCount_ = 0;

    // Bytes of text not yet decoded, in their code page; the trail byte of a double-byte
    // character still to come, and whether it is dropped with its lead byte.
    QByteArray pending_;
    int pendingCodePage_ = 0;
    bool trailExpected_ = false;
    bool droppingTrail_ = false;

    int ansiCodePage_ = CodePage::Ansi;
    int defaultFont_ = -1;
    FontTable fonts_;
    ColorTable colors_;
    ListTables lists_;
    std::vector<Field> fields_;
    Picture picture_;
    int footnotes_ = 0;
    bool footnoteMark_ = false;

    // Runs, paragraphs and labels given so far; paragraphs, pieces of shown text and of
    // labels.
    qint64 produced_ = 0;
    qint64 paragraphs_ = 0;
    qint64 texts_ = 0;
    qint64 labels_ = 0;
    // Runs before this one are never merged into: they belong to a kept group.
    size_t mergeFloor_ = 0;
    bool bodyStarted_ = false;
    QByteArray header_;
    QByteArray trailer_;
    std::vector<Span> groups_;
    // Which numbered groups objects show.
    std::vector<bool> groupsUsed_;
    QString usedFields_;

    std::vector<Run> runs_;
    QString label_;
};

} // namespace Rtf
