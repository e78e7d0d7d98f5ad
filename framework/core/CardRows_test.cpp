#include "framework/core/CardRows.h"

#include "framework/windows/MainWindowParts.h"
#include "framework/core/ResultRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/RsltRowsFixture.h"
#include "db/testsupport/TableRows.h"

using namespace UnitC0mm0n;

namespace {

// The card index and one program's result table; the fixture's first subject is a woman born
// 15.03.1980.
class CardRowsTest : public testsupport::RsltRowsFixture {
  protected:
    void SetUp() override { openRows(QStringLiteral("tormic.sql"), QStringLiteral("EysTblRslt")); }
    void TearDown() override {
        SlctSbj.clear();
        SlctFrom = SlctTo = 0;
    }

    // A row of the current subject dated `date` with the stored age `age`; returns its NoT.
    int addRow(const QDate& date, int age = 0) {
        NewResultRow(true, *rslt, age, QByteArray(100, '\0'));
        rslt->edit();
        rslt->setValue(QStringLiteral("Date"), date.isValid() ? QVariant(date) : QVariant());
        rslt->post();
        return rslt->asInt(QStringLiteral("NoT"));
    }
    int marked() const { return sbj->asInt(QStringLiteral("IntComm")); }
    void goToSubject(int noSbj) { ASSERT_TRUE(sbj->locate(QStringLiteral("NoSbj"), noSbj)); }
    int currentSubject() const { return sbj->asInt(QStringLiteral("NoSbj")); }
    QVector<int> ages() const {
        QVector<int> out;
        for (const QVariantList& r : db::collectRows(*rslt, {QStringLiteral("Age")})) out << r[0].toInt();
        return out;
    }
};

TEST_F(CardRowsTest, ShiftRangeTakesOnlySubjectsThatExistAndAreShown) {
    for (int i = 0; i < 5; ++i) addSubject(QStringLiteral("м"));  // subjects 1..6
    goToSubject(4);
    sbj->remove();
    sbj->setFilter(QStringLiteral("NoSbj <> 3"));
    sbj->setFiltered(true);

    goToSubject(1);
    SubjectRangeClick(*sbj, Qt::ShiftModifier);
    EXPECT_EQ(SlctSbj, QVector<int>{1});
    goToSubject(6);
    SubjectRangeClick(*sbj, Qt::ShiftModifier);
    EXPECT_EQ(SlctSbj, (QVector<int>{1, 2, 5, 6}));
    EXPECT_EQ(currentSubject(), 6);

    // Ctrl takes a subject out of the selection; a plain click changes nothing.
    goToSubject(2);
    SubjectRangeClick(*sbj, Qt::ControlModifier);
    EXPECT_EQ(SlctSbj, (QVector<int>{1, 5, 6}));
    goToSubject(5);
    SubjectRangeClick(*sbj, Qt::NoModifier);
    EXPECT_EQ(SlctSbj, (QVector<int>{1, 5, 6}));
}

TEST_F(CardRowsTest, ShiftRangeFollowsTheOrderOnScreen) {
    // Subjects 2..5 named so that by name the card index shows 5, 3, 1 (the fixture's
    // "Испытуемый"), 4, 2.
    const char16_t* names[] = {u"Яковлев", u"Борисов", u"Юрьев", u"Антонов"};
    for (const char16_t* n : names) {
        addSubject(QStringLiteral("м"));
        sbj->edit();
        sbj->setValue(QStringLiteral("FIO"), QString::fromUtf16(n));
        sbj->post();
    }
    sbj->setIndexFields({QStringLiteral("FIO")});
    goToSubject(5);  // Антонов, first by name
    SubjectRangeClick(*sbj, Qt::ShiftModifier);
    goToSubject(4);  // Юрьев: the rows shown between, not the numbers 4..5
    SubjectRangeClick(*sbj, Qt::ShiftModifier);
    EXPECT_EQ(SlctSbj, (QVector<int>{5, 3, 1, 4}));
    EXPECT_EQ(currentSubject(), 4);
    // A click above the range on screen moves its upper end there.
    goToSubject(2);  // Яковлев, last by name
    SubjectRangeClick(*sbj, Qt::ShiftModifier);
    EXPECT_EQ(SlctSbj, (QVector<int>{5, 3, 1, 4, 2}));
}

TEST_F(CardRowsTest, ToggleMarksAndUnmarksTheCurrentRow) {
    const int first = addRow(QDate(2020, 1, 10));
    const int second = addRow(QDate(2021, 1, 10));
    ToggleMarkedRow(*sbj, *rslt);
    EXPECT_EQ(marked(), second);
    EXPECT_TRUE(IsMarkedRow(*sbj, *rslt, 1));
    EXPECT_FALSE(IsMarkedRow(*sbj, *rslt, 0));

    rslt->first();
    ToggleMarkedRow(*sbj, *rslt);  // another row takes the mark over
    EXPECT_EQ(marked(), first);
    ToggleMarkedRow(*sbj, *rslt);  // the marked row again: no row is marked
    EXPECT_EQ(marked(), 0);
    EXPECT_FALSE(IsMarkedRow(*sbj, *rslt, 0));

    // The marked row becomes current when the subject is shown again.
    rslt->last();
    ToggleMarkedRow(*sbj, *rslt);
    rslt->first();
    LocateMarkedRow(*sbj, *rslt);
    EXPECT_EQ(rslt->asInt(QStringLiteral("NoT")), second);

    failUpdatesOf(QStringLiteral("tblSubjects"));
    EXPECT_THROW(ToggleMarkedRow(*sbj, *rslt), db::Error);
    EXPECT_EQ(sbj->state(), db::TableState::Browse);
    EXPECT_EQ(marked(), second);
}

TEST_F(CardRowsTest, MarkingADateMarksEachShownSubjectsRowOfThatDate) {
    const QDate day(2022, 5, 17);
    addRow(QDate(2022, 1, 1));
    const int firstOfDay = addRow(day);
    addRow(day);
    addSubject(QStringLiteral("м"));  // 2: no row of the day; its old mark goes
    addRow(QDate(2022, 1, 1));
    ToggleMarkedRow(*sbj, *rslt);
    addSubject(QStringLiteral("м"));  // 3: a row of the day, but outside the filter
    addRow(day);
    addSubject(QStringLiteral("м"));  // 4: no rows at all
    sbj->setFilter(QStringLiteral("NoSbj <> 3"));
    sbj->setFiltered(true);

    goToSubject(1);
    rslt->setRecNo(2);
    const qint64 rowKey = rslt->currentKey();
    MarkRowsOfCurrentDate(*sbj, *rslt);
    EXPECT_EQ(currentSubject(), 1);
    EXPECT_EQ(rslt->currentKey(), rowKey);

    db::Table all(database, QStringLiteral("tblSubjects"));
    all.open();
    const QVector<QVariantList> marks = db::collectRows(all, {QStringLiteral("NoSbj"), QStringLiteral("IntComm")});
    ASSERT_EQ(marks.size(), 4);
    EXPECT_EQ(marks[0][1].toInt(), firstOfDay);
    EXPECT_EQ(marks[1][1].toInt(), 0);
    EXPECT_TRUE(marks[2][1].isNull() || marks[2][1].toInt() == 0);  // untouched
    EXPECT_EQ(marks[3][1].toInt(), 0);
}

TEST_F(CardRowsTest, AgesFollowTheBirthDate) {
    addRow(QDate(2005, 3, 15));
    addRow(QDate(2010, 3, 15), 12);
    addRow(QDate());  // no date: no age to compute, the stored one stays
    rslt->setRecNo(2);
    sbj->edit();
    sbj->setValue(QStringLiteral("BDay"), QDate(1990, 3, 15));
    sbj->post();
    UpdateRowAges(*sbj, *rslt);
    EXPECT_EQ(ages(), (QVector<int>{CalcAgeMonths(QDate(1990, 3, 15), QDate(2005, 3, 15)),
                                    CalcAgeMonths(QDate(1990, 3, 15), QDate(2010, 3, 15)), 0}));
    EXPECT_EQ(rslt->recNo(), 2);  // back on the row that was current
}

TEST_F(CardRowsTest, TypedCardIsStoredWholeOrNotAtAll) {
    addRow(QDate(2005, 3, 15));
    const TypedCard good{QStringLiteral("Петров Пётр"), QStringLiteral("м"),
                         QStringLiteral("15.03.1990"), QStringLiteral("заметка")};
    const struct {
        const char* what;
        TypedCard card;
    } refused[] = {
        {"empty name", {QString(), good.sex, good.birthDay, good.note}},
        {"name too long", {QString(65, QChar(u'Ф')), good.sex, good.birthDay, good.note}},
        {"not a date", {good.fio, good.sex, QStringLiteral("31.02.1990"), good.note}},
        {"after the first testing", {good.fio, good.sex, QStringLiteral("16.03.2005"), good.note}},
        {"note too long", {good.fio, good.sex, good.birthDay, QString(97, QChar(u'з'))}},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(StoreTypedCard(*sbj, *rslt, c.card).isEmpty()) << c.what;
        EXPECT_EQ(sbj->asString(QStringLiteral("FIO")), QStringLiteral("Испытуемый")) << c.what;
        EXPECT_EQ(sbj->asDate(QStringLiteral("BDay")), QDate(1980, 3, 15)) << c.what;
    }

    // A failed age write keeps the old card too.
    failUpdatesOf(QStringLiteral("EysTblRslt"));
    EXPECT_THROW(StoreTypedCard(*sbj, *rslt, good), db::Error);
    EXPECT_EQ(sbj->asString(QStringLiteral("FIO")), QStringLiteral("Испытуемый"));
    EXPECT_EQ(sbj->asDate(QStringLiteral("BDay")), QDate(1980, 3, 15));
    liftFaults();

    EXPECT_EQ(StoreTypedCard(*sbj, *rslt, good), QString());
    EXPECT_EQ(sbj->asString(QStringLiteral("FIO")), good.fio);
    EXPECT_EQ(sbj->asString(QStringLiteral("Note")), good.note);
    EXPECT_EQ(sbj->asDate(QStringLiteral("BDay")), QDate(1990, 3, 15));
    EXPECT_EQ(ages(), QVector<int>{CalcAgeMonths(QDate(1990, 3, 15), QDate(2005, 3, 15))});

    // A blank birth date is no date: stored empty.
    EXPECT_EQ(StoreTypedCard(*sbj, *rslt, {good.fio, good.sex, QString(), good.note}), QString());
    EXPECT_TRUE(sbj->isNull(QStringLiteral("BDay")));
}

}  // namespace

// A window over the selected subjects sees only them; afterwards, and also when the window
// failed, the card index has its filter back and stands where it stood.
TEST_F(CardRowsTest, WindowsOverTheSelectionLeaveTheCardIndexAsItWas) {
    for (int i = 0; i < 3; ++i) addSubject(QStringLiteral("м"));  // subjects 1..4
    goToSubject(3);
    SlctSbj = {2, 4};
    int seen = 0;
    WithSelectedSubjects(*sbj, *rslt, [&] {
        seen = sbj->recordCount();
        EXPECT_FALSE(RefreshOn);
    });
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(sbj->recordCount(), 4);
    EXPECT_EQ(currentSubject(), 3);
    EXPECT_TRUE(RefreshOn);

    EXPECT_THROW(WithSelectedSubjects(*sbj, *rslt,
                                      [] { throw db::Error(QStringLiteral("сбой")); }),
                 db::Error);
    EXPECT_EQ(sbj->recordCount(), 4);
    EXPECT_FALSE(sbj->filtered());
    EXPECT_EQ(currentSubject(), 3);
    EXPECT_TRUE(RefreshOn);
}
