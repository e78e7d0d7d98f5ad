#pragma once
// What the type indicator shows and writes about a result, as text and numbers: the caption of
// each preference and its signed strength bar, the interpretation topic behind each part of
// the display, the pole statistics table, the lines of the result text file, the answers of
// an export row and the questionnaire copy. QtCore only; the windows put these on screen.

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <array>

#include "DunvaleScoring.h"

namespace dunvale {

// ---- Preferences --------------------------------------------------------------------------------

// The caption of dichotomy d (0 EI .. 3 JP): a blank, the winning pole's name, ": " and the
// difference of the two scores (a tie names the second pole with 0).
QString dichotomyLabel(const PoleScores& scores, int d);
// The bar of dichotomy d: -100 × difference / the winner's largest score in weight set 1, so
// a bar to the left means E, S, T or J and its length is the strength.
double strengthBar(const PoleScores& scores, int d);

// The option of an item that a single-character output shows: the first chosen one (1..3),
// the one the scoring counts first; 0 when the item is unanswered.
int firstChosenOption(quint32 word);

// ---- Interpretation topics of the help file MyBrCONTENT ------------------------------------------

inline constexpr int kTopicTypeTable = 27;
inline constexpr int kTopicFunctions = 28;
inline int poleTopic(int pole) { return pole + 2; }
inline int dichotomyTopic(int d) { return 10 + d; }
inline int temperamentTopic(int temperament) { return 16 + temperament; }
inline int typeTopic(int type) { return 29 + type; }

// A second click on a selected bar of dichotomy d opens the pole with more points, the first
// pole on equal points.
int selectedBarTopic(const PoleScores& scores, int d);
// The grid column (pole index) of the winning pole of dichotomy d: the second pole when the
// bar is 0 or to the right.
int winnerColumn(const PoleScores& scores, int d);

// The type-table picture: a square of side w, the 4 × 4 cells of 48 pixels from (16, 16) in
// TypeTable layout (rows IJ, IP, EP, EJ; columns ST, SF, NF, NT), the pole letters in the
// margins. The topic of a press at (x, y): a cell's type, a corner the table as a whole, a
// margin the pole written there.
int typeTablePressTopic(int x, int y, int w);
inline constexpr int kTypeCell = 48;
inline constexpr int kTypeTableMargin = 16;

// ---- Pole statistics ---------------------------------------------------------------------------

// The table of the statistics window: a header row and one row per pole (E .. P) of six
// cells: name, score, difference and strength on the winning pole's row, the largest scores
// of both weight sets and the number of items. Without a type (pole total 0) the scores,
// differences and strengths are empty. weightSet (1 or 2) measures the strength.
using StatRow = std::array<QString, 6>;
QVector<StatRow> poleStatRows(const PoleScores& scores, int weightSet);
// The weight set of a subject's sex: 2 for a woman, else 1.
int weightSetOfSex(const QString& sex);
// 100 × diff / max to one decimal, decided on integers so a half is never lost to binary
// fractions: "19.2".
QString strengthText(int diff, int max);

// ---- Text files ---------------------------------------------------------------------------------

// The result text's type lines: type, temperament, dominant and auxiliary function, an empty
// line and one line per dichotomy with both scores.
QStringList resultTypeLines(const PoleScores& scores);

// The 94 answers of an export row: per item "~" and '1', '2' or '3' (the first chosen
// option), or a blank when unanswered.
QByteArray exportAnswerFields(const Answers& answers);

// One record of the item table for the questionnaire copy.
struct QstnRecord {
    QString heading;  // field0
    QString question, option1, option2, option3;
};
QStringList QstnCopyLines(const QVector<QstnRecord>& records);

}  // namespace dunvale
