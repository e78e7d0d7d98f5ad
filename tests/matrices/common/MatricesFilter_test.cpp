// The matrices' subject filter: ranges of a result row's age, score and time limit beside the
// framework's criteria, marks written only where they change, and the filter in force kept
// when a new one finds nobody.

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include "MatricesWindowFixture.h"
#include "RsltRowIo.h"
#include "UnitMain.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitFilter0.h"
#include "framework/testsupport/ModalWatcher.h"
#include "db/testsupport/TableRows.h"

using namespace matrices;

namespace {

// Fills the dialog: the score range, the limit range and the untested box, then "Фильтровать";
// a refusal leaves the dialog open, which is then closed.
struct FilterAnswer {
    std::optional<std::pair<int, int>> score, limit;
    bool notTested = false;
    int series = 0;  // advanced form: FltSeries to choose by the panels (0 keeps it)

    void operator()(QWidget* w) const {
        auto* f = qobject_cast<UnitC0mm0n::TFormFilter0*>(w);
        if (!f) return;
        if (series) {
            while (UnitC0mm0n::FltState.FltSeries != series) {
                if ((UnitC0mm0n::FltState.FltSeries & 1) != (series & 1)) f->Exper1->click();
                if ((UnitC0mm0n::FltState.FltSeries & 2) != (series & 2)) f->Exper2->click();
            }
        }
        f->CBoxScr->setChecked(bool(score));
        if (score) {
            f->EditScr0->setText(QString::number(score->first));
            f->EditScr1->setText(QString::number(score->second));
        }
        f->CBoxLmt->setChecked(bool(limit));
        if (limit) {
            f->EditLmt0->setText(QString::number(limit->first));
            f->EditLmt1->setText(QString::number(limit->second));
        }
        f->CBox[7]->setChecked(notTested);
        f->btnFilter->click();
        if (f->isVisible()) f->btnClose->click();
    }
};

}  // namespace

class FilterTest : public MatricesWindowTest {
protected:
    void SetUp() override {
        MatricesWindowTest::SetUp();
        UnitC0mm0n::FltState = UnitC0mm0n::TFltState{};
    }
    void TearDown() override {
        UnitC0mm0n::FltState = UnitC0mm0n::TFltState{};
        UnitC0mm0n::FilterOn = false;
        MatricesWindowTest::TearDown();
    }
    QStringList shown(TFormR& w) {
        QStringList names;
        for (const QVariantList& r : db::collectRows(*w.TblSbj, {QStringLiteral("FIO")})) names << r[0].toString();
        return names;
    }
};

// A subject passes when one of his rows meets every range on, and the rows shown are those
// meeting them; "НЕ тест-испытуемые" keeps those without rows; a filter that finds nobody is
// refused with its message and the filter in force before stays.
TEST_F(FilterTest, RangesOfTheResultRows) {
    const Variant& v = quilmarVariant(1);
    const QByteArray key = keyOf(v);
    const int a = addSubject(QStringLiteral("Алексеев"));
    const int b = addSubject(QStringLiteral("Борисов"));
    addSubject(QStringLiteral("Васильев"));
    RowImage high = rightRow(v, key, 20);
    high.tmLmt = 30;
    addRow(v, a, rightRow(v, key, 3));
    addRow(v, a, high);
    addRow(v, b, rightRow(v, key, 5));
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, a, 12)));
    {
        testsupport::ModalWatcher watcher(FilterAnswer{std::make_pair(10, 30), std::nullopt});
        w.BtnFilter->click();
    }
    EXPECT_TRUE(UnitC0mm0n::FilterOn);
    EXPECT_EQ(shown(w), QStringList{"Алексеев"});
    EXPECT_EQ(w.lblSbjCount->text(), "1");
    EXPECT_EQ(w.TblScore->recordCount(), 1);  // only the row scoring 20
    EXPECT_TRUE(w.BtnUndoFilter->isEnabled());

    {
        testsupport::ModalWatcher watcher(FilterAnswer{std::make_pair(1, 10), std::nullopt, true});
        w.MkFilter->trigger();
    }
    EXPECT_EQ(shown(w), QStringList{"Васильев"});

    // Nobody scores 50..59: refused, and the untested subject stays the one shown.
    messages.clear();
    {
        testsupport::ModalWatcher watcher(FilterAnswer{std::make_pair(50, 59), std::nullopt});
        w.MkFilter->trigger();
    }
    EXPECT_EQ(messages, QStringList{"Испытуемые с такими характеристиками не найдены"});
    EXPECT_TRUE(UnitC0mm0n::FilterOn);
    EXPECT_EQ(shown(w), QStringList{"Васильев"});

    // A limit range whose bounds wrap round: 40 and up, or 20 and below.
    {
        testsupport::ModalWatcher watcher(FilterAnswer{std::nullopt, std::make_pair(40, 20)});
        w.MkFilter->trigger();
    }
    EXPECT_EQ(shown(w), (QStringList{"Алексеев", "Борисов"}));
    EXPECT_EQ(w.TblSbj->asString(QStringLiteral("FIO")), "Алексеев");
    EXPECT_EQ(w.TblScore->recordCount(), 1);  // the row without a limit

    w.mnUndoFilter->trigger();
    EXPECT_FALSE(UnitC0mm0n::FilterOn);
    EXPECT_EQ(w.lblSbjCount->text(), "3");
    EXPECT_FALSE(w.BtnUndoFilter->isEnabled());
    w.close();
}

// The advanced form tests the score of the sets chosen by its panels, marks each row in AtrTm
// and shows the subjects with a marked row.
TEST_F(FilterTest, AdvancedFormTestsTheChosenSets) {
    const Variant& v = quildenVariant();
    const QByteArray key = keyOf(v);
    const int a = addSubject(QStringLiteral("Алексеев"));
    const int b = addSubject(QStringLiteral("Борисов"));
    addRow(v, a, rightRow(v, key, 30));  // set I 12, set II 18
    addRow(v, b, rightRow(v, key, 14));  // set I 12, set II 2
    TFormR w(Program::Quilden);
    ASSERT_TRUE(w.start(param(0, a, 10)));
    {
        testsupport::ModalWatcher watcher(FilterAnswer{std::make_pair(10, 20), std::nullopt,
                                                       false, 2});
        w.BtnFilter->click();
    }
    EXPECT_EQ(shown(w), QStringList{"Алексеев"});
    auto marks = [&] {
        QList<bool> m;
        db::Table rows(database, v.resultTable());
        rows.open();
        for (const QVariantList& r : db::collectRows(rows, {QStringLiteral("AtrTm")})) m << r[0].toBool();
        return m;
    };
    EXPECT_EQ(marks(), (QList<bool>{true, false}));
    // Both sets: 30 and 14, both in 10..30.
    {
        testsupport::ModalWatcher watcher(FilterAnswer{std::make_pair(10, 30), std::nullopt,
                                                       false, 3});
        w.MkFilter->trigger();
    }
    EXPECT_EQ(shown(w), (QStringList{"Алексеев", "Борисов"}));
    EXPECT_EQ(marks(), (QList<bool>{true, true}));
    w.close();
}
