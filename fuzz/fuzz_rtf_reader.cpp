// Any bytes read as rich text: no crash, no hang, and what was read survives
// a write and a second read with the same text.
#include "notepad/rtf/reader.h"
#include "notepad/rtf/writer.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray rtf(reinterpret_cast<const char*>(data), qsizetype(size));
    QTextDocument document;
    ReadRtf(rtf, document);
    QTextDocument again;
    ReadRtf(WriteRtf(document), again);
    if (again.toPlainText() != document.toPlainText())
        std::abort();
    return 0;
}
