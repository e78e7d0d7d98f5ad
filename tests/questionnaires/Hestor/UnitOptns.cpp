/*
 * Lets the user try fonts and colours on a sample of the test screen and put them in force. Edits
 * go to the working copy work_, and apply() repaints and re-lays the sample from it. Mouse presses
 * on the sample reach eventFilter(), which picks the setting that belongs to the pressed widget,
 * runs a chooser and hands a chosen font to the matching setter. Only accept() copies work_ to the
 * shared CurDspSettings, after measuring two heights from the sample and the item texts. Closing
 * without accepting therefore drops the edits.
 */
#include "UnitOptns.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

#include "HestorCaptions.h"
#include "HestorRows.h"
#include "db/Table.h"
#include "framework/windows/UnitOptn.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace hestor {

using namespace UnitC0mm0n;

namespace {

// The text is 16 pixels narrower than its panel; setItemFont() allows for the same 16.
constexpr int kTextWidth = 713, kPanelWidth = 729;


QFont fontOf(const TFontSetting& f) {
    QFont font;
    ApplyFontSetting(f, font);
    return font;
}

// Labels draw their background from the Window role and list viewports from Base, so both are set
// and one function serves either kind of widget. Without the auto fill a label would stay
// transparent.
void paint(QWidget* w, const TFontSetting& f) {
    ApplyFontSetting(f, w);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, ToQColor(f.BkColor));
    p.setColor(QPalette::Base, ToQColor(f.BkColor));
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

}  // namespace

// Height that holds the tallest of the texts when wrapped to kTextWidth. Each line counts as the
// font height plus 1, and 2 is added at the end; an empty list gives just 2.
int ItemTextHeight(const QFont& font, const QStringList& texts) {
    const QFontMetrics fm(font);
    int most = 0;
    for (const QString& t : texts) {
        const QRect r = fm.boundingRect(QRect(0, 0, kTextWidth, 100000),
                                        Qt::TextWordWrap | Qt::AlignCenter, t);
        // Rounds up to whole lines: a rectangle 59 high at line spacing 20 gives (59 + 19) / 20 =
        // 3. The lower bound makes an empty text count as one line.
        const int lines = std::max(1, (r.height() + fm.lineSpacing() - 1) / fm.lineSpacing());
        most = std::max(most, lines * (fm.height() + 1));
    }
    return most + 2;
}

TFormOptns::TFormOptns(QWidget* owner, db::Table* tblInit, const QStringList& items,
                       std::function<void()> help)
    : QDialog(owner), tblInit_(tblInit), items_(items) {
    setObjectName(QStringLiteral("FormOptns"));
    setWindowTitle(QStringLiteral("Настройка"));
    auto* v = new QVBoxLayout(this);
    Pnl0 = new QFrame(this);
    Pnl0->setObjectName(QStringLiteral("Pnl0"));
    Pnl0->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Pnl0->setAutoFillBackground(true);
    Pnl0->installEventFilter(this);
    pQstn = new QLabel(QStringLiteral("Так будет выглядеть текст вопроса"), Pnl0);
    pQstn->setObjectName(QStringLiteral("pQstn"));
    pQstn->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    pQstn->setAlignment(Qt::AlignCenter);
    pQstn->installEventFilter(this);
    for (int k = 0; k < 3; ++k) {
        headings[k] = new QLabel(QString::fromUtf8(kRatingHeadings[k]), Pnl0);
        questions[k] = new QLabel(QString::fromUtf8(kRatingQuestions[k]), Pnl0);
        questions[k]->setWordWrap(true);
        questions[k]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lists[k] = new QListWidget(Pnl0);
        lists[k]->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        lists[k]->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        for (const char* g : kGradeCaptions[k]) {
            auto* item = new QListWidgetItem(QString::fromUtf8(g), lists[k]);
            // Leaving out ItemIsSelectable keeps the sample rows from being highlighted.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
        // A list receives its mouse events through its viewport, so the filter goes there and
        // eventFilter() compares with the viewport too.
        for (QWidget* w : {static_cast<QWidget*>(headings[k]),
                           static_cast<QWidget*>(questions[k]), lists[k]->viewport()})
            w->installEventFilter(this);
    }
    Pnl0->setFixedWidth(kPanelWidth + 40);
    v->addWidget(Pnl0, 1);
    auto* hint = new QLabel(
        QStringLiteral("Щелчок правой кнопкой мыши - выбор цвета, левой - выбор шрифта"), this);
    v->addWidget(hint);
    auto* buttons = new QHBoxLayout;
    btnOk = new QPushButton(QStringLiteral("Принять"), this);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnDef = new QPushButton(QStringLiteral("По умолчанию"), this);
    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    for (QPushButton* b : {btnOk, btnDef, btnHelp, Button1}) {
        // Keeps Enter from pressing one of the buttons.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);
    // The overridden accept() does not close the dialog; Button1 does that through reject().
    connect(btnOk, &QPushButton::clicked, this, &TFormOptns::accept);
    connect(btnDef, &QPushButton::clicked, this, &TFormOptns::setDefaults);
    // Calling an empty std::function would throw, hence the test.
    connect(btnHelp, &QPushButton::clicked, this, [help] { if (help) help(); });
    connect(Button1, &QPushButton::clicked, this, &QDialog::reject);

    // What is in force now: record 22 or the defaults, as the last accept left them.
    work_ = CurDspSettings;
    apply();
    btnOk->setEnabled(false);
}

// The layout comes last because it measures the fonts just set on the widgets.
void TFormOptns::apply() {
    QPalette p = Pnl0->palette();
    p.setColor(QPalette::Window, ToQColor(work_.clWnd));
    Pnl0->setPalette(p);
    paint(pQstn, work_.FntTxt);
    for (int k = 0; k < 3; ++k) {
        paint(headings[k], work_.FntType);
        paint(questions[k], work_.FntSubTest);
        paint(lists[k], work_.FntPrss);
    }
    layoutSample();
}

// Pnl0 has no layout manager, so everything is placed by hand from top to bottom, each position
// derived from the font heights above it.
void TFormOptns::layoutSample() {
    const int w = kPanelWidth + 40;
    pQstn->setGeometry(20, 12, kPanelWidth, 78);
    const QFontMetrics h1(headings[0]->font()), h2(questions[0]->font()), h3(lists[0]->font());
    // QRect::bottom() is top + height - 1, so the + 1 gives the true edge, 12 + 78 = 90.
    const int headTop = pQstn->geometry().bottom() + 1 + 2 * h1.height();
    const QRect wrapped = h2.boundingRect(QRect(0, 0, kListWidths[0], 10000), Qt::TextWordWrap,
                                          questions[0]->text());
    const int lines = std::max(1, (wrapped.height() + h2.height() - 1) / h2.height());
    // In the default rounding mode nearbyint takes halves to the even number: a height of 15 gives
    // 8, and so does 17.
    const int qTop = headTop + h1.height() + int(std::nearbyint(h2.height() / 2.0));
    // Starts from the first question's line count, then grows to the tallest of the three so that
    // all lists begin at one level.
    int qHeight = h2.height() * lines;
    for (int k = 0; k < 3; ++k)
        qHeight = std::max(qHeight, questions[k]->heightForWidth(kListWidths[k]));
    const int rowH = h3.height() + 4;
    const int listTop = qTop + qHeight + int(std::nearbyint(rowH / 2.0));
    // The 32 is the two gaps of 16 between the columns; the group is centred in the panel.
    int left = (w - (kListWidths[0] + kListWidths[1] + kListWidths[2] + 32)) / 2;
    for (int k = 0; k < 3; ++k) {
        const int lw = kListWidths[k];
        headings[k]->adjustSize();
        // The middle heading is centred on the panel, the outer two start at the left edge of
        // their columns.
        headings[k]->move(k == 1 ? (w - headings[k]->width()) / 2 : left, headTop);
        questions[k]->setGeometry(left, qTop, lw, qHeight);
        lists[k]->setGeometry(left, listTop, lw, 3 * rowH + 4);
        left += lw + 16;
    }
    Pnl0->setFixedHeight(listTop + 3 * rowH + 16);
}

// The caption must fit on one line: at 712 pixels it passes, at 713 the sum reaches 729 and the
// font is refused. A refusal leaves work_ and the button as they were.
bool TFormOptns::setItemFont(const TFontSetting& f) {
    if (QFontMetrics(fontOf(f)).horizontalAdvance(pQstn->text()) + 16 >= kPanelWidth) {
        ui::showMessage(this, QStringLiteral("Слишком большой размер шрифта."),
                        ui::Icon::Warning);
        return false;
    }
    work_.FntTxt = f;
    apply();
    btnOk->setEnabled(true);
    return true;
}

void TFormOptns::setHeadingFont(const TFontSetting& f) {
    work_.FntType = f;
    apply();
    btnOk->setEnabled(true);
}

void TFormOptns::setQuestionFont(const TFontSetting& f) {
    work_.FntSubTest = f;
    apply();
    btnOk->setEnabled(true);
}

void TFormOptns::setListFont(const TFontSetting& f) {
    work_.FntPrss = f;
    apply();
    btnOk->setEnabled(true);
}

// Changes the working copy alone; the defaults take effect with accept().
void TFormOptns::setDefaults() {
    work_ = DefDspSettings;
    apply();
    btnOk->setEnabled(true);
}

bool TFormOptns::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() != QEvent::MouseButtonPress) return QDialog::eventFilter(watched, e);
    const bool right = static_cast<QMouseEvent*>(e)->button() == Qt::RightButton;
    // Points into work_, so its address later tells which setting was picked; it stays null for a
    // widget without a font.
    TFontSetting* font = watched == pQstn ? &work_.FntTxt : nullptr;
    for (int k = 0; k < 3; ++k) {
        if (watched == headings[k]) font = &work_.FntType;
        if (watched == questions[k]) font = &work_.FntSubTest;
        if (watched == lists[k]->viewport()) font = &work_.FntPrss;
    }
    if (watched == Pnl0) {
        ChooseColour(this, work_.clWnd);  // a cancel still enables "Принять"
        apply();
        btnOk->setEnabled(true);
        return true;
    }
    if (!font) return QDialog::eventFilter(watched, e);
    if (right) {
        const bool chosen = ChooseColour(this, font->BkColor);
        if (chosen || font == &work_.FntTxt) btnOk->setEnabled(true);
        apply();
        return true;
    }
    // The chooser works on a copy, so a cancelled or refused font never reaches work_.
    TFontSetting f = *font;
    if (!ChooseFontSetting(this, f)) return true;
    if (font == &work_.FntTxt) setItemFont(f);
    else if (font == &work_.FntType) setHeadingFont(f);
    else if (font == &work_.FntSubTest) setQuestionFont(f);
    else setListFont(f);
    return true;
}

void TFormOptns::accept() {
    work_.BtnSz = ItemTextHeight(fontOf(work_.FntTxt), items_);
    // Distance from the lower edge of the item panel to that of the lists, read from the sample as
    // last laid out; apply() must have run for the current fonts.
    work_.TxtSz = lists[0]->geometry().bottom() + 1 - (pQstn->geometry().bottom() + 1);
    work_.FntTxt.Spare = work_.FntType.Spare = work_.FntSubTest.Spare = work_.FntPrss.Spare = 0;
    // In force for the next test screen whether or not there is a record to store it in.
    CurDspSettings = work_;
    if (DspRowFound && tblInit_) {
        try {
            tblInit_->setRecNo(kNoTest);
            // Written only if the cursor really reached kNoTest, so no other record is
            // overwritten. A database error is reported but leaves the new settings in force.
            if (tblInit_->recNo() == kNoTest) WriteDspSettings(*tblInit_, CurDspSettings);
        } catch (const db::Error& e) {
            ui::showMessage(this, QStringLiteral("Настройки не сохранены: ") + e.message(),
                            ui::Icon::Error);
        }
    }
    btnOk->setEnabled(false);
}

}  // namespace hestor
