/*
 * Shows the pole statistics as a read-only grid in a dialog of fixed size. The constructor does
 * all the work: poleStatRows turns the scores and weight set into rows of text, the grid is filled
 * and measured, and its size is then frozen so that the whole table shows without scroll bars. The
 * two buttons are wired last; the exit button closes the dialog with accept.
 */
#include "UnitStat.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "DunvaleText.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace dunvale {

TFormStat::TFormStat(const PoleScores& scores, int weightSet, QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("Статистика"));
    setAccessibleName(windowTitle());

    const QVector<StatRow> rows = poleStatRows(scores, weightSet);
    GridStat = new QTableWidget(int(rows.size()), 6, this);
    GridStat->setObjectName(QStringLiteral("GridStat"));
    GridStat->setAccessibleName(QStringLiteral("Статистика"));
    GridStat->horizontalHeader()->hide();
    GridStat->verticalHeader()->hide();
    GridStat->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridStat->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridStat->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    GridStat->setStyleSheet(QStringLiteral(
        "QTableWidget { background: teal; color: silver; gridline-color: #004040; }"));
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(9);
    f.setBold(true);
    GridStat->setFont(f);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 6; ++c) {
            // Six columns are read from each row. The grid takes ownership of the item through
            // setItem.
            auto* item = new QTableWidgetItem(rows[r][c]);
            // The numbers are padded for a right edge, so they stand right in their cells.
            item->setTextAlignment(Qt::AlignVCenter | (c == 0 || r == 0 ? Qt::AlignLeft : Qt::AlignRight));
            GridStat->setItem(r, c, item);
        }
    // The widths of the form, widened where a caption or value would be cut.
    const int widths[6] = {120, 45, 59, 99, 64, 108};
    GridStat->resizeColumnsToContents();
    int total = 2 * GridStat->frameWidth();
    for (int c = 0; c < 6; ++c) {
        // The content width was measured just before and serves as a lower bound with 8 pixels to
        // spare: a content width of 50 in the second column gives max(45, 58) = 58, while 30
        // leaves the form's 45. The total adds up the width read back from the grid.
        GridStat->setColumnWidth(c, std::max(widths[c], GridStat->columnWidth(c) + 8));
        total += GridStat->columnWidth(c);
    }
    // Row heights come after the final column widths, because wrapped text can need another height
    // at another width.
    GridStat->resizeRowsToContents();
    int height = 2 * GridStat->frameWidth();
    for (int r = 0; r < rows.size(); ++r) height += GridStat->rowHeight(r);
    // With both scroll bars off, a cell outside this size could not be reached, so the sums
    // include the frame on both sides.
    GridStat->setFixedSize(total, height);

    btnExit = UnitC0mm0n::makeButton(this, "btnExit", QStringLiteral("Выход"));
    btnHelp = UnitC0mm0n::makeButton(this, "btnHelp", QStringLiteral("Помощь"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnHelp);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GridStat, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        UnitC0mm0n::ShowHelpTopic(kNoTest, UnitC0mm0n::ProgramDir, 15);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
}

}  // namespace dunvale
