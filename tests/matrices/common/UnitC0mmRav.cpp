/*
 * Holds the answers and seconds of one sitting, scores them against the key and moves them to and
 * from a database row. readRow restores a stored sitting and complete fills a row from the current
 * one. A form in series is scored inside complete, but one with two sets must have had scoreSet
 * run for each changed set beforehand. Items count from 1: itemSeconds is indexed by item number,
 * itemAnswers by item number less one. The remaining functions describe the variants, pack the
 * conditions into one word, and work out piece positions and display texts.
 */
#include "UnitC0mmRav.h"

#include <QtEndian>
#include <algorithm>

namespace matrices {

namespace {

const QStringList kStandardSeries{"A", "B", "C", "D", "E"};
const QStringList kColouredSeries{"A", "Ab", "B"};

const std::array<Variant, 5>& quilmarVariants() {
    static const std::array<Variant, 5> v{{
        {1, 12, "RavSpm", "Стандартные Прогрессивные Матрицы", 60, kStandardSeries, "UlbrekSPM",
         "RSPMHB", "RavSpmNorms", false},
        {2, 11, "RavCpm", "Цветные Прогрессивные Матрицы", 36, kColouredSeries, "UlbrekCPM",
         "RCPMHB", "RavCpmNorms", false},
        {3, 13, "RavSpm+", "Стандартные Прогрессивные Матрицы Плюс", 60, kStandardSeries,
         "UlbrekSPM+", "RSPMHB", "RavSpm+Norms", false},
        {4, 23, "RavColP", "Цветные Прогрессивные Матрицы (Параллельная Форма)", 36,
         kColouredSeries, "UlbrekCPM=", "RCPMHB", "RavCpmNorms", false},
        {5, 25, "RavSPMP", "Стандартные Прогрессивные Матрицы (Параллельная Форма)", 60,
         kStandardSeries, "UlbrekSPM=", "RSPMHB", "RavSpmNorms", false},
    }};
    return v;
}

bool bit(quint32 word, int n) { return (word >> n) & 1u; }
// The word is changed in place and its other bits are kept, so packOptns can build it field by
// field.
void setBit(quint32& word, int n, bool on) {
    if (on)
        word |= (1u << n);
    else
        word &= ~(1u << n);
}
// Writing an 8-bit field clears its byte and adds the value shifted there.
void setByte(quint32& word, int shift, int value) {
    word &= ~(0xFFu << shift);
    word |= (quint32(value) & 0xFFu) << shift;
}
// Holds a value to four bits, so that an oversized one cannot spill into the field packed beside
// it.
int nibble(int v) { return std::clamp(v, 0, 15); }

// Words are stored low byte first whatever the machine, as bytesToWords expects.
QByteArray wordsToBytes(const qint16* words, int n) {
    QByteArray b(n * 2, '\0');
    for (int i = 0; i < n; ++i)
        qToLittleEndian<qint16>(words[i], b.data() + 2 * i);
    return b;
}

void bytesToWords(const QByteArray& b, qint16* words, int n) {
    // A word needs both its bytes; a short or empty buffer leaves the remaining words at 0.
    for (int i = 0; i < n; ++i)
        words[i] = 2 * i + 1 < b.size() ? qFromLittleEndian<qint16>(b.constData() + 2 * i) : 0;
}

}  // namespace

const Variant& quilmarVariant(int variantNo) {
    // A number outside 1 to 5 gives the nearest variant, so 0 yields the first and 9 the fifth.
    return quilmarVariants().at(std::clamp(variantNo, 1, 5) - 1);
}

const Variant& quildenVariant() {
    static const Variant v{0,     10, "ravAPM", "Продвинутые Прогрессивные Матрицы",
                           48,    {}, "APMUlbrek", "RAPMHB", "ravApmNorms", true};
    return v;
}

// Returns null when no variant has this test number; otherwise the pointer is to static data,
// which the caller must not free.
const Variant* quilmarVariantForTest(int noTest) {
    for (const Variant& v : quilmarVariants())
        if (v.noTest == noTest) return &v;
    return nullptr;
}

// Set 1 is items 1 to 12 and set 2 items 13 to 48. Any number other than 2 is taken as set 1.
int setOffset(int set) { return set == 2 ? 12 : 0; }
int setItemCount(int set) { return set == 2 ? 36 : 12; }

// Bits 0 to 7 are flags, and the bytes above hold the animation, speed and set values. unpackOptns
// must mirror any change here, since stored rows carry this word.
quint32 packOptns(const TestConditions& c, bool twoSets) {
    quint32 w = 0;
    setBit(w, 0, c.timerVisible[0]);
    if (twoSets) setBit(w, 1, c.timerVisible[1]);
    setBit(w, 2, c.showInstr);
    setBit(w, 3, c.instrTimeCounts);
    setBit(w, 4, c.viewTimeCounts);
    setBit(w, 5, c.joinAttempts);
    setBit(w, 6, c.constFlag);
    setBit(w, 7, c.sound);
    // Whole seconds go in the high half and the item count in the low half: 3000 ms with 5 items
    // gives 3 * 16 + 5 = 53. Exposures above 15 seconds are kept as 15.
    setByte(w, 8, nibble(c.exposureMs / 1000) * 16 + nibble(c.animItems));
    // The period is stored as a whole number of flickers per second, so it may return changed: 300
    // ms is stored as 3 and read back as 333 ms. Zero means no flicker and also avoids the
    // division.
    const int f = c.flickerMs > 0 ? 1000 / c.flickerMs : 0;
    // Steps are kept in twos starting from 2: 10 is stored as 4 and read back as 10, while 11 also
    // comes back as 10.
    const int speed = (c.animSteps - 2) >> 1;
    setByte(w, 16, nibble(f) * 16 + nibble(speed));
    if (twoSets) setByte(w, 24, c.curSet - 1);
    return w;
}

void unpackOptns(quint32 w, TestConditions& c, bool twoSets) {
    c.timerVisible[0] = bit(w, 0);
    c.timerVisible[1] = twoSets && bit(w, 1);
    c.showInstr = bit(w, 2);
    c.instrTimeCounts = bit(w, 3);
    c.viewTimeCounts = bit(w, 4);
    c.joinAttempts = bit(w, 5);
    c.constFlag = bit(w, 6);
    c.sound = bit(w, 7);
    c.animItems = (w >> 8) & 0xF;
    c.exposureMs = int((w >> 12) & 0xF) * 1000;
    c.animSteps = int((w >> 16) & 0xF) * 2 + 2;
    const int f = (w >> 20) & 0xF;
    c.flickerMs = f ? 1000 / f : 0;
    // Any nonzero byte means set 2. In a form without sets curSet is left untouched.
    if (twoSets) c.curSet = ((w >> 24) & 0xFF) ? 2 : 1;
}

// Gives the position of a limit among the choices: none, 30, 40, or 3 for any other number of
// minutes. timeLimitMinutes is the reverse and needs the custom minutes for position 3.
int timeLimitIndex(int minutes) {
    switch (minutes) {
    case 0: return 0;
    case 30: return 1;
    case 40: return 2;
    default: return 3;
    }
}

int timeLimitMinutes(int index, int customMinutes) {
    switch (index) {
    case 0: return 0;
    case 1: return 30;
    case 2: return 40;
    default: return customMinutes;
    }
}

// Only a pointer to the variant is kept, so it must outlive this object. The answers start as '0',
// the mark for an unanswered item, and the key as blanks until setAnswerKey is called.
Testing::Testing(const Variant& v) : variant_(&v) {
    itemAnswers = QByteArray(v.itemCount, '0');
    setAnswerKey({});
    unpackOptns(optns, cond, v.twoSets);
}

void Testing::setAnswerKey(const QByteArray& key) {
    // Cut or padded to exactly one character per item, so the scoring loops can index the key
    // without checking its length.
    answerKey_ = key.left(itemCount());
    answerKey_ = answerKey_.leftJustified(itemCount(), ' ');
}

int Testing::limitMinutes() const { return twoSets() ? cond.tmLmt[curSet == 2 ? 1 : 0] : cond.tmLmt[0]; }

// Returns what the last scoring or readRow left; it does not add up the seconds itself.
int Testing::totalSeconds() const { return twoSets() ? setTime[curSet] : seriesTime[0]; }

int Testing::firstItem() const { return twoSets() ? setOffset(curSet) + 1 : 1; }

int Testing::lastItem() const {
    return twoSets() ? setOffset(curSet) + setItemCount(curSet) : itemCount();
}

// Both ends are item numbers from 1 and are included; the range must lie within the form.
int Testing::countAnswered(int from, int to) const {
    int n = 0;
    for (int k = from; k <= to; ++k)
        if (IsAnswerChar(itemAnswers.at(k - 1))) ++n;
    return n;
}

void Testing::clearAnswers() {
    itemAnswers.fill('0');
    itemSeconds.fill(0);
    answeredCount = 0;
    clockSeconds.fill(0);
}

// Clears answers, seconds and clock of one set and leaves the other alone. The set's score, total
// time and answered count stay until they are recomputed or reset by the caller.
void Testing::clearSet(int set) {
    const int from = setOffset(set) + 1, to = setOffset(set) + setItemCount(set);
    for (int k = from; k <= to; ++k) {
        itemAnswers[k - 1] = '0';
        itemSeconds[k] = 0;
    }
    clockSeconds[set] = 0;
}

void Testing::scoreSeries() {
    // Element 0 of both arrays is the total over the series, so everything must be zeroed before
    // adding up.
    seriesScore.fill(0);
    seriesTime.fill(0);
    const int s = variant_->seriesCount();
    for (int i = 1; i <= s; ++i) {
        for (int k = kItemsPerSeries * (i - 1) + 1; k <= kItemsPerSeries * i; ++k) {
            seriesTime[i] += itemSeconds[k];
            const char a = itemAnswers.at(k - 1);
            if (IsAnswerChar(a) && a == answerKey_.at(k - 1)) ++seriesScore[i];
        }
        seriesTime[0] += seriesTime[i];
        seriesScore[0] += seriesScore[i];
    }
    // The total is the larger of the summed item seconds and the clock, then cut to the limit.
    // With items adding up to 1750, a clock of 1805 and a limit of 30 minutes, it becomes 1800.
    // The series times are not adjusted, so they need not add up to it.
    seriesTime[0] = std::max(seriesTime[0], clockSeconds[0]);
    const int lmt = cond.tmLmt[0];
    if (lmt > 0 && seriesTime[0] > lmt * 60) seriesTime[0] = lmt * 60;
}

// Takes set 1 or 2 only, as the limit is looked up at set - 1. The sums in element 3 are renewed
// on each call from whatever the other set holds at that moment.
void Testing::scoreSet(int set) {
    setScore[set] = 0;
    setTime[set] = 0;
    const int from = setOffset(set) + 1, to = setOffset(set) + setItemCount(set);
    for (int k = from; k <= to; ++k) {
        setTime[set] += itemSeconds[k];
        const char a = itemAnswers.at(k - 1);
        if (IsAnswerChar(a) && a == answerKey_.at(k - 1)) ++setScore[set];
    }
    setTime[set] = std::max(setTime[set], clockSeconds[set]);
    const int lmt = cond.tmLmt[set - 1];
    if (lmt > 0 && setTime[set] > lmt * 60) setTime[set] = lmt * 60;
    setScore[3] = setScore[1] + setScore[2];
    setTime[3] = setTime[1] + setTime[2];
}

// Sets the clock to the full limit, so that the next scoring brings the total to exactly that
// limit and the sitting counts as complete even with items unanswered. It must therefore come
// before scoring; with no limit it does nothing.
void Testing::markTimeUsedUp() {
    const int lmt = limitMinutes();
    if (lmt <= 0) return;
    clockSeconds[twoSets() ? curSet : 0] = lmt * 60;
}

// Relies on setAnswered and setTime being current: complete refreshes the counts through
// fillAnswers, but the time comes from scoreSet.
bool Testing::setComplete(int set) const {
    const int lmt = cond.tmLmt[set - 1];
    return setAnswered[set] == setItemCount(set) || (lmt > 0 && setTime[set] >= lmt * 60);
}

void Testing::loadConditions(const RowImage* row) {
    if (row) {
        optns = row->optns;
        if (twoSets()) {
            // Two limits share one field, the first set's in the upper 16 bits: 30 and 40 minutes
            // are 30 * 65536 + 40 = 1966120. tmLmtField packs them the same way.
            cond.tmLmt[0] = (row->tmLmt >> 16) & 0xFFFF;
            cond.tmLmt[1] = row->tmLmt & 0xFFFF;
            setAnswered[1] = (row->summ >> 8) & 0xFF;
            setAnswered[2] = row->summ & 0xFF;
        } else {
            cond.tmLmt[0] = qint16(row->tmLmt);
        }
    } else {
        // Without a row the default options apply, with no time limit and nothing answered.
        optns = kDefaultOptns;
        cond.tmLmt = {0, 0};
        answeredCount = 0;
        setAnswered = {0, 0, 0};
    }
    unpackOptns(optns, cond, twoSets());
    cond.tmLmtIndex[0] = timeLimitIndex(cond.tmLmt[0]);
    cond.tmLmtIndex[1] = timeLimitIndex(cond.tmLmt[1]);
}

int Testing::tmLmtField() const {
    return twoSets() ? (cond.tmLmt[0] << 16) + cond.tmLmt[1] : cond.tmLmt[0];
}

void Testing::readRow(const RowImage& row) {
    loadConditions(&row);
    // Reset first, so that positions beyond a short stored string, or holding a character that is
    // not an answer, count as unanswered.
    itemAnswers.fill('0');
    for (int k = 0; k < itemCount() && k < row.resp.size(); ++k)
        if (IsAnswerChar(row.resp.at(k))) itemAnswers[k] = row.resp.at(k);
    setTmRspnBytes(row.tmRspn);
    if (twoSets()) {
        setScore[1] = (row.rslt >> 8) & 0xFF;
        setScore[2] = row.rslt & 0xFF;
        setScore[3] = setScore[1] + setScore[2];
        setTime[1] = (row.time >> 16) & 0xFFFF;
        setTime[2] = row.time & 0xFFFF;
        setTime[3] = setTime[1] + setTime[2];
        // The stored times also go into the clock, so scoring again cannot give less than the
        // stored time when the item seconds add up to less, unless the limit cuts it.
        clockSeconds = {0, setTime[1], setTime[2]};
        // Counted afresh from the answers, replacing the counts loadConditions took from summ.
        setAnswered[1] = countAnswered(1, 12);
        setAnswered[2] = countAnswered(13, 48);
        answeredCount = setAnswered[curSet];
    } else {
        // The row holds only the totals; the scores and times of the separate series stay 0 until
        // scoreSeries runs.
        seriesScore.fill(0);
        seriesTime.fill(0);
        seriesScore[0] = row.rslt;
        seriesTime[0] = row.time;
        clockSeconds = {row.time, 0, 0};
        answeredCount = countAnswered(1, itemCount());
    }
}

// Copies scores and times as they stand, so scoring must be done first; only the answered counts
// are renewed here. The options come from optns, not from cond, so a change made in cond alone
// does not reach the row.
void Testing::fillAnswers(RowImage& row) {
    row.resp = itemAnswers;
    row.tmRspn = tmRspnBytes();
    row.tmLmt = tmLmtField();
    if (twoSets()) {
        setAnswered[1] = countAnswered(1, 12);
        setAnswered[2] = countAnswered(13, 48);
        answeredCount = setAnswered[curSet];
        // One byte per set, the first set's higher: 12 and 30 answered give 12 * 256 + 30 = 3102.
        // rslt is packed likewise.
        row.summ = setAnswered[1] * 256 + setAnswered[2];
        row.rslt = setScore[1] * 256 + setScore[2];
        // The first time is held to 15 bits so that the shifted value stays positive in a 32-bit
        // int; the second may use all 16 lower bits.
        row.time = (std::clamp(setTime[1], 0, 0x7FFF) << 16) + std::clamp(setTime[2], 0, 0xFFFF);
        // The conditions go with the row once the second set has been tested.
        row.optnsDue = curSet == 2;
        if (row.optnsDue) row.optns = optns;
    } else {
        answeredCount = countAnswered(1, itemCount());
        row.summ = answeredCount;
        row.rslt = seriesScore[0];
        // A 16-bit field: more than nine hours untimed are kept as the largest value.
        row.time = std::clamp(seriesTime[0], 0, 0x7FFF);
        row.optns = optns;
        row.optnsDue = true;
    }
}

// The row is complete when everything is answered or the time limit is reached, with both sets
// required where there are two. The scales are filled last because they copy the finished scores
// and times.
bool Testing::complete(RowImage& row) {
    if (twoSets()) {
        fillAnswers(row);
        row.cmplt = setComplete(1) && setComplete(2);
    } else {
        scoreSeries();
        fillAnswers(row);
        const int lmt = cond.tmLmt[0];
        row.cmplt = answeredCount == itemCount() || (lmt > 0 && seriesTime[0] >= lmt * 60);
    }
    fillScales();
    row.scales = scalesBytes();
    return row.cmplt;
}

void Testing::fillScales() {
    scalesBuf.fill(0);
    if (twoSets()) {
        scalesBuf[1] = qint16(setScore[1]);
        scalesBuf[2] = qint16(setScore[2]);
        scalesBuf[3] = qint16(setScore[3]);
        scalesBuf[4] = qint16(setTime[1]);
        scalesBuf[5] = qint16(setTime[2]);
        scalesBuf[6] = qint16(setTime[3]);
        return;
    }
    // Word 0 stays 0. Scores come first, then their total, then times and their total: five series
    // use words 1 to 5, 6, 7 to 11 and 12, while three use 1 to 3, 4, 5 to 7 and 8.
    const int s = variant_->seriesCount();
    for (int i = 1; i <= s; ++i) {
        scalesBuf[i] = qint16(seriesScore[i]);
        scalesBuf[s + 1 + i] = qint16(seriesTime[i]);  // low 16 bits
    }
    scalesBuf[s + 1] = qint16(seriesScore[0]);
    scalesBuf[2 * s + 2] = qint16(seriesTime[0]);
}

// The row starts with no answers or seconds whether or not clear is set; clear decides only
// whether the sitting's own are wiped too. The current options and limits carry over.
RowImage Testing::newRow(bool clear) {
    if (clear) {
        if (twoSets()) {
            clearSet(1);
            clearSet(2);
            setAnswered = {0, 0, 0};
            answeredCount = 0;
        } else {
            clearAnswers();
        }
    }
    scalesBuf.fill(0);
    RowImage row;
    row.resp = QByteArray(itemCount(), '0');
    row.optns = optns;
    row.tmLmt = tmLmtField();
    row.scales = QByteArray(kScalesWords * 2, '\0');
    row.tmRspn = QByteArray(kSecondsWords * 2, '\0');
    return row;
}

QByteArray Testing::tmRspnBytes() const { return wordsToBytes(itemSeconds.data(), kSecondsWords); }

void Testing::setTmRspnBytes(const QByteArray& b) {
    bytesToWords(b, itemSeconds.data(), kSecondsWords);
    // Word 0 belongs to no item, and words past the last item are dropped so that stray stored
    // values do not remain.
    itemSeconds[0] = 0;
    for (int k = itemCount() + 1; k < kSecondsWords; ++k) itemSeconds[k] = 0;
}

QByteArray Testing::scalesBytes() const { return wordsToBytes(scalesBuf.data(), kScalesWords); }

// Pieces count from 1, left to right and top row first: the first piece of the lower row is 4 with
// three columns and 5 with four. A point in a gap or outside gives 0.
int PieceLayout::pieceAt(QPoint p) const {
    const int x = p.x() - origin.x(), y = p.y() - origin.y();
    int col = -1, row = -1;
    for (int c = 0; c < columns && col < 0; ++c)
        if (x >= colOffsets[c] && x <= colOffsets[c] + kPieceWidth - 1) col = c;
    for (int r = 0; r < 2 && row < 0; ++r)
        if (y >= rowOffsets[r] && y <= rowOffsets[r] + kPieceHeight - 1) row = r;
    if (col < 0 || row < 0) return 0;
    return row * columns + col + 1;
}

// Takes a piece number from 1, not the 0 that pieceAt returns for a miss. Only marks in the lower
// row get the sideways correction.
QPoint PieceLayout::markTopLeft(int piece) const {
    const int row = (piece - 1) / columns, col = (piece - 1) % columns;
    return {markX[col] + (row == 1 ? bottomShift[col] : 0), markY[row]};
}

QPoint PieceLayout::pieceTopLeft(int piece) const {
    const int row = (piece - 1) / columns, col = (piece - 1) % columns;
    return origin + QPoint(colOffsets[col], rowOffsets[row]);
}

PieceLayout pieceLayout(const Variant& v, int item) {
    // Six pieces are shown for every item of a 36-item form and for items 1 to 24 of a 60-item
    // form; the rest, and forms with two sets, show eight.
    const bool six = !v.twoSets && (v.itemCount == 36 || item <= 24);
    PieceLayout l;
    l.rowOffsets = {0, 106};
    l.markY = {278, 384};
    if (six) {
        l.columns = 3;
        l.origin = {44, 306};
        l.colOffsets = {0, 141, 282, 0};
        l.markX = {79, 220, 361, 0};
        l.hole = {278, 139};
    } else {
        l.columns = 4;
        l.origin = {10, 306};
        l.colOffsets = {0, 121, 242, 363};
        l.markX = {46, 168, 289, 410};
        if (v.twoSets) {
            l.hole = {294, 154};
        } else {
            l.hole = {288, 148};
            l.bottomShift = {0, 3, 1, -2};
        }
    }
    return l;
}

QString itemLabel(const Variant& v, int item) {
    // Numbering restarts in the second set, so item 13 is labelled 1.
    if (v.twoSets) return QString::number(item > 12 ? item - 12 : item);
    return v.seriesNames.value((item - 1) / kItemsPerSeries) +
           QString::number((item - 1) % kItemsPerSeries + 1);
}

QString AgeText(int months) {
    const int y = months / 12, m = months % 12;
    const int last = y % 10;
    const QString word = last == 1                ? QStringLiteral(" год")
                         : last >= 2 && last <= 4 ? QStringLiteral(" года")
                                                  : QStringLiteral(" лет");
    return QString::number(y) + word + QLatin1Char(' ') + QString::number(m) +
           QStringLiteral(" мес");
}

int roundTicks(int ticks) {
    int q = ticks / 10;
    const int r = ticks % 10;
    // Rounds tenths to the nearest whole, with a half going to the even neighbour: 25 gives 2, 35
    // gives 4 and 26 gives 3.
    if (r > 5 || (r == 5 && (q & 1))) ++q;
    return q;
}

QString clockText(int seconds, bool negativeAsZero) {
    if (negativeAsZero && seconds < 0) seconds = 0;
    const auto two = [](int v) { return QString::number(v).rightJustified(2, '0'); };
    // 3725 seconds gives " 01:02:05 ", with a space at each end. The hours wrap at 60, so they
    // never need a third digit.
    return " " + two((seconds / 3600) % 60) + ":" + two((seconds / 60) % 60) + ":" +
           two(seconds % 60) + " ";
}

}  // namespace matrices
