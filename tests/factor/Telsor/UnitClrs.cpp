/*
 * Lets the user pick colours for the negative bars, the positive bars and the explanation text on
 * a sample. Clicks on the sample or the text panel choose the target, a click in the list stores
 * an index in the dialog's own copy of the palette, and refresh() brings list, panel and sample
 * into line with that state. SampleBars keeps no state: it paints from the dialog and hands clicks
 * back. The caller reads changed() and working() after the dialog closes.
 */
#include "UnitClrs.h"

#include <QScrollBar>

#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "framework/windows/FormWidgets.h"
#include "text/ColorsGui.h"

namespace telsor {

// An index outside the list yields colour number 0, through value().
QColor paletteColour(int index) { return text::fromBgr(paletteColours().value(index)); }

// The sample histogram: 170 x 100, black with a grid, 16 bars, the selected one framed white.
class SampleBars : public QWidget {
  public:
    // The dialog is both parent and data source, so the pointer stays valid for as long as this
    // child exists.
    explicit SampleBars(TFormClrs* owner) : QWidget(owner), owner_(owner) {
        setObjectName(QStringLiteral("shp"));
        setAccessibleName(QStringLiteral("Образец гистограммы"));
        setFixedSize(170, 100);
    }

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        p.setPen(QColor(0x40, 0x40, 0x40));
        for (int x = 0; x < 170; x += 10) p.drawLine(x, 0, x, 99);
        for (int y = 0; y < 100; y += 10) p.drawLine(0, y, 169, y);
        const BarPalette& w = owner_->working();
        for (int i = 1; i <= 16; ++i) {
            const bool positive = samplePositive(i);
            const QRect bar = positive ? QRect(10 * i - 4, 8, 8, 42) : QRect(10 * i - 4, 50, 8, 40);
            const QColor c = paletteColour(positive ? w.positive : w.negative);
            p.fillRect(bar, c);
            if (i == owner_->selectedBar() && !owner_->textSelected()) {
                p.setPen(QPen(Qt::white, 1));
                // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's
                // width and height, so shifting just the top left corner frames the bar on all
                // four sides.
                p.drawRect(bar.adjusted(-1, -1, 0, 0));
            }
        }
    }
    void mousePressEvent(QMouseEvent* e) override { owner_->clickSample(int(e->position().x())); }

  private:
    TFormClrs* owner_;
};

TFormClrs::TFormClrs(QWidget* owner, const BarPalette& current) : QDialog(owner), work_(current) {
    setObjectName(QStringLiteral("FormClrs"));
    setWindowTitle(QStringLiteral("Цветовая палитра"));
    auto* v = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("Щелкните по ПОЛОСКЕ гистогаммы или по панели ЦВЕТ ТЕКСТА и "
                                       "выберете из палитры подходящий цвет"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    v->addWidget(Label1);
    auto* h = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    shp = new SampleBars(this);
    left->addWidget(shp);
    PnlText = UnitC0mm0n::named(new QLabel(QStringLiteral("Цвет текста"), this),
                                QStringLiteral("PnlText"), QStringLiteral("Цвет текста"));
    PnlText->setAlignment(Qt::AlignCenter);
    PnlText->setFixedWidth(170);
    PnlText->setMinimumHeight(28);
    PnlText->setAutoFillBackground(true);
    // QLabel has no click signal, so presses are caught in eventFilter().
    PnlText->installEventFilter(this);
    left->addWidget(PnlText);
    left->addStretch(1);
    h->addLayout(left);
    ClrListBox = UnitC0mm0n::named(new QListWidget(this), QStringLiteral("ClrListBox"),
                                   QStringLiteral("Цвета"));
    for (int i = 0; i < paletteColours().size(); ++i) {
        QPixmap swatch(16, 12);
        swatch.fill(paletteColour(i));
        new QListWidgetItem(QIcon(swatch), paletteColourName(i), ClrListBox);
    }
    // Wide enough for the longest colour name beside its swatch, without scrolling sideways.
    ClrListBox->setMinimumSize(std::max(200, ClrListBox->sizeHintForColumn(0) +
                                                 2 * ClrListBox->frameWidth() +
                                                 ClrListBox->verticalScrollBar()->sizeHint().width() + 8),
                               220);
    h->addWidget(ClrListBox, 1);
    v->addLayout(h);
    Button1 = UnitC0mm0n::makeButton(this, "Button1", QStringLiteral("OK"));
    auto* b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(Button1);
    v->addLayout(b);
    // itemClicked comes from the user's mouse alone. A signal for a changed current row would also
    // fire from setCurrentRow() in refresh().
    connect(ClrListBox, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* it) { chooseColour(ClrListBox->row(it)); });
    connect(Button1, &QPushButton::clicked, this, [this] {
        // Set by OK alone, so closing the dialog another way leaves changed() false although
        // working() may already differ.
        changed_ = true;
        accept();
    });
    // Needs the list, the panel and the sample, so it comes last.
    refresh();
}

void TFormClrs::clickSample(int x) {
    const int bar = (x - 5) / 10 + 1;
    // x 5..14 is bar 1 and 155..164 bar 16. The test on x is needed because integer division
    // rounds towards zero: x = 0 would otherwise give bar 1.
    if (x < 5 || bar < 1 || bar > 16) return;
    textSelected_ = false;
    bar_ = bar;
    refresh();
}

// A second click on the panel returns to the bar chosen before, as bar_ is kept.
void TFormClrs::clickText() {
    textSelected_ = !textSelected_;
    refresh();
}

// The colour goes to every bar of the same sign: with bar 1 selected, bars 1-4 and 9-12 change
// together.
void TFormClrs::chooseColour(int index) {
    if (index < 0 || index >= paletteColours().size()) return;
    if (textSelected_)
        work_.text = index;
    else if (samplePositive(bar_))
        work_.positive = index;
    else
        work_.negative = index;
    refresh();
}

void TFormClrs::refresh() {
    const int index = textSelected_ ? work_.text : samplePositive(bar_) ? work_.positive : work_.negative;
    ClrListBox->setCurrentRow(index);
    QPalette p = PnlText->palette();
    p.setColor(QPalette::WindowText, paletteColour(work_.text));
    // While the text is being chosen the background stays at the last bar colour, so the new text
    // colour is seen against it.
    if (!textSelected_) p.setColor(QPalette::Window, paletteColour(index));
    PnlText->setPalette(p);
    PnlText->setFrameStyle(QFrame::Panel | (textSelected_ ? QFrame::Sunken : QFrame::Raised));
    shp->update();
}

bool TFormClrs::eventFilter(QObject* watched, QEvent* e) {
    if (watched == PnlText && e->type() == QEvent::MouseButtonPress) {
        clickText();
        // The press is used up here and does not reach the label.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace telsor
