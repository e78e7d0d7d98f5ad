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

void appendUtf8AsCp1251(QByteArrayView utf8, QByteArray& out) {
    const Table& t = table();
    const auto* p = reinterpret_cast<const uchar*>(utf8.data());
    const qsizetype n = utf8.size();
    const qsizetype start = out.size();
    out.resize(start + n);  // never longer than its UTF-8
    char* o = out.data() + start;
    const auto continuation = [&](qsizetype k) { return k < n && (p[k] & 0xC0) == 0x80; };
    for (qsizetype i = 0; i < n;) {
        const uchar b = p[i];
        char32_t c = 0;
        if (b < 0x80) {
            *o++ = char(b);
            ++i;
            continue;
        }
        if (b >= 0xC2 && b <= 0xDF && continuation(i + 1)) {
            c = char32_t(b & 0x1F) << 6 | (p[i + 1] & 0x3F);
            i += 2;
        } else if (b >= 0xE0 && b <= 0xEF && continuation(i + 1) && continuation(i + 2) &&
                   !(b == 0xE0 && p[i + 1] < 0xA0) && !(b == 0xED && p[i + 1] >= 0xA0)) {
            c = char32_t(b & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
            i += 3;
        } else {
            // A character beyond 16 bits or a malformed sequence: the general way, for the
            // rest of the text, so that every case comes out as the string's encoding does.
            out.resize(o - out.data());
            out += toCp1251(QString::fromUtf8(utf8.sliced(i)));
            return;
        }
        const char e = t.encode[c];
        *o++ = e ? e : '?';
    }
    out.resize(o - out.data());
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
