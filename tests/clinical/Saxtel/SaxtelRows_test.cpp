#include "SaxtelRows.h"

#include <gtest/gtest.h>

#include "framework/core/QuestRows.h"
#include "SaxtelTestSupport.h"
#include "framework/testsupport/RsltRowsFixture.h"

using namespace saxtel;

namespace {

class SaxtelRowsTest : public testsupport::RsltRowsFixture {
  protected:
    void SetUp() override { openRows(QStringLiteral("saxtel.sql"), QStringLiteral("SaxtelRslt")); }
};

std::vector<int> words(std::initializer_list<int> first30) {
    std::vector<int> w(33, 0);
    std::copy(first30.begin(), first30.end(), w.begin() + 1);
    return w;
}

}  // namespace

// A complete testing saved for a subject without rows gets a new row (never a write into no
// row), the status character and Scales with the corrected types and the diagnosed scales.
TEST_F(SaxtelRowsTest, SaveCreatesTheRowAndMarksTheStatus) {
    addSubject(QStringLiteral("ж"));
    ASSERT_TRUE(rslt->isEmpty());
    const Answers a = saxtel::samples::PairTesting();
    EXPECT_TRUE(SaveTesting(*sbj, *rslt, a, false));
    ASSERT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asBytes("Resp"), EncodeResp(a));
    EXPECT_EQ(rslt->asInt("Summ"), 50);
    EXPECT_TRUE(rslt->asBool("Cmplt"));
    EXPECT_EQ(scalesWords(), words({0, 0, 0, 0, 1, 2, 2, 8, 8, 1, 0, 0, 0, 0, 0,
                                    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1, 3, -2}));
    EXPECT_EQ(status(kNoTest), QChar('*'));
    EXPECT_EQ(ReadAnswers(*rslt), a);
}

// An unfinished testing replaces the current row and leaves the status alone; a new row is
// appended only when asked for.
TEST_F(SaxtelRowsTest, IncompleteTestingReplacesTheCurrentRow) {
    addSubject(QStringLiteral("м"));
    quest::NewRsltRow(true, *rslt, RowShape(), 0);
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(150, 'a'));
    EXPECT_EQ(scalesWords(), std::vector<int>(33, 0));
    const Answers part = saxtel::testing::choose({{1, 1, 1, 2}, {1, 2, 3, 13}});
    EXPECT_FALSE(SaveTesting(*sbj, *rslt, part, false));
    EXPECT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(rslt->asInt("Summ"), 2);
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_EQ(status(kNoTest), QChar('0'));
    EXPECT_TRUE(SaveTesting(*sbj, *rslt, saxtel::samples::SingleTypeTesting(), true));
    EXPECT_EQ(rslt->recordCount(), 2);
    EXPECT_EQ(status(kNoTest), QChar('*'));
}

TEST_F(SaxtelRowsTest, FailedSavesStoreNothing) {
    expectFailedSavesStoreNothing(kNoTest, BlankResp(), [&](bool appendRow) {
        SaveTesting(*sbj, *rslt, saxtel::samples::SingleTypeTesting(), appendRow);
    });
}

TEST_F(SaxtelRowsTest, DisplaySettings) {
    UnitC0mm0n::BtnTxtWidth = kStartBtnTxtWidth;
    EXPECT_FALSE(LoadDspSettings(nullptr));
    EXPECT_EQ(UnitC0mm0n::CurDspSettings, DefaultDspSettings());
    EXPECT_EQ(UnitC0mm0n::CurDspSettings.BtnSz, 33);
    EXPECT_EQ(UnitC0mm0n::CurDspSettings.FntType.Size, 14);
    // Fewer than 15 records: the defaults, nothing found.
    auto init = displayRecords(14);
    EXPECT_FALSE(LoadDspSettings(init.get()));
    EXPECT_EQ(UnitC0mm0n::CurDspSettings, DefaultDspSettings());
    init = displayRecords(15);
    EXPECT_TRUE(LoadDspSettings(init.get()));
    EXPECT_EQ(UnitC0mm0n::CurDspSettings.BtnSz, 150);
    EXPECT_EQ(UnitC0mm0n::DefDspSettings.FntPrss, DefaultDspSettings().FntPrss);
}
