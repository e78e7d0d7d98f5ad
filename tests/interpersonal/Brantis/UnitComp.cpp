/*
 * Two dialogs compare the tested subjects over three areas and four kinds of compatibility: one in
 * pairs, the other against the group. The base class builds the lower part with the percentages,
 * levels, row choice and buttons, and leaves an empty body that each derived constructor fills.
 * That constructor loads the members and sets active_ only when there are at least two, since the
 * calculations index members_ by ref_. From then on recalc rebuilds the coefficients, and
 * showMarks derives the percentages of one area from them. The text file and the printed report
 * are put together from the texts of the labels and cells.
 */
#include "UnitComp.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

#include "db/Table.h"
#include "framework/windows/CardIndex.h"
#include "framework/core/CardRows.h"
#include "framework/windows/FormWidgets.h"
#include "framework/windows/MainWindowParts.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/core/UnitTextFile.h"
#include "framework/windows/UnitTextFileWindows.h"
#include "text/Format.h"
#include "ui/Messages.h"

namespace brantis {

using namespace UnitC0mm0n;

namespace {

const QStringList kAreas = {QStringLiteral("Включение"), QStringLiteral("Контроль"),
                            QStringLiteral("Аффект")};
const QString kReadError = QStringLiteral("Ошибка чтения. Сравнение невозможно.");

// The grid starts without rows; they are added later, by setRowCount or through RowsInView. The
// parent widget owns it.
QTableWidget* makeGrid(QWidget* parent, const QString& name, const QString& caption, int columns,
                       const QStringList& titles) {
    auto* g = named(new QTableWidget(0, columns, parent), name, caption);
    g->setHorizontalHeaderLabels(titles);
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The grid takes ownership of the new item and deletes the one it replaces, so a cell can be
// filled again at each recalculation.
void setCell(QTableWidget* g, int row, int column, const QString& text) {
    g->setItem(row, column, new QTableWidgetItem(text));
}

QStringList areaTitles() {
    QStringList t;
    for (const QString& a : kAreas) t << QStringLiteral("  ") + a;
    return t;
}

// A name cut or padded with blanks to 24 characters.
QString pad24(const QString& name) { return name.left(24).leftJustified(24, u' '); }

// The three area cells of a row of a text file.
QString areaCellsLine(const QString& c0, const QString& c1, const QString& c2) {
    // The second and third cells get an extra tab in front when they are shorter than 20
    // characters, to keep the columns in line. A second cell of 12 characters thus stands after
    // two tabs, one of 24 characters after a single tab. The first cell is written as it is,
    // whatever its length.
    QString line = QStringLiteral("\t") + c0 + QStringLiteral("\t");
    line += c1.size() >= 20 ? c1 + QStringLiteral("\t") : QStringLiteral("\t") + c1 + QStringLiteral("\t");
    line += c2.size() >= 20 ? c2 : QStringLiteral("\t") + c2;
    return line;
}

const QString kAreaHeader = QStringLiteral("\t\t\t\t Включение          \t Контроль           \t Аффект             ");

}  // namespace

// ---- Shared --------------------------------------------------------------------------------------

CompWindow::CompWindow(QWidget* owner, db::Table& sbj, db::Table& rslt, const QString& caption,
                       int helpContext)
    : QDialog(owner), sbj_(sbj), rslt_(rslt) {
    setWindowTitle(caption);
    strGridComp = makeGrid(this, QStringLiteral("strGridComp"),
                           QStringLiteral("Разные типы совместимости"), 3, areaTitles());
    strGridComp->setRowCount(4);
    QStringList kinds;
    for (const QString& k : CompKindNames()) kinds << QStringLiteral("  ") + k;
    strGridComp->setVerticalHeaderLabels(kinds);
    // makeGrid hides the row header, but here it carries the names of the four kinds, so it is
    // shown again.
    strGridComp->verticalHeader()->show();
    strGridComp->setSelectionMode(QAbstractItemView::NoSelection);
    // The whole grid in view: four kinds by three areas, no scroll bars.
    strGridComp->horizontalHeader()->setStretchLastSection(false);
    strGridComp->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strGridComp->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strGridComp->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    for (int c = 0; c < 3; ++c) strGridComp->setColumnWidth(c, 110);
    // With the scroll bars off, the size must hold everything: the row header, 3 * 110 = 330
    // pixels of columns and 6 more. A change to the column width above has to be made in this sum
    // too.
    strGridComp->setFixedSize(strGridComp->verticalHeader()->sizeHint().width() + 3 * 110 + 6,
                              strGridComp->horizontalHeader()->sizeHint().height() +
                                  4 * strGridComp->verticalHeader()->defaultSectionSize() + 6);

    Label4 = new QLabel(QStringLiteral("Разные типы совместимости [%] по областям"), this);
    lblDiad = named(new QLabel(this), QStringLiteral("lblDiad"), QStringLiteral("Диада"));
    for (int a = 0; a < 3; ++a) {
        Lvl[a] = named(new QSpinBox(this), QStringLiteral("Lvl%1").arg(a), kAreas[a]);
        Lvl[a]->setRange(0, 100);
        Lvl[a]->setValue(CompLevels[a]);
        // Connected after setValue, so filling the boxes on opening does not count as a change.
        // While active_ is false an edit is dropped, because levelChanged leads to showMarks,
        // which needs loaded members.
        connect(Lvl[a], &QSpinBox::valueChanged, this, [this, a](int v) {
            if (!active_) return;
            CompLevels[a] = v;
            levelChanged(a);
        });
    }
    QGroupBox* rg = makeRadioGroup(this, "RG", QStringLiteral(" Использовать запись "),
                                   {QStringLiteral("первую"), QStringLiteral("выбранную"),
                                    QStringLiteral("последнюю")},
                                   1, RG);
    // The button ids are the values of CompRowChoice, and the check covers a value without a
    // button. Checking by code does not emit idClicked, so chooseRows is not run while the window
    // is still being built.
    if (QAbstractButton* b = RG->button(CompRowChoice)) b->setChecked(true);
    connect(RG, &QButtonGroup::idClicked, this, [this](int id) { chooseRows(id); });
    DBDate = named(new QTableView(this), QStringLiteral("DBDate"), QStringLiteral("Даты тестирования"));
    BindTableGrid(DBDate, &rslt_, {{QStringLiteral("Date"), QStringLiteral("      Дата")}});
    DBDate->setItemDelegate(new MarkDelegate(
        [this](int row) { return IsMarkedRow(sbj_, rslt_, row); }, DBDate));
    DBDate->setFixedWidth(130);
    const auto toggle = [this] {
        try {
            ToggleMarkedRow(sbj_, rslt_);
        } catch (const db::Error& e) {
            ui::error(this, e.message());
        }
        // The marks are painted by the delegate, which asks IsMarkedRow for its row, so the view
        // has to be told to draw itself again.
        DBDate->viewport()->update();
        if (CompRowChoice == rowMarked) recalc();
    };
    connect(DBDate, &QTableView::doubleClicked, this, toggle);
    // Return is the main key and Enter the one on the keypad, so both are bound. With
    // WidgetShortcut they toggle a mark only while the date list has the focus; elsewhere in the
    // dialog the keys keep their usual effect.
    for (QKeySequence key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* sc = new QShortcut(key, DBDate, nullptr, nullptr, Qt::WidgetShortcut);
        connect(sc, &QShortcut::activated, this, toggle);
    }

    btnPrint = makeButton(this, "btnPrint", QStringLiteral("Печать"));
    btnText = makeButton(this, "btnText", QStringLiteral("TXT-Запись"));
    btnHelp = makeButton(this, "btnHelp", QStringLiteral("Помощь"));
    btnExit = makeButton(this, "btnExit", QStringLiteral("Выход"));
    connect(btnPrint, &QPushButton::clicked, this, &CompWindow::print);
    connect(btnText, &QPushButton::clicked, this, &CompWindow::writeText);
    // The context number is captured by value, since the constructor's parameter no longer exists
    // when the button is clicked.
    connect(btnHelp, &QPushButton::clicked, this, [helpContext] {
        ShowHelpTopic(24, ProgramDir, helpContext);
        SetCurrentDir(ProgramDir);
    });
    connect(btnExit, &QPushButton::clicked, this, &QDialog::accept);

    auto* lower = new QGridLayout;
    lower->addWidget(Label4, 0, 0, 1, 2);
    lower->addWidget(lblDiad, 1, 0, 1, 2);
    lower->addWidget(strGridComp, 2, 0, 3, 1);
    auto* levels = new QGroupBox(QStringLiteral("Пороги [%]"), this);
    auto* lv = new QGridLayout(levels);
    for (int a = 0; a < 3; ++a) {
        lv->addWidget(new QLabel(kAreas[a], levels), a, 0);
        lv->addWidget(Lvl[a], a, 1);
    }
    lower->addWidget(levels, 2, 1);
    auto* panel2 = new QHBoxLayout;
    panel2->addWidget(DBDate);
    panel2->addWidget(rg);
    lower->addLayout(panel2, 2, 2, 3, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton* b : {btnPrint, btnText, btnHelp, btnExit}) buttons->addWidget(b);
    auto* v = new QVBoxLayout(this);
    // Created empty here: the derived constructor sets its layout and widgets. It is the only part
    // with a stretch factor, so it takes the spare height when the window grows.
    body_ = new QWidget(this);
    v->addWidget(body_, 1);
    v->addLayout(lower);
    v->addLayout(buttons);
    resize(1100, 700);
}

// Fills members_ for the current row choice and tells whether a comparison is possible, which
// takes two members or more. A database error empties the list and so ends in the same refusal,
// after its own message. On false the print button and the row choice are disabled, and the
// derived constructor must return without setting active_.
bool CompWindow::loadMembers(const QString& tooFew) {
    try {
        members_ = CompMembers(sbj_, rslt_, CompRowChoice);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        members_.clear();
    }
    if (members_.size() >= 2) return true;
    ui::showMessage(this, tooFew, ui::Icon::Information);
    btnPrint->setEnabled(false);
    for (QAbstractButton* b : RG->buttons()) b->setEnabled(false);
    return false;
}

// Finds the list index of the subject on which the card index stands. With an empty table, or a
// subject that is not among the members, it falls back to 0, so it may be used as an index only
// once loadMembers has returned true.
int CompWindow::currentMember() const {
    const int noSbj = sbj_.isEmpty() ? 0 : sbj_.asInt(QStringLiteral("NoSbj"));
    for (int i = 0; i < members_.size(); ++i)
        if (members_[i].noSbj == noSbj) return i;
    return 0;
}

// Moves both tables to the subject and the test row that member i was taken from, so the card
// index follows the choice in the grid. An index outside the list is ignored.
void CompWindow::locateMember(int i) {
    if (i < 0 || i >= members_.size()) return;
    try {
        sbj_.locate(QStringLiteral("NoSbj"), members_[i].noSbj);
        rslt_.locateKey(members_[i].noT);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
    }
}

void CompWindow::chooseRows(int choice) {
    if (!active_) return;
    CompRowChoice = choice;
    // Read into a local list first, so a database error leaves members_ and the figures shown as
    // they were. Since members_ is replaced only by a list of equal length, ref_ and other_ stay
    // valid indices.
    QVector<CompMember> fresh;
    try {
        fresh = CompMembers(sbj_, rslt_, CompRowChoice);
    } catch (const db::Error& e) {
        ui::error(this, e.message());
        return;
    }
    // The same subjects as listed (the list is made once); only their rows change.
    if (fresh.size() == members_.size()) members_ = fresh;
    recalc();
}

// Fills one column of the percentage grid, one row for each kind, or blanks it when there are no
// values. The cell text depends on the level of this area, so after a change of level only this
// column has to be filled again.
void CompWindow::setCompCells(int area, const std::optional<std::array<CompValue, 4>>& values) {
    for (int n = 0; n < 4; ++n)
        setCell(strGridComp, n, area,
                values ? CompGridCell((*values)[n], n, CompLevels[area]) : QString());
}

QString CompWindow::cell(const QTableWidget* grid, int row, int column) const {
    // A grid of members has no cells for the rows never in view: its texts are read at source.
    for (const RowsInView* rows : findChildren<RowsInView*>())
        if (rows->grid() == grid) return rows->text(row, column);
    // Grids filled through setCell, such as strGridComp, keep their texts in items. A cell that
    // was never set has no item and gives an empty string.
    const QTableWidgetItem* item = grid->item(row, column);
    return item ? item->text() : QString();
}

// The row is checked against members_ at each call, so the text functions passed in may index
// members_ without a check of their own. Any other row reads as empty.
RowsInView* CompWindow::rowsInView(QTableWidget* grid, RowsInView::Text text) {
    return new RowsInView(grid, [this, text](int row, int column) {
        return row >= 0 && row < members_.size() ? text(row, column) : QString();
    });
}

QStringList CompWindow::compRowTitles() const {
    QStringList t;
    for (const QString& k : CompKindNames()) t << QStringLiteral("  ") + k;
    return t;
}

QList<std::array<QString, 3>> CompWindow::compCells() const {
    QList<std::array<QString, 3>> out;
    for (int n = 0; n < 4; ++n)
        out << std::array<QString, 3>{cell(strGridComp, n, 0), cell(strGridComp, n, 1),
                                      cell(strGridComp, n, 2)};
    return out;
}

// The heading line carries the three levels as the boxes show them, since the percentages below
// can't be read without them.
QStringList CompWindow::compTextLines() const {
    QStringList lines;
    lines << QStringLiteral("\t\t\t\t Включение ") + Lvl[0]->text() +
                 QStringLiteral("\t Контроль ") + Lvl[1]->text() + QStringLiteral(" \t Аффект ") +
                 Lvl[2]->text();
    const QStringList titles = compRowTitles();
    const QList<std::array<QString, 3>> cells = compCells();
    for (int n = 0; n < 4; ++n)
        lines << titles[n] + (n >= 2 ? QStringLiteral("\t\t\t") : QStringLiteral("\t\t")) +
                     cells[n][0] + QStringLiteral("\t\t") + cells[n][1] + QStringLiteral("\t\t") +
                     cells[n][2];
    return lines;
}

void CompWindow::writeText() {
    // textLines comes from the derived window. The lines are collected before WriteTextFile
    // starts, so the file gets the figures as they stood at the click.
    const QStringList lines = textLines();
    WriteTextFile(this, QStringLiteral("TextFiles|*.txt"), 1, [&](TextFileWriter& out) {
        for (const QString& l : lines) out.line(l);
        return TextContent::Written;
    });
    SetCurrentDir(ProgramDir);
}

void CompWindow::print() {
    // The report form lives only as long as this call, so the preview has to be finished when
    // preview returns.
    TFormRepD rep(reportContent());
    rep.preview(this);
}

// ---- Dyads ---------------------------------------------------------------------------------------

TFormComp::TFormComp(QWidget* owner, db::Table& sbj, db::Table& rslt)
    : CompWindow(owner, sbj, rslt, QStringLiteral("Совместимость в диадах"), 22) {
    setObjectName(QStringLiteral("FormComp"));
    Label1 = new QLabel(
        QStringLiteral("Коэффициенты совместимости K (rK oK xK) в диадах с участием испытуемого"),
        body_);
    LblSbj = named(new QLabel(body_), QStringLiteral("LblSbj"), QStringLiteral("Испытуемый"));
    QFont bold = LblSbj->font();
    bold.setBold(true);
    LblSbj->setFont(bold);
    strGridSbj = makeGrid(body_, QStringLiteral("strGridSbj"), QStringLiteral("Испытуемый"), 1,
                          {QStringLiteral(" Испытуемый")});
    strGridSbj->setFixedWidth(260);
    strGridCr = makeGrid(body_, QStringLiteral("strGridCr"), QStringLiteral("Коэффициенты"), 3,
                         areaTitles());
    for (int c = 0; c < 3; ++c) strGridCr->setColumnWidth(c, 200);
    auto* hint = new QLabel(QStringLiteral("Щелкните по строке в левом списке, что отметить того, "
                                           "кто сравнивается, а в правом, с кем сравнивается"),
                            body_);
    hint->setWordWrap(true);
    auto* g = new QGridLayout(body_);
    g->setContentsMargins(0, 0, 0, 0);
    auto* title = new QHBoxLayout;
    title->addWidget(Label1);
    title->addWidget(LblSbj, 1);
    g->addLayout(title, 0, 0, 1, 2);
    g->addWidget(strGridSbj, 1, 0);
    g->addWidget(strGridCr, 1, 1);
    g->addWidget(hint, 2, 0, 1, 2);
    connect(strGridSbj, &QTableWidget::cellClicked, this, [this](int r, int) { chooseReference(r); });
    connect(strGridCr, &QTableWidget::cellClicked, this, [this](int r, int) { chooseOther(r); });

    // On this early return active_ is still false and dyadRows_ has not been created. Clicks then
    // change nothing, and recalc returns before it would use dyadRows_.
    if (!loadMembers(QStringLiteral("Не хватает данных для анализа совместимости."))) return;
    // The names are set once, because chooseRows changes the members' test rows but not the
    // subjects listed.
    rowsInView(strGridSbj, [this](int r, int) { return members_[r].fio; })->reset(int(members_.size()));
    // The function reads grid_ at the moment a cell is needed, so a new result shows after a reset
    // without another RowsInView. Reading with value(r) keeps a row that grid_ does not have from
    // being an invalid access.
    dyadRows_ = rowsInView(strGridCr, [this](int r, int c) { return grid_.rows.value(r)[c]; });
    // Equal indices stand for the subject against the whole group, so the window opens with that
    // comparison for the subject of the card index.
    ref_ = other_ = currentMember();
    active_ = true;
    recalc();
}

// Rebuilds everything that depends on ref_, other_ or the members' rows. An unreadable reference
// subject is reported, but the display is still brought up to date.
void TFormComp::recalc() {
    if (!active_) return;
    if (!members_[ref_].raw) ui::error(this, kReadError);
    // grid_ has to be new before the reset, whose text function reads it, and before showMarks,
    // which takes the group sums from it.
    grid_ = CalcDyads(members_, ref_);
    dyadRows_->reset(int(members_.size()));
    strGridSbj->selectRow(ref_);
    strGridCr->selectRow(other_);
    LblSbj->setText(members_[ref_].fio);
    lblDiad->setText(QStringLiteral("Диада: ") + members_[ref_].fio + QStringLiteral(" – ") +
                     (other_ == ref_ ? QStringLiteral("группа") : members_[other_].fio));
    locateMember(other_);
    for (int a = 0; a < 3; ++a) showMarks(a);
}

void TFormComp::showMarks(int area) {
    // No second subject is chosen, so the percentages are for the subject with the group. Each sum
    // goes along with the number of members compared and is not divided here; with none compared
    // the column is blank.
    if (other_ == ref_) {
        if (grid_.compared == 0) {
            setCompCells(area, std::nullopt);
            return;
        }
        std::array<CompValue, 4> v;
        for (int n = 0; n < 4; ++n) v[n] = {grid_.sums[area][n], grid_.compared};
        setCompCells(area, v);
        return;
    }
    // Both score sets must be present before they are dereferenced below. If either could not be
    // read, the column is blanked.
    if (!members_[ref_].raw || !members_[other_].raw) {
        setCompCells(area, std::nullopt);
        return;
    }
    // The coefficients of all three areas are calculated and one area is picked. A single pair is
    // a sum over one comparison, hence the count 1 with each value.
    const Coefficients c = DyadCoefficients(*members_[ref_].raw, *members_[other_].raw)[area];
    setCompCells(area, std::array<CompValue, 4>{CompValue{c[0], 1}, CompValue{c[1], 1},
                                                CompValue{c[2], 1}, CompValue{c[3], 1}});
}

// A level affects only how the percentages are shown, so the coefficients are not calculated
// again.
void TFormComp::levelChanged(int area) { showMarks(area); }

// other_ is kept when the reference changes. With ref_ 0 and other_ 2, a click on row 2 makes both
// 2, and the window turns from the pair to the comparison with the group.
void TFormComp::chooseReference(int row) {
    if (!active_ || row < 0 || row >= members_.size()) return;
    ref_ = row;
    recalc();
}

void TFormComp::chooseOther(int row) {
    if (!active_ || row < 0 || row >= members_.size()) return;
    other_ = row;
    recalc();
}

QStringList TFormComp::textLines() const {
    QStringList lines{Label1->text(), LblSbj->text(), QString(), kAreaHeader};
    // Row r is the same member in both grids, as both follow the order of members_. The texts go
    // through cell(), so rows scrolled out of view are written too.
    for (int r = 0; r < strGridCr->rowCount(); ++r)
        lines << pad24(cell(strGridSbj, r, 0)) + QStringLiteral("\t") +
                     areaCellsLine(cell(strGridCr, r, 0), cell(strGridCr, r, 1),
                                   cell(strGridCr, r, 2));
    lines << QString() << Label4->text() << lblDiad->text() << QString();
    lines << compTextLines();
    return lines;
}

CompReportContent TFormComp::reportContent() const {
    CompReportContent c;
    c.title = QStringLiteral("Brantis: Совместимость в диадах");
    c.heading = Label1->text();
    c.reference = LblSbj->text();
    // names and cells grow together, so entry r of one belongs to entry r of the other. The group
    // fields of the content are not filled here; they belong to the other window.
    for (int r = 0; r < strGridCr->rowCount(); ++r) {
        c.names << cell(strGridSbj, r, 0);
        c.cells << std::array<QString, 3>{cell(strGridCr, r, 0), cell(strGridCr, r, 1),
                                          cell(strGridCr, r, 2)};
    }
    c.levels = CompLevels;
    c.compCaption = Label4->text();
    c.pairCaption = lblDiad->text();
    c.compRows = compRowTitles();
    c.compCells = compCells();
    return c;
}

// ---- The group -------------------------------------------------------------------------------

TFormGrp::TFormGrp(QWidget* owner, db::Table& sbj, db::Table& rslt)
    : CompWindow(owner, sbj, rslt, QStringLiteral("Совместимость с группой"), 23) {
    setObjectName(QStringLiteral("FormGrp"));
    // The separator the means are shown with, to read them back with.
    separator_ = text::format(QStringLiteral("%1.1f"), {0.0}).at(1);
    Label1 = new QLabel(
        QStringLiteral("Коэффициенты совместимости K (rK oK xK)  испытуемых c группой"), body_);
    QStringList titles{QStringLiteral("  Испытуемый")};
    titles << areaTitles();
    // Here the name shares the grid with the coefficients, so area a stands in column a + 1. The
    // text function, showMarks and both outputs rely on this shift.
    strGridCr = makeGrid(body_, QStringLiteral("strGridCr"), QStringLiteral("Коэффициенты"), 4, titles);
    strGridCr->setColumnWidth(0, 240);
    for (int c = 1; c < 4; ++c) strGridCr->setColumnWidth(c, 200);
    Label2 = named(new QLabel(QStringLiteral("Совместимость группы в целом"), body_),
                   QStringLiteral("Label2"), QStringLiteral("Совместимость группы в целом"));
    strGrid1 = makeGrid(body_, QStringLiteral("strGrid1"), QStringLiteral("Совместимость группы в целом"),
                        3, areaTitles());
    strGrid1->setRowCount(1);
    for (int c = 0; c < 3; ++c) strGrid1->setColumnWidth(c, 200);
    strGrid1->setFixedHeight(strGrid1->horizontalHeader()->sizeHint().height() +
                             strGrid1->verticalHeader()->defaultSectionSize() + 6);
    auto* g = new QVBoxLayout(body_);
    g->setContentsMargins(0, 0, 0, 0);
    g->addWidget(Label1);
    g->addWidget(strGridCr, 1);
    g->addWidget(Label2);
    g->addWidget(strGrid1);
    // A QLabel has no signal for a click, so the release of the mouse button is caught in
    // eventFilter.
    Label2->installEventFilter(this);
    connect(strGridCr, &QTableWidget::cellClicked, this, [this](int r, int) { chooseSubject(r); });
    connect(strGrid1, &QTableWidget::cellClicked, this, [this] { chooseGroup(); });

    if (!loadMembers(QStringLiteral(" Не хватает данных для анализа совместимости."))) return;
    groupRows_ = rowsInView(strGridCr, [this](int r, int c) {
        return c == 0 ? members_[r].fio : grid_.cell(r, c - 1);
    });
    ref_ = currentMember();
    active_ = true;
    recalc();
}

// Order matters: grid_ is calculated first, then the member rows and the group row are filled, and
// showChoice comes last because showMarks reads its means back from those cells.
void TFormGrp::recalc() {
    if (!active_) return;
    grid_ = CalcGroup(members_);
    groupRows_->reset(int(members_.size()));
    for (int a = 0; a < 3; ++a) setCell(strGrid1, 0, a, grid_.group[a]);
    showChoice();
}

// The subject or the group chosen: its label, its row in the card index, its marks; the figures
// stay (they change only with the rows compared).
void TFormGrp::showChoice() {
    // The group as a whole has no row in the card index, so in that mode the tables and ref_ stay
    // where they are.
    if (subjectMode_) {
        strGridCr->selectRow(ref_);
        lblDiad->setText(QStringLiteral("испытуемого ") + members_[ref_].fio +
                         QStringLiteral(" с группой"));
        locateMember(ref_);
    } else {
        lblDiad->setText(QStringLiteral("группы в целом"));
    }
    for (int a = 0; a < 3; ++a) showMarks(a);
}

void TFormGrp::showMarks(int area) {
    // The percentages follow the means as shown, with one decimal.
    const QString text = subjectMode_ ? cell(strGridCr, ref_, area + 1) : cell(strGrid1, 0, area);
    if (text.trimmed().isEmpty()) return;
    // The means are parsed from the cell text, so the separator must be the one they were
    // formatted with. The constructor takes it from a formatted zero, whose second character it
    // is.
    setCompCells(area, CellValues(text, separator_));
}

void TFormGrp::levelChanged(int area) { showMarks(area); }

void TFormGrp::chooseSubject(int row) {
    if (!active_ || row < 0 || row >= members_.size()) return;
    subjectMode_ = true;
    ref_ = row;
    showChoice();
}

// Reached by a click on the single row of strGrid1 or on the label above it. ref_ is kept.
void TFormGrp::chooseGroup() {
    if (!active_) return;
    subjectMode_ = false;
    showChoice();
}

// The click is noticed but not consumed: the event goes on to the base class, whose answer is
// returned.
bool TFormGrp::eventFilter(QObject* watched, QEvent* e) {
    if (watched == Label2 && e->type() == QEvent::MouseButtonRelease) chooseGroup();
    return CompWindow::eventFilter(watched, e);
}

QStringList TFormGrp::textLines() const {
    QStringList lines{Label1->text(), QString(), kAreaHeader};
    for (int r = 0; r < strGridCr->rowCount(); ++r)
        lines << pad24(cell(strGridCr, r, 0)) + QStringLiteral("\t") +
                     areaCellsLine(cell(strGridCr, r, 1), cell(strGridCr, r, 2),
                                   cell(strGridCr, r, 3));
    // The group's means are written on one line after their caption, each followed by a tab.
    QString group = Label2->text() + QStringLiteral("\t");
    for (int a = 0; a < 3; ++a) group += cell(strGrid1, 0, a) + QStringLiteral("\t");
    lines << QString() << group << QString();
    lines << Label4->text() << lblDiad->text() << QString();
    lines << compTextLines();
    return lines;
}

CompReportContent TFormGrp::reportContent() const {
    CompReportContent c;
    c.title = QStringLiteral("Брантис: Совместимость с группой");
    // This heading is a literal of its own and not the text of Label1, so a change of wording has
    // to be made in both places.
    c.heading = QStringLiteral("Коэффициенты совместимости K (rK oK xK) испытуемых с группой");
    for (int r = 0; r < strGridCr->rowCount(); ++r) {
        c.names << cell(strGridCr, r, 0);
        c.cells << std::array<QString, 3>{cell(strGridCr, r, 1), cell(strGridCr, r, 2),
                                          cell(strGridCr, r, 3)};
    }
    c.levels = CompLevels;
    c.groupCaption = Label2->text();
    c.groupCells = {cell(strGrid1, 0, 0), cell(strGrid1, 0, 1), cell(strGrid1, 0, 2)};
    c.compCaption = Label4->text();
    c.pairCaption = lblDiad->text();
    c.compRows = compRowTitles();
    c.compCells = compCells();
    return c;
}

}  // namespace brantis
