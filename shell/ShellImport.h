#pragma once
// Import of subjects and their result rows from another installation's database, apart from
// the dialog: what the source offers, which cards match, the attribute value map, and the
// import of one subject as one transaction.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "db/Database.h"
#include "db/Table.h"

namespace shell {

// What the user chose for one source attribute i (1..6).
struct AttributeMap {
    int target = 0;           // shell attribute t (1..6), 0 = not imported
    QVector<int> values;      // per source value row r (0-based): the shell NoPro, 0 = new value
    bool accepted = false;    // the map was accepted (element 0 of the old value map non-zero)
};

struct SourceValue {
    int noPro = 0;
    QString prof;
};

// The other installation as the import sees it.
struct ImportSource {
    db::DatabasePtr db;
    QString dir;
    QVector<int> tests;                            // tests with at least one row, NoTest order
    bool hasCaptions = false;
    QStringList captions = QStringList(6, QString());    // Fld1..Fld6 of the source
    std::array<QVector<SourceValue>, 6> values;   // value tables of source attributes 1..6
    QVector<QVariantList> subjects;                // NoSbj, FIO, BDay, Sex, Note, Group1..6
};

enum class SourceCheck { Ok, SelfImport, Empty, NoResultFiles, NoNameFields, Damaged };

// The source database named by its file, opened for reading only: the import never changes it.
// Refuses the shell's own database (the same file on disk by any path: a link, a hard link,
// another mount) before opening anything. A source that cannot be read is Damaged, with the
// database's reason in problem. Throws nothing; the source is filled only for Ok.
SourceCheck OpenImportSource(const db::DatabasePtr& own, const QString& chosenFile, ImportSource& src,
                             QString* problem = nullptr);

// For each source subject, the NoSbj of the shell card with the same name (letter case
// ignored) and birth date, the lowest number of several, 0 when none. One seek of the card
// index's name index per source subject.
QVector<int> MatchSubjects(const db::DatabasePtr& own, const ImportSource& src);

// The values of shell attribute t (1..6) in table order.
QVector<SourceValue> ShellAttributeValues(const db::DatabasePtr& own, int t);

// The proposal for one source attribute mapped to shell attribute t: for each source value the
// shell NoPro with the best score above 0 (earlier value on ties), 0 = new; scores beside.
void ProposeValues(const QVector<SourceValue>& source, const QVector<SourceValue>& shell,
                   QVector<int>& noPro, QVector<int>& score);

// Appends every value mapped to 0 to the shell's value table and puts its new NoPro into the
// map. Returns the texts that could not be written (empty when all were).
QStringList WriteNewAttributeValues(const db::DatabasePtr& own, const ImportSource& src,
                                    std::array<AttributeMap, 6>& maps);

struct ImportCounts {
    int subjects = 0;
    int rows = 0;
    int firstNoSbj = 0;  // the card of the first subject imported
};

// The source rows of one test, read in bulk once per run.
struct SourceRows {
    int noTest = 0;
    QStringList fields;             // copied fields present in both tables
    QVector<QVariantList> rows;     // NoSubject first, then fields, ordered by NoSubject, NoT
    std::pair<int, int> rowsOf(int noSubject) const;
};

// One import run: the shell's tables opened once, the source rows of the chosen tests read once.
class ImportRun {
public:
    ImportRun(const db::DatabasePtr& own, const ImportSource& src,
              const std::array<AttributeMap, 6>& maps, const QVector<int>& tests);
    ~ImportRun();
    // Imports source subject index s into the card target (0 = a new card): the card, its
    // attribute values, its rows of the chosen tests and the status of each test that got a
    // complete row, all or nothing. Subjects are committed a batch at a time (a commit waits for
    // the disk). On a database error nothing of this subject stays and db::Error goes on; the
    // subjects before it are committed, imported again first when the engine ended the whole
    // transaction with the failed statement. counts then hold what is stored: fewer subjects
    // than before the call when even those could not be stored.
    void importSubject(int s, int target);
    // Commits the subjects imported since the last commit; db::Error when that fails (those
    // subjects are then not stored, and counts no longer hold them). Called once the subjects
    // are imported; a run destroyed without it commits what it holds, errors unreported.
    void finish();
    // How many rows of the chosen tests source subject s brings, and how many of them the card
    // target already holds (same test, date and answers: an earlier import of the same source).
    // Reads only that card's rows.
    std::pair<int, int> presentRows(int s, int target);
    ImportCounts counts;
    // Rows the target card already holds are left out (the default), or imported again.
    bool skipPresent = true;
    // Each subject stored (committed) and the card it went to.
    struct Stored {
        int source = 0;  // index into the source's subjects
        int card = 0;    // NoSbj
    };
    std::vector<Stored> stored;

private:
    // Returns the card the subject went to.
    int importRows(int s, int target);
    void commitBatch();
    // The uncommitted subjects imported again in a new transaction.
    void redoBatch();
    // Rolls back the uncommitted subjects; counts and cursors as at the last commit.
    void dropBatch();
    void refreshCursors();
    // Narrows the card cursor to card target; false when there is no such card.
    bool narrowToCard(int target);
    // The date and answers of each row of test entry i that the current card holds.
    QStringList cardRowKeys(int i);
    QString sourceRowKey(int i, int row) const;
    db::DatabasePtr own_;
    const ImportSource& src_;
    std::array<AttributeMap, 6> maps_;
    QVector<SourceRows> rows_;
    std::unique_ptr<db::Table> sbj_;
    std::vector<std::unique_ptr<db::Table>> rslt_;  // per entry of rows_, null when missing
    qint64 maxNoSbj_ = 0;
    std::optional<db::Transaction> batch_;
    struct Pending {
        int source = 0;
        int target = 0;  // as asked: 0 = a new card
        int card = 0;
    };
    std::vector<Pending> pending_;  // the subjects imported since the last commit
    ImportCounts committed_;  // the counts at the batch's start
    qint64 committedMax_ = 0;  // maxNoSbj_ at the batch's start
};

// The ending of "испытуем..." after the count: "ого" after 1, 21, 101..., else "ых".
QString ImportedSuffix(int subjects);

}  // namespace shell
