/*
 * Draws one bar chart per sphere, showing how the sample's scores are spread, in a dialog with
 * help, print and close buttons. The constructor builds the charts and has FillDistribution load
 * each one from the same sample. Printing and help are left to callbacks passed in by the caller.
 */
#include "UnitStat.h"

#include <QChart>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

#include "charts/Charts.h"

namespace hestor {

// Builds three parallel lists with one entry per score, so index v is the same score in labels,
// values and colours.
void FillDistribution(charts::PagedBarChart* chart, const SphereSample& sample, int sphere,
                      const QColor& other, const QColor& current) {
    QStringList labels;
    QList<double> values;
    QList<QColor> colours;
    for (int v = 0; v <= kSphereMax; ++v) {
        // Only tens are labelled. The other scores get v spaces, so each label looks blank yet
        // stays distinct on a category axis: 7 gives seven spaces, 10 gives "10".
        labels << (v % 10 == 0 ? QString::number(v) : QString(v, QLatin1Char(' ')));
        values << sample.percentWithScore(sphere, v);
        colours << (v == sample.current(sphere) ? current : other);
    }
    chart->setData(labels, values, colours);
    chart->chart()->setTitle(sample.count() > 0 ? sample.title(sphere) : sphereName(sphere));
}

TFormStat::TFormStat(QWidget* owner, const SphereSample& sample, std::function<void()> print,
                     std::function<void()> help)
    : QDialog(owner) {
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("Статистика"));
    auto* v = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    for (int s = 1; s <= kSphereCount; ++s) {
        auto* c = new charts::PagedBarChart(kSphereMax + 1, this);
        c->setObjectName(QStringLiteral("Chart%1").arg(s));
        c->setRange(0, 100, 6);
        c->axisY()->setLabelFormat(QStringLiteral("%d"));
        c->axisY()->setTitleText(QStringLiteral("% тестов"));
        c->axisX()->setTitleText(QStringLiteral("сырой балл"));
        c->chart()->legend()->hide();
        c->setMinimumSize(420, 220);
        // An empty sample has no percentages to show, so the chart gets only the sphere's name as
        // title.
        if (sample.count() > 0)
            FillDistribution(c, sample, s, palette().color(QPalette::Button), QColor(0, 0, 0x80));
        else
            c->chart()->setTitle(sphereName(s));
        // Two charts per row: sphere 3 lands in row 1, column 0.
        grid->addWidget(c, (s - 1) / 2, (s - 1) % 2);
        charts[s - 1] = c;
    }
    v->addLayout(grid, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    btnPrint = new QPushButton(QStringLiteral("Печать"), this);
    for (QPushButton* b : {btnHelp, btnPrint, btnClose}) {
        // Keeps Enter in the dialog from pressing one of these buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    // Calling an empty std::function throws, so a missing callback leaves the button without
    // effect.
    connect(btnPrint, &QPushButton::clicked, this, [print] { if (print) print(); });
    connect(btnHelp, &QPushButton::clicked, this, [help] { if (help) help(); });
}

}  // namespace hestor
