/*
 * Shows one questionnaire item at a time in read-only text boxes and writes corrected text back to
 * the caller's item table. The table's own cursor and filter hold the position, so a move is made
 * on qstn_ and then followed by showItem(). Typed changes live in the boxes alone: edit() unlocks
 * them, post() copies them into the table, and cancel() reloads them from it. In variant 1 the
 * rows come in two halves; choice_ says which half the filter lets through, or 2 for both, and
 * setWording() and showItem() convert between filtered and whole-table row numbers.
 */
#include "UnitEdit.h"

#include <QButtonGroup>
#include <QColorDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QToolButton>

#include "FactorDefs.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "ui/Fonts.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace factor {

using UnitC0mm0n::named;

// The table is held by reference and must outlive the dialog, because the destructor still uses it
// to take the filter off.
TFormEditQstn::TFormEditQstn(QWidget* owner, int variant, db::Table& qstn, bool female)
    : QDialog(owner), variant_(variant), qstn_(qstn) {
    setObjectName(QStringLiteral("FormEditQstn"));
    setWindowTitle(QStringLiteral("Редактор вопросов"));
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("№ вопроса"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = named(new QLabel(this), QStringLiteral("Label2"), QStringLiteral("Номер вопроса"));
    Label2->setStyleSheet(QStringLiteral("font-weight: bold; color: maroon;"));
    auto* head = new QHBoxLayout;
    head->addWidget(Label1);
    head->addWidget(Label2);
    head->addStretch(1);
    grid->addLayout(head, 0, 0, 1, 2);
    auto memo = [this](const char* name, const QString& caption) {
        auto* m = named(new QPlainTextEdit(this), QLatin1String(name), caption);
        m->setReadOnly(true);
        return m;
    };
    Mem0 = memo("Mem0", QStringLiteral("Вопрос"));
    mem01 = memo("mem01", QStringLiteral("Ответ 1"));
    mem02 = memo("mem02", QStringLiteral("Ответ 2"));
    mem03 = memo("mem03", QStringLiteral("Ответ 3"));
    Mem0->setMinimumSize(520, 110);
    grid->addWidget(Mem0, 1, 0, 1, 2);
    int row = 2;
    // Rows 0 and 1 hold the number and the question, so the answers take rows 2 to 4; row then
    // carries on for the navigator and the radio group. Each label repeats its box's accessible
    // name.
    for (QPlainTextEdit* m : {mem01, mem02, mem03}) {
        m->setFixedHeight(48);
        grid->addWidget(new QLabel(m->accessibleName(), this), row, 0);
        grid->addWidget(m, row++, 1);
    }

    auto* navBar = new QHBoxLayout;
    const char* names[7] = {"navFirst", "navPrior", "navNext", "navLast", "navEdit", "navPost", "navCancel"};
    const QString symbols[7] = {QStringLiteral("|◀"), QStringLiteral("◀"), QStringLiteral("▶"),
                                QStringLiteral("▶|"), QStringLiteral("✎"), QStringLiteral("✔"),
                                QStringLiteral("✕")};
    const QString captions[7] = {QStringLiteral("Первый вопрос"), QStringLiteral("Предыдущий вопрос"),
                                 QStringLiteral("Следующий вопрос"), QStringLiteral("Последний вопрос"),
                                 QStringLiteral("Изменить"), QStringLiteral("Записать"),
                                 QStringLiteral("Отменить изменения")};
    // The index is the button's meaning from here on: the connections below and setEditing() both
    // rely on this order.
    for (int i = 0; i < 7; ++i) {
        nav[i] = named(new QToolButton(this), QLatin1String(names[i]), captions[i]);
        nav[i]->setText(symbols[i]);
        nav[i]->setToolTip(captions[i]);
        navBar->addWidget(nav[i]);
    }
    connect(nav[0], &QToolButton::clicked, this, &TFormEditQstn::first);
    connect(nav[1], &QToolButton::clicked, this, &TFormEditQstn::prior);
    connect(nav[2], &QToolButton::clicked, this, &TFormEditQstn::next);
    connect(nav[3], &QToolButton::clicked, this, &TFormEditQstn::last);
    connect(nav[4], &QToolButton::clicked, this, &TFormEditQstn::edit);
    connect(nav[5], &QToolButton::clicked, this, [this] { post(); });
    connect(nav[6], &QToolButton::clicked, this, &TFormEditQstn::cancel);
    navBar->addStretch(1);
    btnHelpK = named(new QToolButton(this), QStringLiteral("btnHelpK"), QStringLiteral("Помощь"));
    btnHelpK->setText(QStringLiteral("Помощь"));
    navBar->addWidget(btnHelpK);
    connect(btnHelpK, &QToolButton::clicked, this, [] {
        UnitC0mm0n::ShowHelpTopic(UnitC0mm0n::ParamNoTest, UnitC0mm0n::ProgramDir, 25);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
    grid->addLayout(navBar, row++, 0, 1, 2);

    RGroup = UnitC0mm0n::makeRadioGroup(this, "RGroup", QStringLiteral(" Для кого вопросы "),
                                        {QStringLiteral("мальчиков"), QStringLiteral("девочек"),
                                         QStringLiteral("мал+дев")},
                                        3, RGroupButtons);
    grid->addWidget(RGroup, row++, 0, 1, 2);
    // The group is built for the other variants too but hidden there, so choice_ stays 2 and the
    // constructor sets no filter.
    RGroup->setVisible(variant_ == 1);
    connect(RGroupButtons, &QButtonGroup::idClicked, this, &TFormEditQstn::setWording);

    auto* bar = new QMenuBar(this);
    grid->setMenuBar(bar);
    QMenu* q = bar->addMenu(QStringLiteral("Вопросы"));
    q->addAction(QStringLiteral("Шрифт"), this, [this] { chooseFont(true); });
    q->addAction(QStringLiteral("Цвет"), this, [this] { chooseColour(true); });
    QMenu* a = bar->addMenu(QStringLiteral("Ответы"));
    a->addAction(QStringLiteral("Шрифт"), this, [this] { chooseFont(false); });
    a->addAction(QStringLiteral("Цвет"), this, [this] { chooseColour(false); });

    // The wording must be chosen before first() below, so that first() lands on the first row the
    // filter lets through.
    if (variant_ == 1) {
        choice_ = female ? 1 : 0;
        RGroupButtons->button(choice_)->setChecked(true);
        applyChoice(choice_);
    }
    qstn_.first();
    setEditing(false);
    showItem();
}

TFormEditQstn::~TFormEditQstn() {
    // The main window gets its item table unfiltered and on its first row back.
    if (editing_) qstn_.cancel();
    // An error from the table is swallowed here, since an exception leaving a destructor would end
    // the program.
    try {
        qstn_.setFiltered(false);
        qstn_.first();
    } catch (const db::Error&) {
    }
}

// Choice 0 keeps the boys' rows, 1 the girls' and 2 leaves the table unfiltered. The old filter is
// switched off before the new one is set. An error is shown to the user and not passed on to the
// caller.
void TFormEditQstn::applyChoice(int choice) {
    choice_ = choice;
    try {
        qstn_.setFiltered(false);
        if (choice < 2) {
            qstn_.setFilter(itemSexFilter(choice == 0));
            qstn_.setFiltered(true);
        }
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
}

// The record number here is the row's place in the whole table: girls' rows 1..N, boys'
// N+1..2N.
void TFormEditQstn::setWording(int choice) {
    // Unsaved text is posted first, as the filter change moves the cursor. If that fails, the
    // click has already moved the radio button, so it is put back to the wording still in force;
    // setChecked() does not emit idClicked, so this does not call setWording() again.
    if (editing_ && !post()) {
        RGroupButtons->button(choice_)->setChecked(true);
        return;
    }
    const int n = variantDef(variant_).items;
    const int old = choice_;
    // The physical row: in the boys' filter the rows are the second half.
    int r = qstn_.recNo() + (old == 0 ? n : 0);
    applyChoice(choice);
    // Switching between boys and girls keeps the same item in its other wording, half a table
    // away. With 100 items, boys' row 5 is physical row 105; choosing girls gives 105 - 100 = 5.
    if (old < 2 && choice < 2 && old != choice) r += old == 0 ? -n : n;
    // In the boys' filter the rows count from 1 again, so physical row 105 becomes 5. Coming from
    // both wordings on girls' row 5, the result is 5 - 100 = -95, which is raised to 1.
    const int target = choice == 0 ? r - n : r;
    qstn_.setRecNo(std::max(1, target));
    showItem();
}

// Fills the boxes from the current row and so overwrites whatever was typed in them. An empty
// table blanks the number and the texts.
void TFormEditQstn::showItem() {
    const bool has = !qstn_.isEmpty();
    const int n = variantDef(variant_).items;
    int r = qstn_.recNo();
    QString number;
    if (variant_ == 1) {
        // The letter and the item number both come from the physical row. With 100 items, row 5
        // under the boys' filter and row 105 with both wordings each show as 5 with the boys'
        // letter; row 5 with both wordings gets the girls' letter.
        const int physical = r + (choice_ == 0 ? n : 0);
        const int item = physical > n ? physical - n : physical;
        number = QString::number(item) + (physical > n ? QStringLiteral(" м") : QStringLiteral(" д"));
    } else {
        number = QString::number(r);
    }
    Label2->setText(has ? number : QString());
    Mem0->setPlainText(has ? qstn_.asString(QStringLiteral("Qstn")) : QString());
    mem01->setPlainText(has ? qstn_.asString(QStringLiteral("Rsp1")) : QString());
    mem02->setPlainText(has ? qstn_.asString(QStringLiteral("Rsp2")) : QString());
    mem03->setPlainText(has ? qstn_.asString(QStringLiteral("Rsp3")) : QString());
}

// Moving and Edit are disabled while editing, and Post and Cancel are enabled only then. This
// keeps the cursor on the row being edited until its text is posted or dropped.
void TFormEditQstn::setEditing(bool on) {
    editing_ = on;
    for (QPlainTextEdit* m : {Mem0, mem01, mem02, mem03}) m->setReadOnly(!on);
    for (int i = 0; i < 5; ++i) nav[i]->setEnabled(!on);
    nav[5]->setEnabled(on);
    nav[6]->setEnabled(on);
}

// The four moves reload the boxes without asking about typed text, so they are meant for when
// editing is off.
void TFormEditQstn::first() {
    qstn_.first();
    showItem();
}
void TFormEditQstn::prior() {
    qstn_.prior();
    showItem();
}
void TFormEditQstn::next() {
    qstn_.next();
    showItem();
}
void TFormEditQstn::last() {
    qstn_.last();
    showItem();
}

// Only the boxes are unlocked here; the table itself enters its edit state in post().
void TFormEditQstn::edit() {
    if (qstn_.isEmpty()) return;
    setEditing(true);
    Mem0->setFocus();
}

// Returns true when nothing is left to save, which includes not editing at all, so callers can use
// it as leave to go on. On an error it returns false with editing still on, and the typed text
// stays in the boxes.
bool TFormEditQstn::post() {
    if (!editing_) return true;
    try {
        qstn_.edit();
        qstn_.setValue(QStringLiteral("Qstn"), Mem0->toPlainText());
        qstn_.setValue(QStringLiteral("Rsp1"), mem01->toPlainText());
        qstn_.setValue(QStringLiteral("Rsp2"), mem02->toPlainText());
        qstn_.setValue(QStringLiteral("Rsp3"), mem03->toPlainText());
        UnitC0mm0n::PostOrCancel(qstn_);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        return false;
    }
    setEditing(false);
    showItem();
    return true;
}

// Reloading the row is enough to drop the changes, because typed text does not reach the table
// before post().
void TFormEditQstn::cancel() {
    setEditing(false);
    showItem();
}

// Escape and the window's close button both arrive here. Answering yes to a save that then fails
// keeps the dialog open; answering no drops the text.
void TFormEditQstn::reject() {
    if (editing_ && ui::confirm(this, QStringLiteral("Произошли изменения. Сохранить их?")) && !post())
        return;
    // Clearing the flag keeps the destructor from calling cancel() on the table.
    editing_ = false;
    QDialog::reject();
}

// Changes the font of the boxes in this dialog only. The first answer box supplies the starting
// font for all three answers.
void TFormEditQstn::chooseFont(bool question) {
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, ui::fontForDialog(question ? Mem0->font() : mem01->font()), this);
    if (!ok) return;
    if (question) {
        Mem0->setFont(f);
    } else {
        for (QPlainTextEdit* m : {mem01, mem02, mem03}) m->setFont(f);
    }
}

void TFormEditQstn::chooseColour(bool question) {
    QPlainTextEdit* probe = question ? Mem0 : mem01;
    const QColor c = QColorDialog::getColor(probe->palette().color(QPalette::Base), this);
    // Cancelling the colour dialog gives an invalid colour, and the boxes keep theirs.
    if (!c.isValid()) return;
    for (QPlainTextEdit* m : question ? QList<QPlainTextEdit*>{Mem0} : QList<QPlainTextEdit*>{mem01, mem02, mem03}) {
        // Each box's own palette is copied and only its background role replaced, so its other
        // colours remain.
        QPalette p = m->palette();
        p.setColor(QPalette::Base, c);
        m->setPalette(p);
    }
}

}  // namespace factor
