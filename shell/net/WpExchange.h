#pragma once
// The exchange with work places: other computers reached through their shared folders. A work
// place's folder holds the work-place program and its data folder with two one-row tables:
// tblInit (the display options of the test to give) and tblRslt (subject, assignment, status
// fields and result). Nothing here shows a window; every routine reports by its result or code
// and lets no database exception out, so the timers that call it keep running.

#include <QString>
#include <QStringList>
#include <functional>

#include "db/Table.h"

namespace shell {

// The work-place program's file and data folder inside a work place's folder.
inline constexpr const char* kWpProgram = "Velmore";
inline constexpr const char* kWpDataFolder = "DBVelmore";
inline constexpr int kMaxWorkPlaces = 32;

// Bit 0 of the work place's IntComm: the subject has started. 4: the work place was reset.
inline constexpr int kWpStartedBit = 1;
inline constexpr int kWpResetCode = 4;

// The 14 result fields exchanged with work places; 1..8 are every result table's, 9..14 the
// timed tests'.
const QStringList& WpRsltFieldList();

// Tests given under a time limit: they get no display options and exchange the timed fields.
bool IsTimedTest(int noTest);

// The testing conditions of the timed tests: option code and time limit.
struct TestConditions {
    int code = 0;
    int limit = -1;
    bool operator==(const TestConditions&) const = default;
};
TestConditions DefaultConditions(int noTest);
// Tests whose conditions share one coding, so that a copied pair may be pasted among them:
// 1 test 8 (seconds, a flag), 2 test 10 (two packed limits, two timer bits), 3 the other
// matrices (one limit, one timer bit), 0 a test without conditions.
int ConditionsFamily(int noTest);
// The conditions part of the assigned testing's message, from "Условия тестирования:" on.
QString ConditionsText(int noTest, const TestConditions& c);
// Writes the pair into the condition fields of rslt's current row (test 8: atrTm; the others:
// Optns; TmLmt for all). Throws db::Error, the row unchanged.
void WriteRowConditions(db::Table& rslt, int noTest, const TestConditions& c);

// Opens the result table of test noTest in rslt, which is linked to the subject table as its
// detail (for the shared table of three tests, filtered to the test's rows). False on failure.
bool OpenSbjRsltTable(int noTest, db::Table& rslt);

// Automatic linking of n subjects to k active work places: the 1-based work place of subject j
// (1-based), dealt out in turn, or in blocks of consecutive subjects with the first n mod k
// work places taking one more.
int AutoLinkWp(int j, int n, int k, bool block);

// True when path holds the work-place program and its data folder.
bool IsWpReachable(const QString& path);
QString WpDataPath(const QString& wpPath);

// Opens table name in the tables of folder location (the alias database when location is
// empty and the table already has one). False, with the table closed, on any failure.
bool OpenPathTable(const QString& location, const QString& name, db::Table& table);

// The work place's status as the monitor reads it.
struct WpStatus {
    int intComm = 0;
    bool netAccept = false;
    int destTstng = 0;
    bool started() const { return (intComm & kWpStartedBit) != 0; }
};
// Reads the one row of an open work-place tblRslt; throws db::Error.
WpStatus ReadWpStatus(db::Table& wpRslt);

// Arms an open work-place tblRslt for the subject: the password as a salted one-way hash (a
// shared folder is readable by anyone on the network), NetAccept true, IntComm 0. Throws.
void ArmWp(db::Table& wpRslt, const QString& password);
// Resets it at the close of a session: no password, NetAccept false, IntComm 4. Throws.
void ResetWp(db::Table& wpRslt);

// Writes the current subject of sbj's assignment into the work place's data folder. rslt is the
// result table of the subject's test as the subject's detail (opened here when openRslt is set),
// init the shell's display-settings table. Returns 0 or the failure code: -1 a table could not
// be opened, -2 tblRslt of the work place did not open, -3 the display options were not copied,
// -4 and below: the result row is missing, or the write failed after (-4 - code) fields.
int WriteWpAssignment(db::Table& sbj, db::Table& rslt, db::Table& init, const QString& dataFolder,
                      bool openRslt);

// Asked before a missing result row is created for an import; true allows it.
using ConfirmCreate = std::function<bool()>;

// Copies the finished result of the work place at wpPath into the subject current in sbj. The
// result is taken only when it is the testing assigned there: the work-place row names this
// subject (else -4), the subject's test (|WPlace|) and the row expectedNoT (else -3), and in its
// test's form: answers in the test's coding, the answered count and the complete mark those
// answers give (else -9 with the reason in fault, the result left in the work place, nothing
// stored or marked). A work place reached whose data cannot be read gives -10, the file and the
// reason in fault. rslt is opened as the subject's detail. All writes to the installation's
// database are one transaction: a failure leaves no new or half-filled row. Returns 0 or the
// code of WpErrorText.
int ImportWpResult(db::Table& sbj, db::Table& rslt, const QString& wpPath, int expectedNoT,
                   const ConfirmCreate& confirmCreate, QString* fault = nullptr);

// The text of an import code; every text ends with a blank.
QString WpErrorText(int code, const QString& subjectName);
// The refusal of a result that is not its test's (code -9) or cannot be read (-10), naming the
// work place, the subject and the reason ImportWpResult gave.
QString WpResultRefusal(const QString& wpName, const QString& subjectName, const QString& fault);

// Makes a new testing row of test noTest for the current subject of sbj in rslt (its open
// detail): today, not complete, age 0, the test's default conditions, NoExp for the shared
// table. The subject's DestTstng becomes its NoT. Throws db::Error having written nothing.
TestConditions CreateTestingRow(db::Table& sbj, db::Table& rslt, int noTest);

// The tables of a work place's data folder, created when missing (the work-place program's
// own installation step).
void CreateWpTables(const QString& dataFolder);

}  // namespace shell
