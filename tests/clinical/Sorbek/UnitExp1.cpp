/*
 * Runs a questionnaire dialog page by page and writes the chosen answers straight into the
 * caller's record. Items, rows and option codes count from 1, pages from 0, so an item number is
 * page * perPage_ + row. Mouse clicks come through the callback given to each answer row, keys
 * through answerCurrent, and both end in answerItem, which stores the code, repaints the row and
 * moves the counter. A page change runs fillPage and then selectRow. The first show event of a
 * testing puts the instruction in front while the cells are still hidden, and done settles the
 * record's totals on closing.
 */
#include "UnitExp1.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "framework/windows/AnswerScreen.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/Unitinstr.h"

namespace sorbek {

namespace {

// Heading and hint of the three instruments the catalogue serves.
QString heading(int noExp) {
    switch (noExp) {
        case ptsd::kDes: return QStringLiteral("БЫВАЕТ ТАК, ЧТО НЕКОТОРЫЕ ЛЮДИ (С НЕКОТОРЫМИ ЛЮДЬМИ СЛУЧАЕТСЯ, ЧТО):");
        case ptsd::kBdi: return QStringLiteral("ОЦЕНИТЕ СВОЕ СОСТОЯНИЕ ЗА ПРОШЕДШУЮ НЕДЕЛЮ");
        default: return QStringLiteral(" НАСКОЛЬКО СИЛЬНО ВАС ТРЕВОЖИЛИ");
    }
}

QString hint(int noExp) {
    switch (noExp) {
        case ptsd::kDes:
            return QStringLiteral("Щелкните мышкой по той частоте,\nс которой Вам доводилось испытывать "
                                  "данное переживание или попадать в такую ситуацию");
        case ptsd::kBdi:
            return QStringLiteral("Щелкните мышкой по тому утверждению, которое лучше всего описывает "
                                  "Ваше состояние\nза ПРОШЕДШУЮ НЕДЕЛЮ, включая сегодняшний день");
        default:
            return QStringLiteral("Щелкните мышкой по тому ответу, который наиболее точно описывает "
                                  "степень Вашего дискомфорта\nили встревоженности в связи с той или "
                                  "иной проблемой в течение ПОСЛЕДНЕЙ НЕДЕЛИ, включая сегодняшний день");
    }
}

// Gives the key printed in a cell, and must stay in step with keyPressEvent. For kDes the options
// run from key 0, so option 1 shows "0", option 10 shows "9" and option 11, having no digit left,
// shows "A". Elsewhere the key is the option number itself.
QString keyOf(int noExp, int option) {
    if (noExp == ptsd::kDes) return option == 11 ? QStringLiteral("A") : QString::number(option - 1);
    return QString::number(option);
}

}  // namespace

// The stored value is signed; the cast to quint32 keeps its bit pattern, so -1 is handed on as
// 0xFFFFFFFF.
QColor ScreenColour(qint32 c) { return UnitC0mm0n::ToQColor(UnitC0mm0n::TColor(quint32(c))); }

// One row of answer cells: a box per option with its caption and its key in the lower right
// corner; the chosen option drawn in the chosen-option colour.
class AnswerRow : public QWidget {
  public:
    // The callback receives the option number counted from 1. The row itself changes nothing on a
    // click: the owner decides, and calls setChosen if the answer counts.
    AnswerRow(QWidget* parent, std::function<void(int)> click)
        : QWidget(parent), click_(std::move(click)) {}

    // Takes over everything the row needs for one item, so the same widget serves item after item.
    // A chosen value of 0 means no answer, since painting compares it with k + 1. With visible
    // false the row keeps its height but stays blank and ignores the mouse.
    void setup(const QStringList& captions, int options, int chosen, int noExp,
               const std::array<qint32, 10>& set, bool visible, int padding) {
        captions_ = captions;
        options_ = options;
        chosen_ = chosen;
        noExp_ = noExp;
        set_ = set;
        visible_ = visible;
        padding_ = padding;
        QFont f(QStringLiteral("Arial"), 9, QFont::Bold);
        setFont(f);
        QFontMetrics fm(f);
        // Captions carry their line breaks as '\r'. The caption with the most lines sets the
        // height for the whole row.
        int lines = 1;
        for (int k = 0; k < options_; ++k)
            lines = std::max<int>(lines, captions_.value(k).split('\r').size());
        setMinimumHeight(lines == 1 ? fm.height() + 8 + 16 : lines * fm.height() + 16);
        update();
    }
    void setChosen(int c) {
        chosen_ = c;
        update();
    }

  protected:
    // Computes the rectangle of option k (from 0) afresh from the current widget size; painting
    // and hit testing both use it, so what is drawn is what reacts. All cells share the width of
    // the widest caption line plus padding, cut down where the row would overflow. With 5 options
    // in 808 pixels the limit is (808 - 8 - 64) / 5 = 147; the total is then 799 and the first
    // cell starts at x = 4.
    QRect cell(int k) const {
        if (options_ <= 0) return {};
        const int gap = 16;
        QFontMetrics fm(font());
        int w = 0;
        for (int i = 0; i < options_; ++i)
            for (const QString& line : captions_.value(i).split('\r'))
                w = std::max(w, fm.horizontalAdvance(line.trimmed()) + 2 * padding_);
        w = std::min(w, (width() - 8 - gap * (options_ - 1)) / options_);
        const int total = options_ * w + gap * (options_ - 1);
        const int x0 = (width() - total) / 2;
        return QRect(x0 + k * (w + gap), 2, w, height() - 8);
    }
    void paintEvent(QPaintEvent*) override {
        if (!visible_) return;
        QPainter p(this);
        for (int k = 0; k < options_; ++k) {
            const QRect r = cell(k);
            const bool chosen = chosen_ == k + 1;
            // The shadow is drawn first, 4 pixels down and right, so that the cell covers the rest
            // of it. The 8 pixels cell() takes off the height leave room for it.
            p.fillRect(r.translated(4, 4), QColor(0x00, 0x80, 0x80));
            p.fillRect(r, chosen ? ScreenColour(set_[7]) : ScreenColour(set_[8]));
            p.setPen(QPen(Qt::black, 2));
            p.drawRect(r);
            p.setPen(chosen ? ScreenColour(set_[2]) : ScreenColour(set_[3]));
            QString caption = captions_.value(k);
            caption.replace('\r', '\n');
            // The right margin of 18 keeps the caption clear of the 15-pixel key box in the
            // corner.
            p.drawText(r.adjusted(4, 2, -18, -2), Qt::AlignCenter | Qt::TextWordWrap, caption);
            const QRect key(r.right() - 15, r.bottom() - 15, 15, 15);
            p.fillRect(key, Qt::black);
            p.setPen(Qt::white);
            p.drawText(key, Qt::AlignCenter, keyOf(noExp_, k + 1));
        }
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (!visible_) return;
        // Cells are separated by a gap, so at most one of them contains the point; a click in a
        // gap or on the shadow outside a cell does nothing.
        for (int k = 0; k < options_; ++k)
            if (cell(k).contains(e->position().toPoint())) click_(k + 1);
    }

  private:
    std::function<void(int)> click_;
    QStringList captions_;
    int options_ = 0, chosen_ = 0, noExp_ = 0, padding_ = 16;
    std::array<qint32, 10> set_{};
    bool visible_ = false;
};

// Builds the widgets once; the contents of the pages come later, from fillPage in the first show
// event. The record is held by reference and must outlive the dialog.
TFormExp1::TFormExp1(QWidget* owner, int noExp, bool viewOnly, ptsd::SclScrRecord& record,
                     const QStringList& itemTexts, const std::array<qint32, 10>& settings)
    : QDialog(owner), noExp_(noExp), viewOnly_(viewOnly), rec_(record), texts_(itemTexts),
      set_(settings) {
    setObjectName(QStringLiteral("FormExp1"));
    setWindowTitle(ptsd::instrument(noExp).shortName);
    items_ = ptsd::instrument(noExp).items;
    // An empty or damaged options record must not leave a page without items.
    perPage_ = std::clamp<int>(set_[9], 1, std::max(1, ptsd::instrument(noExp).page));
    // A stored count below 1 means the instrument's full page, not the 1 that the clamp yields.
    // With a page of 5, a stored 0 gives 5, 3 stays 3 and 9 is cut to 5.
    if (set_[9] < 1) perPage_ = ptsd::instrument(noExp).page;
    cellsVisible_ = viewOnly_;
    // This running count feeds the counter label during the session; the record's own total is
    // left alone until done recounts it.
    answeredShown_ = rec_.answeredItems;

    QPalette pal = palette();
    pal.setColor(QPalette::Window, ScreenColour(set_[4]));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* v = new QVBoxLayout(this);
    lblInfo = new QLabel(heading(noExp), this);
    lblInfo->setObjectName(QStringLiteral("lblInfo"));
    lblInfo->setAlignment(Qt::AlignCenter);
    lblInfo->setMinimumHeight(50);
    lblInfo->setStyleSheet(QStringLiteral("color: rgb(96,206,206); background: rgb(0,64,64); font: bold 14pt 'Arial';"));
    lblInfo1 = new QLabel(hint(noExp), this);
    lblInfo1->setObjectName(QStringLiteral("lblInfo1"));
    lblInfo1->setAlignment(Qt::AlignCenter);
    lblInfo1->setWordWrap(true);
    lblInfo1->setStyleSheet(QStringLiteral("background: rgb(225,225,215); font: 10pt 'Arial';"));
    auto* lblDvsn = new QFrame(this);
    lblDvsn->setFixedHeight(13);
    v->addWidget(lblInfo);
    v->addWidget(lblInfo1);
    v->addWidget(lblDvsn);
    v->addStretch(1);

    const int padding = noExp == ptsd::kBdi ? 4 : 16;
    // Five label and row pairs exist whatever perPage_ is; fillPage hides those a page does not
    // use.
    for (int k = 1; k <= 5; ++k) {
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("Label%1").arg(k));
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        label->setAutoFillBackground(true);
        QFont f(QStringLiteral("Arial"), 11, QFont::Bold);
        label->setFont(f);
        label->setMinimumHeight(2 * QFontMetrics(f).height() + 4);
        // The callback captures the row position, not an item, and works out the item from the
        // page shown at the moment of the click. The row is selected before the answer is stored,
        // so curItem() already names the clicked item.
        auto* row = new AnswerRow(this, [this, k](int option) {
            if (viewOnly_) return;
            const int item = curPage_ * perPage_ + k;
            if (option > optionsOf(item)) return;
            selectRow(k);
            answerItem(item, option);
        });
        Q_UNUSED(padding);
        itemLabels_.append(label);
        rows_.append(row);
        v->addWidget(label);
        v->addWidget(row);
    }

    auto* extra = new QHBoxLayout;
    lbl19 = new QLabel(QStringLiteral("Я специально пытался не есть, чтобы потерять в весе"), this);
    rg19 = new QFrame(this);
    auto* rgl = new QHBoxLayout(rg19);
    rg19Yes = new QRadioButton(QStringLiteral("ДА"), rg19);
    rg19No = new QRadioButton(QStringLiteral("НЕТ"), rg19);
    rgl->addWidget(rg19Yes);
    rgl->addWidget(rg19No);
    for (QRadioButton* b : {rg19Yes, rg19No}) {
        b->setFocusPolicy(Qt::NoFocus);
        connect(b, &QRadioButton::clicked, this, [this] {
            // Qt has already switched the button when clicked arrives. If the answer may not
            // change now, updateExtra puts back what the record holds; its setChecked calls do not
            // emit clicked, so this does not loop.
            if (viewOnly_ || curItem() != 19) {
                updateExtra();
                return;
            }
            rec_.setExtraAnswer(items_, rg19Yes->isChecked() ? 1 : 2);
        });
    }
    extra->addStretch(1);
    extra->addWidget(lbl19);
    extra->addWidget(rg19);
    v->addLayout(extra);
    v->addStretch(1);

    auto* nav = new QHBoxLayout;
    btnBack = new QPushButton(QStringLiteral("Назад"), this);
    BtnNext = new QPushButton(QStringLiteral("Вперед"), this);
    btnInstr = new QPushButton(QStringLiteral("Инструкция"), this);
    lblZad = new QLabel(this);
    lblZad->setObjectName(QStringLiteral("lblZad"));
    lblZad->setAlignment(Qt::AlignCenter);
    lblZad->setMinimumWidth(220);
    lblZad->setStyleSheet(QStringLiteral("background: rgb(0,64,64); font: bold 10pt 'Arial';"));
    // Without focus the buttons cannot swallow keys, so digits and arrows keep reaching
    // keyPressEvent of the dialog.
    for (QPushButton* b : {btnBack, BtnNext, btnInstr}) {
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumSize(120, 32);
    }
    nav->addWidget(lblZad);
    nav->addStretch(1);
    nav->addWidget(btnBack);
    nav->addWidget(BtnNext);
    nav->addStretch(1);
    nav->addWidget(btnInstr);
    v->addLayout(nav);
    connect(btnBack, &QPushButton::clicked, this, [this] { goToPage(curPage_ - 1); });
    connect(BtnNext, &QPushButton::clicked, this, [this] { goToPage(curPage_ + 1); });
    connect(btnInstr, &QPushButton::clicked, this, &TFormExp1::showInstruction);

    for (int k = 0; k < 5; ++k) {
        const int item = k + 1;
        rows_[k]->setup(ptsd::itemAnswerLabels(noExp_, item), optionsOf(item), 0, noExp_, set_,
                        cellsVisible_, padding);
    }
    setFocusPolicy(Qt::StrongFocus);
}

// Returns 0 for an item outside 1..items_, which makes answerCurrent refuse every code there.
int TFormExp1::optionsOf(int item) const {
    if (item < 1 || item > items_) return 0;
    return ptsd::itemOptionCount(noExp_, item);
}

void TFormExp1::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) {
        showCounter();
        return;
    }
    // Set before the modal instruction opens, so that a further show event takes the short path
    // above and neither moves the page nor opens the instruction again.
    activated_ = true;
    // A continued testing opens where the first open item is.
    curPage_ = 0;
    curRow_ = 1;
    if (!viewOnly_ && rec_.answeredItems > 0 && perPage_ > 1 && rec_.answeredItems < items_) {
        for (int k = 1; k <= items_; ++k)
            if (rec_.answerCodes[k] == 0) {
                // With 5 items a page and item 8 the first one open, this gives page 7 / 5 = 1 and
                // row 7 % 5 + 1 = 3.
                curPage_ = (k - 1) / perPage_;
                curRow_ = (k - 1) % perPage_ + 1;
                break;
            }
    }
    fillPage();
    selectRow(curRow_);
    showCounter();
    setFocus();
    if (!viewOnly_) {
        // This call blocks until the instruction is closed. Until then the cells are blank and
        // answerCurrent refuses keys; the second fillPage is what makes the cells appear.
        showInstruction();
        cellsVisible_ = true;
        fillPage();
        selectRow(curRow_);
    }
}

void TFormExp1::showInstruction() {
    btnInstr->hide();
    UnitC0mm0n::TFormInstr instr(this);
    instr.exec();
    btnInstr->show();
    setFocus();
}

// Loads the page curPage_ into the fixed widgets, taking the chosen options from the record, so
// answers given earlier reappear on paging back. It does not touch curRow_; after a page change
// selectRow has to follow, because updateExtra below still sees the row of the old page.
void TFormExp1::fillPage() {
    const int padding = noExp_ == ptsd::kBdi ? 4 : 16;
    for (int k = 1; k <= 5; ++k) {
        const int item = curPage_ * perPage_ + k;
        QLabel* label = itemLabels_[k - 1];
        AnswerRow* row = rows_[k - 1];
        const bool shown = k <= perPage_ && item <= items_;
        label->setVisible(shown);
        row->setVisible(shown);
        if (!shown) continue;
        label->setText(noExp_ == ptsd::kBdi ? QStringLiteral("Группа ") + QString::number(item)
                                             : texts_.value(item - 1));
        row->setup(ptsd::itemAnswerLabels(noExp_, item), optionsOf(item), rec_.answerCodes[item],
                   noExp_, set_, cellsVisible_, padding);
    }
    btnBack->setVisible(curPage_ > 0);
    BtnNext->setVisible(curPage_ < lastPage());
    updateExtra();
}

void TFormExp1::updateExtra() {
    const bool bdi = noExp_ == ptsd::kBdi;
    // Item 19 has the zero-based index 18: with 5 items a page it lies on page 18 / 5 = 3, which
    // holds items 16 to 20.
    const bool onPage = bdi && 18 / perPage_ == curPage_;
    lbl19->setVisible(onPage);
    rg19->setVisible(onPage);
    if (!bdi) return;
    const int x = rec_.extraAnswer(items_);
    // An auto-exclusive group does not let its checked button be unchecked, so exclusivity is
    // lifted while the stored value is shown. Otherwise 0, no answer, could not clear both
    // buttons.
    rg19Yes->setAutoExclusive(false);
    rg19No->setAutoExclusive(false);
    rg19Yes->setChecked(x == 1);
    rg19No->setChecked(x == 2);
    rg19Yes->setAutoExclusive(true);
    rg19No->setAutoExclusive(true);
    const bool editable = !viewOnly_ && curItem() == 19;
    rg19Yes->setEnabled(editable);
    rg19No->setEnabled(editable);
}

void TFormExp1::selectRow(int row) {
    curRow_ = row;
    for (int k = 1; k <= 5; ++k) {
        QLabel* label = itemLabels_[k - 1];
        QPalette pal = label->palette();
        const bool current = k == row;
        pal.setColor(QPalette::Window, ScreenColour(set_[current ? 5 : 6]));
        pal.setColor(QPalette::WindowText, ScreenColour(set_[current ? 0 : 1]));
        label->setPalette(pal);
    }
    updateExtra();
}

// Ignores a page outside 0..lastPage() and the current one, so callers may pass curPage_ + 1 or -
// 1 unchecked. In a testing the first unanswered item of the new page is selected; if all are
// answered, or in viewing, row 1 is.
void TFormExp1::goToPage(int page) {
    if (page < 0 || page > lastPage() || page == curPage_) return;
    curPage_ = page;
    int row = 1;
    if (!viewOnly_ && perPage_ > 1)
        for (int k = 1; k <= perPage_; ++k) {
            const int item = curPage_ * perPage_ + k;
            if (item <= items_ && rec_.answerCodes[item] == 0) {
                row = k;
                break;
            }
        }
    fillPage();
    selectRow(row);
}

// Stores the code without checking it against the item's options: the row callback and
// answerCurrent do that beforehand. The counter rises only when the item had no answer, so
// changing an answer from 2 to 4 leaves it as it is.
void TFormExp1::answerItem(int item, int code) {
    if (viewOnly_ || item < 1 || item > items_) return;
    if (rec_.answerCodes[item] == 0) ++answeredShown_;
    rec_.answerCodes[item] = quint8(code);
    const int k = item - curPage_ * perPage_;
    if (k >= 1 && k <= 5) rows_[k - 1]->setChosen(code);
    showCounter();
}

bool TFormExp1::answerCurrent(int code) {
    if (viewOnly_ || !cellsVisible_) return false;
    if (code < 1 || code > optionsOf(curItem())) return false;
    answerItem(curItem(), code);
    return true;
}

void TFormExp1::showCounter() {
    if (answeredShown_ >= items_) {
        lblZad->setText(QStringLiteral("СПАСИБО!\nТестирование завершено"));
        lblZad->setStyleSheet(QStringLiteral("color: #00FF00; background: rgb(0,64,64); font: bold 10pt 'Arial';"));
    } else {
        lblZad->setText(QStringLiteral("Выполнено заданий\n%1 из %2").arg(answeredShown_).arg(items_));
        lblZad->setStyleSheet(QStringLiteral("color: white; background: rgb(0,64,64); font: bold 10pt 'Arial';"));
    }
}

void TFormExp1::keyPressEvent(QKeyEvent* e) {
    const int key = e->key();
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        const int digit = key - Qt::Key_0;
        // For kDes key 0 means option 1 and key 9 option 10. For the others the digit is the code,
        // and 0 is refused by answerCurrent.
        answerCurrent(noExp_ == ptsd::kDes ? digit + 1 : digit);
        return;
    }
    // The last page may be shorter: with 28 items, 5 a page, page 5 has min(5, 28 - 25) = 3 rows.
    // Up and Down wrap within this number and so do not land on a hidden row.
    const int rowsOnPage = std::min(perPage_, items_ - curPage_ * perPage_);
    switch (key) {
        case Qt::Key_A:
        // Code 11 is refused by answerCurrent unless the item has at least eleven options.
        case Qt::Key_F: answerCurrent(11); return;
        case Qt::Key_PageDown: goToPage(curPage_ + 1); return;
        case Qt::Key_PageUp: goToPage(curPage_ - 1); return;
        case Qt::Key_Home: goToPage(0); return;
        case Qt::Key_End: goToPage(lastPage()); return;
        case Qt::Key_Down: selectRow(curRow_ >= rowsOnPage ? 1 : curRow_ + 1); return;
        case Qt::Key_Up: selectRow(curRow_ <= 1 ? rowsOnPage : curRow_ - 1); return;
        case Qt::Key_Delete:
            if (!viewOnly_ && noExp_ == ptsd::kBdi && curItem() == 19) {
                rec_.setExtraAnswer(items_, 0);
                updateExtra();
            }
            return;
        default: QDialog::keyPressEvent(e);
    }
}

// Accepting, rejecting and Escape all pass through here in QDialog. The total is recounted from
// the stored codes instead of being taken from the running counter, and the extra answer is reset
// to 0 for instruments other than kBdi.
void TFormExp1::done(int r) {
    int answered = 0;
    for (int k = 1; k <= items_; ++k)
        if (rec_.answerCodes[k] != 0) ++answered;
    rec_.answeredItems = answered;
    if (noExp_ != ptsd::kBdi) rec_.setExtraAnswer(items_, 0);
    QDialog::done(r);
}

}  // namespace sorbek
