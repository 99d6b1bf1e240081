#pragma once

#include "common/swing_cipher.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

// Writes small enciphered swing data files for the tests, the way a prepared
// swing's file is laid out: twelve header fields, then eight fields per record.
struct SwingFixture {
    QStringList header{"100", "1", "3", "4", "a", "b", "c", "d", "e", "f", "g", "h"};
    std::vector<QStringList> records;
    QByteArray key = "q";
    bool quoted = true; // "f1","f2",... one record per line; else one field per line
    QByteArray trailer = "\r\n";

    void addRecord(int n, double time, std::initializer_list<double> coordinates) {
        QStringList r{QString::number(n), QString::number(time, 'g', 17)};
        for (double c : coordinates)
            r << QString::number(c, 'g', 17);
        records.push_back(r);
    }

    QByteArray field(const QString& text) const {
        const QByteArray enciphered = XOREncryption(key, text.toLatin1());
        return quoted ? '"' + enciphered + '"' : enciphered;
    }

    QByteArray line(const QStringList& fields) const {
        QByteArray out;
        for (int i = 0; i < fields.size(); ++i) {
            if (i > 0)
                out += quoted ? "," : "\r\n";
            out += field(fields[i]);
        }
        return out;
    }

    QByteArray content() const {
        QByteArray out = line(header.mid(0, 4)) + "\r\n" + line(header.mid(4));
        for (const QStringList& r : records)
            out += "\r\n" + line(r);
        return out + trailer;
    }

    QString write(const QTemporaryDir& dir, const QString& name = "golfswing1.sdt") const {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content());
        return path;
    }
};
