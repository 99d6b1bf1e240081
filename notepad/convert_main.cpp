#include "common/failure.h"
#include "notepad/document_file.h"

#include <QGuiApplication>
#include <QTextDocument>
#include <cstdio>

// notara-convert IN OUT: converts a notes document between rich text, plain text
// and HTML, each chosen by its file ending.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: notara-convert IN OUT\n"
                             "Converts between .rtf, .txt and .html by the file endings.\n");
        return 1;
    }
    const auto failure = untilFailure([&] {
        QTextDocument document;
        LoadDocumentFile(arguments.at(1), document);
        SaveDocumentFile(arguments.at(2), document, FormatOfPath(arguments.at(2)));
    });
    if (failure) {
        std::fprintf(stderr, "notara-convert: %s\n", qPrintable(failure->Description()));
        return 1;
    }
    return 0;
}
