#pragma once
// The common unit linked into every test program: the run's globals (start parameter, folders,
// selection, buffers, dialog parameters), the start parameter parser, the subject
// multi-selection, the Scales and ValScl blobs, the display-settings record of tblInit.DB and the
// test-status character of a subject card. Window-free: help opening, fonts and colours on
// widgets are in framework/windows/UnitC0mm0nWindows.h.

#include <QChar>
#include <QDate>
#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <optional>
#include <stdexcept>

#include "db/Database.h"
#include "framework/core/TestCatalog.h"

namespace db {
class Table;
}

namespace UnitC0mm0n {

// Colours as stored: 0x00BBGGRR, system colours 0xFF0000nn (text/Colors.h).
using TColor = qint64;

// ---- Start parameter and folders -------------------------------------------------------------

inline int ParamNoT = 0;     // result row to make current, 0 = none
inline int ParamNoSbj = 0;   // subject number
inline int ParamNoTest = 1;  // test number
inline QString BaseDir;      // the shell's folder, without a trailing separator
inline QString ProgramDir;   // BaseDir + "/" + the program's folder word
inline bool RefreshOn = false;
// False when the subject named by the shell is not in the card index: the program must refuse
// any testing, so that no result is stored for whoever happens to be current instead.
inline bool SubjectValid = false;

// A start parameter that does not read as three numbers each ended by "|". what() and
// message() are Russian and fit for a message box.
class StartParamError : public std::runtime_error {
  public:
    explicit StartParamError(const QString& message);
    QString message() const { return message_; }

  private:
    QString message_;
};

// Reads "NoT|NoSbj|NoTest|" from the first 64 characters of text into ParamNoT, ParamNoSbj and
// ParamNoTest (first reset to 0, 0, 1; an empty text keeps those) and returns the sub-test index
// of ParamNoTest. Throws StartParamError for a field that is not a decimal integer, is empty or
// lacks its closing "|" within the 64 characters.
int ParseStartParam(const QString& text);
// The sub-test index of a test number: 1..4 and 27..29 themselves, 11..13 give 1..3, 19 and 20
// give 0 and 1, 23 gives 4, 25 gives 5, any other 1.
int SubTestIndex(int noTest);

// Runs the parser, takes the current folder as BaseDir and makes BaseDir/folderWord (ProgramDir)
// current. BaseDir and ProgramDir are set before the parser runs, so that even after a
// StartParamError the caller can reach the database and clear the run flag.
int StartFolders(const QString& startParam, const QString& folderWord);

// Makes the folder current; false when it does not exist.
bool SetCurrentDir(const QString& dir);

// ---- Subject multi-selection -----------------------------------------------------------------

inline QVector<int> SlctSbj;  // NoSbj of the selected subjects in selection order
inline int SlctFrom = 0;
inline int SlctTo = 0;
inline int SlctCount = 0;  // how many entries of SlctSbj FilterSlctSbj looks at

// 0-based position of noSbj in SlctSbj, -1 when absent.
int FindSlctSbj(int noSbj);
// Appends noSbj when absent, removes it when present.
void ToggleSlctSbj(int noSbj);
// Restricts a subject table to the first SlctCount selected subjects that it holds, within a
// filter already in force ("<old> and ((noSbj=3) or (noSbj=8))"). With none found the table is
// left as it was. The cursor stays on its row when that row still passes.
void FilterSlctSbj(db::Table& table);
// Undoes the last FilterSlctSbj that applied a restriction.
void RestoreSbjFilter(db::Table& table);

// ---- Blobs
// ---------------------------------------------------------------------------------------

inline constexpr int kScalesWords = 33;    // 66 bytes
inline constexpr int kValSclWords = 1024;  // 2048 bytes
inline std::array<qint16, kScalesWords> ScalesBuf{};
inline std::array<qint16, kValSclWords> ValSclBuf{};

// Mode 'r' reads field Scales of the current row into ScalesBuf; any other mode writes
// ScalesBuf into it (edit, post). The blob is 33 little-endian signed 16-bit words. A read
// clears the buffer first, so a short or empty blob never leaves another row's values behind.
// Returns false on a database error (nothing shown); a failed write started here is cancelled,
// one the caller had already begun stays in edit state for the caller to post or cancel.
bool ReadWriteScales(char mode, db::Table& table);
// The same for field ValScl of TblSpScale.DB and ValSclBuf (1024 words).
bool ReadWriteValScl(char mode, db::Table& table);
void ClearValScl();

// The buffer as stored (little-endian words) and back; shorter bytes leave the rest zero.
QByteArray WordsToBytes(const qint16* words, int count);
void BytesToWords(const QByteArray& bytes, qint16* words, int count);

// ---- Fonts and display settings ---------------------------------------------------------------

enum FontStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

struct TFontSetting {
    QString Name;      // at most 32 characters
    int Size = 0;      // points
    int Style = 0;     // FontStyle bits
    TColor Color = 0;  // text
    TColor BkColor = 0;
    int Charset = 0;
    int Spare = 0;
    bool operator==(const TFontSetting&) const = default;
};

struct TDspSettings {
    TColor clWnd = 0;
    TColor clFrm = 0;
    int TxtSz = 0;
    int BtnSz = 0;  // width of the answer captions in pixels
    TFontSetting FntTxt, FntPrss, FntFree, FntSubTest, FntCom, FntType;
    int Scr = 0;
    bool operator==(const TDspSettings&) const = default;
};

inline TDspSettings CurDspSettings;
inline TDspSettings DefDspSettings;
inline int BtnTxtWidth = 0;
inline bool DspRowFound = false;
// What the options window accepted while the test had no record to store it in (programs whose
// accepted choice stays in force for the run); their LoadDspSettings puts it in force while the
// record is still missing.
inline std::optional<TDspSettings> UnstoredDspSettings;

// Note the argument order, which differs from the order of the fields.
void SetFontSetting(const QString& name, int size, int style, int charset, TColor color,
                    TColor bkColor, int spare, TFontSetting& rec);
// "Name|Size|<style char>|Color|BkColor|Charset|Spare|" with the style character of code
// 1 + 2 bold + 4 italic + 8 underline + 16 strikeout.
QString FontSettingToStr(const TFontSetting& rec);
// Parses a FontText. A text whose numbers do not read (a damaged or empty field) leaves rec
// unchanged and returns false.
bool StrToFontSetting(const QString& text, TFontSetting& rec);
// Edit; the eleven fields of tblInit.DB; post. Database errors pass to the caller.
void WriteDspSettings(db::Table& table, const TDspSettings& rec);
// The eleven fields of the current row; a font whose text does not parse keeps its value in
// rec, and the result is false.
bool ReadDspSettings(const db::Table& table, TDspSettings& rec);
// The display record of a test: the row numbered noTest of tblInit.DB. Copies def into cur;
// false (defaults in force) when the table does not exist or has fewer than noTest rows;
// otherwise reads the row into cur, sets BtnTxtWidth from its BtnSz and returns true.
bool LoadDspRecord(db::Table& table, int noTest, const TDspSettings& def, TDspSettings& cur);

// ---- Others
// --------------------------------------------------------------------------------------

inline TColor PanelColor = 0xF0CAA6;
inline constexpr std::array<int, 6> ProGroupOrder = {3, 4, 5, 6, 1, 2};
// Field separators of the card-index export by ExportSepar 1..4; the third is TAB from start-up.
inline QString ExportSeparators = QStringLiteral("~`*;");

// Closes the table and opens "ProGroup<n>.db" of attribute list 1..6.
void OpenProGroup(int list, db::Table& table);
// The value of attribute list 1..6 of the subject current in sbj: its Group<list> looked up in
// the list OpenProGroup opens in proGroup. Empty when the card index is empty, the subject has
// no such value or the list's table is missing (shown as a missing value, not as an error).
QString SubjectAttribute(const db::Table& sbj, int list, db::Table& proGroup);
// PanelColor := RGB(205, 220, 240) and returns it.
TColor SetPanelColor();

// Writes ch at the 1-based position pos of field Test of the table's current row (edit, post).
// A Test shorter than 64 characters (an older or imported card) is first lengthened with "0" to
// the 64 that new cards have, so the mark is never silently dropped. A position outside 1..64
// cannot be stored: a db::Error with a Russian message, like any database error, goes to the
// caller.
void WriteTestStatus(db::Table& table, int pos, QChar ch);
// Posts the table's pending edit; on a database error cancels it, so the table is left as it
// was, and the error goes on.
void PostOrCancel(db::Table& table);
// Runs work (writes of a subject card and its result rows) in one transaction. On a database
// error nothing is kept: both tables drop their pending edits and re-read what the database
// holds, and the error goes on to the caller.
void InTransaction(db::Table& sbj, db::Table& rslt, const std::function<void()>& work);

// A new subject card's Test field: 64 characters "0".
QString NewTestStatus();

// The norm set of a card's Sex: 1 (woman) for "ж" in either letter case, else 0 (man). Every
// program reads the sex by this one rule, so a card typed "Ж" is not scored as a man's.
int SexCode(const QString& sex);

// The age in months kept in a result row: the days from birthDay to testDate divided by 30.45,
// halves to even. -1 (no age) when either date is invalid or the testing lies before the birth
// (a two-digit year read into the wrong century): an age is never made up. The age text is
// text::ageText. Every program's rows take their age from here (ResultRowAge).
int CalcAgeMonths(const QDate& birthDay, const QDate& testDate);
// Whole years at testDate; -1 when a date is missing or the testing comes before the birth.
int CalcAgeYears(const QDate& birthDay, const QDate& testDate);

// Opens a result table: closes it, sets the database when given and the table name; test
// number 27, 28 or 29 filters it to its instrument ("noExp=4"), another number above 0 removes
// any filter, 0 leaves the filter alone. Any database error leaves it closed and gives false.
bool OpenRsltTable(int noTest, const db::DatabasePtr& database, db::Table& table,
                   const QString& tableName);

// ---- Dialog parameters shared with the program --------------------------------------------------

// Results saving: in the proposal (0 new row, 1 replace; above 2 counts as 0), out 0, 1 or 2.
inline int SaveChoice = 0;
inline int CurRsltSumm = 0;
inline QString CurRsltDate;

// Instruction window.
inline QString InstrSuffix;
inline bool TimeLimited = false;
inline int TimeLimitSec = 0;
inline bool ShowTimeLeft = false;

// Export scope dialog: scope 0..2 (16 or more = cancelled) and separator 1..4.
inline int ExportScope = 0;
inline int ExportSepar = 1;

// Subject filter dialog.
struct TFltState {
    int AgeFrom = 0;  // months
    int AgeTo = 0;
    int SexIdx = 0;  // 0 male, 1 female
    bool AgeOn = false;
    bool SexOn = false;
    std::array<bool, 8> CBoxOn{};
    struct ProSelection {
        int count = 0;
        std::array<int, 16> codes{};
    };
    std::array<ProSelection, 6> ProSel{};
    QDate DateFrom, DateTo;  // the shell's birth-date range
    // The matrices programs' ranges of a result row: score and time limit (minutes), bounds
    // included, and the sets of the advanced form they test (bit 1 set I, bit 2 set II).
    int ScrFrom = 0, ScrTo = 0, LmtFrom = 0, LmtTo = 0;
    bool ScrOn = false, LmtOn = false;
    int FltSeries = 1;
};
inline bool FilterOn = false;
inline TFltState FltState;

}  // namespace UnitC0mm0n
