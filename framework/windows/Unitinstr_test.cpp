/*
 * Checks the naming and time-limit helpers against expected strings, and the instruction window by
 * showing it over real RTF files in a temporary BaseDir. The window tests write the file and set
 * the global test number, suffix and time limit first, then create and show the window and look at
 * its widgets, its document or a grabbed image. SetUp resets the suffix and the limit but not
 * ParamNoTest, so each window test sets that itself.
 */
#include "framework/windows/Unitinstr.h"

#include <gtest/gtest.h>

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollBar>
#include <QTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextFrame>
#include <QTextTable>

#include "framework/core/UnitC0mm0n.h"

using namespace UnitC0mm0n;

TEST(Instruction, FileNames) {
    struct Case {
        int noTest;
        const char* suffix;
        const char* file;
    };
    // Where a suffix is used it goes between the stem and the extension: test 12 with "2" gives
    // ravSpmInstrctn2.rtf. Test 27 shows the other case, where "x" leaves Instr4.rtf unchanged.
    const Case cases[] = {
        {17, "", "Instructions/jandorInstrctn.rtf"},   {3, "", "Instructions/telsorInstrctn.rtf"},
        {12, "2", "Instructions/ravSpmInstrctn2.rtf"}, {23, "", "Instructions/ravCPMInstrctn.rtf"},
        {25, "", "Instructions/ravSpmInstrctn.rtf"},   {27, "x", "Instructions/Instr4.rtf"},
        {29, "", "Instructions/Instr11.rtf"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstructionFileName(c.noTest, QString::fromUtf8(c.suffix)),
                  QString::fromUtf8(c.file));
}

TEST(Instruction, TimeLimitLine) {
    // 1500 seconds are 25 minutes with no remainder, so the seconds are left out but both trailing
    // spaces stay. 1530 leaves 30 seconds and appends them.
    EXPECT_EQ(TimeLimitText(true, 1500), u"На выполнение теста Вам отводится 25 мин  "_qs);
    EXPECT_EQ(TimeLimitText(true, 1530), u"На выполнение теста Вам отводится 25 мин  30 сек"_qs);
    // Less than a minute still shows the minutes, as 0.
    EXPECT_EQ(TimeLimitText(true, 45), u"На выполнение теста Вам отводится 0 мин  45 сек"_qs);
    // Without a limit the seconds passed in play no part in the text.
    EXPECT_EQ(TimeLimitText(false, 1500), u"Время выполнения теста неограничено "_qs);
}

class InstructionWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        BaseDir = dir.path();
        QDir(BaseDir).mkpath(u"Instructions"_qs);
        InstrSuffix.clear();
        TimeLimited = false;
        TimeLimitSec = 0;
    }
    // The window makes BaseDir the current directory, and Windows refuses to remove a current
    // directory. Moving away here lets the destructor of dir, which runs after TearDown, delete
    // the folder.
    void TearDown() override { QDir::setCurrent(QDir::tempPath()); }
    // A failed assertion leaves this helper but not the test that called it. The file is closed on
    // return, so the window reads the complete content.
    void writeInstruction(const QString& name, const QByteArray& rtf) {
        QFile f(BaseDir + u"/Instructions/"_qs + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(rtf);
    }
    QTemporaryDir dir;
};

TEST_F(InstructionWindow, ShowsTheCodePageFileAndClosesOnAnyKey) {
    // "Привет" in code page 1251.
    writeInstruction(u"jandorInstrctn.rtf"_qs,
                     "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par}");
    ParamNoTest = 17;
    TFormInstr w;
    // show, unlike exec, returns at once, so the checks that follow also prove that the text is
    // loaded by the time the window is visible.
    w.show();
    EXPECT_TRUE(w.REditS->isVisible());
    EXPECT_EQ(w.REditS->toPlainText().trimmed(), u"Привет"_qs);
    EXPECT_FALSE(w.strTmlmt->isVisible());
    // Canonical paths are compared because the temporary folder may be reached through a symbolic
    // link.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(BaseDir).canonicalPath());
    QTest::keyClick(w.Edit1, Qt::Key_Space);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(InstructionWindow, TimedTestShowsItsLimitAndAClickCloses) {
    writeInstruction(u"ravCPMInstrctn.rtf"_qs, "{\\rtf1 Text\\par}");
    // A timed test keeps its line in both cases: red with the limit, green when the time is
    // unlimited.
    for (const bool limited : {true, false}) {
        ParamNoTest = 23;
        TimeLimited = limited;
        TimeLimitSec = 1530;
        TFormInstr w;
        w.show();
        ASSERT_TRUE(w.strTmlmt->isVisible());
        EXPECT_EQ(w.strTmlmt->text(), TimeLimitText(limited, 1530));
        EXPECT_EQ(w.strTmlmt->palette().color(QPalette::WindowText),
                  limited ? QColor(Qt::red) : QColor(Qt::green));
        // QTextEdit takes mouse input on its viewport, so the click has to be sent there and not
        // to the widget itself.
        QTest::mouseClick(w.REditS->viewport(), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(InstructionWindow, MissingFileSaysSoAndAnyKeyCloses) {
    ParamNoTest = 17;
    // The window now looks for jandorInstrctnX.rtf. The file without the suffix is present to
    // prove that it is not taken as a substitute.
    InstrSuffix = u"X"_qs;
    writeInstruction(u"jandorInstrctn.rtf"_qs, "{\\rtf1 other\\par}");  // not the one asked for
    TFormInstr w;
    w.show();
    EXPECT_FALSE(w.REditS->isVisible());
    EXPECT_TRUE(w.Pnl0Caption->isVisible());
    EXPECT_EQ(w.Pnl0Caption->text(), u"Инструкция не найдена"_qs);
    EXPECT_TRUE(w.loadedFile().isEmpty());
    QTest::keyClick(&w, Qt::Key_A);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(InstructionWindow, FileNamesDifferingInLetterCaseAreFound) {
    writeInstruction(u"JANDORINSTRCTN.RTF"_qs, "{\\rtf1 Text\\par}");
    ParamNoTest = 17;
    TFormInstr w;
    w.show();
    EXPECT_TRUE(w.REditS->isVisible());
    // The reported name is the one on the disk, not the spelling the program asked for.
    EXPECT_TRUE(w.loadedFile().endsWith(u"JANDORINSTRCTN.RTF"_qs));
}

TEST_F(InstructionWindow, ShowsTheTableGridAndThePictureOfTheInstruction) {
    QImage picture(60, 30, QImage::Format_RGB32);
    picture.fill(QColor(220, 0, 0));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(picture.save(&buffer, "PNG"));
    const QByteArray border = "\\clbrdrt\\brdrs\\brdrw10 \\clbrdrl\\brdrs\\brdrw10 "
                              "\\clbrdrb\\brdrs\\brdrw10 \\clbrdrr\\brdrs\\brdrw10 ";
    // The two cells end at 3000 and 6000 twips. At 15 twips to a pixel the second edge lies at 400
    // pixels, the width the grid check below relies on.
    const QByteArray row = "\\trowd\\trgaph108\\trleft-108" + border + "\\cellx3000" + border +
                           "\\cellx6000";
    // "Инструкция", a table of answers and their meaning, a picture of the stimulus.
    writeInstruction(
        u"jandorInstrctn.rtf"_qs,
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}\\pard\\qc\\b\\fs32 "
        "\\'c8\\'ed\\'f1\\'f2\\'f0\\'f3\\'ea\\'f6\\'e8\\'ff\\b0\\fs24\\par " +
            row + "\\pard\\intbl\\b \\'ce\\'f2\\'e2\\'e5\\'f2\\b0\\cell\\pard\\intbl\\b "
                  "\\'c7\\'ed\\'e0\\'f7\\'e5\\'ed\\'e8\\'e5\\b0\\cell\\row " +
            row + "\\pard\\intbl \\'c4\\'e0\\cell\\pard\\intbl \\'d1\\'ee\\'e3\\'eb\\'e0\\'f1\\'e5\\'ed"
                  "\\cell\\row " +
            row + "\\pard\\intbl \\'cd\\'e5\\'f2\\cell\\pard\\intbl \\'cd\\'e5 \\'f1\\'ee\\'e3\\'eb"
                  "\\'e0\\'f1\\'e5\\'ed\\cell\\row " +
            "\\pard\\qc {\\pict\\pngblip\\picwgoal1800\\pichgoal900 " + png.toHex() + "}\\par "
            "\\pard\\qc \\'c3\\'ee\\'f2\\'ee\\'e2\\'fb?\\par}");
    ParamNoTest = 17;
    TFormInstr w;
    // State and size are set before show, so that the instruction is laid out for a known window.
    w.setWindowState(Qt::WindowNoState);  // the size of a screen, whatever the test's screen is
    w.resize(1024, 768);
    w.show();
    ASSERT_TRUE(w.REditS->isVisible());
    QTextDocument* doc = w.REditS->document();
    QTextTable* table = nullptr;
    // Tables are child frames of the root frame; the cast leaves out frames of other kinds.
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) table = t;
    ASSERT_TRUE(table);
    EXPECT_EQ(table->rows(), 3);
    EXPECT_EQ(table->columns(), 2);
    EXPECT_TRUE(w.REditS->toPlainText().contains(u"Согласен"_qs));

    QCoreApplication::processEvents();  // the layout of the resized window
    const QImage shot = w.grab().toImage();
    if (const QString folder = qEnvironmentVariable("OSTREL_SCREENSHOT_DIR"); !folder.isEmpty())
        shot.save(folder + u"/instruction-table-picture.png"_qs);
    // The picture is drawn at its size: 1800 by 900 twips are 120 by 60 pixels of red.
    int red = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb p = shot.pixel(x, y);
            if (qRed(p) > 180 && qGreen(p) < 60 && qBlue(p) < 60) ++red;
        }
    // Nine tenths of 7200 pixels is 6480, which allows for blended edges. The picture at its own
    // 60 by 30 would give 1800 and fail.
    EXPECT_GE(red, 120 * 60 * 9 / 10);

    // The grid is drawn: four lines across the table (400 pixels wide) and three down it (its
    // three rows of text, with the file's padding of none above and below, are 55 pixels or
    // more high).
    const auto dark = [&shot](int x, int y) {
        // The picture's red of 220 is above this threshold, so it is not mistaken for a grid line.
        const QRgb p = shot.pixel(x, y);
        return qRed(p) < 100 && qGreen(p) < 100 && qBlue(p) < 100;
    };
    // Counts the pixel rows (across) or columns whose longest unbroken dark run reaches the given
    // length. Letters make short runs and drop out. A line two pixels thick counts twice, so the
    // checks below ask for a minimum and not an exact number.
    const auto lines = [&](bool across, int length) {
        int count = 0;
        for (int i = 0; i < (across ? shot.height() : shot.width()); ++i) {
            int run = 0, longest = 0;
            for (int j = 0; j < (across ? shot.width() : shot.height()); ++j) {
                run = (across ? dark(j, i) : dark(i, j)) ? run + 1 : 0;
                longest = std::max(longest, run);
            }
            if (longest >= length) ++count;
        }
        return count;
    };
    // 390 leaves ten pixels of slack on the 400 pixel width.
    EXPECT_GE(lines(true, 390), 4);
    EXPECT_GE(lines(false, 55), 3);
}

TEST_F(InstructionWindow, KeepsNumberedStepsTheCentredKeyTableAndTheFootnote) {
    // Numbered steps as the free word processor writes them (an empty list text and the
    // paragraph's \\pn), a centred key table, a left-aligned closing line with a note.
    const QByteArray step = "{\\listtext\\pard\\plain \\tab}\\pard\\plain \\ql\\li720\\fi-360\\ls1"
                            "{\\*\\pn\\pnlvlbody\\pnstart1\\pndec{\\pntxta .}}";
    // Both steps carry the same start value of 1 and an empty list text, so the numbers "1." and
    // "2." expected below must come from counting the paragraphs, not from text in the file.
    writeInstruction(
        u"jandorInstrctn.rtf"_qs,
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fcharset204 Arial;}}" + step +
            "\\'cf\\'f0\\'ee\\'f7\\'f2\\'e8\\'f2\\'e5\\par " + step + "\\'ce\\'f2\\'e2\\'e5\\'f2\\'fc\\'f2"
            "\\'e5\\par \\trowd\\trqc\\trgaph70\\cellx1500\\cellx3000\\pard\\intbl\\qc 1\\cell"
            "\\pard\\intbl\\qc \\'e4\\'e0\\cell\\row \\pard\\ql \\'c2\\'f1\\'b8{\\super\\chftn}"
            "{\\footnote\\pard{\\super\\chftn} \\'cf\\'f0\\'e8\\'ec\\'e5\\'f7\\'e0\\'ed\\'e8\\'e5}\\par}");
    ParamNoTest = 17;
    TFormInstr w;
    w.setWindowState(Qt::WindowNoState);
    w.resize(1024, 768);
    w.show();
    ASSERT_TRUE(w.REditS->isVisible());
    QTextDocument* doc = w.REditS->document();
    QStringList lines;
    QList<Qt::Alignment> aligns;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Cell texts are blocks of the document too; skipping them leaves the steps, the closing
        // line and the note.
        if (QTextCursor(b).currentTable()) continue;
        lines << b.text();
        // The mask drops vertical flags, which would spoil the comparison with AlignLeft.
        aligns << (b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
    }
    EXPECT_EQ(lines.mid(0, 2), (QStringList{u"1.\tПрочтите"_qs, u"2.\tОтветьте"_qs}));
    EXPECT_EQ(aligns.value(0), Qt::AlignLeft);
    // The automatic footnote mark has become the number 1, directly after the word.
    EXPECT_TRUE(lines.contains(u"Всё1"_qs));
    // The note's text moves out of the paragraph it was written in and ends the document, under
    // the same number.
    EXPECT_EQ(lines.last(), u"1 Примечание"_qs);
    QTextTable* table = nullptr;
    for (QTextFrame* f : doc->rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f)) table = t;
    ASSERT_TRUE(table);
    // Centring applies to the table as a whole, from the row's own setting, and is separate from
    // the alignment of the cell texts.
    EXPECT_EQ(table->format().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    QCoreApplication::processEvents();
    if (const QString folder = qEnvironmentVariable("OSTREL_SCREENSHOT_DIR"); !folder.isEmpty())
        w.grab().save(folder + u"/instruction-steps-table-note.png"_qs);
}
