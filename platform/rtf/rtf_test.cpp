#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>

#include "rtf/Rtf.h"
#include "text/Codepage.h"

namespace {

// One run of text with the formats the reader keeps.
struct TextRun {
    QString text;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    double size = 12;
    QColor color;
    bool operator==(const TextRun& o) const {
        return text == o.text && bold == o.bold && italic == o.italic &&
               underline == o.underline && size == o.size && color == o.color;
    }
};

std::ostream& operator<<(std::ostream& os, const TextRun& r) {
    return os << '"' << r.text.toStdString() << "\" b" << r.bold << " i" << r.italic << " u"
              << r.underline << " " << r.size << "pt " << r.color.name().toStdString();
}

// Runs of each paragraph; neighbouring fragments of equal format are joined.
QList<QList<TextRun>> runs(const QTextDocument& doc) {
    QList<QList<TextRun>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        QList<TextRun> line;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            TextRun r{it.fragment().text(), f.fontWeight() >= QFont::Bold, f.fontItalic(),
                  f.fontUnderline(), f.fontPointSize(),
                  f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor()};
            if (!line.isEmpty()) {
                TextRun last = line.last();
                last.text = r.text;
                if (last == r) {
                    line.last().text += r.text;
                    continue;
                }
            }
            line << r;
        }
        out << line;
    }
    return out;
}

class RtfTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        static int argc = 0;
        if (!qGuiApp) app_ = new QGuiApplication(argc, nullptr);
    }
    static QGuiApplication* app_;
};
QGuiApplication* RtfTest::app_ = nullptr;

}  // namespace

TEST_F(RtfTest, ReadsCodePage1251Paragraphs) {
    // As a Russian word processor writes an instruction file.
    const QByteArray data = QByteArray(
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\froman\\fcharset204 Times "
        "New Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
        "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
        "{\\*\\generator Msftedit 5.41.21.2510;}\\viewkind4\\uc1\\pard\\qc\\lang1049\\b\\f0\\fs28 "
        "\\'c8\\'ed\\'f1\\'f2\\'f0\\'f3\\'ea\\'f6\\'e8\\'ff\\b0\\par\r\n"
        "\\pard\\qj\\fs24 \\'c2\\'ed\\'e8\\'ec\\'e0\\'ed\\'e8\\'e5: {\\i\\cf1 \\'ee\\'f2\\'e2\\'e5"
        "\\'f7\\'e0\\'e9\\'f2\\'e5} \\ul \\'e1\\'fb\\'f1\\'f2\\'f0\\'ee\\ulnone .\\line "
        "\\cf2 A\\tab B\\cf0\\par\r\n"
        "}\r\n");
    QTextDocument doc;
    ASSERT_TRUE(rtf::loadRtf(data, &doc));
    const auto got = runs(doc);
    ASSERT_EQ(got.size(), 2);
    EXPECT_EQ(got[0], (QList<TextRun>{{QStringLiteral("Инструкция"), true, false, false, 14, {}}}));
    EXPECT_EQ(got[1], (QList<TextRun>{
                          {QStringLiteral("Внимание: "), false, false, false, 12, {}},
                          {QStringLiteral("отвечайте"), false, true, false, 12, QColor(255, 0, 0)},
                          {QStringLiteral(" "), false, false, false, 12, {}},
                          {QStringLiteral("быстро"), false, false, true, 12, {}},
                          {QStringLiteral(".") + QChar(QChar::LineSeparator), false, false, false,
                           12, {}},
                          {QStringLiteral("A\tB"), false, false, false, 12, QColor(0, 0, 128)},
                      }));
    EXPECT_EQ(doc.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(doc.begin().next().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignJustify);
    EXPECT_EQ(doc.begin().charFormat().fontFamilies().toStringList().value(0),
              QStringLiteral("Times New Roman"));
}

TEST_F(RtfTest, UnicodeEscapesSkipTheirStandIns) {
    const struct {
        const char* rtf;
        const char* text;
    } cases[] = {
        {"{\\rtf1 \\u1046?\\u-1046?x}", "Ж\uFBEAx"},            // negative N is N + 65536
        {"{\\rtf1 \\uc2\\u1046\\'3f\\'3fx}", "Жx"},               // two stand-ins skipped
        {"{\\rtf1 \\uc0\\u1046 x}", "Жx"},                        // none to skip
        {"{\\rtf1 {\\uc2\\u1046?}x}", "Жx"},                      // group end stops the skipping
        {"{\\rtf1 \\u26085\\'93\\u26412\\'96}", "日本"},
        {"{\\rtf1 a\\~b\\{c\\}d\\\\e}", "a\u00A0b{c}d\\e"},
        {"{\\rtf1 \\ldblquote x\\rdblquote  \\emdash}", "\u201Cx\u201D \u2014"},
        {"{\\rtf1 {\\*\\unknown hidden}{\\pict\\wmetafile8 0102ff}shown}", "shown"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt link}}}", "link"},
        {"{\\rtf1 a\\bin3 {}}b}", "ab"},
        {"{\\rtf1\\ansi\\ansicpg1252 \\'e9}", "é"},
        {"{\\rtf1 \\'e9}", "й"},  // code page 1251 when the file names none
        {"{\\rtf1{\\fonttbl{\\f0\\fcharset238 X;}}\\f0 \\'9a}", "š"},
        {"{\\rtf1 abc", "abc"},  // truncated file: what was read
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(rtf::loadRtf(QByteArray(c.rtf), &doc)) << c.rtf;
        EXPECT_EQ(doc.toRawText(), QString::fromUtf8(c.text)) << c.rtf;
    }
}

TEST_F(RtfTest, RejectsWhatIsNotRtf) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("kept"));
    for (const char* bad : {"", "plain text", "{\\rtx1 x}", "\\rtf1"}) {
        EXPECT_FALSE(rtf::loadRtf(QByteArray(bad), &doc)) << bad;
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("kept"));
    }
    EXPECT_FALSE(rtf::loadRtfFile(QStringLiteral("/no/such/file.rtf"), &doc));
}

TEST_F(RtfTest, WriterRoundTrip) {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat title;
    title.setFontPointSize(11);
    title.setFontWeight(QFont::Bold);
    title.setForeground(QColor(0, 0, 128));
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    c.setBlockFormat(centred);
    c.insertText(QStringLiteral("Fraskel RegNo 5    TestNo1"), title);
    QTextCharFormat body;
    body.setFontPointSize(9);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    c.insertBlock(left);
    c.insertText(QStringLiteral(" ФИО: Иванов {Иван} \\ Ёж"), body);
    QTextCharFormat italic = body;
    italic.setFontItalic(true);
    italic.setFontUnderline(true);
    c.insertText(QStringLiteral(" α日本😀"), italic);
    c.insertBlock(left);  // an empty line
    c.insertBlock(left);
    QTextCharFormat fixed = body;
    fixed.setFontFamilies({QStringLiteral("Courier New")});
    c.insertText(QStringLiteral("Факторы:\tA\tB") + QChar(QChar::LineSeparator) +
                     QStringLiteral("Стены:\t5\t7"),
                 fixed);

    const QByteArray rtfData = rtf::writeRtf(doc);
    // Only ASCII in the file; Cyrillic as \'xx, the rest as \uN.
    for (char ch : rtfData) ASSERT_LT(static_cast<unsigned char>(ch), 0x80);
    EXPECT_TRUE(rtfData.contains("\\'d4\\'c8\\'ce"));  // ФИО
    EXPECT_TRUE(rtfData.contains("\\u945?"));          // α
    EXPECT_TRUE(rtfData.contains("\\u-10179?"));       // first half of 😀

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.doc"));
    QString error;
    ASSERT_TRUE(rtf::saveRtfFile(doc, path, &error)) << error.toStdString();
    QTextDocument back;
    ASSERT_TRUE(rtf::loadRtfFile(path, &back));
    EXPECT_EQ(runs(back), runs(doc));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(back.lastBlock().begin().fragment().charFormat().fontFamilies().toStringList().value(0),
              QStringLiteral("Courier New"));
    EXPECT_FALSE(rtf::saveRtfFile(doc, dir.filePath(QStringLiteral("no/dir/x.doc")), &error));
}
