/*
 * Makes small named widgets for the framework's windows and keeps large lists and grids cheap to
 * show. The builders return children of the given parent, so Qt's ownership frees them.
 * SetLongEntries takes its width from WidestText, which measures only a few candidates in full.
 * RowsInView fills a grid's cells on demand: reset forgets which rows are made, and scrolling,
 * resizing or showing the grid then makes the rows that have come into view.
 */
#include "framework/windows/FormWidgets.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QListView>
#include <QStringListModel>
#include <QStyleOptionComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QScrollBar>
#include <QTableWidget>
#include <algorithm>
#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>

#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace UnitC0mm0n {

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // Captions may be padded with spaces for looks; the accessible name drops them.
    b->setAccessibleName(caption.trimmed());
    return b;
}

// The group is handed back through the reference and belongs to the box. Button ids are the item
// indexes, so the group's checked id is the chosen item, or -1 while nothing is chosen, as at the
// start.
QGroupBox* makeRadioGroup(QWidget* parent, const char* name, const QString& title,
                          const QStringList& items, int columns, QButtonGroup*& group) {
    auto* box = new QGroupBox(title, parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setAccessibleName(title.trimmed());
    group = new QButtonGroup(box);
    auto* grid = new QGridLayout(box);
    // Rounds up so that all items fit: 7 items in 3 columns give (7 + 2) / 3 = 3 rows, and item 4
    // goes to row 1, column 1. columns must not be 0.
    const int rows = (static_cast<int>(items.size()) + columns - 1) / columns;
    for (int i = 0; i < items.size(); ++i) {
        auto* r = new QRadioButton(items[i], box);
        r->setObjectName(QString::fromLatin1(name) + QString::number(i));
        r->setAccessibleName(items[i].trimmed());
        group->addButton(r, i);
        grid->addWidget(r, i % rows, i / rows);
    }
    return box;
}

QLabel* TitleBar(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setAutoFillBackground(true);
    l->setStyleSheet(
        QStringLiteral("background: navy; color: white; font-weight: bold; padding: 3px;"));
    return l;
}

QToolButton* ToolButton(const QString& text, const QString& hint, QWidget* parent,
                        const QString& name) {
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setToolTip(hint);
    // The text is often a bare symbol, so the hint is the better name to read out; the text serves
    // when there is no hint.
    b->setAccessibleName(hint.isEmpty() ? text : hint);
    b->setObjectName(name);
    b->setAutoRaise(true);
    return b;
}

QFrame* MainPanel(QWidget* parent, const QString& name) {
    auto* f = new QFrame(parent);
    f->setObjectName(name);
    f->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // Without this the frame would not paint the Window colour set below, and its parent's
    // background would show through.
    f->setAutoFillBackground(true);
    // The panels take the program's panel colour over the black background around them.
    QPalette p = f->palette();
    p.setColor(QPalette::Window, ToQColor(SetPanelColor()));
    p.setColor(QPalette::WindowText, Qt::black);
    f->setPalette(p);
    return f;
}

QLabel* CaptionLabel(const QString& text, QWidget* parent) {
    auto* l = new QLabel(text, parent);
    l->setStyleSheet(QStringLiteral("color: navy;"));
    return l;
}

// Replaces all entries of the combo. The order of steps matters: the size policy comes before the
// model, and the current index is cleared after it.
void SetLongEntries(QComboBox* combo, const QStringList& entries) {
    // Sized before the list goes in: the combo's own sizing would measure every entry.
    combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    auto* model = new QStringListModel(entries, combo);
    combo->setModel(model);  // the combo deletes the model it made itself
    // Setting a model makes its first entry current, so this has to follow setModel.
    combo->setCurrentIndex(-1);
    // The popup list then takes one row's size for all rows instead of measuring each entry.
    if (auto* view = qobject_cast<QListView*>(combo->view())) view->setUniformItemSizes(true);
    const QFontMetrics metrics = combo->fontMetrics();
    const int widest = WidestText(metrics, int(entries.size()), [&](int i) { return entries[i]; });
    QStyleOptionComboBox option;
    option.initFrom(combo);
    const QSize contents(widest, std::max(metrics.height(), 14));
    // The style adds the frame and the arrow to the text's width; only the width of the result is
    // used.
    combo->setMinimumWidth(combo->style()->sizeFromContents(QStyle::CT_ComboBox, &option, contents, combo).width());
}

// Each distinct character is measured once and kept in a hash, so 3000 names cost a few dozen
// character measurements plus at most 32 whole texts. text is called a second time for the texts
// measured whole and must return the same string again.
int WidestText(const QFontMetrics& metrics, int count, const std::function<QString(int)>& text) {
    QHash<char16_t, int> advance;
    std::vector<std::pair<int, int>> estimates;  // (estimate, index)
    estimates.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        int w = 0;
        for (QChar c : text(i)) {
            auto it = advance.find(c.unicode());
            if (it == advance.end()) it = advance.insert(c.unicode(), metrics.horizontalAdvance(c));
            w += *it;
        }
        estimates.push_back({w, i});
    }
    // The widest by estimate, measured whole: estimates that differ by kerning only are a few
    // pixels apart, so the widest text is among them.
    constexpr size_t kMeasured = 32;
    const size_t measured = std::min(kMeasured, estimates.size());
    std::nth_element(estimates.begin(), estimates.begin() + ptrdiff_t(measured) - 1, estimates.end(),
                     std::greater<>());
    int widest = 0;
    for (size_t k = 0; k < measured; ++k) widest = std::max(widest, metrics.horizontalAdvance(text(estimates[k].second)));
    return widest;
}

// The grid is the parent, so this object lives as long as the grid. The filter sits on the
// viewport because that is the widget whose height decides which rows are in view.
RowsInView::RowsInView(QTableWidget* grid, Text text) : QObject(grid), grid_(grid), text_(std::move(text)) {
    grid->viewport()->installEventFilter(this);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { fillInView(); });
}

// The grid must have its columns by now. Items from an earlier reset stay and are given new text
// when their row is made again; with 5000 rows, 0 to 255 are made here and then those in view.
void RowsInView::reset(int rows) {
    made_.fill(false, rows);
    grid_->setRowCount(rows);
    fill(0, std::min(rows, kAtOnce));
    fillInView();
}

bool RowsInView::eventFilter(QObject*, QEvent* e) {
    if (e->type() == QEvent::Resize || e->type() == QEvent::Show) fillInView();
    // False lets the viewport handle the event as usual.
    return false;
}

void RowsInView::fillInView() {
    const int rows = int(made_.size());
    if (rows == 0) return;
    const int top = std::max(0, grid_->rowAt(0));
    // rowAt gives -1 below the last row, and then everything from top on is made. With rows 30
    // pixels high, a viewport of 200 and no scrolling, it gives row 6, so rows 0 to 6 are made.
    const int bottom = grid_->rowAt(grid_->viewport()->height());
    fill(top, bottom < 0 ? rows : bottom + 1);
}

// Makes the rows from from up to, but not including, to; rows already made are skipped, so
// overlapping calls cost little.
void RowsInView::fill(int from, int to) {
    const int columns = grid_->columnCount();
    for (int r = from; r < std::min(to, int(made_.size())); ++r) {
        if (made_.testBit(r)) continue;
        // Marked before its cells are set, so a nested call caused by a change to the grid passes
        // over this row.
        made_.setBit(r);
        for (int c = 0; c < columns; ++c) {
            QTableWidgetItem* item = grid_->item(r, c);
            if (item)
                item->setText(text_(r, c));
            else
                grid_->setItem(r, c, new QTableWidgetItem(text_(r, c)));
        }
    }
}

}  // namespace UnitC0mm0n
