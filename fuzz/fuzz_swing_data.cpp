// Any bytes as a swing data file: the reader either fills the tables or
// reports a ProgramError; it never crashes or reads outside its tables.
#include "common/failure.h"
#include "single_view/swing_data.h"

#include <QTemporaryDir>
#include <QFile>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath("swing.sdt");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();
    static SwingTables tables;
    tables.ClearSwingData();
    untilFailure([&] { ReadSwingFile(tables, path, "q"); });
    return 0;
}
