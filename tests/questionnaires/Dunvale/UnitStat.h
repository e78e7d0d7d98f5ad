#pragma once
// The pole statistics of the current result: per pole its score, the difference and strength
// of each preference on its winner's row, the largest reachable scores of both weight sets and
// the number of items behind each pole.

#include <QDialog>

#include "DunvaleScoring.h"

class QPushButton;
class QTableWidget;

namespace dunvale {

class TFormStat : public QDialog {
    Q_OBJECT
public:
    // weightSet (1 or 2) measures the strengths: the one of the subject's own sex.
    TFormStat(const PoleScores& scores, int weightSet, QWidget* owner);

    QTableWidget* GridStat = nullptr;
    QPushButton* btnExit = nullptr;
    QPushButton* btnHelp = nullptr;
};

}  // namespace dunvale
