/*
 * Shows one histogram per type for a sample of test rows and lets the user switch the rule by
 * which that sample is picked. The constructor only builds the widgets; the figures come with the
 * first show event and again after each change of rule. The rule lives in the global
 * UnitC0mm0n::SampleRule, so it must be set before compute_ runs. The size of the last sample
 * stays in count_, which decides whether printing may start.
 */
#include "UnitStat.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "GavrelCharts.h"
#include "framework/core/SampleStats.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace gavrel {

namespace {
const QString kEmpty = QStringLiteral("Множество данных записей пусто");
}

// With scores 10, 20 and 4 against a subject's 10, X is 34/3 = 11,3 and P is 2 * 100 / 3 = 66,7.
// An empty sample divides by 1 instead of 0.
QString HistogramTitle(const SampleStatistics& stats, int type) {
    // Mean and share from their exact fractions, so a figure on a half prints as the half rounds.
    const qint64 n = std::max(1, stats.count());
    return typeName(type) + QStringLiteral(" тип (X=") + text::formatFraction(stats.sum(type), n, 1) +
           QStringLiteral(" SD=") + text::format(QStringLiteral("%1.1f"), {stats.sd(type)}) +
           QStringLiteral(" P=") + text::formatFraction(qint64(stats.notAbove(type)) * 100, n, 1) +
           QStringLiteral(")");
}

// Scores start at 0 without gaps, so a bar's index is its score. Below two rows -1 replaces the
// deviation, and the chart then has no band.
void FillHistogram(TypeHistogram& chart, const SampleStatistics& stats, int type, int subject) {
    QList<double> bars;
    for (int s = 0; s <= kMaxTypeScore; ++s) bars << stats.percentWithScore(type, s);
    chart.setTitle(HistogramTitle(stats, type));
    chart.setData(bars, subject, stats.mean(type), stats.count() >= 2 ? stats.sd(type) : -1);
}

TFormStat::TFormStat(QWidget* owner, std::function<SampleStatistics()> compute,
                     std::function<void()> print, const std::array<int, kTypeCount>& subject)
    : QDialog(owner), compute_(std::move(compute)), print_(std::move(print)), subject_(subject) {
    setObjectName(QStringLiteral("FormStat"));
    setWindowTitle(QStringLiteral("Статистика"));
    auto* grid = new QGridLayout;
    for (int t = 1; t <= kTypeCount; ++t) {
        auto* c = new TypeHistogram(this);
        c->setObjectName(QStringLiteral("Chart%1").arg(t));
        c->setTitle(typeName(t) + QStringLiteral(" тип"));
        c->setColours(palette().color(QPalette::Button), QColor(0x00, 0x00, 0x80));
        c->setMinimumSize(380, 190);
        charts[t - 1] = c;
        // Two charts to a row: type 3 is charts[2] and goes to row 1, column 0.
        grid->addWidget(c, (t - 1) / 2, (t - 1) % 2);
    }
    RGRecord = new QGroupBox(QStringLiteral(" Вычислить по записям "), this);
    RGRecord->setObjectName(QStringLiteral("RGRecord"));
    rules = new QButtonGroup(this);
    auto* rl = new QHBoxLayout(RGRecord);
    // The position here becomes the button id and then the value of SampleRule, so the order has
    // to match the sr constants.
    const QStringList captions = {QStringLiteral("первым"), QStringLiteral("выбранным"),
                                  QStringLiteral("последним"), QStringLiteral("всем")};
    for (int i = 0; i < captions.size(); ++i) {
        auto* r = new QRadioButton(captions[i], RGRecord);
        rules->addButton(r, i);
        rl->addWidget(r);
    }
    // The rule in force, so the figures shown are the ones it gives.
    if (QAbstractButton* b = rules->button(UnitC0mm0n::SampleRule)) b->setChecked(true);
    // idClicked answers clicks only, so the setChecked in chooseRule does not call it again.
    connect(rules, &QButtonGroup::idClicked, this, &TFormStat::chooseRule);

    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    btnPrint = new QPushButton(QStringLiteral("Печать"), this);
    btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    btnPrint->setObjectName(QStringLiteral("btnPrint"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnHelp, &QPushButton::clicked, this, [] {
        UnitC0mm0n::ShowHelpTopic(kNoTest, UnitC0mm0n::ProgramDir, 15);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
    connect(btnPrint, &QPushButton::clicked, this, &TFormStat::printClicked);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(RGRecord, 1);
    for (QPushButton* b : {btnHelp, btnPrint, btnClose}) {
        // Otherwise Enter in the dialog could press one of these buttons.
        b->setAutoDefault(false);
        bottom->addWidget(b);
    }
    auto* v = new QVBoxLayout(this);
    v->addLayout(grid, 1);
    v->addLayout(bottom);
}

// The flag is set before computing, so a later show event keeps the figures already drawn.
void TFormStat::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (shown_) return;
    shown_ = true;
    recompute();
}

// The choice outlasts the window, because the rule is global. Checking the button matters for
// calls from code; after a click it is already checked.
void TFormStat::chooseRule(int rule) {
    UnitC0mm0n::SampleRule = rule;
    if (QAbstractButton* b = rules->button(rule)) b->setChecked(true);
    recompute();
}

// compute_ is called without a test, so the owner must pass a callable one. An empty sample ends
// with the message and the charts are not refilled.
void TFormStat::recompute() {
    const SampleStatistics stats = compute_();
    count_ = stats.count();
    if (count_ == 0) {
        ui::showMessage(this, kEmpty);
        return;
    }
    for (int t = 1; t <= kTypeCount; ++t)
        FillHistogram(*charts[t - 1], stats, t, subject_[t - 1]);
}

// Relies on the count of the last recompute and does not compute again. An empty print_ is
// skipped, since calling it would throw.
void TFormStat::printClicked() {
    if (count_ == 0) {
        ui::showMessage(this, kEmpty);
        return;
    }
    if (print_) print_();
}

}  // namespace gavrel
