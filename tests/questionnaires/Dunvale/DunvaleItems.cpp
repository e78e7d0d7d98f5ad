/*
 * Supplies the texts of the four parts and moves the subject through the items. ItemNavigator
 * writes straight into the caller's answers and keeps its own count of answered items in step, so
 * marks should change only through select and clear while it is in use. Moves to another item go
 * through show, which also sets the focus.
 */
#include "DunvaleItems.h"

#include "DunvaleText.h"

namespace dunvale {

int partOfItem(int item) { return item <= 28 ? 0 : item <= 52 ? 1 : item <= 73 ? 2 : 3; }

QString partHeading(int part) {
    static const char* const numbers[] = {"I", "II", "III", "IV"};
    return QStringLiteral("Часть ") + QLatin1String(numbers[qBound(0, part, 3)]);
}

QString partInstruction(int part) {
    // Parts 0 and 2 ask questions, parts 1 and 3 offer word pairs.
    return part % 2 == 0
               ? QStringLiteral("Какой из вариантов наиболее подходит для ответа на вопрос:\r\n"
                                "Что Вы обычно чувствуете и как себя ведёте в следующих "
                                "ситуациях?")
               : QStringLiteral("Какое слово из пары Вам нравится больше?");
}

QString partActionLine(int part) {
    return part % 2 == 0 ? QStringLiteral("Поставьте \"Х\" в соотвествующем квадрате")
                         : QStringLiteral("Главное - значения слов,\r\nа не то, как они "
                                          "выглядят или звучат");
}

// The answers are held by reference and must outlive the navigator. They are counted just once,
// here.
ItemNavigator::ItemNavigator(Answers& answers, bool testing)
    : answers_(answers), testing_(testing), answered_(countAnswered(answers)) {}

void ItemNavigator::start() {
    int first = 1;
    if (testing_ && answered_ > 0)
        for (int n = 1; n <= kItemCount; ++n)
            if (!isAnswered(answers_[n - 1])) {
                first = n;
                break;
            }
    show(first);
}

void ItemNavigator::show(int item) {
    item_ = qBound(1, item, kItemCount);
    const int chosen = firstChosenOption(answers_[item_ - 1]);
    focus_ = chosen > 0 ? chosen : 1;
}

void ItemNavigator::select(int option) {
    if (!testing_ || option < 1 || option > optionCount(item_)) return;
    focus_ = option;
    quint32& word = answers_[item_ - 1];
    if (optionChosen(word, option)) {
        nextUnanswered();
        return;
    }
    const bool was = isAnswered(word);
    // Clearing the low three bits removes an earlier choice and leaves the higher bits as they
    // were.
    word = (word & ~7u) | optionBit(option);
    if (!was) ++answered_;
}

void ItemNavigator::clear(int option) {
    if (!testing_ || option < 1 || option > 3) return;
    quint32& word = answers_[item_ - 1];
    if (!optionChosen(word, option)) return;
    word &= ~optionBit(option);
    // The count drops only when no other mark is left on the item.
    if (!isAnswered(word)) --answered_;
}

void ItemNavigator::nextUnanswered() {
    // Stays put while the current item is unanswered, or when none is left to find.
    if (answered_ >= kItemCount || !isAnswered(answers_[item_ - 1])) return;
    // From the next item to the last, then from the first.
    for (int step = 1; step < kItemCount; ++step) {
        // Wraps past the end: from item 94, step 1 gives 94 % 94 + 1 = 1.
        const int n = (item_ - 1 + step) % kItemCount + 1;
        if (!isAnswered(answers_[n - 1])) {
            show(n);
            return;
        }
    }
}

void ItemNavigator::previousItem() {
    if (item_ > 1) show(item_ - 1);
}

void ItemNavigator::nextItem() {
    if (item_ < kItemCount) show(item_ + 1);
}

void ItemNavigator::focusBack() {
    if (focus_ > 1) --focus_;
}

void ItemNavigator::focusForward() {
    if (focus_ < optionCount(item_)) ++focus_;
}

}  // namespace dunvale
