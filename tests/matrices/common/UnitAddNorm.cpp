/*
 * Builds the window in which a set of norms is typed in, loaded, stored, deleted or computed from
 * the sample. The norms live in rec_, with names of nominative groups in NomNames; ShowNormRecord
 * puts them into the widgets and TakeNormRecord checks the widgets and collects a record.
 * NormListAction hands the work to a modal list dialog, and OpenSaveNormSet does the reading and
 * writing in the norm table. filling_ marks the window's own writes to widgets, so that only the
 * user's changes set NormModified. The group name box serves one column at a time, so
 * StoreGroupName must run before CurCol or the kind of group changes.
 */
#include "UnitAddNorm.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "MatricesFilter.h"
#include "NormSample.h"
#include "UnitAtrNorm.h"
#include "UnitListOpen.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace matrices {

using namespace UnitC0mm0n;

namespace {

constexpr int kCols = kNormGroups + 1;  // the percentile column and 21 groups
// Grid cells use the same row and column numbers as rec_.Pct. Row 8 is "n", and Pct[8][0], where
// the grid has only the heading, carries the size of the whole sample, shown in EditSmpl.
constexpr int kRows = 9;                // the heading row, 7 percentile rows and "n"
const char* const kRowHeadings[8] = {"", "95", "90", "75", "50", "25", "10", "5"};
// In a Qt input mask 0 is a digit that may be left out, and the character after the semicolon, a
// space, stands in the places not filled.
const QString kAgeMask = QStringLiteral("00(00)-00(00); ");

QLineEdit* box(QWidget* parent, const char* name, const QString& caption, int maxLength,
               const QString& text = {}) {
    auto* e = named(new QLineEdit(text, parent), QString::fromLatin1(name), caption);
    e->setMaxLength(maxLength);
    return e;
}

// Without a hint of its own the button shows its caption as the tooltip.
QToolButton* speed(QWidget* parent, const char* name, const QString& caption,
                   const QString& hint = {}) {
    auto* b = named(new QToolButton(parent), QString::fromLatin1(name), caption);
    b->setText(caption);
    b->setToolTip(hint.isEmpty() ? caption : hint);
    b->setAutoRaise(true);
    return b;
}

// An age-group name of the editor as its mask shows it: "yy(mm)-yy(mm)" with blanks for
// missing digits; a name of words cannot be shown there and stays as it is.
QString maskText(const QString& name) {
    if (std::any_of(name.cbegin(), name.cend(), [](QChar c) { return c.isLetter(); })) return name;
    QString plain = name;
    // The plus of an open upper end has its own box, EditG, and would not fit the mask.
    plain.remove(QLatin1Char('+'));
    auto parts = [](const QString& bound, QString& y, QString& m) {
        const int paren = bound.indexOf(QLatin1Char('('));
        auto digits = [](const QString& t) {
            QString d;
            for (QChar c : t)
                if (c.isDigit()) d += c;
            return d;
        };
        // A bound without a parenthesis is all years and its months stay blank, so "8" becomes "
        // 8(  )".
        y = digits(paren < 0 ? bound : bound.left(paren));
        m = paren < 0 ? QString() : digits(bound.mid(paren + 1));
    };
    const int dash = plain.indexOf(QLatin1Char('-'));
    QString y1, m1, y2, m2;
    // A name without a dash has only a lower bound; the upper one is left blank.
    parts(dash < 0 ? plain : plain.left(dash), y1, m1);
    if (dash >= 0) parts(plain.mid(dash + 1), y2, m2);
    // Keeps the last two digits and pads on the left so that each number lands in its mask
    // position: "7(6)-8+" becomes " 7( 6)- 8(  )".
    auto two = [](const QString& d) { return d.right(2).rightJustified(2, QLatin1Char(' ')); };
    return two(y1) + QLatin1Char('(') + two(m1) + QStringLiteral(")-") + two(y2) +
           QLatin1Char('(') + two(m2) + QLatin1Char(')');
}

}  // namespace

TFormAddNorm::TFormAddNorm(QWidget* owner, const NormEditorInput& in)
    : QDialog(owner), in_(in) {
    setObjectName(QStringLiteral("FormAddNorm"));
    setWindowTitle(QStringLiteral("Создание и редактирование норм"));
    // No border icons: the editor is left through its own commands.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    // NomNames needs its 21 entries from the start, since StoreGroupName and ShowGroupName index
    // it by CurCol - 1 without a size check.
    for (int j = 0; j < kNormGroups; ++j) NomNames << QString();
    rec_ = NormRecord::cleared();
    buildUi();
    SetCurrentDir(ProgramDir);
}

TFormAddNorm::~TFormAddNorm() = default;

// Creates the widgets with their starting texts first and connects the signals last, so that
// construction doesn't count as an edit. Advanced mode adds the second limit row and allows a
// choice of series.
void TFormAddNorm::buildUi() {
    auto* root = new QVBoxLayout(this);
    auto* bar = new QMenuBar(this);
    root->setMenuBar(bar);
    QMenu* file = bar->addMenu(QStringLiteral("Файл"));
    mnNew = file->addAction(QStringLiteral("Очистить"));
    mnLoad = file->addAction(in_.advanced ? QStringLiteral("Открыть нормы...")
                                          : QStringLiteral("Открыть"));
    mnCreateN = file->addAction(QStringLiteral("Создать..."));
    mnSave = file->addAction(in_.advanced ? QStringLiteral("Сохранить нормы...")
                                          : QStringLiteral("Сохранить"));
    mnAdd = file->addAction(in_.advanced ? QStringLiteral("Добавить нормы...")
                                         : QStringLiteral("Добавить"));
    mnDelete = file->addAction(QStringLiteral("Удалить"));

    auto* pnlButton = new QHBoxLayout;
    btnNew = speed(this, "btnNew", QStringLiteral("Очистить"), QStringLiteral("Удаляет данные  из окна"));
    btnLoad = speed(this, "btnLoad", QStringLiteral("Открыть"));
    btnAdd = speed(this, "btnAdd", QStringLiteral("Добавить"));
    btnSave = speed(this, "btnSave", QStringLiteral("Сохранить"));
    btnDelete = speed(this, "btnDelete", QStringLiteral("Удалить"));
    btnHelp = speed(this, in_.advanced ? "btnHlp3" : "btnHelp", QStringLiteral("Помощь"));
    btnExit = speed(this, "btnExit", QStringLiteral("Выход"));
    for (QToolButton* b : {btnNew, btnLoad, btnAdd, btnSave, btnDelete, btnHelp, btnExit})
        pnlButton->addWidget(b);
    pnlButton->addStretch(1);
    root->addLayout(pnlButton);

    auto* fields = new QGridLayout;
    int r = 0;
    auto labelled = [&](const QString& caption, QWidget* w) {
        fields->addWidget(new QLabel(caption, this), r, 0);
        fields->addWidget(w, r++, 1, 1, 5);
    };
    EditListNm = box(this, "EditListNm", QStringLiteral("Имя норм"), 48);
    EditTitle = box(this, "EditTitle", QStringLiteral("Заголовок"), 128);
    EditSource = box(this, "EditSource", QStringLiteral("Источник"), 48);
    labelled(QStringLiteral("Имя норм"), EditListNm);
    labelled(QStringLiteral("Заголовок"), EditTitle);
    labelled(QStringLiteral("Источник"), EditSource);
    EditSmpl = box(this, "EditSmpl", QStringLiteral("Выборка"), 9, QStringLiteral("0"));
    EditNPoint = box(this, "EditNPoint", QStringLiteral("Число групп"), 2, QStringLiteral("20"));
    for (QLineEdit* e : {EditSmpl, EditNPoint}) e->setFixedWidth(70);
    // Takes the two pointers by reference because it creates the boxes and sets the members; r
    // moves on with each row so that later rows follow below.
    auto limitRow = [&](const QString& caption, QLineEdit*& from, QLineEdit*& to, const char* n0,
                        const char* n1) {
        from = box(this, n0, caption + QStringLiteral(" c"), 2, QStringLiteral("0"));
        to = box(this, n1, caption + QStringLiteral(" по"), 2, QStringLiteral("0"));
        from->setFixedWidth(40);
        to->setFixedWidth(40);
        auto* h = new QHBoxLayout;
        h->addWidget(new QLabel(caption + QStringLiteral(" c"), this));
        h->addWidget(from);
        h->addWidget(new QLabel(QStringLiteral("по"), this));
        h->addWidget(to);
        h->addWidget(new QLabel(QStringLiteral("мин"), this));
        h->addStretch(1);
        fields->addLayout(h, r++, 0, 1, 6);
    };
    limitRow(in_.advanced ? QStringLiteral("Ограничение I  ") : QStringLiteral("Ограничение"),
             EditLmt0, EditLmt1, "EditLmt0", "EditLmt1");
    // These two boxes are created only in advanced mode, so each later use of them sits behind the
    // same test.
    if (in_.advanced)
        limitRow(QStringLiteral("Ограничение II "), EditLmt3, EditLmt4, "EditLmt3", "EditLmt4");
    auto* counts = new QHBoxLayout;
    counts->addWidget(new QLabel(QStringLiteral("Выборка"), this));
    counts->addWidget(EditSmpl);
    counts->addSpacing(16);
    counts->addWidget(new QLabel(QStringLiteral("Число групп"), this));
    counts->addWidget(EditNPoint);
    counts->addStretch(1);
    fields->addLayout(counts, r++, 0, 1, 6);

    rgTip = makeRadioGroup(this, "rgTip", QStringLiteral(" Тип групп "),
                           {QStringLiteral("Возрастные"), QStringLiteral("Номинативные")}, 1,
                           rgTipButtons);
    RaGr = makeRadioGroup(this, "RaGr", QStringLiteral(" Серия "),
                          in_.advanced ? QStringList{QStringLiteral("I-я "), QStringLiteral("II-я "),
                                                     QStringLiteral("I+II")}
                                       : QStringList{QStringLiteral("1-я "), QStringLiteral("2-я "),
                                                     QStringLiteral("1+2")},
                          1, RaGrButtons);
    RaGr->setEnabled(in_.advanced);
    auto* top = new QHBoxLayout;
    top->addLayout(fields, 1);
    top->addWidget(rgTip);
    top->addWidget(RaGr);
    root->addLayout(top);

    PTable = new QTableWidget(kRows, kCols, this);
    PTable->setObjectName(QStringLiteral("PTable"));
    PTable->setAccessibleName(QStringLiteral("Таблица норм"));
    PTable->horizontalHeader()->hide();
    PTable->verticalHeader()->hide();
    PTable->horizontalHeader()->setDefaultSectionSize(30);
    PTable->verticalHeader()->setDefaultSectionSize(20);
    // 22 columns of 30 pixels and 9 rows of 20 give 664 by 184 with the frame. The whole grid is
    // visible, which is why both scroll bars can be off.
    PTable->setFixedSize(kCols * 30 + 4, kRows * 20 + 4);
    PTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    PTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Heading cells are enabled but not editable, so the user can't overwrite the group numbers.
    for (int c = 0; c < kCols; ++c) {
        auto* h = new QTableWidgetItem(c == 0 ? QStringLiteral("%") : QString::number(c));
        h->setFlags(Qt::ItemIsEnabled);
        h->setBackground(palette().button());
        h->setTextAlignment(Qt::AlignCenter);
        PTable->setItem(0, c, h);
    }
    root->addWidget(PTable, 0, Qt::AlignHCenter);

    auto* nameRow = new QHBoxLayout;
    lblXLabel = new QLabel(this);
    lblXLabel->setObjectName(QStringLiteral("lblXLabel"));
    EditName = named(new QLineEdit(this), QStringLiteral("EditName"), QStringLiteral("Название группы"));
    EditG = box(this, "EditG", QStringLiteral("Группа открыта вверх"), 1);
    EditG->setFixedWidth(30);
    nameRow->addWidget(lblXLabel);
    nameRow->addWidget(EditName);
    nameRow->addWidget(EditG);
    nameRow->addStretch(1);
    btnClose = makeButton(this, "btnClose", QStringLiteral("Закрыть"));
    nameRow->addWidget(btnClose);
    root->addLayout(nameRow);
    // The width of the longest age interval in the current font plus a margin; SetGroupKind
    // returns to it after the wider box for nominative names.
    designWidth_ = EditName->fontMetrics().horizontalAdvance(QStringLiteral("00(00)-00(00)")) + 16;

    // Commands: a menu entry and its speed button share one handler.
    auto both = [this](QAction* a, QToolButton* b, void (TFormAddNorm::*handler)()) {
        connect(a, &QAction::triggered, this, handler);
        // Creating norms from the sample has a menu entry but no speed button, so the button may
        // be null here.
        if (b) connect(b, &QToolButton::clicked, this, handler);
    };
    both(mnNew, btnNew, &TFormAddNorm::btnNewClick);
    both(mnLoad, btnLoad, &TFormAddNorm::btnLoadClick);
    both(mnCreateN, nullptr, &TFormAddNorm::mnCreateNClick);
    both(mnSave, btnSave, &TFormAddNorm::btnSaveClick);
    both(mnAdd, btnAdd, &TFormAddNorm::btnAddClick);
    both(mnDelete, btnDelete, &TFormAddNorm::btnDeleteClick);
    connect(btnExit, &QToolButton::clicked, this, &TFormAddNorm::btnCloseClick);
    connect(btnClose, &QPushButton::clicked, this, &TFormAddNorm::btnCloseClick);
    connect(btnHelp, &QToolButton::clicked, this, [] {
        ShowHelpTopic(ParamNoTest, ProgramDir, 15);
        SetCurrentDir(ProgramDir);
    });

    // Fires for moves made by code as well as by the user; selectCell therefore acts on a name
    // only when the column really changes.
    connect(PTable, &QTableWidget::currentCellChanged, this,
            [this](int row, int column) { selectCell(row, column); });
    connect(PTable, &QTableWidget::itemChanged, this, [this] {
        if (!filling_) NormModified = true;
    });
    // Every change but the window's own filling is the user's: an on-screen keyboard sets the
    // text through the accessibility interface, without the key presses that textEdited reports
    // and that mark a line edit modified.
    for (QLineEdit* e : {EditListNm, EditTitle, EditSource})
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!filling_) NormModified = true;
        });
    connect(EditName, &QLineEdit::textChanged, this, [this] {
        if (filling_) return;
        NormModified = true;
        EditName->setModified(true);  // so that StoreGroupName takes it
    });
    // idClicked comes from clicks and not from setChecked, so no test of filling_ is needed when
    // ShowNormRecord or the sample command sets the series.
    connect(RaGrButtons, &QButtonGroup::idClicked, this, [this] { NormModified = true; });
    connect(EditG, &QLineEdit::textChanged, this, [this] {
        if (filling_ || CurCol <= 0) return;
        NormModified = true;
        // The box holds either "+" or nothing. Clearing anything else fires this handler again,
        // and filling_ makes that inner call return at once.
        if (EditG->text() != QLatin1String("+")) {
            const QScopedValueRollback<bool> own(filling_, true);
            EditG->clear();
        }
        StoreGroupName();
    });
    connect(rgTipButtons, &QButtonGroup::idClicked, this, &TFormAddNorm::rgTipClick);
    QList<QLineEdit*> numbers{EditNPoint, EditSmpl, EditLmt0, EditLmt1};
    if (in_.advanced) numbers << EditLmt3 << EditLmt4;
    for (QLineEdit* e : numbers) {
        e->installEventFilter(this);
        // Starting texts are remembered here because the signal wasn't connected when they were
        // set.
        remembered_[e] = e->text();
        connect(e, &QLineEdit::textChanged, this, [this, e] {
            // What the window puts in is what a refused text goes back to until the focus enters.
            if (filling_) {
                remembered_[e] = e->text();
                return;
            }
            NormModified = true;
            const QString back = remembered_.value(e);  // the refusal may move the focus here
            if (!CheckNumberBox(e)) {
                // Putting the old text back fires textChanged again; with filling_ set, that call
                // only remembers the text and doesn't check it.
                const QScopedValueRollback<bool> own(filling_, true);
                e->setText(back);
                e->selectAll();
                NormModified = false;
            }
        });
    }
    EditName->installEventFilter(this);
}

// The text a number box has when the focus enters is what a refused entry goes back to. Accepted
// keystrokes don't replace it: with 20 in EditNPoint, typing 2 is accepted, 25 is refused as above
// 21, and the box returns to 20.
bool TFormAddNorm::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::FocusIn)
        if (auto* line = qobject_cast<QLineEdit*>(watched); line && line != EditName)
            remembered_[line] = line->text();
    return QDialog::eventFilter(watched, e);
}

// The window is set up at its first showing only; hiding and showing it again keeps the norms and
// unsaved changes.
void TFormAddNorm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (activated_) return;
    activated_ = true;
    activate();
}

void TFormAddNorm::activate() {
    rgTipButtons->button(0)->setChecked(true);
    // setChecked doesn't emit idClicked, so the label and mask for age groups have to be set by a
    // direct call.
    SetGroupKind(0);
    CurCol = 0;
    CurRow = 1;
    ClearNormRecord();
    // Set after ClearNormRecord, which would overwrite it, and before ShowNormRecord, which picks
    // the series button from it.
    if (in_.advanced) rec_.Ser = std::clamp(in_.curSet, 1, 3);
    ShowNormRecord();
    NormModified = false;
}

// checkedId is -1 when no button is checked; that case counts as the first series. Button ids run
// from 0, series from 1.
int TFormAddNorm::curSet() const { return std::max(0, RaGrButtons->checkedId()) + 1; }

// A missing box, an empty one or text that isn't a number counts as 0, so callers that must refuse
// such text need CheckNumberBox as well.
int TFormAddNorm::numberOf(QLineEdit* box) const {
    bool ok = false;
    const int v = box ? box->text().trimmed().toInt(&ok) : 0;
    return ok ? v : 0;
}

// ---- The record and the window ----------------------------------------------------------------

void TFormAddNorm::ClearNormRecord() {
    rec_ = NormRecord::cleared();
    for (QString& n : NomNames) n.clear();
}

// Fills all widgets from rec_ and moves the grid to the first group. It changes rec_ too: age
// names are turned from months into years for editing, so the record must hold them in months when
// this is called.
void TFormAddNorm::ShowNormRecord() {
    filling_ = true;
    RaGrButtons->button(std::clamp(rec_.Ser, 1, 3) - 1)->setChecked(true);
    EditNPoint->setText(QString::number(rec_.NPoint));
    // Advanced mode packs four limits into the bytes from the top down: 0x14191E28 shows as 20,
    // 25, 30 and 40. Otherwise there are two halves: 1310745 shows as 20 and 25. The unsigned copy
    // keeps a set top bit from being taken as a sign.
    const quint32 lmt = quint32(rec_.Lmt);
    if (in_.advanced) {
        EditLmt0->setText(QString::number((lmt >> 24) & 0xFF));
        EditLmt1->setText(QString::number((lmt >> 16) & 0xFF));
        EditLmt3->setText(QString::number((lmt >> 8) & 0xFF));
        EditLmt4->setText(QString::number(lmt & 0xFF));
    } else {
        EditLmt0->setText(QString::number(lmt / 65536));
        EditLmt1->setText(QString::number(lmt % 65536));
    }
    EditTitle->setText(rec_.Title);
    EditListNm->setText(rec_.ListNm);
    EditSource->setText(rec_.Source);
    for (int row = 1; row <= 8; ++row)
        for (int c = 0; c < kCols; ++c) {
            if (row == 8 && c == 0) continue;
            // Zero is shown as an empty cell, and TakeNormRecord reads an empty cell back as 0.
            const qint32 v = rec_.Pct[row][c];
            // The table owns its items and deletes the one it replaces, so filling it repeatedly
            // leaks nothing.
            PTable->setItem(row, c, new QTableWidgetItem(v > 0 ? QString::number(v) : QString()));
        }
    auto* n = new QTableWidgetItem(QStringLiteral("n"));
    n->setFlags(Qt::ItemIsEnabled);
    PTable->setItem(8, 0, n);
    EditSmpl->setText(QString::number(rec_.Pct[8][0]));
    if (rec_.Tip == 0)
        for (int j = 1; j <= kNormGroups; ++j) rec_.GrName[j] = GroupNameToYears(rec_.GrName[j]);
    // CurCol is set before the grid moves, so selectCell sees no change of column and doesn't
    // store the text still in the name box, which belongs to the previous record, under the new
    // one.
    CurCol = 1;
    CurRow = 1;
    PTable->setCurrentCell(CurRow, CurCol);
    filling_ = false;
    // setChecked alone wouldn't run the handler, so a change of kind calls rgTipClick directly. It
    // sets the mask and shows the group's name itself, which is why ShowGroupName is called only
    // in the other case.
    if (rgTipButtons->checkedId() == rec_.Tip) {
        ShowGroupName();
    } else {
        rgTipButtons->button(rec_.Tip == 0 ? 0 : 1)->setChecked(true);
        rgTipClick(rec_.Tip == 0 ? 0 : 1);
    }
}

void TFormAddNorm::SetGroupKind(int kind) {
    const QScopedValueRollback<bool> own(filling_, true);  // a new mask is no edit
    lblXLabel->setText(kind == 0 ? QStringLiteral("Интервал возрастов в год(мес)")
                                 : QStringLiteral("Названия групп "));
    // The mask has to go before the length is set, because QLineEdit ignores setMaxLength while a
    // mask is in force. In the other direction the length is set first and the mask last.
    if (kind == 1) {
        EditName->setInputMask(QString());
        EditName->setMaxLength(32);
        EditName->setFixedWidth(200);
    } else {
        EditName->setMaxLength(14);
        EditName->setFixedWidth(designWidth_);
        EditName->setInputMask(kAgeMask);
    }
}

void TFormAddNorm::rgTipClick(int item) {
    // The order matters: StoreGroupName learns the old kind from the mask that SetGroupKind is
    // about to replace, and ShowGroupName picks its source by the new rec_.Tip.
    StoreGroupName();
    SetGroupKind(item);
    rec_.Tip = item;
    ShowGroupName();
}

void TFormAddNorm::StoreGroupName() {
    // Column 0 holds the percentile headings and has no group name.
    if (CurCol <= 0 || CurCol > kNormGroups) return;
    // The kind is read from the mask and not from rec_.Tip, because the mask tells what the text
    // now in the box was typed as.
    const int kind = EditName->inputMask().isEmpty() ? 1 : 0;
    const bool open = EditG->text() == QLatin1String("+");
    if (!EditName->isModified()) {
        // The name as held stays (a shipped name of words does not fit the mask); only the
        // open end follows "+".
        if (kind == 0) {
            QString& name = rec_.GrName[CurCol];
            name.remove(QLatin1Char('+'));
            if (open) name += QLatin1Char('+');
        }
        return;
    }
    // NomNames counts groups from 0 and GrName from 1. For ages displayText is taken, since text
    // would drop the blanks that keep years and months in their places.
    if (kind == 1)
        NomNames[CurCol - 1] = EditName->text().left(32);
    else
        rec_.GrName[CurCol] = EditName->displayText() + (open ? QStringLiteral("+") : QString());
    EditName->setModified(false);
}

// Shows the name of the group in CurCol. Column 0 has none, so both boxes are emptied, disabled
// and given the colour of the window.
void TFormAddNorm::ShowGroupName() {
    const QScopedValueRollback<bool> own(filling_, true);
    const bool group = CurCol > 0;
    for (QLineEdit* e : {EditName, EditG}) {
        e->setEnabled(group);
        QPalette p = e->palette();
        p.setColor(QPalette::Base, group ? QColor(Qt::white) : palette().button().color());
        e->setPalette(p);
    }
    if (!group) {
        EditName->clear();
        EditG->clear();
        EditName->setModified(false);
        return;
    }
    if (rec_.Tip != 0) {
        EditName->setText(NomNames[CurCol - 1]);
    } else {
        const QString& name = rec_.GrName[CurCol];
        EditName->setText(maskText(name));
        EditG->setText(name.contains(QLatin1Char('+')) ? QStringLiteral("+") : QString());
    }
    // StoreGroupName takes the box only when it is marked as modified, so a name that was merely
    // shown is never written back in its masked form.
    EditName->setModified(false);
}

void TFormAddNorm::selectCell(int row, int column) {
    // The name is stored while CurCol still points at its own group; after the assignment it would
    // land in the new column. A move within a column leaves the name box alone.
    if (column != CurCol) {
        StoreGroupName();
        CurCol = column;
        ShowGroupName();
    }
    CurRow = row;
}

// Reports a bad number itself and puts the focus in the box; the caller decides what happens to
// the text.
bool TFormAddNorm::CheckNumberBox(QLineEdit* e) {
    const QString text = e->text();
    // An empty box is allowed, so that the user can clear it before typing; numberOf reads it as
    // 0.
    if (text.isEmpty()) return true;
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < 0) {
        ui::error(this, QStringLiteral("Ошибка ввода: ") + text +
                            QStringLiteral(" - не является числом >= 0"));
        e->setFocus();
        return false;
    }
    // The record holds 21 groups.
    if (e == EditNPoint && v > kNormGroups) {
        ui::error(this, QStringLiteral("Ошибка ввода: ") + text +
                            QStringLiteral(" - групп не может быть больше 21"));
        e->setFocus();
        return false;
    }
    return true;
}

// True means the calling command may go on. Answering Yes returns false: the command stops and the
// norms stay in the window for the user to store, as nothing is saved here. Answering No lets the
// command go on and drop them.
bool TFormAddNorm::ConfirmUnsaved() {
    if (!NormModified) return true;
    return ui::showMessage(this, QStringLiteral("Нормы не сохранены. Сохранить?"),
                           ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes;
}

// Collects the widgets into out and returns false after reporting the first bad entry. rec_ keeps
// its numbers and its names in years; only the pending group name is stored in it. Pct[8][0] is
// left to NormListAction, which settles the sample size.
bool TFormAddNorm::TakeNormRecord(NormRecord& out) {
    StoreGroupName();
    out = NormRecord::cleared();
    out.GrName = rec_.GrName;
    for (int row = 1; row <= 8; ++row)
        for (int c = 0; c < kCols; ++c) {
            if (row == 8 && c == 0) continue;
            const QTableWidgetItem* item = PTable->item(row, c);
            const QString text = item ? item->text().trimmed() : QString();
            if (text.isEmpty()) {
                out.Pct[row][c] = 0;
                continue;
            }
            bool ok = false;
            const int v = text.toInt(&ok);
            if (!ok || v < 0) {
                // Moves the grid to the bad cell so that the user sees which one the message
                // means.
                PTable->setCurrentCell(row, c);
                ui::showMessage(this,
                                QStringLiteral("Ошибка ввода процентилей: ") + text +
                                    QStringLiteral(" - не является числом >= 0"),
                                ui::Icon::Error, QMessageBox::Ok | QMessageBox::Cancel);
                return false;
            }
            out.Pct[row][c] = v;
        }
    if (numberOf(EditNPoint) > kNormGroups || !CheckNumberBox(EditNPoint)) {
        CheckNumberBox(EditNPoint);
        return false;
    }
    // The reverse of ShowNormRecord: 20, 25, 30 and 40 become 0x14191E28. The boxes take two
    // characters, so no value exceeds 99 and each fits its byte. The shifts are done unsigned
    // because a first limit of 64 or more, shifted by 24 bits, no longer suits plain signed
    // arithmetic in all cases.
    if (in_.advanced)
        out.Lmt = qint32((quint32(numberOf(EditLmt0)) << 24) + (quint32(numberOf(EditLmt1)) << 16) +
                         (quint32(numberOf(EditLmt3)) << 8) + quint32(numberOf(EditLmt4)));
    else
        out.Lmt = numberOf(EditLmt0) * 65536 + numberOf(EditLmt1);
    out.Title = EditTitle->text().left(128);
    out.ListNm = EditListNm->text().left(48);
    out.Source = EditSource->text().left(32);
    out.Tip = std::max(0, rgTipButtons->checkedId());
    out.Ser = curSet();
    out.NPoint = numberOf(EditNPoint);
    // Only the copy in out is turned into months, the form that is stored; the window goes on
    // editing years.
    if (out.Tip == 0)
        for (int j = 1; j <= kNormGroups; ++j) out.GrName[j] = GroupNameToMonths(out.GrName[j]);
    return true;
}

// ---- Commands -----------------------------------------------------------------------------------

void TFormAddNorm::btnNewClick() {
    if (!ConfirmUnsaved()) return;
    ClearNormRecord();
    ShowNormRecord();
    NormModified = false;
}

void TFormAddNorm::btnLoadClick() {
    // With no norm table or an empty one there is nothing to choose from, so the command ends
    // without a message and without asking about unsaved norms.
    if (!in_.norms || in_.norms->isEmpty() || !ConfirmUnsaved()) return;
    NormListAction(0);
}

void TFormAddNorm::btnSaveClick() {
    StoreGroupName();
    NormListAction(1);
}

void TFormAddNorm::btnAddClick() {
    StoreGroupName();
    NormListAction(3);
}

void TFormAddNorm::btnDeleteClick() {
    if (!in_.norms || in_.norms->isEmpty() || !ConfirmUnsaved()) return;
    NormListAction(2);
}

void TFormAddNorm::btnCloseClick() {
    if (!ConfirmUnsaved()) return;
    accept();
}

// QDialog calls reject for the Esc key, so that way out asks about unsaved norms just like the
// buttons.
void TFormAddNorm::reject() { btnCloseClick(); }

// Mode 0 opens, 1 saves, 2 deletes and 3 adds. The two storing modes first check the window and
// build the record; any refusal or Cancel returns before ListMode and rec_ change and before the
// list dialog appears.
void TFormAddNorm::NormListAction(int mode) {
    NormRecord fresh;
    const bool storing = mode == 1 || mode == 3;
    if (storing) {
        if (!TakeNormRecord(fresh)) return;
        qint32 size = 0;
        const QString smpl = EditSmpl->text().trimmed();
        // An empty sample box skips the comparison and stores a size of 0.
        if (!smpl.isEmpty()) {
            int sum = 0;
            for (int c = 1; c <= kNormGroups; ++c)
                if (const QTableWidgetItem* item = PTable->item(8, c); item && !item->text().trimmed().isEmpty())
                    sum += item->text().trimmed().toInt();
            size = smpl.toInt();
            // With 30 and 40 people in two groups and 60 in the box, Yes stores 70 and corrects
            // the box, No stores the 60 as typed, and Cancel ends the command.
            if (size != sum) {
                const ui::Button b = ui::showMessage(
                    this,
                    QStringLiteral("Указанный объем выборки отличен от суммы испытуемых в группах (") +
                        smpl + QStringLiteral("<>") + QString::number(sum) +
                        QStringLiteral("). Изменить указанное значение ?"),
                    ui::Icon::Question, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
                if (b == QMessageBox::Cancel) return;
                if (b == QMessageBox::Yes) {
                    size = sum;
                    // The corrected number is the window's own write, so it is remembered as the
                    // box's valid text and not checked as an entry.
                    filling_ = true;
                    EditSmpl->setText(QString::number(sum));
                    filling_ = false;
                }
            }
        }
        fresh.Pct[8][0] = size;
        if (EditListNm->text().trimmed().isEmpty()) {
            ui::error(this, QStringLiteral("Пустое поле \"Имя в списке\". Введите имя."));
            return;
        }
    }
    ListMode = mode;
    if (storing) {
        const NormRecord kept = rec_;
        // While the list dialog runs, rec_ is in its stored form, with age names in months, so
        // that OpenSaveNormSet can write it unchanged.
        rec_ = fresh;
        if (rec_.Tip != 0) rec_.GrName = kept.GrName;
    }
    {
        TFormListOp dlg(this);
        dlg.exec();
    }
    // Brings the names back to years for further editing. Skipping this would make the next
    // TakeNormRecord convert months a second time.
    if (storing && rec_.Tip == 0)
        for (int j = 1; j <= kNormGroups; ++j) rec_.GrName[j] = GroupNameToYears(rec_.GrName[j]);
}

// Index is a position in the list that ReadNormSets gives at this moment. Returns false when it is
// out of range or, for reading, when the set can't be read; database errors are passed on. Reading
// changes only rec_ and NomNames, and the widgets follow when ShowNormRecord runs.
bool TFormAddNorm::OpenSaveNormSet(Store mode, int index) {
    const QVector<StoredNormSet> sets = ReadNormSets(*in_.norms);
    // Nominative names live in NomNames, so they are lent to rec_.GrName for the write. The age
    // names set aside here are put back after success, after a bad index and after a database
    // error, so switching the kind back still finds them.
    const auto aside = rec_.GrName;
    const bool nominative = rgTipButtons->checkedId() == 1;
    if (mode != Store::Read && nominative)
        for (int j = 1; j <= kNormGroups; ++j) rec_.GrName[j] = NomNames[j - 1];
    switch (mode) {
    case Store::Append:
        try {
            AppendNormSet(*in_.norms, rec_);
        } catch (const db::Error&) {
            rec_.GrName = aside;
            throw;
        }
        break;
    case Store::Replace:
        if (index < 0 || index >= sets.size()) {
            rec_.GrName = aside;
            return false;
        }
        try {
            // The set is addressed by its key, while index only finds that key in the list.
            ReplaceNormSet(*in_.norms, sets[index].key, rec_);
        } catch (const db::Error&) {
            rec_.GrName = aside;
            throw;
        }
        break;
    case Store::Read:
        // Checked before anything is cleared, so a failed read leaves the norms in hand as they
        // were.
        if (index < 0 || index >= sets.size() || !sets[index].readable) return false;
        ClearNormRecord();
        rec_ = sets[index].record;
        // The editor takes nominative names from NomNames, so they are copied there from the
        // record.
        if (rec_.Tip != 0)
            for (int j = 1; j <= kNormGroups; ++j) NomNames[j - 1] = rec_.GrName[j];
        return true;
    }
    rec_.GrName = aside;
    return true;
}

// ---- Norms from the sample ----------------------------------------------------------------------

void TFormAddNorm::mnCreateNClick() {
    {
        // Asks for the grouping, gathers subjects and result rows, lets BuildSampleNorms compute
        // the norms and shows them as unsaved. The braces end the dialog's life before any
        // question or message of the later steps appears.
        TFormAtrNorm dlg(this, in_.attrCaptions, in_.advanced, curSet());
        if (dlg.exec() != QDialog::Accepted) return;
        // Checking the button in code doesn't set NormModified, so the question that follows
        // concerns only changes made earlier.
        if (in_.advanced) RaGrButtons->button(dlg.series() - 1)->setChecked(true);
    }
    if (!ConfirmUnsaved()) return;
    const int series = curSet();
    QHash<int, QString> values;
    // A positive GroupAttr groups by the values of that attribute, and their names are needed;
    // otherwise no value table is read.
    if (GroupAttr > 0) {
        // A missing value table counts as an empty one.
        try {
            db::Table pro(in_.database);
            OpenProGroup(GroupAttr, pro);
            pro.forEach({QStringLiteral("NoPro"), QStringLiteral("Prof")},
                        [&](const QVariantList& r) {
                            values.insert(r[0].toInt(), r[1].toString());
                            return true;
                        });
        } catch (const db::Error&) {
            // Names read before the error are dropped, so a table that fails halfway is treated
            // like an empty one and the user gets the message below.
            values.clear();
        }
        if (values.isEmpty()) {
            ui::showMessage(this,
                            QStringLiteral("Множество значений признака <") +
                                in_.attrCaptions.value(GroupAttr - 1) +
                                QStringLiteral("> пусто. Создание норм невозможно."),
                            ui::Icon::Information);
            return;
        }
    }
    QVector<SampleCard> cards;
    QVector<SampleRow> rows;
    try {
        // The subjects the card index shows, the filter in force included; their rows in bulk.
        db::Table sbj(in_.database, QStringLiteral("tblSubjects.DB"));
        sbj.open();
        // With no filter text all subjects are taken.
        if (!in_.sbjFilter.isEmpty()) {
            sbj.setFilter(in_.sbjFilter);
            sbj.setFiltered(true);
        }
        // Without an attribute the query still needs an existing field, so Group1 is read and its
        // value is replaced by 0 below.
        const QString attrField = QStringLiteral("Group%1").arg(std::max(GroupAttr, 1));
        // Streamed into their compact forms: no list of values is kept per row.
        sbj.forEach({QStringLiteral("NoSbj"), attrField}, [&](const QVariantList& r) {
            cards << SampleCard{r[0].toInt(), GroupAttr > 0 ? r[1].toInt() : 0};
            return true;
        });
        db::Table rslt(in_.database, in_.rsltTable);
        rslt.open();
        // The values arrive in the order of this field list and are picked by position, so a
        // change here must be matched in the SampleRow below.
        rslt.forEach({QStringLiteral("NoSubject"), QStringLiteral("Age"), QStringLiteral("Rslt"),
                      QStringLiteral("TmLmt"), QStringLiteral("Cmplt")},
                     [&](const QVariantList& r) {
                         rows << SampleRow{r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt(),
                                           r[4].toBool()};
                         return true;
                     });
    } catch (const db::Error& e) {
        // rec_ hasn't been touched yet, so after a database error the norms in the window are
        // still the earlier ones.
        ui::error(this, e.message());
        return;
    }
    SampleNormOptions o;
    o.groupAttr = GroupAttr;
    o.integral = GroupSpan == 1;
    o.advanced = in_.advanced;
    o.series = series;
    o.maxScore = in_.advanced ? 48 : in_.maxScore;
    // The lambda gets copies of both flags, so they can't change while the rows are being counted.
    // Without a filter each row passes.
    const bool filtered = FilterOn;
    const bool advanced = in_.advanced;
    o.passes = [filtered, advanced](const SampleRow& r) {
        return !filtered || RowMeetsRanges(r, advanced);
    };
    // Holds a reference to the local values, which is enough because the options are used only
    // inside this method. An unknown value gives an empty name.
    o.attrName = [&values](int v) { return values.value(v); };
    const SampleNormResult made = BuildSampleNorms(cards, rows, o);
    // This is only a warning: the computed norms are shown even when there was an overflow.
    if (!made.overflowText.isEmpty()) ui::showMessage(this, made.overflowText, ui::Icon::Warning);

    ClearNormRecord();
    // Missing names come back empty from value(j), so all 21 entries are set and nothing of the
    // previous norms remains.
    rec_ = made.record;
    if (rec_.Tip != 0)
        for (int j = 0; j < kNormGroups; ++j) NomNames[j] = made.nomNames.value(j);
    // Must be set before ShowNormRecord, which checks the series button from it.
    rec_.Ser = in_.advanced ? series : 1;
    ShowNormRecord();
    // The size is the sum of the group counts in row 8, for example 30 + 40 = 70 for two groups.
    // It is written after ShowNormRecord, which has just filled the box from Pct[8][0].
    int sum = 0;
    for (int j = 1; j <= rec_.NPoint; ++j) sum += rec_.Pct[8][j];
    {
        const QScopedValueRollback<bool> own(filling_, true);
        EditSmpl->setText(QString::number(sum));
        // The limits found in the sample replace the shown ones only if some row was taken;
        // otherwise those from the record stay in the boxes.
        if (made.taken > 0) {
            EditLmt0->setText(QString::number(made.minLmt[0]));
            EditLmt1->setText(QString::number(made.maxLmt[0]));
            if (in_.advanced) {
                EditLmt3->setText(QString::number(made.minLmt[1]));
                EditLmt4->setText(QString::number(made.maxLmt[1]));
            }
        }
    }
    // Set last, because computed norms exist only in this window until they are stored, and
    // leaving or clearing it must ask first.
    NormModified = true;
}

}  // namespace matrices
