/*
 * Carries one testing to a work place and back through the single tblRslt row in that place's data
 * folder. CreateTestingRow makes the result row and stores its number in the subject's DestTstng,
 * and WriteWpAssignment sends the subject and that row. ArmWp has to follow, since the assignment
 * clears the password. ReadWpStatus polls the row, and ImportWpResult checks what came back before
 * storing it in one transaction. The subject table must stand on the right subject throughout,
 * because its current record is used and never searched for.
 */
#include "WpExchange.h"

#include "WpResultForms.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>

#include "framework/core/ResultRows.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/Unitslct.h"

namespace shell {

namespace {

const QString kWpRslt = QStringLiteral("tblRslt");
const QString kWpInit = QStringLiteral("tblInit");

// A work place's tables: the display options record and the one row of the exchange. The
// result fields are the union of every result table's, so that any test can be given.
const char* kWpSchema = R"(
CREATE TABLE IF NOT EXISTS tblInit (
  clWnd INTEGER, clFrm INTEGER, TxtSz INTEGER, BtnSz INTEGER, FntTxt TEXT, FntPrss TEXT,
  FntFree TEXT, FntSubTest TEXT, FntCom TEXT, FntType TEXT, Scr INTEGER
);
CREATE TABLE IF NOT EXISTS tblRslt (
  sex TEXT, Fio TEXT, PssWrd TEXT, BDay DATE, WPlace INTEGER, DestTstng INTEGER,
  IntComm INTEGER, NetAccept BOOLEAN,
  "noT" INTEGER, NoSubject INTEGER, Age SMALLINT, Date DATE, Summ SMALLINT, Cmplt BOOLEAN,
  Resp BLOB, Scales BLOB, Rslt INTEGER, Time INTEGER, TmLmt INTEGER, atrTm BOOLEAN,
  Optns INTEGER, TmRspn BLOB, SclScrVal BLOB
);
)";

// Copies one field by name, blobs byte for byte.
void copyField(const db::Table& from, db::Table& to, const QString& name) {
    // Null is handled before the type, so that an empty source field clears the target instead of
    // leaving the value of an earlier testing in the reused row.
    if (from.isNull(name)) {
        to.setNull(name);
    } else if (from.fieldType(name) == db::FieldType::Blob) {
        to.setBytes(name, from.asBytes(name));
    } else if (to.fieldType(name) == db::FieldType::Bool) {
        // Chosen by the target's type, so a flag stored in another form at the source still
        // arrives as a boolean.
        to.setValue(name, from.asBool(name));
    } else {
        to.setValue(name, from.value(name));
    }
}

// Makes sure the table is at its one row, adding it to an empty table.
void editOneRow(db::Table& t) {
    // Leaves the table in insert or edit state; the caller sets its fields and must then post or
    // cancel.
    if (t.isEmpty()) {
        t.append();
    } else {
        t.first();
        t.edit();
    }
}

// Why the result the work place left is not its test's: the work-place program lies outside the
// suite, and a damaged row would otherwise be stored, scored and marked complete. Empty when it
// is the test's.
QString resultFault(const db::Table& wp, int noTest) {
    // A field that is absent or null is not a fault in itself; it is skipped or left at its
    // default for the later checks.
    const auto has = [&](const QString& f) { return wp.hasField(f) && !wp.isNull(f); };
    if (has(QStringLiteral("Age")) && wp.value(QStringLiteral("Age")).toLongLong() < 0)
        return QStringLiteral("возраст отрицательный");
    if (has(QStringLiteral("Date")) && !wp.asDate(QStringLiteral("Date")).isValid())
        return QStringLiteral("дата тестирования повреждена: это не дата");
    if (has(QStringLiteral("Scales"))) {
        const qsizetype n = wp.asBytes(QStringLiteral("Scales")).size();
        // Empty scales are accepted, since the shell does not send any; otherwise the length must
        // match exactly.
        if (n != 0 && n != TestCatalog::kScalesBytes) return QStringLiteral("шкалы повреждены");
    }
    WpResultFields r;
    // Kept as a variant so that a missing sum stays distinct from a sum of 0.
    r.summ = has(QStringLiteral("Summ")) ? wp.value(QStringLiteral("Summ")) : QVariant();
    r.cmplt = has(QStringLiteral("Cmplt")) && wp.asBool(QStringLiteral("Cmplt"));
    if (has(QStringLiteral("Resp"))) r.resp = wp.asBytes(QStringLiteral("Resp"));
    if (has(QStringLiteral("SclScrVal"))) r.sclScrVal = wp.asBytes(QStringLiteral("SclScrVal"));
    if (has(QStringLiteral("TmLmt"))) r.tmLmt = wp.value(QStringLiteral("TmLmt")).toLongLong();
    if (has(QStringLiteral("Time"))) r.time = wp.value(QStringLiteral("Time")).toLongLong();
    return WpResultFault(noTest, r);
}

}  // namespace

// The order matters, because the copy loops work by index. 0 is the row number, which an import
// skips, and 7 the scales, which an assignment skips. Fields from 8 on are copied for timed tests
// only. A field inserted before index 8 shifts these limits.
const QStringList& WpRsltFieldList() {
    static const QStringList list = {
        QStringLiteral("noT"),    QStringLiteral("NoSubject"), QStringLiteral("Age"),
        QStringLiteral("Date"),   QStringLiteral("Summ"),      QStringLiteral("Cmplt"),
        QStringLiteral("Resp"),   QStringLiteral("Scales"),    QStringLiteral("Rslt"),
        QStringLiteral("Time"),   QStringLiteral("TmLmt"),     QStringLiteral("atrTm"),
        QStringLiteral("Optns"),  QStringLiteral("TmRspn")};
    return list;
}

bool IsTimedTest(int noTest) {
    switch (noTest) {
        case 8: case 10: case 11: case 12: case 13: case 23: case 25: return true;
        default: return false;
    }
}

// Test 8 has a plain flag and a limit in seconds, 900 being 15 minutes. The other timed tests have
// packed options; in their default the two lowest bits are clear and the limit is 0, which
// ConditionsText shows as hidden timers and no limit.
TestConditions DefaultConditions(int noTest) {
    if (noTest == 8) return {1, 900};
    if (IsTimedTest(noTest)) return {5779956, 0};
    return {0, -1};
}

// Tells how the limit is stored: 1 is seconds, 2 is two series with minutes in the high and low 16
// bits, 3 is minutes in the low 16 bits, and 0 means no conditions.
int ConditionsFamily(int noTest) {
    if (!IsTimedTest(noTest)) return 0;
    if (noTest == 8) return 1;
    return noTest == 10 ? 2 : 3;
}

namespace {

QString limitText(int minutes) {
    return minutes < 1 ? QStringLiteral("Без ограничений.")
                       : QStringLiteral("Ограничение - %1 минут.").arg(minutes);
}

QString timerText(bool shown) {
    return shown ? QStringLiteral("Таймер виден") : QStringLiteral("Таймер не виден");
}

}  // namespace

QString ConditionsText(int noTest, const TestConditions& c) {
    QString t = QStringLiteral("Условия тестирования:\n");
    const auto hi = [](int v) { return static_cast<int>((static_cast<quint32>(v) >> 16) & 0xFFFF); };
    const auto lo = [](int v) { return v & 0xFFFF; };
    switch (ConditionsFamily(noTest)) {
        case 1:
            t += limitText(c.limit / 60) + QStringLiteral("  ") + timerText(c.code != 0) + QStringLiteral("\n");
            break;
        case 2:
            t += QStringLiteral("Серия I:\n") + limitText(hi(c.limit)) + QStringLiteral("  ") +
                 timerText(c.code & 1) + QStringLiteral("\n\nСерия II:\n") + limitText(lo(c.limit)) +
                 QStringLiteral("  ") + timerText(c.code & 2) + QStringLiteral("\n");
            break;
        case 3:
            t += limitText(lo(c.limit)) + QStringLiteral("  ") + timerText(c.code & 1) + QStringLiteral("\n");
            break;
        default:
            t += QStringLiteral("Стандартные, без ограничений\n");
    }
    // Only the packed options are shown as a hex code; the flag of test 8 is already told in
    // words.
    if (ConditionsFamily(noTest) >= 2)
        t += QStringLiteral("\nCode: %1\n").arg(static_cast<quint32>(c.code), 0, 16);
    return t + QStringLiteral("Детали см. в Окно теста\\Меню\\Опции\\Установки");
}

// Works on the current row, which the caller must have located. Test 8 keeps its flag in atrTm,
// the others their code in Optns where the table has that field.
void WriteRowConditions(db::Table& rslt, int noTest, const TestConditions& c) {
    rslt.edit();
    if (noTest == 8)
        rslt.setValue(QStringLiteral("atrTm"), c.code != 0);
    else if (rslt.hasField(QStringLiteral("Optns")))
        rslt.setValue(QStringLiteral("Optns"), c.code);
    if (rslt.hasField(QStringLiteral("TmLmt"))) rslt.setValue(QStringLiteral("TmLmt"), c.limit);
    UnitC0mm0n::PostOrCancel(rslt);
}

QString WpDataPath(const QString& wpPath) {
    return wpPath + QLatin1Char('/') + QLatin1String(kWpDataFolder);
}

// Deals position j of n, counted from 1, over k places and returns a place from 1; 0 means there
// are no places. Without block the places take turns: with k = 3, position 5 goes to place 2.
int AutoLinkWp(int j, int n, int k, bool block) {
    if (k < 1) return 0;
    if (!block) return (j - 1) % k + 1;
    // Blocks keep neighbours together, and the first r places take one more. For n = 10 and k = 3,
    // q is 3 and r is 1: positions 1..4 go to place 1, 5..7 to place 2 and 8..10 to place 3.
    const int q = n / k, r = n % k;
    // With fewer positions than places each gets a place of its own; this also keeps q from being
    // a zero divisor below.
    if (q == 0) return j;
    if (r == 0) return (j - 1) / q + 1;
    if (j <= r * (q + 1)) return (j - 1) / (q + 1) + 1;
    return (j - r * (q + 1) - 1) / q + r + 1;
}

bool OpenSbjRsltTable(int noTest, db::Table& rslt) {
    // The number is checked first because the catalog row is looked up with it in the same
    // expression.
    return TestCatalog::isValidTest(noTest) &&
           UnitC0mm0n::OpenRsltTable(noTest, {}, rslt, TestCatalog::row(noTest).resultTable);
}

bool IsWpReachable(const QString& path) {
    // An empty path would otherwise turn into a search from the root of the file system.
    if (path.isEmpty()) return false;
    return QFileInfo(path + QLatin1Char('/') + QLatin1String(kWpProgram)).isFile() &&
           QFileInfo(WpDataPath(path)).isDir();
}

// An empty location or name keeps the one the table already has. On failure the table is left
// closed, so callers can rely on isOpen.
bool OpenPathTable(const QString& location, const QString& name, db::Table& table) {
    try {
        table.close();
        if (!location.isEmpty()) table.setDatabase(db::Database::openFolder(location));
        if (!name.isEmpty()) table.setTableName(name);
        table.open();
        return true;
    } catch (const db::Error&) {
        table.close();
        return false;
    }
}

WpStatus ReadWpStatus(db::Table& wpRslt) {
    // The work place writes this row from its own program, so it is read anew at each poll. Errors
    // go to the caller as exceptions here, not as a code.
    wpRslt.refresh();
    wpRslt.first();
    if (wpRslt.isEmpty()) throw db::Error(QStringLiteral("Таблица рабочего места пуста."));
    return {wpRslt.asInt(QStringLiteral("IntComm")), wpRslt.asBool(QStringLiteral("NetAccept")),
            wpRslt.asInt(QStringLiteral("DestTstng"))};
}

void ArmWp(db::Table& wpRslt, const QString& password) {
    // Hashed before the row is touched, so a failure leaves the work place as it was.
    const QString hash = UnitC0mm0n::HashPassword(password);
    if (hash.isEmpty()) throw db::Error(QStringLiteral("Не удалось зашифровать пароль."));
    editOneRow(wpRslt);
    wpRslt.setValue(QStringLiteral("PssWrd"), hash);
    wpRslt.setValue(QStringLiteral("NetAccept"), true);
    wpRslt.setValue(QStringLiteral("IntComm"), 0);
    UnitC0mm0n::PostOrCancel(wpRslt);
}

void ResetWp(db::Table& wpRslt) {
    editOneRow(wpRslt);
    wpRslt.setValue(QStringLiteral("PssWrd"), QString());
    wpRslt.setValue(QStringLiteral("NetAccept"), false);
    wpRslt.setValue(QStringLiteral("IntComm"), kWpResetCode);
    UnitC0mm0n::PostOrCancel(wpRslt);
}

// Returns 0 or a negative code: -1 for missing preconditions, -3 for the display options, -2 when
// the exchange table does not open, and -4 or lower for the row itself. With openRslt false the
// caller must pass a result table that is already open.
int WriteWpAssignment(db::Table& sbj, db::Table& rslt, db::Table& init, const QString& dataFolder,
                      bool openRslt) {
    int noTest = 0;
    int dest = 0;
    try {
        // The subject's number may be stored negative; its size alone names the test.
        noTest = std::abs(sbj.asInt(QStringLiteral("WPlace")));
        dest = sbj.asInt(QStringLiteral("DestTstng"));
    } catch (const db::Error&) {
        return -1;
    }
    if (!TestCatalog::isValidTest(noTest)) return -1;
    if (openRslt && !OpenSbjRsltTable(noTest, rslt)) return -1;
    db::Table wp;
    if (!rslt.isOpen() || !OpenPathTable(dataFolder, kWpInit, wp)) return -1;

    if (!IsTimedTest(noTest)) {
        try {
            if (!init.isOpen()) init.open();
            // The options are found by position, record n belonging to test n. Reading the
            // position back catches a table with too few records.
            init.setRecNo(noTest);
            if (init.recNo() != noTest) throw db::Error(QStringLiteral("Нет записи установок."));
            editOneRow(wp);
            for (const QString& f : init.fieldNames())
                if (f.compare(QLatin1String("NoFnt"), Qt::CaseInsensitive) != 0 && wp.hasField(f))
                    copyField(init, wp, f);
            UnitC0mm0n::PostOrCancel(wp);
        } catch (const db::Error&) {
            wp.cancel();
            return -3;
        }
    }

    if (!OpenPathTable(dataFolder, kWpRslt, wp)) return -2;
    // Goes down by one for each field copied, so the code shows how far the copy got: a failure
    // after three fields returns -7.
    int code = -4;
    try {
        editOneRow(wp);
        wp.setValue(QStringLiteral("sex"), sbj.asString(QStringLiteral("Sex")));
        wp.setValue(QStringLiteral("Fio"), sbj.asString(QStringLiteral("FIO")));
        wp.setValue(QStringLiteral("BDay"), sbj.value(QStringLiteral("BDay")));
        // A password from an earlier assignment must not carry over; ArmWp writes the new one.
        wp.setValue(QStringLiteral("PssWrd"), QString());
        wp.setValue(QStringLiteral("WPlace"), noTest);
        wp.setValue(QStringLiteral("DestTstng"), dest);
        wp.setValue(QStringLiteral("IntComm"), 0);
        // The locate also moves the result table to the row that the loop below copies from.
        if (dest <= 0 || !rslt.locate(QStringLiteral("noT"), dest)) {
            wp.cancel();
            return -4;
        }
        const QStringList& fields = WpRsltFieldList();
        for (int i = 0; i < fields.size(); ++i) {
            if (i == 7) continue;  // the scales are the shell's, never sent
            if (i >= 8 && !IsTimedTest(noTest)) break;
            if (!rslt.hasField(fields[i])) continue;
            copyField(rslt, wp, fields[i]);
            --code;
        }
        UnitC0mm0n::PostOrCancel(wp);
    } catch (const db::Error&) {
        wp.cancel();
        return code;
    }
    return 0;
}

// Nothing is stored before the transaction, so every earlier return leaves the subject and the
// results unchanged. The fault text is set for -9 and -10 only; expectedNoT is the row number the
// caller sent out.
int ImportWpResult(db::Table& sbj, db::Table& rslt, const QString& wpPath, int expectedNoT,
                   const ConfirmCreate& confirmCreate, QString* fault) {
    db::Table wp;
    if (!IsWpReachable(wpPath)) return -1;
    try {
        // Opened here and not through OpenPathTable, which swallows the error message needed for
        // the fault text.
        wp.setDatabase(db::Database::openFolder(WpDataPath(wpPath)));
        wp.setTableName(kWpRslt);
        wp.open();
    } catch (const db::Error& e) {
        // Reached, but its data cannot be read: a damaged file or one without the table.
        if (fault)
            *fault = QStringLiteral("данные рабочего места в папке %1 не читаются (%2)")
                         .arg(QDir::toNativeSeparators(WpDataPath(wpPath)), e.message());
        return -10;
    }
    int noTest = 0, noT = 0, noSubject = 0;
    try {
        wp.first();
        if (wp.isEmpty()) return -2;
        noTest = std::abs(wp.asInt(QStringLiteral("WPlace")));
        noT = wp.asInt(QStringLiteral("noT"));
        noSubject = wp.asInt(QStringLiteral("NoSubject"));
    } catch (const db::Error&) {
        return -2;
    }
    try {
        if (!sbj.isOpen()) sbj.open();
        if (sbj.isEmpty() || sbj.asInt(QStringLiteral("NoSbj")) != noSubject) return -4;
        // A result is the assigned testing's only: the subject's test and the row sent there.
        if (noTest != std::abs(sbj.asInt(QStringLiteral("WPlace"))) || noT != expectedNoT ||
            noT <= 0)
            return -3;
    } catch (const db::Error&) {
        return -2;
    }
    if (!OpenSbjRsltTable(noTest, rslt)) return -3;
    try {
        const QString why = resultFault(wp, noTest);
        if (!why.isEmpty()) {
            if (fault) *fault = why;
            return -9;
        }
    } catch (const db::Error&) {
        return -2;
    }

    // Set ahead of each step in the transaction, so that whatever throws, the handler returns the
    // code of the step that failed.
    int code = 0;
    try {
        UnitC0mm0n::InTransaction(sbj, rslt, [&] {
            // Both keys are needed: a row with the right number that belongs to another subject
            // must not be overwritten.
            if (!rslt.locate({QStringLiteral("noT"), QStringLiteral("NoSubject")}, {noT, noSubject})) {
                // A missing callback counts as a refusal. The empty error only serves to leave the
                // transaction; the code carries the reason.
                if (!confirmCreate || !confirmCreate()) {
                    code = -3;
                    throw db::Error(QString());
                }
                code = -5;
                rslt.append();
                rslt.setValue(QStringLiteral("NoSubject"), noSubject);
                const int noExp = TestCatalog::row(noTest).noExp;
                if (noExp > 0 && rslt.hasField(QStringLiteral("NoExp")))
                    rslt.setValue(QStringLiteral("NoExp"), noExp);
                rslt.post();
                // Read after the post, because the number is not set here but comes from the
                // table.
                const int newNoT = static_cast<int>(rslt.asInt(QStringLiteral("noT")));
                // The work place is told the new row's number before anything is kept, so a
                // failure there rolls the new row back with the rest.
                code = -6;
                // The work place's table is not part of the transaction, which covers the subject
                // and result tables only.
                wp.first();
                wp.edit();
                wp.setValue(QStringLiteral("noT"), newNoT);
                wp.setValue(QStringLiteral("DestTstng"), newNoT);
                UnitC0mm0n::PostOrCancel(wp);
            }
            code = -8;
            rslt.edit();
            const QStringList& fields = WpRsltFieldList();
            // Starts at 1 so the row keeps its own number. Unlike the assignment, this direction
            // takes the scales as well.
            for (int i = 1; i < fields.size(); ++i) {
                if (i >= 8 && !IsTimedTest(noTest)) break;
                if (rslt.hasField(fields[i]) && wp.hasField(fields[i])) copyField(wp, rslt, fields[i]);
            }
            // These three tests have one more blob that is not in the shared list.
            if (noTest >= 27 && noTest <= 29 && rslt.hasField(QStringLiteral("SclScrVal")))
                copyField(wp, rslt, QStringLiteral("SclScrVal"));
            rslt.post();
            // After a new row was made this differs from the number that was sent, so the subject
            // is pointed to the row really stored.
            const int rowNoT = rslt.asInt(QStringLiteral("noT"));
            const bool complete = rslt.asBool(QStringLiteral("Cmplt"));
            sbj.edit();
            sbj.setValue(QStringLiteral("DestTstng"), rowNoT);
            sbj.setValue(QStringLiteral("Atr"), std::abs(sbj.asInt(QStringLiteral("Atr"))));
            sbj.post();
            // Written in the same transaction, so the mark and the complete row are kept or
            // dropped together. An incomplete result leaves an earlier mark as it is.
            if (complete) UnitC0mm0n::WriteTestStatus(sbj, noTest, QLatin1Char('*'));
        });
    } catch (const db::Error&) {
        return code;
    }
    return 0;
}

// Words for the codes of ImportWpResult; WriteWpAssignment uses some of the same numbers for other
// failures. -8 and -10 get the general text, and for -10 the fault text holds the details.
QString WpErrorText(int code, const QString& subjectName) {
    switch (code) {
        case -1: return QStringLiteral("С данным компьютером нет связи. ");
        case -2:
        case -6: return QStringLiteral("Ошибка импорта. Проверьте связь с компьютером. ");
        case -3: return QStringLiteral("Запись не найдена. ");
        case -4: return QStringLiteral("Испытуемый ") + subjectName + QStringLiteral(" не найден . ");
        case -5: return QStringLiteral("Не удается создать новую запись. ");
        case -9: return QStringLiteral("Результат тестирования на рабочем месте повреждён. ");
        default: return QStringLiteral("Неклассифицируемая ошибка. ");
    }
}

// The fault is set into the middle of a sentence, so it has to be a phrase in lower case without a
// final stop.
QString WpResultRefusal(const QString& wpName, const QString& subjectName, const QString& fault) {
    return QStringLiteral("Результат тестирования испытуемого ") + subjectName +
           QStringLiteral(" с рабочего места ") + wpName + QStringLiteral(" не принят: ") + fault +
           QStringLiteral(". Ничего не сохранено, назначение остаётся открытым.");
}

TestConditions CreateTestingRow(db::Table& sbj, db::Table& rslt, int noTest) {
    const TestConditions c = DefaultConditions(noTest);
    // The work place fills the answers; the row is made bare, with the conditions it runs under.
    UnitC0mm0n::EmptyRow row;
    row.scales.reset();
    // Captures by reference, so the row object must not outlive this call.
    row.fields = [&](db::Table& t) {
        // No answers yet: the row counts as never started, and may be reused as such.
        if (t.hasField(QStringLiteral("Summ"))) t.setValue(QStringLiteral("Summ"), 0);
        t.setValue(QStringLiteral("NoSubject"), sbj.asInt(QStringLiteral("NoSbj")));
        if (IsTimedTest(noTest)) {
            if (noTest == 8)
                t.setValue(QStringLiteral("atrTm"), c.code != 0);
            else if (t.hasField(QStringLiteral("Optns")))
                t.setValue(QStringLiteral("Optns"), c.code);
            if (t.hasField(QStringLiteral("TmLmt"))) t.setValue(QStringLiteral("TmLmt"), c.limit);
        }
        const int noExp = TestCatalog::row(noTest).noExp;
        if (noExp > 0 && t.hasField(QStringLiteral("NoExp"))) t.setValue(QStringLiteral("NoExp"), noExp);
    };
    // The result row comes first because the subject needs its number; one transaction keeps a
    // failure from leaving a row that no subject points to.
    UnitC0mm0n::InTransaction(sbj, rslt, [&] {
        UnitC0mm0n::NewResultRow(true, rslt, 0, row);
        const int noT = rslt.asInt(QStringLiteral("noT"));
        sbj.edit();
        sbj.setValue(QStringLiteral("DestTstng"), noT);
        sbj.post();
    });
    return c;
}

// Can be repeated on an existing folder: tables are created only if missing and a row is added
// only to an empty one. That row is what ReadWpStatus needs, since it throws on an empty table.
void CreateWpTables(const QString& dataFolder) {
    QDir().mkpath(dataFolder);
    auto database = db::Database::openFolder(dataFolder, true);
    database->executeScript(QString::fromUtf8(kWpSchema));
    for (const QString& name : {kWpInit, kWpRslt}) {
        db::Table t(database, name);
        t.open();
        if (t.isEmpty()) {
            t.append();
            t.post();
        }
    }
}

}  // namespace shell
