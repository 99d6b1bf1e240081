#include "shell/screen_pointer.h"

#include <QCursor>
#include <QGuiApplication>
#include <QList>
#include <QWhatsThis>
#include <algorithm>
#include <vector>

namespace {

// Qt offers only the top of its stack: to read or change an entry below it,
// every entry is taken off and put back. Lists here are top first.
QList<QCursor> takeAll() {
    QList<QCursor> stack;
    while (const QCursor* top = QGuiApplication::overrideCursor()) {
        stack << *top;
        QGuiApplication::restoreOverrideCursor();
    }
    return stack;
}

void putBack(const QList<QCursor>& stack) {
    for (auto it = stack.crbegin(); it != stack.crend(); ++it)
        QGuiApplication::setOverrideCursor(*it);
}

struct Entry {
    int id;
    QCursor cursor;
    qsizetype index; // on the stack, counted from the bottom
    bool overMode;   // put on while What's This mode was on
};

// What's This mode takes off the top entry when it ends, whoever put it there.
// So while the mode is on, its entry stays on top: entries put on during the
// mode go just below it, and the mode's entry shows the newest of them.
struct Pointers {
    std::vector<Entry> entries; // oldest first
    int lastId = 0;
    bool modeOn = false;
    QCursor modeCursor; // the mode's own pointer while entries cover it

    // The mode begins and ends outside this file; catch up before each change.
    void followMode() {
        const bool on = QWhatsThis::inWhatsThisMode();
        if (modeOn && !on) {
            // Ending, it took off its own entry: the ones below now lead.
            for (Entry& e : entries)
                e.overMode = false;
        }
        modeOn = on;
    }

    const Entry* newestOverMode() const {
        const auto it = std::find_if(entries.crbegin(), entries.crend(),
                                     [](const Entry& e) { return e.overMode; });
        return it == entries.crend() ? nullptr : &*it;
    }

    int push(const QCursor& cursor) {
        followMode();
        QList<QCursor> stack = takeAll();
        Entry entry{++lastId, cursor, stack.size(), false};
        if (modeOn && !stack.isEmpty()) {
            if (!newestOverMode())
                modeCursor = stack.front();
            entry.overMode = true;
            entry.index = stack.size() - 1;
            stack.insert(1, cursor);
            stack.front() = cursor;
        } else {
            stack.prepend(cursor);
        }
        putBack(stack);
        entries.push_back(entry);
        return entry.id;
    }

    void pop(int id) {
        followMode();
        const auto it = std::find_if(entries.begin(), entries.end(),
                                     [id](const Entry& e) { return e.id == id; });
        if (it == entries.end())
            return;
        const Entry entry = *it;
        entries.erase(it);
        QList<QCursor> stack = takeAll();
        // An entry someone else took off is gone already.
        if (entry.index < stack.size()) {
            stack.removeAt(stack.size() - 1 - entry.index);
            for (Entry& e : entries) {
                if (e.index > entry.index)
                    --e.index;
            }
        }
        if (entry.overMode && modeOn && !stack.isEmpty()) {
            const Entry* newest = newestOverMode();
            stack.front() = newest ? newest->cursor : modeCursor;
        }
        putBack(stack);
    }
};

Pointers& pointers() {
    static Pointers state;
    return state;
}

} // namespace

BusyPointer::BusyPointer() : id_(pointers().push(QCursor(Qt::WaitCursor))) {}

BusyPointer::~BusyPointer() {
    pointers().pop(id_);
}
