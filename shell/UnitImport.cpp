/*
 * Runs the dialog that imports subjects and their test results from another database into the main
 * window's one. openSource checks the chosen file, then fills three row-parallel arrays: matches_
 * (the card found for a source subject, 0 for none), targets_ (the card its results go to, 0 for a
 * new one) and marked_ (whether it is imported). The attribute panel fills maps_, which ties six
 * source attributes and their values to the shell's; the value being edited lives in the grid
 * until acceptValues copies it out. changed_ is the gate between the two halves: closing the panel
 * sets it, and importNow refuses a source with captions without it. importNow then writes new
 * attribute values first, feeds the marked subjects to an ImportRun one by one, and records the
 * cards it stored.
 */
#include "UnitImport.h"

#include <QButtonGroup>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHash>
#include <QSet>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QProgressBar>
#include <algorithm>
#include <optional>
#include <QScrollBar>
#include <QScreen>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "ScaleExport.h"
#include "Similarity.h"
#include "UnitTest.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "text/Dates.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/Progress.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace shell {

namespace {

const QString kNew = QStringLiteral("новый");
// The leading space lines these entries up with the captions and values, which are put into the
// same lists with a space in front.
const QString kNotImported = QStringLiteral(" не импортировать");
const QString kNewValue = QStringLiteral(" Новое значение");
constexpr int kHelpContext = 30;

// Builds a read-only, single-row-selection grid without rows. A column is fixed when its trimmed
// heading has one or two characters, so " %" gives a narrow column; an empty heading counts as a
// text column and stretches.
QTableWidget* makeGrid(QWidget* parent, const char* name, const QString& caption,
                       const QStringList& headers) {
    auto* g = new QTableWidget(0, headers.size(), parent);
    g->setObjectName(QString::fromLatin1(name));
    g->setAccessibleName(caption);
    g->setHorizontalHeaderLabels(headers);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->setWordWrap(false);
    // The text columns share the width; the narrow number columns keep theirs.
    for (int c = 0; c < headers.size(); ++c)
        g->horizontalHeader()->setSectionResizeMode(
            c, headers[c].trimmed().size() > 2 || headers[c].isEmpty() ? QHeaderView::Stretch : QHeaderView::Fixed);
    return g;
}

// Reuses an existing item and creates one only for an empty cell; the table owns the item it is
// given. The row must exist already, so callers set the row count first.
void setCell(QTableWidget* g, int row, int col, const QString& text) {
    if (auto* it = g->item(row, col))
        it->setText(text);
    else
        g->setItem(row, col, new QTableWidgetItem(text));
}

// A cell without an item reads as an empty string, whose toInt() is 0. For the number column of
// the value grid that is the same as "new value".
QString cell(const QTableWidget* g, int row, int col) {
    const QTableWidgetItem* it = g->item(row, col);
    return it ? it->text() : QString();
}

// At most eight texts, then "...".
QString errorList(const QStringList& texts) {
    QStringList shown = texts.mid(0, 8);
    if (texts.size() > 8) shown << QStringLiteral("...");
    return shown.join(QStringLiteral("\r\n"));
}

}  // namespace

TFormImport::TFormImport(TFormTest& main, QWidget* parent) : QDialog(parent), main_(main) {
    setObjectName(QStringLiteral("FormImport"));
    setWindowTitle(QStringLiteral("Импорт результатов тестов"));
    // The title bar gets no close button, so leaving goes through btnClose, which
    // setOperationsEnabled disables while the attribute panel is open.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto button = [](QWidget* parent, const char* name, const QString& caption) {
        QPushButton* b = UnitC0mm0n::makeButton(parent, name, caption);
        // In a QDialog push buttons are auto-default, so Enter could press one of them; turning
        // that off means an import starts only from the button itself.
        b->setAutoDefault(false);
        return b;
    };

    // Left part: the source subjects and their targets.
    lblExpo = new QLabel(QStringLiteral("Источник"), this);
    lblExpo->setObjectName(QStringLiteral("lblExpo"));
    // A QLabel has no clicked signal, so presses on it are caught in eventFilter, which shows the
    // results of the current subject for the current test.
    lblExpo->installEventFilter(this);
    auto* target = new QLabel(QStringLiteral("Адресат"), this);
    auto* countLabel = new QLabel(QStringLiteral("Число испытуемых в импортируемой БД -"), this);
    lblImpSbj = new QLabel(this);
    lblImpSbj->setObjectName(QStringLiteral("lblImpSbj"));

    SbjGrid = makeGrid(this, "SbjGrid", QStringLiteral("Испытуемые"),
                       {QString(), QStringLiteral("Источник"), QStringLiteral("Адресат")});
    // makeGrid stretches a column with an empty heading, and a stretched section ignores
    // resizeSection. The mark column is made fixed first so that the 28 pixels take effect.
    SbjGrid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Fixed);
    SbjGrid->horizontalHeader()->resizeSection(0, 28);
    connect(SbjGrid, &QTableWidget::cellClicked, this, [this](int row, int col) {
        if (col == 0) {
            ListBoxSbj->hide();
            toggleMark(row);
        } else if (col == 2) {
            // The card list must be filled before the current target is looked up in cards_ and
            // selected below.
            buildTargetList();
            const QRect r = SbjGrid->visualRect(SbjGrid->model()->index(row, col));
            // ListBoxSbj is a child of the dialog while visualRect is in viewport coordinates,
            // hence the mapping. The list drops down from the lower edge of the clicked cell with
            // that cell's width.
            ListBoxSbj->setGeometry(QRect(SbjGrid->viewport()->mapTo(this, r.bottomLeft()), QSize(r.width(), 160)));
            // Row 0 of the list is "new card" and row i + 1 is cards_[i]. A target of 0, or one
            // that is not in cards_, leaves the selection on row 0.
            int index = 0;
            for (int i = 0; i < cards_.size(); ++i)
                if (cards_[i].first == targets_[row]) index = i + 1;
            ListBoxSbj->setCurrentRow(index);
            // The row is stored on the list itself because the later itemClicked signal tells only
            // which entry was picked, not which subject it was picked for.
            ListBoxSbj->setProperty("row", row);
            ListBoxSbj->show();
            ListBoxSbj->raise();
        } else {
            ListBoxSbj->hide();
        }
    });
    ListBoxSbj = new QListWidget(this);
    ListBoxSbj->setObjectName(QStringLiteral("ListBoxSbj"));
    ListBoxSbj->hide();
    connect(ListBoxSbj, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        chooseTarget(ListBoxSbj->property("row").toInt(), ListBoxSbj->row(it));
    });

    RGrSbj = UnitC0mm0n::makeRadioGroup(this, "RGrSbj", QStringLiteral(" Импортировать результаты "),
                                        {QStringLiteral("всех испытуемых"), QStringLiteral("новых испытуемых"),
                                         QStringLiteral("занесенных в картотеку"), QStringLiteral("никого (выбранных)")},
                                        2, RGrSbjButtons);
    // idClicked comes from user clicks only, so the setChecked(true) in openSource does not run
    // markSubjects; openSource fills marked_ itself.
    connect(RGrSbjButtons, &QButtonGroup::idClicked, this, &TFormImport::markSubjects);

    // Right part: the operations and the tests.
    auto* ops = new QGroupBox(QStringLiteral("Выполните последовательно эти операции"), this);
    BtnOpen = button(ops, "BtnOpen", QStringLiteral("Открыть БД"));
    BtnDPS = button(ops, "BtnDPS", QStringLiteral("Импортируемые признаки"));
    btnImport = button(ops, "btnImport", QStringLiteral("Импорт"));
    BtnDPS->setEnabled(false);
    btnImport->setEnabled(false);
    auto* ov = new QVBoxLayout(ops);
    for (QPushButton* b : {BtnOpen, BtnDPS, btnImport}) ov->addWidget(b);
    connect(BtnOpen, &QPushButton::clicked, this, &TFormImport::openSource);
    connect(BtnDPS, &QPushButton::clicked, this, &TFormImport::openAttributePanel);
    connect(btnImport, &QPushButton::clicked, this, &TFormImport::importNow);

    auto* testsBox = new QGroupBox(QStringLiteral(" Импортируемые тесты "), this);
    CBoxImport = new QListWidget(testsBox);
    CBoxImport->setObjectName(QStringLiteral("CBoxImport"));
    CBoxImport->setAccessibleName(QStringLiteral("Импортируемые тесты"));
    // Fires for check marks set by code as well, so the "all" and "none" buttons below and the
    // filling of the list in openSource go through here too.
    connect(CBoxImport, &QListWidget::itemChanged, this, [this] { updateImportButton(); });
    connect(CBoxImport, &QListWidget::itemPressed, this, [this] { ListBoxSbj->hide(); });
    RGrSel = UnitC0mm0n::makeRadioGroup(testsBox, "RGrSel", QStringLiteral(" Выбрать "),
                                        {QStringLiteral("все"), QStringLiteral("ни одного")}, 2, RGrSelButtons);
    RGrSel->setEnabled(false);
    // Id 0 is "all" and id 1 is "none", following the order of the captions given to
    // makeRadioGroup.
    connect(RGrSelButtons, &QButtonGroup::idClicked, this, [this](int id) {
        for (int i = 0; i < CBoxImport->count(); ++i)
            CBoxImport->item(i)->setCheckState(id == 0 ? Qt::Checked : Qt::Unchecked);
    });
    auto* tv = new QVBoxLayout(testsBox);
    tv->addWidget(CBoxImport, 1);
    tv->addWidget(RGrSel);

    btnClose = button(this, "btnClose", QStringLiteral("Выход"));
    btnHelp = button(this, "btnHelp", QStringLiteral("Помощь"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { UnitC0mm0n::ShowHelpTopic(0, main_.RootDir, kHelpContext); });
    ProBar = new QProgressBar(this);
    ProBar->setObjectName(QStringLiteral("ProBar"));

    // The attribute panel.
    PnlDPS = new QFrame(this);
    PnlDPS->setObjectName(QStringLiteral("PnlDPS"));
    PnlDPS->setFrameShape(QFrame::StyledPanel);
    strgDPSNM = makeGrid(PnlDPS, "strgDPSNM", QStringLiteral("Признаки"),
                         {QString(), QStringLiteral(" Источник"), QStringLiteral(" Итерпретация")});
    // One row for each of the six attributes. Grid rows count from 0 while attribute numbers count
    // from 1, hence the row + 1 in the handlers below.
    strgDPSNM->setRowCount(6);
    strgDPSNM->setColumnHidden(0, true);
    ListBoxNm = new QListWidget(PnlDPS);
    ListBoxNm->setObjectName(QStringLiteral("ListBoxNm"));
    ListBoxNm->hide();
    connect(strgDPSNM, &QTableWidget::cellClicked, this, [this](int row, int col) {
        ListBoxVal->hide();
        // A click on the source caption opens the list of shell attributes over the third column
        // of that row. A click on the third column itself only shows the attribute's values.
        if (col == 1) {
            const QRect r = strgDPSNM->visualRect(strgDPSNM->model()->index(row, 2));
            ListBoxNm->setGeometry(QRect(strgDPSNM->viewport()->mapTo(PnlDPS, r.topLeft()), QSize(r.width(), 150)));
            // The target number serves as the list row without conversion: row 0 is "not imported"
            // and row k is shell attribute k.
            ListBoxNm->setCurrentRow(maps_[row].target);
            ListBoxNm->setProperty("row", row);
            ListBoxNm->show();
            ListBoxNm->raise();
            return;
        }
        ListBoxNm->hide();
        showAttribute(row + 1);
    });
    connect(ListBoxNm, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        mapAttribute(ListBoxNm->property("row").toInt() + 1, ListBoxNm->row(it));
        ListBoxNm->hide();
    });
    lblDPSs = new QLabel(PnlDPS);
    lblDPSs->setObjectName(QStringLiteral("lblDPSs"));
    lblDPSa = new QLabel(PnlDPS);
    lblDPSa->setObjectName(QStringLiteral("lblDPSa"));
    for (QLabel* l : {lblDPSs, lblDPSa}) {
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, QColor(0x00, 0x70, 0xC0));
        l->setPalette(p);
    }
    strgDPSVal = makeGrid(PnlDPS, "strgDPSVal", QStringLiteral("Значения признаков"),
                          {QStringLiteral(" %"), QStringLiteral(" Источник"), QStringLiteral(" Новое значение"),
                           QStringLiteral(" №")});
    // These sizes hold because makeGrid made both columns fixed: their headings trim to a single
    // character.
    strgDPSVal->horizontalHeader()->resizeSection(0, 44);
    strgDPSVal->horizontalHeader()->resizeSection(3, 44);
    ListBoxVal = new QListWidget(PnlDPS);
    ListBoxVal->setObjectName(QStringLiteral("ListBoxVal"));
    ListBoxVal->hide();
    connect(strgDPSVal, &QTableWidget::cellClicked, this, [this](int row, int) {
        const QRect r = strgDPSVal->visualRect(strgDPSVal->model()->index(row, 2));
        ListBoxVal->setGeometry(QRect(strgDPSVal->viewport()->mapTo(PnlDPS, r.bottomLeft()), QSize(r.width(), 150)));
        // The fourth column holds the number of the chosen shell value. 0 stands for a new value
        // and leaves the selection on list row 0; otherwise shellValues_[j] is list row j + 1.
        const int noPro = cell(strgDPSVal, row, 3).toInt();
        int index = 0;
        for (int j = 0; j < shellValues_.size(); ++j)
            if (shellValues_[j].noPro == noPro) index = j + 1;
        ListBoxVal->setCurrentRow(index);
        ListBoxVal->setProperty("row", row);
        ListBoxVal->show();
        ListBoxVal->raise();
    });
    connect(ListBoxVal, &QListWidget::itemClicked, this, [this](QListWidgetItem* it) {
        chooseValue(ListBoxVal->property("row").toInt(), ListBoxVal->row(it));
        ListBoxVal->hide();
    });
    Button1 = button(PnlDPS, "Button1", QStringLiteral("Инициализировать"));
    btnAvto = button(PnlDPS, "btnAvto", QStringLiteral("Автоподбор"));
    btnAcceptDps = button(PnlDPS, "btnAcceptDps", QStringLiteral("Принять"));
    btnCloseDps = button(PnlDPS, "btnCloseDps", QStringLiteral("Выход"));
    btnHelpDps = button(PnlDPS, "btnHelpDps", QStringLiteral("Помощь"));
    connect(Button1, &QPushButton::clicked, this, &TFormImport::initializeMaps);
    connect(btnAvto, &QPushButton::clicked, this, &TFormImport::autoMatch);
    connect(btnAcceptDps, &QPushButton::clicked, this, &TFormImport::acceptValues);
    connect(btnCloseDps, &QPushButton::clicked, this, &TFormImport::closeAttributePanel);
    connect(btnHelpDps, &QPushButton::clicked, this,
            [this] { UnitC0mm0n::ShowHelpTopic(0, main_.RootDir, kHelpContext); });
    auto* pv = new QVBoxLayout(PnlDPS);
    pv->addWidget(new QLabel(QStringLiteral("Установите соответствие между признаками"), PnlDPS));
    pv->addWidget(strgDPSNM);
    auto* capRow = new QHBoxLayout;
    capRow->addWidget(lblDPSs);
    capRow->addWidget(lblDPSa);
    pv->addWidget(new QLabel(QStringLiteral("Установите соответствие между значениями признаков"), PnlDPS));
    pv->addLayout(capRow);
    pv->addWidget(strgDPSVal, 1);
    auto* pb = new QHBoxLayout;
    for (QPushButton* b : {Button1, btnAvto, btnAcceptDps, btnCloseDps, btnHelpDps}) pb->addWidget(b);
    pv->addLayout(pb);
    PnlDPS->hide();

    auto* heads = new QHBoxLayout;
    heads->addWidget(lblExpo, 1);
    heads->addWidget(target, 1);
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(countLabel);
    countRow->addWidget(lblImpSbj);
    countRow->addStretch();
    // Wrapping the left part in one widget lets openAttributePanel hide it in one call. PnlDPS
    // stands in the same row with the same stretch of 3 and takes over its place.
    subjectPart_ = new QWidget(this);
    auto* left = new QVBoxLayout(subjectPart_);
    left->setContentsMargins(0, 0, 0, 0);
    left->addLayout(countRow);
    left->addLayout(heads);
    left->addWidget(SbjGrid, 1);
    left->addWidget(RGrSbj);
    auto* right = new QVBoxLayout;
    right->addWidget(ops);
    right->addWidget(testsBox, 1);
    auto* closeRow = new QHBoxLayout;
    closeRow->addWidget(btnClose);
    closeRow->addWidget(btnHelp);
    right->addLayout(closeRow);
    auto* top = new QHBoxLayout;
    top->addWidget(subjectPart_, 3);
    top->addLayout(right, 1);
    top->addWidget(PnlDPS, 3);
    auto* all = new QVBoxLayout(this);
    all->addLayout(top, 1);
    all->addWidget(ProBar);
    resize(900, 600);

    // The file question is a replaceable callable. openSource takes an empty result, or an unset
    // callable, as a cancelled choice.
    chooseFile = [this] {
        return ui::askOpenFileName(
            this, QStringLiteral("Укажите файл \"tblSubjects\" с данными испытуемых"),
            QStringLiteral("Файлы импорта (%1)").arg(QString::fromLatin1(db::kDatabaseFileName)));
    };
}

// The source subject as its row of the grid shows it, behind the match mark.
QString TFormImport::sourceText(int s) const { return cell(SbjGrid, s, 1).mid(1); }

// Text for a row of ListBoxSbj: 0 gives "new", 1 gives cards_[0]. The caller must have checked
// that index lies between 0 and cards_.size(), as chooseTarget does.
QString TFormImport::cardText(int index) const {
    return index == 0 ? kNew : cards_[index - 1].second;
}

// Reads the card list only when a target is first needed, so opening the dialog or a source does
// not wait for it. List row k + 1 corresponds to cards_[k].
void TFormImport::buildTargetList() {
    if (cardsBuilt_) return;
    // Set before the read, so that a database error is reported once instead of at every click on
    // a target cell.
    cardsBuilt_ = true;
    db::Table sbj(main_.database(), QStringLiteral("tblSubjects"));
    try {
        sbj.open();
        sbj.forEach({QStringLiteral("NoSbj"), QStringLiteral("FIO"), QStringLiteral("BDay")}, [this](const QVariantList& r) {
            // Name, two spaces, date: the same form openSource gives the source subjects, which
            // lets chooseTarget compare the two as plain text.
            cards_.push_back({r[0].toInt(), r[1].toString() + QStringLiteral("  ") + text::dateToText(r[2].toDate())});
            return true;
        });
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
    ListBoxSbj->clear();
    ListBoxSbj->addItem(kNew);
    for (const auto& c : cards_) ListBoxSbj->addItem(c.second);
}

// Returns how many tests are checked and, when tests is given, appends their numbers. It depends
// on offered_[i] being the test shown in row i of CBoxImport.
int TFormImport::checkedTests(QVector<int>* tests) const {
    int n = 0;
    for (int i = 0; i < CBoxImport->count(); ++i)
        if (CBoxImport->item(i)->checkState() == Qt::Checked) {
            ++n;
            if (tests) *tests << offered_[i];
        }
    return n;
}

// Needs an opened source, at least one marked subject and a list that offers tests. Whether any
// test is checked is not part of this; importNow asks for that with a message.
void TFormImport::updateImportButton() {
    btnImport->setEnabled(open_ && markedCount_ > 0 && CBoxImport->count() > 0);
}

void TFormImport::openSource() {
    maps_ = {};
    changed_ = false;
    ListBoxSbj->hide();
    const QString file = chooseFile ? chooseFile() : QString();
    // File dialogs can change the process's current directory, so it is put back to the program's
    // root, before the check for an empty name so that a cancelled choice is covered too.
    QDir::setCurrent(main_.RootDir);
    if (file.isEmpty()) return;
    // Filled as a local and moved into src_ only after the Ok case, so a refused file leaves src_
    // and open_ as they were.
    ImportSource src;
    QString problem;
    switch (OpenImportSource(main_.database(), file, src, &problem)) {
        case SourceCheck::SelfImport:
            ui::showMessage(this, QStringLiteral("Попытка импортировать базу данных самое в себя. Импорт невозможен."),
                            ui::Icon::Error);
            return;
        case SourceCheck::Empty:
            ui::showMessage(this, QStringLiteral("Пустая база данных, импорт невозможен."), ui::Icon::Information);
            return;
        case SourceCheck::NoResultFiles:
            ui::showMessage(this, QStringLiteral("Файлы результатов не найдены. Импорт )невозможен."), ui::Icon::Error);
            return;
        case SourceCheck::NoNameFields:
            ui::showMessage(this, QStringLiteral("Фатальная ошибка. Импорт невозможен."), ui::Icon::Error);
            return;
        case SourceCheck::Damaged:
            ui::showMessage(this,
                            QStringLiteral("Файл %1 не читается как база данных комплекса: %2\nИмпорт невозможен.")
                                .arg(QDir::toNativeSeparators(file), problem),
                            ui::Icon::Error);
            return;
        case SourceCheck::Ok: break;
    }
    src_ = std::move(src);
    open_ = true;

    // Attributes: the source's captions against the shell's.
    ListBoxNm->clear();
    // The order of this list is relied on elsewhere: row 0 is "not imported" and rows 1 to 6 are
    // the shell attributes, so a target number is also a row number.
    ListBoxNm->addItem(kNotImported);
    try {
        db::Table* names = main_.captionTable();
        names->first();
        for (int k = 1; k <= 6; ++k) ListBoxNm->addItem(QStringLiteral(" ") + names->asString(QStringLiteral("fld%1").arg(k)));
    } catch (const db::Error&) {
        // Blank names keep at least seven rows in the list when the captions cannot be read;
        // fillAttributeGrid and mapAttribute use item(target) without a null check.
        for (int k = 1; k <= 6; ++k) ListBoxNm->addItem(QStringLiteral(" "));
    }
    // Must follow both the move into src_ and the filling of ListBoxNm, since it takes texts from
    // both.
    fillAttributeGrid();
    BtnDPS->setEnabled(src_.hasCaptions);

    // offered_ and the list rows are filled in the same order; checkedTests and showSourceInfo
    // turn a row into a test number through offered_.
    offered_ = src_.tests;
    CBoxImport->clear();
    for (int n : offered_) {
        auto* it = new QListWidgetItem(TestCatalog::row(n).displayName, CBoxImport);
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        it->setCheckState(Qt::Checked);
    }
    RGrSel->setEnabled(true);
    RGrSelButtons->button(0)->setChecked(true);

    // The source subjects streamed past, each matched as it comes: nothing of the source is read
    // whole.
    const int n = src_.subjectCount();
    // A match of 0 means that no card was found. All subjects start marked, which agrees with the
    // first radio button set further down and with markedCount_ = n.
    matches_ = QVector<int>(n, 0);
    marked_ = QVector<bool>(n, true);
    markedCount_ = n;
    SbjGrid->setRowCount(n);
    ProBar->setMaximum(std::max(1, n));
    try {
        WalkSourceSubjects(main_.database(), src_,
                           [&](int s, const QVariantList& subject, int card, const QString& cardText) {
                               // The arrays and the grid were sized from subjectCount(), so a
                               // subject past that count must not be written.
                               if (s >= n) return false;
                               matches_[s] = card;
                               setCell(SbjGrid, s, 0, QStringLiteral(" i"));
                               // The first character is reserved for the match mark, "*" or a
                               // space, and sourceText strips exactly that one. A row without it
                               // would lose the first letter of the name.
                               setCell(SbjGrid, s, 1,
                                       (card ? QStringLiteral("*") : QStringLiteral(" ")) + subject[cFIO].toString() +
                                           QStringLiteral("  ") + text::dateToText(subject[cBDay].toDate()));
                               setCell(SbjGrid, s, 2, card ? cardText : kNew);
                               if (s % 256 == 0) ProBar->setValue(s);
                               return true;
                           });
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
    }
    // By default a matched subject goes to its own card and an unmatched one, with 0, to a new
    // card. chooseTarget changes targets_ only, so matches_ still tells who was recognised.
    targets_ = matches_;
    ProBar->setValue(n);
    lblImpSbj->setText(QString::number(n));
    RGrSbjButtons->button(0)->setChecked(true);
    // Needed at the end as well: the item signals sent while the test list was filled ran this
    // check with the previous source's marked count.
    updateImportButton();
}

// Flips one subject and moves markedCount_ by one with it, so the count stays equal to the number
// of true entries without a rescan.
void TFormImport::toggleMark(int row) {
    if (row < 0 || row >= marked_.size()) return;
    marked_[row] = !marked_[row];
    markedCount_ += marked_[row] ? 1 : -1;
    setCell(SbjGrid, row, 0, marked_[row] ? QStringLiteral(" i") : QString());
    updateImportButton();
}

// Choice 0 marks all, 1 those without a card, 2 those with one, and 3 nobody, since no condition
// holds for it. With matches_ of {0, 7, 0}, choice 1 marks the first and third subjects and the
// count becomes 2; choice 2 marks only the second.
void TFormImport::markSubjects(int choice) {
    markedCount_ = 0;
    for (int s = 0; s < marked_.size(); ++s) {
        marked_[s] = choice == 0 || (choice == 1 && !matches_[s]) || (choice == 2 && matches_[s]);
        markedCount_ += marked_[s];
        setCell(SbjGrid, s, 0, marked_[s] ? QStringLiteral(" i") : QString());
    }
    updateImportButton();
}

// Sets where one subject's results go: index 0 is a new card, index k is cards_[k - 1]. Both
// unusual choices ask first, and answering No returns before targets_ or the grid has been
// touched.
void TFormImport::chooseTarget(int row, int index) {
    ListBoxSbj->hide();
    buildTargetList();
    if (row < 0 || row >= targets_.size() || index < 0 || index > cards_.size()) return;
    const QString source = sourceText(row);
    if (index == 0) {
        // Asked only when the subject was recognised, because a new card would then be a second
        // one for the same person. An unmatched subject becomes "new" without a question.
        if (matches_[row] &&
            ui::showMessage(this, QStringLiteral("Испытуемый ") + source + QStringLiteral(" уже числится в картотеке. ") +
                                      QStringLiteral("Вы хотите, чтобы для него была заведена еще одна карточка?"),
                            ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
            return;
        targets_[row] = 0;
    } else {
        const QString card = cardText(index);
        // Both texts hold name and birth date in the same form, so equal texts mean the same
        // person and need no question; a difference in either one asks for confirmation.
        if (card != source &&
            ui::showMessage(this, QStringLiteral("При импорте результаты испытуемого ") + source +
                                      QStringLiteral(" будут переадресованы испытуемому ") + card +
                                      QStringLiteral(". Переадресовать?"),
                            ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) == QMessageBox::No)
            return;
        targets_[row] = cards_[index - 1].first;
    }
    setCell(SbjGrid, row, 2, cardText(index));
}

void TFormImport::showSourceInfo() {
    // The state of the import button stands in for "a source is open and someone is marked";
    // without that there is nothing to tell about.
    if (!btnImport->isEnabled()) return;
    const int row = SbjGrid->currentRow();
    if (row < 0 || row >= src_.subjectCount()) return;
    const int item = CBoxImport->currentRow();
    if (item < 0) {
        ui::showMessage(this, QStringLiteral("Укажите тест, о результатах которого Вы хотите получить информацию."),
                        ui::Icon::Error);
        return;
    }
    // Lists the dates of the current subject's results in the source database, not in the shell's
    // own. When the result table cannot be opened, dates stays empty and the message says there
    // were no tests.
    const int noTest = offered_[item];
    QStringList dates;
    try {
        db::Table t(src_.db);
        if (UnitC0mm0n::OpenRsltTable(noTest, src_.db, t, TestCatalog::row(noTest).resultTable)) {
            const int no = src_.subjectNos[row];
            const int noExp = TestCatalog::row(noTest).noExp;
            // A nonzero noExp narrows the rows further, so results filed in the same table under
            // other numbers are not listed. For subject 12 and noExp 3 the filter is
            // "(NoSubject=12) and (noExp=3)".
            t.setFilter(noExp ? QStringLiteral("(NoSubject=%1) and (noExp=%2)").arg(no).arg(noExp)
                              : QStringLiteral("NoSubject=%1").arg(no));
            t.setFiltered(true);
            t.forEach({QStringLiteral("Date")}, [&dates](const QVariantList& r) {
                dates << text::dateToText(r[0].toDate());
                return true;
            });
        }
    } catch (const db::Error& e) {
        ui::showMessage(this, e.message(), ui::Icon::Error);
        return;
    }
    QString msg = QStringLiteral("Тест  ") + TestCatalog::row(noTest).displayName + QStringLiteral("\r\n") +
                  sourceText(row) + QStringLiteral("\r\n\r\n");
    if (dates.isEmpty())
        msg += QStringLiteral("Исcледования не проводились.");
    else
        msg += (dates.size() == 1 ? QStringLiteral("Проведено тестирование:") : QStringLiteral("Проведены тестирования:")) +
               QStringLiteral("\r\n") + dates.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    ui::showMessage(this, msg, ui::Icon::Information);
}

bool TFormImport::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblExpo && event->type() == QEvent::MouseButtonPress) showSourceInfo();
    // The press is passed on after the message, so the label's normal handling is not cut off.
    return QDialog::eventFilter(watched, event);
}

// ---- attribute panel ---------------------------------------------------------------------------

void TFormImport::fillAttributeGrid() {
    // Resets each attribute to its own number, or to 0 when the source has no captions, and drops
    // accepted values. openAttributePanel recognises this state as fresh and fills in proposals.
    for (int i = 1; i <= 6; ++i) {
        maps_[i - 1] = {};
        maps_[i - 1].target = src_.hasCaptions ? i : 0;
        setCell(strgDPSNM, i - 1, 0, QString::number(maps_[i - 1].target));
        setCell(strgDPSNM, i - 1, 1, QStringLiteral(" ") + src_.captions[i - 1]);
        setCell(strgDPSNM, i - 1, 2, ListBoxNm->item(maps_[i - 1].target)->text());
    }
    strgDPSVal->setRowCount(0);
    // With 0 no attribute is on display, so showAttribute will not offer to accept rows that have
    // just been removed from the grid.
    attr_ = 0;
}

// Switches the buttons that must not be used while the attribute panel is open. Turning them on
// enables all four first, then BtnDPS and btnImport are set again by their own conditions.
void TFormImport::setOperationsEnabled(bool on) {
    for (QWidget* w : {static_cast<QWidget*>(BtnOpen), static_cast<QWidget*>(BtnDPS),
                       static_cast<QWidget*>(btnImport), static_cast<QWidget*>(btnClose)})
        w->setEnabled(on);
    if (on) {
        BtnDPS->setEnabled(src_.hasCaptions);
        updateImportButton();
    }
}

void TFormImport::openAttributePanel() {
    // Takes back any earlier confirmation: the import needs the panel to be closed again, which is
    // where changed_ becomes true.
    changed_ = false;
    setOperationsEnabled(false);
    ListBoxSbj->hide();
    subjectPart_->hide();
    PnlDPS->show();
    // Fresh means that each attribute still maps to its own number and none is accepted. One
    // accepted or redirected attribute is enough to skip the automatic pass, so the user's choices
    // are not overwritten.
    bool fresh = true;
    for (int i = 1; i <= 6; ++i)
        if (maps_[i - 1].target != i || maps_[i - 1].accepted) fresh = false;
    if (fresh) {
        for (int i = 1; i <= 6; ++i) {
            // showAttribute puts the proposals into the value grid and acceptValues copies them
            // from there, so each attribute has to be shown before it can be accepted.
            showAttribute(i);
            // Tested after showAttribute, which sets the target to 0 for an attribute without
            // source values; such an attribute has nothing to accept.
            if (maps_[i - 1].target) acceptValues();
        }
    }
    showAttribute(1);
    ListBoxNm->hide();
    ListBoxVal->hide();
    // Wide enough for the names and values it shows whole, within the screen.
    int need = 0;
    for (QTableWidget* g : {strgDPSNM, strgDPSVal}) {
        int w = 2 * g->frameWidth() + g->verticalScrollBar()->sizeHint().width();
        for (int c = 0; c < g->columnCount(); ++c) {
            if (g->isColumnHidden(c)) continue;
            // A column needs the larger of its heading and its widest text plus 12 pixels of
            // margin.
            int column = g->horizontalHeader()->sectionSizeHint(c);
            for (int r = 0; r < g->rowCount(); ++r)
                if (const QTableWidgetItem* it = g->item(r, c))
                    column = std::max(column, g->fontMetrics().horizontalAdvance(it->text()) + 12);
            w += column;
        }
        need = std::max(need, w);
    }
    // Hiding one part and showing the other leaves the geometry to a later layout pass; activating
    // it now makes PnlDPS->width() valid for the next line.
    layout()->activate();
    // The window only grows here: with need 520 and a panel 400 wide it gains 120 pixels, and with
    // need 300 it gains none. The screen's available area is the limit.
    QSize size(width() + std::max(0, need - PnlDPS->width()), height());
    if (const QScreen* sc = screen()) size = size.boundedTo(sc->availableGeometry().size());
    resize(size);
}

void TFormImport::closeAttributePanel() {
    // Edits still pending are taken over without a question. This has to come before changed_ is
    // set, because acceptValues clears changed_.
    if (valuesChanged_ && attr_) acceptValues();
    // Closing the panel counts as the user's confirmation of the mapping, which importNow requires
    // when the source has captions.
    changed_ = true;
    PnlDPS->hide();
    subjectPart_->show();
    ListBoxNm->hide();
    ListBoxVal->hide();
    setOperationsEnabled(true);
}

// Writes the score, shell text and value number but leaves the source text in column 1 alone.
// Column 3 is more than display: acceptValues reads the chosen numbers back from it.
void TFormImport::setValueRow(int row, int score, const QString& shellText, int noPro) {
    setCell(strgDPSVal, row, 0, QString::number(score));
    setCell(strgDPSVal, row, 2, QStringLiteral(" ") + shellText);
    setCell(strgDPSVal, row, 3, QString::number(noPro));
}

// Shows attribute i (1 to 6) and fills the value grid, with accepted numbers if there are any and
// fresh proposals otherwise. Nothing is stored in maps_ for i until acceptValues runs, except that
// an attribute without source values loses its target.
void TFormImport::showAttribute(int i) {
    if (i < 1 || i > 6) return;
    // Asked while attr_ and the grid still belong to the previous attribute; after attr_ changes,
    // acceptValues would store those numbers under the wrong one.
    if (attr_ && attr_ != i && valuesChanged_ &&
        ui::showMessage(this, QStringLiteral("Произошли изменения в значениях признака \"%1\"\r\nПринять новые данные ?")
                                  .arg(src_.captions[attr_ - 1]),
                        ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes)
        acceptValues();
    valuesChanged_ = false;
    attr_ = i;
    // Moves the selection without sending cellClicked, so this does not call itself again.
    strgDPSNM->setCurrentCell(i - 1, 1);
    AttributeMap& m = maps_[i - 1];
    const QVector<SourceValue>& source = src_.values[i - 1];
    lblDPSs->setText(src_.captions[i - 1]);
    strgDPSVal->setRowCount(0);
    if (m.target == 0) {
        lblDPSa->setText(kNotImported);
        strgDPSVal->setEnabled(false);
        btnAvto->setEnabled(false);
        return;
    }
    if (source.isEmpty()) {
        // Nothing to map: the attribute is left out.
        m = {};
        setCell(strgDPSNM, i - 1, 0, QStringLiteral("0"));
        setCell(strgDPSNM, i - 1, 2, kNotImported);
        lblDPSa->setText(kNotImported);
        return;
    }
    lblDPSa->setText(ListBoxNm->item(m.target)->text().trimmed());
    strgDPSVal->setEnabled(true);
    btnAvto->setEnabled(true);
    // The choices come from the target attribute, which need not be number i. chooseValue and
    // autoMatch work on this same list, so it must match the attribute on display.
    shellValues_ = ShellAttributeValues(main_.database(), m.target);
    ListBoxVal->clear();
    ListBoxVal->addItem(kNewValue);
    for (const SourceValue& v : shellValues_) ListBoxVal->addItem(QStringLiteral(" ") + v.prof);
    strgDPSVal->setRowCount(source.size());
    QVector<int> noPro, score;
    // Fills both vectors in step with source; entry r is the proposal for source value r.
    ProposeValues(source, shellValues_, noPro, score);
    for (int r = 0; r < source.size(); ++r) {
        setCell(strgDPSVal, r, 1, QStringLiteral(" ") + source[r].prof);
        // An accepted choice wins over the proposal. Only the number was stored, so the score is
        // worked out again in the loop below once the shell value is found.
        int no = m.accepted && r < m.values.size() ? m.values[r] : noPro[r];
        int sc = m.accepted ? 100 : score[r];
        QString text = source[r].prof;
        bool known = false;
        for (const SourceValue& v : shellValues_)
            if (v.noPro == no && no != 0) {
                text = v.prof;
                known = true;
                if (m.accepted) sc = SimilarityScore(source[r].prof, v.prof);
            }
        // No shell value has this number, or it is 0: the row becomes a new value under its own
        // text with score 100. With accepted numbers {4, 0} and shell value 4 present, the first
        // row shows that value's text and the second shows itself as new.
        if (!known) {
            no = 0;
            sc = 100;
            text = source[r].prof;
        }
        setValueRow(r, sc, text, no);
    }
    // The rows now show what is stored or proposed, so there is no edit to accept until
    // chooseValue or autoMatch makes one.
    btnAcceptDps->setEnabled(false);
}

// Points source attribute i at a shell attribute, or at 0 to leave it out. The old value numbers
// belong to the old target, so the whole entry is cleared before the new proposals are taken.
void TFormImport::mapAttribute(int i, int target) {
    if (i < 1 || i > 6 || target < 0 || target > 6) return;
    changed_ = false;
    maps_[i - 1] = {};
    maps_[i - 1].target = target;
    setCell(strgDPSNM, i - 1, 0, QString::number(target));
    setCell(strgDPSNM, i - 1, 2, ListBoxNm->item(target)->text());
    valuesChanged_ = false;
    // Together with the cleared valuesChanged_ this keeps showAttribute from asking about edits
    // made for the mapping that has just been replaced.
    attr_ = 0;
    showAttribute(i);
    // The proposals count as accepted at once, so the user only has to correct them. If
    // showAttribute found no source values it has set the target to 0, and acceptValues then
    // returns without storing.
    if (target) acceptValues();
}

// Puts one choice into the grid only: index 0 is a new value with score 100 and number 0, index k
// is shellValues_[k - 1]. maps_ changes when the rows are accepted.
void TFormImport::chooseValue(int row, int index) {
    if (row < 0 || row >= strgDPSVal->rowCount() || index < 0 || index > shellValues_.size()) return;
    // Removes the space that showAttribute puts before the source text; with it the similarity
    // score would be taken of a different string.
    const QString source = cell(strgDPSVal, row, 1).mid(1);
    if (index == 0)
        setValueRow(row, 100, source, 0);
    else
        setValueRow(row, SimilarityScore(source, shellValues_[index - 1].prof), shellValues_[index - 1].prof,
                    shellValues_[index - 1].noPro);
    valuesChanged_ = true;
    changed_ = true;
    btnAcceptDps->setEnabled(true);
}

// Gives each source value of the shown attribute the shell value with the highest score. Rows are
// handled independently, so two source values can end up with the same shell value.
void TFormImport::autoMatch() {
    if (!attr_ || maps_[attr_ - 1].target == 0) return;
    for (int r = 0; r < strgDPSVal->rowCount(); ++r) {
        const QString source = cell(strgDPSVal, r, 1).mid(1);
        int best = -2, bestIndex = -1;
        for (int j = 0; j < shellValues_.size(); ++j) {
            const int sc = SimilarityScore(source, shellValues_[j].prof);
            // The strict comparison keeps the first of equal scores: for 40, 75, 75 the second
            // shell value is chosen.
            if (sc > best) {
                best = sc;
                bestIndex = j;
            }
        }
        // No likeness at all, or no shell values to compare with, turns the row into a new value
        // instead of the least bad match.
        if (best <= 0 || bestIndex < 0)
            setValueRow(r, 100, source, 0);
        else
            setValueRow(r, best, shellValues_[bestIndex].prof, shellValues_[bestIndex].noPro);
    }
    valuesChanged_ = true;
    changed_ = true;
    btnAcceptDps->setEnabled(true);
}

// Copies the numbers of the value grid into the map of the shown attribute, in source order: rows
// with 5, 0 and 2 give {5, 0, 2}, where 0 asks for a new value. It does nothing when no attribute
// is shown or the shown one is not imported.
void TFormImport::acceptValues() {
    if (!attr_) return;
    AttributeMap& m = maps_[attr_ - 1];
    if (m.target == 0) return;
    m.values.clear();
    for (int r = 0; r < strgDPSVal->rowCount(); ++r) m.values << cell(strgDPSVal, r, 3).toInt();
    m.accepted = true;
    valuesChanged_ = false;
    // Accepting is not yet the confirmation for the import; closeAttributePanel sets changed_
    // afterwards.
    changed_ = false;
    btnAcceptDps->setEnabled(false);
}

// Returns to the one-to-one mapping with nothing accepted. Until values are accepted again, or the
// panel is reopened and proposes them, importNow names the attributes that are missing.
void TFormImport::initializeMaps() {
    if (ui::showMessage(this, QStringLiteral("Введенные данные будут утрачены.\r\nПродолжить ?"), ui::Icon::Question,
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    changed_ = false;
    valuesChanged_ = false;
    fillAttributeGrid();
    strgDPSVal->setEnabled(false);
}

// ---- the run -----------------------------------------------------------------------------------

// A subject stored on a new card now has that card: imported again from this dialog, its rows
// go there and those already present are recognised, instead of making a second card.
void TFormImport::noteStoredCards(const ImportRun& run) {
    for (const ImportRun::Stored& st : run.stored) {
        // Subjects that were sent to an existing card keep their target and their grid text.
        if (targets_[st.source] != 0) continue;
        // matches_ changes too, so the "new" and "already on file" choices of markSubjects sort
        // this subject correctly from now on.
        targets_[st.source] = matches_[st.source] = st.card;
        // sourceText drops the old mark before the star is put in front, so the marks do not pile
        // up.
        setCell(SbjGrid, st.source, 1, QStringLiteral("*") + sourceText(st.source));
        setCell(SbjGrid, st.source, 2, sourceText(st.source));
        cardsBuilt_ = false;  // the target list gets the new cards
    }
}

// A subject the database refused: which one, why, and what of the subjects before it is stored.
void TFormImport::reportFailure(const ImportRun& run, const db::Error& e) {
    // Subjects of this run before it that could not be stored either.
    const int lost = run.lostBefore();
    // Takes over the run's counts now, so the summary at the end of importNow includes what was
    // stored before the failure.
    counts_ = run.counts;
    QString told = QStringLiteral("Не удалось импортировать испытуемого ") + sourceText(run.failedSource()) +
                   QStringLiteral(":\r\n") + e.message() +
                   QStringLiteral("\r\nИмпорт остановлен; данные этого испытуемого не записаны, ");
    // With lost at 0 the earlier subjects are reported as saved. Otherwise the message gives their
    // number and says to import them again; arg() fills both places of %2 with the same ending.
    if (lost == 0)
        told += QStringLiteral("импортированные ранее сохранены.");
    else
        told += QStringLiteral("не записаны и данные %1 испытуем%2, импортированн%2 перед ним: "
                               "их нужно импортировать ещё раз.")
                    .arg(lost)
                    .arg(ImportedSuffix(lost));
    ui::showMessage(this, told, ui::Icon::Error);
}

// A source imported before brings its rows again: say how many the cards already hold and leave
// them out unless the user wants them twice.
void TFormImport::askAboutPresentRows(ImportRun& run) {
    // Pairs each marked source subject with its target, the same pairs importNow later passes to
    // importSubject.
    QVector<std::pair<int, int>> subjects;
    for (int s = 0; s < src_.subjectCount(); ++s)
        if (marked_[s]) subjects.push_back({s, targets_[s]});
    const auto [rows, present] = run.presentRows(subjects);
    if (present == 0) return;
    // Compared with No, so anything but an explicit No skips the rows already present. When none
    // are present the function has returned and the run keeps its own setting.
    run.skipPresent =
        ui::showMessage(this,
                        QStringLiteral("Из %1 результатов тестов, выбранных для импорта, %2 уже есть в "
                                       "картотеке (тот же испытуемый, тест, дата и ответы): по-видимому, "
                                       "эти данные уже импортировались.\r\nПропустить их?\r\n"
                                       "«Да» — импортировать только новые результаты, «Нет» — "
                                       "импортировать все ещё раз.")
                            .arg(rows)
                            .arg(present),
                        ui::Icon::Question, QMessageBox::Yes | QMessageBox::No, {},
                        QMessageBox::Yes) != QMessageBox::No;
}

// Checks the input, writes new attribute values, then imports the marked subjects. The early
// returns all come before the controls are disabled, so they need no clean-up.
void TFormImport::importNow() {
    QVector<int> tests;
    if (checkedTests(&tests) == 0) {
        ui::showMessage(this, QStringLiteral("Выберите тесты, результаты которых Вы собираетесь импортировать."),
                        ui::Icon::Error);
        return;
    }
    // A source without attribute captions has nothing to map.
    if (src_.hasCaptions) {
        // Only closing the attribute panel sets changed_, so this also catches a user who never
        // opened it.
        if (!changed_) {
            ui::showMessage(this, QStringLiteral("Отсутствует информация об импорте признаков.\r\nВведите необходимую информацию."),
                            ui::Icon::Error);
            return;
        }
        // Reports attributes that have a target and source values but no accepted choice. Those
        // left out or without values need none.
        QStringList missing;
        for (int i = 1; i <= 6; ++i)
            if (maps_[i - 1].target > 0 && !maps_[i - 1].accepted && !src_.values[i - 1].isEmpty())
                missing << src_.captions[i - 1];
        if (!missing.isEmpty()) {
            ui::showMessage(this, QStringLiteral("Отсутствует информация об импорте следующих признаков:") +
                                      QStringLiteral("\r\n") + missing.join(QStringLiteral("\r\n")) +
                                      QStringLiteral("\r\n") + QStringLiteral("Введите необходимую информацию."),
                            ui::Icon::Error);
            return;
        }
    }
    // One confirmation serves one import: from a source with captions the next run needs the panel
    // to be opened and closed again.
    changed_ = false;

    // Done before any subject, so that the values the cards refer to are in the database by then.
    // Failures are listed and the user decides whether to go on without them.
    const QStringList failed = WriteNewAttributeValues(main_.database(), src_, maps_);
    if (!failed.isEmpty()) {
        ui::showMessage(this, QStringLiteral("Не удалось записать в БД значения признаков:") + QStringLiteral("\r\n") +
                                  errorList(failed),
                        ui::Icon::Error);
        if (ui::showMessage(this, QStringLiteral("Не все значения признаков были импортированы.\r\nПродолжить ?"),
                            ui::Icon::Question, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
            return;
    }

    // The loop below reads marked_ and targets_ by index, and the grid, the radio group and
    // opening another source would change them under it.
    for (QWidget* w : {static_cast<QWidget*>(SbjGrid), static_cast<QWidget*>(RGrSbj),
                       static_cast<QWidget*>(BtnOpen), static_cast<QWidget*>(BtnDPS),
                       static_cast<QWidget*>(btnImport)})
        w->setEnabled(false);
    const int n = src_.subjectCount();
    ProBar->setMaximum(std::max(1, n));
    // counts_ runs on over all imports of this dialog, so the summary needs the starting point: 10
    // subjects before and 14 after are reported as 4.
    ImportCounts before = counts_;
    bool cancelled = false;
    {
        // Made after the question about rows already present: its timer would show the bar
        // over the question.
        std::optional<ui::Progress> progress;
        try {
            ImportRun run(main_.database(), src_, maps_, tests);
            // The run continues the dialog's totals; starting from zero would make the difference
            // taken at the end wrong.
            run.counts = counts_;
            askAboutPresentRows(run);
            progress.emplace(this, QStringLiteral("Импорт результатов тестов..."), n);
            for (int s = 0; s < n; ++s) {
                if (s % 64 == 0) {
                    // The bar and the cancel check come every 64 subjects, ahead of the mark test,
                    // so they also keep going through long stretches of unmarked subjects.
                    ProBar->setValue(s);
                    if (!progress->advance(s)) {
                        // What is stored stays; the subjects queued since are left for another import.
                        run.cancel();
                        cancelled = true;
                        break;
                    }
                }
                if (!marked_[s]) continue;
                try {
                    run.importSubject(s, targets_[s]);
                } catch (const db::Error& e) {
                    // Closed first so that the progress window does not cover the error message.
                    if (progress) progress->close();
                    reportFailure(run, e);
                    // The first refusal ends the loop, but finish and noteStoredCards below still
                    // run.
                    break;
                }
                counts_ = run.counts;
            }
            try {
                // Reached after a full pass, a cancel and a refused subject alike. It can fail on
                // its own, and that is reported in the same way as a failure in the loop.
                run.finish();
            } catch (const db::Error& e) {
                if (progress) progress->close();
                reportFailure(run, e);
            }
            counts_ = run.counts;
            // Comes after finish, so that run.stored is complete for this run before the new cards
            // become the targets.
            noteStoredCards(run);
        } catch (const db::Error& e) {
            // progress is still empty when the constructor of the run or the question about
            // present rows has thrown, hence the check.
            if (progress) progress->close();
            ui::showMessage(this, e.message(), ui::Icon::Error);
        }
    }
    ProBar->setValue(ProBar->maximum());
    // Shown after a failure too, following the error message, with the numbers of what this run
    // did store.
    const int subjects = counts_.subjects - before.subjects;
    const int rows = counts_.rows - before.rows;
    if (cancelled)
        ui::showMessage(this,
                        QStringLiteral("Импорт прерван. Сохранены результаты %1 испытуем%2, всего тестов - %3. "
                                       "Остальных испытуемых можно импортировать позже: уже импортированные "
                                       "результаты повторно не добавятся.")
                            .arg(subjects).arg(ImportedSuffix(subjects)).arg(rows),
                        ui::Icon::Information);
    else
        ui::showMessage(this, QStringLiteral("Импортированы результаты %1 испытуем%2. Всего тестов - %3.")
                                  .arg(subjects).arg(ImportedSuffix(subjects)).arg(rows),
                        ui::Icon::Information);
    SbjGrid->setEnabled(true);
    RGrSbj->setEnabled(true);
    // Comes last and sets BtnDPS and btnImport by their conditions instead of simply turning them
    // on.
    setOperationsEnabled(true);
}

}  // namespace shell
