/*
 * Lets the user try a window colour and two statement fonts on samples and keeps the accepted
 * choice. The constructor copies CurDspSettings into shown_, clicks on the samples pass through
 * eventFilter to the setters, and these change shown_ and redraw the samples from it. btnOkClick
 * packs the text size, copies shown_ back to CurDspSettings and then writes it to the table or
 * holds it for this run. btnDefClick goes the other way and loads both copies from DefDspSettings.
 */
#include "KelvorOptn.h"

#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "KelvorScoring.h"
#include "db/Table.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitOptn.h"
#include "ui/Messages.h"

namespace kelvor {

using namespace UnitC0mm0n;

namespace {

// Index 16 is the seventeenth statement. The index is fixed, so it must be checked again when the
// statement texts change.
QString longest() { return KelvorStatements().value(16); }

}  // namespace

// Only the heights decide the sign, and equal heights stay positive. Sizes of 595 by 18 pressed
// and 590 by 18 free give 595 + 18 * 65536 = 1180243; a free height of 19 gives -(595 + 19 *
// 65536) = -1245779. A width of 65536 or more would run into the height.
int PackedBtnSz(QSize pressed, QSize free) {
    const bool freeTaller = pressed.height() < free.height();
    const int width = std::max(pressed.width(), free.width());
    const int height = freeTaller ? free.height() : pressed.height();
    const int v = width + height * 65536;
    return freeTaller ? -v : v;
}

TFormOptn::TFormOptn(QWidget* owner, db::Table* tblInit, const QByteArray& picture)
    : QDialog(owner), tblInit_(tblInit) {
    setObjectName(QStringLiteral("FormOptn"));
    setWindowTitle(QStringLiteral("Настройка"));
    Pnl0 = new QFrame(this);
    Pnl0->setObjectName(QStringLiteral("Pnl0"));
    Pnl0->setAccessibleName(QStringLiteral("Цвет окна"));
    Pnl0->setAutoFillBackground(true);
    Pnl0->installEventFilter(this);
    DBImage1 = new QLabel(Pnl0);
    DBImage1->setObjectName(QStringLiteral("DBImage1"));
    DBImage1->setFixedSize(320, 200);
    DBImage1->setScaledContents(true);
    QPixmap pm;
    if (pm.loadFromData(picture)) DBImage1->setPixmap(pm);
    LblPress = new QLabel(QStringLiteral(" Активная альтернатива ответа "), Pnl0);
    LblPress->setObjectName(QStringLiteral("LblPress"));
    lblFree = new QLabel(QStringLiteral(" Пассивная альтернатива ответа "), Pnl0);
    lblFree->setObjectName(QStringLiteral("lblFree"));
    auto* v = new QVBoxLayout(Pnl0);
    v->addWidget(DBImage1, 0, Qt::AlignHCenter);
    for (QLabel* l : {LblPress, lblFree}) {
        l->setAutoFillBackground(true);
        l->installEventFilter(this);
        auto* row = new QHBoxLayout;
        auto* box = new QLabel(Pnl0);
        box->setFixedSize(18, 18);
        box->setStyleSheet(QStringLiteral("background: white; border: 1px solid black;"));
        row->addWidget(box);
        row->addWidget(l, 1);
        v->addLayout(row);
    }

    btnOk = new QPushButton(QStringLiteral("Принять"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnDef = new QPushButton(QStringLiteral("По умолчанию"), this);
    btnDef->setObjectName(QStringLiteral("btnDef"));
    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnOk, btnDef, btnHelp, Button1}) buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->addWidget(Pnl0, 1);
    top->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &TFormOptn::btnOkClick);
    connect(btnDef, &QPushButton::clicked, this, &TFormOptn::btnDefClick);
    connect(btnHelp, &QPushButton::clicked, this,
            [] { ShowHelpTopic(kNoTest, ProgramDir, 4); SetCurrentDir(ProgramDir); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    // The samples work on a copy, so closing with Button1 drops choices from the setters that were
    // not yet accepted.
    shown_ = CurDspSettings;
    applySamples();
    btnOk->setEnabled(false);
}

QSize TFormOptn::measure(const TFontSetting& f) {
    QFont font;
    ApplyFontSetting(f, font);
    const QFontMetrics m(font);
    return QSize(m.horizontalAdvance(longest()), m.height());
}

void TFormOptn::applySamples() {
    PaintBackground(Pnl0, shown_.clWnd);
    const TFontSetting* fonts[2] = {&shown_.FntFree, &shown_.FntPrss};
    QLabel* labels[2] = {lblFree, LblPress};
    for (int i = 0; i < 2; ++i) {
        ApplyFontSetting(*fonts[i], labels[i]);
        PaintBackground(labels[i], fonts[i]->BkColor);
    }
}

void TFormOptn::setWindowColour(TColor c) {
    shown_.clWnd = c;
    applySamples();
    btnOk->setEnabled(true);
}

bool TFormOptn::setSampleFont(bool pressed, const TFontSetting& font) {
    btnOk->setEnabled(true);
    const QSize size = measure(font);
    // The check comes before shown_ changes, so a refused font leaves the samples as they were. A
    // text 21 pixels high and 760 wide still passes.
    if (size.height() >= 22 || size.width() >= 761) {
        ui::showMessage(this, QStringLiteral("Слишком большой размер шрифта."), ui::Icon::Warning);
        return false;
    }
    (pressed ? shown_.FntPrss : shown_.FntFree) = font;
    applySamples();
    return true;
}

void TFormOptn::setSampleBack(bool pressed, TColor c) {
    (pressed ? shown_.FntPrss : shown_.FntFree).BkColor = c;
    applySamples();
    btnOk->setEnabled(true);
}

void TFormOptn::btnOkClick() {
    // Packing just before the copy makes BtnSz match the two fonts that become current.
    shown_.BtnSz = PackedBtnSz(measure(shown_.FntPrss), measure(shown_.FntFree));
    shown_.FntPrss.Spare = shown_.FntFree.Spare = 0;
    CurDspSettings = shown_;
    btnOk->setEnabled(false);
    // Without the test's record the settings hold for this run only.
    if (!DspRowFound || !tblInit_) {
        UnstoredDspSettings = CurDspSettings;
        return;
    }
    // The test number serves as the record number in tblInit_. If the write fails, the edit is
    // cancelled and the message shown, but CurDspSettings keeps the new values.
    try {
        tblInit_->setRecNo(kNoTest);
        WriteDspSettings(*tblInit_, CurDspSettings);
    } catch (const db::Error& e) {
        tblInit_->cancel();
        ui::error(this, e.message());
    }
}

// The defaults become current at once; btnOk then packs their size and stores them.
void TFormOptn::btnDefClick() {
    CurDspSettings = DefDspSettings;
    shown_ = CurDspSettings;
    applySamples();
    btnOk->setEnabled(true);
}

// Presses on the picture and the small boxes also reach Pnl0, because Qt passes unhandled mouse
// events to the parent widget.
bool TFormOptn::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress) return QDialog::eventFilter(watched, e);
    if (watched == Pnl0) {
        TColor c = shown_.clWnd;
        if (ChooseColour(this, c)) setWindowColour(c);
        return true;
    }
    if (watched == LblPress || watched == lblFree) {
        const bool pressed = watched == LblPress;
        TFontSetting f = pressed ? shown_.FntPrss : shown_.FntFree;
        if (static_cast<QMouseEvent*>(e)->button() == Qt::RightButton) {
            if (ChooseColour(this, f.BkColor)) setSampleBack(pressed, f.BkColor);
        } else if (ChooseFontSetting(this, f)) {
            setSampleFont(pressed, f);
        }
        // Taking the event here keeps it from going on to Pnl0, whose branch would open the window
        // colour dialog as well.
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace kelvor
