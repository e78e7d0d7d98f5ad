// The norm windows of the matrices: the evaluation window against a stored set, the norm-set
// editor's store, refuse and delete paths, and norms built from the card-index sample.

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <functional>

#include "MatricesWindowFixture.h"
#include "RavNorms.h"
#include "RsltRowIo.h"
#include "UnitAddNorm.h"
#include "UnitAtrNorm.h"
#include "UnitListOpen.h"
#include "UnitMain.h"
#include "UnitNorm.h"
#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/AccessibleInput.h"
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
            EXPECT_TRUE(QTest::qWaitFor([&] { return f->markedBar() >= 0; }));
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
    EXPECT_EQ(messages.last(),
              "Соответствующие нормы отсутствуют.\r\nВы хотите получить оценку "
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
            // The window scores itself once it is on screen.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !f->LBLScore->text().isEmpty(); }));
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

namespace {

// Types a group name into the editor's box as a user would, digit by digit into the mask.
void typeName(TFormAddNorm* e, int column, const QString& digits, bool open = false) {
    e->PTable->setCurrentCell(1, column);
    e->EditName->setFocus();
    e->EditName->setCursorPosition(0);
    QTest::keyClicks(e->EditName, digits);
    if (open) QTest::keyClicks(e->EditG, QStringLiteral("+"));
}

void setCell(TFormAddNorm* e, int row, int column, const QString& text) {
    e->PTable->item(row, column)->setText(text);
}

// Opens the main window's norm editor and runs body in it; the windows the editor opens in
// turn are answered by inner.
void inEditor(TFormR& w, const std::function<void(QWidget*)>& inner,
              const std::function<void(TFormAddNorm*)>& body) {
    testsupport::ModalWatcher watcher([&](QWidget* dlg) {
        auto* e = qobject_cast<TFormAddNorm*>(dlg);
        if (!e) return;
        testsupport::ModalWatcher nested(inner);
        body(e);
    });
    w.MkNorms->trigger();
}

}  // namespace

// An age set typed in is stored as a new set with its names in months; a second store over it
// gives the same names; a cell that is no number and an empty list name store nothing; a
// group count above 21 is refused.
TEST_F(NormWindowTest, EditorStoresAndRefuses) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject();
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    QStringList listCaptions;
    // The list dialog opens from inside the editor: a watcher of its own answers it.
    const auto answerList = [&](QWidget* dlg) {
        if (auto* l = qobject_cast<TFormListOp*>(dlg)) {
            listCaptions << l->windowTitle();
            if (l->NmEdit->text().isEmpty()) l->NmEdit->setText(QStringLiteral("Мои нормы"));
            l->btnOpen->click();
            l->btnCancel->click();
        }
    };
    inEditor(w, answerList, [&](TFormAddNorm* e) {
        // Refused: 25 groups, then a cell that is no number, then no name.
        e->EditNPoint->setFocus();
        e->EditNPoint->selectAll();
        QTest::keyClicks(e->EditNPoint, QStringLiteral("25"));
        EXPECT_EQ(e->EditNPoint->text(), "0");  // "25" refused: the text before is back
        e->EditNPoint->selectAll();
        QTest::keyClicks(e->EditNPoint, QStringLiteral("2"));
        e->EditListNm->setText(QStringLiteral("Мои нормы"));
        typeName(e, 1, QStringLiteral("08000811"));
        typeName(e, 2, QStringLiteral("1800"), true);
        setCell(e, 1, 1, QStringLiteral("x5"));
        e->btnSave->click();
        setCell(e, 1, 1, QStringLiteral("55"));
        setCell(e, 4, 2, QStringLiteral("40"));
        e->EditListNm->clear();
        e->btnSave->click();
        e->EditListNm->setText(QStringLiteral("Мои нормы"));
        e->btnSave->click();  // a new set: the list is empty
        e->btnSave->click();  // the same name again: replaces it after the question
        e->btnClose->click();
    });
    EXPECT_TRUE(messages.contains("Ошибка ввода: 25 - групп не может быть больше 21"));
    EXPECT_TRUE(messages.contains("Ошибка ввода процентилей: x5 - не является числом >= 0"));
    EXPECT_TRUE(messages.contains("Пустое поле \"Имя в списке\". Введите имя."));
    EXPECT_TRUE(messages.contains("Нормы \"Мои нормы\" будут заменeны. Заменить?"));
    EXPECT_EQ(listCaptions, (QStringList{" Сохранить нормы", " Сохранить нормы"}));
    db::Table norms(database, v.normTable);
    norms.open();
    const QVector<StoredNormSet> sets = ReadNormSets(norms);
    ASSERT_EQ(sets.size(), 1);
    const NormRecord& r = sets[0].record;
    EXPECT_EQ(r.ListNm, "Мои нормы");
    EXPECT_EQ(r.NPoint, 2);
    EXPECT_EQ(r.GrName[1], "96-107");
    EXPECT_EQ(r.GrName[2], "216+");
    EXPECT_EQ(r.Pct[1][1], 55);
    EXPECT_EQ(r.Pct[4][2], 40);
    EXPECT_EQ(r.Pct[1][0], 95);
    EXPECT_FALSE(sets[0].builtIn);
    w.close();
}

// What an on-screen keyboard puts in (through the accessibility interface, without key presses)
// counts as typed: a number that is none is refused, leaving asks first, and storing takes
// every field, a group's name too.
TEST_F(NormWindowTest, EditorTakesTextPutInThroughAccessibility) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject();
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    const auto answerList = [](QWidget* dlg) {
        if (auto* l = qobject_cast<TFormListOp*>(dlg)) {
            l->NmEdit->setText(QStringLiteral("Мои нормы"));
            l->btnOpen->click();
            l->btnCancel->click();
        }
    };
    const struct {
        QLineEdit* TFormAddNorm::*field;
        QString text;
        std::function<QString(const NormRecord&)> stored;
    } cases[] = {
        {&TFormAddNorm::EditListNm, QStringLiteral("Мои нормы"), [](const NormRecord& r) { return r.ListNm; }},
        {&TFormAddNorm::EditTitle, QStringLiteral("С экранной клавиатуры"), [](const NormRecord& r) { return r.Title; }},
        {&TFormAddNorm::EditSource, QStringLiteral("Выборка 2024"), [](const NormRecord& r) { return r.Source; }},
        {&TFormAddNorm::EditNPoint, QStringLiteral("2"), [](const NormRecord& r) { return QString::number(r.NPoint); }},
        {&TFormAddNorm::EditLmt0, QStringLiteral("20"), [](const NormRecord& r) { return QString::number(r.Lmt / 65536); }},
        {&TFormAddNorm::EditLmt1, QStringLiteral("40"), [](const NormRecord& r) { return QString::number(r.Lmt % 65536); }},
        {&TFormAddNorm::EditSmpl, QStringLiteral("50"), [](const NormRecord& r) { return QString::number(r.Pct[8][0]); }},
    };
    bool asked = false;
    inEditor(w, answerList, [&](TFormAddNorm* e) {
        ASSERT_TRUE(testsupport::putTextAccessibly(e->EditNPoint, QStringLiteral("x")));
        EXPECT_TRUE(messages.contains("Ошибка ввода: x - не является числом >= 0"));
        EXPECT_EQ(e->EditNPoint->text(), "0");  // refused: what the window showed is back
        EXPECT_FALSE(e->NormModified);
        for (const auto& c : cases) ASSERT_TRUE(testsupport::putTextAccessibly(e->*c.field, c.text));
        e->PTable->setCurrentCell(1, 1);
        ASSERT_TRUE(testsupport::putTextAccessibly(e->EditName, QStringLiteral("08(00)-08(11)")));
        setCell(e, 8, 1, QStringLiteral("30"));  // the groups' sizes add up to the sample
        setCell(e, 8, 2, QStringLiteral("20"));
        messages.clear();
        e->btnClose->click();  // Yes: back to the editor to store first
        asked = messages == QStringList{QStringLiteral("Нормы не сохранены. Сохранить?")};
        e->btnSave->click();
        e->btnClose->click();
    });
    EXPECT_TRUE(asked);
    db::Table norms(database, v.normTable);
    norms.open();
    const QVector<StoredNormSet> sets = ReadNormSets(norms);
    ASSERT_EQ(sets.size(), 1);
    for (const auto& c : cases) EXPECT_EQ(c.stored(sets[0].record), c.text) << c.text.toStdString();
    EXPECT_EQ(sets[0].record.GrName[1], "96-107");
    w.close();
}

// The open end of an age group follows "+" alone, the name left as shown: a stored set opened,
// "+" typed at its second group (12(0)-17(11)) and taken away at its third (18(0)+), saved
// over and added again under the name the list proposes, gives 144+ and 216-0 in both rows.
TEST_F(NormWindowTest, EditorStoresTheOpenEndOfAGroupWhoseNameIsUnedited) {
    const Variant& v = quilmarVariant(1);
    const int n = addSubject();
    addNorms(v, threeGroups());
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, n, 12)));
    QStringList proposed;
    const auto answerList = [&](QWidget* dlg) {
        if (auto* l = qobject_cast<TFormListOp*>(dlg)) {
            proposed << l->NmEdit->text();
            l->btnOpen->click();
            if (l->isVisible()) l->btnCancel->click();
        }
    };
    inEditor(w, answerList, [&](TFormAddNorm* e) {
        e->btnLoad->click();
        e->PTable->setCurrentCell(1, 2);
        QTest::keyClicks(e->EditG, QStringLiteral("+"));
        e->PTable->setCurrentCell(1, 3);
        e->EditG->setFocus();
        e->EditG->selectAll();
        QTest::keyClick(e->EditG, Qt::Key_Delete);
        e->btnSave->click();
        e->btnAdd->click();
        e->btnClose->click();
    });
    const QString name = QStringLiteral("Возрастные нормы");
    EXPECT_EQ(proposed, (QStringList{name, name, name}));
    EXPECT_TRUE(messages.contains("Нормы \"Возрастные нормы\" будут заменeны. Заменить?"));
    db::Table norms(database, v.normTable);
    norms.open();
    const QVector<StoredNormSet> sets = ReadNormSets(norms);
    ASSERT_EQ(sets.size(), 2);
    for (const StoredNormSet& set : sets) {
        EXPECT_EQ(set.record.ListNm, name);
        EXPECT_EQ(set.record.GrName[1], "96-143");
        EXPECT_EQ(set.record.GrName[2], "144+");
        EXPECT_EQ(set.record.GrName[3], "216-0");
        EXPECT_EQ(set.record.Pct[1][3], 50);
    }
    w.close();
}

// Opening a stored set shows it; a shipped set is refused deletion, the user's own is deleted
// after the question and the list and the editor follow.
TEST_F(NormWindowTest, EditorOpensAndDeletesButNeverAShippedSet) {
    const Variant& v = quildenVariant();
    const int n = addSubject();
    NormRecord shipped = threeGroups(2);
    shipped.ListNm = QStringLiteral("Поставка");
    addNorms(v, shipped, true);
    NormRecord own = threeGroups(1);
    own.ListNm = QStringLiteral("Свои");
    own.Lmt = (5 << 24) + (20 << 16) + (10 << 8) + 40;
    addNorms(v, own);
    TFormR w(Program::Quilden);
    ASSERT_TRUE(w.start(param(0, n, 10)));
    QStringList seen;
    int step = 0;
    const auto answerList = [&](QWidget* dlg) {
        if (auto* l = qobject_cast<TFormListOp*>(dlg)) {
            ++step;
            if (step == 1) {  // open "Свои"
                l->NmEdit->setText(QStringLiteral("Свои"));
                l->btnOpen->click();
            } else if (step == 2) {  // delete: the shipped one is refused, then "Свои"
                l->NmEdit->setText(QStringLiteral("Поставка"));
                l->btnOpen->click();
                l->NmEdit->setText(QStringLiteral("Свои"));
                l->btnOpen->click();
                seen << QString::number(l->ListOpen->count()) << l->NmEdit->text();
                l->btnCancel->click();
            }
        }
    };
    inEditor(w, answerList, [&](TFormAddNorm* e) {
        e->btnLoad->click();
        seen << e->EditListNm->text()
             << e->EditLmt0->text() + e->EditLmt1->text() + "/" + e->EditLmt3->text() +
                    e->EditLmt4->text()
             << e->EditName->displayText();
        e->btnDelete->click();
        seen << e->EditListNm->text();
        e->btnClose->click();
    });
    EXPECT_EQ(seen, (QStringList{"Свои", "520/1040", " 8( 0)-11(11)", "1", "Поставка", ""}));
    EXPECT_TRUE(messages.contains("Нормы \"Поставка\" не подлежат удалению"));
    EXPECT_TRUE(messages.contains("Нормы \"Свои\" будут удалены. Удалить?"));
    db::Table norms(database, v.normTable);
    norms.open();
    EXPECT_EQ(norms.recordCount(), 1);
    w.close();
}

// "Создать..." over age groups: the complete rows with an age of the card index's subjects,
// one half-year band per age, thresholds by the percentile rows.
TEST_F(NormWindowTest, NormsFromTheSample) {
    const Variant& v = quilmarVariant(2);
    const QByteArray key = keyOf(v);
    int first = 0;
    for (int i = 0; i < 20; ++i) {
        const int n = addSubject(QStringLiteral("Испытуемый %1").arg(i));
        if (!first) first = n;
        RowImage row = rightRow(v, key, i + 1);  // scores 1..20
        row.cmplt = true;
        addRow(v, n, row);
    }
    // Ages at testing: all 95 months; one more row without a computed age does not count.
    const int odd = addSubject(QStringLiteral("Без возраста"));
    RowImage row = rightRow(v, key, 36);
    row.cmplt = true;
    addRow(v, odd, row);
    TFormR w(Program::Quilmar);
    ASSERT_TRUE(w.start(param(0, first, 11)));
    // The sample reads the ages stored in the rows.
    database->executeScript(
        QStringLiteral("UPDATE RavCpmRslt SET Age = CASE WHEN NoSubject = %1 THEN 0 ELSE 95 END;")
            .arg(odd));
    QStringList row95, names;
    QString smpl;
    const auto answerGrouping = [](QWidget* dlg) {
        if (auto* a = qobject_cast<TFormAtrNorm*>(dlg)) {
            a->rgPropButtons->button(0)->click();
            a->rgDIButtons->button(0)->click();
            a->BtnCreat->click();
        }
    };
    inEditor(w, answerGrouping, [&](TFormAddNorm* e) {
        e->mnCreateN->trigger();
        for (int r = 1; r <= 8; ++r) row95 << e->PTable->item(r, 1)->text();
        names << e->EditName->displayText() << e->EditNPoint->text();
        smpl = e->EditSmpl->text();
        EXPECT_TRUE(e->NormModified);
        answers = {QMessageBox::No};  // not saved: close anyway
        e->btnClose->click();
    });
    EXPECT_EQ(row95, (QStringList{"19", "18", "15", "10", "5", "2", "1", "20"}));
    EXPECT_EQ(names, (QStringList{" 7( 9)- 8( 2)", "1"}));
    EXPECT_EQ(smpl, "20");
    EXPECT_TRUE(messages.contains("Нормы не сохранены. Сохранить?"));
    w.close();
}
