/*
 * Builds the main window and drives its work: the card index of subjects, the card editor, the
 * test tree and battery, the results panel and the launch of test programs. The scroll signals of
 * tblSbj and tblRslt carry a cursor move on to the card, the icons and the results. CurNoTest is
 * the chosen test that results, description and launch share, and TreeFocus tells whether it came
 * from the tree or the battery. CardRefreshOn, RsltRefreshOn, suppress_ and loadingCard_ hold
 * these reactions back while code itself moves cursors or fills widgets, so they have to be
 * restored afterwards.
 */
#include "UnitTest.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "BatteryBits.h"
#include "ResultsInfo.h"
#include "ShellIcons.h"
#include "ShellTables.h"
#include "TestLauncher.h"
#include "TestStatus.h"
#include "TestTree.h"
#include "UnitAbout.h"
#include "UnitInfo.h"
#include "UnitInitNet.h"
#include "UnitMon.h"
#include "UnitWP.h"
#include "UnitEditPro.h"
#include "UnitExpo.h"
#include "UnitFileOp.h"
#include "UnitImport.h"
#include "UnitRep.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/CardRows.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/windows/UnitFilter0.h"
#include "help/Help.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace shell {

using UnitC0mm0n::named;

// ---- small widgets -----------------------------------------------------------------------------

// A widget that reports clicks (labels and panels that act as buttons).
template <class Base>
class Clickable : public Base {
public:
    using Base::Base;
    // May stay empty; a press then does just what Base does with it.
    std::function<void()> onClick;

protected:
    void mousePressEvent(QMouseEvent* e) override {
        // The handler runs before Base sees the press, and Base still uses this object afterwards,
        // so a handler must not delete the widget it is attached to.
        if (e->button() == Qt::LeftButton && onClick) onClick();
        Base::mousePressEvent(e);
    }
};

class ClickLabel : public Clickable<QLabel> {
public:
    using Clickable::Clickable;
};

using ClickFrame = Clickable<QFrame>;

// Asks for the picture in the widget's present size on each paint, so the start animation shrinks
// the picture simply by changing the geometry.
class StartImage : public Clickable<QWidget> {
public:
    using Clickable::Clickable;

protected:
    void paintEvent(QPaintEvent*) override {
        // The last animation step leaves a width of 136 - 8 * 17 = 0 and a height of 124 - 2 * 62
        // = 0, for which no picture is requested.
        if (width() <= 0 || height() <= 0) return;
        QPainter p(this);
        p.drawPixmap(0, 0, startPicture(size()));
    }
};

namespace {

const QString kNoSbj = QStringLiteral("NoSbj");
const QString kFIO = QStringLiteral("FIO");
const QString kSex = QStringLiteral("Sex");
const QString kBDay = QStringLiteral("BDay");
const QString kNote = QStringLiteral("Note");
constexpr int kNoteEditorLength = 85;  // the card's note editor takes less than the field holds
const QString kTest = QStringLiteral("Test");
const QString kNoT = QStringLiteral("NoT");
const QString kMale = QStringLiteral("м");
const QString kFemale = QStringLiteral("ж");

// The start image and its place on the start panel; the animation shrinks it from there.
constexpr int kImageLeft = 314, kImageTop = 48, kImageWidth = 136, kImageHeight = 124;
// Each step takes 4 pixels off the left and the right, so after 17 steps the whole width of 136 is
// used up. A change of the image width needs a matching change here.
constexpr int kAnimationSteps = 17;

// Groups 1..6 of a card keep their values in these value tables.
constexpr std::array<int, 6> kProGroupTable = {3, 4, 5, 6, 1, 2};

// The button is created without a parent. The caller has to put it into a layout or call
// setParent, as is done for BitBtn3, so that some widget owns and deletes it.
QToolButton* toolButton(const QString& name, const QString& caption, QStyle::StandardPixmap icon) {
    auto* b = named(new QToolButton, name, caption);
    b->setToolTip(caption);
    b->setIcon(QApplication::style()->standardIcon(icon));
    b->setAutoRaise(true);
    return b;
}

QToolButton* helpButton(const QString& name) {
    auto* b = toolButton(name, QStringLiteral("Помощь"), QStyle::SP_DialogHelpButton);
    return b;
}

// A light panel on the black main panel; its own palette, so that its texts do not inherit
// the black of the main panel.
QFrame* panel(const QString& name) {
    auto* f = new QFrame;
    f->setObjectName(name);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Window, QColor(0xDC, 0xE6, 0xF0));
    f->setPalette(pal);
    return f;
}

QLabel* title(const QString& text) {
    auto* l = new QLabel(text);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

const TestCatalog::Row& testRow(int noTest) { return TestCatalog::row(noTest); }

// A bare widget holding a column of a panel.
QVBoxLayout* column(QWidget*& holder, const QString& name) {
    // The caller's member is overwritten with the new widget. It has no parent yet, so the caller
    // must add it to a layout of its panel; until then nothing owns it.
    holder = new QWidget;
    holder->setObjectName(name);
    auto* v = new QVBoxLayout(holder);
    v->setContentsMargins(0, 0, 0, 0);
    return v;
}

}  // namespace

// ---- construction -------------------------------------------------------------------------------

TFormTest::TFormTest(const QString& rootDir, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FormTest"));
    setWindowTitle(QStringLiteral("Кварион"));
    setAccessibleName(windowTitle());
    // Closed through its own close image or the menu only.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    CurNoTest = 0;
    RsltRefreshOn = false;
    // BatteryBits, InBattery and BatteryTests describe the same battery. appendToBattery changes
    // all three together, while RebuildBatteryList takes the bits as the truth and derives the
    // other two from them.
    BatteryBits = QByteArray(16, char(1));
    UnitC0mm0n::HelpOpened = false;
    // Made absolute before the current directory changes below, because a relative path would
    // point somewhere else afterwards.
    RootDir = QDir(rootDir).absolutePath();
    QDir::setCurrent(RootDir);
    TestDir = RootDir + QStringLiteral("/Fraskel/");

    db_ = db::Database::openAlias(RootDir);
    // The tables must exist before the panels are built: boundGrid ties its models to tblSbj and
    // tblRslt, and buildCard fills its lists from the value tables.
    openTables();

    auto* central = new QWidget;
    central->setObjectName(QStringLiteral("Pnl000"));
    central->setAutoFillBackground(true);
    QPalette pal = central->palette();
    pal.setColor(QPalette::Window, Qt::black);
    central->setPalette(pal);
    auto* grid = new QGridLayout(central);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setSpacing(6);
    // The card index and the tests panel span both rows; the card and the results share the middle
    // column, where the results take the spare height.
    grid->addWidget(buildCardIndex(), 0, 0, 2, 1);
    grid->addWidget(buildCard(), 0, 1);
    grid->addWidget(buildResults(), 1, 1);
    grid->addWidget(buildTests(), 0, 2, 2, 1);
    grid->setColumnStretch(0, 3);
    grid->setColumnStretch(1, 3);
    grid->setRowStretch(1, 1);
    setCentralWidget(central);
    // The menus come before the first call of readAttributeCaptions, which writes the captions
    // into the actions of the attribute menu as well as onto the card.
    buildMenus();

    // The launcher reaches the run flag in TblTestRun through the first two callbacks, one to set
    // it and one to read it; the other two stay empty. Its finished signal leads to
    // onProgramFinished, which undoes what StartTestProgram did to the window.
    launcher_ = new TestLauncher(
        {[this](bool run) { return SetRunFlag(*TblTestRun, run); },
         [this] { return ReadRunFlag(*TblTestRun); }, {}, {}},
        this);
    launcher_->setObjectName(QStringLiteral("Timer1"));
    connect(launcher_, &TestLauncher::finished, this, [this] { onProgramFinished(); });
    // One tick is one animation step, so the 17 steps take at least 170 ms before the launch.
    Timer2.setInterval(10);
    connect(&Timer2, &QTimer::timeout, this, [this] { RunStartAnimation(); });

    // The card side follows the subject table; the results panel follows the result table.
    connect(tblSbj, &db::Table::afterScroll, this, [this] {
        // The card is loaded first because SubjectChanged can reach AutoSelectTest, whose closing
        // message takes the subject's name and sex from the card's widgets. In the other order it
        // would speak of the previous subject.
        loadCard();
        SubjectChanged();
    });
    connect(tblRslt, &db::Table::afterScroll, this, [this] {
        if (RsltRefreshOn && !suppress_) ShowTestResults();
    });

    btnInfo->setEnabled(false);
    lblClickHere->hide();
    mnUndoFilter->setEnabled(false);
    BtnUndoFilter->setEnabled(false);
    UnitC0mm0n::FltState.DateFrom = UnitC0mm0n::FltState.DateTo = QDate::currentDate();
    ShowTestDescription(0);

    tblSbj->first();
    loadCard();
    RefreshAllStatusIcons();
    readAttributeCaptions();
    // From here on SubjectChanged refreshes the count, the icons and the battery by itself. The
    // icons had to be set by hand above, since the battery items filled in below copy theirs from
    // the tree.
    CardRefreshOn = true;
    lblSbjCount->setText(QString::number(tblSbj->recordCount()));
    AutoSelectTest();
    // The window starts with a battery that holds every test of the catalogue.
    FillBatteryWithAllTests();

    resize(sizeHint().expandedTo(QSize(1180, 720)));
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // A run flag left set by an earlier session must not be taken for a running test.
    SetRunFlag(*TblTestRun, false);
    netOptions = ReadNetOptions(*TblInit);
}

TFormTest::~TFormTest() = default;

// Creates the tables as children of the window, which deletes them with itself. The subjects, the
// six value tables and the attribute names are opened here; the test descriptions wait for
// ShowTestDescription and the results for OpenTestResults, because the result table depends on the
// chosen test.
void TFormTest::openTables() {
    auto table = [this](const QString& name, const QString& objectName) {
        auto* t = new db::Table(db_, name, this);
        t->setObjectName(objectName);
        return t;
    };
    tblSbj = table(QStringLiteral("tblSubjects"), QStringLiteral("tblSbj"));
    tblSbj->open();
    for (int k = 0; k < 6; ++k) {
        // The card's group number and the table's number differ: group 1 (k = 0) reads ProGroup3
        // and is called tblDPS01, while group 5 (k = 4) reads ProGroup1. Code that works by group
        // must go through this mapping.
        tblDPS[k] = table(QStringLiteral("ProGroup%1").arg(kProGroupTable[k]),
                          QStringLiteral("tblDPS0%1").arg(k + 1));
        tblDPS[k]->open();
    }
    tblName = table(QStringLiteral("DPSName"), QStringLiteral("tblName"));
    tblName->open();
    tblTestDescr = table(QStringLiteral("OOstrel"), QStringLiteral("tblTestDescr"));
    TblTestRun = table(QStringLiteral("tblRun"), QStringLiteral("TblTestRun"));
    TblInit = table(QStringLiteral("tblInit"), QStringLiteral("TblInit"));
    // The result table of the chosen test, always the current subject's detail.
    tblRslt = table(QString(), QStringLiteral("tblRslt"));
    // Links NoSbj of the current card to NoSubject of the result rows, so the results follow the
    // subject cursor. The table has no name yet; OpenTestResults supplies it with the chosen test.
    tblRslt->setMasterLink(tblSbj, {kNoSbj}, {QStringLiteral("NoSubject")});
}

// Lays out the left panel: a head with the subject count, the tool buttons, the grid bound to
// tblSbj and the search line. The handlers act on the table rather than on the grid, and the grid
// then follows the table's cursor.
QWidget* TFormTest::buildCardIndex() {
    auto* PnlDb = panel(QStringLiteral("PnlDb"));
    auto* v = new QVBoxLayout(PnlDb);

    auto* head = new QHBoxLayout;
    head->addWidget(title(QStringLiteral("  Картотека")));
    lblSbjCount = named(new QLabel, QStringLiteral("lblSbjCount"), QStringLiteral("Число испытуемых"));
    head->addWidget(lblSbjCount);
    head->addStretch();
    ImageClose = toolButton(QStringLiteral("ImageClose"), QStringLiteral("Выход"),
                            QStyle::SP_TitleBarCloseButton);
    connect(ImageClose, &QToolButton::clicked, this, &QWidget::close);
    head->addWidget(ImageClose);
    v->addLayout(head);

    auto* tools = new QHBoxLayout;
    btnNew = toolButton(QStringLiteral("btnNew"), QStringLiteral("Вставить в картотеку"),
                        QStyle::SP_FileIcon);
    DBNavigator1 = toolButton(QStringLiteral("DBNavigator1"), QStringLiteral("Записать"),
                              QStyle::SP_DialogSaveButton);
    BtnDel = toolButton(QStringLiteral("BtnDel"), QStringLiteral("Удалить из картотеки"),
                        QStyle::SP_TrashIcon);
    btnFilter = toolButton(QStringLiteral("btnFilter"), QStringLiteral("Фильтрация"),
                           QStyle::SP_FileDialogContentsView);
    BtnUndoFilter = toolButton(QStringLiteral("BtnUndoFilter"),
                               QStringLiteral("Отменить фильтрацию"), QStyle::SP_DialogResetButton);
    btnHelpK = helpButton(QStringLiteral("btnHelpK"));
    for (QToolButton* b : {btnNew, DBNavigator1, BtnDel, btnFilter, BtnUndoFilter}) tools->addWidget(b);
    tools->addStretch();
    tools->addWidget(btnHelpK);
    v->addLayout(tools);
    connect(btnNew, &QToolButton::clicked, this, &TFormTest::newSubject);
    connect(DBNavigator1, &QToolButton::clicked, this, &TFormTest::PostCardEdits);
    connect(BtnDel, &QToolButton::clicked, this, &TFormTest::deleteSubject);
    connect(btnFilter, &QToolButton::clicked, this, &TFormTest::filterSubjects);
    connect(BtnUndoFilter, &QToolButton::clicked, this, &TFormTest::UndoSubjectFilter);
    connect(btnHelpK, &QToolButton::clicked, this, [this] { showHelp(7); });

    DBGridSbj = boundGrid(QStringLiteral("DBGridSbj"), tblSbj, sbjModel,
                          {kFIO, QStringLiteral("Фамилия Имя Отчество")});
    DBGridSbj->verticalHeader()->setDefaultSectionSize(DBGridSbj->fontMetrics().height() + 6);
    DBGridSbj->setContextMenuPolicy(Qt::CustomContextMenu);
    // PoUpMenu2 is created later, in buildMenus. That works because the handler reads the member
    // when the menu is requested and not when the connection is made.
    connect(DBGridSbj, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PoUpMenu2->popup(DBGridSbj->viewport()->mapToGlobal(pos)); });
    // The grid is hidden while a test runs; its room stays, so that the panel's title and tools
    // keep their places instead of sliding to its middle.
    QSizePolicy gridPolicy = DBGridSbj->sizePolicy();
    gridPolicy.setRetainSizeWhenHidden(true);
    DBGridSbj->setSizePolicy(gridPolicy);
    v->addWidget(DBGridSbj, 1);

    auto* find = new QHBoxLayout;
    find->addWidget(new QLabel(QStringLiteral("Найти")));
    EditFind = named(new QLineEdit, QStringLiteral("EditFind"), QStringLiteral("Найти"));
    // The search runs on each change of the text, so the cursor, and the card with it, moves while
    // the name is still being typed.
    connect(EditFind, &QLineEdit::textChanged, this, &TFormTest::findSubject);
    find->addWidget(EditFind);
    v->addLayout(find);
    return PnlDb;
}

// Builds the editors of the current card. None of them is bound to the table: loadCard fills them,
// and their change signals go through setCardField into the table's pending edit, which
// PostCardEdits checks and stores. A new editor needs a part in both directions.
QWidget* TFormTest::buildCard() {
    auto* PanelSBJ = panel(QStringLiteral("PanelSBJ"));
    auto* g = new QGridLayout(PanelSBJ);
    int row = 0;

    auto* head = new QHBoxLayout;
    head->addWidget(title(QStringLiteral("  Испытуемый  №")));
    DBEdit2 = named(new QLineEdit, QStringLiteral("DBEdit2"), QStringLiteral("Испытуемый  №"));
    // The number is the key that every result row refers to: shown, not edited.
    DBEdit2->setReadOnly(true);
    DBEdit2->setMaxLength(6);
    DBEdit2->setMaximumWidth(90);
    head->addWidget(DBEdit2);
    head->addStretch();
    btnhlp1 = helpButton(QStringLiteral("btnhlp1"));
    connect(btnhlp1, &QToolButton::clicked, this, [this] { showHelp(5); });
    head->addWidget(btnhlp1);
    g->addLayout(head, row++, 0, 1, 4);

    DBEditNnM = named(new QLineEdit, QStringLiteral("DBEditNnM"), QStringLiteral("ФИО"));
    g->addWidget(DBEditNnM, row++, 0, 1, 4);
    // Any change but the card's own loading goes into the card: typed, pasted, or set by an
    // on-screen keyboard through the accessibility interface (which sends no textEdited).
    connect(DBEditNnM, &QLineEdit::textChanged, this,
            [this](const QString& text) { setCardField(kFIO, text); });

    g->addWidget(new QLabel(QStringLiteral("Дата рождения")), row, 0);
    EditBDay = named(new UnitC0mm0n::DateField(nullptr, true), QStringLiteral("EditBDay"),
                     QStringLiteral("Дата рождения"));
    EditBDay->setFixedWidth(EditBDay->fontMetrics().horizontalAdvance(QStringLiteral("00.00.00000")) + 40);
    g->addWidget(EditBDay, row, 1);
    // A whole, possible date goes into the card as typed; anything else is refused on posting.
    connect(EditBDay, &QLineEdit::textChanged, this, [this](const QString& typed) {
        // Text that loadCard puts in must not come back as an edit; otherwise merely moving
        // through the card index would put the table into edit state.
        if (loadingCard_) return;
        // When the check passes without giving a date, d stays invalid and a null is stored. When
        // the text is refused, the old value is written back, which still puts the table into edit
        // state, so that PostCardEdits runs its check on the typed text.
        QDate d;
        if (UnitC0mm0n::birthDateProblem(typed, QDate::currentDate(), &d).isEmpty())
            setCardField(kBDay, d.isValid() ? QVariant(d) : QVariant());
        else if (tblSbj->isOpen() && !tblSbj->isEmpty())
            setCardField(kBDay, tblSbj->value(kBDay));  // the edit is pending: checked on posting
    });
    connect(EditBDay, &UnitC0mm0n::DateField::datePicked, this,
            [this](const QDate& d) { setCardField(kBDay, d); });

    auto* EditSex = named(new QGroupBox(QStringLiteral(" Пол ")), QStringLiteral("EditSex"),
                          QStringLiteral(" Пол "));
    auto* sexLayout = new QHBoxLayout(EditSex);
    sexMale = named(new QRadioButton(kMale), QStringLiteral("EditSexM"), kMale);
    sexFemale = named(new QRadioButton(kFemale), QStringLiteral("EditSexF"), kFemale);
    sexLayout->addWidget(sexMale);
    sexLayout->addWidget(sexFemale);
    g->addWidget(EditSex, row++, 2, 1, 2);
    for (QRadioButton* b : {sexMale, sexFemale})
        connect(b, &QRadioButton::toggled, this, [this, b](bool on) {
            // Switching the sex toggles both buttons, one off and one on; the signal of the button
            // that went on is the one that writes the value.
            if (on && !loadingCard_) setCardField(kSex, b == sexMale ? kMale : kFemale);
        });

    g->addWidget(new QLabel(QStringLiteral("Комментарий")), row++, 0, 1, 4);
    DBEditNote = named(new QLineEdit, QStringLiteral("DBEditNote"), QStringLiteral("Комментарий"));
    g->addWidget(DBEditNote, row++, 0, 1, 4);
    connect(DBEditNote, &QLineEdit::textChanged, this,
            [this](const QString& text) { setCardField(kNote, text); });

    for (int k = 0; k < 6; ++k) {
        // Two groups stand side by side, each with its label above its list. For k = 3 this gives
        // r = row + 2 and c = 2, so the label sits in the second pair of rows on the right and the
        // list one row below it.
        const int r = row + (k / 2) * 2, c = (k % 2) * 2;
        lblPro[k] = named(new ClickLabel, QStringLiteral("lblPro0%1").arg(k + 1), QString());
        lblPro[k]->onClick = [this, k] { editAttribute(k + 1); };
        g->addWidget(lblPro[k], r, c, 1, 2);
        comboBox[k] = named(new QComboBox, QStringLiteral("comboBox0%1").arg(k + 1), QString());
        g->addWidget(comboBox[k], r + 1, c, 1, 2);
        // The activated signal comes from a choice by the user and not from setCurrentIndex, so
        // loadCard can set the lists without starting an edit.
        connect(comboBox[k], &QComboBox::activated, this, [this, k](int index) {
            setCardField(QStringLiteral("Group%1").arg(k + 1), comboBox[k]->itemData(index));
        });
    }
    // Three pairs of groups use two grid rows each.
    row += 6;
    fillAttributeLists();

    auto* nav = new QHBoxLayout;
    nav->addStretch();
    navPrior = toolButton(QStringLiteral("DBNavigator2Prior"), QStringLiteral("Предыдущая запись"),
                          QStyle::SP_ArrowUp);
    navNext = toolButton(QStringLiteral("DBNavigator2Next"), QStringLiteral("Следующая запись"),
                         QStyle::SP_ArrowDown);
    navPost = toolButton(QStringLiteral("DBNavigator2Post"), QStringLiteral("Записать"),
                         QStyle::SP_DialogApplyButton);
    for (QToolButton* b : {navPrior, navNext, navPost}) nav->addWidget(b);
    g->addLayout(nav, row++, 0, 1, 4);
    // Wraps a table move so that a database error is shown as a message. An exception must not
    // leave a slot, because Qt's event loop does not carry it on to a caller. The function is
    // captured by value and so lives as long as the connection.
    auto guarded = [this](auto fn) {
        return [this, fn] {
            try {
                fn();
            } catch (const db::Error& e) {
                reportDbError(e);
            }
        };
    };
    connect(navPrior, &QToolButton::clicked, this, guarded([this] { tblSbj->prior(); }));
    connect(navNext, &QToolButton::clicked, this, guarded([this] { tblSbj->next(); }));
    connect(navPost, &QToolButton::clicked, this, &TFormTest::PostCardEdits);
    g->setRowStretch(row, 1);
    return PanelSBJ;
}

// Builds the test tree, the battery list with the arrows between them, the start panel and the
// floating description. Choices in either list end in CurNoTest, and the start image launches
// whatever test that is.
QWidget* TFormTest::buildTests() {
    Panel2 = panel(QStringLiteral("Panel2"));
    auto* v = new QVBoxLayout(Panel2);
    auto* lists = new QHBoxLayout;

    auto* tv = column(pnlTest, QStringLiteral("pnlTest"));
    tv->addLayout(headerRow(QStringLiteral("Тесты"), btnHlpT, QStringLiteral("btnHlpT"), 8));
    TestTree = named(new QTreeWidget, QStringLiteral("TestTree"), QStringLiteral("Тесты"));
    TestTree->setHeaderHidden(true);
    TestTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    TestTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QTreeWidgetItem* group = nullptr;
    for (const TreeNode& node : testTreeNodes()) {
        QTreeWidgetItem* item;
        // A node without a test number opens a group, and the tests after it become its children,
        // so the node list has to begin with a group. Items are appended to treeNodes in the same
        // order, which is what lets nodeOfTest serve as an index into it.
        if (node.test == 0) {
            group = new QTreeWidgetItem(TestTree, {node.caption});
            group->setIcon(0, treeIcon(node.groupImage));
            item = group;
        } else {
            item = new QTreeWidgetItem(group, {testRow(node.test).displayName});
            // The test number is kept under UserRole; RefreshStatusIcon puts the icon number under
            // UserRole + 1. Group nodes have no number, so reading it from them gives 0.
            item->setData(0, Qt::UserRole, node.test);
        }
        treeNodes.append(item);
    }
    TestTree->expandAll();
    TestTree->setMinimumWidth(230);
    auto scheduleChoice = [this] {
        // One click can raise both signals connected below. The first one books a call and the
        // second finds treeChoicePending_ set, so chooseTestInTree runs once. The zero timer lets
        // it run after the tree has finished handling the click, when the selection is settled.
        if (selectingProgrammatically_ || treeChoicePending_) return;
        treeChoicePending_ = true;
        QTimer::singleShot(0, this, [this] {
            treeChoicePending_ = false;
            chooseTestInTree();
        });
    };
    connect(TestTree, &QTreeWidget::itemSelectionChanged, this, scheduleChoice);
    // A click on the item that is already selected changes no selection, so this signal is needed
    // to choose it again, for instance after the battery was in use.
    connect(TestTree, &QTreeWidget::itemClicked, this, scheduleChoice);
    tv->addWidget(TestTree, 1);
    lists->addWidget(pnlTest, 3);

    auto* arrows = new QVBoxLayout;
    arrows->addStretch();
    btnRght = toolButton(QStringLiteral("btnRght"), QStringLiteral("Добавить в батарею"),
                         QStyle::SP_ArrowRight);
    btnLft = toolButton(QStringLiteral("btnLft"), QStringLiteral("Убрать из батареи"),
                        QStyle::SP_ArrowLeft);
    arrows->addWidget(btnRght);
    arrows->addWidget(btnLft);
    arrows->addStretch();
    lists->addLayout(arrows);
    connect(btnRght, &QToolButton::clicked, this, &TFormTest::addSelectedToBattery);
    connect(btnLft, &QToolButton::clicked, this, [this] {
        RemoveFromBattery(false);
        AutoSelectTest();
    });

    auto* bv = column(PnlBat, QStringLiteral("PnlBat"));
    bv->addLayout(headerRow(QStringLiteral("Батарея тестов"), btnHlpB, QStringLiteral("btnHlpB"), 9));
    lblBatNm = named(new QLabel, QStringLiteral("lblBatNm"), QStringLiteral("Название батареи"));
    bv->addWidget(lblBatNm);
    BatListView = named(new QListWidget, QStringLiteral("BatListView"),
                        QStringLiteral("Батарея тестов"));
    BatListView->setSelectionMode(QAbstractItemView::SingleSelection);
    BatListView->setMinimumWidth(190);
    // The selection, not the current row: focus alone moves the current row to the first item.
    connect(BatListView, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing the selection also raises this signal, and with nothing selected there is no
        // choice to take over.
        const QList<QListWidgetItem*> selected = BatListView->selectedItems();
        if (!selectingProgrammatically_ && !selected.isEmpty())
            chooseBatteryItem(BatListView->row(selected.first()));
    });
    // A double click launches straight away, without the start animation.
    connect(BatListView, &QListWidget::itemDoubleClicked, this, [this] { LaunchChosenTest(); });
    bv->addWidget(BatListView, 1);
    lists->addWidget(PnlBat, 2);
    v->addLayout(lists, 1);

    // The start panel keeps fixed places: the start animation moves the image within it.
    startPanel = new QFrame;
    startPanel->setObjectName(QStringLiteral("pnlStart"));
    // Leaves 14 pixels right of and below the image: 314 + 136 + 14 = 464 wide and 48 + 124 + 14 =
    // 186 high.
    startPanel->setFixedSize(kImageLeft + kImageWidth + 14, kImageTop + kImageHeight + 14);
    auto* startTitle = title(QStringLiteral(" Запустить тест "));
    startTitle->setParent(startPanel);
    startTitle->move(8, 8);
    CBoxFindTest = named(new QCheckBox(QStringLiteral("Автопоиск теста"), startPanel),
                         QStringLiteral("CBoxFindTest"), QStringLiteral("Автопоиск теста"));
    CBoxFindTest->move(16, 60);
    // Switching the search on looks for an open test at once. Switching it off gives the keyboard
    // back to the list that the current test came from, or to the battery if it has items.
    connect(CBoxFindTest, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            AutoSelectTest();
        } else if (TreeFocus && CurNoTest > 0) {
            TestTree->setFocus();
        } else if (BatListView->count() > 0) {
            BatListView->setFocus();
        }
    });
    btnInfo = named(new QPushButton(QStringLiteral("Информация"), startPanel),
                    QStringLiteral("btnInfo"), QStringLiteral("Информация"));
    btnInfo->move(16, 100);
    connect(btnInfo, &QPushButton::clicked, this, [this] {
        // The description covers the list that is not in use: position 2 lies on the battery's
        // side and leaves the tree readable, position 1 covers the tree. The focus returns to the
        // list in use, so the arrow keys go on choosing tests.
        if (TreeFocus) {
            ShowTestDescription(2);
            TestTree->setFocus();
        } else {
            ShowTestDescription(1);
            BatListView->setFocus();
        }
    });
    BitBtn3 = helpButton(QStringLiteral("BitBtn3"));
    BitBtn3->setParent(startPanel);
    BitBtn3->move(16, 140);
    connect(BitBtn3, &QToolButton::clicked, this, [this] { showHelp(10); });

    pnlExeTest = named(new StartImage(startPanel), QStringLiteral("pnlExeTest"),
                       QStringLiteral("Запустить тест"));
    pnlExeTest->setGeometry(kImageLeft, kImageTop, kImageWidth, kImageHeight);
    pnlExeTest->onClick = [this] { startImageClicked(); };
    lblStart = named(new ClickLabel(QStringLiteral(" Выберите тест "), startPanel),
                     QStringLiteral("lblStart"), QStringLiteral("Запустить тест"));
    QPalette lp = lblStart->palette();
    lp.setColor(QPalette::WindowText, QColor(0x00, 0xFF, 0xFF));  // aqua
    lblStart->setPalette(lp);
    lblStart->onClick = [this] { startImageClicked(); };
    lblClickHere = named(new ClickLabel(QStringLiteral("Щелкните здесь"), startPanel),
                         QStringLiteral("lblClickHere"), QStringLiteral("Щелкните здесь"));
    lblClickHere->setPalette(lp);
    lblClickHere->onClick = [this] { startImageClicked(); };
    lblClickHere->adjustSize();
    // Centres the text across the image and keeps it 10 pixels above the image's lower edge. It is
    // placed once, since its text does not change.
    lblClickHere->move(kImageLeft + (kImageWidth - lblClickHere->width()) / 2,
                       kImageTop + kImageHeight - lblClickHere->height() - 10);
    // Places the caption over the image. With no test chosen yet it keeps the request to choose
    // one.
    ShowStartCaption();
    v->addWidget(startPanel, 0, Qt::AlignHCenter);

    // The description panel floats over the tests panel; a click on it hides it.
    PnlTDescr = new ClickFrame(Panel2);
    // The member has a plainer type than the object, so the cast is needed to reach onClick. It
    // holds because the object was created as a ClickFrame just above.
    static_cast<ClickFrame*>(PnlTDescr)->onClick = [this] { hideDescription(); };
    PnlTDescr->setObjectName(QStringLiteral("PnlTDescr"));
    PnlTDescr->setFrameShape(QFrame::Box);
    PnlTDescr->setAutoFillBackground(true);
    QPalette dp = PnlTDescr->palette();
    dp.setColor(QPalette::Window, dp.color(QPalette::ToolTipBase));
    dp.setColor(QPalette::Base, dp.color(QPalette::ToolTipBase));
    PnlTDescr->setPalette(dp);
    auto* dv = new QVBoxLayout(PnlTDescr);
    pnlFullNm = named(new QPushButton, QStringLiteral("pnlFullNm"), QStringLiteral("Описание теста"));
    pnlFullNm->setFlat(true);
    EditTDescr = named(new QTextEdit, QStringLiteral("EditTDescr"), QStringLiteral("Описание теста"));
    EditTDescr->setReadOnly(true);
    dv->addWidget(pnlFullNm);
    dv->addWidget(EditTDescr, 1);
    // The button handles a press on itself, so the frame's own click handler does not see it and
    // the button needs its own connection.
    connect(pnlFullNm, &QPushButton::clicked, this, &TFormTest::hideDescription);
    PnlTDescr->hide();
    return Panel2;
}

// Builds the results panel: labels that ShowTestResults fills, and a grid with the dates of the
// current subject's rows. The grid is bound to tblRslt before that table has a name, and shows
// rows once OpenTestResults has opened it for a test.
QWidget* TFormTest::buildResults() {
    auto* pnlRslt = panel(QStringLiteral("pnlRslt"));
    auto* v = new QVBoxLayout(pnlRslt);
    v->addLayout(headerRow(QStringLiteral("         Результаты"), BitBtn2, QStringLiteral("BitBtn2"), 6));

    auto* body = new QHBoxLayout;
    auto* labels = new QVBoxLayout;
    lblTblRslt = named(new QLabel(resultsCaption({})), QStringLiteral("lblTblRslt"),
                       QStringLiteral("Таблица результатов"));
    lblTestInfo = named(new QLabel, QStringLiteral("lblTestInfo"), QStringLiteral("Результаты теста"));
    QFont f = lblTestInfo->font();
    f.setBold(true);
    lblTestInfo->setFont(f);
    labels->addWidget(lblTblRslt);
    labels->addWidget(lblTestInfo);
    labels->addStretch();
    pnlBegin = named(new QPushButton(QStringLiteral("С чего начать ?")), QStringLiteral("pnlBegin"),
                     QStringLiteral("С чего начать ?"));
    connect(pnlBegin, &QPushButton::clicked, this, [this] { showHelp(2); });
    labels->addWidget(pnlBegin);
    body->addLayout(labels, 1);

    DBGridDate = boundGrid(QStringLiteral("DBGridDate"), tblRslt, rsltModel,
                           {QStringLiteral("Date"), QStringLiteral("      Дата")});
    DBGridDate->setMinimumWidth(130);
    DBGridDate->setMaximumWidth(170);
    body->addWidget(DBGridDate);
    v->addLayout(body, 1);
    return pnlRslt;
}

// Makes a read-only grid with one column over a table and ties the grid's current row to the
// table's cursor in both directions. The model is also handed back through the reference, so that
// the window keeps it in a member.
QTableView* TFormTest::boundGrid(const QString& name, db::Table* table, db::TableModel*& model,
                                 const db::TableModel::Column& column) {
    auto* grid = named(new QTableView, name, column.caption.trimmed());
    model = new db::TableModel(table, this);
    model->setColumns({column});
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->verticalHeader()->hide();
    // The grid and the table's cursor follow each other.
    db::TableModel* m = model;
    // This connection must come after setModel, which gives the view a new selection model.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, table, m](const QModelIndex& current) {
                // The two sides would otherwise call each other: a table move sets the grid's row,
                // and that would move the table again. Equal rows end the round.
                if (!current.isValid() || current.row() == m->currentRow()) return;
                try {
                    // Record numbers start at 1 and grid rows at 0, so row 0 is record 1.
                    table->setRecNo(current.row() + 1);
                } catch (const db::Error& e) {
                    reportDbError(e);
                }
            });
    auto follow = [grid, m] {
        const int row = m->currentRow();
        // A table without a current row gives a negative number here, and the grid then keeps what
        // it shows.
        if (row >= 0 && grid->currentIndex().row() != row) grid->setCurrentIndex(m->index(row, 0));
    };
    connect(m, &db::TableModel::currentRowChanged, grid, follow);
    // A model reset clears the view's current index without any cursor move, so the row has to be
    // set again from the table.
    connect(m, &QAbstractItemModel::modelReset, grid, follow);
    return grid;
}

// The help button is handed back through the reference, and the context number is copied into its
// handler, so each header opens its own topic.
QHBoxLayout* TFormTest::headerRow(const QString& caption, QToolButton*& help,
                                  const QString& helpName, int context) {
    auto* h = new QHBoxLayout;
    h->addWidget(title(caption));
    h->addStretch();
    help = helpButton(helpName);
    connect(help, &QToolButton::clicked, this, [this, context] { showHelp(context); });
    h->addWidget(help);
    return h;
}

// Builds the menu bar and the grid's context menu. Many entries call the same methods as the tool
// buttons, so a rule about such an action belongs in the method and not here.
void TFormTest::buildMenus() {
    // The slot may be a member of the window or a lambda. Actions get their visible caption as
    // object name, so changing a caption also changes the name by which the action can be found.
    auto item = [this](QMenu* menu, const QString& caption, auto slot) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(caption);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    item(file, QStringLiteral("Экспорт шкал"), &TFormTest::exportScales);
    item(file, QStringLiteral("Список испытуемых"), &TFormTest::showSubjectList);
    file->addSeparator();
    item(file, QStringLiteral("Выход"), &QWidget::close)->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));

    QMenu* test = menuBar()->addMenu(QStringLiteral("Тест"));
    for (int n : testMenuOrder()) {
        const TestCatalog::Row& r = testRow(n);
        QAction* a = test->addAction(familyIcon(testMenuIcon(r.familyIndex)), r.displayName);
        a->setObjectName(QStringLiteral("mnTest0%1").arg(mnTest.size() + 1));
        // The test number is copied into the handler. The place in the menu is not enough, because
        // testMenuOrder decides which test stands where.
        connect(a, &QAction::triggered, this, [this, n] { chooseTestFromMenu(n); });
        mnTest.append(a);
    }

    QMenu* battery = menuBar()->addMenu(QStringLiteral("Батарея тестов"));
    item(battery, QStringLiteral("Очистить"), &TFormTest::clearBattery);
    item(battery, QStringLiteral("Открыть"), [this] { openBattery(0); });
    item(battery, QStringLiteral("Сохранить"), [this] { openBattery(1); });
    item(battery, QStringLiteral("Сохранить как..."), [this] { openBattery(2); });
    battery->addSeparator();
    item(battery, QStringLiteral("Проверить состояние теста"), &TFormTest::checkTestState);

    QMenu* cards = menuBar()->addMenu(QStringLiteral("Картотека"));
    QAction* mnNew = item(cards, QStringLiteral("Новый испытуемый"), &TFormTest::newSubject);
    QAction* mnDel = item(cards, QStringLiteral("Удалить испытуемого"), &TFormTest::deleteSubject);
    mnFilter = item(cards, QStringLiteral("Фильтровать"), &TFormTest::filterSubjects);
    mnUndoFilter = item(cards, QStringLiteral("Отменить фильтр"), &TFormTest::UndoSubjectFilter);
    QMenu* sort = cards->addMenu(QStringLiteral("Сортировка"));
    item(cards, QStringLiteral("Импорт результатов..."), &TFormTest::importResults);

    PoUpMenu2 = new QMenu(this);
    PoUpMenu2->setObjectName(QStringLiteral("PoUpMenu2"));
    // The context menu shares these two actions with the menu bar, so enabling or disabling one of
    // them affects both places.
    PoUpMenu2->addAction(mnNew);
    PoUpMenu2->addAction(mnDel);
    QMenu* popupSort = PoUpMenu2->addMenu(QStringLiteral("Сортировка "));

    const QString captions[4] = {QStringLiteral("Регистрационный номер"), QStringLiteral("ФИО"),
                                 QStringLiteral("Дата рождения"), QStringLiteral("Пол")};
    // The same four orders stand in two menus. Each menu has its own exclusive group, so that one
    // mark can be set in each; setSortOrder keeps the two marks equal.
    auto* group = new QActionGroup(this);
    auto* popupGroup = new QActionGroup(this);
    for (int i = 0; i < 4; ++i) {
        sortItems[i] = sort->addAction(captions[i]);
        sortPopupItems[i] = popupSort->addAction(i == 0 ? QStringLiteral("Реграционный номер") : captions[i]);
        for (QAction* a : {sortItems[i], sortPopupItems[i]}) {
            a->setCheckable(true);
            a->setObjectName(a->text());
            // The triggered signal comes from the user's choice and not from setChecked, so
            // setSortOrder can set the marks without being called again.
            connect(a, &QAction::triggered, this, [this, i] { setSortOrder(i); });
        }
        group->addAction(sortItems[i]);
        popupGroup->addAction(sortPopupItems[i]);
    }
    sortItems[0]->setChecked(true);
    sortPopupItems[0]->setChecked(true);

    QMenu* attributes = menuBar()->addMenu(QStringLiteral("Редактор признаков"));
    for (int k = 0; k < 6; ++k) {
        mnDPS[k] = attributes->addAction(QString());
        mnDPS[k]->setObjectName(QStringLiteral("mnDPS%1").arg(k + 1));
        // Attributes are numbered from 1 to 6 outside the arrays, so index k becomes k + 1;
        // editAttribute turns it back.
        connect(mnDPS[k], &QAction::triggered, this, [this, k] { editAttribute(k + 1); });
    }

    QMenu* net = menuBar()->addMenu(QStringLiteral("Сеть"));
    item(net, QStringLiteral("Рабочие места..."), &TFormTest::openWorkPlaces);
    item(net, QStringLiteral("Таблица назначений..."), &TFormTest::openAssignmentTable);
    item(net, QStringLiteral("Сетевые опции..."), &TFormTest::openNetOptions);

    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    item(help, QStringLiteral("???"), [this] { showHelp(1); });
    item(help, QStringLiteral("С чего начать"), [this] { showHelp(2); });
    item(help, QStringLiteral("Руководство пользователя"), [this] {
        QDir::setCurrent(RootDir);
        help::openManualPdf(this, RootDir, QStringLiteral("Kvarin"));
    });
    help->addSeparator();
    item(help, QStringLiteral("О программе..."), &TFormTest::showAbout);

    for (QAction* menuAction : menuBar()->actions()) menuAction->setObjectName(menuAction->text());
}

// ---- card --------------------------------------------------------------------------------------

void TFormTest::readAttributeCaptions() {
    QStringList captions;
    try {
        // The six captions stand side by side in the first record, as fld1 to fld6.
        tblName->first();
        for (int k = 1; k <= 6; ++k) captions << tblName->asString(QStringLiteral("fld%1").arg(k));
    } catch (const db::Error&) {
        // Captions already read are dropped too. The list then has exactly six entries again,
        // which the loop below relies on when it indexes them.
        captions = QStringList(6, QString());
    }
    for (int k = 0; k < 6; ++k) {
        mnDPS[k]->setText(captions[k]);
        lblPro[k]->setText(captions[k]);
        lblPro[k]->setAccessibleName(captions[k]);
        comboBox[k]->setAccessibleName(captions[k]);
    }
}

// Rebuilds the six lists from the value tables, with the text to show and its number as item data.
// loadCard finds a card's value by that number, so the order of the items does not matter.
// Clearing a list also drops the value shown in it.
void TFormTest::fillAttributeLists() {
    for (int k = 0; k < 6; ++k) {
        comboBox[k]->clear();
        try {
            tblDPS[k]->forEach({QStringLiteral("NoPro"), QStringLiteral("Prof")},
                               [&](const QVariantList& r) {
                                   comboBox[k]->addItem(r[1].toString(), r[0].toInt());
                                   return true;
                               });
        } catch (const db::Error&) {
            // An unreadable value table leaves its list empty.
        }
    }
}

// Copies the current record into the card's widgets, or empties them when the table is closed or
// has no record. loadingCard_ is set for the whole pass, because setting a text raises the same
// signals as typing and would otherwise open an edit on the record.
void TFormTest::loadCard() {
    loadingCard_ = true;
    const bool has = tblSbj->isOpen() && !tblSbj->isEmpty();
    DBEdit2->setText(has ? QString::number(tblSbj->asInt(kNoSbj)) : QString());
    DBEditNnM->setText(has ? tblSbj->asString(kFIO) : QString());
    const QDate bday = has ? tblSbj->asDate(kBDay) : QDate();
    EditBDay->setDate(bday);
    const QString sex = has ? tblSbj->asString(kSex) : QString();
    // Neither button is checked for a card without a sex.
    for (QRadioButton* b : {sexMale, sexFemale}) b->setAutoExclusive(false);
    // An exclusive button refuses to be unchecked while it is the checked one, so without lifting
    // the rule a card without a sex would keep the mark of the card before it.
    sexMale->setChecked(sex == kMale);
    sexFemale->setChecked(sex == kFemale);
    for (QRadioButton* b : {sexMale, sexFemale}) b->setAutoExclusive(true);
    DBEditNote->setText(has ? tblSbj->asString(kNote) : QString());
    for (int k = 0; k < 6; ++k) {
        const QVariant v = has ? tblSbj->value(QStringLiteral("Group%1").arg(k + 1)) : QVariant();
        // Index -1 shows an empty list. It stands for a null value, and findData also gives it for
        // a number that the list does not hold.
        comboBox[k]->setCurrentIndex(v.isNull() ? -1 : comboBox[k]->findData(v.toInt()));
    }
    loadingCard_ = false;
}

// Puts a changed value into the record's pending edit; nothing is stored until PostCardEdits.
// Changes made by loadCard are ignored, as are changes when there is no record to hold them.
void TFormTest::setCardField(const QString& field, const QVariant& value) {
    if (loadingCard_ || !tblSbj->isOpen() || tblSbj->isEmpty()) return;
    try {
        // The first change opens the edit. Later ones find the table already in edit or insert
        // state and join it, so several fields are stored together.
        if (tblSbj->state() == db::TableState::Browse) tblSbj->edit();
        tblSbj->setValue(field, value);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

// Checks and stores whatever is pending on the card. Call it before work that reads the subjects
// or moves the cursor; with nothing pending it does no harm. It returns no result: a refused or
// failed edit is reported here and cancelled, and the caller goes on with the stored values.
void TFormTest::PostCardEdits() {
    // A name, note or birth date that cannot be stored whole refuses the card's edit with the
    // reason, rather than being cut or left blank.
    if (tblSbj->isOpen() && tblSbj->state() == db::TableState::Edit) {
        // The date is checked as it stands in the editor. A half-typed date never reached the
        // table, so the field there still has its old value and would pass.
        QDate birth;
        for (const QString& problem :
             {UnitC0mm0n::fioProblem(tblSbj->asString(kFIO)),
              UnitC0mm0n::birthDateProblem(EditBDay->text(), QDate::currentDate(), &birth),
              UnitC0mm0n::noteProblem(tblSbj->asString(kNote), kNoteEditorLength)}) {
            if (problem.isEmpty()) continue;
            ui::error(this, problem);
            // Cancelling puts the table back out of edit state, so the storing steps below find
            // nothing to post. Just the first problem is reported, because all the changes are
            // dropped with it.
            tblSbj->cancel();
            loadCard();
            break;
        }
    }
    try {
        // A new birth date brings the ages of the subject's rows with it, in the same
        // transaction: the card and its rows never disagree, and no read has to put them right.
        if (tblSbj->isOpen() && tblSbj->state() == db::TableState::Edit) {
            const int noSbj = tblSbj->asInt(kNoSbj);
            const QDate bday = tblSbj->asDate(kBDay);
            // A second cursor on the same table reads the stored record, while tblSbj already
            // holds the edited values. With 09.03.1985 stored and 10.03.1985 on the card, changed
            // becomes true and the ages are recomputed; after a change of the note alone they are
            // left as they are.
            db::Table stored(db_, tblSbj->tableName());
            stored.open();
            const bool changed = stored.locate(kNoSbj, noSbj) && stored.asDate(kBDay) != bday;
            UnitC0mm0n::InTransaction(*tblSbj, stored, [&] {
                tblSbj->post();
                if (changed) UnitC0mm0n::UpdateSubjectRowAges(db_, noSbj, bday);
            });
        }
        // A subject edit posted above is no longer in edit state and is passed over here. What
        // remains is a pending insert, or changes in the six value tables.
        for (db::Table* t : {tblSbj, tblDPS[0], tblDPS[1], tblDPS[2], tblDPS[3], tblDPS[4], tblDPS[5]})
            if (t->state() == db::TableState::Edit || t->state() == db::TableState::Insert) t->post();
    } catch (const db::Error& e) {
        tblSbj->cancel();
        reportDbError(e);
    }
}

// Moves the cursor to a subject whose name begins with the typed text; "Бор" is enough to reach
// "Борисов". An empty text leaves the cursor where it is, and whether a match was found is not
// reported.
void TFormTest::findSubject(const QString& text) {
    if (text.isEmpty()) return;
    try {
        db::LocateOptions options;
        options.partialKey = true;
        tblSbj->locate(QStringLiteral("Fio"), text, options);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

// Applies one of the four sort orders, numbered as in the menus; other numbers are ignored. The
// marks are set here as well, because importResults calls this without any menu choice.
void TFormTest::setSortOrder(int order) {
    static const QString indexes[4] = {QString(), QStringLiteral("IndxFIO"),
                                       QStringLiteral("IndxBDay"), QStringLiteral("IndxSex")};
    if (order < 0 || order > 3) return;
    sortItems[order]->setChecked(true);
    sortPopupItems[order]->setChecked(true);
    try {
        tblSbj->setIndexName(indexes[order]);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

// Brings the count, the icons, the battery and the automatic choice in line with the current
// subject. It does nothing more than update female_ while a caller holds refreshes back; such a
// caller has to call it once afterwards.
void TFormTest::SubjectChanged() {
    // Set before the early return, so it is right even while refreshes are held back. Any value
    // other than "м" counts as female, including an empty one; without a record it is false.
    female_ = tblSbj->isOpen() && !tblSbj->isEmpty() && tblSbj->asString(kSex) != kMale;
    if (suppress_ || !CardRefreshOn) return;
    lblSbjCount->setText(QString::number(tblSbj->recordCount()));
    // The icons come before the automatic choice, because AutoSelectTest finds open tests by the
    // icon numbers stored in the items.
    RefreshAllStatusIcons();
    if (!BatteryTests.isEmpty()) RebuildBatteryList();
    AutoSelectTest();
}

void TFormTest::NewSubjectCard() {
    PostCardEdits();
    try {
        // Both writes or neither: a card never stays without its name and status string.
        db::Transaction tx(*db_);
        // The empty record is posted first, since its number is read after that post. The second
        // edit then uses the number in the provisional name: subject 12 becomes "Новый испытуемый
        // 12".
        tblSbj->append();
        tblSbj->post();
        const int noSbj = tblSbj->asInt(kNoSbj);
        tblSbj->edit();
        tblSbj->setValue(kBDay, QDate::currentDate());
        tblSbj->setValue(kFIO, QStringLiteral("Новый испытуемый ") + QString::number(noSbj));
        tblSbj->setValue(QStringLiteral("WPlace"), 0);
        tblSbj->setValue(QStringLiteral("NetAccept"), false);
        tblSbj->setValue(QStringLiteral("PssWrd"), QString());
        tblSbj->setValue(kTest, UnitC0mm0n::NewTestStatus());
        tblSbj->post();
        tx.commit();
    } catch (const db::Error& e) {
        // The transaction object is already gone when this handler runs. The pending edit is
        // dropped and the table read again, so that the window does not go on showing a record
        // that was not stored.
        tblSbj->cancel();
        try {
            tblSbj->refresh();
        } catch (const db::Error&) {
        }
        reportDbError(e);
    }
}

void TFormTest::newSubject() {
    // A new card has a provisional name and no sex, so a filter in force could hide it right after
    // its creation. If the user declines to drop the filter, no card is made.
    if (SbjFilterOn) {
        if (ui::showMessage(this, QStringLiteral("Необходимо сбросить фильтр. Сбросить?"),
                            ui::Icon::Error, QMessageBox::Yes | QMessageBox::Cancel) !=
            QMessageBox::Yes)
            return;
        UndoSubjectFilter();
    }
    NewSubjectCard();
}

// Deletes the current subject together with the results after a confirmation. The last record in
// the table cannot be deleted, so the window keeps a card to show. Edits are posted first, so the
// question names the subject as stored.
void TFormTest::deleteSubject() {
    PostCardEdits();
    if (tblSbj->recordCount() < 2) {
        ui::showMessage(this, QStringLiteral("Невозможно удалить последнего испытуемого"),
                        ui::Icon::Error);
        LaunchReady = true;
        return;
    }
    const QString question = QStringLiteral("Испытуемый ") + tblSbj->asString(kFIO) +
                             QStringLiteral(" удаляется из картотеки. Удалить?");
    if (ui::confirmDeletion(this, question)) {
        // The result table is the detail of the subject about to go, so it is closed for the
        // deletion and its refreshes are held back. OpenTestResults opens it again for the subject
        // that has become current.
        RsltRefreshOn = false;
        tblRslt->close();
        try {
            DeleteSubjectWithResults(db_, *tblSbj);
        } catch (const db::Error& e) {
            try {
                tblSbj->refresh();
            } catch (const db::Error&) {
            }
            reportDbError(e);
        }
        if (CurNoTest > 0) {
            OpenTestResults();
        } else {
            lblTestInfo->clear();
        }
        RsltRefreshOn = true;
    }
    LaunchReady = true;
}

// Runs the filter dialog on the subject table itself and afterwards takes over what the table
// says, rather than a result from the dialog. The menu entry and the button for undoing the filter
// follow that state.
void TFormTest::filterSubjects() {
    PostCardEdits();
    const int current = tblSbj->isEmpty() ? 0 : tblSbj->asInt(kNoSbj);
    QStringList captions;
    // The captions come from the card's labels, so the dialog names the attributes as the user
    // sees them.
    for (int k = 0; k < 6; ++k) captions << lblPro[k]->text();
    UnitC0mm0n::ShellFilterOptions options;
    options.noTest = CurNoTest;
    options.testName = CurNoTest > 0 ? testRow(CurNoTest).displayName : QString();
    options.female = female_;
    options.helpDir = RootDir;
    // The status pass moves over the whole card index: the card side catches up once afterwards.
    CardRefreshOn = false;
    {
        UnitC0mm0n::TFormFilter0 dialog(this, *tblSbj, captions, options);
        dialog.exec();
    }
    // A refused filter, or one nobody passes, leaves the filter in force as it was.
    SbjFilterOn = tblSbj->filtered();
    SbjFilterText = SbjFilterOn ? tblSbj->filter() : QString();
    try {
        // Without a filter the cursor goes back to the subject shown before the dialog. With one,
        // that subject may not be in the list, and the cursor stays where the filter left it.
        if (!SbjFilterOn && current > 0) tblSbj->locate(kNoSbj, current);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    mnUndoFilter->setEnabled(SbjFilterOn);
    BtnUndoFilter->setEnabled(SbjFilterOn);
    CardRefreshOn = true;
    // Makes up for the refreshes skipped while CardRefreshOn was off.
    SubjectChanged();
}

// Switches the filter off in the table and in the window's state. It may be called with no filter
// set, as the test choices do. SbjFilterText keeps its old text, so SbjFilterOn has to be asked
// before that text is used.
void TFormTest::UndoSubjectFilter() {
    try {
        tblSbj->setFiltered(false);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    SbjFilterOn = false;
    mnUndoFilter->setEnabled(false);
    BtnUndoFilter->setEnabled(false);
}

void TFormTest::ReapplySubjectFilter() {
    try {
        // Switched off first and then on again, so that records changed meanwhile are tested anew
        // against the same condition.
        tblSbj->setFiltered(false);
        if (SbjFilterOn) {
            tblSbj->setFilter(SbjFilterText);
            tblSbj->setFiltered(true);
        }
    } catch (const db::Error& e) {
        reportDbError(e);
    }
}

// ---- test tree and battery ---------------------------------------------------------------------

void TFormTest::RefreshStatusIcon(int noTest) {
    // A negative index means that the tree has no node for the test, and there is nothing to
    // update.
    const int node = nodeOfTest(noTest);
    if (node < 0) return;
    const QString test = tblSbj->isOpen() && !tblSbj->isEmpty() ? tblSbj->asString(kTest) : QString();
    const int icon = statusIcon(test, noTest, InBattery[noTest]);
    treeNodes[node]->setIcon(0, treeIcon(icon));
    // The number is stored beside the picture because AutoSelectTest and addBatteryItem read it
    // back; a picture alone could not be compared.
    treeNodes[node]->setData(0, Qt::UserRole + 1, icon);
}

void TFormTest::RefreshAllStatusIcons() {
    for (int n = 1; n <= TestCatalog::kTestCount; ++n) RefreshStatusIcon(n);
}

// Relies on BatteryTests and the list widget having the same order, so an index in one is a row in
// the other. A test outside the battery gives -1 and is ignored.
void TFormTest::setBatteryItemIcon(int noTest, bool done) {
    const int index = BatteryTests.indexOf(noTest);
    if (index < 0 || index >= BatListView->count()) return;
    const int icon = done ? IconBatteryDone : IconBatteryOpen;
    BatListView->item(index)->setIcon(treeIcon(icon));
    BatListView->item(index)->setData(Qt::UserRole + 1, icon);
}

void TFormTest::addBatteryItem(int noTest) {
    // The icon is copied from the tree node, so RefreshStatusIcon must have run for this test
    // beforehand.
    const int icon = treeNodes[nodeOfTest(noTest)]->data(0, Qt::UserRole + 1).toInt();
    // Giving the list to the constructor appends the item and makes the list its owner.
    auto* item = new QListWidgetItem(treeIcon(icon), testRow(noTest).displayName, BatListView);
    item->setData(Qt::UserRole, noTest);
    item->setData(Qt::UserRole + 1, icon);
}

// Adds one test to the end of the battery and keeps the flags, the bits, the numbers and the list
// in step. The flag is set before the icon is refreshed, because the icon depends on it, and the
// list item then copies that icon. The caller must make sure that the test is not in the battery
// yet; a second call would list it twice.
void TFormTest::appendToBattery(int noTest) {
    InBattery[noTest] = true;
    BatteryBits = withBatteryTest(BatteryBits, noTest, true);
    BatteryTests.append(noTest);
    RefreshStatusIcon(noTest);
    addBatteryItem(noTest);
}

// Builds the flags, the numbers and the list anew from BatteryBits. The tests come out in
// ascending order, so the order in which they were added is lost: after adding 5 and then 2, a
// rebuild lists 2 before 5. The flag keeps the changing selection from counting as a choice.
void TFormTest::RebuildBatteryList() {
    selectingProgrammatically_ = true;
    BatListView->clear();
    BatteryTests.clear();
    // Forgets the last chosen row, since a row number now may stand for another test.
    lastBatteryIndex_ = -1;
    for (int n = 1; n <= TestCatalog::kTestCount; ++n) {
        InBattery[n] = batteryHasTest(BatteryBits, n);
        RefreshStatusIcon(n);
        if (!InBattery[n]) continue;
        addBatteryItem(n);
        BatteryTests.append(n);
    }
    selectingProgrammatically_ = false;
}

void TFormTest::FillBatteryWithAllTests() {
    for (int n = 1; n <= TestCatalog::kTestCount; ++n) {
        if (!InBattery[n]) appendToBattery(n);
    }
    AutoSelectTest();
}

void TFormTest::addSelectedToBattery() {
    QSet<int> selected;
    // A selected group node gives 0 and is skipped; its tests are added only if they are selected
    // themselves.
    for (QTreeWidgetItem* item : TestTree->selectedItems())
        if (int n = item->data(0, Qt::UserRole).toInt()) selected.insert(n);
    // Going through the numbers adds the tests in catalogue order, whatever the order of
    // selection, and passes over those already in the battery.
    for (int n = 1; n <= TestCatalog::kTestCount; ++n) {
        if (selected.contains(n) && !InBattery[n]) appendToBattery(n);
    }
    AutoSelectTest();
}

// Takes out the current test, or all of them. BatteryTests stays unchanged during the loop, so its
// indexes go on matching the list's rows; the rebuild at the end then brings both in line with the
// changed bits.
void TFormTest::RemoveFromBattery(bool all) {
    if (BatteryTests.isEmpty()) return;
    for (int i = 0; i < BatteryTests.size(); ++i) {
        if (!all && i != BatListView->currentRow()) continue;
        const int n = BatteryTests[i];
        // Cleared before the refresh, so the tree node gets the icon of a test outside the
        // battery.
        InBattery[n] = false;
        BatteryBits = withBatteryTest(BatteryBits, n, false);
        RefreshStatusIcon(n);
    }
    RebuildBatteryList();
}

void TFormTest::clearBattery() {
    if (BatteryTests.isEmpty()) return;
    RemoveFromBattery(true);
    lblBatNm->clear();
    if (CBoxFindTest->isChecked()) AutoSelectTest();
}

// Gives the battery row of the chosen test, or -1 when the list is empty or does not hold it.
int TFormTest::FindBatteryItem() const {
    return BatListView->count() == 0 ? -1 : int(BatteryTests.indexOf(CurNoTest));
}

// Switches the start panel from its first state, with no test, to its normal one. Callers test for
// CurNoTest being 0 before they assign the new number; after the assignment they could no longer
// tell.
void TFormTest::chooseFirstTest() {
    btnInfo->setEnabled(true);
    lblClickHere->show();
    lblStart->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Impact"));
    f.setPointSize(12);
    f.setBold(false);
    f.setItalic(false);
    lblStart->setFont(f);
}

// Writes the chosen test's name over the start image. The label is resized before it is moved,
// because its new width decides the left edge: a label 100 wide over the 136 wide image starts 18
// pixels to its right. Choosing a test also makes the launch ready.
void TFormTest::ShowStartCaption() {
    if (CurNoTest > 0) lblStart->setText(QLatin1Char(' ') + testRow(CurNoTest).displayName + QLatin1Char(' '));
    lblStart->adjustSize();
    lblStart->move(pnlExeTest->x() + (kImageWidth - lblStart->width()) / 2,
                   kImageTop + (kImageHeight - lblStart->height()) / 2);
    lblStart->raise();
    lblClickHere->raise();
    if (CurNoTest > 0) LaunchReady = true;
}

void TFormTest::selectTreeNodeOfTest(int noTest) {
    const int node = nodeOfTest(noTest);
    if (node < 0) return;
    // The tree raises its selection signal during these calls, so the flag around them is enough
    // to keep a choice made by code from being handled as a click.
    selectingProgrammatically_ = true;
    TestTree->clearSelection();
    TestTree->setCurrentItem(treeNodes[node]);
    treeNodes[node]->setSelected(true);
    selectingProgrammatically_ = false;
}

// Takes over the tree's current item as the chosen test. A group node or an item that is not
// selected gives 0 and leaves the chosen test as it was; the results are reopened in either case.
void TFormTest::chooseTestInTree() {
    TreeFocus = true;
    QTreeWidgetItem* item = TestTree->currentItem();
    const int n = item && item->isSelected() ? item->data(0, Qt::UserRole).toInt() : 0;
    if (n > 0) {
        if (CurNoTest == 0) chooseFirstTest();
        if (n != CurNoTest) {
            // Clicking another test drops the subject filter, clicking the same one keeps it. The
            // filter goes first: if that moves the cursor, AutoSelectTest may set CurNoTest, and
            // the assignment below then lets the click win.
            UndoSubjectFilter();
            CurNoTest = n;
            ShowStartCaption();
        }
    }
    OpenTestResults();
    if (PnlTDescr->isVisible()) {
        ShowTestDescription(2);
        TestTree->setFocus();
    }
}

// Chooses a test and launches it at once, without the animation. ShowStartCaption has just made
// the launch ready, so the check below passes.
void TFormTest::chooseTestFromMenu(int noTest) {
    TreeFocus = true;
    if (CurNoTest == 0) chooseFirstTest();
    CurNoTest = noTest;
    ShowStartCaption();
    selectTreeNodeOfTest(noTest);
    TestTree->setFocus();
    OpenTestResults();
    if (LaunchReady) {
        // The window is disabled before the start; StartTestProgram leaves it so while the program
        // runs, and undoes it if the start fails.
        SetMainWindowBusy(true);
        StartTestProgram();
    }
}

void TFormTest::chooseBatteryItem(int index) {
    // The row handled last is passed over, so selecting it again does not reopen the results. Rows
    // without a matching test number are ignored.
    if (index == lastBatteryIndex_ || index < 0 || index >= BatteryTests.size()) return;
    TreeFocus = false;
    const int n = BatteryTests[index];
    if (CurNoTest == 0) chooseFirstTest();
    if (n != CurNoTest) UndoSubjectFilter();
    CurNoTest = n;
    ShowStartCaption();
    OpenTestResults();
    // Stored last, because dropping the filter above can rebuild the battery list, which resets
    // this value to -1.
    lastBatteryIndex_ = index;
    if (PnlTDescr->isVisible()) ShowTestDescription(1);
}

// Chooses the first test that is still open when the automatic search is switched on: first in
// battery order, then through the tree by number. It judges by the icon numbers stored in the
// items, so these must be up to date. If no test is open, a message says so and the chosen test
// stays.
void TFormTest::AutoSelectTest() {
    if (!CBoxFindTest || !CBoxFindTest->isChecked()) return;
    const int before = CurNoTest;
    bool found = false;
    for (int i = 0; i < BatListView->count() && !found; ++i) {
        if (BatListView->item(i)->data(Qt::UserRole + 1).toInt() != IconBatteryOpen) continue;
        CurNoTest = BatteryTests[i];
        TreeFocus = false;
        // Focus and selection set here must not count as the user's choice.
        selectingProgrammatically_ = true;
        BatListView->setCurrentRow(i);
        BatListView->setFocus();
        selectingProgrammatically_ = false;
        // Recorded here because the selection handler, silenced above, did not do it.
        lastBatteryIndex_ = i;
        found = true;
    }
    for (int n = 1; n <= TestCatalog::kTestCount && !found; ++n) {
        // Assumes that each test has a node in the tree; unlike RefreshStatusIcon, it does not
        // check the index.
        if (treeNodes[nodeOfTest(n)]->data(0, Qt::UserRole + 1).toInt() != IconOpen) continue;
        CurNoTest = n;
        selectTreeNodeOfTest(n);
        selectingProgrammatically_ = true;
        TestTree->setFocus();
        selectingProgrammatically_ = false;
        TreeFocus = true;
        found = true;
    }
    if (found && before == 0) chooseFirstTest();
    if (!found)
        ui::showMessage(this, allTestsDoneMessage(DBEditNnM->text(), sexFemale->isChecked()),
                        ui::Icon::Information);
    OpenTestResults();
    ShowStartCaption();
}

// Shows the chosen test's description over one of the two lists, or hides it for position 0.
// Position 1 covers the test tree, any other value the battery's side. Without a chosen test
// nothing changes.
void TFormTest::ShowTestDescription(int position) {
    if (position == 0) {
        PnlTDescr->hide();
        return;
    }
    if (CurNoTest == 0) return;
    QString text;
    try {
        // Opened at the first request and kept open; the record is then found by its position in
        // the table.
        if (!tblTestDescr->isOpen()) tblTestDescr->open();
        tblTestDescr->setRecNo(descriptionRecord(CurNoTest));
        text = tblTestDescr->asString(QStringLiteral("Cont"));
    } catch (const db::Error&) {
        // No description table: an empty panel.
    }
    EditTDescr->setPlainText(text);
    // The first line of the description serves as the title, whichever of the two line endings the
    // text uses.
    pnlFullNm->setText(text.section(QRegularExpression(QStringLiteral("\r?\n")), 0, 0));
    const QRect testArea(pnlTest->mapTo(Panel2, QPoint(0, 0)), pnlTest->size());
    const QRect batArea(PnlBat->mapTo(Panel2, QPoint(0, 0)), PnlBat->size());
    const int width = qMax(260, testArea.width());
    // The right edge of a QRect is left + width - 1, hence the + 1. With a battery column from 300
    // to 499 and a panel 260 wide, left is 240 and both end at 499.
    const int left = position == 1 ? testArea.left() : batArea.right() - width + 1;
    PnlTDescr->setGeometry(left, testArea.top(), width, testArea.height());
    PnlTDescr->show();
    PnlTDescr->raise();
}

void TFormTest::hideDescription() {
    PnlTDescr->hide();
    if (TreeFocus) {
        TestTree->setFocus();
    } else {
        BatListView->setFocus();
    }
}

// ---- results -----------------------------------------------------------------------------------

bool TFormTest::OpenSbjRsltTable(int noTest, db::Table& table, const QString& name) {
    return UnitC0mm0n::OpenRsltTable(noTest, db_, table, name);
}

// Opens the result table of the chosen test for the current subject and shows its state. It also
// switches RsltRefreshOn on, so a caller that wants refreshes held back must clear the flag after
// this call and not before.
void TFormTest::OpenTestResults() {
    RsltRefreshOn = true;
    if (CurNoTest > 0) {
        // While this is false, a scroll signal raised by the opening itself makes ShowTestResults
        // stop before it reads the totals of a half-opened table.
        rsltOpened_ = false;
        OpenSbjRsltTable(CurNoTest, *tblRslt, testRow(CurNoTest).resultTable);
        rsltOpened_ = true;
        ShowTestResults();
    }
}

// Fills the caption and the state line for the current result row and tells whether that testing
// is complete. The colour goes back to black first, so that a text shown without a result does not
// keep the green or dark red of the previous row.
bool TFormTest::ShowTestResults() {
    const bool open = tblRslt->isOpen();
    const bool hasRows = open && !tblRslt->isEmpty();
    // Without rows the number falls back to 1; StartTestProgram does not use it then and passes 0.
    CurRsltNoT = hasRows ? tblRslt->asInt(kNoT) : 1;
    lblTblRslt->setText(resultsCaption(CurNoTest > 0 ? testRow(CurNoTest).displayName : QString()));
    QPalette pal = lblTestInfo->palette();
    pal.setColor(QPalette::WindowText, Qt::black);
    lblTestInfo->setPalette(pal);
    if (CurNoTest <= 0) return false;
    lblTestInfo->clear();
    if (!RsltRefreshOn || !rsltOpened_ || !open) return false;
    if (!hasRows) {
        lblTestInfo->setText(QString::fromUtf8(kNoTestingsText));
        return false;
    }
    const int answered = answeredCount(CurNoTest, tblRslt->asInt(QStringLiteral("Summ")));
    const bool complete = tblRslt->asBool(QStringLiteral("Cmplt"));
    pal.setColor(QPalette::WindowText, complete ? QColor(0x00, 0x80, 0x00) : QColor(0x80, 0x00, 0x00));
    lblTestInfo->setPalette(pal);
    lblTestInfo->setText(testInfoText(tblRslt->recNo(), tblRslt->recordCount(), answered));
    return complete;
}

// Lets the user flip the stored status of the chosen test after a question, which also says
// whether a complete testing exists. The change goes into the subject's status string; the result
// rows stay untouched.
void TFormTest::checkTestState() {
    if (CurNoTest <= 0 || !tblSbj->isOpen() || tblSbj->isEmpty()) return;
    bool complete = false;
    if (tblRslt->isOpen() && !tblRslt->isEmpty()) {
        // The search moves the result cursor, and the panel should not follow it on the way.
        // Afterwards ShowTestResults shows the row where the cursor ended.
        RsltRefreshOn = false;
        try {
            complete = tblRslt->locate(QStringLiteral("Cmplt"), true);
        } catch (const db::Error&) {
        }
        RsltRefreshOn = true;
        ShowTestResults();
    }
    const QString question = statusCheckQuestion(tblSbj->asString(kFIO), testRow(CurNoTest).displayName,
                                                 complete, tblSbj->asString(kSex) != kMale);
    if (ui::showMessage(this, question, ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    // Pending edits are stored before the status is read and written, since both use the same
    // record.
    PostCardEdits();
    const QChar ch = flippedStatusChar(statusChar(tblSbj->asString(kTest), CurNoTest));
    if (InBattery[CurNoTest]) setBatteryItemIcon(CurNoTest, ch == QLatin1Char('*'));
    try {
        UnitC0mm0n::WriteTestStatus(*tblSbj, CurNoTest, ch);
    } catch (const db::Error& e) {
        tblSbj->cancel();
        reportDbError(e);
    }
    RefreshStatusIcon(CurNoTest);
}

// ---- launch ------------------------------------------------------------------------------------

void TFormTest::SetMainWindowBusy(bool busy) {
    // A disabled window takes no mouse or keyboard input, so the card and the chosen test cannot
    // be changed by the user while a program runs.
    setEnabled(!busy);
    if (!busy && !isActiveWindow()) activateWindow();
}

void TFormTest::startImageClicked() {
    if (CurNoTest == 0) {
        ui::showMessage(this, QStringLiteral("Выберите тест для запуска."), ui::Icon::Error);
        return;
    }
    // A further click during the animation is ignored; it would set the step back to the start.
    if (Timer2.isActive()) return;
    animationStep_ = 0;
    lblStart->hide();
    lblClickHere->hide();
    Timer2.start();
}

void TFormTest::RunStartAnimation() {
    ++animationStep_;
    const int k = animationStep_;
    if (k <= kAnimationSteps) {
        // The height shrinks in proportion to the width, as 496 / 136 is 4 * 124 / 136. At step 8
        // this gives b = 29, so the image is 72 wide and 66 high; at step 17 it gives 62, which
        // uses up the height.
        const int b = qRound(k * 496.0 / 136.0);
        // The same amount goes from opposite sides, so the image shrinks towards its centre.
        pnlExeTest->setGeometry(kImageLeft + 4 * k, kImageTop + b, kImageWidth - 8 * k,
                                kImageHeight - 2 * b);
        return;
    }
    pnlExeTest->hide();
    // The hidden image gets its full size back now, so showing it again later needs no further
    // step.
    pnlExeTest->setGeometry(kImageLeft, kImageTop, kImageWidth, kImageHeight);
    animationStep_ = 0;
    // The timer stops before the launch, because a message box there runs its own event loop, in
    // which further ticks would arrive.
    Timer2.stop();
    LaunchChosenTest();
}

// Common end of the animation and of a double click in the battery. Whenever it does not launch,
// it has to show the start image again, because the animation has hidden it.
void TFormTest::LaunchChosenTest() {
    if (tblSbj->state() == db::TableState::Edit) PostCardEdits();
    if (CurNoTest == 0) {
        ui::showMessage(this, QStringLiteral("Выберите тест для запуска."), ui::Icon::Error);
        pnlExeTest->show();
        return;
    }
    if (LaunchReady) {
        SetMainWindowBusy(true);
        StartTestProgram();
    } else {
        pnlExeTest->show();
        lblStart->show();
        lblClickHere->show();
    }
}

// Starts the chosen test's program for the current subject. The window is already disabled by the
// caller. On success it stays so until onProgramFinished; otherwise undoFailedStart restores it.
void TFormTest::StartTestProgram() {
    PostCardEdits();
    // Kept so that onProgramFinished can return to this subject after reading the table again. It
    // is 0 when there is no subject, and the start is then refused below.
    startedSbj_ = tblSbj->isOpen() && !tblSbj->isEmpty() ? tblSbj->asInt(kNoSbj) : 0;
    DBGridSbj->hide();
    CardRefreshOn = false;
    const TestCatalog::Row& test = testRow(CurNoTest);
    TestDir = RootDir + QLatin1Char('/') + test.folderWord + QLatin1Char('/');
    // The program is told the number of the current result row, or 0 when the subject has no row
    // for this test.
    int firstField = 0;
    if (tblRslt->isOpen() && !tblRslt->isEmpty()) {
        CurRsltNoT = tblRslt->asInt(kNoT);
        firstField = CurRsltNoT;
    }
    const QString program = TestCatalog::programPath(RootDir, CurNoTest);
    RsltRefreshOn = false;
    if (UnitC0mm0n::HelpOpened) UnitC0mm0n::CloseHelpWindows();
    if (LaunchReady && startedSbj_ > 0 &&
        launcher_->start(program, buildStartParam(firstField, startedSbj_, CurNoTest), RootDir)) {
        TestRunning = true;
        // Blocks a second launch until the program has finished.
        LaunchReady = false;
        return;
    }
    undoFailedStart();
}

// Puts back what was hidden, disabled or switched off for the launch, and reports the failure
// last, when the window is usable again.
void TFormTest::undoFailedStart() {
    RsltRefreshOn = true;
    SetMainWindowBusy(false);
    DBGridSbj->show();
    pnlExeTest->show();
    lblStart->show();
    lblClickHere->show();
    TestRunning = false;
    try {
        tblSbj->refresh();
    } catch (const db::Error&) {
    }
    QDir::setCurrent(RootDir);
    CardRefreshOn = true;
    LaunchReady = true;
    ui::showMessage(this, QStringLiteral("Невозможно запустить тест.Фатальная ошибка"), ui::Icon::Error);
}

// Restores the window after a test program has ended and shows what it stored. The refresh flags,
// the visible parts and the current directory mirror what the launch changed, so a change in
// StartTestProgram needs its counterpart here.
void TFormTest::onProgramFinished() {
    pnlExeTest->show();
    lblStart->show();
    lblClickHere->show();
    TestRunning = false;
    DBGridSbj->show();
    CardRefreshOn = true;
    SetMainWindowBusy(false);
    LaunchReady = true;
    QDir::setCurrent(RootDir);

    // Take the results back: the program wrote rows and the status string behind our back.
    RsltRefreshOn = false;
    try {
        tblSbj->refresh();
        // Reading the table again may move the cursor, so the subject of the launch is looked up
        // by number.
        tblSbj->locate(kNoSbj, startedSbj_);
        OpenSbjRsltTable(CurNoTest, *tblRslt, testRow(CurNoTest).resultTable);
        // Goes back to the result row that was current at the start; if it is not found, the panel
        // shows whichever row is current.
        if (tblRslt->isOpen() && !tblRslt->isEmpty()) tblRslt->locate(kNoT, CurRsltNoT);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    RsltRefreshOn = true;
    ShowTestResults();
    const QString status = tblSbj->isOpen() && !tblSbj->isEmpty() ? tblSbj->asString(kTest) : QString();
    // For the battery icon, any status character other than '0' counts as done.
    if (InBattery[CurNoTest] && FindBatteryItem() >= 0)
        setBatteryItemIcon(CurNoTest, statusChar(status, CurNoTest) != QLatin1Char('0'));
    RefreshStatusIcon(CurNoTest);
}

// ---- help, list, about, close ------------------------------------------------------------------

void TFormTest::showHelp(int context) { UnitC0mm0n::ShowHelpTopic(0, RootDir, context); }

void TFormTest::openNetOptions() {
    TFormInitNet dialog(netOptions, *TblInit, RootDir, this);
    dialog.exec();
}

// Runs a network window over the card index's subjects as they stand (their numbers in its
// filter and order); the main window's refreshes pause meanwhile, and afterwards the card index
// returns to the subject it had.
void TFormTest::runNetworkWindow(const std::function<void(const QVector<int>&)>& window) {
    // Edits are stored first, so that the subject list and the window work on what the card shows.
    // If the list cannot be read, the window is not opened.
    PostCardEdits();
    const int noSbj = tblSbj->isEmpty() ? 0 : tblSbj->asInt(kNoSbj);
    QVector<int> subjects;
    try {
        tblSbj->forEach({kNoSbj}, [&](const QVariantList& r) {
            subjects.append(r[0].toInt());
            return true;
        });
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    suppress_ = true;
    // The flags are restored to what they were and not simply switched on, since refreshes may
    // already have been held back by a caller.
    const bool card = CardRefreshOn, rslt = RsltRefreshOn;
    CardRefreshOn = RsltRefreshOn = false;
    window(subjects);
    suppress_ = false;
    CardRefreshOn = card;
    RsltRefreshOn = rslt;
    try {
        // The window may have changed subjects, so the filter is applied anew before the former
        // subject is looked up. If that subject no longer passes it, the lookup finds nothing and
        // the cursor stays where it is.
        ReapplySubjectFilter();
        tblSbj->refresh();
        if (noSbj) tblSbj->locate(kNoSbj, noSbj);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    // The refreshes were held back, so card, results and icons are brought up to date by hand.
    loadCard();
    OpenTestResults();
    SubjectChanged();
}

void TFormTest::openWorkPlaces() {
    runNetworkWindow([this](const QVector<int>& subjects) {
        TFormWP wp(db_, subjects, RootDir, this);
        wp.exec();
    });
}

// The assignment table, then, when it started a session, the monitor.
void TFormTest::openAssignmentTable() {
    // Stays 0 when the table of workplaces cannot be read, so an unreadable table leads to the
    // same message as one without active places.
    int active = 0;
    try {
        db::Table wps(db_, QStringLiteral("TblPathWp"));
        wps.setFilter(QStringLiteral("atrWP=true"));
        wps.setFiltered(true);
        wps.open();
        active = wps.recordCount();
    } catch (const db::Error&) {
    }
    if (active == 0) {
        ui::showMessage(this, QStringLiteral("Сеть не может быть установлена. Рабочие места отсутствуют."),
                        ui::Icon::Error);
        return;
    }
    runNetworkWindow([this](const QVector<int>& subjects) {
        TFormInfo info(db_, subjects, BatteryTests, netOptions, RootDir, this);
        info.exec();
        // The monitor needs the session's data from the first window, which is therefore still
        // alive, though closed, while the monitor runs.
        if (!info.sessionStarted()) return;
        // Closed while the session is being watched; runNetworkWindow opens the results again
        // through OpenTestResults.
        tblRslt->close();
        TFormMon monitor(std::make_unique<SessionMonitor>(db_, info.sessionWpList(), info.sessionQueue(),
                                                          info.sessionTotal(),
                                                          SbjFilterOn ? SbjFilterText : QString(),
                                                          info.sessionSubjects()),
                         netOptions, RootDir, this);
        monitor.exec();
    });
}

void TFormTest::showSubjectList() {
    PostCardEdits();
    // The report works on the window's own subject table and may leave its cursor elsewhere, so
    // the record's key is kept to find it again. A negative key means that there was no record.
    const qint64 key = tblSbj->currentKey();
    {
        TFormRep rep(tblSbj, this);
        rep.preview();
    }
    try {
        if (key >= 0) tblSbj->locateKey(key);
    } catch (const db::Error&) {
    }
}

void TFormTest::showAbout() {
    pnlExeTest->hide();
    // Remembered because this label stays hidden until a first test has been chosen; showing it
    // regardless would invite a click with nothing to start.
    const bool clickHereVisible = lblClickHere->isVisible();
    lblStart->hide();
    lblClickHere->hide();
    TFormAbout about(this);
    about.exec();
    pnlExeTest->show();
    lblStart->show();
    if (clickHereVisible) lblClickHere->show();
}

// Opens or saves a battery, depending on the mode. Saving needs at least one test and takes the
// bits from the list as it stands. After opening, the window's list is rebuilt from BatteryBits,
// but only if the dialog found a battery.
void TFormTest::openBattery(int mode) {
    if (mode != TFormFileOp::ModeOpen) {
        if (BatteryTests.isEmpty()) {
            ui::showMessage(this, QStringLiteral("Пустая батарея тестов"), ui::Icon::Information);
            return;
        }
        BatteryBits = batteryBitsFromTests(BatteryTests);
    }
    // The dialog gets a local copy of the name, which goes onto the label after the dialog closes;
    // an error leaves the label as it was.
    QString name = lblBatNm->text();
    bool found = false;
    try {
        TFormFileOp dialog(db_, mode, BatteryBits, name, this);
        dialog.exec();
        found = dialog.found();
    } catch (const db::Error& e) {
        reportDbError(e);
        return;
    }
    lblBatNm->setText(name);
    if (mode == TFormFileOp::ModeOpen && found) {
        RebuildBatteryList();
        AutoSelectTest();
    }
}

// Edits the caption and the values of one attribute, numbered from 1 to 6; other numbers are
// ignored. The card is posted first, because it is loaded again from the table at the end.
void TFormTest::editAttribute(int k) {
    if (k < 1 || k > 6) return;
    PostCardEdits();
    QComboBox* list = comboBox[k - 1];
    // The attribute's list is coloured while its editor is open, and the palette kept here puts
    // the old look back.
    const QPalette before = list->palette();
    QPalette sky = before;
    sky.setColor(QPalette::Base, UnitC0mm0n::ToQColor(0xF0CAA6));
    sky.setColor(QPalette::Button, UnitC0mm0n::ToQColor(0xF0CAA6));
    list->setPalette(sky);
    {
        TFormEditPro editor(*this, k, this);
        const QPoint panel = DBGridSbj->mapToGlobal(QPoint(0, 0));
        editor.move(panel.x() + 30, panel.y());
        editor.exec();
    }
    list->setPalette(before);
    readAttributeCaptions();
    fillAttributeLists();
    // Refilling the lists has dropped the values shown in them, so the card sets them again from
    // the record.
    loadCard();
}

void TFormTest::exportScales() {
    PostCardEdits();
    // The dialog works through this window, so refreshes are held back while it runs and then
    // return to the state they had.
    const bool card = CardRefreshOn, rslt = RsltRefreshOn;
    CardRefreshOn = RsltRefreshOn = false;
    {
        TFormExpo dialog(*this, this);
        dialog.exec();
    }
    QDir::setCurrent(RootDir);
    CardRefreshOn = card;
    RsltRefreshOn = rslt;
}

void TFormTest::importResults() {
    PostCardEdits();
    const int remembered = tblSbj->isEmpty() ? 0 : tblSbj->asInt(kNoSbj);
    // The filter and the sort order are reset before the import, so that a filter cannot hide the
    // imported subjects.
    UndoSubjectFilter();
    setSortOrder(0);
    CardRefreshOn = RsltRefreshOn = false;
    int first = 0;
    {
        TFormImport dialog(*this, this);
        dialog.exec();
        first = dialog.firstImported();
    }
    QDir::setCurrent(RootDir);
    CardRefreshOn = true;
    try {
        tblSbj->refresh();
        // Goes to the first imported subject, or back to the former one when nothing was imported
        // and first is 0. If that number is not found either, the first record is taken.
        if (!tblSbj->locate(kNoSbj, first ? first : remembered)) tblSbj->first();
        // The value lists are read again, so that values added during the import can be chosen.
        fillAttributeLists();
        lblSbjCount->setText(QString::number(tblSbj->recordCount()));
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    OpenTestResults();
    RefreshAllStatusIcons();
    SubjectChanged();
}

void TFormTest::reportDbError(const db::Error& e) { ui::showMessage(this, e.message(), ui::Icon::Error); }

void TFormTest::closeEvent(QCloseEvent* event) {
    if (UnitC0mm0n::HelpOpened) UnitC0mm0n::CloseHelpWindows();
    // Closing is never refused. A card edit that fails its checks is reported and dropped here,
    // and the window closes all the same.
    PostCardEdits();
    event->accept();
}

}  // namespace shell
