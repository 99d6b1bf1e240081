/*
 * Tests the settings file code. ReadCipherKey reads the key value of one section from the INI file
 * in a folder, and WriteAppDir stores that folder as appdir while keeping every other line.
 * SettingsFile::WriteString refuses values that would break the file, and FindFileNoCase finds a
 * file whatever the case of its name. Each test gets its own temporary folder, and writeFile and
 * readFile put bytes into a file and read them back unchanged.
 */
#include "shell/app_context.h"
#include "shell/settings_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// The ASSERT only ends this helper, not the calling test.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    // The marker makes a missing file differ from any expected content.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

class SettingsFileTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString ini() const { return folder.path() + "/Kinetra.INI"; }
};
} // namespace

TEST_F(SettingsFileTest, CipherKeyFollowsTheBufferAndNulRules) {
    const struct {
        const char* name;
        QByteArray content;
        QString key;
    } cases[] = {
        {"plain", "[Kinetra]\nkey=abc\n", "abc"},
        {"25 characters keep 19", "[Kinetra]\nkey=ABCDEFGHIJKLMNOPQRSTUVWXY\n",
         "ABCDEFGHIJKLMNOPQRS"},
        {"19 characters kept whole", "[Kinetra]\nkey=ABCDEFGHIJKLMNOPQRS\n", "ABCDEFGHIJKLMNOPQRS"},
        {"no Kinetra section", "[Other]\nkey=abc\n", "q"},
        {"section without key", "[Kinetra]\nappdir=/x\n", "q"},
        {"key further down another section", "[Kinetra]\n[Other]\nkey=abc\n", "q"},
        {"cut at NUL", QByteArray("[Kinetra]\nkey=ab\0cd\n", 19), "ab"},
        {"leading NUL gives empty", QByteArray("[Kinetra]\nkey=\0abc\n", 19), ""},
        {"names ignore case, blanks trimmed", "[ kINETRA ]\r\n  KEY = xyz  \r\n", "xyz"},
        {"empty value stays empty", "[Kinetra]\nkey=\n", ""},
        {"first key wins", "[Kinetra]\nkey=one\nkey=two\n", "one"},
        {"commented key ignored", "[Kinetra]\n;key=abc\n", "q"},
        {"byte order mark", "\xEF\xBB\xBF[Kinetra]\nkey=abc\n", "abc"},
        {"bytes kept one to one", "[Kinetra]\nkey=\xE9\xFF\n", QString::fromLatin1("\xE9\xFF")},
    };
    // Each case overwrites the same file. A missing key or section gives "q", values longer than
    // 19 characters are cut to 19, a NUL ends the value, and bytes above 127 come back one to one.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(ini(), c.content);
        EXPECT_EQ(ReadCipherKey(folder.path()), c.key);
    }
}

TEST_F(SettingsFileTest, MissingFileGivesDefaultKey) {
    EXPECT_EQ(ReadCipherKey(folder.path()), "q");
    // Reading must not create the file.
    EXPECT_FALSE(QFile::exists(ini()));
}

TEST_F(SettingsFileTest, AppDirIsWrittenKeepingEveryOtherLine) {
    const struct {
        const char* name;
        QByteArray before;
        QByteArray after;
    } cases[] = {
        {"replaced in place",
         "; settings\n[Kinetra]\nkey=abc\nAppDir = /old\nextra=1\n\n[Other]\nappdir=keep\n",
         "; settings\n[Kinetra]\nkey=abc\nAppDir =/new dir\nextra=1\n\n[Other]\nappdir=keep\n"},
        {"added at the end of its section", "[kinetra]\nkey=abc\n\n[Other]\nx=1\n",
         "[kinetra]\nkey=abc\nappdir=/new dir\n\n[Other]\nx=1\n"},
        {"section added", "[Other]\nx=1", "[Other]\nx=1\n[Kinetra]\nappdir=/new dir\n"},
        {"Windows line ends kept", "[Kinetra]\r\nkey=abc\r\n",
         "[Kinetra]\r\nkey=abc\r\nappdir=/new dir\r\n"},
    };
    // The program folder is both where the file lies and the value written.
    const QByteArray dir = folder.path().toLocal8Bit();
    // In place, the key's spelling and the blank before "=" are kept and only the value changes;
    // an added line goes to the end of its section, before the blank line; a missing section is
    // appended after a newline is supplied; CR LF endings are kept.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(ini(), c.before);
        WriteAppDir(folder.path());
        // "/new dir" in the expected text is replaced by the folder path, so each case compares
        // real bytes.
        EXPECT_EQ(readFile(ini()), QByteArray(c.after).replace("/new dir", dir));
    }
}

TEST_F(SettingsFileTest, FirstWriteCreatesTheFile) {
    WriteAppDir(folder.path());
    // The new file holds only the section and appdir, so reading the key still gives the default.
    EXPECT_EQ(readFile(ini()), "[Kinetra]\nappdir=" + folder.path().toLocal8Bit() + "\n");
    EXPECT_EQ(ReadCipherKey(folder.path()), "q");
}

TEST_F(SettingsFileTest, FileNameMatchesWithoutRegardToCase) {
    const QString lower = folder.path() + "/kinetra.ini";
    // A file named in lower case must be found, read and written in place.
    writeFile(lower, "[Kinetra]\nkey=lower\n");
    EXPECT_EQ(ReadCipherKey(folder.path()), "lower");
    WriteAppDir(folder.path());
    EXPECT_EQ(readFile(lower),
              "[Kinetra]\nkey=lower\nappdir=" + folder.path().toLocal8Bit() + "\n");
    // The write must not create a second file spelled the expected way.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kinetra.ini"});
}

TEST_F(SettingsFileTest, BadWritesChangeNothingAndDoNotThrow) {
    writeFile(ini(), "[Kinetra]\nkey=abc\n");
    SettingsFile settings(ini());
    // A value with a line break could add lines to the file, and a NUL would cut it; both are
    // refused with false and leave the file unchanged.
    EXPECT_FALSE(settings.WriteString("Kinetra", "appdir", "a\n[Kinetra]\nkey=evil"));
    EXPECT_FALSE(settings.WriteString("Kinetra", "appdir", QByteArray("a\0b", 3)));
    EXPECT_EQ(readFile(ini()), "[Kinetra]\nkey=abc\n");

    SettingsFile nowhere(folder.path() + "/no such folder/Kinetra.INI");
    // A missing folder gives false, and WriteAppDir on a missing folder does not throw.
    EXPECT_FALSE(nowhere.WriteString("Kinetra", "appdir", "/x"));
    EXPECT_NO_THROW(WriteAppDir(folder.path() + "/no such folder"));
}

TEST(FindFileNoCase, PrefersExactNameAndFallsBackToTheGivenName) {
    QTemporaryDir folder;
    writeFile(folder.path() + "/kinetra_start.mpg", "x");
    EXPECT_EQ(FindFileNoCase(folder.path(), "Kinetra_start.mpg"),
              folder.path() + "/kinetra_start.mpg");
    // Once a file with the exact name also exists, it is preferred to the match found by ignoring
    // case.
    writeFile(folder.path() + "/Kinetra_start.mpg", "x");
    EXPECT_EQ(FindFileNoCase(folder.path(), "Kinetra_start.mpg"),
              folder.path() + "/Kinetra_start.mpg");
    // With no match at all, the given name joined to the folder comes back.
    EXPECT_EQ(FindFileNoCase(folder.path(), "Missing.TXT"), folder.path() + "/Missing.TXT");
}
