/*
 * Turns the answers of the 94 items into pole scores, a four-letter type and the words stored in a
 * result row. The text keys are parsed once into a table that both the scoring and the pole maxima
 * read. ScoreDunvalePoles feeds ComputeDunvaleType, and scalesWords packs the results of both;
 * rowContent runs this chain for a save. EncodeResp and DecodeResp convert between answer words
 * and the stored half-bytes. Items and options are numbered from 1, while poles, types and
 * dichotomies count from 0.
 */
#include "DunvaleScoring.h"

#include <QStringList>

namespace dunvale {

namespace {

// The key of every item's options as pole letter and first-set weight; "/n" gives the second-set
// weight where it differs, "+" the bonus mark, "-" an option without a key.
const char* const kKeys[kItemCount][3] = {
    {"E2", "I2", ""},      {"S2", "N2", ""},   {"F1", "T2+", ""},   {"J2", "P2", ""},
    {"I1", "E2", ""},      {"J2", "P2", ""},   {"N2", "S1", ""},    {"P1", "J1", ""},
    {"E1", "I1", ""},      {"T2/1", "F0", ""}, {"E1", "I2", ""},    {"S1", "N2", ""},
    {"F1/2", "T1/2+", ""}, {"J2", "P1", ""},   {"I1", "E2", ""},    {"J1", "P1", "P1"},
    {"N1", "S2", ""},      {"P1", "J1", ""},   {"E1", "I0", "I2"},  {"E2", "I2", ""},
    {"S2", "N2", ""},      {"F2", "T2+", ""},  {"J1", "P1", ""},    {"I2", "E2", ""},
    {"J0", "P1", "P1"},    {"N0", "S1", ""},   {"P1", "J1", ""},    {"E1", "I2", ""},
    {"S2", "N0", ""},      {"T1", "F1", ""},   {"J2", "P2", ""},    {"N1", "S2", ""},
    {"F1", "T1", ""},      {"E2", "I1", ""},   {"S2", "N0", ""},    {"T2", "F0", ""},
    {"J2", "P2", ""},      {"N2", "S0", ""},   {"F0", "T2", ""},    {"E1", "I1", ""},
    {"S1", "N0", ""},      {"T2", "F0", ""},   {"J2", "P2", ""},    {"N2", "S0", ""},
    {"F1", "T2", ""},      {"-", "I1", ""},    {"S1", "N2", ""},    {"T2", "F0", ""},
    {"J1", "P2", ""},      {"N0", "S1", ""},   {"F0", "T2", ""},    {"E1", "I1", ""},
    {"E1", "I1", ""},      {"S1", "N1", ""},   {"F1/2", "T0+", ""}, {"J0", "P2", ""},
    {"I1", "E2", ""},      {"J2", "P1", ""},   {"N0", "S1", ""},    {"P1", "J1", "J0"},
    {"E1", "I0", ""},      {"S2", "N0", ""},   {"F1/2", "T0+", ""}, {"I2", "-", ""},
    {"J0", "P1", ""},      {"N0", "S1", ""},   {"P1", "J0", "J1"},  {"E1", "I1", ""},
    {"S1", "N2", ""},      {"F0", "T1+", ""},  {"J1", "P2", ""},    {"I2", "E1", ""},
    {"J1", "S0", ""},      {"S1", "N0", ""},   {"T2", "F2/1", ""},  {"J1", "P1", ""},
    {"N2", "S1", ""},      {"F0/1", "T0", ""}, {"E1", "I0", ""},    {"S1", "N1", ""},
    {"T2", "F2/1", ""},    {"J1", "P0", ""},   {"N1", "S1", ""},    {"F1/0", "T2", ""},
    {"E1", "I2", ""},      {"S2", "N1", ""},   {"T1", "F1/2", ""},  {"J2", "P1", ""},
    {"N0", "S2", ""},      {"F2", "T1/2", ""}, {"S2", "N1", ""},    {"T1", "F2", ""},
    {"J0", "P1", ""},      {"F0", "T1", ""},
};

// The order must match enum Pole, because a letter's position is used as its pole index.
// Neighbouring letters form a dichotomy, so index / 2 names the pair and index % 2 the side.
const char kLetters[] = "EISNTFJP";

// Reads a letter, a one-digit weight, an optional "/n" and an optional "+", in that order. "T1/2+"
// gives pole T, weights 1 and 2 and the bonus mark; "F0" is keyed with weight 0, which differs
// from an option without a key.
KeyEntry parseKey(const char* text) {
    KeyEntry e;
    const QByteArray t(text);
    if (t.isEmpty() || t == "-") return e;
    e.keyed = true;
    e.pole = int(QByteArray(kLetters).indexOf(t[0]));
    e.weight1 = t[1] - '0';
    e.weight2 = e.weight1;
    int at = 2;
    if (at < t.size() && t[at] == '/') {
        e.weight2 = t[at + 1] - '0';
        // Skips the slash and its digit so that the bonus mark is looked for behind them; without
        // "/n" it is looked for at position 2.
        at += 2;
    }
    e.bonus = at < t.size() && t[at] == '+';
    return e;
}

using KeyTable = std::array<std::array<KeyEntry, 3>, kItemCount>;

const KeyTable& keyTable() {
    // A static local is initialised once, on first use, so later lookups do no parsing.
    static const KeyTable table = [] {
        KeyTable k{};
        for (int i = 0; i < kItemCount; ++i)
            for (int o = 0; o < 3; ++o) k[i][o] = parseKey(kKeys[i][o]);
        return k;
    }();
    return table;
}

// The order is relied on elsewhere: the index is stored plus 1 in Scales, and temperamentOfType
// works from its row and column.
const char* const kTypes[16] = {"ISTJ", "ISFJ", "INFJ", "INTJ", "ISTP", "ISFP", "INFP", "INTP",
                                "ESTP", "ESFP", "ENFP", "ENTP", "ESTJ", "ESFJ", "ENFJ", "ENTJ"};

QString attitudeWord(QChar letter) {
    return letter == QLatin1Char('E') ? QStringLiteral("экстр ") : QStringLiteral("интр ");
}

}  // namespace

// These item numbers must match the rows of kKeys with a keyed third entry, since the count also
// decides which answer bits an item may hold.
int optionCount(int item) {
    return item == 16 || item == 19 || item == 25 || item == 60 || item == 67 ? 3 : 2;
}

quint32 itemOptionBits(int item) { return optionCount(item) == 3 ? 7u : 6u; }

Answers freshAnswers() {
    Answers a{};
    for (int n = 1; n <= kItemCount; ++n) a[n - 1] = quint32(optionCount(n)) << 8;
    return a;
}

int countAnswered(const Answers& answers) {
    int n = 0;
    for (quint32 w : answers) n += isAnswered(w) ? 1 : 0;
    return n;
}

void setAnswerBits(Answers& answers, int item, quint32 bits) {
    quint32& w = answers[item - 1];
    // Clears the three option bits and leaves the option count in bits 8-11 alone. A bit the item
    // lacks is masked out: bits 1 on a two-option item gives 1 & 6 = 0, so the item becomes
    // unanswered.
    w = (w & ~7u) | (bits & itemOptionBits(item));
}

QChar poleLetter(int pole) { return QLatin1Char(kLetters[pole]); }

QString poleName(int pole) {
    static const QStringList names = {
        QStringLiteral("Экстраверсия"), QStringLiteral("Интроверсия"),
        QStringLiteral("Сенсорность"),  QStringLiteral("Интуиция"),
        QStringLiteral("Мышление"),     QStringLiteral("Чувствит-ность"),
        QStringLiteral("Решение"),      QStringLiteral("Восприятие")};
    // value() returns an empty string for an index out of range, whereas poleLetter indexes
    // directly and needs 0..7.
    return names.value(pole);
}

KeyEntry keyEntry(int item, int option) { return keyTable()[item - 1][option - 1]; }

int itemDichotomy(int item) {
    const KeyEntry first = keyEntry(item, 1);
    // Item 46 has no key for option 1 and falls to dichotomy 0. Item 73 has J and S options and
    // counts as JP, because its first option decides.
    return (first.keyed ? first.pole : 0) / 2;
}

PoleScores ScoreDunvalePoles(const Answers& answers) {
    PoleScores s{};
    // The flag spans the whole testing, so the loop order decides which marked option earns the
    // point. With option 2 chosen in items 3 and 13, T gets 2 + 1 from item 3 and 1 from item 13.
    bool bonusPending = true;
    for (int item = 1; item <= kItemCount; ++item)
        for (int option = 1; option <= 3; ++option) {
            const KeyEntry e = keyEntry(item, option);
            if (!e.keyed || !optionChosen(answers[item - 1], option)) continue;
            int w = e.weight1;
            if (bonusPending && e.bonus) {
                // The point is added to the weight, so even a chosen "T0+" option scores 1.
                ++w;
                bonusPending = false;
            }
            s[e.pole] += w;
        }
    return s;
}

int poleTotal(const PoleScores& scores) {
    int t = 0;
    for (int v : scores) t += v;
    return t;
}

QString typeCode(int type) {
    return type >= 0 && type < 16 ? QLatin1String(kTypes[type]) : QString();
}

// Every N type is NF or NT by its third letter; an S type is SJ in the J rows, else SP.
int temperamentOfType(int type) {
    // Columns 2 and 3 of kTypes are NF and NT, which equal their temperament numbers. Type 10
    // (ENFP) gives 10 % 4 = 2; type 5 (ISFP) has column 1 and row 1, hence SP. Pass a valid type:
    // -1 would come out as 0.
    const int t = type % 4;
    if (t >= 2) return t;
    return type / 4 == 0 || type / 4 == 3 ? 0 : 1;
}

QString temperamentText(int temperament) {
    static const QStringList texts = {QStringLiteral("SJ"), QStringLiteral("SP"),
                                      QStringLiteral("NF"), QStringLiteral("NT")};
    return texts.value(temperament);
}

TypeResult ComputeDunvaleType(const PoleScores& scores) {
    TypeResult r;
    if (poleTotal(scores) <= 0) return r;
    // The strict comparison gives ties to the second pole. The letters always form one of the 16
    // codes in kTypes, so the search below finds a type.
    for (int d = 0; d < 4; ++d)
        r.code += poleLetter(scores[2 * d] > scores[2 * d + 1] ? 2 * d : 2 * d + 1);
    for (int k = 0; k < 16; ++k)
        if (r.code == QLatin1String(kTypes[k])) r.type = k;
    r.temperament = temperamentOfType(r.type);
    const QChar first = r.code[0], last = r.code[3];
    const bool judgingFirst = (first == QLatin1Char('E') && last == QLatin1Char('J')) ||
                              (first == QLatin1Char('I') && last == QLatin1Char('P'));
    const QChar dominant = judgingFirst ? r.code[2] : r.code[1];
    const QChar auxiliary = judgingFirst ? r.code[1] : r.code[2];
    r.dominant = int(QByteArray(kLetters).indexOf(char(dominant.unicode())));
    r.auxiliary = int(QByteArray(kLetters).indexOf(char(auxiliary.unicode())));
    return r;
}

QString dominantText(const TypeResult& t) {
    if (!t.valid()) return {};
    return attitudeWord(t.code[0]) + poleName(t.dominant);
}

QString auxiliaryText(const TypeResult& t) {
    if (!t.valid()) return {};
    const QChar opposite = t.code[0] == QLatin1Char('E') ? QLatin1Char('I') : QLatin1Char('E');
    return attitudeWord(opposite) + poleName(t.auxiliary);
}

// Per item each side of the dichotomy adds its best option. Scoring awards the bonus point once
// in a whole testing, so a pole gains one point, not one per marked item, and only when a marked
// option is that pole's best option of its item (the point is then reachable with the maximum).
const PoleMaxima& PoleMaxTable() {
    static const PoleMaxima table = [] {
        PoleMaxima m{};
        std::array<bool, kPoleCount> bonusReachable{};
        for (int item = 1; item <= kItemCount; ++item) {
            std::array<int, 2> best1{}, best2{};
            std::array<bool, 2> bestBonus{};
            for (int option = 1; option <= 3; ++option) {
                const KeyEntry e = keyEntry(item, option);
                if (!e.keyed) continue;
                best1[e.pole % 2] = qMax(best1[e.pole % 2], e.weight1);
                best2[e.pole % 2] = qMax(best2[e.pole % 2], e.weight2);
            }
            // A second pass is needed because the best weight of a side is known only after all
            // options have been seen.
            for (int option = 1; option <= 3; ++option) {
                const KeyEntry e = keyEntry(item, option);
                if (e.keyed && e.bonus && e.weight1 == best1[e.pole % 2])
                    bestBonus[e.pole % 2] = true;
            }
            const int d = itemDichotomy(item);
            for (int side = 0; side < 2; ++side) {
                const int pole = 2 * d + side;
                m.maxPoints[0][pole] += best1[side];
                m.maxPoints[1][pole] += best2[side];
                ++m.itemCount[pole];
                if (bestBonus[side]) bonusReachable[pole] = true;
            }
        }
        // The extra point goes to weight set 1 alone, the set that ScoreDunvalePoles uses. T
        // reaches 32 by weights and 33 with the point.
        for (int pole = 0; pole < kPoleCount; ++pole)
            if (bonusReachable[pole]) ++m.maxPoints[0][pole];
        return m;
    }();
    return table;
}

Strength TypeStrength(const PoleScores& scores, int dichotomy, int weightSet) {
    Strength s;
    s.diff = scores[2 * dichotomy] - scores[2 * dichotomy + 1];
    // The winner is taken from the sign, so this must come before qAbs. Scores of 12 and 7 give E
    // with difference 5, and 100 * 5 / 26 is about 19.23 %.
    s.winner = s.diff > 0 ? 2 * dichotomy : 2 * dichotomy + 1;
    s.diff = qAbs(s.diff);
    const int max = PoleMaxTable().maxPoints[weightSet == 2 ? 1 : 0][s.winner];
    s.percent = max > 0 ? 100.0 * s.diff / max : 0;
    return s;
}

quest::ScalesWords scalesWords(const PoleScores& scores, const TypeResult& type) {
    quest::ScalesWords w{};
    for (int p = 0; p < kPoleCount; ++p) w[1 + p] = qint16(scores[p]);
    if (type.valid()) {
        // Adding 1 keeps index 0 distinct from the 0 that means no type. Words 0 and 13 onwards
        // keep their initial zeros.
        w[9] = qint16(type.type + 1);
        w[10] = qint16(type.temperament + 1);
        w[11] = qint16(type.dominant + 1);
        w[12] = qint16(type.auxiliary + 1);
    }
    return w;
}

QByteArray EncodeResp(const Answers& answers) {
    QByteArray resp(kRespLength, '\0');
    for (int i = 0; i < kRespLength; ++i) {
        // Masking drops the option count, leaving at most 7, so 15 cannot clash with a real
        // answer. Option 1 of item 1 (4) and option 2 of item 2 (2) give 0x42.
        const auto half = [&](int item) {
            const quint32 bits = answers[item - 1] & itemOptionBits(item);
            return bits ? int(bits) : 15;
        };
        resp[i] = char(half(2 * i + 1) << 4 | half(2 * i + 2));
    }
    return resp;
}

QByteArray blankResp() { return QByteArray(kRespLength, char(255)); }

Answers DecodeResp(const QByteArray& resp) {
    Answers a = freshAnswers();
    for (int i = 0; i < qMin(int(resp.size()), kRespLength); ++i) {
        // The unsigned cast keeps codes above 127 from turning negative, which would spoil the
        // shift for the high half.
        const int c = quint8(resp[i]);
        // Halves outside 1..7 are skipped, and setAnswerBits then removes options the item lacks.
        // In 0x18 both items stay unanswered: 1 is option 3 of the two-option item 1, and 8 holds
        // no option bit.
        for (const auto& [item, half] :
             {std::pair{2 * i + 1, c >> 4}, std::pair{2 * i + 2, c & 15}})
            if (half >= 1 && half <= 7) setAnswerBits(a, item, quint32(half));
    }
    return a;
}

const quest::RowShape& rowShape() {
    static const quest::RowShape shape{kNoTest, kItemCount, blankResp()};
    return shape;
}

quest::RowContent rowContent(const Answers& answers) {
    const PoleScores scores = ScoreDunvalePoles(answers);
    return {EncodeResp(answers), countAnswered(answers),
            scalesWords(scores, ComputeDunvaleType(scores))};
}

}  // namespace dunvale
