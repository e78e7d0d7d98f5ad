/*
 * Turns a QTextDocument into RTF bytes and saves them to a file. The body is built first, block by
 * block and fragment by fragment, while two lambdas collect the font names and colours it uses.
 * The header with the finished tables is then put in front, so the indexes written in the body
 * match the entries. Text passes through one escaping function, which keeps the output in ASCII,
 * and the file function reports failure by its return value and an optional message.
 */
#include <QColor>
#include <QFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <cmath>

#include "Rtf.h"
#include "text/Codepage.h"

namespace rtf {
namespace {

// Text as RTF: ASCII as it is, code page 1251 as \'xx, anything else as \uN with '?' for
// readers that do not know \u.
void appendText(QByteArray& out, const QString& s) {
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += static_cast<char>(u);
        } else if (u == '\t') {
            // The space ends the control word and is not text; without it a following letter would
            // be read as part of the word.
            out += "\\tab ";
        } else if (u == QChar::LineSeparator || u == '\n' || u == '\r') {
            out += "\\line ";
        } else if (u == 0x00A0) {
            // Tested before code page 1251, which also holds the no-break space and would give
            // \'a0 instead.
            out += "\\~";
        } else if (u < 0x20 || u == 0xFDD0 || u == 0xFDD1 || u == QChar::ObjectReplacementCharacter) {
            // Control characters and the document's internal marks carry no text.
        } else if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (text::fitsCp1251(QString(c))) {
            out += "\\'" + QByteArray::number(static_cast<uchar>(text::toCp1251(QString(c))[0]), 16)
                               .rightJustified(2, '0');
        } else {
            // N is a signed 16-bit number in RTF: 0xD83D is 55357 and is written as 55357 - 65536
            // = -10179.
            out += "\\u" + QByteArray::number(static_cast<qint16>(u)) + '?';
        }
    }
}

}  // namespace

QByteArray writeRtf(const QTextDocument& doc) {
    const QString defaultFamily =
        doc.defaultFont().families().value(0, doc.defaultFont().family());
    double defaultSize = doc.defaultFont().pointSizeF();
    // A font sized in pixels reports a point size of -1.
    if (defaultSize <= 0) defaultSize = 10;

    // Entry 0 is the default font that \deff0 names; fragments that set no family use it too.
    QStringList fonts{defaultFamily.isEmpty() ? QStringLiteral("Arial") : defaultFamily};
    QList<QColor> colors;
    // Returns the N for \fN, adding a name on first use. Entries are appended and not moved, so
    // numbers already in the body stay right.
    auto fontIndex = [&](const QTextCharFormat& f) {
        QString name = fonts[0];
        if (f.hasProperty(QTextFormat::FontFamilies) || f.hasProperty(QTextFormat::FontFamily)) {
            const QStringList fam = f.font().families();
            if (!fam.isEmpty() && !fam[0].isEmpty()) name = fam[0];
        }
        int i = fonts.indexOf(name);
        if (i < 0) {
            fonts << name;
            i = fonts.size() - 1;
        }
        return i;
    };
    // Returns the N for \cfN, or 0 when no colour is set, in which case the caller writes no \cf
    // at all.
    auto colorIndex = [&](const QTextCharFormat& f) {
        if (!f.hasProperty(QTextFormat::ForegroundBrush) || f.foreground().style() == Qt::NoBrush)
            return 0;
        const QColor c = f.foreground().color();
        int i = colors.indexOf(c);
        if (i < 0) {
            colors << c;
            i = colors.size() - 1;
        }
        return i + 1;  // entry 0 is the automatic colour
    };

    QByteArray body;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // Written between blocks; the \par after the last one comes with the closing brace.
        if (block != doc.begin()) body += "\\par\r\n";
        const QTextBlockFormat bf = block.blockFormat();
        // Resets the paragraph properties, so the margins below can be left out when they are
        // zero.
        body += "\\pard";
        switch (bf.alignment() & Qt::AlignHorizontal_Mask) {
            case Qt::AlignHCenter: body += "\\qc"; break;
            case Qt::AlignRight: body += "\\qr"; break;
            case Qt::AlignJustify: body += "\\qj"; break;
            default: body += "\\ql"; break;
        }
        // Document pixels (96 per inch) back to twips.
        auto twips = [](double px) { return QByteArray::number(qRound(px * 15.0)); };
        // An inch is 1440 twips, so a pixel is 1440 / 96 = 15 of them: a 48 pixel margin gives
        // \li720.
        if (bf.leftMargin() != 0) body += "\\li" + twips(bf.leftMargin());
        if (bf.rightMargin() != 0) body += "\\ri" + twips(bf.rightMargin());
        if (bf.textIndent() != 0) body += "\\fi" + twips(bf.textIndent());
        if (bf.topMargin() != 0) body += "\\sb" + twips(bf.topMargin());
        if (bf.bottomMargin() != 0) body += "\\sa" + twips(bf.bottomMargin());
        body += ' ';
        bool any = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            if (!frag.isValid()) continue;
            any = true;
            const QTextCharFormat f = frag.charFormat();
            double size = f.fontPointSize();
            if (size <= 0) size = defaultSize;
            // The group's closing brace ends its formats, so nothing has to be switched off. \fs
            // counts half points: 10.5 pt gives \fs21.
            body += "{\\f" + QByteArray::number(fontIndex(f)) + "\\fs" +
                    QByteArray::number(qRound(size * 2));
            if (f.fontWeight() >= QFont::DemiBold) body += "\\b";
            if (f.fontItalic()) body += "\\i";
            if (f.fontUnderline()) body += "\\ul";
            if (f.fontStrikeOut()) body += "\\strike";
            if (const int ci = colorIndex(f)) body += "\\cf" + QByteArray::number(ci);
            body += ' ';
            appendText(body, frag.text());
            body += '}';
        }
        if (!any) {
            // Keeps the size of an empty line.
            const QTextCharFormat f = block.charFormat();
            const double size = f.fontPointSize() > 0 ? f.fontPointSize() : defaultSize;
            body += "\\fs" + QByteArray::number(qRound(size * 2)) + ' ';
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i) {
        out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
        appendText(out, fonts[i]);
        out += ";}";
    }
    // The lone semicolon is the empty entry 0, which is why colorIndex adds one.
    out += "}\r\n{\\colortbl ;";
    for (const QColor& c : colors)
        out += "\\red" + QByteArray::number(c.red()) + "\\green" + QByteArray::number(c.green()) +
               "\\blue" + QByteArray::number(c.blue()) + ';';
    out += "}\r\n\\uc1 ";
    out += body;
    out += "\\par\r\n}\r\n";
    return out;
}

bool saveRtfFile(const QTextDocument& doc, const QString& path, QString* error) {
    const QByteArray data = writeRtf(doc);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error) *error = QStringLiteral("Ошибка открытия файла");
        return false;
    }
    const qint64 written = file.write(data);
    // QFile buffers writes, so a full disk may show up when the buffer is flushed although write()
    // took all the bytes.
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

}  // namespace rtf
