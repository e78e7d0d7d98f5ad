/*
 * Runs the item screen: it shows one statement, lets an answer be highlighted and then entered,
 * and moves on to the next open item. Mouse, keys and navigator all meet in highlight, enterAnswer
 * and gotoItem, which share the item index cur_ and the highlighted code CurAnswer. Entered
 * answers go straight into the program's array, while the count is handed back only on closing.
 * Settings, fonts and sizes are prepared once, at the first show, and layout waits for that. In a
 * testing the window refuses to close until finish has run; in view mode enterAnswer stores
 * nothing.
 */
#include "UnitItemScreen.h"

#include "AnswerScreen.h"

#include <QScreen>

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <cmath>

#include "db/Table.h"
#include "UnitC0mm0n.h"
#include "Unitinstr.h"
#include "text/Colors.h"

namespace UnitC0mm0n {


namespace {

// A plain child widget shows its parent's background, so the palette colour needs
// autoFillBackground to appear.
void setColor(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

// setup and session are copied, but the session's pointers still lead to the program's own answers
// and count, so these must outlive the dialog. tblInit is first used when the window is shown and
// must be valid then. The setup needs at least one panel, because layoutScreen reads PnlYes
// without a null test, and NoAnswer must differ from every panel code.
TItemScreen::TItemScreen(QWidget* owner, db::Table& items, db::Table* tblInit,
                         const TItemScreenSetup& setup, const TItemSession& session)
    : QDialog(owner),
      items_(items),
      tblInit_(tblInit),
      setup_(setup),
      session_(session),
      CurAnswer(setup.NoAnswer)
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

    for (const TItemPanel& setup : setup_.Panels) {
        auto* p = new AnswerPanel(setup.caption, Pnl0);
        p->setObjectName(setup.objectName);
        p->setAccessibleName(setup.caption);
        p->setAlignment(Qt::AlignCenter);
        p->setFrameShape(QFrame::Panel);
        p->setLineWidth(2);
        // The click handler gets its own copy of the code, so panels differ only in the number
        // they pass on.
        const int code = setup.code;
        connect(p, &AnswerPanel::clicked, this, [this, code] { PnlYesClick(code); });
        panels << p;
    }
    PnlYes = panels.value(0);
    PnlNo = panels.value(1);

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
    connect(btnExit, &QPushButton::clicked, this, &TItemScreen::btnExitClick);
    connect(btnHelp, &QPushButton::clicked, this, &TItemScreen::btnHelpClick);

    // Keys belong to the window, never to a button that happens to have the focus.
    for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);

    // The texts are read once and set the range the navigator can reach. Since gotoItem reads the
    // answer at the same index, the answers array needs an entry for each row of the table.
    for (const QVariantList& row : items_.readAll({QStringLiteral("Field1")}))
        texts_ << row.value(0).toString();
}

int TItemScreen::exec()
{
    PrepareTestScreen(this, session_.testing);
    return QDialog::exec();
}

void TItemScreen::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A later show, for instance after hiding, must not reset the item and the count.
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

void TItemScreen::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    // Before activation the fonts are not loaded and the statements not measured, so there is
    // nothing to lay out by.
    if (activated_) layoutScreen();
}

void TItemScreen::FormActivate()
{
    // The exit button stays hidden in a testing until enterAnswer has counted the last item.
    if (session_.testing) {
        btnExit->hide();
        const int given = session_.answeredCount ? *session_.answeredCount : 0;
        // A partial count is carried on, a full one starts again from 0: with 60 items, 25 stays
        // 25, while 60 becomes 0 and the screen opens on the first item.
        ScreenAnswered = given >= setup_.ItemCount ? 0 : given;
    } else {
        btnExit->show();
    }
    // This has to come before the colours and fonts below, which are read from CurDspSettings.
    if (setup_.LoadSettings) setup_.LoadSettings(tblInit_);
    const TDspSettings& s = CurDspSettings;
    setColor(Pnl0, ToQColor(s.clWnd));
    setColor(Label0, ToQColor(s.clFrm));
    ApplyFontSetting(s.FntTxt, DBText1);
    setColor(DBText1, ToQColor(s.clFrm));

    // The frame fits the largest statement, so it does not jump from item to item.
    const QFontMetrics fm(DBText1->font());
    textW_ = textH_ = 0;
    for (const QString& t : texts_) {
        // The huge rectangle and the lack of a word wrap flag let a statement break only at its
        // own line breaks, so the true size is measured.
        const QRect r = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignCenter, t);
        textW_ = std::max(textW_, r.width() + 2 * DBText1->margin() + 4);
        textH_ = std::max(textH_, r.height() + 2 * DBText1->margin() + 4);
    }
    layoutScreen();
    DBText1->show();

    for (const TItemPanel& p : setup_.Panels) release(p.code);
    cur_ = 0;
    CurAnswer = setup_.NoAnswer;
    // A testing taken up again opens on its first open item.
    if (session_.testing && ScreenAnswered > 0) {
        int first = 0;
        for (int i = 0; i < setup_.ItemCount; ++i) {
            if (!answered(session_.answers[i])) {
                first = i;
                break;
            }
        }
        cur_ = first;
    }
    btnHelp->setVisible(session_.testing);
    gotoItem(cur_);
    setFocus();
    // The instruction is modal and would block inside the show event; the zero timer lets that
    // event end first.
    if (session_.testing) QTimer::singleShot(0, this, &TItemScreen::showInstruction);
}

void TItemScreen::layoutScreen()
{
    Pnl0->setGeometry(rect());
    const int pw = Pnl0->width();
    const int ph = Pnl0->height();

    LblInfo->setGeometry(0, ph - 48, pw, 40);
    btnHelp->move(pw - btnHelp->width() - 16, ph - 90);
    // In view mode the help button is hidden, and the exit button takes its place unless
    // ExitKeepsPlace is set.
    btnExit->move(session_.testing || setup_.ExitKeepsPlace ? btnHelp->x() - btnHelp->width() - 16
                                                           : btnHelp->x(),
                  ph - 90);

    // With height 800, a statement height of 50 and TextLines 4 the text starts at (800 - 200) / 2
    // = 300, above the middle, which leaves room for the panels.
    const int textTop = (ph - setup_.TextLines * textH_) / 2;
    const int textLeft = (pw - textW_) / 2;
    Label0->setGeometry(textLeft - 16, textTop - 16, textW_ + 32, textH_ + 32);
    bvl1->setGeometry(Label0->geometry());
    Shape1->move(Label0->x() + (Label0->width() - Shape1->width()) / 2,
                 Label0->y() - Shape1->height() - 16);

    // The stored caption width, widened when the captions would not fit in their fonts.
    int captions = 0;
    // Both fonts are measured because a panel changes font when pressed, and its caption must fit
    // either way.
    for (const TFontSetting* f : {&CurDspSettings.FntPrss, &CurDspSettings.FntFree}) {
        QFont font = PnlYes->font();
        ApplyFontSetting(*f, font);
        const QFontMetrics m(font);
        for (AnswerPanel* p : panels)
            captions = std::max(captions, m.horizontalAdvance(p->text()) + 6);
    }
    const int w = std::max(CurDspSettings.BtnSz, captions);
    const int h = int(std::nearbyint(w * setup_.PanelHeight));
    const int top = bvl1->y() + bvl1->height() + h;
    // A panel is w + h wide and the gap between columns is h. With w 130 and the default ratio h
    // is 70; in a window 1000 wide left is (1000 - 400 - 70) / 2 = 265, the second column starts
    // at 535 and ends at 735, again 265 from the edge. The sum counts two columns, whatever the
    // setup holds.
    const int left = (pw - 2 * (w + h) - h) / 2;
    for (int i = 0; i < panels.size(); ++i) {
        const TItemPanel& p = setup_.Panels[i];
        panels[i]->setGeometry(left + p.column * ((w + h) + h), top + p.row * (h + setup_.RowGap),
                               w + h, h);
    }
    DBNvgtr->move(Label0->x() + (Label0->width() - DBNvgtr->width()) / 2,
                  PnlYes->y() + setup_.NavigatorPanels * PnlYes->height());
    centreText();
    showItemNumber();
    // The frame covers the same area as Label0, so the stacking order matters: background, frame,
    // then text.
    bvl1->raise();
    DBText1->raise();
}

void TItemScreen::centreText()
{
    DBText1->adjustSize();
    // Half the difference in size is the offset: a text 200 wide on a label 232 wide starts 16 to
    // the right of the label's edge.
    DBText1->move(Label0->x() - (DBText1->width() - Label0->width()) / 2,
                  Label0->y() - (DBText1->height() - Label0->height()) / 2);
}

void TItemScreen::showItemNumber()
{
    LblN0->setText(QString::number(cur_ + 1));
    LblN0->adjustSize();
    LblN0->move(Shape1->x() + (Shape1->width() - LblN0->width()) / 2,
                Shape1->y() + (Shape1->height() - LblN0->height()) / 2);
    LblN0->raise();
}

// Gives null for a code without a panel, NoAnswer included, so highlight and release can be called
// with nothing highlighted.
AnswerPanel* TItemScreen::panelOf(int answer) const
{
    for (int i = 0; i < panels.size(); ++i)
        if (setup_.Panels[i].code == answer) return panels[i];
    return nullptr;
}

void TItemScreen::applyPanelLook(AnswerPanel* panel, bool pressed)
{
    const TFontSetting& f = pressed ? CurDspSettings.FntPrss : CurDspSettings.FntFree;
    ApplyFontSetting(f, panel);
    setColor(panel, ToQColor(f.BkColor));
    panel->setFrameShadow(pressed ? QFrame::Sunken : QFrame::Raised);
    // The property keeps the state readable from outside, apart from colours and frame.
    panel->setProperty("pressed", pressed);
}

// CurAnswer follows only when the code has a panel; otherwise the previous value stays, which is
// why gotoItem resets it first.
void TItemScreen::highlight(int answer)
{
    if (AnswerPanel* p = panelOf(answer)) {
        applyPanelLook(p, true);
        CurAnswer = answer;
    }
}

// Changes the look only. CurAnswer keeps its value, and DBNvgtrClick relies on this when it
// releases the panel before entering the answer.
void TItemScreen::release(int answer)
{
    if (AnswerPanel* p = panelOf(answer)) applyPanelLook(p, false);
}

void TItemScreen::gotoItem(int index)
{
    // The index is clamped, so callers may pass one step too far; with no texts it becomes 0 and
    // the statement is empty.
    cur_ = std::clamp(index, 0, std::max(0, int(texts_.size()) - 1));
    DBText1->setText(texts_.value(cur_));
    showItemNumber();
    centreText();
    for (const TItemPanel& p : setup_.Panels) release(p.code);
    // An unanswered item has nothing highlighted, so Enter cannot store an answer not shown.
    CurAnswer = setup_.NoAnswer;
    highlight(session_.answers[cur_]);
}

// Looks ahead first, then wraps to the start. With 5 items, cur_ 3 and only index 1 open, it tries
// 4, 0 and 1 and stops at 1. With nothing open cur_ stays. Only the index moves; the caller has to
// show the item with gotoItem.
void TItemScreen::gotoNextUnanswered()
{
    for (int i = cur_ + 1; i < setup_.ItemCount; ++i) {
        if (!answered(session_.answers[i])) {
            cur_ = i;
            return;
        }
    }
    for (int i = 0; i < cur_; ++i) {
        if (!answered(session_.answers[i])) {
            cur_ = i;
            return;
        }
    }
}

void TItemScreen::enterAnswer(bool advance)
{
    // In view mode the arrow keys can still move the highlight; this test keeps the stored answers
    // unchanged.
    if (!session_.testing || !answered(quint8(CurAnswer))) return;
    // Only the first answer to an item counts. Changing it later overwrites the code and leaves
    // the count alone, so this test must come before the assignment below.
    if (!answered(session_.answers[cur_])) {
        ++ScreenAnswered;
        if (ScreenAnswered == setup_.ItemCount) btnExit->show();
    }
    session_.answers[cur_] = quint8(CurAnswer);
    // With everything answered the screen stays on this item with its answer highlighted, as there
    // is no open item to go to.
    if (ScreenAnswered >= setup_.ItemCount) return;
    release(CurAnswer);
    if (advance) {
        gotoNextUnanswered();
        gotoItem(cur_);
    } else {
        showItemNumber();
        CurAnswer = session_.answers[cur_];
    }
}

void TItemScreen::keyPressEvent(QKeyEvent* e)
{
    const int key = e->key();
    // Ends the screen in either mode, even with items still open; the count so far is handed back.
    if (key == Qt::Key_F10 && (e->modifiers() & Qt::AltModifier)) {
        finish();
        return;
    }
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        // The key is consumed in view mode too, so it never reaches QDialog's default button
        // handling.
        if (session_.testing) enterAnswer(true);
        return;
    case Qt::Key_PageDown:
    case Qt::Key_PageUp:
        DBNvgtrClick(key == Qt::Key_PageDown ? Nav::Next : Nav::Prior);
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        // Up and Down move between items if the setup says so, else between panel rows if there is
        // a second row, else they go to QDialog.
        if (setup_.UpDownMoveItems) {
            DBNvgtrClick(key == Qt::Key_Down ? Nav::Next : Nav::Prior);
            return;
        }
        if (std::any_of(setup_.Panels.begin(), setup_.Panels.end(),
                        [](const TItemPanel& p) { return p.row > 0; })) {
            // With nothing highlighted Up picks row 0 and Down row 1, in column 0. With a
            // highlight both keys do the same: they go to the other row.
            moveHighlight(1, 0, key == Qt::Key_Up ? 0 : 1, 0);
            return;
        }
        QDialog::keyPressEvent(e);
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
        moveHighlight(0, 1, 0, key == Qt::Key_Left ? 0 : 1);
        return;
    case Qt::Key_Escape:
        // Escape is swallowed in a testing.
        if (!session_.testing) finish();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// A code is an answer exactly when a panel carries it, so NoAnswer and any unknown stored code
// leave the item open.
bool TItemScreen::answered(quint8 code) const
{
    for (const TItemPanel& p : setup_.Panels)
        if (p.code == code) return true;
    return false;
}

// With an answer highlighted the highlight moves to the other row (dRow) or column (dColumn) of
// the block; with none it goes to the panel at row, column. Nothing where that panel is missing.
void TItemScreen::moveHighlight(int dRow, int dColumn, int row, int column)
{
    const TItemPanel* from = nullptr;
    for (const TItemPanel& p : setup_.Panels)
        if (p.code == CurAnswer) from = &p;
    if (from) {
        // Flips between 0 and 1, so the block can have at most two rows and two columns. From row
        // 0, column 1, a row move looks for row 1, column 1.
        row = dRow ? 1 - from->row : from->row;
        column = dColumn ? 1 - from->column : from->column;
    }
    for (const TItemPanel& p : setup_.Panels) {
        if (p.row != row || p.column != column) continue;
        // The old panel is released only once the target is found; otherwise the highlight would
        // vanish at a missing panel.
        if (from) release(from->code);
        highlight(p.code);
        return;
    }
}

void TItemScreen::PnlYesClick(int answer)
{
    if (!session_.testing) return;
    // The first click highlights a panel and the second enters it, so a double click answers at
    // once while a single one can still be corrected.
    if (CurAnswer == answer) {
        enterAnswer(true);
    } else {
        release(CurAnswer);
        highlight(answer);
    }
}

void TItemScreen::DBNvgtrClick(Nav nav)
{
    release(CurAnswer);
    // Moving away enters the highlighted answer, so it is stored and counted, not lost. This must
    // happen before gotoItem changes cur_ and CurAnswer.
    enterAnswer(false);
    const int last = int(texts_.size()) - 1;
    switch (nav) {
    case Nav::First: gotoItem(0); break;
    case Nav::Prior: gotoItem(cur_ - 1); break;
    case Nav::Next: gotoItem(std::min(cur_ + 1, last)); break;
    case Nav::Last: gotoItem(last); break;
    }
}

void TItemScreen::btnExitClick()
{
    Pnl0->hide();
    finish();
}

void TItemScreen::btnHelpClick()
{
    if (session_.testing) showInstruction();
}

void TItemScreen::showInstruction()
{
    TFormInstr instr(this);
    instr.exec();
    SetCurrentDir(ProgramDir);
    // Keys are handled by this window alone, so it has to get the focus back after the
    // instruction.
    setFocus();
}

// Closing: the highlighted answer is entered, and a testing hands its count back.
void TItemScreen::finish()
{
    // The answer is entered and the count handed back once, even if closing comes through here
    // again. answeredCount is written without a null test, so a testing must supply it.
    if (!finished_) {
        finished_ = true;
        enterAnswer(false);
        if (session_.testing) *session_.answeredCount = ScreenAnswered;
    }
    // From here on closeEvent lets a testing close.
    closing_ = true;
    done(QDialog::Accepted);
}

void TItemScreen::closeEvent(QCloseEvent* e)
{
    // Closing the window by its frame is refused while a testing runs; only finish opens the way.
    if (session_.testing && !closing_) {
        e->ignore();
        return;
    }
    if (!finished_) {
        finished_ = true;
        if (session_.testing) *session_.answeredCount = ScreenAnswered;
    }
    QDialog::closeEvent(e);
}

void TItemScreen::reject()
{
    // QDialog's own ways of closing come through reject: a testing ignores them, view mode ends as
    // with the exit button.
    if (!session_.testing) finish();
}

bool LoadInventoryDspSettings(db::Table* tblInit, int noTest)
{
    using text::clBtnFace, text::clTeal, text::clWhite;
    constexpr int kCyrillic = 204;
    TDspSettings& d = DefDspSettings;
    // d refers to the shared defaults, so they are cleared first and nothing from an earlier call
    // remains.
    d = TDspSettings{};
    d.clWnd = clBtnFace;
    d.clFrm = clBtnFace;
    d.BtnSz = BtnTxtWidth;
    SetFontSetting(QStringLiteral("Arial"), 12, 0, kCyrillic, 0, clBtnFace, 0, d.FntTxt);
    SetFontSetting(QStringLiteral("Arial"), 10, fsBold, kCyrillic, clWhite, clTeal, 0, d.FntPrss);
    SetFontSetting(QStringLiteral("Arial"), 10, 0, kCyrillic, 0, clBtnFace, 0, d.FntFree);
    // Without a table the defaults become the current settings, since the screen reads only
    // CurDspSettings.
    if (!tblInit) {
        CurDspSettings = d;
        return false;
    }
    return LoadDspRecord(*tblInit, noTest, d, CurDspSettings);
}

}  // namespace UnitC0mm0n
