/*
 * Command-line converter. It parses its own arguments and checks them, including OUT's ending and
 * whether OUT is IN, before any file is touched. Only then does it start a Qt application without
 * a display, load IN and write OUT. The load and write run inside untilFailure, which turns a
 * reported failure into a message and exit status 1. Usage errors return before Qt is created, so
 * nothing is read or written in that case.
 */
#include "common/command_line.h"
#include "common/failure.h"
#include "kinetra_version.h"
#include "notepad/document_file.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageSize>
#include <QStringList>
#include <QTextDocument>
#include <cstdio>

namespace {

constexpr char kUsage[] =
    "usage: notara-convert [--force] [--] IN OUT\n"
    "       notara-convert --help | --version\n"
    "\n"
    "Converts a notes document. IN is read by its content: rich text, HTML when it\n"
    "is named .html or .htm (with its pictures), otherwise plain text (UTF-8 or\n"
    "Windows-1252). OUT is written in the format its ending names:\n"
    "  .rtf           rich text\n"
    "  .txt           plain text, UTF-8\n"
    "  .html, .htm    HTML, pictures inside the file\n"
    "  .pdf           printed as File > Print prints, half-inch margins\n"
    "OUT is written whole or not at all; an existing OUT is replaced only once the\n"
    "new one is complete.\n"
    "\n"
    "  --force        let OUT be IN itself, replacing it\n"
    "  --paper A4|Letter  the paper a PDF is printed on (A4 unless given)\n"
    "  --             ends the options, for names that begin with -\n"
    "  -h, --help     show this help and exit\n"
    "  --version      show the version and exit\n"
    "\n"
    "Exit status: 0 converted, 1 IN could not be read or OUT not written,\n"
    "2 usage error (nothing is read or written).\n";

// Prints a one-line reason and gives the usage status. It is used where the full usage text would
// not help, such as a bad ending on OUT.
int refuse(const QString& message) {
    std::fprintf(stderr, "notara-convert: %s\n", qPrintable(message));
    return ExitStatus::Usage;
}

// Like refuse, but also prints the usage text, for argument mistakes.
int usageError(const QString& message) {
    refuse(message);
    std::fputs(kUsage, stderr);
    return ExitStatus::Usage;
}

} // namespace

int main(int argc, char** argv) {
    // Read before Qt sees them: Qt takes arguments such as -title or -reverse for itself.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QFile::decodeName(argv[i]);
    // Only arguments before the first "--" are options; with no "--", all arguments are.
    const qsizetype endOfOptions = arguments.indexOf(u"--");
    const QStringList options = endOfOptions < 0 ? arguments : arguments.first(endOfOptions);
    // Help and version are looked for before parsing, so "x --bogus --help" still shows help.
    // After "--", a name such as "--help" is a file.
    if (options.contains(u"-h") || options.contains(u"--help")) {
        std::fputs(kUsage, stdout);
        return ExitStatus::Success;
    }
    if (options.contains(u"--version")) {
        std::printf("notara-convert %s\n", KINETRA_VERSION_TEXT);
        return ExitStatus::Success;
    }
    QStringList files;
    bool force = false;
    QPageSize paper(QPageSize::A4);
    for (qsizetype i = 0; i < options.size(); ++i) {
        const QString& argument = options.at(i);
        // A lone "-" is a file name; any other argument starting with "-" must be a known option.
        if (argument == u"-" || !argument.startsWith(u'-')) {
            files << argument;
        } else if (argument == u"--force") {
            force = true;
        } else if (argument == u"--paper") {
            // The value is the next argument, compared case-insensitively, so "--paper LETTER"
            // works. A "--paper" at the end of the options gets an empty name and is refused.
            const QString name = i + 1 < options.size() ? options.at(++i).toLower() : QString();
            if (name == u"a4")
                paper = QPageSize(QPageSize::A4);
            else if (name == u"letter")
                paper = QPageSize(QPageSize::Letter);
            else
                return usageError(QStringLiteral("--paper takes A4 or Letter"));
        } else {
            return usageError(QStringLiteral("unknown option %1").arg(argument));
        }
    }
    if (endOfOptions >= 0)
        files += arguments.sliced(endOfOptions + 1);
    // For example, "a.rtf b.txt c" is refused as too many arguments.
    if (files.size() != 2)
        return usageError(files.size() < 2 ? QStringLiteral("IN and OUT are both needed")
                                           : QStringLiteral("too many arguments"));
    const QString& in = files.at(0);
    const QString& out = files.at(1);

    // PDF is handled apart from the other endings because FormatOfEnding has no PDF format.
    const bool pdf = QFileInfo(out).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0;
    const auto format = FormatOfEnding(out);
    if (!format && !pdf) {
        const QString suffix = QFileInfo(out).suffix();
        const QString reason =
            suffix.isEmpty() ? QStringLiteral("it has no ending to name a format")
                             : QStringLiteral(".%1 is not a format this tool writes").arg(suffix);
        return refuse(
            QStringLiteral("cannot write %1: %2; OUT must end in .rtf, .txt, .html, .htm or .pdf")
                .arg(out, reason));
    }
    if (!force && SameFile(in, out))
        return refuse(
            QStringLiteral("%1 is the input file itself; give --force to replace it").arg(out));

    // QGuiApplication needs a platform to start. Offscreen lets it run with no display, and a
    // platform the user has set is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt sees only the program name, so arguments already parsed here are not taken by Qt as its
    // own.
    int qtArgc = 1;
    QGuiApplication application(qtArgc, argv);
    const auto failure = untilFailure([&] {
        QTextDocument document;
        LoadDocumentFile(in, document);
        if (pdf)
            PrintDocumentFile(out, document, paper);
        else
            SaveDocumentFile(out, document, *format);
    });
    if (failure) {
        std::fprintf(stderr, "notara-convert: %s\n", qPrintable(failure->Description()));
        return ExitStatus::Failure;
    }
    return ExitStatus::Success;
}
