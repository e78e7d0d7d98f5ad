#pragma once
// Import of subjects and their result rows from another installation's database, apart from
// the dialog: what the source offers, which cards match, the attribute value map, and the
// import itself, a batch of subjects per transaction. Nothing of the source is read whole: its
// subjects and rows are walked or copied a batch at a time.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <array>
#include <functional>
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
    QVector<int> subjectNos;                       // each source subject's NoSbj, in table order
    int subjectCount() const { return int(subjectNos.size()); }
};

// The columns of a source subject as the walks below hand it over; a field the source lacks
// reads as null.
enum SourceSubjectColumn { cNoSbj, cFIO, cBDay, cSex, cNote, cGroup1, kSourceSubjectColumns = cGroup1 + 6 };

enum class SourceCheck { Ok, SelfImport, Empty, NoResultFiles, NoNameFields, Damaged };

// The source database named by its file, opened for reading only: the import never changes it.
// Refuses the shell's own database (the same file on disk by any path: a link, a hard link,
// another mount) before opening anything. A source that cannot be read is Damaged, with the
// database's reason in problem. Throws nothing; the source is filled only for Ok.
SourceCheck OpenImportSource(const db::DatabasePtr& own, const QString& chosenFile, ImportSource& src,
                             QString* problem = nullptr);

// For each subject (columns as above, FIO and BDay used), the NoSbj of the shell card with the
// same name (letter case ignored) and birth date, the lowest number of several, 0 when none.
// One seek of the card index's name index per subject. texts, when given, gets each card found as
// the target list shows it (FIO, two blanks, BDay), empty for none.
QVector<int> MatchSubjects(const db::DatabasePtr& own, const QVector<QVariantList>& subjects,
                           QStringList* texts = nullptr);

// Walks the source subjects in table order, a batch at a time, each with its index, its columns
// and the card it matches with that card's text (MatchSubjects); visit returns false to stop.
// Memory follows the batch.
using SourceSubjectVisit = std::function<bool(int index, const QVariantList& subject, int card, const QString& cardText)>;
void WalkSourceSubjects(const db::DatabasePtr& own, const ImportSource& src, const SourceSubjectVisit& visit);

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

// The source rows of one test for the subjects of a batch.
struct SourceRows {
    int noTest = 0;
    QStringList fields;             // copied fields present in both tables
    QVector<QVariantList> rows;     // NoSubject first, then fields, ordered by NoSubject, NoT
    std::pair<int, int> rowsOf(int noSubject) const;
};

// One import run. Subjects are imported a batch at a time, each batch one transaction: a cut
// import loses at most the batch under way, and a second import finds what the first stored.
// With both databases in files of the embedded engine the source is attached read-only to the
// shell's connection and each batch is copied by a few set-based statements (the cards, their
// attribute values, each table's rows less those the card already holds, the test marks); with
// a database server on either side each batch's source rows are read by one streamed query per
// table and the subjects written one by one.
class ImportRun {
public:
    ImportRun(const db::DatabasePtr& own, const ImportSource& src,
              const std::array<AttributeMap, 6>& maps, const QVector<int>& tests);
    ~ImportRun();
    // Imports source subject index s into the card target (0 = a new card): the card, its
    // attribute values, its rows of the chosen tests and the status of each test that got a
    // complete row, all or nothing. The subject is queued and goes in with its batch; a batch
    // is stored whole or, when the database refuses some subject of it, the subjects before that
    // one are stored and db::Error goes on with failedSource() naming the subject refused
    // (nothing of it and of the subjects queued after it stays). counts then hold what is
    // stored: fewer subjects than before the call when even those could not be stored.
    void importSubject(int s, int target);
    // Stores the subjects still queued; db::Error as above.
    void finish();
    // Drops the subjects queued and not yet stored: the batches stored stay.
    void cancel();
    // How many rows of the chosen tests the given subjects (source index, target card) bring,
    // and how many of them their cards already hold (same test, date and answers: an earlier
    // import of the same source). Reads only those cards' rows, a batch at a time.
    std::pair<int, int> presentRows(const QVector<std::pair<int, int>>& subjects);
    // The source subject the last db::Error was about.
    int failedSource() const { return failed_; }
    // How many subjects queued before it could not be stored either (0 when all were).
    int lostBefore() const { return lost_; }
    // Whether the batches are copied by set-based statements (both databases embedded).
    bool setBased() const { return attached_; }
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
    struct Pending {
        int source = 0;
        int target = 0;  // as asked: 0 = a new card
        int card = 0;
    };
    void flush();
    // The set-based copy of one batch inside the open transaction; the cards it went to.
    QVector<int> copyBatch(const std::vector<Pending>& batch);
    void fillBatchTable(const std::vector<Pending>& batch);
    void attach();
    void detach() noexcept;
    // The subject-by-subject path.
    void loadBatch(const std::vector<Pending>& batch);
    void flushStreamed(std::vector<Pending> batch);
    int importRows(int s, int target);
    void commitBatch();
    void redoBatch();
    void dropBatch();
    void refreshCursors();
    bool narrowToCard(int target);
    QStringList cardRowKeys(int i);
    QString sourceRowKey(int i, int row) const;
    const QVariantList& subjectOf(int s) const;

    db::DatabasePtr own_;
    const ImportSource& src_;
    std::array<AttributeMap, 6> maps_;
    QVector<int> tests_;
    std::vector<Pending> queue_;
    int failed_ = -1;
    int lost_ = 0;
    bool attached_ = false;
    // One result table of the shell and its source: the tests it holds among those chosen (the
    // three instruments of the shared table told apart by NoExp).
    struct TableJob {
        QString ownTable, srcTable;
        QVector<int> tests, noExps;
        QStringList fields;
    };
    QVector<TableJob> jobs_;
    QStringList srcSubjectFields_;  // the source's subject fields, by column (empty when absent)

    QVector<SourceRows> rows_;
    std::unique_ptr<db::Table> sbj_;
    std::unique_ptr<db::Table> srcSbj_;
    std::vector<std::unique_ptr<db::Table>> rslt_;  // per entry of rows_, null when missing
    std::vector<std::unique_ptr<db::Table>> from_;  // the source's tables, per entry of rows_
    QHash<int, QVariantList> batchSubjects_;        // the source cards of the batch, by NoSbj
    qint64 maxNoSbj_ = 0;
    std::optional<db::Transaction> batch_;
    std::vector<Pending> pending_;  // the subjects imported since the last commit
    ImportCounts committed_;  // the counts at the batch's start
    qint64 committedMax_ = 0;  // maxNoSbj_ at the batch's start
};

// The ending of "испытуем..." after the count: "ого" after 1, 21, 101..., else "ых".
QString ImportedSuffix(int subjects);

}  // namespace shell
