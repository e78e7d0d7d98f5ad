/*
 * Feeds RTF strings to the reader and checks the QTextDocument it fills: text, run formats,
 * paragraph layout, tables, pictures and numbering. One test builds a document, writes it as RTF
 * and reads it back. Many cases are a short body set between a long word-processor header, kHead,
 * and a closing brace, so font and colour numbers in those bodies refer to the header's tables.
 * The helpers build table source in pieces, or pull cell text, alignments and fragment formats out
 * of the loaded document. A shared fixture creates the QGuiApplication before the first test runs.
 */
#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextTable>
#include <QUrl>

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
    // Invalid when the run sets no foreground, which differs from an explicit black.
    QColor color;
    // Used by runs() to decide on joining and by EXPECT_EQ on whole paragraphs. The exact
    // comparison of sizes works because half-point values are exact in a double.
    bool operator==(const TextRun& o) const {
        return text == o.text && bold == o.bold && italic == o.italic &&
               underline == o.underline && size == o.size && color == o.color;
    }
};

// Found by GoogleTest when it prints a failed comparison. An invalid colour prints as #000000, the
// same as black, so two runs that look alike here may still differ in that.
std::ostream& operator<<(std::ostream& os, const TextRun& r) {
    return os << '"' << r.text.toStdString() << "\" b" << r.bold << " i" << r.italic << " u"
              << r.underline << " " << r.size << "pt " << r.color.name().toStdString();
}

// Runs of each paragraph; neighbouring fragments of equal format are joined.
QList<QList<TextRun>> runs(const QTextDocument& doc) {
    QList<QList<TextRun>> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        // A block without fragments leaves this empty but still adds it to the result, so blank
        // paragraphs count in comparisons.
        QList<TextRun> line;
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            TextRun r{it.fragment().text(), f.fontWeight() >= QFont::Bold, f.fontItalic(),
                  f.fontUnderline(), f.fontPointSize(),
                  f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color() : QColor()};
            if (!line.isEmpty()) {
                // A copy of the previous run that takes on the new run's text, so that == compares
                // the formats alone. If they match, the text is added to the run already in the
                // list.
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

// Gives the tests the QGuiApplication that Qt's font handling needs.
class RtfTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. An existing application is kept, as Qt allows
    // one at a time. QGuiApplication holds a reference to argc, so argc is static to outlive this
    // function.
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
    // Two \par words give two paragraphs: the last one ends its paragraph and does not open an
    // empty third.
    const auto got = runs(doc);
    ASSERT_EQ(got.size(), 2);
    // \fs28 counts half points and so gives 14 pt. With no \cf in force the run has no foreground
    // at all, hence the empty colour.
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
    // The name comes from the font table entry that \f0 selects, without the semicolon that ends
    // the entry.
    EXPECT_EQ(doc.begin().charFormat().fontFamilies().toStringList().value(0),
              QStringLiteral("Times New Roman"));
}

TEST_F(RtfTest, UnicodeEscapesSkipTheirStandIns) {
    // The three bytes after \bin3 are raw data, so the braces among them must not open or close
    // groups. The charset of the current font goes before the document's code page: byte 9a is š
    // in the font with charset 238, but would be љ in code page 1251.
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
        {"{\\rtf1 {\\*\\unknown hidden}{\\pict\\wmetafile8 0102ff}shown}", "\uFFFCshown"},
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
        // toRawText keeps the no-break space as it is; toPlainText would turn it into an ordinary
        // space and hide a mistake in \~.
        EXPECT_EQ(doc.toRawText(), QString::fromUtf8(c.text)) << c.rtf;
    }
}

// A refused load must leave the document as it was, so its text is checked again after each
// attempt. The last string has the right keyword but lacks the opening brace.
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
    // The block format is passed explicitly, since a plain insertBlock() would carry the centring
    // over from the title.
    c.insertBlock(left);
    // Holds the three characters that RTF needs escaped, next to Cyrillic letters that have codes
    // in page 1251.
    c.insertText(QStringLiteral(" ФИО: Иванов {Иван} \\ Ёж"), body);
    QTextCharFormat italic = body;
    italic.setFontItalic(true);
    italic.setFontUnderline(true);
    c.insertText(QStringLiteral(" α日本😀"), italic);
    c.insertBlock(left);  // an empty line
    c.insertBlock(left);
    QTextCharFormat fixed = body;
    // A family other than the document's default, so the writer has to add a second font table
    // entry and refer to it.
    fixed.setFontFamilies({QStringLiteral("Courier New")});
    c.insertText(QStringLiteral("Факторы:\tA\tB") + QChar(QChar::LineSeparator) +
                     QStringLiteral("Стены:\t5\t7"),
                 fixed);

    // Checked as bytes first: a writer and reader that share the same mistake would still pass the
    // comparison of documents further down.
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
    // Compares text, weight, slant, underline, size and colour of each paragraph, including the
    // empty one. Font families and alignment are not part of a TextRun and are checked separately
    // below.
    EXPECT_EQ(runs(back), runs(doc));
    EXPECT_EQ(back.toPlainText(), doc.toPlainText());
    EXPECT_EQ(back.begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(back.lastBlock().begin().fragment().charFormat().fontFamilies().toStringList().value(0),
              QStringLiteral("Courier New"));
    // The directory does not exist, so opening the file fails and the function has to return
    // false.
    EXPECT_FALSE(rtf::saveRtfFile(doc, dir.filePath(QStringLiteral("no/dir/x.doc")), &error));
}

namespace {

// The start of a file as word processors write it: font table with a symbol font, colours,
// stylesheet, list tables, revision ids and document properties, none of which is shown.
const QByteArray kHead =
    "{\\rtf1\\adeflang1025\\ansi\\ansicpg1251\\uc1\\adeff0\\deff0\\stshfdbch0\\stshfloch0"
    "\\stshfhich0\\stshfbi0\\deflang1049\\deflangfe1049\\themelang1049"
    "{\\fonttbl{\\f0\\fbidi \\froman\\fcharset204\\fprq2{\\*\\panose 02020603050405020304}Times New "
    "Roman;}{\\f3\\fbidi \\froman\\fcharset2\\fprq2{\\*\\panose 05050102010706020507}Symbol;}"
    "{\\f10\\fbidi \\fnil\\fcharset2\\fprq2{\\*\\panose 05000000000000000000}Wingdings;}"
    "{\\f37\\fbidi \\fswiss\\fcharset204\\fprq2 Calibri;}}\r\n"
    "{\\colortbl;\\red0\\green0\\blue0;\\red0\\green0\\blue255;\\red255\\green0\\blue0;}\r\n"
    "{\\*\\defchp \\fs22\\lang1049\\langfe1033}{\\*\\defpap \\ql \\li0\\ri0\\sa200\\sl276\\slmult1}"
    "{\\stylesheet{\\ql \\li0\\ri0\\sa200\\sl276\\slmult1\\widctlpar\\wrapdefault\\aspalpha\\aspnum"
    "\\faauto\\adjustright\\rin0\\lin0\\itap0 \\rtlch\\fcs1 \\af0\\afs22\\alang1025 \\ltrch\\fcs0 "
    "\\fs22\\lang1049\\langfe1033\\cgrid\\langnp1049\\langfenp1033 \\snext0 \\sqformat \\spriority0 "
    "Normal;}{\\*\\cs10 \\additive \\ssemihidden Default Paragraph Font;}{\\*\\ts11\\tsrowd"
    "\\trftsWidthB3\\trpaddl108\\trpaddr108 \\snext11 \\ssemihidden Normal Table;}}\r\n"
    "{\\*\\listtable{\\list\\listtemplateid-1\\listhybrid{\\listlevel\\levelnfc23\\levelnfcn23"
    "\\leveljc0\\leveljcn0\\levelfollow0\\levelstartat1\\levelspace0\\levelindent0{\\leveltext"
    "\\leveltemplateid68747265\\'01\\u-3913 ?;}{\\levelnumbers;}\\f3\\fbias0 \\fi-360\\li720\\lin720 }"
    "{\\listname ;}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\listoverridecount0"
    "\\ls1}}\r\n"
    "{\\*\\rsidtbl \\rsid1\\rsid2}{\\*\\generator Writer 1.0;}{\\info{\\title Instr}{\\author A}}"
    "\\paperw11906\\paperh16838\\margl1701\\margr850\\margt1134\\margb1134 \\ltrsect\\widowctrl"
    "\\ftnbj\\sectd \\ltrsect\\linex0\\sectdefaultcl\\sftnbj \r\n";

// A paragraph inside a table, as written: its properties, then a run of its own.
QByteArray cellPara(const char* props, const char* text) {
    // \pard and \plain reset what the cell before left behind, so props such as \qc hold from here
    // on. The braces round the run keep formats given in text, such as \b, from leaking out. The
    // caller adds the \cell or \par that ends the paragraph.
    return QByteArray("\\pard\\plain \\ltrpar") + props +
           "\\li0\\ri0\\widctlpar\\intbl\\wrapdefault\\aspalpha\\aspnum\\faauto\\adjustright\\rin0"
           "\\lin0 \\rtlch\\fcs1 \\af0\\afs22\\alang1025 \\ltrch\\fcs0 \\fs22\\lang1049\\langfe1033"
           "\\cgrid\\langnp1049\\langfenp1033 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid2 " +
           text + "}";
}

// Cell properties belong in front of the \cellx that completes the cell's definition, so rowDefs
// puts this string before each entry, and each entry ends in its \cellx.
const char kBorders[] =
    "\\clvertalt\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 \\clbrdrb\\brdrs\\brdrw10 "
    "\\clbrdrr\\brdrs\\brdrw10 \\cltxlrtb\\clftsWidth3";

// Each entry holds a cell's merge words, its width and its right edge. Edges are measured from the
// margin, and the row starts at \trleft-108, so a first cell ending at 1892 is 1892 + 108 = 2000
// twips wide.
QByteArray rowDefs(int row, const QList<QByteArray>& cells) {
    QByteArray r = "\\trowd \\irow" + QByteArray::number(row) + "\\irowband" +
                   QByteArray::number(row) +
                   "\\ltrrow\\ts11\\trgaph108\\trleft-108\\trbrdrt\\brdrs\\brdrw10 \\trbrdrl"
                   "\\brdrs\\brdrw10 \\trbrdrb\\brdrs\\brdrw10 \\trbrdrr\\brdrs\\brdrw10 "
                   "\\trftsWidth1\\trpaddl108\\trpaddr108\\tblrsid2\\tbllkhdrrows\\tblind0";
    for (const QByteArray& c : cells) r += kBorders + c;
    return r;
}

// The row's end as written: its properties again inside the group that holds \row.
QByteArray rowEnd(int row, const QList<QByteArray>& cells) {
    // The same definitions have already come before the cells. \trowd starts the list afresh, so
    // reading them a second time must replace the first list and not double the columns.
    return "\\pard\\plain \\ltrpar\\ql \\li0\\ri0\\widctlpar\\intbl\\wrapdefault\\aspalpha\\aspnum"
           "\\faauto\\adjustright\\rin0\\lin0 {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid2 " +
           rowDefs(row, cells) + "\\row }";
}

QList<QTextTable*> tables(const QTextDocument& doc) {
    QList<QTextTable*> out;
    // Looks at direct children of the root frame, so a table nested in another table's cell would
    // not be returned.
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) out << t;
    return out;
}

// A cell's paragraphs, one a line.
QString cellText(QTextTable* t, int row, int col) {
    const QTextTableCell cell = t->cellAt(row, col);
    // Selects from the first to the last position in the cell. The selection's plain text turns
    // the breaks between paragraphs into newlines, which is why expected texts are written as
    // "B\nB2".
    QTextCursor c = cell.firstCursorPosition();
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selection().toPlainText();
}

// The paragraphs outside tables.
QStringList bodyParagraphs(const QTextDocument& doc) {
    // Includes empty paragraphs, so a test that compares the whole list also notices a stray blank
    // line beside a table.
    QStringList out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (!QTextCursor(b).currentTable()) out << b.text();
    return out;
}

// Masks out the vertical flags so that the result can be compared with a single horizontal value.
Qt::Alignment alignment(const QTextBlock& b) {
    return b.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
}

// The format of the first fragment holding text.
QTextCharFormat formatOf(const QTextDocument& doc, const QString& text) {
    // Matches part of a fragment and stops at the first hit, so the text searched for should not
    // occur earlier in the document with another format.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().text().contains(text)) return it.fragment().charFormat();
    // Marks the test as failed but lets it go on with an empty format.
    ADD_FAILURE() << "no fragment holds " << text.toStdString();
    return {};
}

QByteArray imageBytes(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// Width and height differ, so a reader that swapped them would be noticed.
QImage solid(QColor colour) {
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

}  // namespace

TEST_F(RtfTest, TableCellsKeepTheirParagraphsAndAlignment) {
    QTextDocument doc;
    ASSERT_TRUE(rtf::loadRtf(
        "{\\rtf1\\ansi\\ansicpg1251 \\trowd\\cellx2000\\cellx4000\\pard\\intbl\\qc A\\cell\\pard"
        "\\intbl\\ql B\\par B2\\cell\\row}",
        &doc));
    const auto t = tables(doc);
    ASSERT_EQ(t.size(), 1);
    ASSERT_EQ(t[0]->rows(), 1);
    ASSERT_EQ(t[0]->columns(), 2);
    EXPECT_EQ(cellText(t[0], 0, 0), u"A"_qs);
    // \par inside a cell starts another paragraph there; \cell ends the last one and adds no empty
    // line.
    EXPECT_EQ(cellText(t[0], 0, 1), u"B\nB2"_qs);
    EXPECT_EQ(alignment(t[0]->cellAt(0, 0).firstCursorPosition().block()), Qt::AlignHCenter);
    const QTextBlock b = t[0]->cellAt(0, 1).firstCursorPosition().block();
    EXPECT_EQ(alignment(b), Qt::AlignLeft);
    // B2 follows a \par without a new \pard, so it keeps the \ql of the paragraph before it.
    EXPECT_EQ(alignment(b.next()), Qt::AlignLeft);
    // Empty paragraphs around the table are tolerated here, but no cell text may end up outside
    // it.
    for (const QString& p : bodyParagraphs(doc)) EXPECT_TRUE(p.isEmpty()) << p.toStdString();
    // \cellx gives right edges, so the second column is 4000 - 2000 = 2000 twips wide, and 2000 /
    // 15 is about 133.3 pixels.
    const auto widths = t[0]->format().columnWidthConstraints();
    ASSERT_EQ(widths.size(), 2);
    EXPECT_DOUBLE_EQ(widths[0].rawValue(), 2000 / 15.0);
    EXPECT_DOUBLE_EQ(widths[1].rawValue(), 2000 / 15.0);
    EXPECT_EQ(t[0]->format().border(), 0);  // the file gives no borders
}

TEST_F(RtfTest, TablesWithMergedCellsOnAGridWithBorders) {
    // Row 0: a heading merged over three cells. Row 1: a cell merged down into row 2, a cell of
    // two paragraphs, a centred cell. Row 2: the merged cell, and one cell as wide as two.
    const QList<QByteArray> row0{"\\clmgf\\clwWidth2000\\cellx1892 ", "\\clmrg\\clwWidth2000\\cellx3892 ",
                                 "\\clmrg\\clwWidth2000\\cellx5892 "};
    // \clvmgf opens a vertical merge and \clvmrg in the next row continues it; \clmgf and \clmrg
    // do the same across a row.
    const QList<QByteArray> row1{"\\clvmgf\\clwWidth2000\\cellx1892 ", "\\clwWidth2000\\cellx3892 ",
                                 "\\clwWidth2000\\cellx5892 "};
    // The second cell ends at 5892 with no edge at 3892, where the rows above have one. It
    // therefore has to span two grid columns without any merge word.
    const QList<QByteArray> row2{"\\clvmrg\\clwWidth2000\\cellx1892 ", "\\clwWidth4000\\cellx5892 "};
    // Cells swallowed by a merge still have their empty paragraph and \cell in the source, one for
    // each definition. A reader that skipped them would put the following texts into the wrong
    // cells.
    const QByteArray data =
        kHead + "\\pard\\plain \\ltrpar\\qc {\\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\insrsid1 "
                "\\'cf\\'e5\\'f0\\'e5\\'e4}\\par " +
        rowDefs(0, row0) + cellPara("\\qc", "\\b \\'c7\\'e0\\'e3\\'ee\\'eb\\'ee\\'e2\\'ee\\'ea") +
        "\\cell " + cellPara("\\ql", "") + "\\cell " + cellPara("\\ql", "") + "\\cell " +
        rowEnd(0, row0) + rowDefs(1, row1) +
        cellPara("\\ql", "\\'c2\\'e5\\'f0\\'f2\\'e8\\'ea\\'e0\\'eb\\'fc\\'ed\\'ee") + "\\cell " +
        cellPara("\\ql", "\\'c4\\'e2\\'e0") + "\\par " + cellPara("\\qr", "\\'e0\\'e1\\'e7\\'e0\\'f6\\'e0") +
        "\\cell " + cellPara("\\qc", "x") + "\\cell " + rowEnd(1, row1) + rowDefs(2, row2) +
        cellPara("\\ql", "") + "\\cell " + cellPara("\\ql", "\\'d8\\'e8\\'f0\\'ee\\'ea\\'e0\\'ff") +
        "\\cell " + rowEnd(2, row2) +
        "\\pard\\plain \\ltrpar\\ql {\\insrsid1 \\'cf\\'ee\\'f1\\'eb\\'e5}\\par }";
    QTextDocument doc;
    ASSERT_TRUE(rtf::loadRtf(data, &doc));
    // The exact list shows that the table brings no blank paragraph of its own into the text
    // before or after it.
    EXPECT_EQ(bodyParagraphs(doc), (QStringList{u"Перед"_qs, u"После"_qs}));
    const auto t = tables(doc);
    ASSERT_EQ(t.size(), 1);
    ASSERT_EQ(t[0]->rows(), 3);
    ASSERT_EQ(t[0]->columns(), 3);
    // The borders come from kBorders in the cell definitions; a table without them is expected to
    // have a border of 0.
    EXPECT_GT(t[0]->format().border(), 0);

    // Lists the top-left cell of every merged area. The spans cover the grid: 3 in the first row,
    // 2 + 1 + 1 in the second with one reaching down, and 2 in the third.
    const struct {
        int row, col, rowSpan, colSpan;
        const char* text;
    } cells[] = {
        {0, 0, 1, 3, "Заголовок"},     {1, 0, 2, 1, "Вертикально"}, {1, 1, 1, 1, "Два\nабзаца"},
        {1, 2, 1, 1, "x"},             {2, 1, 1, 2, "Широкая"},
    };
    for (const auto& c : cells) {
        // For any position inside a merged area cellAt returns the whole cell, so comparing its
        // row and column as well proves that the area starts exactly here.
        const QTextTableCell cell = t[0]->cellAt(c.row, c.col);
        EXPECT_EQ(cell.row(), c.row) << c.text;
        EXPECT_EQ(cell.column(), c.col) << c.text;
        EXPECT_EQ(cell.rowSpan(), c.rowSpan) << c.text;
        EXPECT_EQ(cell.columnSpan(), c.colSpan) << c.text;
        EXPECT_EQ(cellText(t[0], c.row, c.col), QString::fromUtf8(c.text));
    }
    EXPECT_EQ(formatOf(doc, u"Заголовок"_qs).fontWeight(), QFont::Bold);
    // Both paragraphs are in one cell but were written with \ql and \qr, so alignment has to be
    // kept by paragraph and not by cell.
    const QTextBlock two = t[0]->cellAt(1, 1).firstCursorPosition().block();
    EXPECT_EQ(alignment(two), Qt::AlignLeft);
    EXPECT_EQ(alignment(two.next()), Qt::AlignRight);
    EXPECT_EQ(alignment(t[0]->cellAt(1, 2).firstCursorPosition().block()), Qt::AlignHCenter);
    EXPECT_EQ(alignment(t[0]->cellAt(0, 0).firstCursorPosition().block()), Qt::AlignHCenter);
}

// Compares plain text, numbers and bullets included. \pnstart3 with small Roman numerals gives
// (iii) and (iv), and \pnstart26 with capital letters gives Z and then AA. \pard ends such
// numbering, as paragraph c shows. A \pnlvlcont paragraph gets no number but does not break the
// count, so the item after it is 2.
TEST_F(RtfTest, WhatASubjectSeesOfFieldsHiddenTextSymbolsListsAndNotes) {
    const struct {
        QByteArray body;
        const char* text;
    } cases[] = {
        // Field results are shown, their instructions and unknown optional groups are not.
        {"{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\*\\fldrslt \\'f1\\'e0\\'e9\\'f2}}", "сайт"},
        {"{\\field\\flddirty{\\*\\fldinst {\\rtlch\\fcs1 \\ltrch\\fcs0 HYPERLINK \"http://x\" }}"
         "{\\fldrslt {\\rtlch\\fcs1 \\ltrch\\fcs0 \\cs15\\ul\\cf2\\insrsid1 link}}}",
         "link"},
        {"{\\field{\\*\\fldinst { DATE \\\\@ \"dd.MM.yyyy\" }}{\\fldrslt {01.02.2026}}} ok",
         "01.02.2026 ok"},
        {"a{\\*\\unknowndest {b}c}d{\\*\\bkmkstart x}e\\par", "ade"},
        // Hidden text is for the psychologist.
        {"\\'c2\\'e8\\'e4\\'ed\\'ee{\\v \\'d1\\'ea\\'f0\\'fb\\'f2\\'ee}", "Видно"},
        {"a\\v b{\\b c}\\v0 d", "ad"},
        // Bullets of the symbol fonts, as \uN and as bytes.
        {"\\u61589?\\u-3913?\\u61623?\\u61551?\\u61607?\\u61485?x", "•••◦▪–x"},
        {"{\\f3 \\'b7\\'a7}{\\f10 \\'a7}", "•♣▪"},
        // Footnote marks are numbered; the notes follow the text, numbered as their marks.
        {"a\\chftn {\\footnote \\pard {\\chftn} one}b{\\super \\chftn }{\\footnote {\\chftn} two}",
         "a1b2\n\n1 one\n2 two"},
        // Old-style numbering: made from \pn, or shown from \pntext when written, not both.
        {"{\\*\\pn\\pnlvlbody\\pndec\\pnstart1{\\pntxta .}}\\'ce\\'e4\\'e8\\'ed\\par "
         "\\'c4\\'e2\\'e0\\par",
         "1.\tОдин\n2.\tДва"},
        {"{\\pntext\\pard\\plain\\f0 1.\\tab}\\pard\\plain \\fi-360\\li720{\\*\\pn \\pnlvlbody"
         "\\ilvl0\\ls1\\pnrnot0\\pndec\\pnstart1\\pnindent360\\pnhang {\\pntxta .}}A\\par "
         "{\\pntext\\pard\\plain\\f0 2.\\tab}B\\par",
         "1.\tA\n2.\tB"},
        {"\\pard{\\*\\pn\\pnlvlbody\\pnlcrm\\pnstart3{\\pntxtb (}{\\pntxta )}}a\\par b\\par"
         "\\pard c\\par\\pard{\\*\\pn\\pnlvlbody\\pnucltr\\pnstart26}d\\par e\\par",
         "(iii)\ta\n(iv)\tb\nc\nZ\td\nAA\te"},
        {"\\pard{\\*\\pn\\pnlvlblt\\pnf3\\pnindent360{\\pntxtb\\'b7}}x\\par", "•\tx"},
        {"\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}a\\par\\pard{\\*\\pn\\pnlvlcont}more\\par"
         "\\pard{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}b\\par",
         "1.\ta\nmore\n2.\tb"},
        // Lists from the list table show their \listtext; one holding only a tab is dropped.
        {"{\\listtext\\pard\\plain\\ltrpar \\rtlch\\fcs1 \\af0 \\ltrch\\fcs0 \\f3\\fs22\\insrsid1 "
         "\\loch\\af3\\dbch\\af0\\hich\\f3 \\'b7\\tab}\\pard\\plain \\ltrpar\\ql \\fi-360\\li720"
         "\\ri0\\widctlpar\\jclisttab\\tx720\\wrapdefault\\ls1\\adjustright\\rin0\\lin720\\itap0 "
         "{\\insrsid1 one}\\par {\\listtext\\pard\\plain\\f3 \\'b7\\tab}two\\par",
         "•\tone\n•\ttwo"},
        {"{\\listtext\\pard\\plain \\tab}\\pard\\plain \\qc\\ls2 \\'c7\\'e0\\'e3\\'ee\\'eb\\par", "Загол"},
        {"{\\listtext\\pard\\plain 1.\\tab}\\pard\\ls3\\par", "1.\t"},  // empty item keeps its number
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        // The body goes inside the group that kHead opens, and the brace added here closes it.
        ASSERT_TRUE(rtf::loadRtf(kHead + c.body + "}", &doc)) << c.body.constData();
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text)) << c.body.constData();
    }
}

TEST_F(RtfTest, SuperscriptSubscriptAndCapitals) {
    QTextDocument doc;
    ASSERT_TRUE(rtf::loadRtf(kHead + "\\'ec{\\super 2} H{\\sub 2}O \\super 3\\nosupersub 4 "
                                     "{\\caps caps}{\\scaps small}\\par}",
                             &doc));
    // The text stays in lower case, since capitals are a property of the format. The space after
    // \nosupersub only ends that word, so 3 and 4 stand together.
    EXPECT_EQ(doc.toPlainText(), u"м2 H2O 34 capssmall"_qs);
    // Each text is looked up by its first occurrence. "2" finds the superscript after м, so the
    // subscript in H2O needs a check by position.
    const struct {
        QString text;
        QTextCharFormat::VerticalAlignment vertical;
        QFont::Capitalization caps;
    } runs[] = {
        {u"м"_qs, QTextCharFormat::AlignNormal, QFont::MixedCase},
        {u"2"_qs, QTextCharFormat::AlignSuperScript, QFont::MixedCase},
        {u"O"_qs, QTextCharFormat::AlignNormal, QFont::MixedCase},
        {u"3"_qs, QTextCharFormat::AlignSuperScript, QFont::MixedCase},
        {u"4"_qs, QTextCharFormat::AlignNormal, QFont::MixedCase},
        {u"caps"_qs, QTextCharFormat::AlignNormal, QFont::AllUppercase},
        {u"small"_qs, QTextCharFormat::AlignNormal, QFont::SmallCaps},
    };
    for (const auto& r : runs) {
        const QTextCharFormat f = formatOf(doc, r.text);
        EXPECT_EQ(f.verticalAlignment(), r.vertical) << r.text.toStdString();
        EXPECT_EQ(f.fontCapitalization(), r.caps) << r.text.toStdString();
    }
    // The subscript of H2O: the character after "H".
    QTextCursor sub(&doc);
    // charFormat() describes the character before the cursor. H2O starts at index 3, so position 5
    // lies just after its "2".
    sub.setPosition(doc.toPlainText().indexOf(u"H2O"_qs) + 2);
    EXPECT_EQ(sub.charFormat().verticalAlignment(), QTextCharFormat::AlignSubScript);
}

TEST_F(RtfTest, TabStopsLeadersAndHangingIndents) {
    QTextDocument doc;
    // \tqr and \tldot describe the stop set by the next \tx, so they must not affect stops that
    // follow it.
    ASSERT_TRUE(rtf::loadRtf(
        kHead + "\\pard\\plain \\ql\\tqr\\tldot\\tx5000 Name\\tab 12\\par"
                "\\pard\\plain \\fi-360\\li720\\tx2880\\tqc\\tx4320 a\\tab b\\tab c\\tab d\\par"
                "\\pard\\plain \\fi-360\\li720\\jclisttab\\tx720 1.\\tab x\\par}",
        &doc));
    const QTextBlock first = doc.begin();
    ASSERT_EQ(first.blockFormat().tabPositions().size(), 1);
    EXPECT_EQ(first.blockFormat().tabPositions()[0].type, QTextOption::RightTab);
    EXPECT_DOUBLE_EQ(first.blockFormat().tabPositions()[0].position, 5000 / 15.0);
    // The leader is shown as a dotted underline on the tab character alone; the words on both
    // sides must stay without it.
    EXPECT_EQ(formatOf(doc, u"\t"_qs).underlineStyle(), QTextCharFormat::DotLine);
    EXPECT_EQ(formatOf(doc, u"Name"_qs).underlineStyle(), QTextCharFormat::NoUnderline);
    EXPECT_EQ(formatOf(doc, u"12"_qs).underlineStyle(), QTextCharFormat::NoUnderline);

    // Stops count from the first line's start: the hanging indent's own at the left indent.
    const QTextBlockFormat hanging = first.next().blockFormat();
    // 720 twips are 48 pixels and -360 are -24, so the first line starts 24 pixels in from the
    // text edge.
    EXPECT_DOUBLE_EQ(hanging.leftMargin(), 720 / 15.0);
    EXPECT_DOUBLE_EQ(hanging.textIndent(), -360 / 15.0);
    const auto tabs = hanging.tabPositions();
    // The two \tx stops plus the one that the hanging indent brings with it.
    ASSERT_EQ(tabs.size(), 3);
    // The first line starts at 720 - 360 = 360 twips. The left indent is 360 further on, or 24
    // pixels; the stop at 2880 becomes 2520, or 168 pixels, and the one at 4320 becomes 3960, or
    // 264.
    EXPECT_DOUBLE_EQ(tabs[0].position, 360 / 15.0);
    EXPECT_DOUBLE_EQ(tabs[1].position, (2880 - 360) / 15.0);
    EXPECT_DOUBLE_EQ(tabs[2].position, (4320 - 360) / 15.0);
    EXPECT_EQ(tabs[2].type, QTextOption::CenterTab);
    EXPECT_EQ(first.next().text(), u"a\tb\tc\td"_qs);
    // A list's stop at its indent is the hanging indent's own, not a second one.
    const auto list = first.next().next().blockFormat().tabPositions();
    ASSERT_EQ(list.size(), 1);
    EXPECT_DOUBLE_EQ(list[0].position, 360 / 15.0);
}

TEST_F(RtfTest, PicturesAreShownAtTheirSize) {
    const QImage red = solid(Qt::red);
    // \pict carries its data as hex digits. shapePicture breaks them with a line end after 60
    // digits, which the reader has to pass over.
    const QByteArray png = imageBytes(red, "PNG").toHex();
    const QByteArray jpeg = imageBytes(red, "JPEG").toHex();
    // As written: the picture for new readers, a metafile for old ones.
    const QByteArray shapePicture =
        "{\\*\\shppict{\\pict{\\*\\picprop\\shplid1025{\\sp{\\sn shapeType}{\\sv 75}}}\\picscalex100"
        "\\picscaley100\\piccropl0\\piccropr0\\piccropt0\\piccropb0\\picw106\\pich79\\picwgoal600"
        "\\pichgoal450\\pngblip\\bliptag-1{\\*\\blipuid 00ff}\r\n" +
        png.left(60) + "\r\n" + png.mid(60) +
        "}}{\\nonshppict{\\pict\\picscalex100\\picscaley100\\picw106\\pich79\\picwgoal600\\pichgoal450"
        "\\wmetafile8 010009000003}}";
    // Goal sizes are in twips: 600 x 450 gives 40 x 30 pixels, and scales of 50 and 200 percent
    // turn that into 20 x 60. The \bin case gives no goal size and falls back on the image's own 4
    // x 3 pixels. In the first case the \nonshppict copy must not appear as a second picture.
    const struct {
        QByteArray picture;
        double width, height;  // 0: no picture
    } cases[] = {
        {shapePicture, 40, 30},
        {"{\\pict\\jpegblip\\picwgoal600\\pichgoal450\\picscalex50\\picscaley200 " + jpeg + "}", 20, 60},
        {"{\\pict\\pngblip\\bin" + QByteArray::number(imageBytes(red, "PNG").size()) + " " +
             imageBytes(red, "PNG") + "}",
         4, 3},
        {"{\\pict\\pngblip 0badc0de}", 0, 0},                     // not a picture
        {"{\\v {\\pict\\pngblip " + png + "}}", 0, 0},             // hidden
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(rtf::loadRtf(kHead + "\\'c4\\'ee" + c.picture + "\\'cf\\'ee\\'f1\\'eb\\'e5\\par}", &doc));
        const QString text = doc.toPlainText();
        // The surrounding words must close up, with no placeholder character left between them.
        if (c.width == 0) {
            EXPECT_EQ(text, u"ДоПосле"_qs) << c.picture.left(40).constData();
            continue;
        }
        // One replacement character means one picture, at the place in the text where the group
        // stood.
        ASSERT_EQ(text, u"До"_qs + QChar(QChar::ObjectReplacementCharacter) + u"После"_qs);
        const QTextImageFormat f = formatOf(doc, QString(QChar(QChar::ObjectReplacementCharacter)))
                                       .toImageFormat();
        EXPECT_DOUBLE_EQ(f.width(), c.width);
        EXPECT_DOUBLE_EQ(f.height(), c.height);
        // The format carries just a name and a display size; the pixels are a resource of the
        // document under that name.
        const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        // The stored image keeps its own 4 x 3 pixels, so scaling is left to the width and height
        // in the format.
        ASSERT_EQ(shown.size(), red.size());
        // JPEG is lossy and may shift the colour a little, so limits are used instead of an exact
        // red.
        EXPECT_GT(qRed(shown.pixel(1, 1)), 200);
        EXPECT_LT(qGreen(shown.pixel(1, 1)), 60);
    }

    // A picture in a table cell.
    QTextDocument doc;
    ASSERT_TRUE(rtf::loadRtf(kHead + "\\trowd\\cellx3000\\cellx6000\\pard\\intbl {\\pict\\pngblip " +
                                 png + "}\\cell\\pard\\intbl b\\cell\\row\\pard after\\par}",
                             &doc));
    const auto t = tables(doc);
    ASSERT_EQ(t.size(), 1);
    // The picture has to be the first fragment of the cell's first paragraph, not something placed
    // before the table.
    const QTextCharFormat f =
        t[0]->cellAt(0, 0).firstCursorPosition().block().begin().fragment().charFormat();
    ASSERT_TRUE(f.isImageFormat());
    EXPECT_FALSE(doc.resource(QTextDocument::ImageResource, QUrl(f.toImageFormat().name())).isNull());
    EXPECT_EQ(bodyParagraphs(doc).last(), u"after"_qs);
}

// Damaged input that starts like RTF still loads, with as much of its text as possible. The cases
// include tables with too few, too many or falling cell edges, merges that continue nothing, and
// files that break off inside a group or picture.
TEST_F(RtfTest, BadFilesShowWhatCanBeRead) {
    // A reader that called itself for every opening brace could run out of stack at 200000 levels.
    const QByteArray deep = QByteArray(200000, '{') + "deep" + QByteArray(200000, '}');
    const struct {
        QByteArray rtf;
        // Words that have to turn up somewhere in the text; their order and layout are left open.
        // With an empty list the case checks that loading returns true and comes to an end.
        QStringList words;
    } cases[] = {
        {"{\\rtf1 " + deep + " end}", {"deep", "end"}},
        {"{\\rtf1 " + QByteArray(1000, '}') + "x", {}},
        {"{\\rtf1 a\\cell b\\cell\\row c\\par}", {"a", "b", "c"}},               // no row properties
        {"{\\rtf1 \\trowd\\cellx1000\\intbl a\\cell b\\cell c\\cell\\row}", {"a", "b", "c"}},
        {"{\\rtf1 \\trowd\\clvmrg\\cellx1000\\clmrg\\cellx2000\\intbl a\\cell b\\cell\\row}", {"a", "b"}},
        {"{\\rtf1 \\trowd" + QByteArray("\\cellx9000").repeated(200000) + "\\intbl a\\cell " +
             QByteArray("b\\cell ").repeated(100) + "\\row}",
         {"a", "b"}},
        {"{\\rtf1 \\trowd\\cellx3000\\cellx1000\\cellx-5\\intbl a\\cell b\\cell c\\cell\\row}", {"a", "b", "c"}},
        {"{\\rtf1 \\trowd\\cellx1000\\intbl a\\cell b", {"a", "b"}},               // truncated row
        {"{\\rtf1 \\intbl a\\row\\row\\pard b\\cell\\par c}", {"a", "b", "c"}},
        {"{\\rtf1 \\trowd\\cellx1000\\cellx2000\\intbl a\\cell\\row\\trowd\\clvmrg\\cellx1000"
         "\\clvmrg\\cellx2000\\intbl\\cell\\cell\\row\\pard z}",
         {"a", "z"}},
        {"{\\rtf1 \\trowd\\clvmgf\\cellx2000\\cellx3000\\intbl a\\cell b\\cell\\row\\trowd\\clvmrg"
         "\\cellx1000\\cellx2500\\cellx3000\\intbl\\cell c\\cell d\\cell\\row}",
         {"a", "b", "c", "d"}},                                                   // spans that overlap
        {"{\\rtf1 x{\\pict\\pngblip 89504e470d0a", {"x"}},                         // truncated picture
        {"{\\rtf1 {\\*\\pn\\pnlvlbody\\pndec\\pnstart-5{\\pntxta .}}a\\par", {"a"}},
        {"{\\rtf1 {\\*\\pn\\pnlvlbody\\pnucrm\\pnstart999999999}a\\par b\\par", {"a", "b"}},
        {"{\\rtf1 {\\listtext", {}},
        {"{\\rtf1 \\u", {}},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(rtf::loadRtf(c.rtf, &doc)) << c.rtf.left(60).constData();
        const QString text = doc.toPlainText();
        for (const QString& w : c.words)
            EXPECT_TRUE(text.contains(w)) << c.rtf.left(60).constData() << " lacks " << w.toStdString();
    }
}

// Both \pn groups in the first case say \pnstart1, yet the second item is 2: the start value
// counts for the first item of a run and later ones go on from it.
TEST_F(RtfTest, NumberedStepsFootnotesAndSymbolBulletsAsWordProcessorsWriteThem) {
    const struct {
        QByteArray body;
        const char* text;
    } cases[] = {
        // An empty list text before the paragraph's own \pn: the \pn gives the number.
        {"{\\listtext\\pard\\plain \\tab}\\pard\\plain \\li720\\fi-360\\ls1{\\*\\pn\\pnlvlbody"
         "\\pnstart1\\pndec{\\pntxtb }{\\pntxta .}}\\'d8\\'e0\\'e3\\par "
         "{\\listtext\\pard\\plain \\tab}\\pard\\plain \\li720\\fi-360\\ls1{\\*\\pn\\pnlvlbody"
         "\\pnstart1\\pndec{\\pntxta .}}\\'c5\\'f9\\'b8\\par",
         "1.\tШаг\n2.\tЕщё"},
        // Whole items inside the list text stay items of their own.
        {"{\\listtext\\pard\\plain 1.\\tab one\\par}{\\listtext\\pard\\plain 2.\\tab two\\par}after\\par",
         "1.\tone\n2.\ttwo\nafter"},
        // Notes: one as written with a plain destination, one marked optional; a note of two
        // paragraphs keeps them as lines.
        {"a{\\cs15\\super \\chftn}{\\footnote \\pard\\plain {\\cs15\\super \\chftn} \\'cf\\'e5\\'f0\\'e2"
         "\\'e0\\'ff.}b{\\super\\chftn}{\\*\\footnote\\chftn\\pard\\plain \\'c2\\'f2\\'ee\\'f0\\'e0\\'ff\\par"
         " \\'f1\\'f2\\'f0\\'ee\\'ea\\'e0}c\\par",
         "a1b2c\n\n1 Первая.\n2 Вторая\nстрока"},
        // Symbol-font characters: as \uN, as bytes in the font, unknown ones as a plain bullet.
        {"{\\f3 \\u61623\\'b7\\u61549\\'6d\\'61\\'b3}{\\f10 \\'fc\\'fe\\'d8\\u61692\\'dc\\'41}"
         "\\u61505?\\u61692?",
         "•μα≥✓☑➢✓••✓"},
    };
    for (const auto& c : cases) {
        QTextDocument doc;
        ASSERT_TRUE(rtf::loadRtf(kHead + c.body + "}", &doc)) << c.body.constData();
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf8(c.text)) << c.body.constData();
    }
}

TEST_F(RtfTest, TablesKeepTheirAlignmentShadingBorderColourAndPadding) {
    // %1 is replaced by the row's alignment word. \brdrcf2 and \clcbpat3 count in kHead's colour
    // table, where 2 is blue and 3 is red. \clshdng2000 is in hundredths of a percent, so it means
    // 20 percent and a grey of 255 x 0.8 = 204.
    const QByteArray row =
        "\\trowd\\trgaph70\\trpaddl70\\trpaddr70\\trpaddfl3\\trpaddfr3%1"
        "\\clbrdrt\\brdrs\\brdrw10\\brdrcf2 \\clcbpat3\\cellx1500\\clshdng2000\\cellx3000"
        "\\pard\\intbl \\'ca\\'eb\\'fe\\'f7\\cell\\pard\\intbl 5\\cell\\row\\pard after\\par";
    const struct {
        const char* rowAlign;
        Qt::Alignment expected;
    } cases[] = {{"\\trqc", Qt::AlignHCenter}, {"\\trqr", Qt::AlignRight}, {"", Qt::AlignLeft}};
    for (const auto& c : cases) {
        QTextDocument doc;
        // replace() changes the array in place, so it works on a copy and leaves the pattern for
        // the next case.
        ASSERT_TRUE(rtf::loadRtf(kHead + QByteArray(row).replace("%1", c.rowAlign) + "}", &doc));
        const auto t = tables(doc);
        ASSERT_EQ(t.size(), 1) << c.rowAlign;
        EXPECT_EQ(t[0]->format().alignment() & Qt::AlignHorizontal_Mask, c.expected) << c.rowAlign;
        EXPECT_EQ(t[0]->format().borderBrush().color(), QColor(0, 0, 255));
        const QTextTableCellFormat key = t[0]->cellAt(0, 0).format().toTableCellFormat();
        EXPECT_EQ(key.background().color(), QColor(255, 0, 0));
        // 70 twips on the left and right are 70 / 15, about 4.67 pixels. The row gives no top
        // padding, so that side stays at 0.
        EXPECT_DOUBLE_EQ(key.leftPadding(), 70 / 15.0);
        EXPECT_DOUBLE_EQ(key.rightPadding(), 70 / 15.0);
        EXPECT_DOUBLE_EQ(key.topPadding(), 0);
        // 20 % of black over white.
        EXPECT_EQ(t[0]->cellAt(0, 1).format().toTableCellFormat().background().color(),
                  QColor(204, 204, 204));
        EXPECT_EQ(cellText(t[0], 0, 0), u"Ключ"_qs);
    }
}

TEST_F(RtfTest, PageBreaksLeadersHangingBulletsAndMetafiles) {
    {  // A page break shows as a rule where the next page begins.
        QTextDocument doc;
        // \page stands at the start of a paragraph, so the rule must come between the two texts
        // and leave both unchanged.
        ASSERT_TRUE(rtf::loadRtf(kHead + "one\\par\\page two\\par}", &doc));
        QStringList texts;
        int rules = 0;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            texts << b.text();
            if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
                ++rules;
                // The rule is an empty block of its own, and the policy makes the next block start
                // on a new page when the document is printed.
                EXPECT_EQ(b.blockFormat().pageBreakPolicy(), QTextFormat::PageBreak_AlwaysAfter);
                EXPECT_TRUE(b.text().isEmpty());
            }
        }
        EXPECT_EQ(rules, 1);
        EXPECT_EQ(texts.first(), u"one"_qs);
        EXPECT_EQ(texts.last(), u"two"_qs);
    }
    {  // A tab whose text ran past the first stop takes the leader of the stop it reaches.
        QTextDocument doc;
        ASSERT_TRUE(rtf::loadRtf(
            kHead + "\\pard\\tx300\\tqr\\tldot\\tx6000 \\'c4\\'eb\\'e8\\'ed\\'ed\\'ee\\'e5 "
                    "\\'ed\\'e0\\'e7\\'e2\\'e0\\'ed\\'e8\\'e5\\tab 12\\par"
                    "\\pard\\tx300\\tqr\\tldot\\tx6000 a\\tab b\\tab 7\\par}",
            &doc));
        // Collects the underline style of every tab in reading order. In the first paragraph the
        // text is wider than the stop at 300 twips, or 20 pixels, so its tab goes on to the dotted
        // stop. In the second the "a" ends before that stop, so the first tab has no leader and
        // the next one has dots.
        QList<int> leaders;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                for (const QChar ch : it.fragment().text())
                    if (ch == u'\t') leaders << it.fragment().charFormat().underlineStyle();
        EXPECT_EQ(leaders, (QList<int>{QTextCharFormat::DotLine, QTextCharFormat::NoUnderline,
                                       QTextCharFormat::DotLine}));
    }
    {  // A bullet hanging with no left indent stays inside the text area.
        QTextDocument doc;
        ASSERT_TRUE(rtf::loadRtf(kHead + "\\pard\\fi-360\\li0 \\'b7\\tab x\\par}", &doc));
        const QTextBlockFormat f = doc.begin().blockFormat();
        // With \li0 the first line would start 24 pixels left of the text area. The left margin is
        // raised to 24 to make up for it, while the hanging indent stays at -24.
        EXPECT_DOUBLE_EQ(f.leftMargin() + f.textIndent(), 0);
        EXPECT_DOUBLE_EQ(f.textIndent(), -360 / 15.0);
    }
    // A metafile is not drawn: a placeholder of its size says so, and the text keeps its place.
    const struct {
        QByteArray picture;
        // 600 x 450 twips are 40 x 30 pixels. Without a goal size \picw and \pich count: 2540
        // hundredths of a millimetre are 25.4 mm, one inch or 96 pixels, and 1270 are 48.
        double width, height;
    } metafiles[] = {
        {"{\\pict\\wmetafile8\\picwgoal600\\pichgoal450 0100090000}", 40, 30},
        {"{\\pict\\emfblip\\picw2540\\pich1270 0100}", 96, 48},  // hundredths of a millimetre
    };
    for (const auto& m : metafiles) {
        QTextDocument doc;
        ASSERT_TRUE(rtf::loadRtf(kHead + "a" + m.picture + "b\\par}", &doc));
        ASSERT_EQ(doc.toPlainText(), u"a"_qs + QChar(QChar::ObjectReplacementCharacter) + u"b"_qs);
        const QTextImageFormat f =
            formatOf(doc, QString(QChar(QChar::ObjectReplacementCharacter))).toImageFormat();
        EXPECT_DOUBLE_EQ(f.width(), m.width);
        EXPECT_DOUBLE_EQ(f.height(), m.height);
        const QImage shown = doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
        // Unlike a decoded picture, which keeps its own pixel size, the placeholder image is made
        // at the size it is shown.
        EXPECT_EQ(shown.size(), QSize(int(m.width), int(m.height)));
    }
}
