#pragma once
// The catalogue of the 31 tests by their number NoTest: one table that the shell and every test
// program read, so that both sides always name the same program, folder, result table, help
// file and scales.

#include <QString>
#include <QStringList>
#include <QVector>

namespace TestCatalog {

inline constexpr int kTestCount = 31;    // NoTest 1..31
inline constexpr int kAbbrSlots = 32;    // entries per row of the scale-abbreviation table
inline constexpr int kFolderCount = 19;  // folder words, in first-use order

struct Row {
    int noTest = 0;
    QString displayName;  // shown in the shell's tree and menu
    QString programName;  // the executable in the folder
    QString folderWord;   // the program's folder under the installation root
    int familyIndex = 0;  // 1-based index of folderWord in folderWords()
    QString resultTable;  // table name without ".db"
    int noExp = 0;        // instrument number in a shared result table (27..29), else 0
    QString helpFile;     // base name, file = name + ".chm"
    QString instrPrefix;  // instruction-file name part; empty for tests without one here
    int scaleCount = 0;   // n: scale values kept in words 1..n of the Scales blob
    // Every abbreviation the test's programs use, in scale order, blanks kept as stored. The
    // first scaleCount of them name the Scales words; some tests carry more (secondary scales).
    QStringList abbreviations;
};

// All 31 rows in NoTest order.
const QVector<Row>& rows();
// The row of test noTest; nullptr outside 1..31.
const Row* find(int noTest);
// The row of test noTest; noTest must lie in 1..31 (asserted), else an empty row.
const Row& row(int noTest);
bool isValidTest(int noTest);

// The 19 folder words in first-use order (familyIndex - 1 indexes this list).
const QStringList& folderWords();

// The first scaleCount abbreviations of the test (what the shell exports and shows); empty
// outside 1..31.
QStringList scaleAbbreviations(int noTest);

// The filter that selects a test's rows in a shared result table ("noExp=4"), empty otherwise.
QString resultFilter(int noTest);

// What a result row of a test may hold: at most `answered` answered items in Summ and at most
// respLength bytes of Resp; 0 where this suite does not know the test's form (its program lies
// outside it, or Summ packs more than a count), and only the general bounds apply.
struct ResultShape {
    int answered = 0;
    int respLength = 0;
};
ResultShape resultShape(int noTest);
// Beyond any test's Resp: a longer one is damage, whatever the test.
inline constexpr int kMaxRespLength = 1024;
// The Scales blob: 33 little-endian words.
inline constexpr int kScalesBytes = 66;

// The program file of a test: rootDir/folder/program. File names on disk may differ in letter
// case from the catalogue's spelling; an existing file that differs only so is returned.
QString programPath(const QString& rootDir, int noTest);

// The entry of dir named like name ignoring letter case (files copied from a system that ignores
// it may be spelled otherwise), or name itself when there is none.
QString matchEntryName(const QString& dir, const QString& name);

}  // namespace TestCatalog

namespace UnitC0mm0n {

// Test-side views of the catalogue, indexed as the test programs index them. Out-of-range
// indexes give an empty text (or an all-empty row), never undefined behaviour.

// Help-file base names: 0 the product help, n the help of test n, -1 and -2 two extra files.
struct HelpFileNamesView {
    static constexpr int low = -2;
    static constexpr int high = TestCatalog::kTestCount;
    QString operator[](int index) const;
};
// Result-table names (without ".db") by test number.
struct RsltTblNamesView {
    QString operator[](int noTest) const;
};
// Instruction-file name parts by test number.
struct InstrPrefixesView {
    QString operator[](int noTest) const;
};
// Scale abbreviations by test number: always kAbbrSlots entries, those behind the last
// abbreviation empty.
struct SclAbbrTableView {
    QStringList operator[](int noTest) const;
};

inline constexpr HelpFileNamesView HelpFileNames{};
inline constexpr RsltTblNamesView RsltTblNames{};
inline constexpr InstrPrefixesView InstrPrefixes{};
inline constexpr SclAbbrTableView SclAbbrTable{};

}  // namespace UnitC0mm0n
