#pragma once
// The type result in the main window: the type, temperament, preference and function labels,
// and the pages "Интерпретация" (the type table) and "Шкалы" (the strength chart). Choosing a
// preference in the chart or in the score grid selects it; choosing it again, or clicking a
// label or a part of the type table, asks for its interpretation topic.

#include <QWidget>
#include <array>

#include "DunvaleScoring.h"

class QLabel;
class QTabWidget;
class QToolButton;

namespace dunvale {

class StrengthChart;
class TypeTablePicture;

class DunvaleDisplay : public QWidget {
    Q_OBJECT
public:
    explicit DunvaleDisplay(QWidget* parent = nullptr);

    // The labels of the results panel, placed by the main window.
    QWidget* Panel5 = nullptr;
    QLabel* lblType = nullptr;
    QLabel* lblTemp = nullptr;
    std::array<QLabel*, 4> lblDich{};  // lblEI, lblSN, lblTF, lblJP
    QLabel* lblFF = nullptr;
    QLabel* lblFirstF = nullptr;
    QLabel* lblSF = nullptr;
    QLabel* lblSecondF = nullptr;

    QTabWidget* PgIntFact = nullptr;
    TypeTablePicture* ImgType = nullptr;
    StrengthChart* Chart1 = nullptr;

    // Shows a result (a pole total of 0 shows no type).
    void setScores(const PoleScores& scores);
    const PoleScores& scores() const { return scores_; }
    const TypeResult& type() const { return type_; }
    bool hasType() const { return type_.valid(); }

    // The preference chosen in the grid's column c (a pole index); the grid's own column moves
    // are reported with fromUser false and never open a topic.
    void gridColumnSelected(int column, bool fromUser = true);
    void barClicked(int bar);
    // The dichotomy selected (0 EI .. 3 JP), -1 for none.
    int selectedDichotomy() const;

signals:
    // An interpretation topic of the help file MyBrCONTENT.
    void topicRequested(int context);
    // A help button of the pages: the test help at context 10.
    void helpRequested(int context);
    // The grid should show the column of a pole.
    void gridColumnWanted(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void select(int dichotomy);

    PoleScores scores_{};
    TypeResult type_;
};

}  // namespace dunvale
