/*
 * Changes case in two passes. The first collects the selection as runs of text, each with a single
 * character format. The second replaces each run whose text actually changes, inside one edit
 * block, giving the new text the run's own format. Objects such as pictures belong to no run, so
 * they are never rewritten.
 */
#include "notepad/change_case.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <vector>

namespace {

// A stretch of text of one format inside the selection.
struct Run {
    int position;
    QString text;
    QTextCharFormat format;
};

bool isObject(const QTextCharFormat& format) {
    return format.isImageFormat() || format.objectType() != QTextFormat::NoObject;
}

std::vector<Run> runsOf(const QTextCursor& cursor) {
    std::vector<Run> runs;
    const int start = cursor.selectionStart();
    const int end = cursor.selectionEnd();
    for (QTextBlock block = cursor.document()->findBlock(start);
         block.isValid() && block.position() < end; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int from = std::max(start, fragment.position());
            const int to = std::min(end, fragment.position() + fragment.length());
            // Empty overlaps and object characters produce no run.
            if (from >= to || isObject(fragment.charFormat()))
                continue;
            runs.push_back({from, fragment.text().mid(from - fragment.position(), to - from),
                            fragment.charFormat()});
        }
    }
    return runs;
}

} // namespace

void ChangeCase(QTextCursor& cursor, bool upper) {
    if (!cursor.hasSelection())
        return;
    const int start = cursor.selectionStart();
    // End is kept mutable because it follows the text as runs grow or shrink.
    int end = cursor.selectionEnd();
    const std::vector<Run> runs = runsOf(cursor);
    QTextCursor edit(cursor.document());
    edit.beginEditBlock();
    // From the end backwards: a run that grows ("ß" to "SS") moves none still to come.
    for (auto run = runs.rbegin(); run != runs.rend(); ++run) {
        const QString changed = upper ? run->text.toUpper() : run->text.toLower();
        // A run that no case change affects, such as digits, is left untouched and costs no edit.
        if (changed == run->text)
            continue;
        edit.setPosition(run->position);
        edit.setPosition(run->position + int(run->text.size()), QTextCursor::KeepAnchor);
        edit.insertText(changed, run->format);
        // For example, uppercasing a selected "straße" gives "STRASSE": the end moves on by one,
        // so the new selection covers all seven letters.
        end += int(changed.size() - run->text.size());
    }
    edit.endEditBlock();
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
}
