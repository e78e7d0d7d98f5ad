/*
 * Derives what the review of a testing displays: answer kinds, time bars, pie counts, footer text
 * and scroll position. The bars and the pie counts both take each answer's kind from ItemStatus,
 * so they agree. The testing is passed as const and no state is kept between calls.
 */
#include "ReviewLogic.h"

#include "text/Format.h"

namespace matrices {

namespace {

// "N мин  " when at least a minute, then the seconds with the given word.
QString minutes(int seconds, const QString& secondsFormat) {
    QString s;
    if (seconds >= 60) s = QString::number(seconds / 60) + QStringLiteral("мин  ");
    return s + text::format(secondsFormat, {seconds % 60});
}

}  // namespace

// Items count from 1 but the answers and the key are indexed from 0, so item must be at least 1.
char ItemStatus(const Testing& t, int item) {
    const char a = t.itemAnswers.at(item - 1);
    if (!IsAnswerChar(a)) return '0';
    return a == t.answerKey().at(item - 1) ? '2' : '1';
}

ReviewBars FillReviewBars(const Testing& t, bool ordered) {
    ReviewBars b;
    const int n = t.itemCount();
    int largest = 0;
    for (int p = 1; p <= n; ++p) {
        b.order << p;
        b.seconds << t.itemSeconds[p];
        largest = std::max(largest, int(t.itemSeconds[p]));
    }
    b.enabled = largest > 0;
    if (b.enabled && ordered) {
        for (int p = 0; p < n; ++p) {
            int q = p;
            // Strict comparison keeps the first of equal times: seconds 5 9 5 9 become 9 9 5 5
            // with order 2 4 3 1.
            for (int r = p + 1; r < n; ++r)
                if (b.seconds[r] > b.seconds[q]) q = r;
            std::swap(b.seconds[p], b.seconds[q]);
            std::swap(b.order[p], b.order[q]);
        }
    }
    // Looked up through order after the sort, so each status follows its item.
    for (int p = 0; p < n; ++p) b.status << ItemStatus(t, b.order[p]);
    return b;
}

std::array<int, 3> ReviewCounts(const Testing& t) {
    std::array<int, 3> c{};
    for (int k = 1; k <= t.itemCount(); ++k) {
        const char s = ItemStatus(t, k);
        ++c[s == '1' ? 0 : s == '2' ? 1 : 2];
    }
    return c;
}

QString ReviewFooter(const Testing& t) {
    if (t.twoSets()) {
        // The advanced form writes "cek" in Latin letters.
        const QString cek = QStringLiteral("%d cek");
        return text::format(QStringLiteral("Балл:  %d (%d, %d)"),
                            {t.setScore[3], t.setScore[1], t.setScore[2]}) +
               QStringLiteral("\r\nВремя теста:  ") + minutes(t.setTime[3], cek) +
               QStringLiteral("\r\n(") + minutes(t.setTime[1], QStringLiteral("%d cek, ")) +
               minutes(t.setTime[2], QStringLiteral("%d cek)"));
    }
    const auto& s = t.seriesScore;
    return text::format(QStringLiteral("Балл:  %d (%d, %d, %d, %d, %d)"),
                        {s[0], s[1], s[2], s[3], s[4], s[5]}) +
           QStringLiteral("\r\nВремя теста:  ") + minutes(t.seriesTime[0], QStringLiteral("%dсек"));
}

// A bar beyond the page becomes its last, one before it the first: with 12 per page, bar 13 from 0
// gives 1, bar 3 from 10 gives 2.
int ScrollToBar(int bar, int firstBar, int perPage) {
    if (bar > firstBar + perPage) return bar - perPage;
    if (bar <= firstBar) return bar - 1;
    return firstBar;
}

}  // namespace matrices
