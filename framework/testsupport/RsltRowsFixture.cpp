/*
 * Runs result-row code against a real database and makes chosen writes fail by means of SQL
 * triggers. openRows comes first, since the other methods use the database and tables it opens.
 * The name of each trigger goes into faults_, so that liftFaults can drop exactly those.
 * expectFailedSavesStoreNothing joins the parts: for each case it adds a subject, sets one fault,
 * runs the caller's save and compares what is stored.
 */
#include "framework/testsupport/RsltRowsFixture.h"

#include <QtEndian>

#include "framework/core/ResultRows.h"
#include "framework/testsupport/RowsDatabase.h"
#include "framework/testsupport/TestInstallation.h"

namespace testsupport {

void RsltRowsFixture::openRows(const QString& schema, const QString& rsltTable) {
    ASSERT_TRUE(dir.isValid());
    database = db::Database::openFolder(dir.path(), true);
    database->executeScript(schemaScript(QStringLiteral("shell.sql")));
    database->executeScript(schemaScript(schema));
    OpenLinkedRows(database, rsltTable, sbj, rslt);
    addSubject(QStringLiteral("ж"));
}

void RsltRowsFixture::addSubject(const QString& sex, const QDate& birthDay) {
    AppendSubject(*sbj, sex, birthDay);
}

QChar RsltRowsFixture::status(int pos) const {
    return sbj->asString(QStringLiteral("Test")).at(pos - 1);
}

void RsltRowsFixture::setStatus(int pos, QChar c) {
    QString t = sbj->asString(QStringLiteral("Test"));
    // One character changes but the whole string is written back, so the marks of the other tests
    // stay as they were. pos runs from 1 to the length of the string.
    t[pos - 1] = c;
    sbj->edit();
    sbj->setValue(QStringLiteral("Test"), t);
    sbj->post();
}

void RsltRowsFixture::addFault(const QString& name, const QString& when) {
    database->executeScript(
        QStringLiteral("CREATE TRIGGER %1 %2 BEGIN SELECT RAISE(ABORT, 'disk full'); END;")
            .arg(name, when));
    faults_ << name;
}

void RsltRowsFixture::failUpdatesOf(const QString& table, const QString& field) {
    // With field Scales the trigger reads "BEFORE UPDATE OF Scales" and fires only for updates
    // that set that column. An empty field drops the OF part, so an update of any column fails.
    const QString of = field.isEmpty() ? QString() : QStringLiteral(" OF ") + field;
    addFault(QStringLiteral("fail_update_%1_%2").arg(table, field),
             QStringLiteral("BEFORE UPDATE%1 ON %2").arg(of, table));
}

void RsltRowsFixture::failInsertsInto(const QString& table) {
    addFault(QStringLiteral("fail_insert_%1").arg(table),
             QStringLiteral("BEFORE INSERT ON %1").arg(table));
}

void RsltRowsFixture::liftFaults() {
    for (const QString& name : faults_)
        database->executeScript(QStringLiteral("DROP TRIGGER %1;").arg(name));
    faults_.clear();
}

std::unique_ptr<db::Table> RsltRowsFixture::displayRecords(int count) {
    auto init = std::make_unique<db::Table>(database, QStringLiteral("tblInit"));
    if (!init->exists()) database->executeScript(schemaScript(QStringLiteral("framework.sql")));
    init->open();
    // Records already present are counted and left alone: with one there and count 3, n runs over
    // 2 and 3, and BtnSz becomes 20 and 30.
    for (int n = init->recordCount() + 1; n <= count; ++n) {
        UnitC0mm0n::TDspSettings rec = UnitC0mm0n::DefDspSettings;
        rec.BtnSz = 10 * n;
        init->append();
        init->setValue(QStringLiteral("NoFnt"), n);
        init->post();
        UnitC0mm0n::WriteDspSettings(*init, rec);
    }
    init->first();
    return init;
}

std::vector<int> RsltRowsFixture::scalesWords() const {
    const QByteArray b = rslt->asBytes(QStringLiteral("Scales"));
    std::vector<int> words;
    // Two bytes make one signed word, low byte first: 05 00 gives 5 and FF FF gives -1. An odd
    // last byte is left out, and an empty blob gives an empty vector.
    for (int i = 0; i + 1 < b.size(); i += 2)
        words.push_back(qFromLittleEndian<qint16>(b.constData() + i));
    return words;
}

void RsltRowsFixture::expectFailedSavesStoreNothing(int noTest, const QByteArray& emptyResp,
                                                    const std::function<void(bool)>& save) {
    const QString table = rslt->tableName(), subjects = QStringLiteral("tblSubjects");
    struct Case {
        const char* name;
        bool appendRow;
        QString table, field;
        bool insert;
    };
    // In the last case the insert itself is not blocked, only the status update. The expected
    // count of 0 then means that save has to take the new row back.
    const Case cases[] = {
        {"status", false, subjects, {}, false},
        {"Scales blob", false, table, QStringLiteral("Scales"), false},
        {"row", false, table, {}, false},
        {"new row", true, table, {}, true},
        {"status after a new row", true, subjects, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        addSubject(QStringLiteral("м"));
        // The subject and its empty row are stored before the fault is set, so that the fault
        // meets save and not this preparation.
        if (!c.appendRow) UnitC0mm0n::NewResultRow(true, *rslt, 0, emptyResp);
        if (c.insert)
            failInsertsInto(c.table);
        else
            failUpdatesOf(c.table, c.field);
        EXPECT_THROW(save(c.appendRow), db::Error);
        EXPECT_EQ(rslt->state(), db::TableState::Browse);
        EXPECT_EQ(sbj->state(), db::TableState::Browse);
        EXPECT_EQ(rslt->recordCount(), c.appendRow ? 0 : 1);
        if (!c.appendRow) {
            EXPECT_EQ(rslt->asBytes(QStringLiteral("Resp")), emptyResp);
            EXPECT_FALSE(rslt->asBool(QStringLiteral("cmplt")));
            EXPECT_EQ(scalesWords(), std::vector<int>(UnitC0mm0n::kScalesWords, 0));
        }
        EXPECT_EQ(status(noTest), QLatin1Char('0'));
        // The next round writes to the same tables, and the first and last cases use the same
        // trigger name, so a trigger left here would break them.
        liftFaults();
    }
}

}  // namespace testsupport
