/*
 * Applies the choice rules of a page directly to the caller's Answers array and keeps no state of
 * its own. A page number is split into pass and topic, and slotOf turns these into the index of
 * each of the page's slots, where 0 means empty. TickStatement does the writing; the other
 * functions only read what they are given.
 */
#include "SaxtelPages.h"

namespace saxtel {

namespace {

int slotOf(int page, int j) { return SlotIndex(PagePass(page), PageTopic(page), j); }

}  // namespace

bool PageHolds(const Answers& answers, int page, int statement) {
    for (int j = 1; j <= kSlotsPerPage; ++j)
        if (answers[slotOf(page, j)] == statement) return true;
    return false;
}

QVector<int> PageChoices(const Answers& answers, int page) {
    QVector<int> v;
    for (int j = 1; j <= kSlotsPerPage; ++j)
        if (answers[slotOf(page, j)] > 0) v << answers[slotOf(page, j)];
    return v;
}

TickOutcome TickStatement(Answers& answers, int page, int statement, bool on) {
    const int n = TopicStatements(PageTopic(page));
    // Clearing reports Changed even if the statement was not on the page.
    if (!on) {
        for (int j = 1; j <= kSlotsPerPage; ++j)
            if (answers[slotOf(page, j)] == statement) answers[slotOf(page, j)] = 0;
        return TickOutcome::Changed;
    }
    if (PageHolds(answers, page, statement)) return TickOutcome::Changed;
    if (statement == n) {
        for (int j = 1; j <= kSlotsPerPage; ++j) answers[slotOf(page, j)] = 0;
        answers[slotOf(page, 1)] = quint8(statement);
        return TickOutcome::Changed;
    }
    int free = 0;
    // Running downwards leaves the lowest empty slot in free: slots {4, 0, 0} give 2.
    for (int j = kSlotsPerPage; j >= 1; --j)
        if (answers[slotOf(page, j)] == 0) free = j;
    if (free == 0) return TickOutcome::Refused;
    // The exclusive statement gives way; the new choice takes the slot found free before.
    for (int j = 1; j <= kSlotsPerPage; ++j)
        if (answers[slotOf(page, j)] == n) answers[slotOf(page, j)] = 0;
    answers[slotOf(page, free)] = quint8(statement);
    return TickOutcome::Changed;
}

int StartPage(const Answers& answers, bool testing) {
    if (!testing) return 1;
    for (int page = 1; page <= kPages; ++page)
        if (!PageAnswered(answers, page)) return AnsweredPages(answers) == 0 ? 1 : page;
    return 1;
}

int FirstColumnLength(const QVector<int>& heights) {
    const int n = int(heights.size());
    if (n < 2) return n;
    QVector<int> h(n + 1, 0);
    for (int k = 1; k <= n; ++k) h[k] = h[k - 1] + heights[k - 1];
    // Heights 20, 20, 20, 100, 20 add up to 180. At i = 4 the running height is 160 and 180 < 320,
    // so i drops; at i = 3 it is 60 and 180 < 120 fails, which gives 4.
    int i = n - 1;
    while (i > 1 && h[n] < 2 * h[i]) --i;
    return i + 1;
}

}  // namespace saxtel
