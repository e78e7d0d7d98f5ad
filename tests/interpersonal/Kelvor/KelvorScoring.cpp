/*
 * Turns the marks of one testing into scores, stanines, indices and text. Cells come either from
 * DecodeResp or from blankCells plus single marks; CalcRawScores and CalcSphereCounts then count
 * first marks through the two tables below, which tie statements to scales and situations to
 * spheres. CalcResult adds stanines and levels from a norm set, and its result feeds CalcIndices
 * and the text functions. Nothing is kept between calls except constant text lists, so each
 * function depends on its arguments alone. Statements, situations, scales and spheres are numbered
 * from 1 in the interface and shifted to 0-based array indexes inside.
 */
#include "KelvorScoring.h"

#include "text/Format.h"

namespace kelvor {

namespace {

// Indexed by statement - 1; 0 marks a filler. The raw-score maxima follow from how often a scale
// occurs here, so moving a statement also moves the score at which CalcStanine returns 9.
constexpr std::array<int, kStatements> kStatementScale = {0, 2, 0, 1, 3, 2, 3, 2, 1,
                                                          0, 3, 2, 3, 1, 1, 2, 1, 2};
// Indexed by situation - 1. Entries must stay within 1..6, because CalcSphereCounts subtracts 1
// and uses the result as a row index without a check.
constexpr std::array<int, kSituations> kSituationSphere = {1, 2, 3, 5, 2, 4, 1, 4, 5,
                                                           4, 3, 6, 2, 6, 5, 3, 6, 1};

bool validScale(int scale) { return scale >= 1 && scale <= kScaleCount; }

// round(num / den) with halves to the even neighbour, on integers (den > 0).
long long roundHalfEvenRatio(long long num, long long den) {
    long long q = num / den, r = num % den;
    // C++ division truncates toward zero, so a negative num leaves a negative remainder. This step
    // turns q into the floor and r into 0..den-1: -7/2 gives q = -3, r = -1, corrected to q = -4,
    // r = 1.
    if (r < 0) {
        --q;
        r += den;
    }
    // On an exact half only an odd q moves up: 9/2 stays at 4, while 11/2 goes from 5 to 6.
    if (2 * r > den || (2 * r == den && (q % 2 != 0))) ++q;
    return q;
}

}  // namespace

Cells blankCells() { return Cells(kCells, kBlank); }

const QStringList& KelvorStatements() {
    static const QStringList texts = [] {
        const QStringList words = {
            QStringLiteral("Он хорошо себя чувствует"),
            QStringLiteral("Он думает: \"Это трудно, доделаю я лучше в следующий раз\""),
            QStringLiteral("Он считает, что справится с этим"),
            QStringLiteral("Он думает: \"Я могу гордиться собой, потому что смог сделать это\""),
            QStringLiteral("Он думает: \"Может быть, опять неудача?\""),
            QStringLiteral("Он недоволен тем, что у него получилось"),
            QStringLiteral("Он устал"),
            QStringLiteral("Он думает: \"Я попрошу лучше кого-нибудь мне помочь\""),
            QStringLiteral("Он думает: \"Хорошо, если бы это у меня получилось\""),
            QStringLiteral("Он думает, что все сделал правильно"),
            QStringLiteral("Он боится, что сделал что-то не так"),
            QStringLiteral("Это ему не нравится"),
            QStringLiteral("Он не хочет, чтобы у него плохо получилось"),
            QStringLiteral("Он хочет сделать больше остальных"),
            QStringLiteral("Он думает: \"Я лучше сделаю что-нибудь потруднее\""),
            QStringLiteral("Он предпочитает ничего не делать"),
            QStringLiteral("Он думает: \"Если это трудно, то мне придется поработать дольше "
                           "остальных\""),
            QStringLiteral("Он думает, что не сумеет сделать этого"),
        };
        QStringList out;
        for (const QString& w : words) out << QStringLiteral(" ") + w + QStringLiteral(" ");
        return out;
    }();
    return texts;
}

// A number out of range gives 0 just as a filler does, so callers need only one test before using
// scale - 1 as an index.
int StatementScale(int statement) {
    return statement >= 1 && statement <= kStatements ? kStatementScale[statement - 1] : 0;
}

int ScaleStatementCount(int scale) {
    int n = 0;
    for (int s : kStatementScale) n += s == scale ? 1 : 0;
    return n;
}

int MaxRawScore(int scale) { return kSituations * ScaleStatementCount(scale); }

QString scaleAbbr(int scale) {
    static const QStringList abbr = {QStringLiteral("НУ "), QStringLiteral("БН1"),
                                     QStringLiteral("БН2")};
    return validScale(scale) ? abbr[scale - 1] : QString();
}

QString scaleName(int scale) {
    static const QStringList names = {QStringLiteral("НУ (Надежда на Успех)"),
                                      QStringLiteral("БН1 (Боязнь Неудачи)"),
                                      QStringLiteral("БН2 (Боязнь соц.послед. Неудачи)")};
    return validScale(scale) ? names[scale - 1] : QString();
}

int SituationSphere(int situation) {
    return situation >= 1 && situation <= kSituations ? kSituationSphere[situation - 1] : 0;
}

QString sphereName(int sphere) {
    static const QStringList names = {
        QStringLiteral("ПМ деятельность"), QStringLiteral("Музыка"),
        QStringLiteral("Учеба"),           QStringLiteral("Самоутверждение"),
        QStringLiteral("Помощь"),          QStringLiteral("Спорт")};
    return sphere >= 1 && sphere <= kSpheres ? names[sphere - 1] : QString();
}

// Fillers count here too: a situation with only statement 1 unmarked is not done. Cells missing
// from a short vector read as blank.
bool situationDone(const Cells& cells, int situation) {
    for (int j = 1; j <= kStatements; ++j)
        if (cells.value(cellIndex(situation, j), kBlank) == kBlank) return false;
    return true;
}

KelvorScores CalcRawScores(const Cells& cells) {
    KelvorScores out;
    for (int s = 1; s <= kSituations; ++s) {
        int blanks = 0;
        for (int j = 1; j <= kStatements; ++j) {
            const quint8 c = cells.value(cellIndex(s, j), kBlank);
            const int scale = StatementScale(j);
            if (c == kFirst) ++out.statementFirstMarks[j - 1];
            // Any code other than blank marks the scale, even one that scores nothing. Blanks are
            // counted on fillers as well, so summ agrees with situationDone.
            if (c == kBlank) ++blanks;
            else if (scale != 0) out.scaleMarked[scale - 1] = true;
        }
        if (blanks == 0) ++out.summ;
    }
    // Raw scores are summed from the per-statement totals, so they must wait until the loop above
    // has ended. First marks in unfinished situations are included; only summ requires a complete
    // situation.
    for (int j = 1; j <= kStatements; ++j)
        if (const int scale = StatementScale(j)) out.raw[scale - 1] += out.statementFirstMarks[j - 1];
    return out;
}

SphereCounts CalcSphereCounts(const Cells& cells) {
    SphereCounts out{};
    for (int s = 1; s <= kSituations; ++s) {
        auto& row = out[SituationSphere(s) - 1];
        for (int j = 1; j <= kStatements; ++j) {
            if (cells.value(cellIndex(s, j), kBlank) != kFirst) continue;
            ++row[j - 1];
            // A first mark on a scored statement is counted twice in its row, once for the
            // statement and once for the scale: statement 4 on scale 1 raises columns 3 and 18.
            if (const int scale = StatementScale(j)) ++row[kStatements + scale - 1];
        }
    }
    return out;
}

QByteArray EncodeResp(const Cells& cells) {
    QByteArray resp(kRespChars, '\0');
    for (int k = 0; k < kRespChars; ++k) {
        // The mask keeps each code within its half, so an oversized code cannot spill into its
        // neighbour. A first mark followed by a second mark gives 3 * 16 + 2 = 0x32.
        const int hi = cells.value(2 * k, kBlank) & 0x0F, lo = cells.value(2 * k + 1, kBlank) & 0x0F;
        resp[k] = char(hi * 16 + lo);
    }
    return resp;
}

// 17 is 1 * 16 + 1, two blank cells in one character, so this equals EncodeResp(blankCells()).
QByteArray blankResp() { return QByteArray(kRespChars, char(17)); }

Cells DecodeResp(const QByteArray& resp) {
    Cells cells = blankCells();
    // Characters beyond the expected length are ignored, which keeps the writes below inside the
    // 324 cells.
    const int n = int(std::min<qsizetype>(resp.size(), kRespChars));
    for (int k = 0; k < n; ++k) {
        const quint8 b = quint8(resp[k]);
        // A half that codes no mark (0, 4..15) is damage, not a mark: read as blank, a
        // damaged row can neither pass for finished situations nor be saved as complete.
        const auto cell = [](quint8 code) { return code >= kBlank && code <= kFirst ? code : kBlank; };
        cells[2 * k] = cell(quint8(b >> 4));
        cells[2 * k + 1] = cell(quint8(b & 0x0F));
    }
    return cells;
}

KelvorNormValues BuiltInNorms() { return {{3840, 2921, 3840}, {1360, 1845, 1359}}; }

// The scale must be 1..3, since it indexes the norms unchecked. Both end scores are settled before
// the norms are consulted, so they give 1 and 9 even when the SD is 0.
int CalcStanine(int scale, int raw100, const KelvorNormValues& norms) {
    if (raw100 <= 0) return 1;
    if (raw100 >= MaxRawScore(scale) * 100) return 9;
    long long sd = norms.sd100[scale - 1];
    if (sd == 0) return 5;
    // The formula is brought over the common denominator sd to stay in integers. Scale 2, raw 18,
    // built-in norms: 2 * (1800 - 2921) + 5 * 1845 = 6983, and 6983 / 1845 = 3.78 rounds to 4.
    long long num = 2LL * (raw100 - norms.mean100[scale - 1]) + 5 * sd;
    // roundHalfEvenRatio needs a positive denominator; flipping both signs leaves the quotient
    // unchanged.
    if (sd < 0) {
        sd = -sd;
        num = -num;
    }
    // Clamping follows rounding: scale 3 with raw 3 gives -285 / 1359, which rounds to 0 and is
    // raised to 1.
    return int(std::clamp<long long>(roundHalfEvenRatio(num, sd), 1, 9));
}

int StanineLevel(int stanine) { return stanine <= 3 ? 0 : stanine <= 6 ? 1 : 2; }

QString levelWord(int level) {
    return level <= 0 ? QStringLiteral(" низкая")
                      : level == 1 ? QStringLiteral(" средняя") : QStringLiteral(" высокая");
}

QString levelMemoField(int level) {
    return level <= 0 ? QStringLiteral("small")
                      : level == 1 ? QStringLiteral("avrg") : QStringLiteral("big");
}

KelvorResult CalcResult(const Cells& cells, const KelvorNormValues& norms) {
    KelvorResult r;
    r.scores = CalcRawScores(cells);
    // The raw scores are already filled in at this point, so a testing without a done situation
    // still shows them. Its level of 0 then means not computed rather than low, and summ tells the
    // two apart.
    if (r.scores.summ <= 0) return r;
    for (int k = 1; k <= kScaleCount; ++k) {
        r.stanine[k - 1] = CalcStanine(k, 100 * r.scores.raw[k - 1], norms);
        r.level[k - 1] = StanineLevel(r.stanine[k - 1]);
    }
    return r;
}

QString ScaleLevelText(const KelvorResult& r, int scale) {
    // Until a situation is finished there is no stanine and no level to name.
    if (r.scores.summ <= 0) return text::format(QStringLiteral("  %d"), {r.scores.raw[scale - 1]});
    return text::format(QStringLiteral("  %d (%d)"),
                        {r.scores.raw[scale - 1], r.stanine[scale - 1]}) +
           levelWord(r.level[scale - 1]) + QStringLiteral(" мотивация");
}

// With stanines 1, 4, 1 and a third raw score of 3 this gives 5, 4, -3 and 0; the differences may
// be negative.
KelvorIndices CalcIndices(const KelvorResult& r) {
    const auto& st = r.stanine;
    return {st[0] + st[1], st[0] + r.scores.raw[2], st[0] - st[1], st[0] - st[2]};
}

QString motivationText(const KelvorIndices& i) {
    // The caption begins with a Latin "O", as the program has always written it.
    return QStringLiteral("Oбщая мотивация: ") +
           text::format(QStringLiteral("OM1 = %d   OM2 = %d"), {i.om1, i.om2});
}

QString netHopeText(const KelvorIndices& i) {
    return QStringLiteral("Чистая надежда: ") +
           text::format(QStringLiteral("ЧН1 = %d   ЧН2 = %d"), {i.ch1, i.ch2});
}

QString ExportRowText(const QString& date, const Cells& cells) {
    QString line = date;
    for (int s = 1; s <= kSituations; ++s) {
        line += QLatin1Char('~');
        for (int j = 1; j <= kStatements; ++j) {
            const quint8 c = cells.value(cellIndex(s, j), kBlank);
            // Blank cells and unknown codes both become a space, so every situation keeps its 18
            // characters and positions stay aligned.
            line += c == kFirst ? QLatin1Char('1') : c == kSecond ? QLatin1Char('0') : QLatin1Char(' ');
        }
    }
    return line;
}

// Both arguments should come from the same cells, as nothing here compares them.
QStringList ResultTextLines(const KelvorResult& r, const SphereCounts& spheres) {
    QStringList lines;
    lines << QStringLiteral(" ") + QStringLiteral("    Шкалы  мотивации достижения") << QString();
    for (int k = 1; k <= kScaleCount; ++k)
        lines << QStringLiteral(" ") + scaleName(k) + QStringLiteral(": ") + ScaleLevelText(r, k);
    lines << QString() << QStringLiteral(" ") + QStringLiteral("                 Сферы активности")
          << QString();
    QString head = QStringLiteral("Шкалы");
    for (int m = 1; m <= kSpheres; ++m) head += QLatin1Char('\t') + sphereName(m);
    lines << head;
    // Each line has the same seven tab-separated columns as the heading. The scale totals are read
    // from columns 18..20 of each sphere's row, where CalcSphereCounts put them.
    for (int k = 1; k <= kScaleCount; ++k) {
        QString line = QStringLiteral(" ") + scaleAbbr(k) + QStringLiteral(" ");
        for (int m = 0; m < kSpheres; ++m)
            line += QLatin1Char('\t') + QString::number(spheres[m][kStatements + k - 1]);
        lines << line;
    }
    lines << QString();
    return lines;
}

}  // namespace kelvor
