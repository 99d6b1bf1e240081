#include "notepad/rtf/fields.h"
#include "notepad/rtf/reader_p.h"

#include <utility>

namespace Rtf {

namespace {

// Fields kept around a text at most; deeper ones show their result only.
constexpr int kMaxKeptFields = 16;

} // namespace

void Reader::fieldWord(Word word, qsizetype offset, bool ignorable) {
    State& s = state();
    if (word == Word::Field) {
        Field field;
        field.parent = s.field;
        field.producedBefore = produced_;
        field.group = s.serial;
        if (s.dest == Dest::Text && stack_.size() >= 2 && offset >= 0)
            std::tie(field.from, field.brace) = rawStart(s, offset, ignorable);
        s.field = static_cast<int>(fields_.size());
        fields_.push_back(field);
        return;
    }
    // \fldinst: the instruction of the field, or kept whole where no field is open.
    if (s.dest == Dest::Text && s.field < 0)
        keep(s, Keep::Whole, offset, ignorable);
    s.dest = s.keep == Keep::Whole ? Dest::Skip : Dest::FieldInst;
}

void Reader::markFieldResult(int field) {
    for (; field >= 0 && !fields_[field].hasResult; field = fields_[field].parent)
        fields_[field].hasResult = true;
}

// A field whose instruction the document does not follow keeps its bytes up to the
// instruction's end around its result, so that the field is written back whole.
void Reader::openField(int index, qsizetype end) {
    State& s = state();
    const Field& field = fields_[index];
    s.href = HyperlinkTarget(field.instruction);
    if (!s.href.isEmpty() || end < 0 || field.from < 0 || produced_ != field.producedBefore ||
        s.serial != field.group || s.fieldDepth >= kMaxKeptFields)
        return;
    groups_.push_back({field.from, field.brace, end});
    s.fields +=
        (s.fields.isEmpty() ? QString() : QStringLiteral(" ")) + QString::number(groups_.size());
    ++s.fieldDepth;
}

// A field without a result: a symbol is shown in its field, anything else kept whole if
// it gave the document nothing else either.
void Reader::endField(const State& popped, qsizetype end) {
    const Field& field = fields_[popped.field];
    if (field.hasResult)
        return;
    if (const QString symbol = SymbolOf(field.instruction); !symbol.isEmpty()) {
        const QString outer = std::exchange(state().fields, popped.fields);
        appendText(symbol);
        state().fields = outer;
    } else if (end >= 0 && field.from >= 0 && produced_ == field.producedBefore) {
        addKept(rawBytes(field.from, field.brace, end));
    }
}

} // namespace Rtf
