/*
 * Builds the result labels and the two tab pages, fills them from one set of scores and turns
 * clicks into requests for topics, help or a grid column. Every result comes in through setScores,
 * which stores the scores and the computed type that the click handlers use later. The selected
 * preference is not stored here: it is Chart1's selected bar, which both barClicked and
 * gridColumnSelected read before they change it, so that a second choice can be told from a first.
 */
#include "DunvaleDisplay.h"

#include <QGridLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolButton>

#include "DunvaleCharts.h"
#include "DunvaleText.h"
#include "framework/windows/FormWidgets.h"

namespace dunvale {

namespace {

QToolButton* helpButton(QWidget* parent, const QString& name) {
    return UnitC0mm0n::ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), parent, name);
}

}  // namespace

DunvaleDisplay::DunvaleDisplay(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DunvaleDisplay"));
    Panel5 = new QWidget(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    auto label = [this](const QString& name, const QString& text) {
        auto* l = new QLabel(text, Panel5);
        l->setObjectName(name);
        l->setAccessibleName(name);
        // QLabel has no signal for a plain click, so presses are caught in eventFilter, which
        // tells the labels apart by their pointers.
        l->installEventFilter(this);
        l->setCursor(Qt::PointingHandCursor);
        return l;
    };
    lblType = label(QStringLiteral("lblType"), QStringLiteral("Тип:"));
    lblTemp = label(QStringLiteral("lblTemp"), QStringLiteral("Темперамент:"));
    const char* names[4] = {"lblEI", "lblSN", "lblTF", "lblJP"};
    for (int d = 0; d < 4; ++d) {
        lblDich[d] = label(QString::fromLatin1(names[d]), QString());
        QFont f = lblDich[d]->font();
        f.setBold(true);
        lblDich[d]->setFont(f);
        QPalette p = lblDich[d]->palette();
        // The label takes the normal colour of its bar in the chart, which ties the two together.
        p.setColor(QPalette::WindowText, barColor(d, false));
        lblDich[d]->setPalette(p);
    }
    for (QLabel* l : {lblType, lblTemp}) {
        QFont f = l->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() + 1);
        l->setFont(f);
    }
    lblFF = label(QStringLiteral("lblFF"), QStringLiteral("Первичная ф-ция"));
    lblFirstF = label(QStringLiteral("lblFirstF"), QString());
    lblSF = label(QStringLiteral("lblSF"), QStringLiteral("Вторичная ф-ция"));
    lblSecondF = label(QStringLiteral("lblSecondF"), QString());
    for (QLabel* l : {lblFF, lblSF}) l->setStyleSheet(QStringLiteral("color: navy;"));
    auto* g = new QGridLayout(Panel5);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);
    g->addWidget(lblType, 0, 0);
    g->addWidget(lblTemp, 0, 1);
    // Two labels to a row: EI and SN in row 1, TF and JP in row 2.
    for (int d = 0; d < 4; ++d) g->addWidget(lblDich[d], 1 + d / 2, d % 2);
    g->addWidget(lblFF, 3, 0);
    g->addWidget(lblFirstF, 3, 1);
    g->addWidget(lblSF, 4, 0);
    g->addWidget(lblSecondF, 4, 1);
    g->setColumnStretch(1, 1);

    PgIntFact = new QTabWidget(this);
    PgIntFact->setObjectName(QStringLiteral("PgIntFact"));
    auto* interpretation = new QWidget(PgIntFact);
    ImgType = new TypeTablePicture(interpretation);
    ImgType->setObjectName(QStringLiteral("ImgType"));
    auto* ig = new QGridLayout(interpretation);
    // The table spans both rows, so that one help button can stand beside its top and the other
    // beside its bottom.
    ig->addWidget(ImgType, 0, 0, 2, 1, Qt::AlignCenter);
    QToolButton* typeHelp = helpButton(interpretation, QStringLiteral("btnHlpTypes"));
    QToolButton* funcHelp = helpButton(interpretation, QStringLiteral("btnHlpFunc"));
    ig->addWidget(typeHelp, 0, 1, Qt::AlignTop);
    ig->addWidget(funcHelp, 1, 1, Qt::AlignBottom);
    PgIntFact->addTab(interpretation, QStringLiteral("Интерпретация"));
    auto* scales = new QWidget(PgIntFact);
    Chart1 = new StrengthChart(scales);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Степень выраженности шкал"));
    auto* sg = new QGridLayout(scales);
    sg->setContentsMargins(0, 0, 0, 0);
    sg->addWidget(Chart1, 0, 0);
    QToolButton* chartHelp = helpButton(scales, QStringLiteral("btnHlpChart"));
    sg->addWidget(chartHelp, 0, 1, Qt::AlignTop);
    PgIntFact->addTab(scales, QStringLiteral("Шкалы"));

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    v->addWidget(PgIntFact, 1);

    for (QToolButton* b : {typeHelp, funcHelp, chartHelp})
        connect(b, &QToolButton::clicked, this, [this] { emit helpRequested(10); });
    connect(ImgType, &TypeTablePicture::topicPressed, this, [this](int context) {
        // The frame stands on the current type's cell: a press there is that type.
        emit topicRequested(context);
    });
    connect(Chart1, &StrengthChart::barClicked, this, &DunvaleDisplay::barClicked);
    // Comes last because setScores writes to the labels, the table and the chart, which must all
    // exist by then. Zero scores put them in the state without a result.
    setScores({});
}

void DunvaleDisplay::setScores(const PoleScores& scores) {
    scores_ = scores;
    // The type is computed before anything is shown, as the labels and the table's frame are all
    // taken from it. The chart's selection is left alone, so a selected preference stays selected
    // when new scores arrive.
    type_ = ComputeDunvaleType(scores);
    // The caption takes five of the twelve characters, which leaves at most seven for the code.
    lblType->setText((QStringLiteral("Тип: ") + type_.code).left(12));
    lblTemp->setText(QStringLiteral("Темперамент: ") + temperamentText(type_.temperament));
    lblFirstF->setText(dominantText(type_));
    lblSecondF->setText(auxiliaryText(type_));
    for (int d = 0; d < 4; ++d) lblDich[d]->setText(dichotomyLabel(scores, d));
    ImgType->setCurrentType(type_.type);
    Chart1->setScores(scores);
}

int DunvaleDisplay::selectedDichotomy() const {
    const int bar = Chart1->selectedBar();
    // No selection has to be handled apart: converting -1 would give 4, which is no dichotomy.
    return bar < 0 ? -1 : dichotomyOfBar(bar);
}

void DunvaleDisplay::select(int dichotomy) { Chart1->selectBar(barOfDichotomy(dichotomy)); }

void DunvaleDisplay::barClicked(int bar) {
    if (bar < 0 || bar > 3) return;
    const int d = dichotomyOfBar(bar);
    // Compared before select() runs; afterwards every click would look like a second one on the
    // same bar.
    if (selectedDichotomy() == d) {
        emit topicRequested(selectedBarTopic(scores_, d));
        return;
    }
    // The bar is selected before the signal goes out. If the grid answers by reporting its column
    // move with fromUser false, gridColumnSelected merely selects the same bar again and opens no
    // topic.
    select(d);
    emit gridColumnWanted(winnerColumn(scores_, d));
}

void DunvaleDisplay::gridColumnSelected(int column, bool fromUser) {
    if (column < 0 || column >= kPoleCount) return;
    // Two neighbouring columns are the poles of one dichotomy: 0 and 1 give EI, 6 and 7 give JP.
    const int d = column / 2;
    // A topic needs a user's choice of the winning pole's column while its dichotomy is already
    // selected. Choosing the other pole's column only keeps the selection.
    if (fromUser && selectedDichotomy() == d && column == winnerColumn(scores_, d))
        emit topicRequested(poleTopic(column));
    select(d);
}

bool DunvaleDisplay::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == lblType) {
            // Without a valid type there is no topic to name, but the press is still consumed.
            if (type_.valid()) emit topicRequested(typeTopic(type_.type));
            return true;
        }
        if (watched == lblTemp) {
            if (type_.valid()) emit topicRequested(temperamentTopic(type_.temperament));
            return true;
        }
        for (int d = 0; d < 4; ++d)
            if (watched == lblDich[d]) {
                // This topic depends on the dichotomy alone, so it opens even when there is no
                // type.
                emit topicRequested(dichotomyTopic(d));
                return true;
            }
        if (watched == lblFF || watched == lblFirstF || watched == lblSF || watched == lblSecondF) {
            emit topicRequested(kTopicFunctions);
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

}  // namespace dunvale
