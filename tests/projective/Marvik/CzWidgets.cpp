/*
 * Builds three kinds of child widget, each tagged with an object name and handed to its Qt parent,
 * which deletes it. Panels and labels also get a background through paintWidget, while the table
 * is stripped of headers, editing, selection and focus so that it only displays text.
 */
#include "CzWidgets.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

#include "CzColours.h"
#include "framework/core/UnitC0mm0n.h"

namespace marvik {

QFrame* panel(QWidget* parent, const char* name)
{
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setFrameShape(QFrame::StyledPanel);
    paintWidget(f, TColor(UnitC0mm0n::PanelColor));
    return f;
}

QLabel* valueLabel(QWidget* parent, const char* name, const QString& accessible)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setAccessibleName(accessible);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(90);
    paintWidget(l, 0xFFFFFF);
    return l;
}

QTableWidget* grid(QWidget* parent, const char* name, int rows, int columns, int cellWidth,
                   int cellHeight)
{
    auto* g = new QTableWidget(rows, columns, parent);
    g->setObjectName(QString::fromLatin1(name));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::NoSelection);
    g->setFocusPolicy(Qt::NoFocus);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->horizontalHeader()->setDefaultSectionSize(cellWidth);
    // Lowers the header's own minimum so that narrow cells can keep the size asked for.
    g->horizontalHeader()->setMinimumSectionSize(8);
    g->verticalHeader()->setDefaultSectionSize(cellHeight);
    g->verticalHeader()->setMinimumSectionSize(8);
    // With both scroll bars off, a cell outside this size could not be reached. Six rows and eight
    // columns of 20 by 20 give 162 by 122.
    g->setFixedSize(columns * cellWidth + 2, rows * cellHeight + 2);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // QTableWidget returns null for a cell without an item, so each one is filled here and
            // callers can set its text directly.
            auto* item = new QTableWidgetItem(QStringLiteral(" "));
            item->setTextAlignment(Qt::AlignCenter);
            g->setItem(r, c, item);
        }
    return g;
}

}  // namespace marvik
