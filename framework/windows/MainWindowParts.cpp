/*
 * Builds the parts of a test program's main window and carries out the steps such windows share,
 * from opening the tables to starting a test. The builders create and place widgets and hand back
 * pointers to them, while behaviour is mostly connected separately. SubjectCardPanel shows the
 * current subject and result row; textSubject and reportSubject read some values back from its
 * labels, so those must be filled first. The filter, selection and start helpers share state with
 * other windows through globals such as FilterOn, RefreshOn, SlctCount and SaveChoice.
 */
#include "framework/windows/MainWindowParts.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include "db/Table.h"
#include "framework/core/CardRows.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/ResultRows.h"
#include "framework/windows/SubjectCard.h"
#include "framework/windows/TestProgramStartup.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitFilter0.h"
#include "text/Dates.h"
#include "text/Format.h"
#include "ui/Messages.h"

namespace UnitC0mm0n {

// The black ground shows wherever no panel covers it. Children inherit its palette, which is why
// MainPanel sets its own colours.
QFrame* BuildMainGround(QMainWindow* window) {
    auto* ground = new QFrame(window);
    ground->setObjectName(QStringLiteral("Pnl000"));
    ground->setAutoFillBackground(true);
    QPalette black = ground->palette();
    black.setColor(QPalette::Window, Qt::black);
    ground->setPalette(black);
    window->setCentralWidget(ground);
    return ground;
}

// Fills p with the panel's widgets and connects nothing. The grid has no model yet, and the find
// box does nothing until something such as SubjectCardIndex is attached to both.
void BuildCardIndexPanel(QWidget* parent, CardIndexPanel& p, CardIndexBar order) {
    p.PnlDb = MainPanel(parent, QStringLiteral("PnlDb"));
    auto* v = new QVBoxLayout(p.PnlDb);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(2);
    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(TitleBar(QStringLiteral("    Картотека"), p.PnlDb), 1);
    // Made in the order shown, which is also the order of the focus chain.
    auto filter = [&] {
        p.btnFilter = ToolButton(QStringLiteral("⚲"), QStringLiteral("Фильтрация"), p.PnlDb,
                                 QStringLiteral("btnFilter"));
    };
    auto undo = [&] {
        p.BtnUndoFltr = ToolButton(QStringLiteral("⊘"), QStringLiteral("Отменить фильтрацию"),
                                   p.PnlDb, QStringLiteral("BtnUndoFltr"));
    };
    auto count = [&] {
        p.lblSbjCount = new QLabel(p.PnlDb);
        p.lblSbjCount->setObjectName(QStringLiteral("lblSbjCount"));
    };
    // Holds the part of the bar that depends on order; the three buttons common to both orders are
    // added after it.
    QList<QWidget*> head;
    if (order == CardIndexBar::CountFirst) {
        count();
        filter();
        undo();
        head = {p.lblSbjCount, p.btnFilter, p.BtnUndoFltr};
    } else {
        undo();
        filter();
        head = {p.BtnUndoFltr, p.btnFilter};
    }
    p.DBNavigator1 = ToolButton(QStringLiteral("✔"), QStringLiteral("Сохранить изменения"),
                                p.PnlDb, QStringLiteral("DBNavigator1"));
    p.btnHelpK = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), p.PnlDb,
                            QStringLiteral("btnHelpK"));
    p.btnExit = ToolButton(QStringLiteral("⏏"), QStringLiteral("Выход"), p.PnlDb,
                           QStringLiteral("btnExit"));
    // Here the count is created last but still shown between the filter buttons and DBNavigator1.
    // A label takes no focus by default, so the focus chain still follows the buttons as shown.
    if (order == CardIndexBar::FiltersFirst) {
        count();
        head << p.lblSbjCount;
    }
    for (QWidget* w : head + QList<QWidget*>{p.DBNavigator1, p.btnHelpK, p.btnExit})
        bar->addWidget(w);
    v->addLayout(bar);

    p.DBGridSbj = new QTableView(p.PnlDb);
    p.DBGridSbj->setObjectName(QStringLiteral("DBGridSbj"));
    p.DBGridSbj->verticalHeader()->setDefaultSectionSize(22);
    v->addWidget(p.DBGridSbj, 1);

    auto* find = new QHBoxLayout;
    find->addWidget(CaptionLabel(QStringLiteral("Найти"), p.PnlDb));
    p.EditFind = new QLineEdit(p.PnlDb);
    p.EditFind->setObjectName(QStringLiteral("EditFind"));
    p.EditFind->setAccessibleName(QStringLiteral("Найти"));
    find->addWidget(p.EditFind, 1);
    v->addLayout(find);
}

// Uses rows 2 and 3 of column 1 in grid. BuildRawScores uses rows 0 and 1, so both can share one
// grid layout. The table takes all spare height and width.
ResultRowsParts BuildResultRows(QWidget* panel, QGridLayout* grid, const QString& title,
                                const QString& helpName, const QString& rowsName, QObject* keys) {
    ResultRowsParts r;
    auto* bar = new QHBoxLayout;
    r.title = TitleBar(title, panel);
    bar->addWidget(r.title, 1);
    r.BtnNewT = ToolButton(QStringLiteral("+"), QStringLiteral("Новое тестирование"), panel,
                           QStringLiteral("BtnNewT"));
    bar->addWidget(r.BtnNewT);
    r.help = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), panel, helpName);
    bar->addWidget(r.help);
    grid->addLayout(bar, 2, 1);

    r.rows = new QTableView(panel);
    r.rows->setObjectName(rowsName);
    r.rows->verticalHeader()->setDefaultSectionSize(20);
    r.rows->setContextMenuPolicy(Qt::CustomContextMenu);
    // Qt asks the filter installed last first, so MarkOnEnter, when WireResultRows adds it later,
    // sees a key before keys does.
    r.rows->installEventFilter(keys);
    grid->addWidget(r.rows, 3, 1);
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    return r;
}

namespace {

// Enter on a result row toggles its mark.
class MarkOnEnter : public QObject {
  public:
    MarkOnEnter(QObject* parent, std::function<void()> toggle)
        : QObject(parent), toggle_(std::move(toggle)) {}
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(e)->key();
            // Return is the main key, Enter the one on the number pad; both have to be tested.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                toggle_();
                // Consumes the key, so neither the table view nor a filter installed earlier acts
                // on it too.
                return true;
            }
        }
        return QObject::eventFilter(watched, e);
    }

  private:
    std::function<void()> toggle_;
};

}  // namespace

// Enter and a double click both run toggle. The filter and the connections belong to rows and end
// with it, so whatever toggle and popup capture has to live at least as long as the table.
void WireResultRows(QTableView* rows, const std::function<void()>& toggle,
                    const std::function<QMenu*()>& popup) {
    rows->installEventFilter(new MarkOnEnter(rows, toggle));
    QObject::connect(rows, &QTableView::doubleClicked, rows, [toggle] { toggle(); });
    QObject::connect(rows, &QWidget::customContextMenuRequested, rows,
                     [rows, popup](const QPoint& p) {
                         // The menu is fetched at each request, so popup can prepare it for the
                         // current row. The position arrives in viewport coordinates and has to be
                         // mapped from the viewport: mapping from the table would be off by its
                         // headers.
                         popup()->popup(rows->viewport()->mapToGlobal(p));
                     });
}

// Makes a read-only table of a single row, one column per score, across span columns of grid. With
// no headers given, Qt numbers the columns itself.
RawScoreParts BuildRawScores(QWidget* panel, QGridLayout* grid, int columns, int span,
                             const QString& scoreSample, const QStringList& headers) {
    RawScoreParts r;
    auto* head = new QHBoxLayout;
    head->addWidget(CaptionLabel(QStringLiteral("Сырые баллы"), panel));
    head->addStretch(1);
    r.lblNoAnsw = new QLabel(panel);
    r.lblNoAnsw->setObjectName(QStringLiteral("lblNoAnsw"));
    r.lblNoAnsw->setStyleSheet(QStringLiteral("color: maroon;"));
    head->addWidget(r.lblNoAnsw);
    grid->addLayout(head, 0, 0, 1, span);

    QTableWidget* g = r.GridScl = new QTableWidget(1, columns, panel);
    g->setObjectName(QStringLiteral("GridScl"));
    if (!headers.isEmpty()) g->setHorizontalHeaderLabels(headers);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    // Both scroll bars are off, so the fixed height and the minimum width below must leave room
    // for everything.
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setFixedHeight(g->horizontalHeader()->sizeHint().height() + 30);
    // Every column whole at the smallest window: its heading or a raw score.
    const QFontMetrics fm(g->font());
    // Takes the widest need of any column. If the sample is 40 pixels wide and the widest heading
    // 50, column is max(48, 62) = 62, and five columns need 310 pixels plus the frame on both
    // sides.
    int column = fm.horizontalAdvance(scoreSample) + 8;
    for (const QString& h : headers) column = std::max(column, fm.horizontalAdvance(h) + 12);
    g->horizontalHeader()->setMinimumSectionSize(column);
    g->setMinimumWidth(column * std::max(1, columns) + 2 * g->frameWidth());
    grid->addWidget(g, 1, 0, 1, span);
    return r;
}

// Returns true when there are no answers, after telling the user so; the caller can then simply
// return. One answer is enough to pass.
bool RefusedAsEmpty(QWidget* window, int answered) {
    if (answered > 0) return false;
    ui::showMessage(window, QStringLiteral("Пустая запись"));  // a plain message, no icon
    return true;
}

QPushButton* BuildStartButton(QWidget* panel) {
    auto* b = new QPushButton(QStringLiteral("СТАРТ"), panel);
    b->setObjectName(QStringLiteral("pnlStart"));
    b->setToolTip(QStringLiteral("Щелкните здесь, чтобы запустить тестирование"));
    b->setMinimumHeight(48);
    b->setStyleSheet(QStringLiteral(
        "QPushButton { background: maroon; color: white; font-weight: bold; font-size: 14pt; }"));
    return b;
}

// Connections are tied to owner and end when it is destroyed. The sort submenu is returned empty,
// ready for a call such as SubjectCardIndex::addSortCommands.
CardIndexMenu AddCardIndexMenu(QMenuBar* bar, QObject* owner,
                               const std::function<void()>& exportIndex,
                               const std::function<void()>& filter,
                               const std::function<void()>& undo) {
    CardIndexMenu m;
    QMenu* card = bar->addMenu(QStringLiteral("Картотека"));
    auto add = [&](const QString& text, const std::function<void()>& handler) {
        QAction* a = card->addAction(text);
        // The handler is captured by copy, because the reference parameters are gone by the time
        // the command is chosen.
        QObject::connect(a, &QAction::triggered, owner, [handler] { handler(); });
        return a;
    };
    m.MkExport = add(QStringLiteral("Экспорт картотеки ..."), exportIndex);
    m.MkFilter = add(QStringLiteral("Фильтр ..."), filter);
    m.mnUndoFltR = add(QStringLiteral("Отменить фильтр"), undo);
    m.mnSort = card->addMenu(QStringLiteral("Сортировка"));
    return m;
}

// The panel starts hidden and empty; its texts, its showing and the action of its close button are
// left to the caller. NmScale is set only when withName is true.
DescriptionPanel BuildDescriptionPanel(QWidget* parent, const QString& name,
                                       const QString& textName, bool withName) {
    DescriptionPanel d;
    d.frame = new QFrame(parent);
    d.frame->setObjectName(name);
    d.frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    d.frame->setAutoFillBackground(true);
    QPalette info = d.frame->palette();
    info.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xE1));
    d.frame->setPalette(info);
    auto* iv = new QVBoxLayout(d.frame);
    iv->setContentsMargins(4, 4, 4, 4);
    auto* bar = new QHBoxLayout;
    d.PnlScl = TitleBar(QString(), d.frame);
    d.PnlScl->setObjectName(QStringLiteral("PnlScl"));
    // Exactly one title takes the spare width: NmScale when there is a name, otherwise PnlScl, so
    // the close button stays at the right edge.
    bar->addWidget(d.PnlScl, withName ? 0 : 1);
    if (withName) {
        d.NmScale = TitleBar(QString(), d.frame);
        d.NmScale->setObjectName(QStringLiteral("NmScale"));
        bar->addWidget(d.NmScale, 1);
    }
    d.btnMaxPnl = ToolButton(QStringLiteral("✕"), QStringLiteral("Закрыть"), d.frame,
                             QStringLiteral("btnMaxPnl"));
    bar->addWidget(d.btnMaxPnl);
    iv->addLayout(bar);
    d.lblScore = new QLabel(d.frame);
    d.lblScore->setObjectName(QStringLiteral("lblScore"));
    d.lblScore->setWordWrap(true);
    iv->addWidget(d.lblScore);
    d.text = new QTextEdit(d.frame);
    d.text->setObjectName(textName);
    d.text->setReadOnly(true);
    iv->addWidget(d.text, 1);
    // An explicit hide keeps the panel hidden when its parent is shown later.
    d.frame->hide();
    return d;
}

// Lays out the whole card once, without any subject's data. fill and the show methods later change
// texts only, so the widgets and their object names stay the same for the life of the panel.
SubjectCardPanel::SubjectCardPanel(QWidget* parent, const QString& testName,
                                   SubjectCardWidgets& widgets, QObject* owner)
    : QObject(owner), w_(widgets) {
    w_.PanelSBJ = MainPanel(parent, QStringLiteral("PanelSBJ"));
    auto* v = new QVBoxLayout(w_.PanelSBJ);
    v->setContentsMargins(2, 2, 2, 2);
    v->setSpacing(4);
    w_.lblTestName = new QLabel(testName, w_.PanelSBJ);
    w_.lblTestName->setObjectName(QStringLiteral("lblTestName"));
    w_.lblTestName->setWordWrap(true);
    w_.lblTestName->setAlignment(Qt::AlignCenter);
    w_.lblTestName->setStyleSheet(
        QStringLiteral("color: maroon; font-weight: bold; font-size: 11pt;"));
    v->addWidget(w_.lblTestName);

    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    bar->addWidget(TitleBar(QStringLiteral("    Испытуемый №"), w_.PanelSBJ), 1);
    w_.RegNo = new QLineEdit(w_.PanelSBJ);
    w_.RegNo->setObjectName(QStringLiteral("RegNo"));
    w_.RegNo->setAccessibleName(QStringLiteral("Испытуемый №"));
    w_.RegNo->setMaxLength(6);
    w_.RegNo->setReadOnly(true);
    w_.RegNo->setFixedWidth(64);
    bar->addWidget(w_.RegNo);
    w_.btnHelpS = ToolButton(QStringLiteral("?"), QStringLiteral("Помощь"), w_.PanelSBJ,
                          QStringLiteral("btnHelpS"));
    bar->addWidget(w_.btnHelpS);
    v->addLayout(bar);

    // The card's lower part: the fields, or an overlay in front of them.
    auto* lower = new QWidget(w_.PanelSBJ);
    // A grid with a single cell used as a stack: the fields and every overlay share cell 0, 0 and
    // so cover the same area.
    stack_ = new QGridLayout(lower);
    stack_->setContentsMargins(0, 0, 0, 0);
    w_.PnlAncet = new QFrame(lower);
    w_.PnlAncet->setObjectName(QStringLiteral("PnlAncet"));
    auto* g = new QGridLayout(w_.PnlAncet);
    g->setContentsMargins(6, 6, 6, 6);
    g->setVerticalSpacing(5);
    // The next free row. Every addition below advances it, so the order of the statements is the
    // order on the card.
    int r = 0;
    // Adds one line with its caption on the left and the widget on the right, and uses the caption
    // as accessible name. The widget must exist already.
    auto field = [&](const QString& text, QWidget* w) {
        g->addWidget(CaptionLabel(text, w_.PnlAncet), r, 0);
        g->addWidget(w, r++, 1);
        w->setAccessibleName(text);
    };
    auto edit = [&](const char* name) {
        auto* e = new QLineEdit(w_.PnlAncet);
        e->setObjectName(QString::fromLatin1(name));
        return e;
    };
    // The name under its caption across the whole card, so a long name stands whole.
    w_.DBEditNm = edit("DBEditNm");
    w_.DBEditNm->setAccessibleName(QStringLiteral("ФИО"));
    g->addWidget(CaptionLabel(QStringLiteral("ФИО"), w_.PnlAncet), r++, 0, 1, 2);
    g->addWidget(w_.DBEditNm, r++, 0, 1, 2);
    w_.EditSex = edit("EditSex");
    w_.EditSex->setMaxLength(1);
    w_.EditSex->setFixedWidth(40);
    field(QStringLiteral("Пол"), w_.EditSex);
    w_.EditBDay = new DateField(w_.PnlAncet);
    w_.EditBDay->setObjectName(QStringLiteral("EditBDay"));
    w_.EditBDay->setFixedWidth(100);
    field(QStringLiteral("Дата рождения"), w_.EditBDay);
    w_.DBEditDate = edit("DBEditDate");
    w_.DBEditDate->setReadOnly(true);
    w_.DBEditDate->setMaxLength(10);
    w_.DBEditDate->setFixedWidth(100);
    field(QStringLiteral("Дата тестирования"), w_.DBEditDate);
    w_.lblAge = new QLabel(w_.PnlAncet);
    w_.lblAge->setObjectName(QStringLiteral("lblAge"));
    field(QStringLiteral("Возраст"), w_.lblAge);
    // Captions and values are made empty. Object names count from 1, so k = 0 gives lblPro01 and
    // BoxLbl1, in step with the attribute numbers used by the show methods.
    for (int k = 0; k < 6; ++k) {
        w_.lblPro[k] = CaptionLabel(QString(), w_.PnlAncet);
        w_.lblPro[k]->setObjectName(QStringLiteral("lblPro0%1").arg(k + 1));
        w_.BoxLbl[k] = new QLabel(w_.PnlAncet);
        w_.BoxLbl[k]->setObjectName(QStringLiteral("BoxLbl%1").arg(k + 1));
        w_.BoxLbl[k]->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        g->addWidget(w_.lblPro[k], r, 0);
        g->addWidget(w_.BoxLbl[k], r++, 1);
    }
    // The comment, like the name, under its caption across the whole card: it stands whole.
    w_.DBEditNote = edit("DBEditNote");
    w_.DBEditNote->setAccessibleName(QStringLiteral("Комментарий"));
    g->addWidget(CaptionLabel(QStringLiteral("Комментарий"), w_.PnlAncet), r++, 0, 1, 2);
    g->addWidget(w_.DBEditNote, r++, 0, 1, 2);
    w_.DBNvgtr = ToolButton(QStringLiteral("⟳"), QStringLiteral("Обновить возраст"), w_.PnlAncet,
                         QStringLiteral("DBNvgtr"));
    g->addWidget(w_.DBNvgtr, r++, 1, Qt::AlignRight);
    // r is 15 here, one past the button in row 14. The empty row takes the spare height and keeps
    // the fields together at the top.
    g->setRowStretch(r, 1);
    g->setColumnStretch(1, 1);
    // Only the four fields that the user can edit are tracked. DBEditDate is read-only and comes
    // from the result row.
    typed_ = new TypedCardFields(w_.DBEditNm, w_.EditSex, w_.EditBDay, w_.DBEditNote, this);
    stack_->addWidget(w_.PnlAncet, 0, 0);
    v->addWidget(lower, 1);
}

// Puts the overlay into the same cell as the fields. Being added later it lies in front of them,
// so showing it covers the card and hiding it uncovers the fields again.
void SubjectCardPanel::addOverlay(QWidget* overlay) {
    overlay->setParent(w_.PnlAncet->parentWidget());
    stack_->addWidget(overlay, 0, 0);
    overlay->hide();
}

// Since textChanged also fires when the program sets a text, filling_ tells the two apart: a
// change made while it is true does not count as typing.
TypedCardFields::TypedCardFields(QLineEdit* fio, QLineEdit* sex, QLineEdit* birthDay,
                                 QLineEdit* note, QObject* owner)
    : QObject(owner), fio_(fio), sex_(sex), birthDay_(birthDay), note_(note) {
    for (QLineEdit* e : {fio_, sex_, birthDay_, note_}) {
        // textChanged, not textEdited: an on-screen keyboard sets the text through the
        // accessibility interface, and that change must count as the user's too.
        connect(e, &QLineEdit::textChanged, this, [this] {
            if (!filling_) dirty_ = true;
        });
    }
}

// Replaces whatever is in the fields and marks them as unchanged, so typing not yet posted is
// lost; call post first where it must be kept. An empty table gives empty fields, and so does an
// invalid birth date for its own field.
void TypedCardFields::fill(const db::Table& sbj) {
    filling_ = true;
    const bool has = !sbj.isEmpty();
    const QDate bday = has ? sbj.asDate(QStringLiteral("BDay")) : QDate();
    fio_->setText(has ? sbj.asString(QStringLiteral("FIO")) : QString());
    sex_->setText(has ? sbj.asString(QStringLiteral("Sex")) : QString());
    birthDay_->setText(bday.isValid() ? text::dateToText(bday) : QString());
    note_->setText(has ? sbj.asString(QStringLiteral("Note")) : QString());
    // setText leaves the cursor at the end, which would scroll a long text so that its beginning
    // is hidden.
    for (QLineEdit* e : {fio_, note_}) e->setCursorPosition(0);
    // Cleared after the texts are set and before filling_ is released, so the next change is the
    // first that counts as typed.
    dirty_ = false;
    filling_ = false;
}

// Returns Stored also when nothing was typed or there is no subject, so callers can go on in both
// cases. Refused means that the input was not accepted, Failed that the database reported an
// error; the user has been told either way.
TypedCardFields::Post TypedCardFields::post(QWidget* window, db::Table& sbj, db::Table& rslt) {
    if (!dirty_ || sbj.isEmpty()) return Post::Stored;
    try {
        const QString problem = StoreTypedCard(
            sbj, rslt, {fio_->text(), sex_->text(), birthDay_->text(), note_->text()});
        // A non-empty string is the reason for refusing. dirty_ stays set here and after a
        // database error, so the typed text remains in the fields and the next post tries again.
        if (!problem.isEmpty()) {
            ui::error(window, problem);
            return Post::Refused;
        }
        dirty_ = false;
    } catch (const db::Error& e) {
        ui::error(window, e.message());
        return Post::Failed;
    }
    return Post::Stored;
}

// Covers the number and the typed fields only. Age, attributes and testing date have their own
// show methods and must be refreshed separately when the subject changes.
void SubjectCardPanel::fill(const db::Table& sbj) {
    w_.RegNo->setText(sbj.isEmpty() ? QString() : sbj.asString(QStringLiteral("NoSbj")));
    typed_->fill(sbj);
}

// Writes the ages and then shows the current one. The age is shown again even after a database
// error, since showAge works from the dates and does not need the stored value.
void SubjectCardPanel::updateRowAges(QWidget* window, db::Table& sbj, db::Table& rslt) {
    if (rslt.isEmpty()) return;
    try {
        UpdateRowAges(sbj, rslt);
    } catch (const db::Error& e) {
        ui::error(window, e.message());
    }
    showAge(window, sbj, rslt);
}

// The label is cleared first, so each early return leaves it empty and never with the age of the
// previous row. A missing subject, result row or testing date is normal and gives no message.
void SubjectCardPanel::showAge(QWidget* window, const db::Table& sbj, const db::Table& rslt) {
    w_.lblAge->clear();
    if (rslt.isEmpty() || sbj.isEmpty() || rslt.isNull(QStringLiteral("Date"))) return;
    // Shown from the dates; the stored Age is written when a row is made or saved.
    const int months = ResultRowAge(sbj, rslt);
    // A negative number of months marks dates that give no usable age. Unlike a missing date this
    // is reported.
    if (months < 0) {
        ui::error(window, QStringLiteral("Дата теста либо дня рождения некорректны"));
        return;
    }
    w_.lblAge->setText(text::ageText(months));
}

// k runs from 0 while the fields are named Fld1 to Fld6. Without a row in names all six captions
// are empty.
void SubjectCardPanel::showAttributeCaptions(const db::Table& names) {
    for (int k = 0; k < 6; ++k)
        w_.lblPro[k]->setText(names.isEmpty() ? QString()
                                           : names.asString(QStringLiteral("Fld%1").arg(k + 1)));
}

// Each value is cut to its first 64 characters. textSubject reads these labels, so the cut applies
// to its attribute values too.
void SubjectCardPanel::showAttributes(const db::Table& sbj, db::Table& proGroup) {
    for (int k = 0; k < 6; ++k)
        w_.BoxLbl[k]->setText(sbj.isEmpty() ? QString()
                                         : SubjectAttribute(sbj, k + 1, proGroup).left(64));
}

void SubjectCardPanel::showTestingDate(const db::Table& rslt) {
    w_.DBEditDate->setText(rslt.isEmpty() ? QString()
                                       : text::dateToText(rslt.asDate(QStringLiteral("Date"))));
}

// Attribute captions and values come from the labels and not from the tables, so
// showAttributeCaptions and showAttributes must have run for this subject. Without a subject or a
// result row the matching fields keep their defaults.
RsltTextSubject SubjectCardPanel::textSubject(const db::Table& sbj, const db::Table& rslt) const {
    RsltTextSubject s;
    if (!sbj.isEmpty()) {
        s.noSbj = sbj.asInt(QStringLiteral("NoSbj"));
        s.fio = sbj.asString(QStringLiteral("FIO"));
        s.sex = sbj.asString(QStringLiteral("Sex"));
        s.bday = text::dateToText(sbj.asDate(QStringLiteral("BDay")));
        s.note = sbj.asString(QStringLiteral("Note"));
    }
    // The position is at least 1, even when recNo gives 0 because there is no current row.
    s.rowPosition = std::max(1, rslt.recNo());
    if (!rslt.isEmpty()) s.testDate = text::dateToText(rslt.asDate(QStringLiteral("Date")));
    for (int k = 0; k < 6; ++k) {
        s.attrCaptions << w_.lblPro[k]->text();
        s.attrValues << w_.BoxLbl[k]->text();
    }
    return s;
}

// The age is the text now in lblAge, so showAge must have run for the same result row; after
// unusable dates it is empty.
ReportSubject SubjectCardPanel::reportSubject(const db::Table& sbj, const db::Table& rslt) const {
    ReportSubject s;
    if (!sbj.isEmpty()) {
        s.fio = sbj.asString(QStringLiteral("FIO"));
        s.note = sbj.asString(QStringLiteral("Note"));
        s.sex = sbj.asString(QStringLiteral("Sex"));
        s.bday = text::dateToText(sbj.asDate(QStringLiteral("BDay")));
    }
    s.age = w_.lblAge->text();
    if (!rslt.isEmpty()) s.testDate = text::dateToText(rslt.asDate(QStringLiteral("Date")));
    return s;
}

// Runs the steps in a fixed order: begin, open the database, then open, which may use database
// because it is already assigned. False means that the program must not go on. Only db::Error is
// caught; any other exception passes through to the caller.
bool OpenProgram(TestProgramStartup& startup, QWidget* window, const QString& startParam,
                 db::DatabasePtr& database, const std::function<void()>& open) {
    if (!startup.begin(window, startParam)) return false;
    database = startup.openDatabase(window);
    if (!database) return false;
    try {
        open();
    } catch (const db::Error& e) {
        ui::error(window, e.message());
        // Undoes the startup after open has failed. The two earlier returns leave without this
        // call.
        startup.close(nullptr);
        return false;
    }
    return true;
}

// The subject table is opened first because the result table depends on it. A db::Error is not
// caught here; inside OpenProgram's open callback it is shown there.
void OpenSubjectTables(const db::DatabasePtr& database, const QString& resultTable,
                       QObject* owner, std::unique_ptr<db::Table>& sbj,
                       std::unique_ptr<db::Table>& rslt) {
    sbj = std::make_unique<db::Table>(database, QStringLiteral("tblSubjects.DB"), owner);
    sbj->open();
    rslt = std::make_unique<db::Table>(database, resultTable, owner);
    // Links NoSubject of the results to NoSbj of the subjects before the results are opened, so
    // rslt holds the rows of the current subject and changes as sbj moves.
    rslt->setMasterLink(sbj.get(), {QStringLiteral("NoSbj")}, {QStringLiteral("NoSubject")});
    rslt->open();
}

// names is opened here, while proGroup is only created; do not assume that it is open after this
// call.
void OpenAttributeTables(const db::DatabasePtr& database, QObject* owner,
                         std::unique_ptr<db::Table>& proGroup, std::unique_ptr<db::Table>& names) {
    proGroup = std::make_unique<db::Table>(database, QStringLiteral("ProGroup3.db"), owner);
    names = std::make_unique<db::Table>(database, QStringLiteral("DPSName.DB"), owner);
    names->open();
}

// Lets the user filter in a modal dialog that works on both tables directly. FilterOn is set
// beforehand, and its value after the dialog tells whether a filter is in force.
void RunSubjectFilter(QWidget* owner, db::Table& sbj, db::Table& rslt,
                      const QStringList& captions, FilterButtons buttons) {
    FilterOn = true;
    // Keys are remembered and not row numbers, because a filter changes the numbering. -1 stands
    // for an empty table and is skipped when returning.
    const qint64 sbjKey = sbj.isEmpty() ? -1 : sbj.currentKey();
    const qint64 rsltKey = rslt.isEmpty() ? -1 : rslt.currentKey();
    {
        TFormFilter0 dlg(owner, sbj, rslt, captions, buttons);
        dlg.exec();
    }
    SetCurrentDir(ProgramDir);
    // With no filter in force the user gets back the subject and result row from before. With one,
    // the cursors stay where the dialog left them. The subject goes first, since moving it changes
    // the result rows.
    if (!FilterOn) {
        if (sbjKey >= 0) sbj.locateKey(sbjKey);
        if (rsltKey >= 0) rslt.locateKey(rsltKey);
    }
}

// Lifts the filter from both tables. Unlike the end of RunSubjectFilter it looks up no earlier
// row.
void UndoSubjectFilter(db::Table& sbj, db::Table& rslt) {
    FilterOn = false;
    sbj.setFiltered(false);
    rslt.setFiltered(false);
}

// Runs window while sbj is restricted to the subjects in SlctSbj, and then puts the full card
// index and both cursors back. SlctCount and RefreshOn are set before window runs, so code called
// from it can read them.
void WithSelectedSubjects(db::Table& sbj, db::Table& rslt, const std::function<void()>& window) {
    SlctCount = int(SlctSbj.size());
    // Read before the restriction, which may leave the current subject outside the visible rows.
    const qint64 sbjKey = sbj.currentKey();
    const qint64 rsltKey = rslt.currentKey();
    RefreshOn = false;
    FilterSlctSbj(sbj);
    // The order matters: the filter is restored first, or the remembered subject might not be
    // found, and the subject is located before its result row. RefreshOn comes last, so it is
    // still off during these moves.
    const auto restore = [&] {
        RestoreSbjFilter(sbj);
        sbj.locateKey(sbjKey);
        rslt.locateKey(rsltKey);
        RefreshOn = true;
    };
    try {
        window();
    } catch (...) {
        restore();  // a window that failed to open leaves no restricted card index behind
        throw;
    }
    restore();
}

// Decides how a test begins. With 40 items, 40 answers show complete and stop; 12 answers ask, and
// Yes resumes, No starts afresh and Cancel stops; with 0 answers it starts afresh without asking.
TestingStart AskTestingStart(QWidget* owner, int answered, int items, const QString& complete,
                             const QString& unfinished, const db::Table& rslt) {
    if (answered >= items) {
        ui::showMessage(owner, complete, ui::Icon::Information);
        return TestingStart::Stop;
    }
    // Set only after the check for a finished test, so that case leaves the globals alone. Cancel
    // leaves with SaveChoice at 0 and the other globals unchanged.
    SaveChoice = 0;
    TestingStart start = TestingStart::Afresh;
    if (answered > 0) {
        const ui::Button b = ui::showMessage(owner, unfinished, ui::Icon::Question,
                                             QMessageBox::Yes | QMessageBox::No |
                                                 QMessageBox::Cancel);
        if (b == QMessageBox::Cancel) return TestingStart::Stop;
        if (b == QMessageBox::Yes) start = TestingStart::Resume;
    }
    // SaveChoice becomes 1 when resuming or when the subject already has a result row. Starting
    // afresh with rslt empty keeps it 0.
    if (start == TestingStart::Resume || !rslt.isEmpty()) SaveChoice = 1;
    InstrSuffix.clear();
    ShowTimeLeft = false;
    // Sum and date of the current result row are handed on through globals; without a row they are
    // reset to 0 and an empty text, so nothing is left from an earlier subject.
    CurRsltSumm = rslt.isEmpty() ? 0 : rslt.asInt(QStringLiteral("Summ"));
    CurRsltDate = rslt.isEmpty() ? QString() : text::dateToText(rslt.asDate(QStringLiteral("Date")));
    return start;
}

}  // namespace UnitC0mm0n
