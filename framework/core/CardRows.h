#pragma once
// The card-index commands every program's main window shares: the checks a typed card passes,
// the subject multi-selection click, the marked result row of a subject (tblSubjects.IntComm = the row's NoT), marking the
// rows of one date over the whole card index, the stored ages of a subject's rows, and storing
// a card typed into the main window.

#include <QDate>
#include <QString>
#include <Qt>
#include <QVector>
#include <functional>
#include <memory>

namespace db {
class Table;
class Database;
using DatabasePtr = std::shared_ptr<Database>;
}

namespace UnitC0mm0n {

inline constexpr int kFioLength = 64;   // tblSubjects.FIO
inline constexpr int kNoteLength = 96;  // tblSubjects.Note

// Empty when the name can be stored; otherwise the message that refuses it (empty or too long).
QString fioProblem(const QString& fio);
// Empty when the note fits maxLength characters; otherwise the message that refuses it.
QString noteProblem(const QString& note, int maxLength = kNoteLength);

// Reads a typed birth date. A blank text is no date (birth stays null, no problem). Returns
// the message that refuses the text: not a date, before 1900, or after the testing date (an
// invalid testing date is not checked against).
QString birthDateProblem(const QString& typed, const QDate& testing, QDate* birth);

// A click with the keyboard modifiers held on subject noSbj of the card index, on SlctSbj,
// SlctFrom and SlctTo. Ctrl toggles the subject (the first one also starts the range). Shift
// without a range starts one with this subject alone. Shift with a range: below it or above it
// moves that end, on an end collapses the range, strictly inside makes the subject the upper
// end; equal ends clear the range and the selection, otherwise the selection becomes what
// existing gives for the range. Without Ctrl or Shift nothing changes. "Below" and "above" are
// by before (whether subject a stands before b on screen) when given, else by number.
void SubjectClick(int noSbj, Qt::KeyboardModifiers modifiers,
                  const std::function<QVector<int>(int from, int to)>& existing,
                  const std::function<bool(int a, int b)>& before = {});

// The subject numbers from..to that the card index shows (its filter included), ascending: one
// query, however wide the range.
QVector<int> SubjectNumbersBetween(const db::Table& subjects, int from, int to);

// A click with the keyboard modifiers held on the current subject of the card index: Ctrl
// toggles it in SlctSbj, Shift extends the range (SubjectClick) over the subjects that exist
// and the card index shows (its filter included); the last subject of a range becomes current.
void SubjectRangeClick(db::Table& subjects, Qt::KeyboardModifiers modifiers);

// Whether result row `row` (0-based, in the grid's order) is the current subject's marked row.
bool IsMarkedRow(const db::Table& subjects, const db::Table& rslt, int row);

// Ctrl-click (or Enter) on the current result row: it becomes the subject's marked row, or,
// when it already is, the subject has no marked row any more. Nothing on an empty table. On a
// database error the card edit is cancelled and the error goes on.
void ToggleMarkedRow(db::Table& subjects, const db::Table& rslt);

// On a change of subject: when the subject has more than one row, its marked row becomes
// current (no row moves when none matches).
void LocateMarkedRow(const db::Table& subjects, db::Table& rslt);

// "Пометить все с данной датой": every subject of the card index (its filter as in `subjects`)
// gets as its marked row the NoT of its first row in rsltTable dated `date`, or 0 when it has
// none. One set-based statement in one transaction; db::Error passes on.
void MarkRowsOfDate(db::Table& subjects, const QString& rsltTable, const QDate& date);

// The command itself on a main window's tables: the date of the current result row, the card
// index re-read and both tables back on the rows that were current. Nothing on an empty table;
// db::Error passes on (the tables are back on their rows all the same).
void MarkRowsOfCurrentDate(db::Table& subjects, db::Table& rslt);

// Writes the age at testing of every result row of the current subject that differs from its
// dates (after the birth date changed); rows whose dates give no age keep theirs. One
// transaction; the current row stays current. db::Error passes on, nothing written.
void UpdateRowAges(db::Table& subjects, db::Table& rslt);

// The same for every test's rows of subject noSbj, after its birth date became bday: every result
// table of the catalogue the database holds, the ages in months, in whole years in the shared
// table of the post-traumatic battery. Call it inside the transaction that stores the new birth
// date, so that the card and its rows change together. db::Error passes on.
void UpdateSubjectRowAges(const db::DatabasePtr& database, int noSbj, const QDate& bday);

// A subject card as typed into a main window's fields.
struct TypedCard {
    QString fio, sex, birthDay, note;
};

// Stores the typed card in the current subject. A card that does not fit is refused whole:
// an empty or too long name, a note too long, a birth date that is no date, before 1900 or
// later than the subject's earliest testing in rslt (or today). Returns the Russian message
// that refuses it, empty when stored. A changed birth date rewrites the ages of the subject's
// rows in the same transaction. On a database error nothing is stored and the error goes on.
QString StoreTypedCard(db::Table& subjects, db::Table& rslt, const TypedCard& card);

// Stores a testing date typed over the current result row's (a blank one clears it), with the
// age at that date from the subject's birth date in the same post (the age is left when the
// dates give none). Returns the Russian message that refuses a text that is no date, empty when
// stored or when there is no row. On a database error the edit is cancelled and the error goes
// on.
QString StoreTypedTestingDate(const db::Table& subjects, db::Table& rslt, const QString& typed);

}  // namespace UnitC0mm0n
