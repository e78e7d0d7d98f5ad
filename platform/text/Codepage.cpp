#include "Codepage.h"

#include <QFile>
#include <QStringDecoder>
#include <QHash>
#include <array>

namespace text {
namespace {

// The code page's 256 characters, from the system converter once; encoding goes through the
// reverse map so that a missing character reliably becomes '?' (converters differ here).
struct Table {
    QChar toUnicode[256];
    QHash<char16_t, char> fromUnicode;
    // The same map flat for encoding, where it is looked up once per character of every line
    // written; 0 marks a character the code page lacks (no character from U+0080 up maps to 0).
    std::array<char, 0x10000> encode{};
    Table() {
        QStringDecoder dec("windows-1251");
        for (int b = 0; b < 256; ++b) {
            const QString s = dec.decode(QByteArray(1, static_cast<char>(b)));
            toUnicode[b] = s.size() == 1 ? s[0] : QChar(QChar::ReplacementCharacter);
            if (toUnicode[b] != QChar(QChar::ReplacementCharacter)) {
                fromUnicode.insert(toUnicode[b].unicode(), static_cast<char>(b));
                encode[toUnicode[b].unicode()] = static_cast<char>(b);
            }
        }
    }
};

const Table& table() {
    static const Table t;
    return t;
}

}  // namespace

QByteArray toCp1251(const QString& s) {
    const Table& t = table();
    QByteArray out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c.unicode() < 0x80) {  // the common case needs no look-up
            out += static_cast<char>(c.unicode());
            continue;
        }
        if (c.isHighSurrogate() && i + 1 < s.size() && s[i + 1].isLowSurrogate()) ++i;
        const char b = t.encode[c.unicode()];
        out += b ? b : '?';
    }
    return out;
}

QString fromCp1251(const QByteArray& bytes) {
    const Table& t = table();
    QString out(bytes.size(), Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i) out[i] = t.toUnicode[static_cast<uchar>(bytes[i])];
    return out;
}

bool fitsCp1251(const QString& s) {
    const Table& t = table();
    for (const QChar c : s)
        if (!t.fromUnicode.contains(c.unicode())) return false;
    return true;
}

bool writeCp1251File(const QString& path, const QStringList& lines, QString* error) {
    QByteArray data;
    for (const QString& line : lines) {
        data += toCp1251(line);
        data += "\r\n";
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = QStringLiteral("Ошибка открытия файла");
        return false;
    }
    // A short write (a full disk) must not pass for success.
    const qint64 written = file.write(data);
    const bool flushed = file.flush();
    file.close();
    if (written != data.size() || !flushed || file.error() != QFileDevice::NoError) {
        if (error)
            *error = QStringLiteral(
                "Ошибка записи в файл.\r\nВозможно, недостаточно свободного места на диске.");
        return false;
    }
    return true;
}

}  // namespace text
