#include "FerlinProfiles.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "FerlinRows.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/testsupport/RowsDatabase.h"
#include "ui/Messages.h"

using namespace ferlin;

namespace {

// One subject, and the typical profiles: seven built in, then one user profile.
class FerlinProfiles : public testing::Test {
protected:
    void SetUp() override
    {
        types->open();
        const char* const digits[] = {"0000", "1111", "2222", "0122", "2100", "1012", "2011",
                                      "0122"};
        for (const char* d : digits) {
            types->append();
            types->setValue("SName", QString::fromLatin1(d));
            types->setValue("Profile", QString::fromLatin1(d));
            types->setValue("Corr", 7);
            for (int level = 0; level <= 2; ++level)
                types->setValue(QStringLiteral("Lvl%1").arg(level),
                                QStringLiteral("%1 уровень %2").arg(QString::fromLatin1(d)).arg(level));
            types->post();
        }
        ui::setMessageHandler([this](const ui::MessageRequest& r) {
            messages << r.text;
            return ui::Button(answerNo.contains(r.text) ? QMessageBox::No : QMessageBox::Yes);
        });
    }
    void TearDown() override { ui::setMessageHandler({}); }

    // Scores whose four digits are the given ones (the levels of scales 1..4) at a total level.
    static FerlinScores scoresOf(const QString& digits, int totalLevel = 1)
    {
        FerlinScores s;
        s.profile = digits;
        s.levels = digits + QStringLiteral("00") + QString::number(totalLevel);
        s.answeredCount = kItemCount;
        return s;
    }
    QVector<UnitSpro::TProfileRow> rows() const { return UnitSpro::ReadProfiles(*types, ProfileStore()); }

    void addScoredRow(std::array<int, 4> scores, int summ)
    {
        NewRsltRow(true, *rslt, 0);
        std::array<qint16, 33> words{};
        for (int i = 0; i < 4; ++i) words[i + 1] = qint16(scores[i]);
        rslt->edit();
        rslt->setValue("Summ", summ);
        rslt->setBytes("Scales", UnitC0mm0n::WordsToBytes(words.data(), 33));
        rslt->post();
    }

    testsupport::RowsDatabase base{QStringLiteral("ferlin.sql"), QStringLiteral("ferlinRslt.db"),
                                   QStringLiteral("ж")};
    db::Table* sbj = base.sbj.get();
    db::Table* rslt = base.rslt.get();
    std::unique_ptr<db::Table> types =
        std::make_unique<db::Table>(base.database, QStringLiteral("ferlinTypes.db"));
    QStringList messages;
    QStringList answerNo;
};

}  // namespace

// The search only reads: the stored Corr stays, the correlations come back in memory.
TEST_F(FerlinProfiles, NearestIsTheFirstBestAndWritesNothing)
{
    NearestTypical n = FindNearestTypical(*types, scoresOf(QStringLiteral("0122"), 2));
    ASSERT_TRUE(n.nearest.found);
    EXPECT_EQ(n.nearest.NoTp, 4);
    EXPECT_DOUBLE_EQ(n.nearest.r, 1.0);
    EXPECT_EQ(types->asInt("Notp"), 4);
    EXPECT_EQ(n.levelText, QStringLiteral("0122 уровень 2"));
    EXPECT_EQ(n.nearest.Corr.value(1), 0);  // "0000" has no spread
    EXPECT_EQ(n.nearest.Corr.value(5), -100);
    for (const auto& p : rows()) EXPECT_EQ(p.Corr, 7);

    // A flat subject profile correlates 0 with every profile: the first row wins.
    n = FindNearestTypical(*types, scoresOf(QStringLiteral("1111"), 0));
    EXPECT_EQ(n.nearest.NoTp, 1);
    EXPECT_DOUBLE_EQ(n.nearest.r, 0.0);
    EXPECT_EQ(n.levelText, QStringLiteral("0000 уровень 0"));
}

// A sample's mean score is rounded with halves to even before the level rule: a mean planning
// score of 3.5 gives 4 (medium), 4.5 gives 4 as well.
TEST_F(FerlinProfiles, SampleMeansRoundHalfToEvenBeforeTheLevel)
{
    const UnitSpro::TStdProfileTest t = ProfileTest(scoresOf(QStringLiteral("0122")), base.database, *sbj);
    const struct {
        int scale;
        qint64 sum;
        int n, level;
    } cases[] = {
        {1, 7, 2, 1},  {1, 9, 2, 1}, {1, 5, 2, 0},  {1, 13, 2, 1},  // 3.5 4.5 2.5 6.5
        {3, 15, 2, 2}, {3, 9, 2, 0}, {7, 65, 2, 1}, {7, 47, 2, 1},  // 7.5 4.5 32.5 23.5
        {1, 20, 3, 2},  // 6.67 rounds to 7
    };
    for (const auto& c : cases)
        EXPECT_EQ(t.TFromMean(0, c.scale, c.sum, c.n), c.level) << c.scale << " " << c.sum << "/" << c.n;
}

TEST_F(FerlinProfiles, AnswerDistributionKeyHasEightItemsInTwoScales)
{
    const UnitSpclScl::TSpclSclTest t = SpclSclTest();
    ASSERT_EQ(t.Key.size(), 54u);
    std::map<int, int> uses;
    for (int item : t.Key) ++uses[item];
    int twice = 0;
    for (const auto& [item, n] : uses) twice += n == 2;
    EXPECT_EQ(twice, 8);
    EXPECT_EQ(t.SclAbbr, (QStringList{QStringLiteral("Пл"), QStringLiteral(" М"), QStringLiteral("Пр"),
                                      QStringLiteral("ОР"), QStringLiteral(" Г"), QStringLiteral(" С")}));
    Answers a = blankAnswers();
    a[45] = kRatherFalse;
    const std::vector<quint8> codes = t.LoadItemAnswers(EncodeResp(a));
    ASSERT_EQ(codes.size(), size_t(kItemCount));
    EXPECT_EQ(codes[45], kRatherFalse);
}

// A level click changes the window only: "Нет" to saving leaves Profile and Corr as stored,
// "Да" writes both.
TEST_F(FerlinProfiles, LevelClicksAreStoredOnlyWhenSaved)
{
    UnitSpro::TStdProfileEditor w(ProfileTest(scoresOf(QStringLiteral("0122")), base.database, *sbj),
                                  *types, nullptr);
    ASSERT_EQ(w.LevelLbl.size(), 3);
    EXPECT_EQ(w.LevelLbl[0]->text(), QStringLiteral("низский уровень"));
    w.selectScale(0);
    EXPECT_FALSE(w.LevelLbl[2]->isEnabled());  // built-in profile
    w.setLevel(2);
    EXPECT_FALSE(w.dirty());
    EXPECT_EQ(rows()[0].Values, (QVector<int>{0, 0, 0, 0}));

    w.setCurrent(7);  // the user profile "0122"
    w.selectScale(0);
    ASSERT_TRUE(w.LevelLbl[2]->isEnabled());
    QTest::mouseClick(w.LevelLbl[2], Qt::LeftButton);
    EXPECT_TRUE(w.dirty());
    EXPECT_EQ(w.valCorr->text(), QStringLiteral("17%"));  // r of "2122" with "0122" is 0.174
    answerNo << QStringLiteral("Внесены изменения. Сохранить?");
    w.setCurrent(6);
    EXPECT_TRUE(messages.contains(QStringLiteral("Внесены изменения. Сохранить?")));
    EXPECT_EQ(rows()[7].Values, profileValues(QStringLiteral("0122")));
    EXPECT_EQ(rows()[7].Corr, 7);
    EXPECT_EQ(w.profiles()[7].Values, profileValues(QStringLiteral("0122")));  // shown as stored

    answerNo.clear();
    w.setCurrent(7);
    w.selectScale(3);
    w.setLevel(0);
    EXPECT_TRUE(w.storeProfile());
    types->last();
    EXPECT_EQ(types->asString("Profile"), QStringLiteral("0120"));
    EXPECT_EQ(types->asInt("Corr"), 45);  // r of "0120" with "0122" is 5 / 11
}

// The chart draws the profile's level codes and the subject's levels on one scale of levels,
// the axis reaching every level.
TEST_F(FerlinProfiles, ChartDrawsLevelsOfProfileAndSubjectAlike)
{
    UnitSpro::TStdProfileEditor w(ProfileTest(scoresOf(QStringLiteral("0122")), base.database, *sbj),
                                  *types, nullptr);
    auto ys = [](const QList<QPointF>& points) {
        QVector<double> v;
        for (const QPointF& p : points) v << p.y();
        return v;
    };
    w.setCurrent(4);  // "2100"
    EXPECT_EQ(ys(w.SeriesEvl0->upperSeries()->points()), (QVector<double>{2, 1, 0, 0}));
    EXPECT_EQ(ys(w.Series1->points()), (QVector<double>{0, 1, 2, 2}));
    w.selectScale(0);
    ASSERT_EQ(w.ShMarker1->count(), 1);
    EXPECT_EQ(w.ShMarker1->at(0).y(), 2);
    auto* ay = qobject_cast<QValueAxis*>(w.ChartEvl0->chart()->axes(Qt::Vertical).value(0));
    ASSERT_NE(ay, nullptr);
    EXPECT_LT(ay->min(), 0);
    EXPECT_GT(ay->max(), 2);
    EXPECT_LT(ay->max(), 3);

    // A level click moves the point to that level.
    w.setCurrent(7);
    w.selectScale(3);
    w.setLevel(0);
    EXPECT_EQ(ys(w.SeriesEvl0->upperSeries()->points()), (QVector<double>{0, 1, 2, 0}));
}

// The shipped profiles keep their digits, name and description; their level texts can be
// edited and saved.
TEST_F(FerlinProfiles, ShippedProfilesKeepTheirDigitsButNotTheirLevelTexts)
{
    UnitSpro::TStdProfileEditor w(ProfileTest(scoresOf(QStringLiteral("0122")), base.database, *sbj),
                                  *types, nullptr);
    ASSERT_EQ(w.DBMemo.size(), 3);
    EXPECT_TRUE(w.DBCont->isReadOnly());
    EXPECT_FALSE(w.DBMemo[2]->isReadOnly());
    EXPECT_TRUE(w.btnSave->isEnabled());
    w.DBMemo[2]->setPlainText(QStringLiteral("Новый текст"));
    EXPECT_TRUE(w.storeProfile());
    EXPECT_EQ(rows()[0].Texts.value(2), QStringLiteral("Новый текст"));
    EXPECT_EQ(rows()[0].Values, (QVector<int>{0, 0, 0, 0}));
    EXPECT_EQ(rows()[0].Corr, 7);

    w.deleteProfile();
    EXPECT_TRUE(messages.contains(QStringLiteral("Данный стандартный профиль не полежит удалению")));
    EXPECT_EQ(rows().size(), 8);
}

// A sample's profile goes into a new profile when a shipped one is current, and replaces a
// current user profile; rows without answers are no part of the sample.
TEST_F(FerlinProfiles, SampleProfileSparesShippedProfiles)
{
    UnitSpro::TStdProfileEditor w(ProfileTest(scoresOf(QStringLiteral("0122")), base.database, *sbj),
                                  *types, nullptr);
    w.profileFromSample();
    EXPECT_TRUE(messages.contains(QStringLiteral("Пустая выборка.")));
    EXPECT_EQ(rows().size(), 8);

    addScoredRow({3, 4, 7, 1}, 46);
    addScoredRow({4, 5, 8, 2}, 20);
    addScoredRow({9, 9, 9, 9}, 0);
    w.profileFromSample();
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Получен СП на основе выборки с объемом = 2. Сохранить?")));
    auto all = rows();
    ASSERT_EQ(all.size(), 9);
    EXPECT_EQ(all[8].SName, QStringLiteral("Новый профиль №9"));
    EXPECT_EQ(profileDigits(all[8].Values), QStringLiteral("1120"));
    EXPECT_EQ(profileDigits(all[0].Values), QStringLiteral("0000"));

    w.setCurrent(7);
    w.profileFromSample();
    EXPECT_TRUE(messages.contains(
        QStringLiteral("Получен СП на основе выборки с объемом = 2. Заменить текущий тип 0122?")));
    all = rows();
    EXPECT_EQ(all.size(), 9);
    EXPECT_EQ(profileDigits(all[7].Values), QStringLiteral("1120"));
}
