// Any bytes as a settings file: reading the key never fails, and writing
// "appdir" keeps the key's value and reads back what was written.
#include "shell/settings_file.h"

#include <QTemporaryDir>
#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir dir;
    const QString path = dir.filePath("Kinetra.INI");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), qint64(size));
    file.close();

    SettingsFile settings(path);
    const QByteArray before = settings.ReadString("Kinetra", "key", "q", 20);
    if (before.size() > 19 || before.contains('\0'))
        std::abort();
    if (settings.WriteString("Kinetra", "appdir", "/opt/kinetra")) {
        if (settings.ReadString("Kinetra", "appdir", "", 256) != "/opt/kinetra")
            std::abort();
        if (settings.ReadString("Kinetra", "key", "q", 20) != before)
            std::abort();
    }
    return 0;
}
