#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "text/Codepage.h"

using namespace text;

TEST(Cp1251, RoundTripsCyrillicAndAscii) {
    const QString s = QStringLiteral("Ёлка ёж АЯаяЩ № 123 ~|");
    const QByteArray bytes = toCp1251(s);
    EXPECT_EQ(bytes.size(), s.size());
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xA8);  // Ё
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xEB);  // л
    EXPECT_EQ(fromCp1251(bytes), s);
    // The small о (code 238) that marks special result rows.
    EXPECT_EQ(fromCp1251(QByteArray(1, char(238))), QStringLiteral("о"));
}

TEST(Cp1251, CharactersOutsideTheCodePage) {
    EXPECT_TRUE(fitsCp1251(QStringLiteral("Привет, мир! «»—")));
    EXPECT_FALSE(fitsCp1251(QStringLiteral("日本")));
    EXPECT_FALSE(fitsCp1251(QStringLiteral("α")));
    const QByteArray bytes = toCp1251(QStringLiteral("aα"));
    EXPECT_EQ(bytes, QByteArray("a?"));
}

// Text straight from its UTF-8 bytes comes out as the string's encoding does, malformed and
// four-byte sequences included, appended after what out holds.
TEST(Cp1251, FromUtf8AsFromTheString) {
    const QByteArray cases[] = {
        "",
        "ASCII ~|\r\n",
        QStringLiteral("Ёлка ёж № «» — €").toUtf8(),
        QStringLiteral("αβ 日本 ✓").toUtf8(),                        // outside the code page
        QStringLiteral("a\U0001F600b").toUtf8(),                        // beyond 16 bits: one '?'
        QByteArray("\x80x\xC3"),                                      // a lone continuation, a cut sequence
        QByteArray("\xC0\x80 \xE0\x80\xAF \xED\xA0\x80 \xF8"),     // overlong, a surrogate, no lead byte
        QByteArray("\xD0\x96\xD0") + QStringLiteral("ж").toUtf8(),    // a cut sequence before a good one
        QByteArray("a\0b", 3),
    };
    for (const QByteArray& utf8 : cases) {
        QByteArray out = "head:";
        appendUtf8AsCp1251(utf8, out);
        EXPECT_EQ(out, "head:" + toCp1251(QString::fromUtf8(utf8))) << utf8.toHex().constData();
    }
}

TEST(Cp1251, FileHasCrLfLinesInCodePage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    QString error;
    ASSERT_TRUE(writeCp1251File(path, {QStringLiteral("Шкалы\tL"), QString(), QStringLiteral("x")},
                                &error))
        << error.toStdString();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray expected = toCp1251(QStringLiteral("Шкалы\tL")) + "\r\n\r\nx\r\n";
    EXPECT_EQ(f.readAll(), expected);
}

TEST(Cp1251, WriteFailuresAreReported) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(writeCp1251File(dir.filePath(QStringLiteral("no/such/folder/f.txt")),
                                 {QStringLiteral("a")}, &error));
    EXPECT_EQ(error, QStringLiteral("Ошибка открытия файла"));
    // A device that accepts nothing: the short write must not pass for success.
    if (QFile::exists(QStringLiteral("/dev/full"))) {
        error.clear();
        EXPECT_FALSE(writeCp1251File(QStringLiteral("/dev/full"), {QString(5000, QChar('a'))},
                                     &error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("Ошибка записи в файл.")));
    }
}
