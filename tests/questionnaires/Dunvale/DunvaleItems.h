#pragma once
// The item window's rules without the window: which item is shown, which option has the
// focus, how a choice marks, moves or clears an answer, and when the subject may leave. In
// testing mode the answers change; in viewing mode they are only shown. QtCore only.

#include "DunvaleScoring.h"

namespace dunvale {

// The part of an item (0 = part I .. 3 = part IV) and its texts.
int partOfItem(int item);
QString partHeading(int part);      // "Часть I" .. "Часть IV"
QString partInstruction(int part);  // the question the part asks
QString partActionLine(int part);   // how to answer it

class ItemNavigator {
public:
    ItemNavigator(Answers& answers, bool testing);

    bool testing() const { return testing_; }
    int item() const { return item_; }    // 1..94
    int focus() const { return focus_; }  // 1..3
    int answered() const { return answered_; }
    const Answers& answers() const { return answers_; }
    // "Выход": always when viewing, once every item is answered when testing.
    bool exitVisible() const { return !testing_ || answered_ == kItemCount; }

    // The first item: when testing with answers already given, the first unanswered one.
    void start();
    // Shows item n (1..94) with the focus on its first chosen option, or option 1.
    void show(int item);

    // Testing only. The first choice of an option marks it and stays; choosing the marked
    // option again moves on to the next unanswered item.
    void select(int option);
    // Testing only: takes the mark off a chosen option.
    void clear(int option);
    void nextUnanswered();

    // The keys: page to the previous or next item, and the focus along the options.
    void previousItem();
    void nextItem();
    void focusBack();
    void focusForward();

private:
    Answers& answers_;
    bool testing_;
    int item_ = 1;
    int focus_ = 1;
    int answered_ = 0;
};

}  // namespace dunvale
