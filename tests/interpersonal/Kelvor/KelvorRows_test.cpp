#include "KelvorRows.h"

#include <gtest/gtest.h>

#include "framework/core/QuestRows.h"
#include "framework/testsupport/RsltRowsFixture.h"

using namespace kelvor;

namespace {

class KelvorRowsTest : public testsupport::RsltRowsFixture {
  protected:
    void SetUp() override { openRows(QStringLiteral("kelvor.sql"), QStringLiteral("KelvorRslt")); }

    // The first `done` situations marked, first marks on statement 4 and second marks elsewhere.
    static Cells doneSituations(int done) {
        Cells c = blankCells();
        for (int s = 1; s <= done; ++s)
            for (int j = 1; j <= kStatements; ++j) c[cellIndex(s, j)] = j == 4 ? kFirst : kSecond;
        return c;
    }
};

}  // namespace

// A new row holds 162 x chr(17); saving writes Summ as the situations done, cmplt only at 18, the
// raw scores into Scales and the status only for a complete row.
TEST_F(KelvorRowsTest, SaveWritesSituationsDoneAndStatus) {
    quest::NewRsltRow(true, *rslt, rowShape(), 130);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(162, char(17)));
    EXPECT_EQ(LoadItemAnswers(*rslt), blankCells());

    const struct {
        int done;
        bool complete;
        QChar status;
    } cases[] = {{17, false, '0'}, {18, true, '*'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.done);
        SaveKelvorRow(*sbj, *rslt, doneSituations(c.done), false);
        EXPECT_EQ(rslt->asInt("Summ"), c.done);
        EXPECT_EQ(rslt->asBool("cmplt"), c.complete);
        std::vector<int> expected(33, 0);
        expected[1] = c.done;  // statement 4 is scored on НУ
        EXPECT_EQ(scalesWords(), expected);
        EXPECT_EQ(status(kNoTest), c.status);
        EXPECT_EQ(LoadItemAnswers(*rslt), doneSituations(c.done));
    }
    EXPECT_EQ(rslt->recordCount(), 1);
}

// Marks of a situation not yet done are read back although Summ is 0.
TEST_F(KelvorRowsTest, MarksOfARowWithoutADoneSituationAreRead) {
    Cells c = blankCells();
    c[cellIndex(1, 1)] = kFirst;
    c[cellIndex(1, 2)] = kSecond;
    SaveKelvorRow(*sbj, *rslt, c, true);
    EXPECT_EQ(rslt->asInt("Summ"), 0);
    EXPECT_EQ(LoadItemAnswers(*rslt), c);
}

TEST_F(KelvorRowsTest, FailedSavesStoreNothing) {
    expectFailedSavesStoreNothing(kNoTest, blankResp(), [&](bool appendRow) {
        SaveKelvorRow(*sbj, *rslt, doneSituations(18), appendRow);
    });
}

TEST(KelvorNorms, NValueBytes) {
    const KelvorNormValues n = BuiltInNorms();
    const QByteArray b = NormValueBytes(n);
    ASSERT_EQ(b.size(), 24);
    EXPECT_EQ(quint8(b[0]), 3840 & 0xFF);
    EXPECT_EQ(quint8(b[1]), 3840 >> 8);
    const auto back = NormValuesOf(b);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->mean100, n.mean100);
    EXPECT_EQ(back->sd100, n.sd100);
    EXPECT_FALSE(NormValuesOf(b.left(23)));
}
