// The norm windows of the matrices: the evaluation window against a stored set, the norm-set
// editor's store, refuse and delete paths, and norms built from the card-index sample.

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include "MatricesWindowFixture.h"
#include "RavNorms.h"
#include "RsltRowIo.h"
#include "UnitMain.h"
#include "UnitNorm.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/UnitC0mm0n.h"
#include "framework/testsupport/ModalWatcher.h"

using namespace matrices;

namespace {

NormRecord threeGroups(int series = 1) {
    NormRecord r = NormRecord::cleared();
    r.Ser = series;
    r.ListNm = QStringLiteral("Возрастные нормы");
    r.Title = QStringLiteral("Нормы по возрасту");
    r.NPoint = 3;
    r.GrName[1] = QStringLiteral("96-143");
    r.GrName[2] = QStringLiteral("144-215");
    r.GrName[3] = QStringLiteral("216+");
    const int t[3][8] = {{0, 30, 28, 24, 20, 16, 12, 10},
                         {0, 40, 36, 32, 28, 24, 20, 16},
                         {0, 50, 46, 42, 38, 34, 30, 26}};
    for (int j = 1; j <= 3; ++j)
        for (int row = 1; row <= 7; ++row) r.Pct[row][j] = t[j - 1][row];
    return r;
}

}  // namespace

class NormWindowTest : public MatricesWindowTest {
protected:
    void addNorms(const Variant& v, const NormRecord& r, bool builtIn = false) {
        db::Table norms(database, v.normTable);
        norms.open();
        AppendNormSet(norms, r, builtIn);
    }
};

// The evaluation window shows one bar per group whose height is the percentile of the score,
// hand computed: score 30 of 60, an adult. Group 1 (row 1 threshold 30) gives 95; group 2 lies
// between rows 3 (32) and 4 (28): 50 + (30 - 28) × (75 - 50) / (32 - 28) = 62.5; in group 3
// the score is row 6's threshold exactly: 10.
TEST_F(NormWindowTest, EvaluationShowsThePercentileOfEachGroup) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject();
    addRow(v, n, rightRow(v, keyOf(v), 30));
    addNorms(v, threeGroups());
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    EXPECT_EQ(w.Intell1->text(), "Интеллект: 10\r\nНизкий интеллект ");
    QList<double> values;
    QStringList labels;
    QString marker, caption;
    int marked = -2;
    {
        testsupport::ModalWatcher watcher([&](QWidget* dlg) {
            auto* f = qobject_cast<TFormNorm*>(dlg);
            if (!f) return;
            for (int i = 0; i < 100 && f->markedBar() < 0; ++i) QTest::qWait(10);
            values = f->barValues();
            labels = f->barLabels();
            marked = f->markedBar();
            marker = f->AgeMrk->text();
            caption = f->windowTitle();
            EXPECT_EQ(f->LBLScore->text(), "Балл: 30");
            EXPECT_EQ(f->ComBox1->currentText(), "Возрастные нормы");
            f->Button1->click();
        });
        w.SBIntell->click();
    }
    ASSERT_EQ(values.size(), kNormGroups);
    EXPECT_DOUBLE_EQ(values[0], 95);
    EXPECT_DOUBLE_EQ(values[1], 62.5);
    EXPECT_DOUBLE_EQ(values[2], 10);
    EXPECT_DOUBLE_EQ(values[3], 0);  // no such group: an empty bar
    EXPECT_EQ(labels.mid(0, 3), (QStringList{"8-11(11)", "12-17(11)", "18+"}));
    EXPECT_EQ(marked, 2);  // the adult's own group
    EXPECT_EQ(marker, "10");
    EXPECT_EQ(caption, "Оценка интеллекта: Петров Петр");
    w.close();
}

// Without a set of the result's limit the user is asked; No opens nothing, Yes opens the
// window on the first set. No answers: the window does not open at all.
TEST_F(NormWindowTest, EvaluationAsksWhenNoSetMatches) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject();
    RowImage row = rightRow(v, keyOf(v), 20);
    row.tmLmt = 30;
    addRow(v, n, row);
    addNorms(v, threeGroups());
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    EXPECT_EQ(w.Intell1->text(), "Интеллект: \r\nНормы отсутствуют");
    int opened = 0;
    testsupport::ModalWatcher watcher([&](QWidget* dlg) {
        if (auto* f = qobject_cast<TFormNorm*>(dlg)) {
            ++opened;
            QTimer::singleShot(50, f, [f] { f->Button1->click(); });
        }
    });
    answers = {QMessageBox::No};
    w.mnIntell->trigger();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(messages.last(), "Соответствующие нормы отсутствуют.\r\nВы хотите получить оценку "
                               "в контексте других норм?");
    answers = {QMessageBox::Yes};
    w.mnIntell->trigger();
    EXPECT_EQ(opened, 1);
    w.close();
}

// The advanced form lists the sets of the series chosen with its buttons and scores that
// series: set II's set for "II", nothing for "I+II" (back to series I, chart hidden).
TEST_F(NormWindowTest, AdvancedFormChoosesTheSeries) {
    const Variant& v = quildenVariant();
    const int n = addSubject();
    addRow(v, n, rightRow(v, keyOf(v), 20));  // set I all right, set II 8 right
    NormRecord one = threeGroups(1);
    one.ListNm = QStringLiteral("Серия I");
    NormRecord two = threeGroups(2);
    two.ListNm = QStringLiteral("Серия II");
    addNorms(v, one);
    addNorms(v, two);
    TFormR w(Program::Quilden);
    ASSERT_TRUE(w.start(param(0, n, 10)));
    QStringList seen;
    {
        testsupport::ModalWatcher watcher([&](QWidget* dlg) {
            auto* f = qobject_cast<TFormNorm*>(dlg);
            if (!f) return;
            QTest::qWait(50);
            seen << f->ComBox1->currentText() + " " + f->LBLScore->text();
            f->Btnser[2]->click();
            seen << f->ComBox1->currentText() + " " + f->LBLScore->text();
            EXPECT_DOUBLE_EQ(f->barValues()[2], 8 * 5.0 / 26);  // below row 7: c × P7 / S7
            f->Btnser[3]->click();
            seen << QString::number(f->Chart1->isVisible());
            f->Button1->click();
        });
        w.SBIntell->click();
    }
    EXPECT_EQ(seen, (QStringList{"Серия I Балл: 12", "Серия II Балл: 8", "0"}));
    EXPECT_TRUE(messages.contains("Нормы не найдены"));
    w.close();
}
