#pragma once
// What the results panel and the status check say about a subject's testings of one test.

#include <QString>

namespace shell {

// The answered count shown for a row: Summ, except for the two-series test 10 whose Summ holds
// the two series' counts in its low and high byte.
int answeredCount(int noTest, int summ);

// The panel's text for the row at position pos of count rows.
QString testInfoText(int pos, int count, int answered);
inline constexpr const char* kNoTestingsText = "Иссл. не проводились";
// The panel caption, with the test's name as a second line when a test is chosen.
QString resultsCaption(const QString& displayName);

// The question of the manual status check.
QString statusCheckQuestion(const QString& fio, const QString& displayName, bool complete,
                            bool female);
// The message when the automatic test search finds no test left to do.
QString allTestsDoneMessage(const QString& fio, bool female);

}  // namespace shell
