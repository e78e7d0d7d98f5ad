/*
 * Lets the user adjust the look of the question screen on a live sample of one question and three
 * answers. Changes go into a private copy of the display settings, from which applySettings
 * redraws the sample: colours and fonts first, then the sizes of question and answers, then the
 * positions that depend on both. The selected element decides which part of the copy the tool row
 * and the font and colour dialogs edit. The sample is filled and measured at the first showing,
 * not in the constructor. When the window finishes, the copy and the measured sizes become the
 * shared current settings.
 */
#include "UnitOptn.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QFontMetrics>
#include <QBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include "FactorDsp.h"
#include "UnitExp.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "text/ColorsGui.h"
#include "text/Format.h"
#include "ui/Messages.h"
#include "ui/Fonts.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace factor {

using namespace UnitC0mm0n;

namespace {

// Side of the square mark box; layoutSample counts it in the width of an answer row.
constexpr int kMarkBox = 20;

QFont fontOf(const TFontSetting& f) {
    QFont font;
    ApplyFontSetting(f, font);
    return font;
}

void fill(QWidget* w, TColor colour) {
    const QColor c = ToQColor(colour);
    // A colour without a valid QColor leaves the widget's present background alone.
    if (!c.isValid()) return;
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// Lines a text takes in the font at the width, words wrapped.
int wrappedLines(const QFont& font, int width, const QString& text) {
    const QFontMetrics m(font);
    // The rectangle is made so tall that only the width limits the text. Empty text is measured as
    // a space and so still takes a line.
    const QRect r = m.boundingRect(QRect(0, 0, std::max(1, width), 1 << 20),
                                   Qt::TextWordWrap, text.isEmpty() ? QStringLiteral(" ") : text);
    // Adding half a line rounds to the nearest whole number: at a spacing of 20, a height of 49
    // gives 2 lines and 50 gives 3.
    return std::max(1, (r.height() + m.lineSpacing() / 2) / m.lineSpacing());
}

}  // namespace

// Lines are counted in a fixed font, Arial 12, at a fixed width of 625 pixels, so the choice of
// texts doesn't depend on the user's own settings.
SampleTexts FindSampleTexts(db::Table& qstn) {
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSize(12);
    QVector<SampleItem> items;
    qstn.forEach(
        {QStringLiteral("Qstn"), QStringLiteral("Rsp1"), QStringLiteral("Rsp2"),
         QStringLiteral("Rsp3")},
        [&](const QVariantList& r) {
            items.append({r.value(0).toString(),
                          {r.value(1).toString(), r.value(2).toString(), r.value(3).toString()}});
            return true;
        });
    return FindLongestTexts(items,
                            [&](const QString& t) { return wrappedLines(arial, 625, t); });
}

TFormOptn::TFormOptn(QWidget* owner) : QDialog(owner), cur_(CurDspSettings) {
    setObjectName(QStringLiteral("FormOptn"));
    setWindowTitle(QStringLiteral("Настройка"));
    // For an owner 1000 pixels wide the ratio is 0.952. At 48 pixels or less it would be zero or
    // negative, so the previous ratio is kept.
    if (owner && owner->width() > 48)
        SampleWidthRatio = double(owner->width() - 48) / owner->width();

    Pnl0 = new QFrame(this);
    Pnl0->setObjectName(QStringLiteral("Pnl0"));
    Pnl0->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Pnl0->setToolTip(QStringLiteral("Щелкните по фону, чтобы выбрать цвет окна"));
    // A plain frame or label has no click signal, so presses on the background and on the question
    // text are caught in eventFilter.
    Pnl0->installEventFilter(this);
    PQstn = new QFrame(Pnl0);
    PQstn->setObjectName(QStringLiteral("PQstn"));
    PQstn->setAccessibleName(QStringLiteral("Текст вопроса"));
    Mem0 = new QLabel(PQstn);
    Mem0->setObjectName(QStringLiteral("Mem0"));
    Mem0->setWordWrap(true);
    Mem0->installEventFilter(this);
    // Never shown; it holds the start of the question, whose width sizeQuestion measures.
    Lbl000 = new QLabel(PQstn);
    Lbl000->setObjectName(QStringLiteral("Lbl000"));
    Lbl000->hide();
    // Pointers to the members let one loop create all three rows and still store each widget under
    // its own name. The labels ignore the mouse, so a click on the text reaches the panel below.
    ClickFrame** panels[3] = {&pnlFree, &pnlPress, &pnlF0};
    QLabel** labels[3] = {&LblFree, &lblPress, &lblFree0};
    const char* panelNames[3] = {"pnlFree", "pnlPress", "pnlF0"};
    const char* labelNames[3] = {"LblFree", "lblPress", "lblFree0"};
    for (int a = 0; a < 3; ++a) {
        MBox[a] = new ClickFrame(Pnl0);
        MBox[a]->setObjectName(QStringLiteral("MBox%1").arg(a + 1));
        MBox[a]->setFixedSize(kMarkBox, kMarkBox);
        MBox[a]->setStyleSheet(a == 1 ? QStringLiteral("border: 2px solid #0000ff;")
                                      : QStringLiteral("border: 1px solid #000080;"));
        *panels[a] = new ClickFrame(Pnl0);
        (*panels[a])->setObjectName(QLatin1String(panelNames[a]));
        *labels[a] = new QLabel(*panels[a]);
        (*labels[a])->setObjectName(QLatin1String(labelNames[a]));
        (*labels[a])->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The middle row shows the chosen answer; the outer two share one element, and a click on
        // either selects the same settings.
        const Element e = a == 1 ? PressedAnswer : FreeAnswer;
        connect(*panels[a], &ClickFrame::clicked, this, [this, e] { selectElement(e); });
        connect(MBox[a], &ClickFrame::clicked, this, [this, e] { selectElement(e); });
    }
    // Hidden as well: it carries the longest answer, from which sizeAnswers takes the panel width.
    lblMaxStr = new QLabel(this);
    lblMaxStr->setObjectName(QStringLiteral("lblMaxStr"));
    lblMaxStr->hide();

    pnlTool = new QFrame(this);
    pnlTool->setObjectName(QStringLiteral("pnlTool"));
    pnlTool->setFrameStyle(QFrame::Panel | QFrame::Raised);
    // The choices on the first row, the buttons on the second.
    auto* rows = new QVBoxLayout(pnlTool);
    rows->setContentsMargins(6, 4, 6, 4);
    auto* tools = new QHBoxLayout;
    auto* buttons = new QHBoxLayout;
    rows->addLayout(tools);
    rows->addLayout(buttons);
    auto labelled = [&](const QString& caption, QWidget* w) {
        auto* l = new QLabel(caption, pnlTool);
        l->setBuddy(w);
        w->setAccessibleName(caption);
        tools->addWidget(l);
        tools->addWidget(w);
        tools->addSpacing(12);
    };
    CBoxBvl = new QComboBox(pnlTool);
    CBoxBvl->setObjectName(QStringLiteral("CBoxBvl"));
    CBoxBvl->addItems(bevelCaptions());
    labelled(QStringLiteral("3D эффекты"), CBoxBvl);
    CBoxAlign = new QComboBox(pnlTool);
    CBoxAlign->setObjectName(QStringLiteral("CBoxAlign"));
    CBoxAlign->addItems({QStringLiteral("по центру"), QStringLiteral("влево")});
    labelled(QStringLiteral("Выравнивание"), CBoxAlign);
    BoxMark = new QCheckBox(QStringLiteral("Метить ответы"), pnlTool);
    BoxMark->setObjectName(QStringLiteral("BoxMark"));
    BoxMark->setAccessibleName(BoxMark->text());
    tools->addWidget(BoxMark);
    tools->addStretch(1);
    buttons->addStretch(1);
    BtnFont = makeButton(pnlTool, "BtnFont", QStringLiteral("Шрифт"));
    btnGround = makeButton(pnlTool, "btnGround", QStringLiteral("Цвет фона"));
    btnDef = makeButton(pnlTool, "btnDef", QStringLiteral("По умолчанию"));
    btnHelp = makeButton(pnlTool, "btnHelp", QStringLiteral("Помощь"));
    btnClose = makeButton(pnlTool, "btnClose", QStringLiteral("Ok"));
    for (QPushButton* b : {BtnFont, btnGround, btnDef, btnHelp, btnClose}) {
        // Buttons in a QDialog are auto-default, so without this Enter could trigger one of them.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    pnlTool->adjustSize();

    connect(CBoxBvl, &QComboBox::activated, this, [this](int style) {
        // The bevel style is kept in the Spare field of the element's font record.
        elementFont().Spare = style;
        applySettings();
    });
    connect(CBoxAlign, &QComboBox::activated, this, [this](int left) {
        // The list index is the bit value itself: 0 centred, 1 left. Both kinds of answer share
        // one bit and so are aligned together.
        cur_.Scr = SetBitState(cur_.Scr, left,
                               element_ == Question ? kBitQstnLeft : kBitAnswersLeft);
        applySettings();
    });
    connect(BoxMark, &QCheckBox::clicked, this, [this](bool on) {
        cur_.Scr = SetBitState(cur_.Scr, on ? 1 : 0, kBitMarks);
        // No new layout is needed, because the space for the boxes is reserved whether they are
        // shown or not.
        for (QFrame* b : MBox) b->setVisible(on);
    });
    connect(BtnFont, &QPushButton::clicked, this, &TFormOptn::BtnFontClick);
    connect(btnGround, &QPushButton::clicked, this, &TFormOptn::btnGroundClick);
    connect(btnDef, &QPushButton::clicked, this, &TFormOptn::btnDefClick);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        ShowHelpTopic(ParamNoTest, ProgramDir, 4);
        SetCurrentDir(ProgramDir);
    });
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    resize(960, 620);
}

void TFormOptn::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    FormActivate();
}

// Order matters: the sample width comes from the panel's new geometry, and the texts must be set
// before applySettings measures them.
void TFormOptn::FormActivate() {
    const int toolHeight = pnlTool->sizeHint().height();
    Pnl0->setGeometry(8, 8, width() - 16, height() - toolHeight - 36);
    pnlTool->setGeometry(8, Pnl0->geometry().bottom() + 12, width() - 16, toolHeight);
    // A panel 944 pixels wide at a ratio of 0.952 gives 899.
    sampleWidth_ = qRound(Pnl0->width() * SampleWidthRatio);
    Mem0->setText(Samples.qstn);
    // Limiting the text to 80 characters also limits how wide the question may become.
    Lbl000->setText(Samples.qstn.left(80));
    LblFree->setText(Samples.rsp[0]);
    lblPress->setText(Samples.rsp[1]);
    lblFree0->setText(Samples.rsp[2]);
    lblMaxStr->setText(Samples.longestAnswer);
    applySettings();
}

// Returns a reference into cur_, so assigning through it edits the settings directly.
TFontSetting& TFormOptn::elementFont() {
    return element_ == Question ? cur_.FntTxt : element_ == FreeAnswer ? cur_.FntFree : cur_.FntPrss;
}

void TFormOptn::applySettings() {
    fill(Pnl0, cur_.clWnd);
    for (QFrame* b : MBox) fill(b, cur_.clWnd);
    fill(PQstn, cur_.clFrm);
    ApplyFontSetting(cur_.FntTxt, Mem0);
    ApplyFontSetting(cur_.FntTxt, Lbl000);
    const struct {
        QFrame* panel;
        QLabel* label;
        const TFontSetting& font;
    } rows[3] = {{pnlFree, LblFree, cur_.FntFree},
                 {pnlPress, lblPress, cur_.FntPrss},
                 {pnlF0, lblFree0, cur_.FntFree}};
    for (const auto& r : rows) {
        fill(r.panel, r.font.BkColor);
        ApplyFontSetting(r.font, r.label);
        applyBevel(r.panel, r.font.Spare);
        r.label->setAlignment(
            (BitIsSet(cur_.Scr, kBitAnswersLeft) ? Qt::AlignLeft : Qt::AlignHCenter) |
            Qt::AlignVCenter);
    }
    applyBevel(PQstn, cur_.FntTxt.Spare);
    Mem0->setAlignment((BitIsSet(cur_.Scr, kBitQstnLeft) ? Qt::AlignLeft : Qt::AlignHCenter) |
                       Qt::AlignVCenter);
    // Both sizes must be known before the layout, which divides the remaining height between the
    // rows.
    sizeQuestion();
    sizeAnswers();
    layoutSample();

    const bool marks = BitIsSet(cur_.Scr, kBitMarks);
    BoxMark->setChecked(marks);
    for (QFrame* b : MBox) b->setVisible(marks);
    // Selecting the current element again brings the title and the two lists in line with the new
    // settings.
    selectElement(element_);
}

void TFormOptn::sizeQuestion() {
    const QFont font = fontOf(cur_.FntTxt);
    const QFontMetrics m(font);
    // The question is as wide as its first 80 characters on one line, but no wider than the sample
    // and never below 1.
    questionWidth_ = std::max(1, std::min(m.horizontalAdvance(Lbl000->text()), sampleWidth_));
    const int lines = wrappedLines(font, questionWidth_, Mem0->text());
    // A size that isn't positive is replaced by the font's own point size.
    const int size = cur_.FntTxt.Size > 0 ? cur_.FntTxt.Size : font.pointSize();
    // At 96 dpi the factor is 2 * 96 / 72 - 1, about 1.67, so a 12-point line takes 20 pixels and
    // three lines take 60.
    const int h = qRound(lines * (2.0 * logicalDpiY() / 72.0 - 1) * size);
    Mem0->setGeometry(16, 16, questionWidth_, h);
    // The extra 32 are the 16-pixel margins on both sides; settings() subtracts them again from
    // the height.
    PQstn->resize(questionWidth_ + 32, h + 32);
    PQstn->move((Pnl0->width() - PQstn->width()) / 2, PQstn->y());
}

void TFormOptn::sizeAnswers() {
    int widest = 0, tallest = 0;
    // All panels get the size needed by the larger of the two answer fonts, so the chosen answer
    // is no bigger than the others.
    for (const TFontSetting* f : {&cur_.FntFree, &cur_.FntPrss, &cur_.FntFree}) {
        const QFontMetrics m(fontOf(*f));
        widest = std::max(widest, m.horizontalAdvance(lblMaxStr->text()));
        tallest = std::max(tallest, m.height());
    }
    for (QFrame* p : {static_cast<QFrame*>(pnlFree), static_cast<QFrame*>(pnlPress),
                      static_cast<QFrame*>(pnlF0)}) {
        p->resize(widest + 16, tallest + 8);
    }
    for (QLabel* l : {LblFree, lblPress, lblFree0})
        l->setGeometry(8, (pnlFree->height() - tallest) / 2, pnlFree->width() - 16, tallest);
}

void TFormOptn::layoutSample() {
    const int H = Pnl0->height();
    const double q = PQstn->height(), r = pnlFree->height();
    // When the answers don't fit, the error is shown and the rows stay where they were, although
    // their new sizes already apply.
    if (kMarkBox + pnlFree->width() + 8 > sampleWidth_) {
        ui::error(this, QStringLiteral("Слишком большой размер шрифтов альтернатив ответов"));
        return;
    }
    // Past this check some free height is left, so the spacing factor below is positive.
    if (q + 3 * r >= H) {
        ui::error(this, QStringLiteral("Слишком большие размеры шрифтов"));
        return;
    }
    // The gaps are fractions of the question height q and the row height r, scaled by d so that
    // they use up the free height. With H = 320, q = 100 and r = 40, 100 pixels are free and d is
    // 100 / 200 = 0.5; the question starts at 25 and the rows at 145, 195 and 245.
    double d = (H - q - 3 * r) / (1.5 * r + 1.4 * q);
    int top;
    if (d > 1) {
        top = qRound(H - (4.5 * r + 1.4 * q)) / 2;
        // The gaps stop growing at their full size.
        d = 1;
    } else {
        top = qRound(d * 0.5 * q);
    }
    PQstn->move((Pnl0->width() - PQstn->width()) / 2, top);
    const int row1 = top + int(q) + qRound(0.4 * d * q);
    const int row2 = row1 + int(r) + qRound(0.5 * d * r);
    const int row3 = row2 + int(r) + qRound(0.5 * d * r);
    // Centres the mark box, the 8-pixel gap and the panel as one unit.
    const int e = (Pnl0->width() - kMarkBox - pnlFree->width() - 8) / 2;
    const int rowsTop[3] = {row1, row2, row3};
    QFrame* panels[3] = {pnlFree, pnlPress, pnlF0};
    for (int a = 0; a < 3; ++a) {
        MBox[a]->move(e, rowsTop[a] + (int(r) - kMarkBox) / 2);
        panels[a]->move(e + kMarkBox + 8, rowsTop[a]);
    }
}

void TFormOptn::selectElement(Element e) {
    element_ = e;
    // Indexed by the enum value, so the order of the names must follow that of Element.
    static const QString names[3] = {QStringLiteral("Текст вопроса"), QStringLiteral(" Ответ"),
                                     QStringLiteral(" Выбранный ответ")};
    setWindowTitle(QStringLiteral("Настройка: ") + names[e]);
    // The clamp keeps a stored style outside the list from leaving the box empty. Setting the
    // indexes in code does not emit activated, so the settings aren't written back from here.
    CBoxBvl->setCurrentIndex(std::clamp(elementFont().Spare, 0, CBoxBvl->count() - 1));
    CBoxAlign->setCurrentIndex(
        BitIsSet(cur_.Scr, e == Question ? kBitQstnLeft : kBitAnswersLeft) ? 1 : 0);
}

void TFormOptn::BtnFontClick() {
    TFontSetting& f = elementFont();
    QFontDialog dialog(ui::fontForDialog(fontOf(f)), this);
    dialog.setObjectName(QStringLiteral("FontDialog1"));
    if (dialog.exec() != QDialog::Accepted) return;
    const QFont font = dialog.selectedFont();
    const int style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0) |
                      (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
    // Family, size and style come from the dialog; charset, colours and bevel are passed back in
    // as they were, because the dialog doesn't supply them.
    SetFontSetting(font.family(), font.pointSize(), style, f.Charset, f.Color, f.BkColor, f.Spare,
                   f);
    applySettings();
}

void TFormOptn::btnGroundClick() {
    // The question's background is the frame colour, not a field of its font record as with the
    // answers.
    TColor& colour = element_ == Question     ? cur_.clFrm
                     : element_ == FreeAnswer ? cur_.FntFree.BkColor
                                              : cur_.FntPrss.BkColor;
    QColorDialog dialog(ToQColor(colour), this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    if (dialog.exec() != QDialog::Accepted) return;
    colour = text::toBgr(dialog.selectedColor());
    applySettings();
}

void TFormOptn::windowColourClick() {
    QColorDialog dialog(ToQColor(cur_.clWnd), this);
    dialog.setObjectName(QStringLiteral("ColorDialog1"));
    if (dialog.exec() != QDialog::Accepted) return;
    cur_.clWnd = text::toBgr(dialog.selectedColor());
    applySettings();
}

void TFormOptn::btnDefClick() {
    // Replaces every setting at once, including alignment and marks, but still only in the private
    // copy.
    cur_ = DefDspSettings;
    applySettings();
}

bool TFormOptn::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        if (watched == Mem0) {
            selectElement(Question);
            return true;
        }
        // Presses that the sample's panels pass on to their parent are not on the background.
        const QPoint at = static_cast<QMouseEvent*>(e)->position().toPoint();
        // A press on the margin of the question frame finds that frame as a child, so it neither
        // selects the question nor opens the colour dialog.
        if (watched == Pnl0 && !Pnl0->childAt(at)) {
            windowColourClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

// Takes the padding off again so that the text areas are stored: an answer panel of 216 by 28 is
// saved as 200 by 20.
TDspSettings TFormOptn::settings() const {
    TDspSettings s = cur_;
    s.BtnSz = packSize(pnlFree->width() - 16, pnlFree->height() - 8);
    s.TxtSz = packSize(questionWidth_, PQstn->height() - 32);
    return s;
}

void TFormOptn::done(int r) {
    // "Ok", the window's close box and Escape all keep the changes.
    if (activated_ && !stored_) {
        stored_ = true;
        CurDspSettings = settings();
    }
    QDialog::done(r);
}

}  // namespace factor
