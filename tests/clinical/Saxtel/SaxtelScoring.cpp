/*
 * Turns the chosen statements into scale scores. The key text is parsed once into packed bytes,
 * one row per pass and statement; ScoreAnswers looks up each filled slot there, adds up the raw
 * scores, works out the ambivalence and lets correct derive the full scores. KeyLimits goes
 * through the same table to find how far the raw scores can reach. Topics, slots and statements
 * count from 1, but passes from 0, and the index functions here translate between these and the
 * flat arrays.
 */
#include "SaxtelScoring.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <vector>

namespace saxtel {

namespace {

// Statements before each topic; topic t has entry t minus entry t-1.
constexpr int kStatementsBefore[kTopics + 1] = {0,   13,  26,  41,  55,  75,  89,  104, 117,
                                                130, 144, 160, 178, 191, 203, 217, 228, 242,
                                                253, 266, 280, 295, 308, 324, 338, 352};

// Indexed by type number, so entry 0 is a filler. Type 1 has 7 and type 4 has 5; a full score
// equal to the threshold is not below it.
constexpr int kThreshold[kTypes + 1] = {0, 7, 6, 6, 5, 6, 6, 6, 6, 6, 6, 6};

// Stands in scale order, with scale 1 at index 0. The order has to agree with the scale numbers in
// the key text and with the list in ScaleAbbr.
const char* const kScaleNames[kScales] = {
    "ГИПЕРТИМНЫЙ",
    "ЦИКЛОИДНЫЙ",
    "ЛАБИЛЬНЫЙ",
    "АСТЕНО-НЕВРОТИЧЕЧСКИЙ",
    "СЕНСИТИВНЫЙ",
    "ПСИХАСТЕНИНИЧЕСКИЙ",
    "ШИЗОИДНЫЙ",
    "ЭПИЛЕПТОИДНЫЙ",
    "ИСТЕРОИДНЫЙ",
    "НЕУСТОЙЧИВЫЙ",
    "КОНФОРМНЫЙ",
    "КОНФОРМНОСТЬ",
    "НЕГАТИВНОЕ ОТНОШЕНИЕ К ИССЛЕДОВАНИЮ",
    "СКЛОННОСТЬ К ДИССИМИЛЯЦИИ",
    "ПОВЫШЕННАЯ ОТКРОВЕННОСТЬ",
    "ОРГ. ПРИРОДА ПСИХОПАТИИ",
    "ОТРАЖЕНИЕ ЭМАНСИПАЦИИ В САМООЦЕНКЕ ",
    "СКЛОННОСТЬ К ДЕЛИНКВЕНТНОСТИ",
    "СТЕПЕНЬ МУЖЕСТВЕННОСТИ",
    "СТЕПЕНЬ ЖЕНСТВЕННОСТИ",
    "Дп-АМБИВАЛЕНТНОСТЬ",
    "ОШИБКИ",
    "СКЛОННОСТЬ К АЛКОГОЛИЗМУ",
    "РИСК РАННЕЙ ПОЛОВОЙ ЖИЗНИ",
    "ДИСКОРДАННОСТЬ ХАРАКТЕРА",
    "РИСК СОЦ. ДЕЗАПТАЦИИ",
    "ВОЗМОЖНОСТЬ ПСИХОПАТИЙ",
    "СКЛОННОСТЬ К ДЕПРЕССИИ",
    "РИСК ЗЛОУПОТРЕБЛЕНИЯ НАРКОТИКАМИ",
    "ИСТИННЫЕ И ДЕМО СУИЦИДНЫЕ ПОПЫТКИ",
};

// The key of both passes, per topic: "statement: scale±points ...; ..." (statements numbered
// within the topic; those not listed carry no entry).
const char* const kKeyText[kPasses][kTopics] = {
    {
        "1: 4+1; 2: 1+1 19+2; 3: 2+1; 4: 6+1; 5: 4+2; 8: 2+1; 9: 10+2 14+1",
        "1: 1+1 10+1; 2: 6+1; 6: 2+1 4+1; 7: 7+1; 8: 24-1; 10: 5+1 3+1; 11: 15+1",
        "1: 1+1 10+1 19+2; 3: 11+1; 4: 4+1 18+1; 6: 2+1; 7: 4+1; 10: 3+1 4+1; 11: 24-1",
        "1: 8+1; 3: 15+1; 4: 2+1; 6: 20+1; 8: 4+1; 9: 10+2; 11: 18+1; 12: 2+1",
        "1: 7+1; 2: 15+1; 3: 4+1; 5: 3+2 6+1; 6: 5+1 15+1; 7: 19+1; 11: 10+1; 15: 19+1; 17: 2+1",
        "1: 23+2; 3: 19+1 23+1; 4: 1+2 23+2; 5: 23-1; 6: 23-1; 7: 5+1 23-3 24-1; 8: 23+1; "
        "9: 6+1; 10: 5+1 7+1 6+1 23-3; 12: 2+1 18+1; 13: 4+1 24+1",
        "1: 10+2 14+1; 10: 19+1; 13: 15+3; 14: 3+1 9+1",
        "4: 9+2; 5: 4+1 5+1; 6: 11+1 20+1; 8: 24-1",
        "2: 2+1; 4: 9+1 19+1; 6: 3+1 4+1",
        "1: 6+1; 3: 3+2 16+1 24-1; 5: 17+1; 8: 17+1 20+2; 9: 6+2; 10: 19+1; 11: 17+1; "
        "12: 7+1 17+1; 13: 8+1 18+1 24+1; 14: 13+1 17+1",
        "1: 14+1; 3: 1+1 2+1; 4: 11+1; 7: 5+2; 14: 3+1; 15: 4+1",
        "5: 19+2; 7: 1+1; 9: 16+1 24-1; 16: 18+1",
        "1: 8+2; 8: 2+1; 9: 1+1 2+1; 12: 5+2",
        "1: 10+1; 2: 5+1 7+2; 3: 1+1 8+1 10+1; 4: 3+1 4+1; 6: 18+1; 8: 7+1; 11: 3+1 24-1",
        "3: 19+1; 5: 1+2; 7: 6+1; 8: 8+1; 10: 6+1; 11: 18+1",
        "3: 24-1; 5: 7+1; 8: 18+1; 9: 3+1 8+1; 10: 6+1 7+2 8+1",
        "1: 7+1 16+1; 3: 8+1; 5: 9+1; 7: 8+2 18+1; 10: 6+1; 13: 11+1 24-1",
        "1: 1+1; 2: 5+1; 3: 5+1 19+1; 6: 16+1; 7: 20+1; 9: 1+1",
        "1: 2+1; 7: 6+2 24-1; 8: 3+1 5+1",
        "1: 7+2 17+1; 5: 17+1; 7: 10+1 17+1 18+1; 8: 15+1; 9: 4+1; 10: 17+1 24+1; 11: 2+1; "
        "12: 17+1; 14: 13+1 17+1",
        "1: 2+1 6+1 19+1; 2: 8+2; 3: 14+1 17+1; 4: 17+1; 6: 2+1 3+1; 8: 17+1; "
        "11: 9+2 17+1 20+2; 13: 17+1 20+3; 14: 17+1 20+2; 15: 13+1 17+1",
        "1: 17+1; 2: 1+2 17+1; 4: 18+1 24+1; 5: 17+1; 7: 17+1; 10: 18+1; 11: 3+1 20+1; "
        "13: 13+1 17+1",
        "2: 1+1; 4: 14+1; 7: 1+1; 8: 5+2; 10: 3+1; 13: 9+1; 14: 8+2",
        "1: 1+1 8+1 9+1 10+2 24+1; 2: 8+1; 3: 2+1; 4: 20+1; 6: 18+1; 13: 2+1",
        "1: 19+1; 2: 15+2; 3: 4+1; 8: 8+1 9+1; 11: 18+1; 12: 7+1 9+1; 13: 5+1",
    },
    {
        "2: 18+1; 10: 5+1",
        "2: 1+1; 10: 14+1; 12: 18+1",
        "2: 8+1; 4: 16+1; 5: 2+1; 8: 24-1; 14: 4+1",
        "1: 3+1; 2: 11+1; 7: 3+1 19+1",
        "3: 2+1 8+1 19+1; 11: 24-1; 16: 9+1",
        "1: 2+1; 4: 5+1 23-1; 5: 23+2; 6: 23+1 24+1; 7: 2+1 3+1 23+2; 8: 20+1; 9: 24+1; "
        "10: 23+1; 11: 9+1; 13: 3+1; 14: 13+1 8+1",
        "1: 19+1; 2: 2+1 24+1; 5: 10+2; 7: 11+1 16+1; 8: 9+2; 11: 3+1 5+1; 13: 1+1 3+1",
        "1: 4+1 16+1; 4: 11+1",
        "1: 19+1; 2: 8+1 9+1 14+1; 6: 9+1",
        "5: 11+1; 11: 1+1 3+1 6+1 8+1",
        "3: 18+1; 6: 9+1; 12: 14+1",
        "2: 8+1 20+1; 7: 5+1; 10: 5+1; 13: 6+1",
        "1: 1+1; 2: 8+2; 8: 6+2; 9: 5+1",
        "1: 7+2; 3: 5+1 6+1 7+3; 5: 8+1 9+1 16+1",
        "10: 6+1",
        "6: 8+1; 7: 9+1 14+1",
        "1: 6+2 8+1; 2: 8+2; 3: 16+1; 8: 3+1; 10: 2+1",
        "1: 5+2; 5: 8+2; 10: 3+1 10+1",
        "4: 9+1; 9: 9+1",
        "1: 11+1; 5: 3+1; 9: 24+1; 10: 6+2; 11: 18+1; 12: 9+1; 14: 4+1 13+1",
        "9: 9+1; 12: 9+1",
        "1: 11+1; 2: 5+1; 4: 1+1; 5: 3+1; 7: 2+1 24-1; 8: 18+3 24+1; 9: 9+1",
        "4: 2+1; 7: 5+1; 11: 9+2; 12: 3+1; 14: 3+1",
        "2: 8+2 10+1; 6: 24+1; 9: 9+1; 11: 7+2 18+2; 13: 18+1",
        "1: 1+1; 6: 6+2; 8: 4+1; 10: 19+1; 13: 19+1",
    },
};

using KeyTable = std::array<std::array<std::array<quint8, kKeyBytes>, kStatements + 1>, kPasses>;

// The key bytes read from the key text once.
const KeyTable& keyTable() {
    // A function-local static is filled on first use, and C++ guarantees that this happens once
    // even if several threads arrive together. Bytes that no entry fills stay 0, which readers
    // take as "no entry".
    static const KeyTable table = [] {
        KeyTable t{};
        for (int p = 0; p < kPasses; ++p) {
            for (int topic = 1; topic <= kTopics; ++topic) {
                const QStringList statements =
                    QString::fromUtf8(kKeyText[p][topic - 1]).split(QLatin1Char(';'));
                for (const QString& st : statements) {
                    const QStringList parts = st.split(QLatin1Char(':'));
                    const int s = parts[0].trimmed().toInt();
                    const QStringList entries =
                        parts[1].trimmed().split(QLatin1Char(' '), Qt::SkipEmptyParts);
                    // The key numbers statements within a topic, the table numbers them through
                    // all topics. Statement 4 of topic 2 lands in row 13 + 4 = 17.
                    auto& bytes = t[p][StatementsBefore(topic - 1) + s];
                    // Entries fill the row from the front. There is no bounds check, so a
                    // statement in the key text may have at most kKeyBytes entries.
                    int k = 0;
                    for (const QString& e : entries) {
                        const qsizetype sign =
                            e.indexOf(QRegularExpression(QStringLiteral("[+-]")));
                        const int scale = e.left(sign).toInt();
                        const int points = e.mid(sign + 1).toInt();
                        // Bits 0 to 4 hold the scale, bits 5 and 6 the points and bit 7 the minus
                        // sign. "23-3" becomes 23 + 96 + 128 = 247. The layout has room for scales
                        // up to 31 and points up to 3, and DecodeKeyByte must match it.
                        bytes[k++] =
                            quint8(scale | points << 5 | (e[sign] == QLatin1Char('-') ? 0x80 : 0));
                    }
                }
            }
        }
        return t;
    }();
    return table;
}

}  // namespace

// The clamp makes topics outside the range harmless for TopicStatements: for topic 0 or kTopics +
// 1 both terms are equal and the count is 0.
int StatementsBefore(int topic) { return kStatementsBefore[std::clamp(topic, 0, kTopics)]; }

// Topic 5 has 75 - 55 = 20 statements.
int TopicStatements(int topic) { return StatementsBefore(topic) - StatementsBefore(topic - 1); }

// All of pass 0 comes first, then all of pass 1, so the same topic and slot in the two passes lie
// exactly kPassSlots apart. The error count in correct relies on this.
int SlotIndex(int pass, int topic, int slot) {
    return pass * kPassSlots + (topic - 1) * kSlotsPerPage + (slot - 1);
}

// Pages run through all topics of one pass before the next: page 25 is topic 25 of pass 0, page 26
// is topic 1 of pass 1.
int PageTopic(int page) { return (page - 1) % kTopics + 1; }
int PagePass(int page) { return (page - 1) / kTopics; }

QByteArray EncodeResp(const Answers& answers) {
    QByteArray resp(kSlots, 'a');
    // An empty slot becomes 'a' and statement 13 becomes 'n'. DecodeResp undoes this with the same
    // offset.
    for (int k = 0; k < kSlots; ++k) resp[k] = char(97 + answers[k]);
    return resp;
}

QByteArray BlankResp() { return QByteArray(kSlots, 'a'); }

Answers DecodeResp(const QByteArray& resp) {
    Answers a{};
    // Short data is accepted and the slots beyond its end stay empty; surplus bytes are ignored.
    for (int k = 0; k < kSlots && k < resp.size(); ++k) {
        const int value = int(quint8(resp[k])) - 97;
        const int topic = (k % kPassSlots) / kSlotsPerPage + 1;
        // A value the topic does not have is read as an empty slot. At k = 78 the topic is 3 / 3 +
        // 1 = 2 with 13 statements, so 'n' gives 13 but 'o' is dropped.
        if (value >= 0 && value <= TopicStatements(topic)) a[k] = quint8(value);
    }
    return a;
}

bool PageAnswered(const Answers& answers, int page) {
    const int first = SlotIndex(PagePass(page), PageTopic(page), 1);
    for (int j = 0; j < kSlotsPerPage; ++j)
        if (answers[first + j] > 0) return true;
    return false;
}

int AnsweredPages(const Answers& answers) {
    int n = 0;
    for (int page = 1; page <= kPages; ++page) n += PageAnswered(answers, page) ? 1 : 0;
    return n;
}

int DecodeKeyByte(quint8 byte, int* points) {
    // An empty byte leaves *points untouched, so callers set it beforehand or test the returned
    // scale first.
    if (byte == 0) return 0;
    const int p = (byte >> 5) & 3;
    // For 247 the two point bits give 3, the top bit makes it -3, and the low five bits return
    // scale 23.
    if (points) *points = byte & 0x80 ? -p : p;
    return byte & 0x1F;
}

const std::array<quint8, kKeyBytes>& KeyBytes(int pass, int statement) {
    // Here the statement number runs through all topics, so callers add StatementsBefore(topic -
    // 1) first. Neither index is checked.
    return keyTable()[pass][statement];
}

QString ScaleName(int scale) {
    return scale >= 1 && scale <= kScales ? QString::fromUtf8(kScaleNames[scale - 1]) : QString();
}

QString ScaleAbbr(int scale) {
    static const QStringList abbr = {u"Г"_qs,  u"Ц"_qs,  u"Л"_qs,  u"А"_qs,  u"С"_qs,  u"П"_qs,
                                     u"Ш"_qs,  u"Э"_qs,  u"И"_qs,  u"Н"_qs,  u"К"_qs,  u"Ко"_qs,
                                     u"О"_qs,  u"Д"_qs,  u"Т"_qs,  u"В"_qs,  u"Е"_qs,  u"d"_qs,
                                     u"М"_qs,  u"Ф"_qs,  u"а"_qs,  u"о"_qs,  u"v"_qs,  u"s"_qs,
                                     u"Дк"_qs, u"Дз"_qs, u"Пп"_qs, u"Дп"_qs, u"N "_qs, u"Su"_qs};
    // QStringList::value returns an empty string for an index out of range, so an unknown scale
    // needs no test.
    return abbr.value(scale - 1);
}

qint64 RoundHalfEvenDiv(qint64 num, qint64 den) {
    qint64 q = num / den, r = num % den;
    // C++ division cuts towards zero; this step turns it into rounding down, with a remainder from
    // 0 to den - 1. It needs den > 0.
    if (r < 0) r += den, --q;
    // A tie goes to the even neighbour: 5/2 stays at 2, 7/2 goes from 3 to 4, and -3/2 is first
    // floored to -2 and stays there.
    if (2 * r > den || (2 * r == den && (q & 1))) ++q;
    return q;
}

int TypeThreshold(int scale) { return scale >= 1 && scale <= kTypes ? kThreshold[scale] : 0; }

namespace {

// Nearest integer of sqrt(n) (n >= 0): no square root of an integer lies on a half.
int roundSqrt(qint64 n) {
    // The floating-point root is only a first guess, which the two loops move to the exact whole
    // root.
    qint64 r = qint64(std::sqrt(double(n)));
    while (r * r > n) --r;
    while ((r + 1) * (r + 1) <= n) ++r;
    // The root lies above r + 1/2 exactly when n exceeds r * r + r. For 12 the rest is 3, not
    // above r = 3, so the result is 3; for 13 the rest is 4 and the result is 4.
    return int(n - r * r > r ? r + 1 : r);
}

// The correction rules: conditions read the raw scores, actions add to the full ones.
void correct(const Answers& answers, const QString& sex, Scores& s) {
    ScoreArray& R = s.raw;
    // Scale 12 has no key entries and repeats scale 11. It is set before the copy to full, so both
    // arrays receive it.
    R[12] = R[11];
    // Full scores start as a copy. As the conditions below read R and the additions go to F, one
    // correction cannot set off another.
    s.full = R;
    ScoreArray& F = s.full;
    if (R[1] < 2) ++F[5], ++F[6];
    if (R[2] >= 6) ++F[3];
    if (R[4] >= 4) ++F[3];
    if (R[6] < 2) ++F[10];
    if (R[10] < 2) ++F[6];
    if (R[11] == 0) F[7] += 2, ++F[9];
    if (R[11] == 1) ++F[7];
    if (R[14] >= 6) ++F[10];
    if (R[15] > R[14]) F[6] += 2, ++F[2];
    if (R[16] == 5) ++F[8];
    if (R[16] >= 6) F[8] += 2;
    if (R[17] >= 6) ++F[7], ++F[9];
    if (R[18] >= 5) ++F[7];
    if (R[13] >= 6) ++F[5];
    if (sex == QStringLiteral("м") && R[20] > R[19]) ++F[5], ++F[7], ++F[9];
    if (R[23] <= -6) ++F[5];
    if (R[23] >= 6) ++F[9];
    // Errors: the same statement in the same slot of a topic in both passes.
    int c = 0;
    // Slots are compared by position. Choices 4, 7, 2 in one pass and 4, 2, 7 in the other count
    // as one error, though all three statements recur.
    for (int k = 0; k < kPassSlots; ++k)
        if (answers[k] > 0 && answers[k] == answers[kPassSlots + k]) ++c;
    // However many errors there are, they add at most 2 points to scale 8, while scale 22 records
    // the full count.
    F[8] += std::min(c, 2);
    R[22] = c;
    F[22] = c;
}

}  // namespace

Scores ScoreAnswers(const Answers& answers, const QString& sex) {
    Scores s;
    int k1 = 0;  // pass-1 choices keyed to scale 14
    for (int p = 0; p < kPasses; ++p) {
        for (int topic = 1; topic <= kTopics; ++topic) {
            for (int j = 1; j <= kSlotsPerPage; ++j) {
                const int st = answers[SlotIndex(p, topic, j)];
                // Skips empty slots and numbers beyond the topic's last statement, which would
                // otherwise read the key row of a later topic.
                if (st <= 0 || st > TopicStatements(topic)) continue;
                for (quint8 byte : KeyBytes(p, StatementsBefore(topic - 1) + st)) {
                    int points = 0;
                    const int scale = DecodeKeyByte(byte, &points);
                    if (scale == 0) continue;
                    s.raw[scale] += points;
                    if (scale == 14) {
                        if (p == 0)
                            ++k1;
                        else
                            ++s.raw[21];
                    }
                }
            }
        }
    }
    s.answered = AnsweredPages(answers);
    // Ambivalence: T·sqrt(q(1-q)) with q = k2/T is sqrt(k1·k2), taken exactly.
    const int k2 = s.raw[21];
    // Raw scale 21 has served as the pass-2 counter so far and is now replaced by the result. With
    // k1 = 3 and k2 = 4 the root of 12 rounds to 3, and the maximum is 7/2, rounded to 4.
    if (k1 != 0 && k2 != 0) {
        const int T = k1 + k2;
        s.raw[21] = roundSqrt(qint64(k1) * k2);
        s.ambivalenceMax = int(RoundHalfEvenDiv(T, 2));
    } else {
        // If either count is 0 the product is 0 too. The maximum is set to 1, so it is at least 1
        // in both branches.
        s.raw[21] = 0;
        s.ambivalenceMax = 1;
    }
    // This has to come last, since the corrections test the finished raw totals.
    correct(answers, sex, s);
    return s;
}

const ScaleLimits& KeyLimits() {
    static const ScaleLimits limits = [] {
        ScaleLimits l;
        for (int sign : {-1, 1}) {
            // Both arrays collect positive sizes, so min holds how far a score can fall and not a
            // negative number. For scale 23, topic 6 gives 3 + 3 + 1 in pass 0 and 1 in pass 1, so
            // min is 8. The additions made by correct are not included.
            ScoreArray& into = sign < 0 ? l.min : l.max;
            for (int p = 0; p < kPasses; ++p) {
                for (int topic = 1; topic <= kTopics; ++topic) {
                    // The topic's entries of this sign per scale, largest first; the three
                    // largest count (a page holds three choices).
                    std::array<std::vector<int>, kScoreEntries> found;
                    for (int st = StatementsBefore(topic - 1) + 1; st <= StatementsBefore(topic);
                         ++st) {
                        for (quint8 byte : KeyBytes(p, st)) {
                            int points = 0;
                            const int scale = DecodeKeyByte(byte, &points);
                            if (scale != 0 && points * sign > 0)
                                found[scale].push_back(points * sign);
                        }
                    }
                    for (int scale = 1; scale <= kScales; ++scale) {
                        auto& v = found[scale];
                        std::sort(v.begin(), v.end(), std::greater<>());
                        for (std::size_t i = 0; i < v.size() && i < 3; ++i) into[scale] += v[i];
                    }
                }
            }
            // Follows the same rule as in correct, because the key itself has nothing for scale
            // 12.
            into[12] = into[11];
        }
        // Errors come from comparing the passes and not from the key, so their limit is set by
        // hand: one for each of the 75 slots of a pass.
        l.max[22] = 75;
        return l;
    }();
    return limits;
}

}  // namespace saxtel
