/*
 * Turns questionnaire answers into raw scores, raw scores into stens, and stens into pole texts.
 * CalcRawScores sums the key points. BuildStenBounds turns a norm set's means and deviations into
 * raw-score limits, and CalcStens uses both, computing the secondary factors from the finished
 * primary stens. Norm sets travel as fixed-size blobs through NormRecord, while ChooseNormSet only
 * ranks the entries it is given. The variant picks keys and factor lists, whereas Build picks the
 * blob size, the secondary weights and the text style. Nothing is kept between calls except
 * constant tables.
 */
#include "Scoring.h"

#include <QtEndian>
#include <algorithm>

#include "FactorDefs.h"
#include "NormCalc.h"
#include "text/Codepage.h"
#include "text/Format.h"

namespace factor {

RawScores CalcRawScores(int variant, const ItemAnswers& answers) {
    const VariantDef& def = variantDef(variant);
    RawScores r;
    r.raw.fill(0, def.factors);
    r.answered.fill(0, def.factors);
    for (int f = 0; f < def.factors; ++f) {
        for (const KeySlot& s : keySlots(variant, f)) {
            const int a = answers.at(s.item);
            // Item 0 marks a padding slot in the key table. Without this test, a value stored in
            // element 0 would score once for each padding slot.
            if (s.item == 0 || !isAnswer(a)) continue;
            r.raw[f] += keyPoints(variant, s.kind, a);
            r.answered[f] += 1;
        }
    }
    return r;
}

// ---------------------------------------------------------------- norm record

namespace {

// Does no range check, so parse must compare the blob size with byteSize before the first read.
qint32 readInt(const QByteArray& b, int offset) {
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

void writeInt(QByteArray& b, int offset, qint32 v) {
    qToLittleEndian<qint32>(v, b.data() + offset);
}

// A length byte and up to maxChars characters of code page 1251.
QString readShortString(const QByteArray& b, int offset, int maxChars) {
    // The cast keeps length bytes above 127 from turning negative, and the cap keeps a too-large
    // length from reading into the next field.
    const int len = std::min<int>(quint8(b[offset]), maxChars);
    return text::fromCp1251(b.mid(offset + 1, len));
}

// Cuts twice: first by characters, then by bytes, so the length byte never exceeds the field.
// Bytes after the text are left as they were; serialize starts from a zeroed buffer, so there they
// are zeros.
void writeShortString(QByteArray& b, int offset, int maxChars, const QString& s) {
    QByteArray bytes = text::toCp1251(s.left(maxChars));
    bytes.truncate(maxChars);
    b[offset] = char(bytes.size());
    for (int i = 0; i < bytes.size(); ++i) b[offset + 1 + i] = bytes[i];
}

// Each text field takes its length byte plus its characters, so the fields adjoin: 12 + 1 + 32 =
// 45 and 45 + 1 + 34 = 80. Changing one size moves everything after it and breaks stored blobs.
constexpr int kNameOffset = 12, kNameChars = 32;
constexpr int kCommentOffset = 45, kCommentChars = 34;
constexpr int kArraysOffset = 80;

}  // namespace

// Fills a local record and assigns it at the end, so *out is unchanged when the blob is too short.
// A longer blob is accepted and its tail ignored. With N = 14 the means start at 80, the
// deviations at 136, the divisor is at 192 and the reserved field at 196.
bool NormRecord::parse(const QByteArray& blob, Build b, NormRecord* out) {
    const int n = normFactorCount(b);
    if (blob.size() < byteSize(b)) return false;
    NormRecord r;
    r.sex = readInt(blob, 0);
    r.ageRange = readInt(blob, 4);
    r.sampleSize = readInt(blob, 8);
    r.name = readShortString(blob, kNameOffset, kNameChars);
    r.comment = readShortString(blob, kCommentOffset, kCommentChars);
    for (int j = 0; j < n; ++j) {
        r.means.append(readInt(blob, kArraysOffset + 4 * j));
        r.sds.append(readInt(blob, kArraysOffset + 4 * n + 4 * j));
    }
    r.divisor = readInt(blob, kArraysOffset + 8 * n);
    if (r.divisor <= 0) r.divisor = 10;
    r.reserved = readInt(blob, kArraysOffset + 8 * n + 4);
    *out = r;
    return true;
}

// Missing means or deviations are written as 0 and surplus ones are dropped. The divisor goes out
// as it stands, so a stored 0 comes back from parse as 10.
QByteArray NormRecord::serialize(Build b) const {
    const int n = normFactorCount(b);
    QByteArray out(byteSize(b), '\0');
    writeInt(out, 0, sex);
    writeInt(out, 4, ageRange);
    writeInt(out, 8, sampleSize);
    writeShortString(out, kNameOffset, kNameChars, name);
    writeShortString(out, kCommentOffset, kCommentChars, comment);
    for (int j = 0; j < n; ++j) {
        writeInt(out, kArraysOffset + 4 * j, means.value(j));
        writeInt(out, kArraysOffset + 4 * n + 4 * j, sds.value(j));
    }
    writeInt(out, kArraysOffset + 8 * n, divisor);
    writeInt(out, kArraysOffset + 8 * n + 4, reserved);
    return out;
}

// ---------------------------------------------------------------- stens

QVector<StenBounds> BuildStenBounds(int variant, const QVector<qint32>& means,
                                    const QVector<qint32>& sds, qint32 divisor) {
    // A mean or deviation missing from the lists counts as 0, so the result has one entry per
    // primary factor whatever their length.
    const VariantDef& def = variantDef(variant);
    QVector<StenBounds> out;
    for (int f = 0; f < def.factors; ++f)
        out.append(StenBoundsOf(maxRawScore(variant, f), means.value(f), sds.value(f), divisor));
    return out;
}

int StenOfRaw(const StenBounds& bounds, int raw) {
    raw &= 0xFF;
    // The lowest raw score is the lowest sten in both programs, however a norm set's bounds
    // fall (bounds collapsed onto 0 would otherwise put it at the top of the scale).
    if (raw == 0) return 1;
    // Sten i covers bounds[i - 1] up to but not including bounds[i], so equal neighbours form an
    // empty interval that is skipped. With bounds 0, 1, ... 10, raw 5 is sten 6. The maximum lies
    // in no interval and falls through to 10.
    for (int i = 1; i <= 10; ++i)
        if (bounds[i - 1] <= raw && raw < bounds[i]) return i;
    return 10;
}

// Columns follow adultOrder(), since DeriveSecondaryWeights looks them up by position. Constants
// and weights are ten times the sten scale; SecondaryFactor divides by 10.
const SecondaryWeights& adultSecondaryWeights() {
    static const SecondaryWeights w = [] {
        SecondaryWeights w;
        //                    A   B   C   E   F   G   H   I   L   M   N   O  Q1  Q2  Q3  Q4
        w.c = {-11, 38, 77, 0};
        w.w[0] = {2, 0, 0, 3, 4, 0, 5, 0, 0, 0, 0, 0, 0, -2, 0, 0};
        w.w[1] = {0, 0, -2, 0, 0, 0, -2, 0, 2, 0, 0, 3, 0, 0, -2, 4};
        w.w[2] = {-4, 0, 2, 2, 2, 0, 0, -6, 0, -2, 2, 0, 0, 0, 0, 0};
        w.w[3] = {-3, 0, -2, 4, 0, 0, 0, 0, 0, 3, 0, 0, 4, 4, 0, 0};
        return w;
    }();
    return w;
}

SecondaryWeights DeriveSecondaryWeights(int variant) {
    const SecondaryWeights& adult = adultSecondaryWeights();
    const QStringList& order = adultOrder();
    // The abbreviation list continues with the secondary factors after the primaries, so it is cut
    // to the primaries here.
    const QStringList primaries = variantDef(variant).abbr.mid(0, variantDef(variant).factors);
    SecondaryWeights out;
    for (int j = 0; j < 4; ++j) {
        // A factor the variant lacks counts as an average sten of 5.5.
        double extra = 0.0;
        for (int g = 0; g < order.size(); ++g)
            if (!primaries.contains(order[g])) extra += 5.5 * adult.w[j][g];
        // For F4 in variant 2, the lacking factors weigh 7 together: 7 * 5.5 = 38.5, which rounds
        // to the even 38 and gives the constant 0 + 38.
        out.c[j] = adult.c[j] + text::roundHalfEven(extra);
        for (const QString& abbr : primaries) {
            const int g = order.indexOf(abbr);
            out.w[j].append(g >= 0 ? adult.w[j][g] : 0);
        }
    }
    return out;
}

SecondaryWeights secondaryWeightsFor(Build b, int variant) {
    return b == Build::Children ? DeriveSecondaryWeights(variant) : adultSecondaryWeights();
}

int SecondaryFactor(const SecondaryWeights& w, const QVector<int>& primaryStens, int j) {
    int s = w.c[j - 1];
    const QVector<int>& weights = w.w[j - 1];
    for (int f = 0; f < weights.size(); ++f) s += weights[f] * primaryStens.value(f);
    return std::clamp(text::roundHalfEven(s / 10.0), 1, 10);
}

// Uses the same weights and 1-based j as SecondaryFactor, but leaves out the constant, the
// division and the clamp.
int secondaryRawSum(const SecondaryWeights& w, const QVector<int>& raw, int j) {
    int s = 0;
    const QVector<int>& weights = w.w[j - 1];
    for (int f = 0; f < weights.size(); ++f) s += weights[f] * raw.value(f);
    return s;
}

QVector<int> CalcStens(int variant, const RawScores& raw, int answeredCount,
                       const QVector<StenBounds>& bounds, const SecondaryWeights& w) {
    const int p = variantDef(variant).factors;
    QVector<int> stens(p + kSecondaryCount, 0);
    if (answeredCount <= 0) return stens;
    // Factors without bounds keep sten 0, and that 0 then enters the secondary sums.
    for (int f = 0; f < p && f < bounds.size(); ++f) stens[f] = StenOfRaw(bounds[f], raw.raw[f]);
    const QVector<int> primary = stens.mid(0, p);
    for (int j = 1; j <= kSecondaryCount; ++j) stens[p + j - 1] = SecondaryFactor(w, primary, j);
    return stens;
}

// ---------------------------------------------------------------- norm choice

int ChooseNormSet(const QVector<NormChoiceEntry>& sets, int ageMonths, bool female) {
    // Penalties count months, with the sex offsets large enough to outweigh realistic age gaps. A
    // set of the right sex that misses by 7 months costs 7, while a mixed set of the right age
    // costs 0xFE000. The strict comparison below gives ties to the earlier set.
    constexpr qint64 kLimit = 0xFFFFF;
    int best = 0;
    qint64 bestPenalty = kLimit;
    for (int i = 0; i < sets.size(); ++i) {
        const NormChoiceEntry& s = sets[i];
        qint64 penalty = 0;
        if (s.sex != (female ? 1 : 0)) penalty = s.sex == 2 ? 0xFE000 : 0xFF000;
        // The last year counts in full: ageTo 10 reaches 10 * 12 + 11 = 131 months.
        const int from = s.ageFrom * 12, to = s.ageTo * 12 + 11;
        if (ageMonths < from) penalty += from - ageMonths;
        if (ageMonths > to) penalty += ageMonths - to;
        if (penalty < bestPenalty) {
            bestPenalty = penalty;
            best = i;
        }
    }
    return best;
}

// Level 0 also takes in the sten 0 that CalcStens gives a row without answers.
int StenLevel(int sten) {
    if (sten >= 1 && sten <= 3) return 1;
    if (sten >= 4 && sten <= 5) return 2;
    if (sten >= 6 && sten <= 7) return 3;
    if (sten >= 8 && sten <= 10) return 4;
    return 0;
}

// ---------------------------------------------------------------- poles

namespace {

struct PolePair {
    const char* abbr;
    const char* low;
    const char* high;
};

const PolePair kPoles[] = {
    {"A", "Шизотимия", "Аффектотимия"},
    {"B", "Низкий интеллект", "Высокий интеллект"},
    {"C", "Слабость Я", "Сила Я"},
    {"D", "Флегматичность", "Возбудимость"},
    {"E", "Конформность", "Доминантность"},
    {"F", "Десургенсия", "Сургенсия"},
    {"G", "Слабость Сверх-Я", "Сила Сверх-Я"},
    {"H", "Тректия", "Пармия"},
    {"I", "Харрия", "Премсия"},
    {"J", "Аутия ", "Праксерния"},
    {"O", "Гипертимия", "Гипотимия"},
    {"Q2", "Cоциабельность", "Самодостаточность"},  // the first letter is a Latin C
    {"Q3", "Импульсивность", "Контроль желаний"},
    {"Q4", "Нефрустрированность", "Фрустрированность"},
    {"F1", "Интраверт", "Экстраверт"},
    {"F2", "Низкая тревожность", "Высокая тревожность"},
    {"F3", "Сензитивность", "Стабильность"},
    {"F4", "Покорность", "Независимость"},
};

// The adult forms name some poles otherwise (G, M, Q2) and add L, N and Q1.
const PolePair kAdultPoles[] = {
    {"A", "Шизотимия", "Аффектотимия"},
    {"B", "Низкий интеллект", "Высокий интеллект"},
    {"C", "Слабость Я", "Сила Я"},
    {"E", "Конформность", "Доминантность"},
    {"F", "Десургенсия", "Сургенсия"},
    {"G", "Низкое суперэго", "Высокое суперэго"},
    {"H", "Тректия", "Пармия"},
    {"I", "Харрия", "Премсия"},
    {"L", "Алаксия", "Протенсия"},
    {"M", "Праксерния", "Аутия"},
    {"N", "Прямолинейность", "Дипломатичность"},
    {"O", "Гипертимия", "Гипотимия"},
    {"Q1", "Консерватизм", "Радикализм"},
    {"Q2", "Социабельность", "Самодостаточность"},
    {"Q3", "Импульсивность", "Контроль желаний"},
    {"Q4", "Нефрустрированность", "Фрустрированность"},
    {"F1", "Интраверт", "Экстраверт"},
    {"F2", "Низкая тревожность", "Высокая тревожность"},
    {"F3", "Сензитивность", "Стабильность"},
    {"F4", "Покорность", "Независимость"},
};

// The variant alone picks the table, not the Build. An out-of-range scale or an abbreviation
// without an entry gives nullptr, which the two name functions turn into an empty string.
const PolePair* poleOf(int variant, int scale) {
    const QString abbr = variantDef(variant).abbr.value(scale);
    if (variant == 3 || variant == 4) {
        for (const PolePair& p : kAdultPoles)
            if (abbr == QLatin1String(p.abbr)) return &p;
        return nullptr;
    }
    if (variant != 1 && variant != 2) return nullptr;
    for (const PolePair& p : kPoles)
        if (abbr == QLatin1String(p.abbr)) return &p;
    return nullptr;
}

}  // namespace

QString lowPoleName(int variant, int scale) {
    const PolePair* p = poleOf(variant, scale);
    return p ? QString::fromUtf8(p->low) : QString();
}

QString highPoleName(int variant, int scale) {
    const PolePair* p = poleOf(variant, scale);
    return p ? QString::fromUtf8(p->high) : QString();
}

// Stens 4 to 7 get the weak-expression text naming both poles, and so does any value outside 1 to
// 10, including the 0 of an unanswered row.
QString PoleText(Build b, int variant, bool withBreak, int scale, int sten) {
    const QString low = lowPoleName(variant, scale), high = highPoleName(variant, scale);
    const bool adult = b == Build::Adult;
    if (sten >= 1 && sten <= 3) return adult ? low : QStringLiteral("- ") + low;
    if (sten >= 8 && sten <= 10) return adult ? high : QStringLiteral("+ ") + high;
    return QStringLiteral("Слабая выраженность шкалы ") + (withBreak ? QStringLiteral("\n") : "") +
           low + "-" + high;
}

}  // namespace factor
