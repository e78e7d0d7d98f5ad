#include "UnitEys.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTime>
#include <QValueAxis>
#include <QVBoxLayout>

#include "Unitcol.h"
#include "UnitTest.h"
#include "framework/CardIndex.h"
#include "framework/Unitslct.h"
#include "text/ColorsGui.h"
#include "text/Dates.h"
#include "ui/Messages.h"

using namespace UnitC0mm0n;

namespace varnel {

namespace {
const QString kNoSbj = QStringLiteral("NoSbj");
const QString kNoT = QStringLiteral("NoT");
const QColor kChoiceColour[2] = {QColor(0, 196, 98), QColor(204, 204, 0)};
const QColor kInvalidColour = text::fromBgr(0x000080);

QFrame* panel(QWidget* parent)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(QFrame::StyledPanel);
    f->setAutoFillBackground(true);
    QPalette p = f->palette();
    p.setColor(QPalette::Window, text::fromBgr(PanelColor));
    f->setPalette(p);
    return f;
}

QLabel* valueLabel(QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(80);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, Qt::white);
    l->setPalette(p);
    return l;
}
}  // namespace

TFormEys::TFormEys(QWidget* parent)
    : QMainWindow(parent), startup_(QString::fromLatin1(kFolderWord))
{
    setWindowTitle(kWindowCaption);
    settings = DefaultColourSettings();
    buildUi();
    buildMenus();
}

TFormEys::~TFormEys() = default;

void TFormEys::buildUi()
{
    auto* central = new QWidget(this);
    auto* grid = new QGridLayout(central);

    // Subject card.
    auto* sbjPanel = panel(central);
    sbjPanel->setObjectName(QStringLiteral("PanelSBJ"));
    auto* sl = new QGridLayout(sbjPanel);
    lblTestName = new QLabel(sbjPanel);
    QFont bold = lblTestName->font();
    bold.setBold(true);
    lblTestName->setFont(bold);
    sl->addWidget(lblTestName, 0, 0, 1, 4);
    DBEditTest = valueLabel(sbjPanel);
    DBEditRegNo = valueLabel(sbjPanel);
    lblFio = valueLabel(sbjPanel);
    lblSex = valueLabel(sbjPanel);
    lblBDay = valueLabel(sbjPanel);
    DBEditDate = valueLabel(sbjPanel);
    lblAge = new QLabel(QStringLiteral("Возраст"), sbjPanel);
    sl->addWidget(new QLabel(QStringLiteral("Запись №"), sbjPanel), 1, 0);
    sl->addWidget(DBEditTest, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("    Испытуемый №"), sbjPanel), 1, 2);
    sl->addWidget(DBEditRegNo, 1, 3);
    sl->addWidget(lblFio, 2, 0, 1, 4);
    sl->addWidget(new QLabel(QStringLiteral("Пол"), sbjPanel), 3, 0);
    sl->addWidget(lblSex, 3, 1);
    sl->addWidget(new QLabel(QStringLiteral("Дата рождения"), sbjPanel), 3, 2);
    sl->addWidget(lblBDay, 3, 3);
    sl->addWidget(new QLabel(QStringLiteral("Дата тестирования"), sbjPanel), 4, 0);
    sl->addWidget(DBEditDate, 4, 1);
    sl->addWidget(lblAge, 4, 2, 1, 2);
    for (int k = 0; k < 6; ++k) {
        lblPro[k] = new QLabel(sbjPanel);
        BoxLbl[k] = valueLabel(sbjPanel);
        sl->addWidget(lblPro[k], 5 + k, 0, 1, 2);
        sl->addWidget(BoxLbl[k], 5 + k, 2, 1, 2);
    }
    grid->addWidget(sbjPanel, 0, 0);

    // Card index.
    auto* dbPanel = panel(central);
    dbPanel->setObjectName(QStringLiteral("PnlDB"));
    auto* dl = new QVBoxLayout(dbPanel);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("Найти"), dbPanel));
    EditFind = new QLineEdit(dbPanel);
    EditFind->setAccessibleName(QStringLiteral("Найти"));
    // Typing a name takes the keys away from the choice editor.
    connect(EditFind, &QLineEdit::textChanged, this, [this] { EditorActive = false; });
    findRow->addWidget(EditFind);
    dl->addLayout(findRow);
    DBGridSbj = new QTableView(dbPanel);
    dl->addWidget(DBGridSbj);
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("   Картотека"), dbPanel));
    lblSbjCount = new QLabel(dbPanel);
    bar->addWidget(lblSbjCount);
    bar->addStretch();
    dl->addLayout(bar);
    grid->addWidget(dbPanel, 1, 0);

    // Choice editor.
    auto* edPanel = panel(central);
    edPanel->setObjectName(QStringLiteral("pnlRslt"));
    auto* el = new QVBoxLayout(edPanel);
    el->addWidget(new QLabel(QStringLiteral("    Редактор выборов"), edPanel));
    GridAnsw = new QTableWidget(2, 8, edPanel);
    GridAnsw->setVerticalHeaderLabels({QStringLiteral("Выбор 1"), QStringLiteral("Выбор 2")});
    GridAnsw->horizontalHeader()->hide();
    GridAnsw->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridAnsw->setSelectionMode(QAbstractItemView::SingleSelection);
    for (int c = 0; c < 8; ++c)
        GridAnsw->setColumnWidth(c, 34);
    GridAnsw->setFixedHeight(GridAnsw->verticalHeader()->length() + 6);
    GridAnsw->installEventFilter(this);
    el->addWidget(GridAnsw);
    auto* buttons = new QHBoxLayout;
    for (int i = 0; i < 8; ++i) {
        Pan[i] = new QPushButton(QString::number(i), edPanel);
        Pan[i]->setObjectName(QStringLiteral("Pan0%1").arg(i));
        Pan[i]->setAccessibleName(QStringLiteral("Цвет %1").arg(i));
        Pan[i]->setFixedSize(34, 34);
        Pan[i]->setFocusPolicy(Qt::NoFocus);
        connect(Pan[i], &QPushButton::clicked, this, [this, i] { PlaceOrRemove(i); });
        buttons->addWidget(Pan[i]);
    }
    buttons->addStretch();
    el->addLayout(buttons);
    btnSave = new QPushButton(QStringLiteral("Сохранить"), edPanel);
    btnSave->setEnabled(false);
    connect(btnSave, &QPushButton::clicked, this, &TFormEys::SaveCommand);
    el->addWidget(btnSave, 0, Qt::AlignLeft);
    el->addStretch();
    grid->addWidget(edPanel, 0, 1);
    connect(GridAnsw, &QTableWidget::cellClicked, this, &TFormEys::selectEditorCell);

    // Results.
    auto* rPanel = panel(central);
    rPanel->setObjectName(QStringLiteral("Panel4"));
    auto* rl = new QVBoxLayout(rPanel);
    auto* chart = new QChart;
    chart->setTitle(QStringLiteral("      Интегр. показатели"));
    chart->legend()->setVisible(true);
    bars_ = new QBarSeries(chart);
    chart->addSeries(bars_);
    auto* axisX = new QBarCategoryAxis(chart);
    axisX->append({QStringLiteral("ВК"), QStringLiteral("СО"), QStringLiteral("УК"),
                   QStringLiteral("УТ")});
    auto* axisY = new QValueAxis(chart);
    axisY->setRange(0, 100);
    chart->addAxis(axisX, Qt::AlignBottom);
    chart->addAxis(axisY, Qt::AlignLeft);
    bars_->attachAxis(axisX);
    bars_->attachAxis(axisY);
    Chart1 = new QChartView(chart, rPanel);
    Chart1->setMinimumSize(360, 240);
    rl->addWidget(Chart1);
    pnlStart = new QPushButton(QStringLiteral("СТАРТ"), rPanel);
    QFont big = pnlStart->font();
    big.setPointSize(14);
    big.setBold(true);
    pnlStart->setFont(big);
    pnlStart->setMinimumHeight(40);
    connect(pnlStart, &QPushButton::clicked, this, &TFormEys::TestFlow);
    rl->addWidget(pnlStart);
    rl->addWidget(new QLabel(QStringLiteral("   Результаты"), rPanel));
    DBGrid1 = new QTableView(rPanel);
    rl->addWidget(DBGrid1);
    btnAddRec = new QPushButton(QStringLiteral("Добавить запись"), rPanel);
    connect(btnAddRec, &QPushButton::clicked, this, &TFormEys::NewRowCommand);
    rl->addWidget(btnAddRec);
    grid->addWidget(rPanel, 1, 1);

    setCentralWidget(central);
}

void TFormEys::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
    mnMethod = file->addAction(QStringLiteral("Руководство..."), this,
                               [this] { OpenGuidePdf(this, QStringLiteral("Varnel/VarnelHB")); });
    mnExit = file->addAction(QStringLiteral("Выход"), this, &QWidget::close);
    QMenu* test = menuBar()->addMenu(QStringLiteral("Тест"));
    mnTest = test->addAction(QStringLiteral("Тест..."), this, &TFormEys::TestFlow);
    QMenu* rows = menuBar()->addMenu(QStringLiteral("Результаты"));
    mnNewRec = rows->addAction(QStringLiteral("Добавить запись"), this, &TFormEys::NewRowCommand);
    mnFreeCh = rows->addAction(QStringLiteral("Сбросить выбор"), this,
                               &TFormEys::ResetChoiceCommand);
    mnDelRes = rows->addAction(QStringLiteral("Удалить запись..."), this,
                               &TFormEys::DeleteRowCommand);
    QMenu* options = menuBar()->addMenu(QStringLiteral("Опции"));
    mnColor = options->addAction(QStringLiteral("Настройка..."), this, &TFormEys::SettingsCommand);
    QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
    mm51 = help->addAction(QStringLiteral("???"), this, [this] {
        ShowHelpTopic(kStatusPosition, ProgramDir, 1);
        SetCurrentDir(ProgramDir);
    });
}

bool TFormEys::start(const QString& startParam)
{
    if (!startup_.begin(this, startParam))
        return false;
    database = startup_.openDatabase(this);
    if (!database)
        return false;
    try {
        openTables();
        bindViews();
        settingsFound_ = LoadColourSettings(*TblFont, settings, initRecord_);
        startup_.locateSubject(this, *tblSbj);
        startup_.locateResult(*TblRslt);
    } catch (const db::Error& e) {
        reportDbError(e);
        startup_.close(nullptr);
        return false;
    }
    lblTestName->setText(windowTitle());
    for (int k = 0; k < 6; ++k)
        lblPro[k]->setText(tblName->isEmpty()
                               ? QString()
                               : tblName->asString(QStringLiteral("Fld%1").arg(k + 1)));
    lblSbjCount->setText(QString::number(tblSbj->recordCount()));
    handlersOn_ = true;
    RefreshOn = true;
    ShowCurrentLush();
    GridAnsw->setFocus();
    return true;
}

void TFormEys::openTables()
{
    auto table = [this](const QString& name) {
        auto t = std::make_unique<db::Table>(database, name, this);
        t->open();
        return t;
    };
    tblSbj = table(QStringLiteral("tblSubjects.DB"));
    // Linked before opening, so that only the current subject's rows are ever read.
    TblRslt = std::make_unique<db::Table>(database, QStringLiteral("LushRslt.DB"), this);
    TblRslt->setMasterLink(tblSbj.get(), {kNoSbj}, {QStringLiteral("NoSubject")});
    TblRslt->open();
    TblDPSName = std::make_unique<db::Table>(database, QStringLiteral("ProGroup3.db"), this);
    tblName = table(QStringLiteral("DPSName.DB"));
    TblFont = std::make_unique<db::Table>(database, QStringLiteral("tblInit.DB"), this);
    if (TblFont->exists())
        TblFont->open();
}

void TFormEys::bindViews()
{
    new SubjectCardIndex(DBGridSbj, EditFind, tblSbj.get(), {}, this);
    BindTableGrid(DBGrid1, TblRslt.get(), {{QStringLiteral("Date"), QStringLiteral("      Дата")}});
    // The detail table follows its master first, so one handler sees subject and row together.
    connect(TblRslt.get(), &db::Table::afterScroll, this, &TFormEys::rowChanged);
    connect(tblSbj.get(), &db::Table::afterScroll, this, &TFormEys::rowChanged);
}

qint64 TFormEys::currentNoT() const
{
    return TblRslt->isEmpty() ? 0 : TblRslt->asInt64(kNoT);
}

void TFormEys::rowChanged()
{
    if (!handlersOn_ || !RefreshOn)
        return;
    const int sbj = tblSbj->isEmpty() ? 0 : tblSbj->asInt(kNoSbj);
    if (sbj == shownSbj_ && currentNoT() == shownNoT_)
        return;
    if (pending && (pending->noSbj != sbj || pending->noT != currentNoT()))
        SaveEdits(false);
    ShowCurrentLush();
}

void TFormEys::ShowCurrentLush()
{
    shownSbj_ = tblSbj->isEmpty() ? 0 : tblSbj->asInt(kNoSbj);
    shownNoT_ = currentNoT();
    const bool own = pending && pending->noSbj == shownSbj_ && pending->noT == shownNoT_;
    if (own)
        result.Choice = pending->choices;
    else
        result.LoadLushChoices(TblRslt->isEmpty() ? QByteArray()
                                                  : TblRslt->asBytes(QStringLiteral("Resp")));
    ShowIndices();
    FillEditorRow(1 - EditorRow);
    FillEditorRow(EditorRow);
    const QString test = tblSbj->isEmpty() ? QString() : tblSbj->asString(QStringLiteral("Test"));
    StatusChar = test.size() >= kStatusPosition ? test.at(kStatusPosition - 1) : QLatin1Char('0');
    DBEditTest->setText(TblRslt->isEmpty() ? QString() : QString::number(shownNoT_));
    DBEditRegNo->setText(tblSbj->isEmpty() ? QString() : QString::number(shownSbj_));
    lblFio->setText(tblSbj->asString(QStringLiteral("FIO")));
    lblSex->setText(tblSbj->asString(QStringLiteral("Sex")));
    lblBDay->setText(text::dateToText(tblSbj->asDate(QStringLiteral("BDay"))));
    DBEditDate->setText(TblRslt->isEmpty() ? QString()
                                           : text::dateToText(TblRslt->asDate(QStringLiteral("Date"))));
    showAttributes();
    ShowAgeText();
    btnSave->setEnabled(pending.has_value());
}

void TFormEys::showAttributes()
{
    for (int n = 1; n <= 6; ++n)
        BoxLbl[n - 1]->setText(SubjectAttribute(*tblSbj, n, *TblDPSName));
}

void TFormEys::ShowAgeText()
{
    lblAge->setText(QStringLiteral("Возраст"));
    if (TblRslt->isEmpty() || tblSbj->isEmpty() || TblRslt->isNull(QStringLiteral("Date")))
        return;
    const int age = CalcAgeMonths(tblSbj->asDate(QStringLiteral("BDay")),
                                  TblRslt->asDate(QStringLiteral("Date")));
    if (age < 0) {
        ui::error(this, QStringLiteral("Дата теста либо дня рождения некорректны"));
        return;
    }
    if (TblRslt->asInt(QStringLiteral("Age")) != age) {
        try {
            handlersOn_ = false;
            TblRslt->edit();
            TblRslt->setValue(QStringLiteral("Age"), age);
            TblRslt->post();
        } catch (const db::Error& e) {
            TblRslt->cancel();
            reportDbError(e);
        }
        handlersOn_ = true;
    }
    lblAge->setText(QStringLiteral("Возраст  ") + text::ageText(age));
}

void TFormEys::ShowIndices()
{
    if (!chartOn_)
        return;
    bars_->clear();
    for (int k = 1; k <= 2; ++k) {
        auto* set = new QBarSet(QStringLiteral("Выбор %1").arg(k));
        const bool valid = result.CalcNormDeviation(k);
        if (valid) {
            result.CalcLateMainColours(k);
            result.CalcEarlyExtraColours(k);
            const auto& idx = result.Index[k - 1];
            *set << idx[VK] << idx[SO] << idx[UK] << idx[UT];
            set->setColor(kChoiceColour[k - 1]);
        } else {
            *set << 100 << 100 << 100 << 100;
            set->setColor(kInvalidColour);
        }
        bars_->append(set);
    }
}

void TFormEys::FillEditorRow(int r)
{
    ColourChoice& ch = result.Choice[r];
    ch = ch.leftJustified(8, ' ', true);
    if (EditorCursor[r] == 0)
        EditorCursor[r] = NextFreePosition(ch, EditorCursor[r]);
    for (int i = 0; i < 8; ++i) {
        const char c = ch.at(i);
        const bool digit = c >= '0' && c <= '7';
        auto* item = new QTableWidgetItem(QStringLiteral("  ") +
                                          (digit ? QString(QLatin1Char(c)) : QStringLiteral(" ")));
        GridAnsw->setItem(r, i, item);
    }
    if (r != EditorRow)
        return;
    for (int i = 0; i < 8; ++i) {
        const bool used = ch.contains(char('0' + i));
        const QColor face = text::fromBgr(used ? EditorPalette[8] : EditorPalette[i]);
        const QColor ink = used || i == 4 ? QColor(Qt::gray) : QColor(Qt::white);
        // a style sheet paints the face solid in every widget style
        Pan[i]->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; "
                                             "border: 2px %3 #808080; }")
                                  .arg(face.name(), ink.name(),
                                       used ? QStringLiteral("inset") : QStringLiteral("outset")));
    }
    GridAnsw->setCurrentCell(r, EditorCursor[r] - 1);
}

void TFormEys::MarkEditsPending()
{
    if (tblSbj->isEmpty())
        return;
    if (!pending) {
        pending = LushEdit{};
        pending->noSbj = tblSbj->asInt(kNoSbj);
        pending->noT = currentNoT();
    }
    pending->choices = result.Choice;
    btnSave->setEnabled(true);
}

void TFormEys::PlaceOrRemove(int colour)
{
    if (tblSbj->isEmpty())
        return;
    EditorActive = true;
    ColourChoice& ch = result.Choice[EditorRow];
    const EditorStep step = PlaceOrRemoveColour(ch, EditorCursor[EditorRow], colour);
    if (!step.changed)
        return;
    EditorCursor[EditorRow] = step.cursor;
    MarkEditsPending();
    FillEditorRow(EditorRow);
}

void TFormEys::selectEditorCell(int row, int column)
{
    EditorActive = true;
    EditorCursor[row] = column + 1;
    if (row != EditorRow) {
        EditorRow = row;
        FillEditorRow(row);
    }
}

void TFormEys::keyPressEvent(QKeyEvent* e)
{
    if (EditorActive && !EditFind->hasFocus()) {
        const int key = e->key();
        if (key >= Qt::Key_0 && key <= Qt::Key_7 && !(e->modifiers() & Qt::KeypadModifier)) {
            PlaceOrRemove(key - Qt::Key_0);
            return;
        }
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            EditorRow = 1 - EditorRow;
            FillEditorRow(EditorRow);
            return;
        }
        if (key == Qt::Key_Left || key == Qt::Key_Right) {
            int& c = EditorCursor[EditorRow];
            c = std::clamp(c + (key == Qt::Key_Left ? -1 : 1), 1, 8);
            GridAnsw->setCurrentCell(EditorRow, c - 1);
            return;
        }
    }
    QMainWindow::keyPressEvent(e);
}

bool TFormEys::eventFilter(QObject* watched, QEvent* e)
{
    // the editor grid would take digits and arrows for itself
    if (watched == GridAnsw && e->type() == QEvent::KeyPress) {
        keyPressEvent(static_cast<QKeyEvent*>(e));
        return true;
    }
    return QMainWindow::eventFilter(watched, e);
}

void TFormEys::refreshTablesAt(qint64 noT)
{
    handlersOn_ = false;
    tblSbj->refresh();
    TblRslt->refresh();
    if (noT > 0)
        TblRslt->locate(kNoT, noT);
    handlersOn_ = true;
}

bool TFormEys::SaveEdits(bool silent)
{
    if (!pending)
        return true;
    if (!silent &&
        ui::showMessage(this, QStringLiteral("Результаты не сохранены. Сохранить?"),
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        pending.reset();
        btnSave->setEnabled(false);
        return true;
    }
    const qint64 here = currentNoT();
    const bool sameRow = pending->noT == here && !tblSbj->isEmpty() &&
                         pending->noSbj == tblSbj->asInt(kNoSbj);
    qint64 written = 0;
    try {
        ColourResult stored;
        written = StoreLushEdit(database, *pending, false, stored);
    } catch (const db::Error& e) {
        reportDbError(e);  // the edits stay pending, so nothing typed is lost
        return false;
    }
    pending.reset();
    btnSave->setEnabled(false);
    refreshTablesAt(sameRow || here == 0 ? written : here);
    return true;
}

void TFormEys::SaveCommand()
{
    if (!pending)
        MarkEditsPending();
    if (SaveEdits(true))
        ShowCurrentLush();
}

void TFormEys::ResetChoiceCommand()
{
    if (tblSbj->isEmpty())
        return;
    result.Choice[EditorRow] = BlankChoice();
    EditorCursor[EditorRow] = 1;
    MarkEditsPending();
    SaveEdits(true);
    ShowCurrentLush();
    GridAnsw->setCurrentCell(EditorRow, 0);
}

void TFormEys::NewRowCommand()
{
    if (tblSbj->isEmpty() || !SaveEdits(false))
        return;
    writeRows([this] { NewLushRow(true, *TblRslt, 0); });
}

void TFormEys::writeRows(const std::function<void()>& work)
{
    handlersOn_ = false;
    try {
        work();
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    handlersOn_ = true;
    EditorCursor = {1, 1};
    EditorRow = 0;
    ShowCurrentLush();
}

void TFormEys::DeleteRowCommand()
{
    if (!CheckRowDeletable(this, *TblRslt))
        return;
    const qint64 noT = currentNoT();
    // edits typed for another row are stored (or dropped by the operator) before it goes
    if (pending && pending->noT != noT && !SaveEdits(false))
        return;
    if (!ui::confirm(this, QStringLiteral("Данная запись удаляется из картатеки. Удалить?")))
        return;
    writeRows([&] {
        DeleteLushRow(*tblSbj, *TblRslt);
        if (pending && pending->noT == noT)
            pending.reset();
    });
}

void TFormEys::TestFlow()
{
    if (tblSbj->isEmpty() || !CheckTestingAllowed(this) || !SaveEdits(false))
        return;
    const bool wasActive = EditorActive;
    EditorActive = false;
    SaveChoice = 0;
    static CardRandom random;  // one generator for the run: a fixed seed repeats its orders
    random.SeedRandom(settings.Seed, QTime::currentTime());
    ColourRun run(random, settings.CardsToPick);
    run.start();
    CurRsltSumm = TblRslt->isEmpty() ? 0 : TblRslt->asInt(QStringLiteral("Summ"));
    CurRsltDate = TblRslt->isEmpty() ? QString()
                                     : text::dateToText(TblRslt->asDate(QStringLiteral("Date")));
    centralWidget()->hide();
    {
        TFormTest screen(run, settings, this);
        screen.exec();
    }
    centralWidget()->show();
    SaveAfterColourTest({run.Buffer[0], run.Buffer[1]});
    EditorActive = wasActive;
}

void TFormEys::SaveAfterColourTest(const std::array<ColourChoice, 2>& choices)
{
    // A subject filter once threw the finished testing away here; it is stored like any other,
    // and the filter stays as it was.
    if (tblSbj->isEmpty())
        return;
    qint64 noT = 0;
    TestingSave save;
    save.hasRow = !TblRslt->isEmpty();
    save.store = [&](SaveAction action) {
        LushEdit edit;
        edit.noSbj = tblSbj->asInt(kNoSbj);
        edit.noT = action == SaveAction::ReplaceRow ? currentNoT() : 0;
        edit.choices = choices;
        ColourResult stored;
        noT = StoreLushEdit(database, edit, true, stored);
    };
    // one line per choice: the colour numbers in the order picked
    save.answersText = [&] {
        return AnswerLines(2, [&](int i) { return QString::fromLatin1(choices[i - 1]).trimmed(); });
    };
    if (SaveTesting(this, save) == SaveAction::Discard)
        return;
    try {
        refreshTablesAt(noT);
    } catch (const db::Error& e) {
        reportDbError(e);
    }
    EditorCursor = {1, 1};
    EditorRow = 0;
    ShowCurrentLush();
}

void TFormEys::SettingsCommand()
{
    TFormSColor dialog(settings, this);
    dialog.exec();
    settings = dialog.settings();
}

void TFormEys::closeEvent(QCloseEvent* e)
{
    if (!closing_) {
        closing_ = true;
        SaveEdits(false);
        if (settingsFound_) {
            try {
                StoreColourSettings(*TblFont, settings, initRecord_);
            } catch (const db::Error& err) {
                reportDbError(err);
            }
        }
        startup_.close(tblSbj.get(), TblRslt.get());
    }
    QMainWindow::closeEvent(e);
}

void TFormEys::reportDbError(const db::Error& e)
{
    ui::error(this, e.message());
}

}  // namespace varnel
