// The answer distribution of the matrices through the framework's window: the sample of the
// card index with rows of the form, the reference items, the key's right and wrong answers of
// the selected subject, the item picture and the links of subjects who answered nothing.

#include <QAction>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QScatterSeries>
#include <QTableView>
#include <QTest>

#include "MatricesSpclScl.h"
#include "MatricesWindowFixture.h"
#include "RsltRowIo.h"
#include "UnitMain.h"
#include "db/Table.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/testsupport/ModalWatcher.h"

using namespace matrices;

namespace {

// A row with the given answer characters, the rest unanswered.
RowImage answersRow(const Variant& v, const QByteArray& answers) {
    Testing t(v);
    t.packOptns();
    RowImage row = t.newRow(false);
    t.complete(row);
    row.resp = answers.leftJustified(v.itemCount, '0');
    return row;
}

}  // namespace

// Three subjects of the coloured form: two answered, one with nothing answered; a fourth
// without rows is no member. Answer codes 7 and 8 are no cell of the coloured form.
TEST_F(MatricesWindowTest, DistributionOfTheColouredForm) {
    const Variant& v = quilmarVariant(2);
    const QByteArray key = keyOf(v);
    const int a = addSubject(QStringLiteral("Алексеев"));
    const int b = addSubject(QStringLiteral("Борисов"));
    const int c = addSubject(QStringLiteral("Васильев"));
    addSubject(QStringLiteral("Без записей"));
    QByteArray right = key.left(2);
    addRow(v, a, answersRow(v, right + "7"));          // items 1, 2 right, item 3 no cell
    addRow(v, b, answersRow(v, QByteArray(1, key.at(0)) + (key.at(1) == '1' ? "2" : "1")));
    addRow(v, c, answersRow(v, QByteArray()));
    addFigures(v, 1, Qt::yellow);  // the picture of item 1, which the item panel shows
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, a, 11)));
    QString sample, homog, refItems, heading, link;
    int rightPoints = -1, wrongPoints = -1;
    bool picture = false;
    {
        testsupport::ModalWatcher watcher([&](QWidget* dlg) {
            auto* d = qobject_cast<UnitSpclScl::TFormSpclScl*>(dlg);
            if (!d) return;
            sample = d->lblSample->text();
            homog = d->lblhomog->text();
            refItems = d->EditQSTN->text();
            d->selectSubject(0);  // Алексеев
            d->showItem(1);
            heading = d->lblNoQstn->text();
            picture = d->DBText0->pixmap().isNull() == false;
            rightPoints = d->PointSeries[0]->count();
            wrongPoints = d->PointSeries[1]->count();
            // The cell of Борисов (2) and Васильев (3) above the diagonal: Васильев answered
            // nothing, so they have no link.
            link = d->StrGridCM->model()->index(1, 2).data().toString();
            d->close();
        });
        w.mnSpScl->trigger();
    }
    EXPECT_EQ(sample, "Объем выборки 2");
    // Items 1 and 2 were answered by both; at level 0 every option is a reference option:
    // 2 + 2 counted answers of 2 members × 36 items.
    EXPECT_EQ(homog, "Референтность 6% (2)");
    EXPECT_EQ(refItems, " 1 2");
    EXPECT_EQ(heading, "Задание 1(" + QString(QLatin1Char(key.at(0))) + ")");
    EXPECT_TRUE(picture);
    EXPECT_EQ(rightPoints, 2);
    EXPECT_EQ(wrongPoints, 0);
    EXPECT_EQ(link, "");
    w.close();
}
