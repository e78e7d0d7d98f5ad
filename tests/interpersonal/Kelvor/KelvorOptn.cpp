#include "KelvorOptn.h"

#include <QColorDialog>
#include <QFontDialog>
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
#include "ui/Messages.h"

namespace kelvor {

using namespace UnitC0mm0n;

namespace {

TColor toTColor(const QColor& c) { return TColor(c.red() | c.green() << 8 | c.blue() << 16); }

QString longest() { return KelvorStatements().value(16); }

void setBack(QLabel* l, const QColor& c) {
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, c);
    l->setPalette(pal);
}

TFontSetting settingOf(const QFont& f, const QColor& ink, const QColor& back, int charset) {
    const int style = (f.bold() ? fsBold : 0) | (f.italic() ? fsItalic : 0) |
                      (f.underline() ? fsUnderline : 0) | (f.strikeOut() ? fsStrikeOut : 0);
    TFontSetting s;
    SetFontSetting(f.family(), f.pointSize(), style, charset, toTColor(ink), toTColor(back), 0, s);
    return s;
}

}  // namespace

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

    applySamples();
    btnOk->setEnabled(false);
}

QSize TFormOptn::measure(const QFont& f) const {
    const QFontMetrics m(f);
    return QSize(m.horizontalAdvance(longest()), m.height());
}

void TFormOptn::applySamples() {
    const TDspSettings& s = CurDspSettings;
    window_ = ToQColor(s.clWnd);
    QPalette pal = Pnl0->palette();
    pal.setColor(QPalette::Window, window_);
    Pnl0->setPalette(pal);
    const TFontSetting* fonts[2] = {&s.FntFree, &s.FntPrss};
    QLabel* labels[2] = {lblFree, LblPress};
    for (int i = 0; i < 2; ++i) {
        ApplyFontSetting(*fonts[i], labels[i]);
        back_[i] = ToQColor(fonts[i]->BkColor);
        setBack(labels[i], back_[i]);
    }
}

void TFormOptn::setWindowColour(const QColor& c) {
    window_ = c;
    QPalette pal = Pnl0->palette();
    pal.setColor(QPalette::Window, c);
    Pnl0->setPalette(pal);
    btnOk->setEnabled(true);
}

bool TFormOptn::setSampleFont(bool pressed, const QFont& font) {
    const QSize size = measure(font);
    if (size.height() >= 22 || size.width() >= 761) {
        ui::showMessage(this, QStringLiteral("Слишком большой размер шрифта."), ui::Icon::Warning);
        btnOk->setEnabled(true);
        return false;
    }
    (pressed ? LblPress : lblFree)->setFont(font);
    btnOk->setEnabled(true);
    return true;
}

void TFormOptn::setSampleBack(bool pressed, const QColor& c) {
    back_[pressed ? 1 : 0] = c;
    setBack(pressed ? LblPress : lblFree, c);
    btnOk->setEnabled(true);
}

void TFormOptn::btnOkClick() {
    TDspSettings& s = CurDspSettings;
    s.clWnd = toTColor(window_);
    s.BtnSz = PackedBtnSz(measure(LblPress->font()), measure(lblFree->font()));
    s.FntPrss = settingOf(LblPress->font(), LblPress->palette().color(QPalette::WindowText),
                          back_[1], s.FntPrss.Charset);
    s.FntFree = settingOf(lblFree->font(), lblFree->palette().color(QPalette::WindowText),
                          back_[0], s.FntFree.Charset);
    btnOk->setEnabled(false);
    // Without the test's record the settings hold for this run only.
    if (!DspRowFound || !tblInit_) {
        UnstoredDspSettings = s;
        return;
    }
    try {
        tblInit_->setRecNo(kNoTest);
        WriteDspSettings(*tblInit_, s);
    } catch (const db::Error& e) {
        tblInit_->cancel();
        ui::error(this, e.message());
    }
}

void TFormOptn::btnDefClick() {
    CurDspSettings = DefDspSettings;
    applySamples();
    btnOk->setEnabled(true);
}

bool TFormOptn::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress) return QDialog::eventFilter(watched, e);
    const auto* me = static_cast<QMouseEvent*>(e);
    if (watched == Pnl0) {
        const QColor c = QColorDialog::getColor(window_, this, QStringLiteral("Цвет окна"));
        if (c.isValid()) setWindowColour(c);
        return true;
    }
    if (watched == LblPress || watched == lblFree) {
        const bool pressed = watched == LblPress;
        auto* label = static_cast<QLabel*>(watched);
        if (me->button() == Qt::RightButton) {
            const QColor c =
                QColorDialog::getColor(back_[pressed ? 1 : 0], this, QStringLiteral("Цвет фона"));
            if (c.isValid()) setSampleBack(pressed, c);
        } else {
            bool ok = false;
            const QFont f = QFontDialog::getFont(&ok, label->font(), this, QStringLiteral("Шрифт"));
            if (ok) setSampleFont(pressed, f);
        }
        return true;
    }
    return QDialog::eventFilter(watched, e);
}

}  // namespace kelvor
