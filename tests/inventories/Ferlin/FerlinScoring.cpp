/*
 * Answer codes become scores, level digits and a profile here, driven by one table of scale
 * definitions. The key tables are built from it once, on first use, and ScoreAnswers walks them,
 * giving a point for each answer on the keyed side. Levels follow from the finished scores, and
 * the profile is cut from the level digits. The rest converts answers and scores to and from their
 * stored bytes and shown texts.
 */
#include "FerlinScoring.h"

#include <algorithm>

#include "InventoryScoring.h"
#include "framework/core/RespCoding.h"
#include "framework/core/ProfileMatch.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Format.h"

namespace ferlin {

namespace {

// Item numbers count from 1. An item in keyedTrue earns its point for codes 1 and 2, one in
// keyedFalse for codes 3 and 4.
struct FerlinScaleDef {
    const char* name;
    std::vector<int> keyedTrue;
    std::vector<int> keyedFalse;
    int low, high;  // bounds of the medium level
};

const std::array<FerlinScaleDef, kScaleCount>& ferlinScaleDefs()
{
    // An item may serve two scales, as 25 does in the third and fifth. The last entry lists only
    // false-keyed items, because TotalKeyTable treats the other 26 as true-keyed.
    static const std::array<FerlinScaleDef, kScaleCount> defs = {{
        {"планирования", {1, 8, 17, 22, 28, 31, 36}, {15, 42}, 4, 6},
        {"моделирования", {11, 37}, {3, 7, 19, 23, 26, 33, 41}, 4, 6},
        {"программирования", {12, 20, 25, 29, 38, 43}, {5, 9, 32}, 5, 7},
        {"оценки результата", {30, 44}, {6, 10, 13, 16, 24, 34, 39}, 4, 6},
        {"гибкости", {2, 11, 25, 35, 36, 45}, {16, 18, 23}, 5, 7},
        // The fifth letter is a Latin c, as the program has always shown it.
        {"самоcтоятельности", {4, 12, 14, 21, 27, 31, 40, 46}, {34}, 4, 6},
        {"Общего ур-ня саморегуляции", {},
         {3, 5, 6, 7, 9, 10, 13, 15, 16, 18, 19, 23, 24, 26, 32, 33, 34, 39, 41, 42}, 24, 32},
    }};
    return defs;
}

// Scales count from 1; at() throws std::out_of_range for 0 or 8.
const FerlinScaleDef& ferlinDef(int scale) { return ferlinScaleDefs().at(scale - 1); }

}  // namespace

Answers blankAnswers() { return UnitC0mm0n::FilledAnswers<kItemCount>(kNoAnswer); }

int countAnswered(const Answers& answers)
{
    return UnitC0mm0n::CountAnswered(answers, kItemCount, isAnswered);
}

const std::array<ScaleKey, kScaleCount - 1>& ScaleKeyTable()
{
    static const std::array<ScaleKey, kScaleCount - 1> table = [] {
        std::array<ScaleKey, kScaleCount - 1> t{};
        for (int s = 0; s < kScaleCount - 1; ++s) {
            // Each of the six scales lists nine items in all, exactly kScaleSlots. The slot index
            // is not checked, so a longer list needs a larger kScaleSlots.
            int slot = 0;
            for (int item : ferlinScaleDefs()[s].keyedTrue) t[s][slot++] = {item, 0};
            for (int item : ferlinScaleDefs()[s].keyedFalse) t[s][slot++] = {item, 1};
        }
        return t;
    }();
    return table;
}

const std::array<int, kItemCount>& TotalKeyTable()
{
    static const std::array<int, kItemCount> table = [] {
        std::array<int, kItemCount> t{};
        for (int item : ferlinDef(kTotalScale).keyedFalse) t[item - 1] = 1;
        return t;
    }();
    return table;
}

int KeyPoint(int key, quint8 answer)
{
    if (!isAnswered(answer)) return 0;
    const bool trueSide = answer == kTrue || answer == kRatherTrue;
    // The point is earned when side and key agree: key 1 with answer 3 compares false with false
    // and gives 1, key 1 with answer 2 gives 0.
    return trueSide == (key == 0) ? 1 : 0;
}

QString scaleName(int scale) { return QString::fromUtf8(ferlinDef(scale).name); }

QString levelName(int level)
{
    static const char* const names[] = {"Низкий уровень", "Средний уровень", "Высокий уровень"};
    return level >= 0 && level <= 2 ? QString::fromUtf8(names[level]) : QString();
}

int mediumLow(int scale) { return ferlinDef(scale).low; }
int mediumHigh(int scale) { return ferlinDef(scale).high; }

int FerlinScaleLevel(int scale, int score)
{
    const FerlinScaleDef& d = ferlinDef(scale);
    // Both bounds belong to the medium level: with 5 and 7, a score of 4 gives 0, 5 and 7 give 1,
    // and 8 gives 2.
    return score > d.high ? 2 : score >= d.low ? 1 : 0;
}

FerlinScores ScoreAnswers(const Answers& answers)
{
    FerlinScores s;
    const auto& keys = ScaleKeyTable();
    // Item 0 marks an unused slot and would otherwise index before the first answer.
    for (int i = 0; i < kScaleCount - 1; ++i)
        for (const KeySlot& slot : keys[i])
            if (slot.item != 0) s.score[i] += KeyPoint(slot.key, answers[slot.item - 1]);
    // The total has its own key and is not the sum of the scales, which share items: all "true"
    // answers give 31 over the six scales but a total of 26.
    for (int n = 0; n < kItemCount; ++n) {
        if (!isAnswered(answers[n])) continue;
        ++s.answeredCount;
        s.score[kTotalScale - 1] += KeyPoint(TotalKeyTable()[n], answers[n]);
    }
    for (int i = 0; i < kScaleCount; ++i)
        s.levels[i] = QChar(u'0' + FerlinScaleLevel(i + 1, s.score[i]));
    s.profile = s.levels.left(kProfileDigits);
    return s;
}

double ProfileCorrelation(const QString& profile, const QString& typical)
{
    QVector<double> x, y;
    // A profile shorter than four digits counts as padded with zeros, since mid past the end is
    // empty and toInt then gives 0.
    for (int i = 0; i < kProfileDigits; ++i) {
        x << profile.mid(i, 1).toInt();
        y << typical.mid(i, 1).toInt();
    }
    return UnitC0mm0n::ProfileCorrelation(x, y);
}

QByteArray EncodeResp(const Answers& answers)
{
    return UnitC0mm0n::EncodeNibbleResp(answers.data(), kRespBytes);
}

QByteArray blankResp() { return QByteArray(kRespBytes, kBlankRespByte); }

Answers DecodeResp(const QByteArray& resp)
{
    Answers a{};
    UnitC0mm0n::DecodeNibbleResp(resp, kRespBytes, kBlankRespByte, a.data());
    return a;
}

QByteArray scalesBlob(const FerlinScores& s)
{
    std::array<qint16, UnitC0mm0n::kScalesWords> words{};
    // Word 0 stays 0, so the score of scale n sits in word n.
    for (int i = 0; i < kScaleCount; ++i) words[i + 1] = qint16(s.score[i]);
    return UnitC0mm0n::WordsToBytes(words.data(), int(words.size()));
}

// Each scale takes three consecutive rows, low to high: scale 1 has rows 1 to 3, scale 7 rows 19
// to 21.
int scaleTextRow(int scale, int level) { return 3 * scale + level - 2; }

QString scoreLine(int scale, const FerlinScores& s)
{
    const int total = s.score[kTotalScale - 1];
    // A total of 0 also arises when every item is answered against its key, and the line is empty
    // then too.
    if (total == 0) return {};
    return text::format(u"Балл %d ("_qs, {s.score[scale - 1]}) + levelName(s.level(scale)) +
           u")\r\n"_qs + levelName(s.totalLevel()) +
           text::format(u" саморегуляции (%d)"_qs, {total});
}

}  // namespace ferlin
