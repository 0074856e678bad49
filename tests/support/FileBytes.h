#pragma once
// Whole files as bytes, for tests that compare what the program wrote byte
// for byte or hand it files made by hand.
#include <QByteArray>
#include <QFile>
#include <QString>
#include <gtest/gtest.h>

namespace filebytes {

// Empty when the file cannot be read.
inline QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline void write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace filebytes
