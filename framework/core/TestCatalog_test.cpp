/*
 * Checks the test catalogue against fixed facts: rows complete and in number order, lookups
 * bounded, and the views indexed by the test programs equal to the shell's rows. The first two
 * tests walk the numbers 1..31, so an edited row is covered without new code, while later ones pin
 * selected rows, scale texts and help names to literal values. The last one builds a small
 * installation in a temporary folder.
 */
#include "framework/core/TestCatalog.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace UnitC0mm0n;

// ASSERT is used where a later line relies on the value, because it ends the test, while EXPECT
// lets the loop go on and report further rows.
TEST(TestCatalog, RowsAreConsistent) {
    const auto& rows = TestCatalog::rows();
    ASSERT_EQ(rows.size(), TestCatalog::kTestCount);
    ASSERT_EQ(TestCatalog::folderWords().size(), TestCatalog::kFolderCount);
    for (int n = 1; n <= TestCatalog::kTestCount; ++n) {
        const auto& r = TestCatalog::row(n);
        SCOPED_TRACE(n);
        EXPECT_EQ(r.noTest, n);
        EXPECT_FALSE(r.displayName.isEmpty());
        EXPECT_FALSE(r.programName.isEmpty());
        // familyIndex counts from 1, so 1 reads entry 0 and 19 reads entry 18; a value outside
        // 1..19 would index beyond the list below.
        ASSERT_GE(r.familyIndex, 1);
        ASSERT_LE(r.familyIndex, TestCatalog::kFolderCount);
        EXPECT_EQ(TestCatalog::folderWords()[r.familyIndex - 1], r.folderWord);
        EXPECT_GE(r.abbreviations.size(), r.scaleCount);
        EXPECT_LE(r.abbreviations.size(), TestCatalog::kAbbrSlots);
        EXPECT_LE(r.scaleCount, 32);  // words 1..n of the 33-word Scales blob
        for (const QString& a : r.abbreviations)
            EXPECT_TRUE(!a.isEmpty() && a.size() <= 3) << a.toStdString();
        // Every test's abbreviations fit code page 1251, where they are stored.
        for (const QString& a : r.abbreviations)
            for (QChar c : a)
                EXPECT_TRUE(c.unicode() < 0x80 || (c.unicode() >= 0x410 && c.unicode() <= 0x44F))
                    << a.toStdString();
    }
    // 0 and 32 are the nearest numbers on either side of 1..31, so a bound off by one shows here.
    EXPECT_EQ(TestCatalog::find(0), nullptr);
    EXPECT_EQ(TestCatalog::find(32), nullptr);
}

// The two views of one table must agree where the shell and the test programs name the
// same thing.
TEST(TestCatalog, TestSideViewsAgreeWithShellRows) {
    for (int n = 1; n <= TestCatalog::kTestCount; ++n) {
        const auto& r = TestCatalog::row(n);
        EXPECT_EQ(HelpFileNames[n], r.helpFile);
        EXPECT_EQ(RsltTblNames[n], r.resultTable);
        EXPECT_EQ(InstrPrefixes[n], r.instrPrefix);
        const QStringList row = SclAbbrTable[n];
        ASSERT_EQ(row.size(), TestCatalog::kAbbrSlots);
        EXPECT_EQ(row.mid(0, r.scaleCount), TestCatalog::scaleAbbreviations(n));
        for (int k = r.abbreviations.size(); k < TestCatalog::kAbbrSlots; ++k)
            EXPECT_TRUE(row[k].isEmpty());
    }
}

TEST(TestCatalog, NamedEntries) {
    struct Case {
        int noTest;
        const char* program;
        const char* folder;
        const char* table;
        const char* filter;
        int scaleCount;
    };
    // The rows for 27, 28 and 29 name one program and one table, so only the filter tells their
    // results apart; the other rows expect an empty filter.
    const Case cases[] = {
        {1, "Pellum", "Fraskel", "catCPQRslt", "", 12},
        {7, "Dunvale", "Drevel", "MyBrtblRslt", "", 12},
        {13, "Quilmar", "Ulbrek", "RavSPM+Rslt", "", 12},
        {17, "Jandor", "Jandor", "JandorRslt", "", 18},
        {22, "Hestor", "ZANDEL", "hestorRslt", "", 5},
        {27, "SORBEK", "SORBEK", "ptsdRslt", "noExp=4", 14},
        {28, "SORBEK", "SORBEK", "ptsdRslt", "noExp=9", 4},
        {29, "SORBEK", "SORBEK", "ptsdRslt", "noExp=11", 6},
        {31, "Fennow", "Fennow", "fennowRslt", "", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noTest);
        const auto& r = TestCatalog::row(c.noTest);
        EXPECT_EQ(r.programName, QString::fromUtf8(c.program));
        EXPECT_EQ(r.folderWord, QString::fromUtf8(c.folder));
        EXPECT_EQ(r.resultTable, QString::fromUtf8(c.table));
        EXPECT_EQ(TestCatalog::resultFilter(c.noTest), QString::fromUtf8(c.filter));
        EXPECT_EQ(r.scaleCount, c.scaleCount);
    }
    // Secondary factors follow the scale words in the children's rows.
    EXPECT_EQ(SclAbbrTable[1][15], u"F4"_qs);
    // Slot 15 above is the sixteenth entry, beyond the 12 scale words of test 1, so it must be in
    // the full table and absent from this list.
    EXPECT_EQ(TestCatalog::scaleAbbreviations(1).size(), 12);
}

// A Cyrillic Te and a Latin T look the same but differ in code (U+0422 and U+0054), so some
// expected texts build the letter from its code; a retyped or trimmed abbreviation would not
// compare equal.
TEST(TestCatalog, BlanksAndLookAlikeLettersAreKept) {
    struct Case {
        int noTest;
        int slot;  // 0-based
        QString text;
    };
    const Case cases[] = {
        {10, 3, QString(QChar(0x0422)) + u"m1"_qs},  // Cyrillic Te, Latin m
        {11, 4, QString(QChar(0x0422)) + u"A"_qs},
        {7, 8, QString(QChar(0x0422)) + u"p"_qs},
        {15, 28, u"N "_qs},
        {18, 1, u" "_qs + QChar(0x041C)},
        {26, 0, u"НУ "_qs},
        {27, 0, u"GT "_qs},
        {30, 3, u" hy"_qs},
        {30, 8, u" h "_qs},
        {31, 0, u" Ио"_qs},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SclAbbrTable[c.noTest][c.slot], c.text) << c.noTest << " " << c.slot;
}

TEST(TestCatalog, HelpFileNamesRange) {
    EXPECT_EQ(HelpFileNames[-2], u"HollPPQTYPES"_qs);
    EXPECT_EQ(HelpFileNames[-1], u"MyBrCONTENT"_qs);
    EXPECT_EQ(HelpFileNames[0], u"KvarHelp"_qs);
    EXPECT_EQ(HelpFileNames[14], u"LusHelp"_qs);
    EXPECT_EQ(HelpFileNames[30], u"CZNDHELP"_qs);
    EXPECT_TRUE(HelpFileNames[-3].isEmpty());
    EXPECT_TRUE(HelpFileNames[32].isEmpty());
    EXPECT_TRUE(RsltTblNames[0].isEmpty());
    // Number 0 has no test, yet its row must still hold entries, since indexing an empty list here
    // would be out of range.
    EXPECT_TRUE(SclAbbrTable[0][0].isEmpty());
}

TEST(TestCatalog, ProgramPathFindsFilesWhateverTheirLetterCase) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString base = root.path();
    // Catalogue spelling "SORBEK/SORBEK"; the installation has it in other letter case.
    ASSERT_TRUE(QDir(base).mkpath(u"Sorbek"_qs));
    QFile f(base + u"/Sorbek/Sorbek"_qs);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(TestCatalog::programPath(base, 27), base + u"/Sorbek/Sorbek"_qs);
    // Not installed: the catalogue's own spelling.
    EXPECT_EQ(TestCatalog::programPath(base, 17), base + u"/Jandor/Jandor"_qs);
    // Without a catalogue row the result is empty, not the bare root folder.
    EXPECT_TRUE(TestCatalog::programPath(base, 0).isEmpty());
}
