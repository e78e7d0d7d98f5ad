/*
 * Tests the instruction step of a test program: the file name derived from test number and suffix,
 * the wording of the time limit, and the window that shows the file. The first two are plain
 * function checks. The window tests share a fixture that points the global BaseDir at a temporary
 * directory, and each writes its own RTF file and sets ParamNoTest before creating the window,
 * which takes its settings from those globals.
 */
#include "framework/Unitinstr.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include "framework/UnitC0mm0n.h"

using namespace UnitC0mm0n;

TEST(Instruction, FileNames) {
    struct Case {
        int noTest;
        const char* suffix;
        const char* file;
    };
    // The suffix goes between the stem and the extension for test 12, while test 27 keeps its name
    // although a suffix is given. Tests 12 and 25 share a stem.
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
    // 1500 s is exactly 25 min, so the seconds are left out; 1530 s leaves 30 s over. Below a
    // minute the text still says 0 min. Without a limit the number is ignored.
    EXPECT_EQ(TimeLimitText(true, 1500), u"На выполнение теста Вам отводится 25 мин  "_qs);
    EXPECT_EQ(TimeLimitText(true, 1530), u"На выполнение теста Вам отводится 25 мин  30 сек"_qs);
    EXPECT_EQ(TimeLimitText(true, 45), u"На выполнение теста Вам отводится 0 мин  45 сек"_qs);
    EXPECT_EQ(TimeLimitText(false, 1500), u"Время выполнения теста неограничено "_qs);
}

class InstructionWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        BaseDir = dir.path();
        QDir(BaseDir).mkpath(u"Instructions"_qs);
        // These globals outlive a test: a suffix left by one case would make the next look for
        // another file.
        InstrSuffix.clear();
        TimeLimited = false;
        TimeLimitSec = 0;
    }
    // The window makes BaseDir current, and Windows cannot remove a directory that is current, so
    // the test leaves it before dir is destroyed.
    void TearDown() override { QDir::setCurrent(QDir::tempPath()); }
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
    w.show();
    EXPECT_TRUE(w.REditS->isVisible());
    EXPECT_EQ(w.REditS->toPlainText().trimmed(), u"Привет"_qs);
    EXPECT_FALSE(w.strTmlmt->isVisible());
    // Showing the window has the side effect of changing the current directory to BaseDir.
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(BaseDir).canonicalPath());
    QTest::keyClick(w.Edit1, Qt::Key_Space);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Accepted);
}

TEST_F(InstructionWindow, TimedTestShowsItsLimitAndAClickCloses) {
    writeInstruction(u"ravCPMInstrctn.rtf"_qs, "{\\rtf1 Text\\par}");
    // The label is visible in both rounds; only its text and colour depend on TimeLimited.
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
        // A text edit receives its mouse events on the viewport, so the click is sent there.
        QTest::mouseClick(w.REditS->viewport(), Qt::LeftButton);
        EXPECT_FALSE(w.isVisible());
    }
}

TEST_F(InstructionWindow, MissingFileSaysSoAndAnyKeyCloses) {
    ParamNoTest = 17;
    // The suffix asks for a file that does not exist while the one without a suffix does, which
    // proves there is no fallback to it.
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
    // loadedFile() reports the name as it stands on disk, not the one that was asked for.
    EXPECT_TRUE(w.loadedFile().endsWith(u"JANDORINSTRCTN.RTF"_qs));
}
