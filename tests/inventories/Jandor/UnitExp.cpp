#include "UnitExp.h"

#include <QScreen>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "JandorRows.h"
#include "JandorState.h"
#include "db/Table.h"
#include "framework/UnitC0mm0n.h"
#include "framework/Unitinstr.h"

namespace jandor {

using namespace UnitC0mm0n;

void AnswerPanel::mousePressEvent(QMouseEvent*) { emit clicked(); }
void AnswerPanel::mouseDoubleClickEvent(QMouseEvent*) { emit clicked(); }

namespace {

void setColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

TFormExp::TFormExp(QWidget* owner, db::Table& items, db::Table* tblInit)
    : QDialog(owner), items_(items), tblInit_(tblInit)
{
    setObjectName(QStringLiteral("FormExp"));
    setWindowTitle(QStringLiteral("Тест"));
    setFocusPolicy(Qt::StrongFocus);

    Pnl0 = new QFrame(this);
    Pnl0->setObjectName(QStringLiteral("Pnl0"));

    LblInfo = new QLabel(
        QStringLiteral(" Для ввода ответа дважды щелкните по нужной кнопке или используйте "
                       "клавиши управления для его выбора и клавиши Пробел или Enter для ввода"),
        Pnl0);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setAlignment(Qt::AlignCenter);
    LblInfo->setWordWrap(true);
    LblInfo->setStyleSheet(QStringLiteral("color: navy;"));

    Shape1 = new QLabel(Pnl0);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setFixedSize(56, 56);
    Shape1->setStyleSheet(QStringLiteral(
        "background: white; border: 2px solid navy; border-radius: 28px;"));
    LblN0 = new QLabel(Pnl0);
    LblN0->setObjectName(QStringLiteral("LblN0"));
    QFont nf = LblN0->font();
    nf.setBold(true);
    nf.setPointSize(12);
    LblN0->setFont(nf);
    LblN0->setStyleSheet(QStringLiteral("color: navy; background: transparent;"));

    Label0 = new QLabel(Pnl0);
    Label0->setObjectName(QStringLiteral("Label0"));
    bvl1 = new QFrame(Pnl0);
    bvl1->setObjectName(QStringLiteral("bvl1"));
    bvl1->setFrameStyle(QFrame::Box | QFrame::Raised);
    bvl1->setAttribute(Qt::WA_TransparentForMouseEvents);
    DBText1 = new QLabel(Pnl0);
    DBText1->setObjectName(QStringLiteral("DBText1"));
    DBText1->setTextFormat(Qt::PlainText);
    DBText1->setAlignment(Qt::AlignCenter);
    DBText1->hide();

    PnlYes = new AnswerPanel(QStringLiteral("Верно"), Pnl0);
    PnlYes->setObjectName(QStringLiteral("PnlYes"));
    PnlNo = new AnswerPanel(QStringLiteral("Неверно"), Pnl0);
    PnlNo->setObjectName(QStringLiteral("PnlNo"));
    for (AnswerPanel* p : {PnlYes, PnlNo}) {
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::Panel);
        p->setLineWidth(2);
    }
    connect(PnlYes, &AnswerPanel::clicked, this, [this] { PnlYesClick(kTrue); });
    connect(PnlNo, &AnswerPanel::clicked, this, [this] { PnlYesClick(kFalse); });

    DBNvgtr = new QWidget(Pnl0);
    DBNvgtr->setObjectName(QStringLiteral("DBNvgtr"));
    auto* nav = new QHBoxLayout(DBNvgtr);
    nav->setContentsMargins(0, 0, 0, 0);
    nav->setSpacing(0);
    const struct {
        Nav nav;
        QString text, name;
    } buttons[] = {{Nav::First, QStringLiteral("|◀"), QStringLiteral("Первый")},
                   {Nav::Prior, QStringLiteral("◀"), QStringLiteral("Предыдущий")},
                   {Nav::Next, QStringLiteral("▶"), QStringLiteral("Следующий")},
                   {Nav::Last, QStringLiteral("▶|"), QStringLiteral("Последний")}};
    for (const auto& b : buttons) {
        auto* tb = new QToolButton(DBNvgtr);
        tb->setText(b.text);
        tb->setToolTip(b.name);
        tb->setAccessibleName(b.name);
        tb->setFixedSize(32, 26);
        const Nav n = b.nav;
        connect(tb, &QToolButton::clicked, this, [this, n] { DBNvgtrClick(n); });
        nav->addWidget(tb);
    }
    DBNvgtr->adjustSize();

    btnExit = new QPushButton(QStringLiteral("Выход"), Pnl0);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnHelp = new QPushButton(QStringLiteral("Помощь"), Pnl0);
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    for (QPushButton* b : {btnExit, btnHelp}) {
        b->setFlat(true);
        b->setAutoDefault(false);
        b->resize(90, 28);
    }
    connect(btnExit, &QPushButton::clicked, this, &TFormExp::btnExitClick);
    connect(btnHelp, &QPushButton::clicked, this, &TFormExp::btnHelpClick);

    // Keys belong to the window, never to a button that happens to have the focus.
    for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);

    for (const QVariantList& row : items_.readAll({QStringLiteral("Field1")}))
        texts_ << row.value(0).toString();
}

int TFormExp::exec()
{
    if (TestingMode) {
        // No border icons: a testing ends by "Выход" or Alt+F10 only.
        setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    } else {
        setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                       Qt::WindowCloseButtonHint);
    }
    // Maximising is only a hint to the window manager; the geometry makes the screen whole
    // even where no manager honours it.
    if (QScreen* sc = screen()) setGeometry(sc->availableGeometry());
    setWindowState(Qt::WindowMaximized);
    return QDialog::exec();
}

void TFormExp::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

void TFormExp::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    if (activated_) layoutScreen();
}

void TFormExp::FormActivate()
{
    if (TestingMode) {
        btnExit->hide();
        ScreenAnswered = AnsweredCount >= kItemCount ? 0 : AnsweredCount;
    } else {
        btnExit->show();
    }
    LoadDspSettings(tblInit_);
    const TDspSettings& s = CurDspSettings;
    setColor(Pnl0, ToQColor(s.clWnd));
    setColor(Label0, ToQColor(s.clFrm));
    ApplyFontSetting(s.FntTxt, DBText1);
    setColor(DBText1, ToQColor(s.clFrm));

    // The frame fits the largest statement, so it does not jump from item to item.
    const QFontMetrics fm(DBText1->font());
    textW_ = textH_ = 0;
    for (const QString& t : texts_) {
        const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignCenter, t);
        textW_ = std::max(textW_, r.width() + 2 * DBText1->margin() + 4);
        textH_ = std::max(textH_, r.height() + 2 * DBText1->margin() + 4);
    }
    layoutScreen();
    DBText1->show();

    release(kTrue);
    release(kFalse);
    cur_ = 0;
    CurAnswer = kNoAnswer;
    if (TestingMode && ScreenAnswered > 0) {
        int first = 0;
        for (int i = 0; i < kItemCount; ++i) {
            if (ItemAnswers[i] >= kNoAnswer) {
                first = i;
                break;
            }
        }
        cur_ = first;
    }
    btnHelp->setVisible(TestingMode);
    gotoItem(cur_);
    setFocus();
    if (TestingMode) QTimer::singleShot(0, this, &TFormExp::showInstruction);
}

void TFormExp::layoutScreen()
{
    Pnl0->setGeometry(rect());
    const int pw = Pnl0->width();
    const int ph = Pnl0->height();

    LblInfo->setGeometry(0, ph - 48, pw, 40);
    btnHelp->move(pw - btnHelp->width() - 16, ph - 90);
    btnExit->move(TestingMode ? btnHelp->x() - btnHelp->width() - 16 : btnHelp->x(), ph - 90);

    const int textTop = (ph - 4 * textH_) / 2;
    const int textLeft = (pw - textW_) / 2;
    Label0->setGeometry(textLeft - 16, textTop - 16, textW_ + 32, textH_ + 32);
    bvl1->setGeometry(Label0->geometry());
    Shape1->move(Label0->x() + (Label0->width() - Shape1->width()) / 2,
                 Label0->y() - Shape1->height() - 16);

    // The stored caption width, widened when the captions would not fit in their fonts.
    int captions = 0;
    for (const TFontSetting* f : {&CurDspSettings.FntPrss, &CurDspSettings.FntFree}) {
        QFont font = PnlYes->font();
        ApplyFontSetting(*f, font);
        const QFontMetrics m(font);
        for (AnswerPanel* p : {PnlYes, PnlNo})
            captions = std::max(captions, m.horizontalAdvance(p->text()) + 6);
    }
    const int w = std::max(CurDspSettings.BtnSz, captions);
    const int h = int(std::nearbyint(w * 0.35 / 0.65));
    const int top = bvl1->y() + bvl1->height() + h;
    const int left = (pw - 2 * (w + h) - h) / 2;
    PnlYes->setGeometry(left, top, w + h, h);
    PnlNo->setGeometry(left + (w + h) + h, top, w + h, h);
    DBNvgtr->move(Label0->x() + (Label0->width() - DBNvgtr->width()) / 2,
                  PnlYes->y() + 2 * PnlYes->height());
    centreText();
    showItemNumber();
    bvl1->raise();
    DBText1->raise();
}

void TFormExp::centreText()
{
    DBText1->adjustSize();
    DBText1->move(Label0->x() - (DBText1->width() - Label0->width()) / 2,
                  Label0->y() - (DBText1->height() - Label0->height()) / 2);
}

void TFormExp::showItemNumber()
{
    LblN0->setText(QString::number(cur_ + 1));
    LblN0->adjustSize();
    LblN0->move(Shape1->x() + (Shape1->width() - LblN0->width()) / 2,
                Shape1->y() + (Shape1->height() - LblN0->height()) / 2);
    LblN0->raise();
}

AnswerPanel* TFormExp::panelOf(int answer) const
{
    return answer == kTrue ? PnlYes : answer == kFalse ? PnlNo : nullptr;
}

void TFormExp::applyPanelLook(AnswerPanel* panel, bool pressed)
{
    const TFontSetting& f = pressed ? CurDspSettings.FntPrss : CurDspSettings.FntFree;
    ApplyFontSetting(f, panel);
    setColor(panel, ToQColor(f.BkColor));
    panel->setFrameShadow(pressed ? QFrame::Sunken : QFrame::Raised);
    panel->setProperty("pressed", pressed);
}

void TFormExp::highlight(int answer)
{
    if (AnswerPanel* p = panelOf(answer)) {
        applyPanelLook(p, true);
        CurAnswer = answer;
    }
}

void TFormExp::release(int answer)
{
    if (AnswerPanel* p = panelOf(answer)) applyPanelLook(p, false);
}

void TFormExp::gotoItem(int index)
{
    cur_ = std::clamp(index, 0, std::max(0, int(texts_.size()) - 1));
    DBText1->setText(texts_.value(cur_));
    showItemNumber();
    centreText();
    release(kTrue);
    release(kFalse);
    // An unanswered item has nothing highlighted, so Enter cannot store an answer not shown.
    CurAnswer = kNoAnswer;
    highlight(ItemAnswers[cur_]);
}

void TFormExp::gotoNextUnanswered()
{
    for (int i = cur_ + 1; i < kItemCount; ++i) {
        if (!isAnswered(ItemAnswers[i])) {
            cur_ = i;
            return;
        }
    }
    for (int i = 0; i < cur_; ++i) {
        if (!isAnswered(ItemAnswers[i])) {
            cur_ = i;
            return;
        }
    }
}

void TFormExp::enterAnswer(bool advance)
{
    if (!TestingMode || !isAnswered(quint8(CurAnswer))) return;
    if (!isAnswered(ItemAnswers[cur_])) {
        ++ScreenAnswered;
        if (ScreenAnswered == kItemCount) btnExit->show();
    }
    ItemAnswers[cur_] = quint8(CurAnswer);
    if (ScreenAnswered >= kItemCount) return;
    release(CurAnswer);
    if (advance) {
        gotoNextUnanswered();
        gotoItem(cur_);
    } else {
        showItemNumber();
        CurAnswer = ItemAnswers[cur_];
    }
}

void TFormExp::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_F10 && (e->modifiers() & Qt::AltModifier)) {
        finish();
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (TestingMode) enterAnswer(true);
        return;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        DBNvgtrClick(key == Qt::Key_PageDown ? Nav::Next : Nav::Prior);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int other = key == Qt::Key_Left ? kTrue : kFalse;
        int next = other;
        if (isAnswered(quint8(CurAnswer))) {
            next = CurAnswer == kTrue ? kFalse : kTrue;
            release(CurAnswer);
        }
        highlight(next);
        return;
    }
    case Qt::Key_Escape:
        if (!TestingMode) finish();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

void TFormExp::PnlYesClick(int answer)
{
    if (!TestingMode) return;
    if (CurAnswer == answer) {
        enterAnswer(true);
    } else {
        release(CurAnswer);
        highlight(answer);
    }
}

void TFormExp::DBNvgtrClick(Nav nav)
{
    release(CurAnswer);
    enterAnswer(false);
    const int last = int(texts_.size()) - 1;
    switch (nav) {
    case Nav::First: gotoItem(0); break;
    case Nav::Prior: gotoItem(cur_ - 1); break;
    case Nav::Next: gotoItem(std::min(cur_ + 1, last)); break;
    case Nav::Last: gotoItem(last); break;
    }
}

void TFormExp::btnExitClick()
{
    Pnl0->hide();
    finish();
}

void TFormExp::btnHelpClick()
{
    if (TestingMode) showInstruction();
}

void TFormExp::showInstruction()
{
    TFormInstr instr(this);
    instr.exec();
    SetCurrentDir(ProgramDir);
    setFocus();
}

// Closing: the highlighted answer is entered, and a testing hands its count back.
void TFormExp::finish()
{
    if (!finished_) {
        finished_ = true;
        enterAnswer(false);
        if (TestingMode) AnsweredCount = ScreenAnswered;
    }
    closing_ = true;
    done(QDialog::Accepted);
}

void TFormExp::closeEvent(QCloseEvent* e)
{
    if (TestingMode && !closing_) {
        e->ignore();
        return;
    }
    if (!finished_) {
        finished_ = true;
        if (TestingMode) AnsweredCount = ScreenAnswered;
    }
    QDialog::closeEvent(e);
}

void TFormExp::reject()
{
    if (!TestingMode) finish();
}

}  // namespace jandor
