/*
 * Runs the item window, in which the subject answers the items or looks through stored answers.
 * Clicks on the boxes, keys and the navigator buttons end up as calls to ItemNavigator, which
 * holds the current item, the focused option and the answers; after each such call showItem
 * redraws the window from that state. The widgets keep no answer of their own. ReadItems supplies
 * the texts, and ApplyDunvaleSettings gives the window its colours and fonts, which should happen
 * before activate measures the panel.
 */
#include "UnitTest.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include "UnitOptn.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace dunvale {

using namespace UnitC0mm0n;

// ---- Answer box ---------------------------------------------------------------------------------

AnswerBox::AnswerBox(int option, QWidget* parent) : QLabel(parent), option_(option) {
    setObjectName(QStringLiteral("Fig%1").arg(option));
    setAccessibleName(QStringLiteral("Ответ %1").arg(option));
    setFixedSize(23, 23);
    setAlignment(Qt::AlignCenter);
    restyle();
}

void AnswerBox::setMarked(bool marked) {
    marked_ = marked;
    setText(marked ? QStringLiteral("X") : QString());
    restyle();
}

void AnswerBox::setFocused(bool focused) {
    focused_ = focused;
    restyle();
}

// The border lies inside the fixed 23 pixel square, so a change of focus does not move the layout:
// a 3 pixel border leaves 17 pixels for the mark, a 1 pixel border 21.
void AnswerBox::restyle() {
    // The focused option's box is drawn with a pen three pixels wide.
    setStyleSheet(QStringLiteral("background: white; color: black; font-weight: bold; "
                                 "border: %1px solid blue;")
                      .arg(focused_ ? 3 : 1));
}

// Reports the press with its button and changes nothing here; the window decides what the button
// means and sets the mark through showItem.
void AnswerBox::mousePressEvent(QMouseEvent* e) { emit pressed(option_, e->button()); }

// ---- Items --------------------------------------------------------------------------------------

QVector<QstnRecord> ReadItems(db::Table& qstn) {
    QVector<QstnRecord> items;
    // The order of this list fixes the indexes r[0] to r[4] below, so a field added or moved here
    // must be matched in the record.
    qstn.forEach({QStringLiteral("field0"), QStringLiteral("Field1"), QStringLiteral("Field2"),
                  QStringLiteral("Field3"), QStringLiteral("Field4")},
                 [&](const QVariantList& r) {
                     items << QstnRecord{r[0].toString(), r[1].toString(), r[2].toString(),
                                         r[3].toString(), r[4].toString()};
                     return true;
                 });
    return items;
}

// ---- Window -------------------------------------------------------------------------------------

TFormTest::TFormTest(QWidget* owner, const QVector<QstnRecord>& items, Answers& answers,
                     bool testing)
    : TestScreenBase(owner, testing), items_(items),
      nav_(std::make_unique<ItemNavigator>(answers, testing)) {
    // No border icons in view mode either.
    viewFrame = testingFrame;
    setObjectName(QStringLiteral("FormTest"));
    setWindowTitle(QStringLiteral("Тестирование"));
    setAccessibleName(windowTitle());
    // Guarantees one record per item, since showItem indexes the list by item number without a
    // check. A shorter table is filled up with empty records and a longer one is cut; the caller's
    // list stays as it was, because items_ is a copy.
    items_.resize(kItemCount);

    auto label = [this](QWidget* parent, const QString& name) {
        auto* l = new QLabel(parent);
        l->setObjectName(name);
        l->setWordWrap(true);
        return l;
    };
    LblPart = label(this, QStringLiteral("LblPart"));
    LblPart->setAlignment(Qt::AlignCenter);
    LblXXX = label(this, QStringLiteral("LblXXX"));
    LblXXX->setAlignment(Qt::AlignCenter);
    LblNote = label(this, QStringLiteral("LblNote"));
    LblNote->hide();  // this test has no notes
    lblNum = label(this, QStringLiteral("lblNum"));
    lblNum->setWordWrap(false);
    lblNum->setAlignment(Qt::AlignCenter);
    lblNum->setFixedSize(40, 40);
    lblNum->setStyleSheet(QStringLiteral(
        "background: black; color: white; font-weight: bold; border: 1px solid white; "
        "border-radius: 20px;"));
    addItemButtons(this, ItemButtons{.navButton = QSize(36, 28),
                                     .fixedNav = false,
                                     .navSpacing = -1,
                                     .navWhat = QStringLiteral("вопрос"),
                                     .button = {}});
    btnExit->setObjectName(QStringLiteral("sBtnExit"));
    DBNvgtr->setObjectName(QStringLiteral("DBNav"));

    Pnl000 = named(new QFrame(this), QStringLiteral("Pnl000"), QStringLiteral("Вопрос"));
    Pnl000->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Pnl000->setLineWidth(2);
    auto* panel = new QGridLayout(Pnl000);
    panel->setContentsMargins(24, 20, 24, 20);
    panel->setHorizontalSpacing(16);
    panel->setVerticalSpacing(8);
    for (int k = 0; k < 4; ++k) Fld[k] = label(Pnl000, QStringLiteral("Fld%1").arg(k + 1));
    panel->addWidget(Fld[0], 0, 0, 1, 2);
    for (int o = 0; o < 3; ++o) {
        Fig[o] = new AnswerBox(o + 1, Pnl000);
        // Options take the odd grid rows 1, 3 and 5, which leaves rows 2 and 4 for the "или"
        // labels; the question spans both columns of row 0.
        panel->addWidget(Fig[o], 1 + 2 * o, 0, Qt::AlignVCenter);
        panel->addWidget(Fld[o + 1], 1 + 2 * o, 1);
        connect(Fig[o], &AnswerBox::pressed, this, [this](int option, Qt::MouseButton b) {
            // The left button chooses the option, and every other button takes the choice back.
            if (b == Qt::LeftButton)
                selectOption(option);
            else
                clearOption(option);
        });
    }
    for (int k = 0; k < 2; ++k) {
        LblOR[k] = label(Pnl000, QStringLiteral("LblOR%1").arg(k + 1));
        LblOR[k]->setText(QStringLiteral("или"));
        panel->addWidget(LblOR[k], 2 + 2 * k, 0, 1, 2, Qt::AlignLeft);
    }
    panel->setColumnStretch(1, 1);

    // The panel in the middle with the item number before it, the part's texts above, the
    // navigator below, the buttons at the top right.
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    auto* corner = new QVBoxLayout;
    corner->addWidget(btnHelp);
    corner->addWidget(btnExit);
    top->addLayout(corner);
    auto* middle = new QHBoxLayout;
    middle->addStretch(1);
    middle->addWidget(lblNum, 0, Qt::AlignTop);
    middle->addWidget(Pnl000);
    middle->addSpacing(40);
    middle->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(top);
    layout->addWidget(LblPart);
    layout->addSpacing(16);
    layout->addWidget(LblXXX);
    layout->addSpacing(16);
    layout->addLayout(middle);
    layout->addWidget(DBNvgtr, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    layout->addWidget(LblNote);

    // The instruction belongs to testing only; activate also hides this button in view mode.
    connect(btnHelp, &QPushButton::clicked, this, [this] {
        if (nav_->testing()) showInstruction();
    });
    connect(btnExit, &QPushButton::clicked, this, &TFormTest::finish);
    // Keys belong to the window, never to a button that happens to have the focus.
    for (QWidget* w : findChildren<QWidget*>()) w->setFocusPolicy(Qt::NoFocus);
    // The loop above reaches only children that exist by now, so widgets have to be created before
    // it. With the children out of the focus chain, the window takes the focus itself and
    // keyPressEvent receives the keys.
    setFocusPolicy(Qt::StrongFocus);
}

TFormTest::~TFormTest() = default;

void TFormTest::activate() {
    // The navigator has to be started before showItem, which reads the current item and focus from
    // it. The instruction is posted with a zero timer, so it opens from the event loop after this
    // method has returned and not in the middle of activation.
    sizePanel();
    btnHelp->setVisible(nav_->testing());
    nav_->start();
    showItem();
    setFocus();
    if (nav_->testing()) QTimer::singleShot(0, this, &TFormTest::showInstruction);
}

void TFormTest::navigate(Nav nav) {
    const int n = nav_->item();
    // Anything but First, Prior and Next goes to the last item. From item 5, Prior asks for 4 and
    // Next for 6.
    gotoItem(nav == Nav::First   ? 1
             : nav == Nav::Prior ? n - 1
             : nav == Nav::Next  ? n + 1
                                 : kItemCount);
}

// The panel fits the largest texts of all items, so it keeps its size from item to item.
void TFormTest::sizePanel() {
    // Texts may take two thirds of the usable screen width, for example 1280 of 1920 pixels, or
    // 800 when no screen is known.
    const int widest = screen() ? screen()->availableGeometry().width() * 2 / 3 : 800;
    int w = 0, h[4] = {};
    for (const QstnRecord& r : items_) {
        const QString texts[4] = {r.question, r.option1, r.option2, r.option3};
        for (int k = 0; k < 4; ++k) {
            // Measures with the font the label has at this moment; a font set later is not taken
            // into account until the panel is sized again.
            const QFontMetrics fm(Fld[k]->font());
            const QRect b = fm.boundingRect(QRect(0, 0, widest, 100000), Qt::TextWordWrap, texts[k]);
            w = std::max(w, b.width());
            h[k] = std::max(h[k], b.height());
        }
    }
    for (int k = 0; k < 4; ++k) {
        // The four labels share one width, that of the widest text, while each keeps its own
        // greatest height. A single word too long to wrap can measure more than the limit, hence
        // the min; the 4 pixels are slack. With a limit of 1280, a width of 900 gives 904 and one
        // of 1500 gives 1284.
        Fld[k]->setMinimumWidth(std::min(w, widest) + 4);
        Fld[k]->setMinimumHeight(h[k]);
    }
}

void TFormTest::showItem() {
    // Item numbers start at 1 and the lists at 0, so the number must lie between 1 and kItemCount
    // here.
    const int n = nav_->item();
    const QstnRecord& r = items_[n - 1];
    const int part = partOfItem(n);
    LblPart->setText(partHeading(part) + QLatin1Char('\n') + partInstruction(part));
    LblXXX->setText(partActionLine(part));
    lblNum->setText(QString::number(n));
    Fld[0]->setText(r.question);
    Fld[1]->setText(r.option1);
    Fld[2]->setText(r.option2);
    Fld[3]->setText(r.option3);
    // An item with two options hides the third box, its text and the second "или" together. They
    // must be set for every item, as the previous one may have had another count.
    const bool three = optionCount(n) == 3;
    Fig[2]->setVisible(three);
    Fld[3]->setVisible(three);
    LblOR[1]->setVisible(three);
    // One word holds the choices of the whole item, and optionChosen picks out a single option.
    // The loop also updates the third box when it is hidden, so no mark from an earlier item stays
    // in it.
    const quint32 word = nav_->answers()[n - 1];
    for (int o = 1; o <= 3; ++o) {
        Fig[o - 1]->setMarked(optionChosen(word, o));
        Fig[o - 1]->setFocused(o == nav_->focus());
    }
    // This visibility also decides whether the window may close, see closable.
    btnExit->setVisible(nav_->exitVisible());
}

void TFormTest::selectOption(int option) {
    // The navigator decides what the choice does to the answers, the focus and the item; the
    // redraw therefore reads everything back and does not simply mark the given option.
    nav_->select(option);
    showItem();
}

void TFormTest::clearOption(int option) {
    nav_->clear(option);
    showItem();
}

void TFormTest::gotoItem(int item) {
    nav_->show(item);
    showItem();
}

void TFormTest::keyPressEvent(QKeyEvent* e) {
    // Keys handled here return at once and do not reach the base class, which gets all the others.
    // Left acts like Up and Right like Down, since the options stand in one column.
    switch (e->key()) {
    case Qt::Key_Delete:
        clearOption(nav_->focus());
        return;
    case Qt::Key_PageUp:
        nav_->previousItem();
        showItem();
        return;
    case Qt::Key_PageDown:
        nav_->nextItem();
        showItem();
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        nav_->focusBack();
        showItem();
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        nav_->focusForward();
        showItem();
        return;
    default:
        TestScreenBase::keyPressEvent(e);
    }
}

// A widget counts as visible in Qt only while its window is shown, so this is also false before
// the window appears.
bool TFormTest::closable() const { return btnExit->isVisible(); }

void ApplyDunvaleSettings(TFormTest& w) {
    // Works on the settings in force at the time of the call; a later change to them needs another
    // call.
    const TDspSettings& s = CurDspSettings;
    PaintBackground(&w, s.clWnd);
    PaintBackground(w.Pnl000, s.clFrm);
    ApplyLabelSetting(s.FntType, w.LblPart);
    ApplyLabelSetting(s.FntTxt, w.LblXXX);
    ApplyLabelSetting(s.FntCom, w.LblNote);
    ApplyLabelSetting(s.FntPrss, w.Fld[0]);
    // The three options share one setting, while the question in Fld[0] has its own.
    for (int k = 1; k < 4; ++k) ApplyLabelSetting(s.FntFree, w.Fld[k]);
    // "или" in the options' text colour on the panel.
    for (QLabel* l : w.LblOR) {
        // Starts from the label's present font and palette, so only the weight and the text colour
        // change.
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, ToQColor(s.FntFree.Color));
        l->setPalette(p);
    }
}

}  // namespace dunvale
