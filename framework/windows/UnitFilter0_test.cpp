/*
 * Checks the subject filter window against a small temporary database: first the filter texts on
 * their own, then the whole window, driven by ticking criteria and clicking a button. A fixture
 * fills the subject and result tables, opens the two linked tables the window works on, and
 * gathers the messages that would otherwise be shown. Each run opens a new window on the same
 * tables, so a filter or criterion left by one run is what the next one starts from. The outcome
 * is read back from the subjects still visible, the result filter, FilterOn and the messages.
 */
#include "framework/windows/UnitFilter0.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>

#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/TestInstallation.h"
#include "ui/Messages.h"
#include "db/testsupport/TableRows.h"

using namespace UnitC0mm0n;

TEST(FilterTexts, AgeAndAttributeClauses) {
    // Ages are in months: 18 years are 216, and 25 years 11 months are 25*12+11 = 311.
    EXPECT_EQ(FilterAgeText(216, 311), u"((Age>=216) and (311>=Age))"_qs);
    // The lower bound 720 is above the upper bound 60, so the range wraps and the halves are
    // joined with "or".
    EXPECT_EQ(FilterAgeText(720, 60), u"((60>=Age) or (Age>=720))"_qs);
    EXPECT_EQ(FilterAttrClause(1, {2, 5}), u"(Group1=2) or Group1=5"_qs);
    EXPECT_EQ(FilterAttrClause(2, {0, 4, -1}), u"Group2=4"_qs);
    EXPECT_EQ(FilterAttrClause(2, {}), QString());
    // Joining puts each clause in brackets. Without them "and" would bind tighter than "or", and
    // Group1=5 would be tied to the Group3 condition while Group1=2 passed alone.
    const QString one = JoinAttrClause(QString(), FilterAttrClause(1, {2, 5}));
    EXPECT_EQ(JoinAttrClause(one, FilterAttrClause(3, {3})),
              u"((Group1=2) or Group1=5) and (Group3=3)"_qs);
    EXPECT_EQ(JoinAttrClause(u"(a=1)"_qs, u"b=2"_qs), u"(a=1) and (b=2)"_qs);
    EXPECT_EQ(JoinAttrClause(u"(a=1)"_qs, QString()), u"(a=1)"_qs);
}

namespace {

// Subjects 1..4: 1 man tested (row at 250 months, attribute 1 = 2), 2 woman not tested (row at
// 100 months, attribute 1 = 5), 3 man without rows (attribute 3 = 3), 4 woman tested (row at
// 400 months).
class FilterWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        db = testsupport::makeAliasDatabase(
            dir.path(), {u"shell.sql"_qs, u"framework.sql"_qs, u"jandor.sql"_qs});
        // These rows fill the list of attribute 1 despite the 3 in the table name: list rows 0, 1
        // and 2 get the codes 1, 2 and 5.
        db::Table values(db, u"ProGroup3"_qs);
        values.open();
        for (auto [n, text] : {std::pair{1, u"не указано"_qs}, {2, u"высшее"_qs}, {5, u"среднее"_qs}}) {
            values.append();
            values.setValue(u"NoPro"_qs, n);
            values.setValue(u"Prof"_qs, text);
            values.post();
        }
        struct Card {
            QString sex;
            QChar status;
            int group1, group3, age;
        };
        // Subject 2 has a result row but status "0", and subject 3 has no row at all, so both ways
        // of being not tested are covered.
        const Card cards[] = {{u"м"_qs, u'*', 2, 1, 250},
                              {u"ж"_qs, u'0', 5, 1, 100},
                              {u"м"_qs, u'0', 1, 3, -1},
                              {u"ж"_qs, u'*', 1, 1, 400}};
        db::Table s(db, u"tblSubjects"_qs);
        s.open();
        db::Table r(db, u"JandorRslt"_qs);
        r.open();
        for (const Card& c : cards) {
            QString test(64, u'0');
            // The status string is indexed from 0, so position 16 belongs to test 17, the number
            // put into ParamNoTest below.
            test[16] = c.status;
            s.append();
            s.setValue(u"FIO"_qs, u"Испытуемый"_qs);
            s.setValue(u"Sex"_qs, c.sex);
            s.setValue(u"Group1"_qs, c.group1);
            s.setValue(u"Group3"_qs, c.group3);
            s.setValue(u"Test"_qs, test);
            s.post();
            // An age of -1 stands for a subject without a result row.
            if (c.age < 0) continue;
            r.append();
            r.setValue(u"NoSubject"_qs, s.asInt(u"NoSbj"_qs));
            r.setValue(u"Age"_qs, c.age);
            r.post();
        }
        sbj = std::make_unique<db::Table>(db, u"tblSubjects"_qs);
        sbj->open();
        rslt = std::make_unique<db::Table>(db, u"JandorRslt"_qs);
        rslt->open();
        // The link narrows the result rows to those of the current subject.
        rslt->setMasterLink(sbj.get(), {u"NoSbj"_qs}, {u"NoSubject"_qs});
        // FltState, ParamNoTest and FilterOn outlive a test, so they are set afresh here to keep
        // one test from steering the next.
        FltState = TFltState{};
        ParamNoTest = 17;
        FilterOn = false;
        // Answers each message with Ok and keeps its text, so that no dialog waits for a user.
        ui::setMessageHandler([this](const ui::MessageRequest& m) {
            messages << m.text;
            return ui::Button(QMessageBox::Ok);
        });
    }
    // The handler holds a pointer to this fixture and must be gone before the fixture is
    // destroyed.
    void TearDown() override { ui::setMessageHandler({}); }

    QList<int> shown() {
        QList<int> out;
        for (const QVariantList& r : db::collectRows(*sbj, {u"NoSbj"_qs})) out << r[0].toInt();
        return out;
    }
    // Reads through a table of its own, without master link or filter, so the ages of all subjects
    // are seen whatever the window has put in force.
    QList<int> ages() {
        db::Table r(db, u"JandorRslt"_qs);
        r.open();
        QList<int> out;
        for (const QVariantList& row : db::collectRows(r, {u"Age"_qs})) out << row[0].toInt();
        return out;
    }
    // Opens the window as the main window does, lets set tick the criteria, presses button.
    void run(const std::function<void(TFormFilter0&)>& set, QPushButton* TFormFilter0::*button,
             FilterButtons buttons = FilterButtons::ResetAndClose) {
        // FilterOn is set before the window opens, so a false value afterwards shows that the
        // window itself cleared it.
        FilterOn = true;
        TFormFilter0 w(nullptr, *sbj, *rslt,
                       {u"Образование"_qs, u"Б"_qs, u"В"_qs, u"Г"_qs, u"Д"_qs, u"Е"_qs}, buttons);
        w.show();
        set(w);
        (w.*button)->click();
        stillOpen = w.isVisible();
    }

    // Members are destroyed in reverse order: the tables go before the database pointer, and the
    // folder goes last.
    QTemporaryDir dir;
    db::DatabasePtr db;
    std::unique_ptr<db::Table> sbj, rslt;
    QStringList messages;
    bool stillOpen = false;
};

}  // namespace

// Each criterion alone keeps the subjects it names; the status pass writes StrComm, never Age.
TEST_F(FilterWindow, EachCriterionKeepsItsSubjects) {
    const struct {
        const char* name;
        std::function<void(TFormFilter0&)> set;
        QList<int> expected;
        QString rsltFilter;
    } cases[] = {
        {"tested", [](TFormFilter0& w) { w.CBox[0]->setChecked(true); }, {1, 4}, {}},
        {"not tested", [](TFormFilter0& w) { w.CBox[7]->setChecked(true); }, {2, 3}, {}},
        {"age 18y..25y11m",
         [](TFormFilter0& w) {
             w.CBoxAge->setChecked(true);
             w.EditY0->setText(u"18"_qs);
             w.EditM0->setText(u"0"_qs);
             w.EditY1->setText(u"25"_qs);
             // The range becomes 216..311 months. Only subject 1 at 250 lies inside; 100 and 400
             // fall outside, and subject 3 has no row to give an age.
             w.EditM1->setText(u"11"_qs);
         },
         {1},
         u"((Age>=216) and (311>=Age))"_qs},
        {"women",
         [](TFormFilter0& w) {
             w.CBoxSex->setChecked(true);
             w.RGrSexButtons->button(1)->setChecked(true);
         },
         {2, 4},
         {}},
        {"attribute values 2 and 5",
         [](TFormFilter0& w) {
             w.CBox[1]->setChecked(true);
             w.BoxList[1]->item(1)->setSelected(true);
             w.BoxList[1]->item(2)->setSelected(true);
         },
         {1, 2},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Criteria and filters would otherwise carry over and narrow the next case.
        FltState = TFltState{};
        sbj->setFiltered(false);
        rslt->setFiltered(false);
        run(c.set, &TFormFilter0::btnFilter);
        EXPECT_FALSE(stillOpen);
        EXPECT_TRUE(FilterOn);
        EXPECT_EQ(shown(), c.expected);
        // Only the age criterion may filter the result rows; the other cases expect an empty text.
        EXPECT_EQ(rslt->filtered() ? rslt->filter() : QString(), c.rsltFilter);
        EXPECT_EQ(ages(), (QList<int>{250, 100, 400}));
    }
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
    // The criteria are shown again on the next opening.
    TFormFilter0 w(nullptr, *sbj, *rslt, {u"Образование"_qs});
    // The expectations below rest on the last case of the table, which chose two values of
    // attribute 1; a case added after it would change them.
    w.show();
    EXPECT_TRUE(w.CBox[1]->isChecked());
    EXPECT_EQ(w.BoxList[1]->selectedItems().size(), 2);
}

// A filter nobody passes, one with nothing ticked, and "Закрыть" keep the filter in force
// before, StrComm included; "Сбросить фильтр" removes it.
TEST_F(FilterWindow, RefusedEmptyClosedAndResetFilters) {
    run([](TFormFilter0& w) { w.CBox[0]->setChecked(true); }, &TFormFilter0::btnFilter);
    ASSERT_EQ(shown(), (QList<int>{1, 4}));

    // Tested men with attribute value "среднее": nobody.
    run(
        [](TFormFilter0& w) {
            w.CBox[7]->setChecked(true);
            w.CBoxSex->setChecked(true);
            w.RGrSexButtons->button(0)->setChecked(true);
            w.CBox[1]->setChecked(true);
            // List row 2 is code 5, held only by subject 2, a woman, so together with the male
            // button nobody is left.
            w.BoxList[1]->item(2)->setSelected(true);
        },
        &TFormFilter0::btnFilter);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages, QStringList{u"Испытуемые с такими характеристиками не найдены"_qs});
    EXPECT_EQ(shown(), (QList<int>{1, 4}));  // the marks of the pass before are back too

    messages.clear();
    run(
        [](TFormFilter0& w) {
            // The window may open with criteria kept from earlier runs, so the boxes are cleared
            // first.
            for (QCheckBox* b : w.CBox) b->setChecked(false);
            w.CBoxAge->setChecked(false);
            w.CBoxSex->setChecked(false);
            w.CBox[2]->setChecked(true);  // an attribute with no value chosen adds nothing
        },
        &TFormFilter0::btnFilter);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages, QStringList{u"Фильтры не уставлены. Фильтрация невозможна."_qs});
    EXPECT_EQ(shown(), (QList<int>{1, 4}));

    run([](TFormFilter0&) {}, &TFormFilter0::btnClose);
    EXPECT_TRUE(FilterOn);  // the filter before is still in force
    EXPECT_EQ(shown(), (QList<int>{1, 4}));

    run([](TFormFilter0&) {}, &TFormFilter0::btnCancel);
    EXPECT_FALSE(FilterOn);
    EXPECT_EQ(shown(), (QList<int>{1, 2, 3, 4}));
    run([](TFormFilter0&) {}, &TFormFilter0::btnClose);
    EXPECT_FALSE(FilterOn);  // nothing in force: no filter is left half on

    // More than 16 values of a ticked attribute are refused before anything changes.
    db::Table values(db, u"ProGroup3"_qs);
    values.open();
    // Adds 20 values to the three present; selecting all 23 exceeds the limit of 16.
    for (int n = 10; n < 30; ++n) {
        values.append();
        values.setValue(u"NoPro"_qs, n);
        values.setValue(u"Prof"_qs, u"значение %1"_qs.arg(n));
        values.post();
    }
    messages.clear();
    run(
        [](TFormFilter0& w) {
            w.CBox[1]->setChecked(true);
            for (int i = 0; i < w.BoxList[1]->count(); ++i) w.BoxList[1]->item(i)->setSelected(true);
        },
        &TFormFilter0::btnFilter);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(messages, QStringList{u"В \"Образование\" выбрано слишком много элементов. Число не "
                                    u"должно превышать 16"_qs});
    EXPECT_EQ(shown(), (QList<int>{1, 2, 3, 4}));
}

// The variant with "Отмена": the same criteria (the untested include subjects with no row of the
// test), no "Закрыть", and "Отмена" leaves a filter in force as it was.
TEST_F(FilterWindow, CancelOnlyVariantKeepsTheFilterInForce) {
    {
        TFormFilter0 w(nullptr, *sbj, *rslt, {}, FilterButtons::CancelOnly);
        EXPECT_EQ(w.btnCancel->text(), u"Отмена"_qs);
        EXPECT_EQ(w.btnClose, nullptr);
    }
    run([](TFormFilter0& w) { w.CBox[7]->setChecked(true); }, &TFormFilter0::btnFilter,
        FilterButtons::CancelOnly);
    EXPECT_TRUE(FilterOn);
    EXPECT_EQ(shown(), (QList<int>{2, 3}));

    // Had the ticked criterion been applied, subjects 1 and 4 would be shown instead of 2 and 3.
    run([](TFormFilter0& w) { w.CBox[0]->setChecked(true); }, &TFormFilter0::btnCancel,
        FilterButtons::CancelOnly);
    EXPECT_FALSE(stillOpen);
    EXPECT_TRUE(FilterOn);
    EXPECT_EQ(shown(), (QList<int>{2, 3}));

    // Without a filter in force "Отмена" leaves none.
    sbj->setFiltered(false);
    sbj->setFilter(QString());
    run([](TFormFilter0&) {}, &TFormFilter0::btnCancel, FilterButtons::CancelOnly);
    EXPECT_FALSE(FilterOn);
    EXPECT_EQ(shown(), (QList<int>{1, 2, 3, 4}));
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'|').toStdString();
}
