// A grid of a whole sample made for the rows in view, and the width of a column of names.

#include "framework/windows/FormWidgets.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

namespace UnitC0mm0n {
namespace {

QString text(int r, int c) { return QStringLiteral("%1:%2").arg(r).arg(c); }

QString shown(const QTableWidget& g, int r, int c) {
    const QTableWidgetItem* item = g.item(r, c);
    return item ? item->text() : QStringLiteral("(none)");
}

// The first rows are whole at once, a row far down gets its cells only when it comes into view,
// and every cell made shows what the source says; new figures remake the rows in view.
TEST(RowsInView, MakesTheRowsInViewFromTheSource) {
    QTableWidget grid(0, 2);
    grid.resize(300, 200);
    QString suffix;
    auto* rows = new RowsInView(&grid, [&](int r, int c) { return text(r, c) + suffix; });
    constexpr int kRows = 5000;
    rows->reset(kRows);
    EXPECT_EQ(grid.rowCount(), kRows);
    for (int r : {0, 1, RowsInView::kAtOnce - 1}) EXPECT_EQ(shown(grid, r, 1), text(r, 1)) << r;
    EXPECT_EQ(grid.item(kRows - 1, 0), nullptr);
    EXPECT_EQ(rows->text(kRows - 1, 0), text(kRows - 1, 0));  // read at source all the same

    grid.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&grid));
    grid.scrollToBottom();
    QCoreApplication::processEvents();
    EXPECT_EQ(shown(grid, kRows - 1, 0), text(kRows - 1, 0));
    EXPECT_EQ(grid.item(kRows / 2, 0), nullptr);  // never in view

    suffix = QStringLiteral("*");
    rows->reset(kRows);
    EXPECT_EQ(shown(grid, 0, 0), text(0, 0) + suffix);
    EXPECT_EQ(shown(grid, kRows - 1, 1), text(kRows - 1, 1) + suffix);
}

// The widest text whole, whichever of many it is, among texts of the same length and of others.
TEST(WidestText, IsTheWidestMeasuredWhole) {
    const QFontMetrics m{QFont()};
    QStringList names;
    for (int i = 0; i < 3000; ++i) names << QStringLiteral("Испытуемый %1").arg(i, 6, 10, QLatin1Char('0'));
    names[1234] = QStringLiteral("Ширяева-Шмидт Мария Михайловна");
    names[2000] = QStringLiteral("iiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiiii");
    int widest = 0;
    for (const QString& n : names) widest = std::max(widest, m.horizontalAdvance(n));
    EXPECT_EQ(WidestText(m, int(names.size()), [&](int i) { return names[i]; }), widest);
    EXPECT_EQ(WidestText(m, 0, [&](int i) { return names[i]; }), 0);
}

}  // namespace
}  // namespace UnitC0mm0n
