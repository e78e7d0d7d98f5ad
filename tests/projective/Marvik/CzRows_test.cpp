/*
 * Checks the storing of portrait testings against a test database with one subject: what an empty
 * row holds, how saving and deleting affect the status, and what remains after a failed write. The
 * fixture links the result table to the subject table, so the rows counted are those of that
 * subject. foreground() builds the responses to be saved, and status() reads the character that
 * the saves and deletions are expected to set or leave alone.
 */
#include "CzRows.h"

#include "../ProjectiveDb.h"
#include "framework/core/UnitC0mm0n.h"

using namespace marvik;

namespace {

class CzRowsTest : public ProjectiveDb {
protected:
    void SetUp() override
    {
        ProjectiveDb::SetUp();
        sbj = std::make_unique<db::Table>(database, QStringLiteral("tblSubjects.DB"));
        rslt = std::make_unique<db::Table>(database, QStringLiteral("czRslt.DB"));
        sbj->open();
        rslt->open();
        // With this link rslt shows only the rows whose NoSubject equals the NoSbj of the current
        // subject.
        rslt->setMasterLink(sbj.get(), {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
        addSubject(*sbj, QStringLiteral("Иванова"));
    }

    // The status of this test is the character at index 29, the thirtieth, of the subject's Test
    // field; at() needs a string at least that long.
    QChar status() const { return sbj->asString(QStringLiteral("Test")).at(29); }

    // Picks cards 1 to 4 in that order in each of the first series, so card p gets code p and
    // cards 5 to 8 stay unpicked. The recount runs last because Summ and completeness depend on
    // PickCount: foreground(2) gives 8, foreground(6) gives 24.
    static CzResponse foreground(int series)
    {
        CzResponse r;
        for (int s = 1; s <= series; ++s) {
            for (int p = 1; p <= 4; ++p)
                r.PickCode(p, s, p);
            r.PickCode(4, s, 0);
        }
        r.RecountPicks();
        return r;
    }

    // Members are destroyed in reverse order, so rslt goes before the sbj it is linked to.
    std::unique_ptr<db::Table> sbj, rslt;
};

}  // namespace

TEST_F(CzRowsTest, EmptyRowCarriesSettingsAndNoPicks)
{
    AppendEmptyCzRow(true, *rslt, 0, 2, true);
    ASSERT_EQ(rslt->recordCount(), 1);
    // The last two characters are the settings passed in: card behaviour 2, then 1 for the
    // background.
    EXPECT_EQ(rslt->asBytes("Resp"), QByteArray(54, '0') + "21");
    EXPECT_EQ(rslt->asInt("Summ"), 0);
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_EQ(rslt->asDate("Date"), QDate::currentDate());
    const QByteArray scales = rslt->asBytes("Scales");
    // 33 words of two bytes each; the first, 16, is stored with its low byte first.
    ASSERT_EQ(scales.size(), 66);
    EXPECT_EQ(scales.left(2), QByteArray("\x10\x00", 2));
    EXPECT_EQ(scales.mid(2), QByteArray(64, '\0'));

    CzResponse r;
    // The count set beforehand shows that reading replaces it with the row's Summ of 0.
    r.PickCount = 5;
    EXPECT_FALSE(ReadCzRow(*rslt, r));
    EXPECT_EQ(r.CardBehaviour, 2);
    EXPECT_TRUE(r.BackgroundOn);
    EXPECT_EQ(r.PickCount, 0);
}

TEST_F(CzRowsTest, ReadingASubjectWithoutRowsKeepsTheResponseInHand)
{
    CzResponse r = foreground(2);
    const QByteArray before = r.ResponseString;
    // The subject has no result row yet, so the read must return before touching the response and
    // its 2 * 4 = 8 picks.
    EXPECT_FALSE(ReadCzRow(*rslt, r));
    EXPECT_EQ(r.ResponseString, before);
    EXPECT_EQ(r.PickCount, 8);
}

TEST_F(CzRowsTest, SavedTestingStoresScalesAndMarksTheStatus)
{
    const CzResponse r = foreground(6);
    EXPECT_TRUE(SaveTestingWithStatus(*sbj, *rslt, true, r));
    EXPECT_EQ(status(), QLatin1Char('*'));
    EXPECT_EQ(rslt->asInt("Summ"), 24);
    EXPECT_TRUE(rslt->asBool("Cmplt"));
    std::array<qint16, 33> words{};
    UnitC0mm0n::BytesToWords(rslt->asBytes("Scales"), words.data(), 33);
    EXPECT_EQ(words[0], 16);
    EXPECT_EQ(words, (std::array<qint16, 33>(StoredPortraitScales(r.ResponseString))));

    CzResponse back;
    EXPECT_TRUE(ReadCzRow(*rslt, back));
    EXPECT_EQ(back.ResponseString, r.ResponseString);
    EXPECT_EQ(back.PickCount, 24);
}

// An incomplete save leaves the status mark as it was, also over a complete row.
TEST_F(CzRowsTest, AnIncompleteSaveLeavesTheStatusAlone)
{
    SaveTestingWithStatus(*sbj, *rslt, true, foreground(6));
    ASSERT_EQ(status(), QLatin1Char('*'));
    // 12 picks replace the 24 in the same row: the result is false, yet the "*" from the first
    // save stays.
    EXPECT_FALSE(SaveTestingWithStatus(*sbj, *rslt, false, foreground(3)));
    EXPECT_EQ(rslt->recordCount(), 1);
    EXPECT_EQ(status(), QLatin1Char('*'));
}

// Complete means exactly the plan's picks: 24, or 48 with the background plan.
TEST_F(CzRowsTest, MorePicksThanThePlanIsNotComplete)
{
    CzResponse r = foreground(6);
    r.PickCode(5, 1, 5);  // a fifth pick in series 1: 25 picks
    r.PickCode(5, 1, 0);
    r.RecountPicks();
    ASSERT_EQ(r.PickCount, 25);
    EXPECT_FALSE(SaveTestingWithStatus(*sbj, *rslt, true, r));
    EXPECT_FALSE(rslt->asBool("Cmplt"));
    EXPECT_EQ(rslt->asInt("Summ"), 25);
    EXPECT_EQ(status(), QLatin1Char('0'));
}

TEST_F(CzRowsTest, DeletingRowsSetsTheStatusFromTheRowsLeft)
{
    SaveTestingWithStatus(*sbj, *rslt, true, foreground(6));
    SaveTestingWithStatus(*sbj, *rslt, true, foreground(6));
    SaveTestingWithStatus(*sbj, *rslt, true, foreground(2));
    ASSERT_EQ(rslt->recordCount(), 3);

    rslt->last();  // incomplete: the status stays
    DeleteCzRow(*sbj, *rslt);
    EXPECT_EQ(status(), QLatin1Char('*'));
    rslt->first();
    DeleteCzRow(*sbj, *rslt);  // another complete row remains
    EXPECT_EQ(status(), QLatin1Char('*'));
    // The one row left is complete; once it is gone no row remains and the status falls back to
    // "0".
    DeleteCzRow(*sbj, *rslt);
    EXPECT_EQ(rslt->recordCount(), 0);
    EXPECT_EQ(status(), QLatin1Char('0'));
}

TEST_F(CzRowsTest, AFailedStatusWriteStoresNoRow)
{
    failSubjectWrites();
    EXPECT_THROW(SaveTestingWithStatus(*sbj, *rslt, true, foreground(6)), db::Error);
    // Both tables are read again so that the checks see what is stored.
    rslt->refresh();
    sbj->refresh();
    EXPECT_EQ(rslt->recordCount(), 0);
    EXPECT_EQ(status(), QLatin1Char('0'));
    // The failed save must not leave either table in the middle of an edit.
    EXPECT_EQ(sbj->state(), db::TableState::Browse);
    EXPECT_EQ(rslt->state(), db::TableState::Browse);
}

TEST_F(CzRowsTest, MarksToggleOnTheCurrentRow)
{
    AppendEmptyCzRow(true, *rslt, 0, 0, false);
    EXPECT_FALSE(GetCzRowMark(*rslt));
    SetCzRowMark(true, *rslt);
    EXPECT_TRUE(GetCzRowMark(*rslt));
}
