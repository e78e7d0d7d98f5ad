/*
 * Rates a subject's score against the stored norm sets, drawing one percentile bar per norm group,
 * coloured by grade, beside a matching grade scale. The constructor only builds the widgets; the
 * first show queues activate, which has fillList load the sets of a series and ShowNormSet compute
 * and draw one of them. Choosing another series or set runs the same reading and drawing again.
 * ShowNormSet leaves the record, bounds, grade rows and percentiles that Chart1AfterDraw and
 * PlaceMarker read, so it must come before them. The chosen series and set index are written back
 * through in_.
 */
#include "UnitNorm.h"

#include <QAbstractBarSeries>
#include <QBarCategoryAxis>
#include <QButtonGroup>
#include <QComboBox>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValueAxis>

#include "charts/Charts.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace matrices {

using namespace UnitC0mm0n;

namespace {

constexpr int kGradeStep = 21;  // the grade picture's levels lie 21 pixels apart
// Indexed by grade row 1 to 7, with entry 0 as a filler. The scale picture and the bars both take
// their colours here, which keeps them matching.
const QColor kRowColours[8] = {QColor(),           QColor(255, 64, 64), QColor(255, 128, 0),
                               QColor(255, 192, 0), QColor(192, 128, 0), QColor(0, 192, 192),
                               QColor(0, 192, 255), QColor(51, 102, 204)};
const QString kNotFound = QStringLiteral("Нормы не найдены");

// The percentile with one decimal, halves to even, as the evaluation line writes it.
QString tenths(double v) {
    // The double becomes a whole number of millionths, so text() rounds from integers: 12.25 turns
    // into 12250000/1000000, an exact half.
    Percentile p;
    p.num = qint64(std::llround(v * 1000000));
    p.den = 1000000;
    return p.text();
}

}  // namespace

TFormNorm::TFormNorm(QWidget* owner, const NormWindowInput& in) : QDialog(owner), in_(in) {
    setObjectName(QStringLiteral("FormNorm"));
    setWindowTitle(QStringLiteral("Оценка интеллект испытуемого"));
    auto* root = new QVBoxLayout(this);

    if (in_.advanced) {
        pnlSer = new QFrame(this);
        pnlSer->setObjectName(QStringLiteral("pnlSer"));
        auto* s = new QHBoxLayout(pnlSer);
        s->setContentsMargins(0, 0, 0, 0);
        s->addWidget(new QLabel(QStringLiteral("Серия"), pnlSer));
        // The group is exclusive by default, so checking one series button releases the others.
        auto* group = new QButtonGroup(this);
        const char* captions[4] = {"", "I", "II", "I+II"};
        for (int i = 1; i <= 3; ++i) {
            Btnser[i] = new QToolButton(pnlSer);
            Btnser[i]->setObjectName(QStringLiteral("btnSer%1").arg(i));
            Btnser[i]->setText(QString::fromLatin1(captions[i]));
            Btnser[i]->setAccessibleName(QStringLiteral("Серия ") + Btnser[i]->text());
            Btnser[i]->setCheckable(true);
            Btnser[i]->setMinimumWidth(44);
            group->addButton(Btnser[i], i);
            s->addWidget(Btnser[i]);
            // The clicked signal does not fire on setChecked, so Btnser1Click can check its own
            // button without calling itself again.
            connect(Btnser[i], &QToolButton::clicked, this, [this, i] { Btnser1Click(i); });
        }
        s->addStretch(1);
        root->addWidget(pnlSer);
    }

    auto* middle = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    LBLScore = new QLabel(this);
    LBLScore->setObjectName(QStringLiteral("LBLScore"));
    LBLScore->setStyleSheet(QStringLiteral("font-weight: bold; color: navy;"));
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setAccessibleName(QStringLiteral("Шкала оценок"));
    // A child of the scale picture, so PlaceMarker can position it in the picture's own pixel
    // coordinates.
    lblMrk = new QLabel(QStringLiteral("◄"), Image1);
    lblMrk->setObjectName(QStringLiteral("lblMrk"));
    lblMrk->setStyleSheet(QStringLiteral("color: black; font-weight: bold;"));
    lblMrk->hide();
    drawGradeScale();
    left->addStretch(1);
    left->addWidget(LBLScore);
    left->addWidget(Image1);
    left->addStretch(2);
    middle->addLayout(left);

    Chart1 = new charts::PagedBarChart(kNormGroups, this);
    Chart1->setObjectName(QStringLiteral("Chart1"));
    Chart1->setAccessibleName(QStringLiteral("Процентили по группам"));
    // The range runs past 100 to leave some room above a full bar. Dynamic ticks anchored at 0
    // with step 10 then fall on 0, 10 and so on to 100; evenly divided ticks over 105 would give
    // fractional values.
    Chart1->setRange(0, 105);
    Chart1->axisY()->setTickType(QValueAxis::TicksDynamic);
    Chart1->axisY()->setTickAnchor(0);
    Chart1->axisY()->setTickInterval(10);
    Chart1->axisY()->setLabelFormat(QStringLiteral("%d"));
    Chart1->axisY()->setTitleText(QStringLiteral("Процентиль"));
    Chart1->axisX()->setLabelsAngle(-90);
    Chart1->axisX()->setTruncateLabels(false);
    Chart1->chart()->legend()->hide();
    QFont title = Chart1->chart()->titleFont();
    title.setBold(true);
    title.setPointSize(11);
    Chart1->chart()->setTitleFont(title);
    Chart1->chart()->setTitleBrush(in_.advanced ? QColor(0, 0, 0x80) : QColor(Qt::blue));
    Chart1->setMinimumSize(560, 380);
    Chart1->hide();
    // A child of the chart widget, so its position must be given in that widget's coordinates, not
    // the scene's.
    AgeMrk = new QLabel(Chart1);
    AgeMrk->setObjectName(QStringLiteral("AgeMrk"));
    AgeMrk->setStyleSheet(QStringLiteral("background: #FFFFE1; border: 1px solid black; "
                                         "padding: 1px; font-weight: bold;"));
    AgeMrk->hide();
    middle->addWidget(Chart1, 1);
    root->addLayout(middle, 1);

    auto* bottom = new QHBoxLayout;
    lblNorm = new QLabel(QStringLiteral("Нормы"), this);
    ComBox1 = new QComboBox(this);
    ComBox1->setObjectName(QStringLiteral("ComBox1"));
    ComBox1->setAccessibleName(QStringLiteral("Нормы"));
    ComBox1->setMinimumContentsLength(48);
    lblNorm->setBuddy(ComBox1);
    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    Button1 = new QPushButton(QStringLiteral("Выход"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    bottom->addWidget(lblNorm);
    bottom->addWidget(ComBox1, 1);
    bottom->addStretch(1);
    bottom->addWidget(btnHelp);
    bottom->addWidget(Button1);
    root->addLayout(bottom);
    showNormControls(false);

    // The activated signal comes only from a user's choice, so clearing and refilling the list in
    // fillList does not trigger ComBox1Click.
    connect(ComBox1, &QComboBox::activated, this, &TFormNorm::ComBox1Click);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        ShowHelpTopic(in_.advanced ? 10 : ParamNoTest, ProgramDir, 6);
        SetCurrentDir(ProgramDir);
    });
    connect(Chart1, &charts::PagedBarChart::barClicked, this, &TFormNorm::PlaceMarker);
    resize(900, 560);
}

// Paints the seven grades once as a picture 151 pixels high (21 * 7 + 4). Row n starts at 2 + (n -
// 1) * 21, so row 3 starts at 44; PlaceMarker repeats this formula and must change along with it.
void TFormNorm::drawGradeScale() {
    QPixmap pm(190, kGradeStep * 7 + 4);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setFont(font());
    for (int row = 1; row <= 7; ++row) {
        const int y = 2 + (row - 1) * kGradeStep;
        p.fillRect(QRect(2, y + 2, 16, kGradeStep - 5), kRowColours[row]);
        p.setPen(Qt::black);
        p.drawRect(QRect(2, y + 2, 16, kGradeStep - 5));
        // The text box spans 24 to 170 of the 190 pixels, which leaves the last 20 free for the
        // marker arrow.
        p.drawText(QRect(24, y, pm.width() - 44, kGradeStep), Qt::AlignVCenter | Qt::AlignLeft,
                   IntellGrade(row).trimmed());
    }
    p.end();
    Image1->setPixmap(pm);
    Image1->setFixedSize(pm.size());
}

void TFormNorm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can receive several show events; the flag makes the loading run on the first one
    // only.
    if (activated_) return;
    activated_ = true;
    // After the window is on screen, so that a message can close it.
    QTimer::singleShot(0, this, &TFormNorm::activate);
}

void TFormNorm::activate() {
    if (in_.advanced) {
        setWindowTitle(QStringLiteral("Оценка интеллекта: ") + in_.fio + QStringLiteral(" (") +
                       in_.ageText + QStringLiteral(")"));
        // The value indexes the buttons and scores, so it is held to 1 to 3: a kept 0 becomes 1
        // and a kept 7 becomes 3. Without a kept series, 1 is used.
        const int series = std::clamp(in_.normSeries ? *in_.normSeries : 1, 1, 3);
        Btnser[series]->setChecked(true);
        Btnser1Click(series);
        return;
    }
    setWindowTitle(QStringLiteral("Оценка интеллекта: ") + in_.fio);
    LBLScore->setText(QStringLiteral("Балл: ") + QString::number(in_.score[1]));
    if (!fillList()) {
        ui::showMessage(this, kNotFound, ui::Icon::Information);
        reject();
        return;
    }
    const int a = ComBox1->currentIndex();
    showNormControls(true);
    // The combo box counts from 0 and ShowNormSet from 1, hence the added one.
    if (!ShowNormSet(a + 1)) {
        ui::showMessage(this, kNotFound, ui::Icon::Warning);
        reject();
    }
}

// Reloads the sets of the current series and selects the remembered one. Returns false when the
// series has none; a failed read also ends there, since the list stays empty after the error is
// shown.
bool TFormNorm::fillList() {
    const int series = in_.normSeries ? *in_.normSeries : 1;
    ComBox1->clear();
    QVector<StoredNormSet> all;
    try {
        all = ReadNormSets(*in_.norms);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
    const QString damaged = UnreadableSetsText(all);
    if (!damaged.isEmpty()) ui::showMessage(this, damaged, ui::Icon::Warning);
    listed_ = NormSetsOfSeries(all, series);
    // Items are added in the order of listed_, so a combo index is also an index into listed_.
    for (const StoredNormSet& s : listed_) ComBox1->addItem(s.record.ListNm);
    if (listed_.isEmpty()) return false;
    // An index of -1, or one past the end such as 5 in a list of 3, falls back to the first set.
    int a = in_.chosenNormIndex ? (*in_.chosenNormIndex)[series] : -1;
    if (a < 0 || a >= listed_.size()) a = 0;
    ComBox1->setCurrentIndex(a);
    return true;
}

void TFormNorm::Btnser1Click(int series) {
    // Stored first, because fillList and ShowNormSet take the series from here and not from the
    // argument.
    if (in_.normSeries) *in_.normSeries = series;
    Btnser[series]->setChecked(true);
    LBLScore->setText(QStringLiteral("Балл: ") + QString::number(in_.score[series]));
    showNormControls(false);
    Chart1->hide();
    if (!fillList()) {
        // With no set for this series the kept series returns to 1, and the window stays open so
        // that another button can be pressed.
        if (in_.normSeries) *in_.normSeries = 1;
        ui::showMessage(this, kNotFound, ui::Icon::Information);
        return;
    }
    showNormControls(true);
    if (!ShowNormSet(ComBox1->currentIndex() + 1)) {
        ui::showMessage(this, kNotFound, ui::Icon::Warning);
        reject();
    }
}

void TFormNorm::ComBox1Click(int index) {
    const int series = in_.normSeries ? *in_.normSeries : 1;
    if (in_.advanced && in_.chosenNormIndex) (*in_.chosenNormIndex)[series] = index;
    // The table is read again: the set shown is the set stored now.
    QVector<StoredNormSet> all;
    try {
        all = ReadNormSets(*in_.norms);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
    listed_ = NormSetsOfSeries(all, series);
    // If the fresh list is now too short for this index, or the read failed and left it empty,
    // ShowNormSet returns false and the window closes.
    if (!ShowNormSet(index + 1)) {
        ui::showMessage(this, kNotFound, ui::Icon::Warning);
        reject();
    }
}

void TFormNorm::showNormControls(bool visible) {
    Chart1->setVisible(visible);
    lblNorm->setVisible(visible);
    ComBox1->setVisible(visible);
    // In the advanced form the help and exit buttons stay visible, since the window remains in use
    // even when a series has no norms.
    if (!in_.advanced) {
        btnHelp->setVisible(visible);
        Button1->setVisible(visible);
    }
}

// Takes a set number counted from 1 and returns false, changing nothing, when it lies outside
// listed_.
bool TFormNorm::ShowNormSet(int k) {
    if (k < 1 || k > listed_.size()) return false;
    record_ = listed_[k - 1].record;
    const int series = in_.normSeries ? *in_.normSeries : 1;
    const bool age = record_.Tip == 0;
    bounds_ = age ? ParseGroupBounds(record_) : GroupBounds{};
    const int g = age ? NearestAgeGroup(record_, bounds_, in_.ageMonths, nullptr) : 0;
    // Sets of other kinds leave the previous group in place; Chart1AfterDraw tests Tip before
    // using it.
    if (age) chosenGroup_ = g;
    // Clears the results of the set shown before, so groups past NPoint do not keep old values.
    groupRow_.fill(7);
    percent_.fill(0);
    QStringList labels;
    QList<double> values;
    QList<QColor> colours;
    for (int j = 1; j <= kNormGroups; ++j) {
        // Unused groups still get an empty grey slot, so group j is at bar j - 1 whatever the size
        // of the set.
        if (j > record_.NPoint) {
            labels << QString();
            values << 0;
            colours << QColor(192, 192, 192);
            continue;
        }
        int row = 7;
        const Percentile p =
            GroupPercentile(record_, j, in_.score[series], in_.maxScore[series], &row);
        groupRow_[j] = row;
        percent_[j] = p.value();
        labels << (age ? MakeGroupLabel(bounds_.low[j], bounds_.high[j], record_.GrName[j])
                       : record_.GrName[j]);
        values << p.value();
        colours << kRowColours[row];
    }
    Chart1->chart()->setTitle(record_.Title);
    Chart1->axisX()->setTitleText(
        age ? (in_.advanced ? QStringLiteral("возраст в годах (месяцах)")
                            : QStringLiteral("Возраст в годах (месяцах)"))
            : (in_.advanced ? QStringLiteral("г р у п п ы")
                            : QStringLiteral("Профессиональные группы")));
    Chart1->setData(labels, values, colours);
    Chart1->show();
    markedBar_ = -1;
    // Queued, because the marks are placed from the chart's pixel layout, which has to settle
    // after the new data.
    QTimer::singleShot(0, this, &TFormNorm::Chart1AfterDraw);
    return true;
}

QList<double> TFormNorm::barValues() const { return Chart1->pageValues(); }
QStringList TFormNorm::barLabels() const { return Chart1->pageLabels(); }

void TFormNorm::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // The marks sit at fixed pixels, so a new size means computing them again; the marker then
    // goes back to the subject's own group.
    if (Chart1 && Chart1->isVisible()) QTimer::singleShot(0, this, &TFormNorm::Chart1AfterDraw);
}

void TFormNorm::Chart1AfterDraw() {
    AgeMrk->hide();
    lblMrk->hide();
    // The label and its background are created together, so testing one covers both. Deleting a
    // graphics item also takes it out of its scene.
    if (chosenLabel_) {
        delete chosenLabel_;
        chosenLabel_ = nullptr;
        delete chosenBack_;
        chosenBack_ = nullptr;
    }
    // The highlight needs an age-based set, a known age and a group that exists in the record;
    // otherwise the old marks are simply gone.
    if (record_.Tip != 0 || in_.ageMonths <= 0 || chosenGroup_ < 1 ||
        chosenGroup_ > record_.NPoint)
        return;
    // The subject's group: its label drawn again in white on the axis, and the marker.
    QChart* c = Chart1->chart();
    const QPointF base = c->mapToPosition(QPointF(chosenGroup_ - 1, 0), Chart1->barSeries());
    auto* text = new QGraphicsSimpleTextItem(
        MakeGroupLabel(bounds_.low[chosenGroup_], bounds_.high[chosenGroup_],
                       record_.GrName[chosenGroup_]));
    text->setFont(Chart1->axisX()->labelsFont());
    text->setBrush(Qt::white);
    text->setRotation(-90);
    const QRectF r = text->boundingRect();
    // Turned by -90 degrees, the text runs upwards from its position, so its width becomes height.
    // A label 60 wide and 14 high over base (200, 300) is placed at (193, 364) and covers 193 to
    // 207 across and 304 to 364 down.
    text->setPos(base.x() - r.height() / 2, base.y() + 4 + r.width());
    chosenBack_ = new QGraphicsRectItem(
        QRectF(base.x() - r.height() / 2 - 1, base.y() + 3, r.height() + 2, r.width() + 2));
    chosenBack_->setBrush(QColor(0, 0, 0x80));
    chosenBack_->setPen(Qt::NoPen);
    // Items of equal depth stack in the order they are added, so the background must go in before
    // the text.
    c->scene()->addItem(chosenBack_);
    c->scene()->addItem(text);
    chosenLabel_ = text;
    PlaceMarker(chosenGroup_ - 1);
}

// Takes a bar counted from 0 and ignores the grey slots past NPoint. The arrays are indexed by
// group, hence bar + 1.
void TFormNorm::PlaceMarker(int bar) {
    if (bar < 0 || bar >= record_.NPoint) return;
    markedBar_ = bar;
    // Centres the arrow on the grade's row: for row 3 and an arrow 15 high, the top is 2 + 42 + 3
    // = 47.
    lblMrk->move(Image1->width() - lblMrk->sizeHint().width(),
                 2 + kGradeStep * (groupRow_[bar + 1] - 1) + (kGradeStep - lblMrk->sizeHint().height()) / 2);
    AgeMrk->setText(tenths(percent_[bar + 1]));
    AgeMrk->adjustSize();
    QChart* c = Chart1->chart();
    const QPointF top = c->mapToPosition(QPointF(bar, percent_[bar + 1]), Chart1->barSeries());
    const QPoint at = Chart1->mapFromScene(top);
    // Centred two pixels above the bar's top; the lower limit of 0 keeps the box from leaving the
    // chart over a tall bar.
    AgeMrk->move(at.x() - AgeMrk->width() / 2, std::max(0, at.y() - AgeMrk->height() - 2));
    AgeMrk->show();
    AgeMrk->raise();
    lblMrk->show();
}

}  // namespace matrices
