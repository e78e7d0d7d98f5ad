#pragma once
// Code page 1251, the encoding of every text file the programs read or write.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace text {

// Characters that code page 1251 lacks become '?'.
QByteArray toCp1251(const QString& s);
QString fromCp1251(const QByteArray& bytes);
// Appends text given in UTF-8 to out in code page 1251, as toCp1251(QString::fromUtf8(utf8))
// would, without the string between.
void appendUtf8AsCp1251(QByteArrayView utf8, QByteArray& out);

// True when every character of s has a place in code page 1251.
bool fitsCp1251(const QString& s);

// Writes the lines in code page 1251, each ended by CR LF (the last one too). Returns false and
// fills error (in Russian) when the file cannot be created or not every byte reached the disk.
bool writeCp1251File(const QString& path, const QStringList& lines, QString* error = nullptr);

}  // namespace text
