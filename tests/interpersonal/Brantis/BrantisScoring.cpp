/*
 * Scores the questionnaire and stores the result. Answers are one code per item; CalcRawScores
 * counts key hits per scale, StensAndLevels sets those counts against a norm set, and AreaRow and
 * ScaleText turn them into display text. The compatibility functions start from raw scores, often
 * read back from a stored blob by RawOfScales, and give coefficients, percentages and marks. The
 * parts share one layout: scale index 2a is the e scale of area a and 2a + 1 its w scale.
 * Fractions stay in integers so that borderline values do not depend on floating point.
 */
#include "BrantisScoring.h"

#include <QDate>
#include <cstdlib>

#include "db/Table.h"
#include "framework/core/ResultRows.h"
#include "framework/core/RespCoding.h"
#include "text/Colors.h"
#include "text/Dates.h"
#include "text/Format.h"

namespace brantis {

Answers blankAnswers() {
    Answers a;
    // A plain Answers array starts with indeterminate values, so it has to be filled before use.
    a.fill(kUnanswered);
    return a;
}

bool isAnswer(quint8 code) { return code >= 1 && code <= kOptions; }

int answeredCount(const Answers& answers) {
    return int(std::count_if(answers.begin(), answers.end(), isAnswer));
}

int AnswerSetOf(int item) {
    // Integer division serves as a range test: item / 17 is 0 up to item 16, and item / 41 is 0 up
    // to item 40. The order matters, since items 1 to 16 would pass the second test too.
    if (item / 17 == 0) return 1;
    if (item / 41 == 0) return 2;
    return 1;
}

QStringList AnswerCaptions(int set) {
    if (set == 2)
        return {QStringLiteral("Большинству людей"), QStringLiteral("Многим людям"),
                QStringLiteral("Некоторым людям"), QStringLiteral("Нескольким человекам"),
                QStringLiteral("Одному-двум человекам"), QStringLiteral("Ни к кому")};
    return {QStringLiteral("Обычно"),  QStringLiteral("Часто"), QStringLiteral("Иногда"),
            QStringLiteral("По случаю"), QStringLiteral("Редко"), QStringLiteral("Никогда")};
}

// An option outside 1..6 gives an empty string, because value() tolerates a bad index.
QString AnswerCaption(int set, int option) { return AnswerCaptions(set).value(option - 1); }

QString InstructionLine(int set) {
    if (set == 2) return QStringLiteral("Укажите, к какому числу людей относится следующее утверждение");
    return QStringLiteral("Для каждого утверждения выберите ответ, который больше всего Вам "
                          "подходит.\r\nПожалуйста, будьте как можно более внимательны!");
}

const QStringList& ScaleAbbreviations() {
    static const QStringList a = {QStringLiteral("Ie"), QStringLiteral("Iw"), QStringLiteral("Ce"),
                                  QStringLiteral("Cw"), QStringLiteral("Ae"), QStringLiteral("Aw")};
    return a;
}

// Each scale has nine items, so a raw score runs from 0 to 9, and the 54 items are shared out
// without overlap. Most ranges begin at option 1; entries such as {19, 3, 6} and {35, 5, 6} reward
// the later options instead. The order of scales must match ScaleAbbreviations and the norm
// arrays.
const std::array<ScaleKey, kScaleCount>& BrantisKeyTable() {
    static const std::array<ScaleKey, kScaleCount> keys = {{
        {{{1, 1, 4}, {3, 1, 5}, {5, 1, 5}, {7, 1, 3}, {9, 1, 3}, {11, 1, 2}, {13, 1, 1},
          {15, 1, 1}, {16, 1, 1}}},
        {{{28, 1, 2}, {31, 1, 2}, {34, 1, 2}, {37, 1, 1}, {39, 1, 1}, {42, 1, 3}, {45, 1, 3},
          {48, 1, 4}, {51, 1, 3}}},
        {{{30, 1, 4}, {33, 1, 5}, {36, 1, 3}, {41, 1, 5}, {44, 1, 4}, {47, 1, 5}, {50, 1, 2},
          {53, 1, 4}, {54, 1, 3}}},
        {{{2, 1, 5}, {6, 1, 3}, {10, 1, 3}, {14, 1, 3}, {18, 1, 4}, {20, 1, 4}, {22, 1, 4},
          {24, 1, 2}, {26, 1, 2}}},
        {{{4, 1, 2}, {8, 1, 2}, {12, 1, 1}, {17, 1, 3}, {19, 3, 6}, {21, 1, 1}, {23, 1, 1},
          {25, 3, 6}, {27, 1, 1}}},
        {{{29, 1, 1}, {32, 1, 2}, {35, 5, 6}, {38, 1, 3}, {40, 5, 6}, {43, 1, 1}, {46, 4, 6},
          {49, 1, 1}, {52, 5, 6}}},
    }};
    return keys;
}

// The result counts from 1, so item 19 gives 5 although its scores sit at index 4. An item that is
// not in the key gives 0.
int ScaleOfItem(int item) {
    const auto& keys = BrantisKeyTable();
    for (int s = 0; s < kScaleCount; ++s)
        for (const KeyEntry& e : keys[s])
            if (e.item == item) return s + 1;
    return 0;
}

RawScores CalcRawScores(const Answers& answers) {
    RawScores r;
    const auto& keys = BrantisKeyTable();
    for (int s = 0; s < kScaleCount; ++s) {
        for (const KeyEntry& e : keys[s]) {
            const int a = answers[e.item - 1];
            // Open items could not score anyway, as the key ranges lie within 1..6; skipping them
            // keeps them out of the answered counts.
            if (!isAnswer(quint8(a))) continue;
            if (a >= e.first && a <= e.last) ++r.raw[s];
            ++r.answered[s];
        }
        r.answeredCount += r.answered[s];
    }
    return r;
}

QByteArray EncodeResp(const Answers& answers) {
    // Works on a copy and turns stray codes into 7, so that each code fits its half byte and a
    // stored row agrees with what CalcRawScores counted.
    Answers a = answers;
    for (quint8& c : a)
        if (!isAnswer(c)) c = kUnanswered;
    return UnitC0mm0n::EncodeNibbleResp(a.data(), kRespChars);
}

// The letter w is 0x77, two halves of 7, so this equals the encoding of blankAnswers().
QByteArray BlankResp() { return QByteArray(kRespChars, 'w'); }

Answers DecodeResp(const QByteArray& resp) {
    Answers a;
    UnitC0mm0n::DecodeNibbleResp(resp, kRespChars, 'w', a.data());
    for (quint8& c : a)
        if (!isAnswer(c)) c = kUnanswered;
    return a;
}

Norms BuiltInNorms() {
    return Norms{{490, 460, 500, 380, 400, 500}, {150, 210, 260, 180, 180, 230}};
}

// Works on the fraction (x100 − mean + 5·sd) / sd. For 500 against 490/150 that is 760 / 150,
// quotient 5 and remainder 10, so sten 5. The two outer limits are tested before the zero SD, so a
// raw score of 0 gives 1 and 9 gives 10 whatever the norms.
int StenOf(int x100, int mean, int sd) {
    if (x100 <= 0) return 1;
    if (x100 >= 900) return 10;
    if (sd == 0) return 5;
    // (x − mean) / SD + 5 as one fraction, rounded to the nearest integer, halves to even.
    qint64 num = qint64(x100) - mean + 5LL * sd;
    qint64 den = sd;
    // Moving the sign to the numerator leaves the value unchanged and makes the remainder tests
    // below valid.
    if (den < 0) {
        num = -num;
        den = -den;
    }
    qint64 q = num / den, r = num % den;
    // C++ division truncates toward zero, so a negative remainder is turned into a floor. For −250
    // / 100, −2 remainder −50 becomes −3 remainder 50.
    if (r < 0) {
        --q;
        r += den;
    }
    // An exact half moves up only from an odd quotient: 550 / 100 goes from 5 to 6, while 450 /
    // 100 stays at 4.
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return int(std::clamp<qint64>(q, 1, 10));
}

int LevelOf(int raw, int sten) {
    if (raw >= 8) return 5;
    if (raw >= 6) return 4;
    // This is the one band where the sten matters; the other levels follow from the raw score
    // alone.
    if (raw >= 4) return sten >= 5 ? 3 : 2;
    if (raw >= 2) return 1;
    return 0;
}

QString LevelText(int level) {
    static const QStringList t = {QStringLiteral("Экстремально низкий"), QStringLiteral("Низкий"),
                                  QStringLiteral("Пограничный"),         QStringLiteral("Пограничный"),
                                  QStringLiteral("Высокий"), QStringLiteral("Экстремально высокий")};
    return t.value(level);
}

ScaleResult StensAndLevels(const RawScores& scores, const Norms& norms) {
    ScaleResult out;
    // Levels start at 0 from their initialiser, but stens need 1, the lowest valid value, for the
    // early return below.
    out.sten.fill(1);
    if (scores.answeredCount <= 0) return out;
    for (int s = 0; s < kScaleCount; ++s) {
        // Raw scores are scaled by 100 to match the units of the norms.
        out.sten[s] = StenOf(100 * scores.raw[s], norms.mean[s], norms.sd[s]);
        out.level[s] = LevelOf(scores.raw[s], out.sten[s]);
    }
    return out;
}

AreaValues AreaRow(const RawScores& scores, int area) {
    AreaValues v;
    const int e = scores.raw[2 * area], w = scores.raw[2 * area + 1];
    // Sum and difference depend on the e scale alone. With e = 3 and no w item answered, w stays
    // empty while both indices show 3.
    if (scores.answered[2 * area] > 0) {
        v.e = QString::number(e);
        v.sum = QString::number(e + w);
        v.diff = QString::number(e - w);
    }
    if (scores.answered[2 * area + 1] > 0) v.w = QString::number(w);
    return v;
}

QString ScaleText(const RawScores& scores, const ScaleResult& result, int k) {
    // Both scales of an area end with the same two index lines: k = 4 and k = 5 each read area 2.
    const AreaValues area = AreaRow(scores, k / 2);
    return LevelText(result.level[k]) +
           text::format(QStringLiteral(" балл %d (%d)"), {scores.raw[k], result.sten[k]}) +
           QStringLiteral("\r\nИндекс объема интеракций (e+w)  ") + area.sum +
           QStringLiteral("\r\nИндекс противоречивости межличностного поведения (e-w)  ") +
           area.diff;
}

QByteArray ScalesOf(const RawScores& scores) { return UnitC0mm0n::ScalesBlobOf(scores.raw); }

std::optional<std::array<int, kScaleCount>> RawOfScales(const QByteArray& scales) {
    if (scales.size() != 2 * UnitC0mm0n::kScalesWords) return std::nullopt;
    std::array<qint16, UnitC0mm0n::kScalesWords> words{};
    UnitC0mm0n::BytesToWords(scales, words.data(), UnitC0mm0n::kScalesWords);
    std::array<int, kScaleCount> raw{};
    // Word 0 is skipped; the raw scores start at word 1.
    for (int s = 0; s < kScaleCount; ++s) raw[s] = words[s + 1];
    return raw;
}

UnitC0mm0n::TDspSettings DefaultDspSettings() {
    using namespace UnitC0mm0n;
    TDspSettings d;
    const QString arial = QStringLiteral("Arial");
    // clFrm has to be set first, because the font settings below read it.
    d.clWnd = d.clFrm = text::clBtnFace;
    SetFontSetting(arial, 11, 0, 204, 0x000000, d.clFrm, 0, d.FntTxt);
    SetFontSetting(arial, 9, fsBold, 204, 0xFFFFFF, 0x808000, 0, d.FntPrss);
    SetFontSetting(arial, 9, 0, 204, 0x000000, d.clFrm, 0, d.FntFree);
    SetFontSetting(arial, 12, fsBold, 204, 0x000000, text::clBtnFace, 0, d.FntCom);
    d.BtnSz = 153;
    return d;
}

// ---- Compatibility ---------------------------------------------------------------------------

const QStringList& CompKindNames() {
    // The order matches the indices of Coefficients and kCompMax, which callers use as the kind.
    static const QStringList n = {QStringLiteral("Обобщенная совместимость"),
                                  QStringLiteral("Взаимная совместимость"),
                                  QStringLiteral("Инициация"), QStringLiteral("Взаимный обмен")};
    return n;
}

// oK keeps its sign and can cancel the other parts, so K = 0 does not mean that all parts are 0.
// Two subjects with e = 9 and w = 0 give rK 18, oK 18, xK 0 and K 36, the full kCompMax.
Coefficients PairCoefficients(int e1, int w1, int e2, int w2) {
    const int rK = std::abs(e1 - w2) + std::abs(e2 - w1);
    const int oK = (e1 - w1) + (e2 - w2);
    const int xK = std::abs((e1 + w1) - (e2 + w2));
    return {rK + oK + xK, rK, oK, xK};
}

std::array<Coefficients, 3> DyadCoefficients(const std::array<int, kScaleCount>& ref,
                                             const std::array<int, kScaleCount>& other) {
    std::array<Coefficients, 3> out;
    for (int k = 0; k < 3; ++k)
        out[k] = PairCoefficients(ref[2 * k], ref[2 * k + 1], other[2 * k], other[2 * k + 1]);
    return out;
}

QString CompPercent(const CompValue& x, int kind) {
    const qint64 max = kCompMax[kind];
    // 1 − |num| / (den · max) as (den · max − |num|) / (den · max), never below 0.
    const qint64 rest = std::max<qint64>(0, x.den * max - std::abs(x.num));
    return text::formatFraction(100 * rest, x.den * max, 1);
}

QString CompMark(const CompValue& x, int kind, int level) {
    const qint64 max = kCompMax[kind];
    // (max − |num| / den) · 100 ≥ level · max, both sides times den.
    const bool fits = (x.den * max - std::abs(x.num)) * 100 >= qint64(level) * max * x.den;
    return fits ? QStringLiteral("[+]") : QStringLiteral("[—]");
}

QString DyadCell(const Coefficients& c) {
    // ReportMark relies on this shape: K first, then an opening bracket.
    return text::format(QStringLiteral(" %d (%d  %d  %d)"), {c[0], c[1], c[2], c[3]});
}

// count is the divisor, so it must be above 0. Each mean is rounded to tenths, which is the
// precision ReportMark later reads.
QString MeanCell(const std::array<qint64, 4>& sums, qint64 count) {
    QStringList v;
    for (qint64 s : sums) v << text::formatFraction(s, count, 1);
    return QStringLiteral(" %1 (%2  %3  %4)").arg(v[0], v[1], v[2], v[3]);
}

QString ReportMark(const QString& cell, int level) {
    const int paren = cell.indexOf(u'(');
    if (cell.trimmed().isEmpty() || paren < 0) return {};
    bool ok = false;
    // The cell was written with the interface's decimal separator.
    const double x = cell.left(paren).trimmed().replace(text::decimalSeparator(), QLatin1Char('.')).toDouble(&ok);
    if (!ok) return {};
    // The cell shows tenths at most: in tenths the test is exact.
    const qint64 tenths = std::llround(std::abs(x) * 10);
    // 360 is the K maximum of 36 in tenths. A cell starting with 10 at level 75 gives (360 − 100)
    // · 100 = 26000, below 27000, so it is marked as not fitting.
    return (360 - tenths) * 100 >= qint64(level) * 360 ? QStringLiteral("[+]")
                                                       : QStringLiteral("[—]");
}

// ---- Result rows -----------------------------------------------------------------------------

std::optional<int> AgeAtTesting(const QDate& birthDay, const QDate& testDate) {
    // Testing on the day of birth is accepted; only an earlier date is refused.
    if (!birthDay.isValid() || !testDate.isValid() || testDate < birthDay) return std::nullopt;
    return UnitC0mm0n::CalcAgeMonths(birthDay, testDate);
}

bool SaveBrantisRow(db::Table& sbj, db::Table& rslt, const Answers& answers, bool appendRow) {
    // The coded answers, the count and the scales all come from the same answers, so the stored
    // columns cannot disagree.
    const RawScores scores = CalcRawScores(answers);
    UnitC0mm0n::ScoredRow row;
    row.resp = EncodeResp(answers);
    row.answered = scores.answeredCount;
    row.itemCount = kItemCount;
    row.scales = ScalesOf(scores);
    return UnitC0mm0n::SaveScoredRow(sbj, rslt, kNoTest, row, appendRow, BlankResp());
}

}  // namespace brantis
