/*
 * Drives the display settings dialog through its widgets and checks what ends up in the global
 * CurDspSettings. The fixture fills the globals the dialog reads, namely the default and current
 * settings and the sample texts, before a test calls open(). A test then clicks or emits signals,
 * closes the dialog and only afterwards reads CurDspSettings, because the dialog works on its own
 * copy until then. Messages are collected by a handler instead of being shown, and modal font and
 * colour dialogs are answered by a ModalWatcher.
 */
#include "UnitOptn.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "FactorDsp.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "UnitExp.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

using namespace factor;
using testsupport::ModalWatcher;
using namespace UnitC0mm0n;

namespace {

// Settings, samples and message handler are globals, so SetUp fills them anew for each test and no
// test sees what an earlier one stored.
class Settings : public testing::Test {
protected:
    void SetUp() override {
        DefDspSettings = factor::FillDefaultDspSettings();
        CurDspSettings = DefDspSettings;
        Samples.qstn = QStringLiteral("Что ты больше любишь: читать книги или играть во дворе "
                                      "с друзьями после уроков?");
        Samples.rsp[0] = QStringLiteral("читать");
        Samples.rsp[1] = QStringLiteral("играть во дворе");
        Samples.rsp[2] = QStringLiteral("не знаю");
        Samples.longestAnswer = Samples.rsp[1];
        // The width fixes the share of the sample area: (1280 - 48) / 1280 = 1232 / 1280 = 0.9625,
        // which the first test recomputes.
        owner.resize(1280, 780);
        // Answering Ok at once keeps a message from blocking the test; its text stays available in
        // messages.
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            return ui::Button(QMessageBox::Ok);
        });
    }
    void TearDown() override {
        // The dialog goes first, so a message it might raise while being destroyed still meets the
        // handler.
        dialog.reset();
        ui::setMessageHandler({});
    }
    TFormOptn& open() {
        dialog = std::make_unique<TFormOptn>(&owner);
        // show() instead of exec() returns to the test, and processEvents() delivers what showing
        // has queued before the widgets are used.
        dialog->show();
        QCoreApplication::processEvents();
        return *dialog;
    }

    // Declared before the dialog so that it is destroyed after it. The owner is the dialog's Qt
    // parent and would otherwise delete it while the unique_ptr still holds it.
    QWidget owner;
    std::unique_ptr<TFormOptn> dialog;
    QStringList messages;
};

// Builds the font from a stored setting with ApplyFontSetting, so the expected sizes are measured
// from the stored values and not from the widgets.
QFont fontOf(const TFontSetting& f) {
    QFont font;
    ApplyFontSetting(f, font);
    return font;
}

}  // namespace

TEST_F(Settings, DefaultsThenOkStoreTheDefaultLookAndTheMeasuredSizes) {
    // Colour, Scr and answer font are moved away from their defaults first; otherwise the test
    // would pass even if the defaults button did nothing.
    CurDspSettings.clWnd = 0x123456;
    CurDspSettings.Scr = 0;
    SetFontSetting("Arial", 14, fsItalic, 204, 0xFF, 0xFFFF, 6, CurDspSettings.FntFree);
    open();
    dialog->btnDef->click();
    dialog->btnClose->click();
    const TDspSettings& s = CurDspSettings;
    EXPECT_EQ(s.clWnd, DefDspSettings.clWnd);
    EXPECT_EQ(s.FntTxt, DefDspSettings.FntTxt);
    EXPECT_EQ(s.FntFree, DefDspSettings.FntFree);
    EXPECT_EQ(s.FntPrss, DefDspSettings.FntPrss);
    EXPECT_EQ(s.Scr, 10);
    // The answer panels fit the longest answer in the widest of the answer fonts.
    int widest = 0, tallest = 0;
    for (const TFontSetting* f : {&s.FntFree, &s.FntPrss}) {
        QFontMetrics m(fontOf(*f));
        widest = std::max(widest, m.horizontalAdvance(Samples.longestAnswer));
        tallest = std::max(tallest, m.height());
    }
    EXPECT_EQ(factor::packedWidth(s.BtnSz), widest);
    EXPECT_EQ(factor::packedHeight(s.BtnSz), tallest);
    // The question is as wide as its text allows, at most the sample width.
    const int full = QFontMetrics(fontOf(s.FntTxt)).horizontalAdvance(Samples.qstn.left(80));
    // The sample question has 79 characters, so left(80) keeps it whole. The stored width is the
    // smaller of that text width and 0.9625 of Pnl0's width.
    EXPECT_EQ(factor::packedWidth(s.TxtSz), std::min(full, qRound(dialog->Pnl0->width() * 1232.0 / 1280)));
    EXPECT_GT(factor::packedHeight(s.TxtSz), 0);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
}

TEST_F(Settings, EditedElementFollowsTheClicksAndKeepsItsOwnValues) {
    open();
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Настройка: Текст вопроса"));
    // The targets alternate between elements, so each click has to change the selection. MBox[2]
    // and pnlF0 are different widgets that both select the unselected answer.
    const struct {
        QWidget* target;
        QString title;
        TFormOptn::Element element;
    } clicks[] = {
        {dialog->pnlPress, QStringLiteral("Настройка:  Выбранный ответ"), TFormOptn::PressedAnswer},
        {dialog->MBox[2], QStringLiteral("Настройка:  Ответ"), TFormOptn::FreeAnswer},
        {dialog->Mem0, QStringLiteral("Настройка: Текст вопроса"), TFormOptn::Question},
        {dialog->pnlF0, QStringLiteral("Настройка:  Ответ"), TFormOptn::FreeAnswer},
    };
    for (const auto& c : clicks) {
        QTest::mouseClick(c.target, Qt::LeftButton, {}, QPoint(2, 2));
        EXPECT_EQ(dialog->windowTitle(), c.title);
        EXPECT_EQ(dialog->element(), c.element);
    }
    // The unselected answer: bevel 5 on both its panels, answers centred.
    EXPECT_EQ(dialog->CBoxBvl->currentIndex(), 3);
    // activated is emitted by hand because setCurrentIndex() would not emit it; Qt reserves that
    // signal for a choice by the user.
    emit dialog->CBoxBvl->activated(5);
    EXPECT_EQ(dialog->pnlF0->lineWidth(), dialog->pnlFree->lineWidth());
    EXPECT_EQ(dialog->pnlF0->frameStyle(), dialog->pnlFree->frameStyle());
    EXPECT_EQ(dialog->CBoxAlign->currentIndex(), 1);
    // Index 1 stands for left alignment and 0 clears it, for answers and question alike. Here the
    // answers lose it and below the question gains it, so the two bits asserted at the end must
    // differ.
    emit dialog->CBoxAlign->activated(0);
    // The question keeps its own bevel and alignment.
    QTest::mouseClick(dialog->Mem0, Qt::LeftButton);
    EXPECT_EQ(dialog->CBoxBvl->currentIndex(), 0);
    EXPECT_EQ(dialog->CBoxAlign->currentIndex(), 0);
    emit dialog->CBoxAlign->activated(1);
    dialog->BoxMark->click();
    EXPECT_FALSE(dialog->MBox[0]->isVisible());
    // close() on a visible QDialog runs through reject() to done(), the same end a button click
    // reaches.
    dialog->close();  // the close box keeps the changes too

    // The bevel index chosen for the unselected answer is stored as it is, 5, while the other two
    // fonts keep 4 and 0.
    EXPECT_EQ(CurDspSettings.FntFree.Spare, 5);
    EXPECT_EQ(CurDspSettings.FntPrss.Spare, 4);
    EXPECT_EQ(CurDspSettings.FntTxt.Spare, 0);
    EXPECT_FALSE(factor::BitIsSet(CurDspSettings.Scr, factor::kBitMarks));
    EXPECT_TRUE(factor::BitIsSet(CurDspSettings.Scr, factor::kBitQstnLeft));
    EXPECT_FALSE(factor::BitIsSet(CurDspSettings.Scr, factor::kBitAnswersLeft));
}

// The first case enlarges only the answers and the second only the question, so each of the two
// messages is tied to its own cause.
TEST_F(Settings, FontsTooLargeForTheSampleAreReportedAndStillStored) {
    const struct {
        int answerSize, questionSize;
        QString message;
    } cases[] = {
        {110, 12, QStringLiteral("Слишком большой размер шрифтов альтернатив ответов")},
        {10, 60, QStringLiteral("Слишком большие размеры шрифтов")},
    };
    for (const auto& c : cases) {
        CurDspSettings = DefDspSettings;
        CurDspSettings.FntFree.Size = c.answerSize;
        CurDspSettings.FntTxt.Size = c.questionSize;
        messages.clear();
        // Opening again replaces the dialog of the previous round, which has already been closed
        // and has stored its values.
        open();
        // An ASSERT, since first() on an empty list is not allowed.
        ASSERT_FALSE(messages.isEmpty());
        EXPECT_EQ(messages.first(), c.message);
        dialog->btnClose->click();
        EXPECT_EQ(CurDspSettings.FntFree.Size, c.answerSize);
        EXPECT_EQ(CurDspSettings.FntTxt.Size, c.questionSize);
    }
}

TEST_F(Settings, FontDialogChangesTheEditedElementOnly) {
    open();
    QTest::mouseClick(dialog->pnlPress, Qt::LeftButton, {}, QPoint(2, 2));
    // The watcher has to exist before the button is clicked, because the click does not return
    // until the modal font dialog is closed.
    ModalWatcher watcher([](QWidget* w) {
        auto* fonts = qobject_cast<QFontDialog*>(w);
        if (!fonts) return;
        // The family's italic face, as its entry in the dialog's list of faces gives it.
        fonts->setCurrentFont(QFontDatabase::font(QStringLiteral("Liberation Sans"),
                                                  QStringLiteral("Italic"), 14));
        fonts->accept();
    });
    dialog->BtnFont->click();
    dialog->btnClose->click();
    const TFontSetting& p = CurDspSettings.FntPrss;
    EXPECT_EQ(p.Size, 14);
    EXPECT_EQ(p.Style, fsItalic);
    EXPECT_EQ(p.Color, DefDspSettings.FntPrss.Color);  // colour and bevel are kept
    EXPECT_EQ(p.Spare, 4);
    EXPECT_EQ(CurDspSettings.FntFree, DefDspSettings.FntFree);
    // The selected answer's font is wider now: the panels grew with it.
    EXPECT_GT(factor::packedHeight(CurDspSettings.BtnSz), 16);
}

// The font dialog opens on the face in use: an italic font accepted as it stands stays italic
// (under the Russian interface the dialog looked the face up by its Russian word and opened on
// the bold one).
TEST_F(Settings, FontDialogOpensOnTheFaceInUse) {
    CurDspSettings = DefDspSettings;
    SetFontSetting(QStringLiteral("Liberation Sans"), 12, fsItalic, 204, 0, 0, 0, CurDspSettings.FntPrss);
    open();
    QTest::mouseClick(dialog->pnlPress, Qt::LeftButton, {}, QPoint(2, 2));
    QFont offered;
    ModalWatcher watcher([&offered](QWidget* w) {
        auto* fonts = qobject_cast<QFontDialog*>(w);
        if (!fonts) return;
        // The font is read before accepting and nothing is changed, so the style stored afterwards
        // is the one the dialog opened with.
        offered = fonts->currentFont();
        fonts->accept();
    });
    dialog->BtnFont->click();
    dialog->btnClose->click();
    EXPECT_TRUE(offered.italic());
    EXPECT_FALSE(offered.bold());
    EXPECT_EQ(CurDspSettings.FntPrss.Style, fsItalic);
    EXPECT_EQ(CurDspSettings.FntPrss.Size, 12);
}

TEST_F(Settings, ColourDialogsColourTheBackgroundOrTheEditedPanel) {
    open();
    QColor offered;
    // Returns a watcher callback that notes the colour offered, picks c and accepts. It ignores
    // modal windows that are not colour dialogs.
    auto pick = [&offered](const QColor& c) {
        return [&offered, c](QWidget* w) {
            auto* colours = qobject_cast<QColorDialog*>(w);
            if (!colours) return;
            offered = colours->currentColor();
            colours->setCurrentColor(c);
            colours->accept();
        };
    };
    {
        // Each watcher lives in its own block, so the first colour cannot be given to the second
        // dialog.
        ModalWatcher watcher(pick(QColor(0x10, 0x20, 0x30)));
        QTest::mouseClick(dialog->Pnl0, Qt::LeftButton, {}, QPoint(3, 3));  // the background
    }
    {
        ModalWatcher watcher(pick(QColor(0xAA, 0xBB, 0xCC)));
        QTest::mouseClick(dialog->pnlFree, Qt::LeftButton, {}, QPoint(2, 2));  // no dialog here
        dialog->btnGround->click();
    }
    dialog->btnClose->click();
    // Stored colours hold blue in the high byte and red in the low one: red 0x10, green 0x20, blue
    // 0x30 become 0x302010.
    EXPECT_EQ(CurDspSettings.clWnd, 0x302010);
    EXPECT_EQ(CurDspSettings.FntFree.BkColor, 0xCCBBAA);
    EXPECT_EQ(CurDspSettings.clFrm, DefDspSettings.clFrm);
    EXPECT_EQ(CurDspSettings.FntPrss.BkColor, DefDspSettings.FntPrss.BkColor);
}
