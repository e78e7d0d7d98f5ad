// The family's shared windows on an installation made by the setup tool: the norm editor, the
// standard types, the result correlation, the question editor and the choice of a result
// file's parts.

#include <QGroupBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QToolButton>
#include <QLocale>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

#include "charts/testsupport/ChartLabels.h"
#include "FactorDefs.h"
#include "FactorRows.h"
#include "FactorSpclScl.h"
#include "NormSets.h"
#include "UnitCorr.h"
#include "UnitEdit.h"
#include "UnitGRslt.h"
#include "UnitSaveF.h"
#include "UnitStat.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitSpclScl.h"
#include "framework/testsupport/AccessibleInput.h"
#include "framework/testsupport/DefaultLocale.h"
#include "framework/testsupport/ModalWatcher.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"

using namespace factor;

namespace {

class FactorWindows : public testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        base = dir.path();
        ASSERT_TRUE(testsupport::makeInstallation(base, QStringLiteral("Fraskel")))
            << "the setup tool did not run";
        database = db::Database::openAlias(base);
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            return answers.isEmpty() ? ui::Button(QMessageBox::Yes) : answers.takeFirst();
        });
        sbj = std::make_unique<db::Table>(database, QStringLiteral("tblSubjects"));
        sbj->open();
        owner.resize(1200, 800);
    }
    void TearDown() override { ui::setMessageHandler({}); }

    int addSubject(const QString& fio, const QString& sex, const QDate& bday) {
        sbj->append();
        sbj->setValue("FIO", fio);
        sbj->setValue("Sex", sex);
        sbj->setValue("BDay", bday);
        sbj->setValue("Test", UnitC0mm0n::NewTestStatus());
        sbj->post();
        return int(sbj->currentKey());
    }

    std::unique_ptr<db::Table> rsltOf(int variant) {
        auto t = std::make_unique<db::Table>(database, variantDef(variant).rsltTable);
        t->setIndexName(QStringLiteral("IndxNoS"));
        t->setMasterLink(sbj.get(), {"NoSbj"}, {"NoSubject"});
        t->open();
        return t;
    }

    // A row of the subject whose first `answered` items are answered `code`.
    qint64 addRow(int noSbj, int variant, int answered, quint8 code) {
        sbj->locate("NoSbj", noSbj);
        auto rslt = rsltOf(variant);
        InitRsltRow(true, *rslt, variant, 360);
        const qint64 noT = rslt->asInt64("NoT");
        ItemAnswers a(variantDef(variant).items);
        for (int i = 1; i <= answered; ++i) a.set(i, code);
        ScoreAndSaveRslt(*sbj, *rslt, Build::Adult, variant, a);
        return noT;
    }

    void setCell(QTableWidget* grid, int row, int column, const QString& text) {
        if (!grid->item(row, column)) grid->setItem(row, column, new QTableWidgetItem);
        grid->item(row, column)->setText(text);
    }

    QTemporaryDir dir;
    QString base;
    db::DatabasePtr database;
    std::unique_ptr<db::Table> sbj;
    QWidget owner;
    QStringList messages;
    QList<ui::Button> answers;
};

}  // namespace

// ---- Norm editor ----------------------------------------------------------------------------

TEST_F(FactorWindows, NormEditorSavesNewSetsAndNeverTheBuiltInOnes) {
    db::Table norms(database, QStringLiteral("telsorNorm"));
    norms.open();
    auto rslt = rsltOf(3);
    const QByteArray first = (norms.first(), norms.asBytes("fld"));
    TFormStat editor(&owner, Build::Adult, 3, norms, *sbj, *rslt, 0);
    ASSERT_EQ(editor.cbNorm->count(), 12);
    EXPECT_FALSE(editor.btnSave->isEnabled());

    // A built-in set edited and saved: refused, the row stays as shipped.
    editor.EditName->setText(QStringLiteral("Переделанные"));
    EXPECT_TRUE(editor.btnSave->isEnabled());
    EXPECT_FALSE(editor.saveCurrent());
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_TRUE(messages.last().contains(QStringLiteral("не подлежат изменению")));
    norms.first();
    EXPECT_EQ(norms.asBytes("fld"), first);

    // Saved as a new set instead, with the typed means: the divisor follows the decimals.
    setCell(editor.GridX, 0, 0, QStringLiteral("10,5"));
    setCell(editor.GridX, 0, 1, QStringLiteral("2,25"));
    ASSERT_TRUE(editor.addAsNew());
    EXPECT_EQ(editor.cbNorm->count(), 13);
    EXPECT_EQ(editor.activeIndex(), 12);
    NormList list = LoadNormSets(norms, Build::Adult, 3);
    ASSERT_EQ(list.sets.size(), 13);
    EXPECT_EQ(list.sets[12].rec.name, QStringLiteral("Переделанные"));
    EXPECT_EQ(list.sets[12].rec.divisor, 100);
    EXPECT_EQ(list.sets[12].rec.means[0], 1050);
    EXPECT_EQ(list.sets[12].rec.sds[0], 225);
    EXPECT_FALSE(list.sets[12].builtIn);

    // A cell that is no number: refused, nothing written.
    setCell(editor.GridX, 3, 1, QStringLiteral("abc"));
    messages.clear();
    EXPECT_FALSE(editor.saveCurrent());
    EXPECT_EQ(messages, QStringList{QStringLiteral("Неправильный формат")});
    EXPECT_EQ(editor.GridX->currentRow(), 3);
    EXPECT_EQ(LoadNormSets(norms, Build::Adult, 3).sets[12].rec.means, list.sets[12].rec.means);
}

TEST_F(FactorWindows, NormEditorDeletesOnlyUserSetsAndAsksBeforeLeavingChanges) {
    db::Table norms(database, QStringLiteral("telsorNorm"));
    norms.open();
    auto rslt = rsltOf(3);
    TFormStat editor(&owner, Build::Adult, 3, norms, *sbj, *rslt, 0);
    editor.deleteNorm();
    EXPECT_EQ(messages.last(), QStringLiteral("Эти нормы не подлежат удалению."));
    EXPECT_EQ(norms.recordCount(), 12);

    editor.newNorm();  // "Новая норма №13", saved at once
    ASSERT_EQ(norms.recordCount(), 13);
    EXPECT_EQ(editor.EditName->text(), QStringLiteral("Новая норма №13"));
    answers = {QMessageBox::No};
    editor.deleteNorm();
    EXPECT_EQ(messages.last(), QStringLiteral("Нормы \"Новая норма №13\" удаляется. Удалить?"));
    EXPECT_EQ(norms.recordCount(), 13);  // No keeps it
    editor.deleteNorm();                 // Yes
    EXPECT_EQ(norms.recordCount(), 12);
    EXPECT_EQ(editor.activeIndex(), 11);  // the last one went: the one before is shown

    // Closing with changes: Yes saves and keeps the editor open; No closes.
    editor.show();
    editor.cbNorm->setCurrentIndex(0);
    editor.newNorm();
    editor.EditCom->setText(QStringLiteral("своя"));
    answers = {QMessageBox::Yes};
    editor.reject();
    EXPECT_TRUE(editor.isVisible());
    EXPECT_TRUE(editor.saved());
    EXPECT_EQ(LoadNormSets(norms, Build::Adult, 3).sets.last().rec.comment, QStringLiteral("своя"));
    editor.EditCom->setText(QStringLiteral("другая"));
    answers = {QMessageBox::No};
    editor.reject();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(LoadNormSets(norms, Build::Adult, 3).sets.last().rec.comment, QStringLiteral("своя"));
}

TEST_F(FactorWindows, NormEditorMakesSetsFromTheSampleAndFromATypedStenTable) {
    db::Table norms(database, QStringLiteral("telsorNorm"));
    norms.open();
    auto rslt = rsltOf(3);
    {
        // No answered row: nothing is made.
        TFormStat editor(&owner, Build::Adult, 3, norms, *sbj, *rslt, 0);
        editor.normBySample();
        EXPECT_EQ(norms.recordCount(), 12);
    }
    const int a = addSubject(QStringLiteral("Анна"), kFemale, QDate(1990, 1, 1));
    const int b = addSubject(QStringLiteral("Борис"), kMale, QDate(1985, 1, 1));
    addRow(a, 3, 187, 1);
    addRow(b, 3, 187, 1);
    addRow(b, 3, 0, 1);  // no answers: left out
    TFormStat editor(&owner, Build::Adult, 3, norms, *sbj, *rslt, 0);
    editor.normBySample();
    ASSERT_EQ(norms.recordCount(), 13);
    const NormSet made = LoadNormSets(norms, Build::Adult, 3).sets.last();
    EXPECT_EQ(made.rec.sampleSize, 2);
    // Factor A: five items keyed on the first answer, 10 points in each row; shown "10,00" and
    // stored as the grid reads it.
    EXPECT_EQ(made.rec.means[0] * 100 / made.rec.divisor, 1000);
    EXPECT_EQ(made.rec.sds[0], 0);

    // A typed sten table: the fitted set is shown unsaved; a table starting at 1 is refused.
    editor.cbNorm->setCurrentIndex(0);
    emit editor.cbNorm->activated(0);
    editor.normByStenTable();
    EXPECT_FALSE(editor.saved());
    EXPECT_EQ(editor.GridX->item(0, 0)->text(), QStringLiteral("10,0"));  // the placeholder's mean
    answers = {QMessageBox::No};  // the unsaved fitted set is dropped
    emit editor.cbNorm->activated(0);
    EXPECT_TRUE(editor.saved());
    setCell(editor.GridStans, 2, 0, QStringLiteral("1-2"));
    messages.clear();
    editor.normByStenTable();
    EXPECT_EQ(messages.last(), QStringLiteral("Неправильный формат"));
}

// ---- Standard types -------------------------------------------------------------------------

namespace {

TypesHost hostOf(const db::DatabasePtr& database, const db::Table* sbj, const db::Table* rslt) {
    TypesHost h;
    h.build = Build::Adult;
    h.variant = 3;
    h.database = database;
    h.sbj = sbj;
    h.rslt = rslt;
    h.stens = QVector<int>(16, 5);
    h.stens[0] = h.stens[1] = 7;
    h.stens[2] = h.stens[3] = 3;
    h.bounds = BuildStenBounds(3, QVector<qint32>(16, 100), QVector<qint32>(16, 40), 10);
    return h;
}

}  // namespace

TEST_F(FactorWindows, StandardTypesKeepTheShippedOnesAndStoreTypedValues) {
    auto rslt = rsltOf(3);
    TFormCorr w(&owner, hostOf(database, sbj.get(), rslt.get()));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Стандартные профили"));
    ASSERT_EQ(w.types().size(), 3);
    ASSERT_TRUE(w.types()[0].builtIn);
    EXPECT_FALSE(w.GridVal->item(1, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(w.DBEditN->isReadOnly());
    w.deleteType();
    EXPECT_TRUE(messages.last().contains(QStringLiteral("не подлежит удалению")));
    EXPECT_EQ(w.types().size(), 3);

    w.newEmptyType();
    ASSERT_EQ(w.types().size(), 4);
    EXPECT_EQ(w.types()[3].shortN, QStringLiteral("Новый тип - 4"));
    EXPECT_EQ(w.typeIndex(), 3);
    EXPECT_EQ(w.correlations()[3], 0);  // a flat type

    // The subject's own stens typed in: correlation 100; 5.5 is stored as 550.
    const QVector<int> stens = hostOf(database, nullptr, nullptr).stens;
    for (int f = 0; f < 16; ++f) setCell(w.GridVal, 1, f, QString::number(stens[f]));
    setCell(w.GridVal, 1, 15, QStringLiteral("5,5"));
    EXPECT_FALSE(w.saved());
    ASSERT_TRUE(w.SaveTypeChanges(false));
    EXPECT_EQ(w.types()[3].values[15], 550);
    db::Table types(database, QStringLiteral("telsorSType"));
    types.open();
    types.last();
    EXPECT_EQ(types.asInt("Fctr16"), 550);
    EXPECT_EQ(types.asInt("Fctr1"), 700);
    EXPECT_GE(w.correlations()[3], 99);

    // A negative value is refused at its cell; the type keeps what was stored.
    setCell(w.GridVal, 1, 4, QStringLiteral("-1"));
    messages.clear();
    EXPECT_FALSE(w.SaveTypeChanges(false));
    EXPECT_EQ(messages, QStringList{QStringLiteral("Неправильный формат")});
    EXPECT_EQ(w.GridVal->currentColumn(), 4);
    // Moving to another type asks; No drops the change.
    answers = {QMessageBox::No};
    w.selectType(0);
    types.last();
    EXPECT_EQ(types.asInt("Fctr5"), 500);
}

// An on-screen keyboard puts text in through the accessibility interface, without key presses:
// the norm editor and the standard types store it as they store typed text.
TEST_F(FactorWindows, TextPutInThroughAccessibilityIsStored) {
    db::Table norms(database, QStringLiteral("telsorNorm"));
    norms.open();
    auto rslt = rsltOf(3);
    TFormStat normEditor(&owner, Build::Adult, 3, norms, *sbj, *rslt, 0);
    normEditor.newNorm();  // a set of the user's, saved at once
    TFormCorr typeEditor(&owner, hostOf(database, sbj.get(), rslt.get()));
    typeEditor.newEmptyType();
    ASSERT_TRUE(normEditor.saved());
    ASSERT_TRUE(typeEditor.saved());

    const auto lastNorm = [&] { return LoadNormSets(norms, Build::Adult, 3).sets.last().rec; };
    const auto lastType = [&](const char* column) {
        db::Table types(database, QStringLiteral("telsorSType"));
        types.open();
        types.last();
        return types.asString(QString::fromLatin1(column));
    };
    const struct {
        QLineEdit* field;
        QPushButton* store;  // the button that stores the field
        QString text;
        std::function<QString()> stored;
    } cases[] = {
        {normEditor.EditName, normEditor.btnSave, QStringLiteral("Своя норма"), [&] { return lastNorm().name; }},
        {normEditor.EditCom, normEditor.btnSave, QStringLiteral("с экранной клавиатуры"),
         [&] { return lastNorm().comment; }},
        {normEditor.EditAge, normEditor.btnSave, QStringLiteral("20-30"),
         [&] { return QStringLiteral("%1-%2").arg(lastNorm().ageFrom()).arg(lastNorm().ageTo()); }},
        {normEditor.EditVal, normEditor.btnSave, QStringLiteral("57"),
         [&] { return QString::number(lastNorm().sampleSize); }},
        {typeEditor.DBEditN, typeEditor.btnSaveTp, QStringLiteral("Свой тип"), [&] { return lastType("ShortN"); }},
        {typeEditor.DBEditCom, typeEditor.btnSaveTp, QStringLiteral("с экранной клавиатуры"),
         [&] { return lastType("Com"); }},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(testsupport::putTextAccessibly(c.field, c.text));
        EXPECT_TRUE(c.store->isEnabled()) << c.text.toStdString();
        c.store->click();
        EXPECT_EQ(c.stored(), c.text);
    }
}

// In the Russian interface the type values read with its decimal comma, and a value typed so
// is stored and shown again so.
TEST_F(FactorWindows, StandardTypeValuesShowTheInterfacesDecimalComma) {
    const testsupport::DefaultLocale russian(testsupport::DefaultLocale::russian());
    auto rslt = rsltOf(3);
    {
        TFormCorr w(&owner, hostOf(database, sbj.get(), rslt.get()));
        const QRegularExpression comma(QStringLiteral("^-?\\d+,\\d\\d$"));
        for (int f = 0; f < 16; ++f)
            EXPECT_TRUE(comma.match(w.GridVal->item(1, f)->text().trimmed()).hasMatch())
                << w.GridVal->item(1, f)->text().toStdString();
        w.newEmptyType();
        setCell(w.GridVal, 1, 15, QStringLiteral("5,5"));
        ASSERT_TRUE(w.SaveTypeChanges(false));
        EXPECT_EQ(w.types()[3].values[15], 550);
        w.selectType(0);
        w.selectType(3);
        EXPECT_EQ(w.GridVal->item(1, 15)->text().trimmed(), QStringLiteral("5,50"));
    }
}

// The correlation bars run from -101 to 100 and the difference from -11 to 10: their axes label
// whole, distinct, round values.
TEST_F(FactorWindows, StandardTypeChartsLabelRoundValues) {
    auto rslt = rsltOf(3);
    TFormCorr w(&owner, hostOf(database, sbj.get(), rslt.get()));
    w.resize(1000, 760);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    EXPECT_EQ(charts::testsupport::axisNumbers(*w.Chart1, Qt::Horizontal),
              (QStringList{"-100", "-50", "0", "50", "100"}));
    EXPECT_EQ(charts::testsupport::axisNumbers(*w.ChartDiff, Qt::Vertical),
              (QStringList{"10", "5", "0", "-5", "-10"}));
}

// Shipped types and groups are known by their mark, however many ship and whatever their
// numbers: a second shipped group with a shipped type is locked like the first, while a type the
// user added to the shipped group stays the user's.
TEST_F(FactorWindows, ShippedStandardTypesAreKnownByTheirMark) {
    const auto add = [&](const QString& table, const QString& name, qint64 group, bool shipped) {
        db::Table t(database, table);
        t.open();
        t.append();
        if (group > 0) {
            t.setValue("NoG", group);
            t.setValue("ShortN", name);
            for (int f = 1; f <= 16; ++f) t.setValue(QStringLiteral("Fctr%1").arg(f), 500);
        } else {
            t.setValue("NameG", name);
        }
        t.setValue("BuiltIn", shipped);
        t.post();
        return t.currentKey();
    };
    const qint64 second = add(QStringLiteral("telsorSTGroup"), QStringLiteral("Второй вид"), 0, true);
    add(QStringLiteral("telsorSType"), QStringLiteral("Поставленный"), second, true);
    add(QStringLiteral("telsorSType"), QStringLiteral("Свой"), 1, false);
    auto rslt = rsltOf(3);
    TFormCorr w(&owner, hostOf(database, sbj.get(), rslt.get()));
    ASSERT_EQ(w.groups().size(), 2);
    EXPECT_TRUE(w.groups()[0].builtIn);
    EXPECT_TRUE(w.groups()[1].builtIn);
    EXPECT_FALSE(w.GridGr->item(1, 0)->flags() & Qt::ItemIsEditable);
    ASSERT_EQ(w.types().size(), 4);
    QList<bool> shipped;
    for (const auto& t : w.types()) shipped << t.builtIn;
    EXPECT_EQ(shipped, (QList<bool>{true, true, true, false}));
    w.selectType(3);
    EXPECT_FALSE(w.DBEditN->isReadOnly());

    w.selectGroup(1);
    ASSERT_EQ(w.types().size(), 1);
    EXPECT_TRUE(w.types()[0].builtIn);
    EXPECT_TRUE(w.DBEditN->isReadOnly());
    messages.clear();
    w.deleteType();
    w.deleteGroup();
    EXPECT_EQ(messages.size(), 2);
    EXPECT_EQ(w.types().size(), 1);
    EXPECT_EQ(w.groups().size(), 2);
}

TEST_F(FactorWindows, StandardTypeGroupsAndTypesFromTheSample) {
    auto rslt = rsltOf(3);
    TFormCorr w(&owner, hostOf(database, sbj.get(), rslt.get()));
    w.deleteGroup();  // the only group
    EXPECT_EQ(messages.last(),
              QStringLiteral("Последнюю группу нельзя удалить, ее можно только модефицировать"));
    w.newGroup();
    ASSERT_EQ(w.groups().size(), 2);
    EXPECT_EQ(w.groups()[1].name, QStringLiteral("Новый вид - 2"));
    EXPECT_EQ(w.groupIndex(), 1);
    ASSERT_EQ(w.types().size(), 1);  // a new group starts with an empty type

    // An empty sample makes no type.
    messages.clear();
    w.typeBySample();
    EXPECT_EQ(w.types().size(), 1);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Пустое множество испытуемых")});

    // One complete testing: its own norms put every factor at the top, stens 10.
    const int a = addSubject(QStringLiteral("Анна"), kFemale, QDate(1990, 1, 1));
    addRow(a, 3, 187, 1);
    w.typeBySample();
    ASSERT_EQ(w.types().size(), 2);
    EXPECT_EQ(w.types()[1].values[0], 1000);
    // Under the norm set in force (mean 10, SD 4): factor A's raw 10 is sten 6.
    w.typeByNorm();
    ASSERT_EQ(w.types().size(), 3);
    EXPECT_EQ(w.types()[2].values[0], 600);

    w.selectGroup(0);
    w.deleteGroup();  // the shipped group
    EXPECT_TRUE(messages.last().contains(QStringLiteral("не подлежит удалению")));
    w.selectGroup(1);
    answers = {QMessageBox::Yes};
    w.deleteGroup();
    EXPECT_TRUE(messages.last().startsWith(QStringLiteral("Вид \"Новый вид - 2\" удаляется.")));
    EXPECT_EQ(w.groups().size(), 1);
    db::Table types(database, QStringLiteral("telsorSType"));
    types.open();
    EXPECT_EQ(types.recordCount(), 3);  // the group's types went with it
}

// ---- Result correlation -------------------------------------------------------------------

TEST_F(FactorWindows, CorrelationOfOneTestingTakesTheMarkedRow) {
    const int a = addSubject(QStringLiteral("Анна"), kFemale, QDate(1990, 1, 1));
    const int b = addSubject(QStringLiteral("Борис"), kMale, QDate(1985, 1, 1));
    const int c = addSubject(QStringLiteral("Вера"), kFemale, QDate(1991, 1, 1));
    addRow(a, 3, 187, 1);
    const qint64 marked = addRow(a, 3, 187, 3);
    addRow(b, 3, 187, 3);
    addRow(c, 3, 100, 2);  // only an incomplete testing: not in the matrix
    sbj->locate("NoSbj", a);
    sbj->edit();
    sbj->setValue("IntComm", marked);
    sbj->post();
    auto rslt = rsltOf(3);
    db::Table norms(database, QStringLiteral("telsorNorm"));
    norms.open();
    const NormList list = LoadNormSets(norms, Build::Adult, 3);
    CorrAllTestings = false;
    CorrByStens = false;
    TFormGRslt w(&owner, Build::Adult, 3, *sbj, *rslt, list);
    ASSERT_EQ(w.subjectCount(), 2);
    EXPECT_EQ(w.cellText(0, 1), QStringLiteral("1"));
    EXPECT_EQ(w.cellText(1, 0), QStringLiteral("1. Анна"));
    EXPECT_EQ(w.correlation(0, 1), 100);  // Anna's marked testing is Boris's very answers
    EXPECT_EQ(w.cellText(2, 1), QStringLiteral("100"));
    // All testings: Anna's mean of two differs from Boris's one.
    w.setOptions(true, false);
    EXPECT_TRUE(w.pending());
    w.apply();
    EXPECT_FALSE(w.pending());
    EXPECT_LT(w.correlation(0, 1), 100);
    w.selectCell(2, 2);
    EXPECT_EQ(w.lblC0rr->text(), QStringLiteral("Корреляция исп. №2 c исп. №2 = 100%"));
    CorrAllTestings = CorrByStens = true;
}

TEST_F(FactorWindows, CorrelationNeedsTwoTestedSubjects) {
    const int a = addSubject(QStringLiteral("Анна"), kFemale, QDate(1990, 1, 1));
    addRow(a, 3, 187, 1);
    auto rslt = rsltOf(3);
    NormList none;
    TFormGRslt w(&owner, Build::Adult, 3, *sbj, *rslt, none);
    EXPECT_EQ(w.subjectCount(), 1);
    w.exec();  // says so and closes by itself
    EXPECT_EQ(messages.last(), QStringLiteral("Число протестированных испытуемых - 1. Групповые "
                                              "результаты отсутствуют."));
    EXPECT_EQ(CorrHeader(0, QStringLiteral("Константинопольская Анна")),
              QStringLiteral("1. Константинополь..."));
}

// ---- Answer distribution --------------------------------------------------------------------

TEST_F(FactorWindows, DistributionShowsTheSubjectsWordingItsAnswersAndTheChosenTesting) {
    const int boy = addSubject(QStringLiteral("Андреев Иван"), kMale, QDate(2015, 1, 1));
    sbj->locate("NoSbj", boy);
    auto rslt = rsltOf(1);
    for (quint8 code : {quint8(1), quint8(2)}) {
        InitRsltRow(true, *rslt, 1, 120);
        rslt->edit();
        rslt->setValue("Date", QDate(2024, code, 10));
        rslt->post();
        ItemAnswers a(120);
        for (int i = 1; i <= 120; ++i) a.set(i, code);
        ScoreAndSaveRslt(*sbj, *rslt, Build::Children, 1, a);
    }
    UnitSpclScl::TFormSpclScl w(FactorSpclScl(1, true), database, *sbj, &owner);
    w.show();
    w.selectSubject(0);
    w.showItem(5);
    EXPECT_TRUE(w.DBText0->text().startsWith(QStringLiteral("Вопрос № 5 (для мальчиков)")));
    EXPECT_EQ(w.lblRsp1->text(), QStringLiteral("ответ а"));  // the first testing's answer
    ASSERT_NE(w.mnTesting, nullptr);
    ASSERT_EQ(w.mnTesting->actions().size(), 2);
    EXPECT_EQ(w.mnTesting->actions()[1]->text(), QStringLiteral("10.02.2024"));
    w.mnTesting->actions()[1]->trigger();
    EXPECT_EQ(w.chosenTesting(), 1);
    EXPECT_EQ(w.lblRsp1->text(), QStringLiteral("ответ б"));

    // The adult forms show their instruction check without the palette prefix.
    db::Table adult(database, variantDef(3).qstnTable);
    adult.open();
    ASSERT_TRUE(adult.asString("Qstn").contains(QChar(0x00A7)));
    const int woman = addSubject(QStringLiteral("Анна"), kFemale, QDate(1990, 1, 1));
    addRow(woman, 3, 187, 1);
    UnitSpclScl::TFormSpclScl a(FactorSpclScl(3, false), database, *sbj, &owner);
    a.show();
    a.selectSubject(0);
    a.showItem(1);
    EXPECT_EQ(a.DBText0->text(),
              QStringLiteral("Я хорошо понял инструкцию, которую только что прочитал:"));
}

// The children's answer distribution, with its contribution panel, item panel and matrices,
// fits a 1280 x 1024 screen, "Матрица близости" included; so do the adult forms'.
TEST_F(FactorWindows, DistributionFitsTheScreen) {
    const int boy = addSubject(QStringLiteral("Андреев Иван"), kMale, QDate(2015, 1, 1));
    addRow(boy, 1, 120, 1);
    for (const auto& [variant, boys] : {std::pair{1, true}, std::pair{2, true}, std::pair{3, false}}) {
        SCOPED_TRACE(variant);
        UnitSpclScl::TFormSpclScl w(FactorSpclScl(variant, boys), database, *sbj, &owner);
        testsupport::expectFitsTheScreenWithCaptionsWhole(&w);
    }
}

// ---- Question editor ------------------------------------------------------------------------

TEST_F(FactorWindows, QuestionEditorShowsTheWordingAndChangesTextsOnlyByPosting) {
    db::Table qstn(database, variantDef(1).qstnTable);
    qstn.open();
    TFormEditQstn w(&owner, 1, qstn, true);
    EXPECT_TRUE(w.RGroup->isVisibleTo(&w));
    EXPECT_EQ(w.Label2->text(), QStringLiteral("1 д"));  // a girl: the girls' wording
    EXPECT_TRUE(w.Mem0->isReadOnly());
    for (int i = 1; i < 37; ++i) w.next();
    EXPECT_EQ(w.Label2->text(), QStringLiteral("37 д"));
    w.setWording(0);
    EXPECT_EQ(w.Label2->text(), QStringLiteral("37 м"));
    EXPECT_TRUE(w.Mem0->toPlainText().contains(QStringLiteral("мальчиков")));
    w.setWording(2);
    EXPECT_EQ(w.Label2->text(), QStringLiteral("37 м"));  // both wordings, the same row

    w.edit();
    EXPECT_FALSE(w.Mem0->isReadOnly());
    w.Mem0->setPlainText(QStringLiteral("Исправленный вопрос"));
    w.cancel();
    EXPECT_NE(w.Mem0->toPlainText(), QStringLiteral("Исправленный вопрос"));
    w.edit();
    w.Mem0->setPlainText(QStringLiteral("Исправленный вопрос"));
    ASSERT_TRUE(w.post());
    db::Table check(database, variantDef(1).qstnTable);
    check.open();
    check.setRecNo(157);  // the boys' item 37
    EXPECT_EQ(check.asString("Qstn"), QStringLiteral("Исправленный вопрос"));

    db::Table adult(database, variantDef(3).qstnTable);
    adult.open();
    TFormEditQstn plain(&owner, 3, adult, false);
    EXPECT_FALSE(plain.RGroup->isVisibleTo(&plain));
    EXPECT_EQ(plain.Label2->text(), QStringLiteral("1"));
}

// ---- The choice of a result file's parts ------------------------------------------------------

TEST_F(FactorWindows, OutputChoiceIsKeptForTheRunAndCanBeCancelled) {
    CurOutputParts = {true, false, false, false};
    {
        testsupport::ModalWatcher watcher([](QWidget* w) {
            if (auto* d = qobject_cast<TFormSaveF*>(w)) {
                d->CListBox->item(2)->setCheckState(Qt::Checked);
                d->reject();  // closed otherwise than by "Ок"
            }
        });
        EXPECT_FALSE(ChooseOutputParts(&owner, 5));
    }
    EXPECT_EQ(CurOutputParts, (OutputParts{true, false, false, false}));
    {
        testsupport::ModalWatcher watcher([](QWidget* w) {
            if (auto* d = qobject_cast<TFormSaveF*>(w)) {
                EXPECT_EQ(d->CListBox->item(0)->checkState(), Qt::Checked);
                d->CListBox->item(0)->setCheckState(Qt::Unchecked);
                d->CListBox->item(3)->setCheckState(Qt::Checked);
                d->btnOk->click();
            }
        });
        EXPECT_TRUE(ChooseOutputParts(&owner, 5));
    }
    EXPECT_EQ(CurOutputParts, (OutputParts{false, false, false, true}));
    CurOutputParts = {true, false, false, false};
}
