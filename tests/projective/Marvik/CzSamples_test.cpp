#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QTest>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>

#include "CzTestResponses.h"
#include "MarvikTestSupport.h"
#include "UnitC0rr.h"
#include "UnitDstr.h"
#include "framework/testsupport/ChartTexts.h"

using namespace marvik_test;

namespace {

class MarvikSamples : public MarvikInstall {
protected:
    void SetUp() override
    {
        MarvikInstall::SetUp();
        HomogeneityLevel = kThresholdUnset;
        MinGroupHomogeneity = kThresholdUnset;
        MinGroupSize = 2;
        GroupSizeMode = 0;
        ReferenceLevel = -200;
    }

    // Three subjects with complete testings (the first two alike, the third opposite) and one
    // broken off.
    void fillSample()
    {
        a = addSubject(QStringLiteral("Абрамов"));
        b = addSubject(QStringLiteral("Белова"));
        c = addSubject(QStringLiteral("Власов"));
        d = addSubject(QStringLiteral("Гусева"));
        storeResponse(a, PositionsPicked(4, false));
        storeResponse(b, PositionsPicked(4, false));
        // the same portraits with the signs turned round
        CzResponse other;
        static const int positions[4] = {3, 4, 1, 2};
        for (int s = 1; s <= 6; ++s) {
            for (int ordinal = 1; ordinal <= 4; ++ordinal)
                other.PickCode(ordinal, s, positions[ordinal - 1]);
            other.PickCode(4, s, 0);
        }
        other.RecountPicks();
        storeResponse(c, other);
        addRow(d, 10);
    }

    // The window as the main window's menu opens it.
    template <class W>
    void withWindow(QAction* (TFormCz::*item), const std::function<void(W*)>& work)
    {
        TFormCz& w = window ? *window : start(QStringLiteral("0|%1|30|").arg(a ? a : addSubject("Пустой")));
        bool opened = false;
        ModalWatcher handler([&](QWidget* dlg) {
            auto* win = qobject_cast<W*>(dlg);
            if (!win)
                return;
            opened = true;
            work(win);
            win->accept();
        });
        (w.*item)->trigger();
        EXPECT_TRUE(opened);
    }

    static QString cell(QTableView* v, int r, int c)
    {
        return v->model()->index(r, c).data().toString();
    }

    int a = 0, b = 0, c = 0, d = 0;
};

}  // namespace

TEST_F(MarvikSamples, TheMatrixListsSubjectsWithCompleteTestingsAndFindsTheirGroups)
{
    fillSample();
    withWindow<TFormC0rr>(&TFormCz::mnGRMatrix, [&](TFormC0rr* g) {
        ASSERT_EQ(g->listed(), 3);  // the broken-off testing is left out
        EXPECT_EQ(g->StrGrdC->model()->headerData(0, Qt::Vertical).toString(),
                  QStringLiteral("     1. Абрамов"));
        EXPECT_EQ(cell(g->StrGrdC, 0, 0), QStringLiteral(" 100"));
        EXPECT_EQ(cell(g->StrGrdC, 0, 1), QStringLiteral(" 100"));
        EXPECT_EQ(cell(g->StrGrdC, 1, 0), QStringLiteral(" 100"));
        EXPECT_NE(cell(g->StrGrdC, 0, 2), QStringLiteral(" 100"));
        EXPECT_TRUE(g->CheckBoxAvto->isChecked());
        EXPECT_FALSE(g->CLBMrkSbj->isEnabled());
        // a pair takes its level from its cell and lists the groups at it
        g->SelectPair(1, 2);
        EXPECT_EQ(HomogeneityLevel, 1000);
        EXPECT_EQ(g->EditLevel->text(), QStringLiteral("100"));
        EXPECT_TRUE(g->PnlRef->isVisible());
        const QString memo = g->MemoRef->toPlainText();
        EXPECT_TRUE(memo.contains(QStringLiteral("     1. Абрамов\n     2. Белова\n             Число членов - 2")));
        EXPECT_TRUE(memo.contains(QStringLiteral("       Число найденных групп - 1")));
        EXPECT_EQ(g->lblRslt1->text().left(6), QStringLiteral("Тест №"));
        // thresholds typed wrongly are refused and leave the level
        g->SetLevel(QStringLiteral("xx,x"));
        g->SetLevel(QStringLiteral("120"));
        g->SetGroupSize(QStringLiteral("1"));
        EXPECT_EQ(HomogeneityLevel, 1000);
        EXPECT_EQ(MinGroupSize, 2);
        // the whole set without the automatic search: one group or none
        g->ClosePanel();
        g->CheckBoxAvto->setChecked(false);
        // every pair reaches a level of 0, but the set stays below the minimum of 100 % that the
        // first pair left
        g->SetLevel(QStringLiteral("0"));
        EXPECT_EQ(MinGroupHomogeneity, 1000);
        EXPECT_TRUE(g->MemoRef->toPlainText().endsWith(QStringLiteral("    Выбранная группа неоднородна")));
        g->SetMinHomogeneity(QStringLiteral("0"));
        EXPECT_TRUE(g->MemoRef->toPlainText().contains(QStringLiteral("Число членов - 3")));
        EXPECT_EQ(MinGroupSize, 3);  // the ticked set was tried at its own size
        // unticking a subject leaves it out of the set's homogeneity
        const QString all = g->lblMx->text();
        g->ClosePanel();
        g->SetTicked(2, false);
        EXPECT_EQ(g->ticked(), 2);
        EXPECT_EQ(g->lblMx->text(), QStringLiteral("100,0%"));
        EXPECT_NE(all, g->lblMx->text());
    });
    EXPECT_TRUE(messages.contains(QStringLiteral("Неправильный формат ввода")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Значение выходит за допустимые границы: от 0 до 100 %")));
    EXPECT_TRUE(messages.contains(QStringLiteral("Размер групп не может быть меньше 2")));
    // the main window is back on its subject and shows it
    EXPECT_TRUE(UnitC0mm0n::RefreshOn);
    EXPECT_EQ(window->lblFIO->text(), QStringLiteral("Абрамов"));
}

// A set's homogeneity worked out on the thread comes out as the one worked out at once, a listing
// of the ticked set waits for it, and a cancelled one leaves the window usable.
TEST_F(MarvikSamples, TheSetWorkedOutInTheBackgroundEqualsTheOneAtOnceAndCancelLeavesTheWindowUsable)
{
    fillSample();
    withWindow<TFormC0rr>(&TFormCz::mnGRMatrix, [&](TFormC0rr* g) {
        ASSERT_FALSE(g->setRunning());
        const QString atOnce = g->lblMx->text();
        ASSERT_FALSE(atOnce.isEmpty());
        // the ticked set as one group at a level every pair reaches, listed at once
        g->CheckBoxAvto->setChecked(false);
        MinGroupHomogeneity = 0;
        g->SelectPair(1, 3);
        g->SetLevel(QStringLiteral("0"));
        const QString listedAtOnce = g->MemoRef->toPlainText();
        ASSERT_TRUE(listedAtOnce.contains(QStringLiteral("Число членов - 3")));
        g->ClosePanel();

        g->setAtOnceLimit(0);
        g->SetTicked(-1, true);
        EXPECT_TRUE(g->setRunning());
        EXPECT_TRUE(g->btnCancelSet->isVisibleTo(g));
        g->FinishSet();
        EXPECT_FALSE(g->setRunning());
        EXPECT_FALSE(g->btnCancelSet->isVisibleTo(g));
        EXPECT_EQ(g->lblMx->text(), atOnce);
        // a listing asked for while the set is under way follows when it arrives
        g->SetTicked(-1, true);
        g->CheckBoxAvto->setChecked(false);  // ticking turns the automatic choice back on
        g->SetLevel(QStringLiteral("0"));
        g->FinishSet();
        EXPECT_EQ(g->MemoRef->toPlainText(), listedAtOnce);
        g->ClosePanel();

        // cancelled: no figure, no listing, and the window goes on
        g->SetTicked(-1, true);
        g->CancelSet();
        EXPECT_FALSE(g->setRunning());
        EXPECT_TRUE(g->lblMx->text().isEmpty());
        EXPECT_EQ(cell(g->StrGrdC, 0, 1), QStringLiteral(" 100"));
        g->CheckBoxAvto->setChecked(true);
        g->SelectPair(1, 2);
        EXPECT_TRUE(g->PnlRef->isVisible());
        EXPECT_TRUE(g->MemoRef->toPlainText().contains(QStringLiteral("       Число найденных групп - ")));
        // ticking again works the set out anew
        g->setAtOnceLimit(100000);
        g->ClosePanel();
        g->SetTicked(-1, true);
        EXPECT_EQ(g->lblMx->text(), atOnce);
    });
}

TEST_F(MarvikSamples, AMarkToggledInTheWindowIsStoredAndCalledForAgain)
{
    fillSample();
    storeResponse(a, PositionsPicked(4, false));
    withWindow<TFormC0rr>(&TFormCz::mnGRMatrix, [&](TFormC0rr* g) {
        g->ToggleMark(1);
        EXPECT_TRUE(g->pnlStart->isVisible());
        EXPECT_FALSE(g->EditLevel->isEnabled());
        // a pair cannot be chosen until the attributes are applied
        g->SelectPair(1, 2);
        EXPECT_EQ(messages.last(), QStringLiteral("Закончите выбор атрибутов статистики и\r\nнажмите кнопку \"Ok\""));
        g->RGpTestButtons->button(2)->click();  // "выбранные"
        g->ApplyAttributes();
        EXPECT_FALSE(g->pnlStart->isVisible());
        // the marked row is the only one of Абрамов to take part
        EXPECT_EQ(cell(g->StrGrdC, 0, 0), QStringLiteral(" 100"));
        EXPECT_TRUE(cell(g->StrGrdC, 0, 1).trimmed() == QStringLiteral("0,0"));
    });
    db::Table t(inst, QStringLiteral("czRslt"));
    t.open();
    int marked = 0;
    for (t.first(); !t.eof(); t.next())
        marked += t.asBool("Mrk");
    EXPECT_EQ(marked, 1);
}

TEST_F(MarvikSamples, EmptySamplesShowNothingAndDivideByNothing)
{
    const int only = addSubject(QStringLiteral("Без тестов"));
    start(QStringLiteral("0|%1|30|").arg(only));
    withWindow<TFormC0rr>(&TFormCz::mnGRMatrix, [&](TFormC0rr* g) {
        EXPECT_EQ(g->listed(), 0);
        EXPECT_FALSE(g->PnlAtr->isEnabled());
    });
    withWindow<TFormDstr>(&TFormCz::mnGRDistr, [&](TFormDstr* n) {
        EXPECT_TRUE(n->empty());
        EXPECT_FALSE(n->Panel2->isEnabled());
        EXPECT_EQ(n->statistics().barScale(), 100);
        for (double v : n->statistics().bars(1))
            EXPECT_EQ(v, 0.0);
    });
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Анализ невозможен - пустое множество данных. "),
                                     QStringLiteral("Анализ невозможен - пустое множество данных.")}));
}

TEST_F(MarvikSamples, NeedsStatisticsCountTheSampleAndListTheReferenceNeeds)
{
    fillSample();
    withWindow<TFormDstr>(&TFormCz::mnGRDistr, [&](TFormDstr* n) {
        EXPECT_FALSE(n->empty());
        EXPECT_EQ(n->statistics().results(), 3);
        // 1k (portrait 1 of series 1) was picked first by two of the three
        EXPECT_EQ(n->statistics().count(5, 1), 2);
        EXPECT_EQ(n->StrGridC0rr->item(0, 0)->text(), QStringLiteral("   *"));
        // a row head chooses the base element
        n->ChooseBase(5);
        EXPECT_EQ(n->baseElement(), 5);
        EXPECT_TRUE(n->PnlRef->isVisible());
        EXPECT_TRUE(n->lblOsn->text().contains(QStringLiteral("1k")));
        QStringList lines = n->MemoRef->toPlainText().split(QLatin1Char('\n'));
        ASSERT_EQ(lines.size(), 5);
        EXPECT_EQ(lines[1], QStringLiteral("Критерий: коэффициент корреляции"));
        // a level out of range is refused and the list stays
        EXPECT_FALSE(n->EnterLevel(QStringLiteral("150")));
        EXPECT_FALSE(n->EnterLevel(QStringLiteral("abc")));
        EXPECT_EQ(ReferenceLevel, -200);
        EXPECT_TRUE(n->EnterLevel(QStringLiteral("100")));
        lines = n->MemoRef->toPlainText().split(QLatin1Char('\n'));
        // at 100 only exact correlations count
        for (const QString& e : lines[2].split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            int el = 0;
            for (int i = 1; i <= 48; ++i)
                if (ElementLabel(i) == e)
                    el = i;
            ASSERT_GT(el, 0) << e.toStdString();
            EXPECT_TRUE(n->statistics().pair(5, el).correlationAtLeast(100));
        }
        // the base histogram's correlation axis writes its fractions as the interface does
        n->show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return n->Chart2->chart()->plotArea().width() > 0; }));
        QCoreApplication::processEvents();
        const QStringList labels = ShownTexts(n->Chart2);
        EXPECT_TRUE(labels.contains(QStringLiteral("0,5")) || labels.contains(QStringLiteral("-0,5")))
            << labels.join(u' ').toStdString();
        for (const QString& l : labels)
            EXPECT_FALSE(l.contains(QLatin1Char('.'))) << l.toStdString();
        // the corner returns to the attributes
        n->ChooseBase(0);
        EXPECT_FALSE(n->PnlRef->isVisible());
        // a changed attribute asks to compute first
        n->RGroupPlnButtons->button(2)->click();
        EXPECT_TRUE(n->pnlStart->isVisible());
        answers = {QMessageBox::No};
        n->ChooseBase(3);
        EXPECT_EQ(n->baseElement(), 0);
    });
    EXPECT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], QStringLiteral("Значение должно быть целым и \r\nлежать в пределах от -100 до 100"));
}
