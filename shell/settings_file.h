#pragma once

#include <QByteArray>
#include <QString>

// An initialisation file: "[section]" headers and "name=value" lines. Section
// and key names match without regard to case; the first matching section and
// key count. Values are bytes as the file holds them. Reading never fails (a
// missing file, section or key gives the default) and writing changes only the
// one line it sets.
class SettingsFile {
public:
    explicit SettingsFile(QString path);

    const QString& Path() const { return path_; }

    // The value read into a buffer of bufferSize characters: at most the first
    // bufferSize - 1 are kept, then the text is cut before its first NUL.
    QByteArray ReadString(const QByteArray& section, const QByteArray& key,
                          const QByteArray& defaultValue, int bufferSize) const;

    // Sets one key, keeping every other line as it was; creates the file, the
    // section or the key as needed. Returns false when the file cannot be
    // written or the value holds a line break or NUL (nothing is changed then).
    bool WriteString(const QByteArray& section, const QByteArray& key, const QByteArray& value);

private:
    QString path_;
};

// Kinetra's own settings file, "Kinetra.INI" in the program folder.
SettingsFile KinetraSettings(const QString& appPath);

// The swing data cipher key: key "key" of section "Kinetra", read with a
// 20-character buffer, the one-letter default when missing.
QString ReadCipherKey(const QString& appPath);

// Records the program folder as "appdir"; a failing write is ignored.
void WriteAppDir(const QString& appPath);
