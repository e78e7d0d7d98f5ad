/*
 * Turns typed text and clicks into changes of the subject table and of a result table. The
 * selection lives in the shared SlctFrom, SlctTo and SlctSbj, where a zero SlctFrom means no
 * range; SubjectClick holds the rules and SubjectRangeClick supplies the rows shown. A marked row
 * is the one whose NoT equals the subject's IntComm, 0 standing for none. StoreTypedCard runs the
 * three problem functions before its first write, then stores the card and, through UpdateRowAges,
 * the ages in one transaction.
 */
#include "framework/core/CardRows.h"

#include "db/Table.h"
#include "framework/core/ResultRows.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"

namespace UnitC0mm0n {

namespace {
// The comparison with it is strict, so 01.01.1900 itself is accepted and 31.12.1899 refused.
const QDate kEarliestBirth(1900, 1, 1);
}

// Blanks are trimmed only for the emptiness test. The length is that of the text as typed, since
// StoreTypedCard stores it untrimmed: 60 letters and 5 trailing spaces make 65 and are refused.
QString fioProblem(const QString& fio) {
    if (fio.trimmed().isEmpty())
        return QStringLiteral("Не указаны фамилия, имя и отчество. Запись не сохранена.");
    if (fio.size() > kFioLength)
        return QStringLiteral("ФИО длиннее %1 символов (%2). Сократите его: запись не сохранена.")
            .arg(kFioLength)
            .arg(fio.size());
    return {};
}

QString noteProblem(const QString& note, int maxLength) {
    if (note.size() <= maxLength) return {};
    return QStringLiteral("Комментарий длиннее %1 символов (%2). Сократите его: запись не сохранена.")
        .arg(maxLength)
        .arg(note.size());
}

// birth must not be null. It is cleared first and set only after the last check, so a refused date
// never reaches the caller through it.
QString birthDateProblem(const QString& typed, const QDate& testing, QDate* birth) {
    *birth = QDate();
    // Works on a copy because remove changes the string in place. Without the dots, a text such as
    // "  .  .    " counts as blank.
    QString digits = typed;
    if (digits.remove(QLatin1Char('.')).trimmed().isEmpty()) return {};
    const QDate date = text::textToDate(typed);
    if (!date.isValid()) return QStringLiteral("«%1» — неверная дата.").arg(typed.trimmed());
    if (date < kEarliestBirth)
        return QStringLiteral("Дата рождения %1 раньше %2. Проверьте год.")
            .arg(text::dateToText(date), text::dateToText(kEarliestBirth));
    // Equal dates pass: a birth on the day of testing is allowed.
    if (testing.isValid() && date > testing)
        return QStringLiteral("Дата рождения %1 позже даты тестирования %2.")
            .arg(text::dateToText(date), text::dateToText(testing));
    *birth = date;
    return {};
}

QVector<int> SubjectNumbersBetween(const db::Table& subjects, int from, int to) {
    QVector<int> numbers;
    for (const QVariant& v : subjects.valuesBetween(QStringLiteral("NoSbj"), from, to)) numbers << v.toInt();
    return numbers;
}

// Example by number: Shift on 4 starts 4..4, on 7 gives 4..7, on 5 shortens it to 4..5, on 2 gives
// 2..5, and on 2 again clears everything.
void SubjectClick(int noSbj, Qt::KeyboardModifiers modifiers,
                  const std::function<QVector<int>(int from, int to)>& existing,
                  const std::function<bool(int a, int b)>& before) {
    // Calling an empty std::function would throw, hence the fallback to plain numbers.
    const auto below = [&before](int a, int b) { return before ? before(a, b) : a < b; };
    if (modifiers & Qt::ControlModifier) {
        // Both ends are set so that a later Shift click has a range to extend. Later Ctrl clicks
        // leave the ends alone.
        if (SlctFrom == 0) SlctFrom = SlctTo = noSbj;
        ToggleSlctSbj(noSbj);
        return;
    }
    if (!(modifiers & Qt::ShiftModifier)) return;
    if (SlctFrom == 0) {
        SlctFrom = SlctTo = noSbj;
        SlctSbj = {noSbj};
        return;
    }
    if (noSbj == SlctFrom || noSbj == SlctTo)
        SlctFrom = SlctTo = noSbj;
    else if (below(noSbj, SlctFrom))
        SlctFrom = noSbj;
    else
        SlctTo = noSbj;  // past the range's end or strictly inside it
    // The ends may have been stored under another sort order or filter, so they are put back in
    // order before existing gets them.
    if (below(SlctTo, SlctFrom)) std::swap(SlctFrom, SlctTo);
    SlctSbj.clear();
    if (SlctFrom == SlctTo) {
        // Zero ends restore the state without a range, so the next Shift click starts a new one.
        SlctFrom = SlctTo = 0;
        return;
    }
    SlctSbj = existing(SlctFrom, SlctTo);
}

void SubjectRangeClick(db::Table& subjects, Qt::KeyboardModifiers modifiers) {
    if (subjects.isEmpty()) return;
    const int noSbj = subjects.asInt(u"NoSbj"_qs);
    // The range runs between the two clicked rows as the card index shows them, in its sort
    // order: the rows' keys are the subjects' numbers, so positions come from the keys alone.
    if (subjects.currentKey() != noSbj) {
        // Here the row key is not the subject number, so positions can't be compared by key and
        // the range runs by number.
        SubjectClick(noSbj, modifiers, [&subjects](int from, int to) {
            const QVector<int> numbers = SubjectNumbersBetween(subjects, from, to);
            if (!numbers.isEmpty()) subjects.locate(u"NoSbj"_qs, numbers.back());
            return numbers;
        });
        return;
    }
    // A subject not shown (any more) stands after every shown one. Only the rows the range
    // covers are read, however large the card index.
    const auto before = [&subjects](int a, int b) {
        // comesBefore is asked only when both subjects are shown. Two hidden ones fall back to
        // their numbers, which keeps the order consistent.
        const bool showsA = subjects.shows(a), showsB = subjects.shows(b);
        if (showsA != showsB) return showsA;
        return showsA ? subjects.comesBefore(a, b) : a < b;
    };
    SubjectClick(
        noSbj, modifiers,
        [&subjects](int from, int to) {
            QVector<int> numbers;
            for (qint64 key : subjects.keysBetween(from, to)) numbers << int(key);
            if (!numbers.isEmpty()) subjects.locate(u"NoSbj"_qs, numbers.back());
            return numbers;
        },
        before);
}

bool IsMarkedRow(const db::Table& subjects, const db::Table& rslt, int row) {
    if (subjects.isEmpty()) return false;
    // Zero is ruled out first because a missing NoT also converts to 0 and would pass for a marked
    // row.
    const int marked = subjects.asInt(u"IntComm"_qs);
    return marked != 0 && rslt.valueAt(row, u"NoT"_qs).toInt() == marked;
}

void ToggleMarkedRow(db::Table& subjects, const db::Table& rslt) {
    if (rslt.isEmpty() || subjects.isEmpty()) return;
    const int noT = rslt.asInt(u"NoT"_qs);
    subjects.edit();
    // With IntComm 7, a click on row 7 writes 0 and a click on row 9 writes 9.
    subjects.setValue(u"IntComm"_qs, subjects.asInt(u"IntComm"_qs) == noT ? 0 : noT);
    PostOrCancel(subjects);
}

void LocateMarkedRow(const db::Table& subjects, db::Table& rslt) {
    if (subjects.isEmpty() || rslt.recordCount() < 2) return;
    rslt.locate(u"NoT"_qs, subjects.asInt(u"IntComm"_qs));
}

void MarkRowsOfDate(db::Table& subjects, const QString& rsltTable, const QDate& date) {
    subjects.setFromDetail(u"IntComm"_qs, u"NoSbj"_qs, rsltTable, QStringLiteral("NoSubject"), u"NoT"_qs, u"Date"_qs,
                           date, 0);
}

void MarkRowsOfCurrentDate(db::Table& subjects, db::Table& rslt) {
    if (rslt.isEmpty()) return;
    const QDate date = rslt.asDate(u"Date"_qs);
    // Both keys are taken before the marking, as the refresh in restore may move the current rows.
    const qint64 sbjKey = subjects.currentKey();
    const qint64 rsltKey = rslt.currentKey();
    // The old value is kept instead of assuming true, so a caller that had already switched
    // redrawing off finds it still off.
    const bool refreshing = RefreshOn;
    RefreshOn = false;  // the walk back to the rows must not redraw the result panel each step
    // Order matters: re-read first, then the subject, whose rows rslt shows, then the result row.
    // RefreshOn comes last so that these moves are not redrawn.
    auto restore = [&] {
        subjects.refresh();
        subjects.locateKey(sbjKey);
        rslt.locateKey(rsltKey);
        RefreshOn = refreshing;
    };
    try {
        MarkRowsOfDate(subjects, rslt.tableName(), date);
    } catch (const db::Error&) {
        restore();
        throw;
    }
    restore();
}

void UpdateRowAges(db::Table& subjects, db::Table& rslt) {
    if (rslt.isEmpty()) return;
    // The walk below ends past the last row, so the current row is remembered by key.
    const qint64 current = rslt.currentKey();
    InTransaction(subjects, rslt, [&] {
        for (rslt.first(); !rslt.eof(); rslt.next()) KeepRowAge(subjects, rslt);
    });
    rslt.locateKey(current);
}

void UpdateSubjectRowAges(const db::DatabasePtr& database, int noSbj, const QDate& bday) {
    QStringList done;
    for (const TestCatalog::Row& test : TestCatalog::rows()) {
        const QString name = test.resultTable;
        // Tests may share a result table; the list of names handled, compared without case, keeps
        // it from being walked twice.
        if (done.contains(name, Qt::CaseInsensitive) || !database->tableExists(name)) continue;
        done << name;
        // The battery's shared table counts whole years; every other one months.
        const bool years = test.noExp > 0;
        db::Table rslt(database, name);
        rslt.setFilter(u"NoSubject="_qs + QString::number(noSbj));
        rslt.setFiltered(true);
        rslt.open();
        for (rslt.first(); !rslt.eof(); rslt.next()) {
            const QDate date = rslt.asDate(u"Date"_qs);
            const int age = years ? CalcAgeYears(bday, date) : CalcAgeMonths(bday, date);
            // A negative age means the dates give none. The null test lets an empty Age be filled
            // even when the new age is 0, and equal ages cost no write.
            if (age < 0 || (!rslt.isNull(u"Age"_qs) && rslt.asInt(u"Age"_qs) == age)) continue;
            rslt.edit();
            rslt.setValue(u"Age"_qs, age);
            rslt.post();
        }
    }
}

QString StoreTypedCard(db::Table& subjects, db::Table& rslt, const TypedCard& card) {
    if (subjects.isEmpty()) return {};
    // The birth date may be no later than the subject's earliest testing, nor than today.
    QDate testing = QDate::currentDate();
    if (!rslt.isEmpty()) {
        rslt.forEach({u"Date"_qs}, [&testing](const QVariantList& row) {
            const QDate d = row.value(0).toDate();
            // Undated rows do not lower the limit. With rows of 2010 and 2005 the limit ends at
            // the 2005 date.
            if (d.isValid() && d < testing) testing = d;
            return true;
        });
    }
    QDate bday;
    // All three checks run, left to right, before the loop starts, so bday is already filled. The
    // first message found is the one returned.
    for (const QString& problem : {fioProblem(card.fio),
                                   birthDateProblem(card.birthDay, testing, &bday),
                                   noteProblem(card.note)}) {
        if (!problem.isEmpty()) return problem;
    }
    // Read before the edit, after which the field holds the new date.
    const QDate oldBDay = subjects.asDate(u"BDay"_qs);
    InTransaction(subjects, rslt, [&] {
        subjects.edit();
        subjects.setValue(u"FIO"_qs, card.fio);
        subjects.setValue(u"Sex"_qs, card.sex);
        subjects.setValue(u"BDay"_qs, bday.isValid() ? QVariant(bday) : QVariant());
        subjects.setValue(u"Note"_qs, card.note);
        subjects.post();
        // Comes after the post because the ages are worked out from the birth date in subjects.
        if (oldBDay != bday) UpdateRowAges(subjects, rslt);
    });
    return {};
}

QString StoreTypedTestingDate(const db::Table& subjects, db::Table& rslt, const QString& typed) {
    if (rslt.isEmpty()) return {};
    const QString trimmed = typed.trimmed();
    const QDate date = text::textToDate(trimmed);
    if (!trimmed.isEmpty() && !date.isValid())
        return u"Дата теста либо дня рождения некорректны"_qs;
    // Two null dates are equal as well, so a blank typed over a blank opens no edit.
    if (date == rslt.asDate(u"Date"_qs)) return {};
    try {
        rslt.edit();
        if (date.isValid())
            rslt.setValue(u"Date"_qs, date);
        else
            rslt.setNull(u"Date"_qs);
        // Showing a row never writes its age: a new date brings its age with it here.
        const int age = subjects.isEmpty() ? -1 : CalcAgeMonths(subjects.asDate(u"BDay"_qs), date);
        if (age >= 0) rslt.setValue(u"Age"_qs, age);
        rslt.post();
    } catch (const db::Error&) {
        // Takes the row out of its edit state before the error goes on.
        rslt.cancel();
        throw;
    }
    return {};
}

}  // namespace UnitC0mm0n
