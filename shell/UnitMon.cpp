/*
 * Runs the operator's window for a network testing session, with all session state held in a
 * SessionMonitor that the window owns. Four timers carry it through its phases: TimerClock first
 * steps the initialisation and then counts seconds, TimerMon polls, TimerErr announces the end of
 * testing once, and TimerClose steps the reset. Apart from the counting of seconds, a tick calls
 * the monitor and then repaints the list from its entries, so the widgets hold no state of their
 * own. Closing is blocked until closing_ is set, which endSession or the last closeTick does.
 */
#include "UnitMon.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace shell {

namespace {

// Indexed by image number, in the same order as the colours in stateImage. The legend panel and
// the list tooltips both read it, so a new state needs an entry here, a colour there and a higher
// bound in the constructor's loop.
const char* kLegend[] = {"Рабочее место. Тестирование не начато", "Идет тестирование",
                         "Тест завершен полностью", "Тест полностью не завершен",
                         "Нет связи или ошибка чтения-записи",
                         "Все испытуемые на данном рабочем месте закончили тестирование"};

// With no text the object name serves as accessible name, so code that fills such a label later
// also has to set its accessible name, as showCounts and clockTick do.
QLabel* monLabel(const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text);
    l->setObjectName(name);
    l->setAccessibleName(text.isEmpty() ? name : text);
    return l;
}

// Pads only values below ten: 7 gives "07", while 123 stays "123".
QString twoDigits(int v) { return v < 10 ? QStringLiteral("0") + QString::number(v) : QString::number(v); }

}  // namespace

// The returned callback keeps the bare parent pointer, so the parent has to live as long as the
// callback may be called. Any reply other than Yes counts as a refusal.
ConfirmCreate TFormMon::askCreateRow(QWidget* parent) {
    return [parent] {
        return ui::showMessage(parent,
                               QStringLiteral("Соответствущая запись не найдена. Импорт будет возможен "
                                              "только после создания новой записи. Создать?"),
                               ui::Icon::Error, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
}

// Paints a new icon on each call. The index is clamped, so -1 would give the first colour and 9
// the last; a caller for whom a negative number means "no picture" has to test for it first, as
// showEntries does.
QIcon TFormMon::stateImage(int index) {
    // A screen with a mark in the state's colour.
    static const QColor colours[] = {QColor(0xC0, 0xC0, 0xC0), QColor(0x00, 0xA0, 0xFF),
                                     QColor(0x00, 0xC0, 0x00), QColor(0xFF, 0xC0, 0x00),
                                     QColor(0xE0, 0x00, 0x00), QColor(0x80, 0x80, 0xFF)};
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(QColor(0x20, 0x20, 0x40));
    p.drawRoundedRect(3, 3, 26, 19, 2, 2);
    p.drawLine(16, 22, 16, 27);
    p.drawLine(9, 28, 23, 28);
    // Without this the disc would get the white outline used for the screen and its stand.
    p.setPen(Qt::NoPen);
    p.setBrush(colours[std::clamp(index, 0, 5)]);
    p.drawEllipse(QPointF(16, 12.5), 6, 6);
    return QIcon(pm);
}

// Builds the widgets and wires the timers but starts none of them; the first showEvent does that.
// The window flags ask for a title bar without a close button, in line with reject and closeEvent.
TFormMon::TFormMon(std::unique_ptr<SessionMonitor> monitor, const NetOptions& options,
                   const QString& rootDir, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      monitor_(std::move(monitor)),
      options_(options),
      rootDir_(rootDir) {
    setObjectName(QStringLiteral("FormMon"));
    setWindowTitle(QStringLiteral("Мониторинг"));
    setAccessibleName(windowTitle());
    auto* grid = new QGridLayout(this);

    sbjList = new QListWidget;
    sbjList->setObjectName(QStringLiteral("sbjList"));
    sbjList->setAccessibleName(QStringLiteral("Рабочие места"));
    sbjList->setViewMode(QListView::IconMode);
    sbjList->setFlow(QListView::LeftToRight);
    sbjList->setWrapping(true);
    sbjList->setResizeMode(QListView::Adjust);
    sbjList->setIconSize(QSize(32, 32));
    sbjList->setGridSize(QSize(170, 70));
    sbjList->setWordWrap(true);
    sbjList->setMovement(QListView::Static);
    QPalette pal = sbjList->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, Qt::white);
    sbjList->setPalette(pal);
    sbjList->setMinimumSize(540, 260);
    grid->addWidget(sbjList, 0, 0, 1, 2);

    auto* legend = new QVBoxLayout;
    for (int i = 0; i < 6; ++i) {
        auto* row = new QHBoxLayout;
        auto* icon = new QLabel;
        icon->setPixmap(stateImage(i).pixmap(24, 24));
        row->addWidget(icon);
        row->addWidget(monLabel(QStringLiteral("lblLegend%1").arg(i), QString::fromUtf8(kLegend[i])), 1);
        legend->addLayout(row);
    }
    legend->addStretch();
    grid->addLayout(legend, 1, 0);

    auto* right = new QVBoxLayout;
    const int total = monitor_->total();
    // All rows are made here, one for each subject in total(); showCounts fills them from the top
    // and never adds any.
    GridSbj = new QTableWidget(total, 2);
    GridSbj->setObjectName(QStringLiteral("GridSbj"));
    GridSbj->setAccessibleName(QStringLiteral("Закончившие тест"));
    GridSbj->setHorizontalHeaderLabels({QStringLiteral(" Испытуемый"), QStringLiteral(" ВЗ")});
    GridSbj->verticalHeader()->hide();
    GridSbj->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridSbj->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    GridSbj->setColumnWidth(1, 50);
    GridSbj->setMinimumWidth(total > 5 ? 307 : 290);
    right->addWidget(GridSbj, 1);
    right->addWidget(monLabel(QStringLiteral("Label11"), QStringLiteral("Число выполненных заданий (ВЗ)")));
    lblNetSbj = monLabel(QStringLiteral("lblNetSbj"));
    right->addWidget(lblNetSbj);
    // Takes the member pointer by reference because it creates the value label itself and stores
    // it there. Capturing the local layout by reference is fine since the lambda runs only inside
    // the constructor.
    auto counter = [&right](const QString& caption, QLabel*& value, const QString& name) {
        auto* row = new QHBoxLayout;
        row->addWidget(monLabel(name + QStringLiteral("Caption"), caption));
        value = monLabel(name, QStringLiteral("0"));
        row->addWidget(value);
        row->addStretch();
        right->addLayout(row);
    };
    // The caption has a Latin "c" among its Cyrillic letters, so a search or comparison with an
    // all-Cyrillic spelling does not match it.
    counter(QStringLiteral("Приступивших к те") + QLatin1Char('c') + QStringLiteral("ту - "), lblSbjNetOn,
            QStringLiteral("lblSbjNetOn"));
    counter(QStringLiteral("Закончивших тест - "), lblSbjNetOff, QStringLiteral("lblSbjNetOff"));
    lblClock = monLabel(QStringLiteral("lblClock"), QStringLiteral("00:00:00"));
    QFont clockFont = lblClock->font();
    clockFont.setPointSize(clockFont.pointSize() + 6);
    clockFont.setBold(true);
    lblClock->setFont(clockFont);
    right->addWidget(lblClock);
    grid->addLayout(right, 1, 1);

    auto* buttons = new QHBoxLayout;
    btnClose = new QPushButton(QStringLiteral("Закончить экспериментальную сессию"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    btnClose->setAccessibleName(btnClose->text());
    btnWPHlp = new QPushButton(QStringLiteral("Помощь"));
    btnWPHlp->setObjectName(QStringLiteral("btnWPHlp"));
    btnWPHlp->setAccessibleName(btnWPHlp->text());
    // In a QDialog an auto-default button reacts to Enter; switched off, a stray Enter cannot
    // start ending the session.
    for (QPushButton* b : {btnClose, btnWPHlp}) b->setAutoDefault(false);
    buttons->addWidget(btnClose);
    buttons->addStretch();
    buttons->addWidget(btnWPHlp);
    grid->addLayout(buttons, 2, 0, 1, 2);
    connect(btnClose, &QPushButton::clicked, this, &TFormMon::endSession);
    connect(btnWPHlp, &QPushButton::clicked, this,
            [this] { UnitC0mm0n::ShowHelpTopic(0, rootDir_, 49); });

    // Half a second paces the initialisation steps; clockTick raises it to a full second once it
    // starts counting time.
    TimerClock.setInterval(500);
    const int interval = options_.monitorIntervalMs();
    // Only 250, 500 and 1000 ms are accepted; an option of 300, for example, falls back to 250.
    TimerMon.setInterval(interval == 250 || interval == 500 || interval == 1000 ? interval : 250);
    TimerErr.setInterval(1000);
    TimerClose.setInterval(250);
    connect(&TimerClock, &QTimer::timeout, this, &TFormMon::clockTick);
    connect(&TimerMon, &QTimer::timeout, this, &TFormMon::monitorTick);
    connect(&TimerErr, &QTimer::timeout, this, &TFormMon::errTick);
    connect(&TimerClose, &QTimer::timeout, this, &TFormMon::closeTick);
    monitor_->confirmCreate = askCreateRow(this);
    lblNetSbj->setText(QStringLiteral("Число тестируемых - %1").arg(total));
    lblNetSbj->setAccessibleName(lblNetSbj->text());
}

TFormMon::~TFormMon() = default;

void TFormMon::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A window that is hidden and shown again gets another show event; without this check the list
    // would be emptied and the clock interval restarted.
    if (shown_) return;
    shown_ = true;
    sbjList->clear();
    TimerClock.start();
}

// Entry k always belongs to list row k. Rows are added when missing and otherwise updated in
// place, so repeated calls do not duplicate them. A negative image means neither icon nor tooltip.
void TFormMon::showEntries() {
    const auto& entries = monitor_->entries();
    for (int k = 0; k < entries.size(); ++k) {
        if (k >= sbjList->count()) sbjList->addItem(QString());
        QListWidgetItem* item = sbjList->item(k);
        item->setText(entries[k].caption);
        item->setIcon(entries[k].image >= 0 ? stateImage(entries[k].image) : QIcon());
        item->setToolTip(entries[k].image >= 0 ? QString::fromUtf8(kLegend[entries[k].image]) : QString());
        // Comes after the normal text and tooltip because a refusal extends the first and replaces
        // the second.
        if (!entries[k].refusal.isEmpty()) {
            item->setText(entries[k].caption + QStringLiteral(" — ") + entries[k].refusal);
            item->setToolTip(entries[k].refusal);
        }
    }
}

// The table takes ownership of each new item and deletes the one it replaces, so refilling on
// every tick does not pile up items. The loop is bounded by both the finished rows and the rows of
// the table.
void TFormMon::showCounts() {
    lblSbjNetOn->setText(QString::number(monitor_->started()));
    lblSbjNetOff->setText(QString::number(monitor_->finished()));
    lblSbjNetOn->setAccessibleName(lblSbjNetOn->text());
    lblSbjNetOff->setAccessibleName(lblSbjNetOff->text());
    const auto& rows = monitor_->finishedRows();
    for (int i = 0; i < rows.size() && i < GridSbj->rowCount(); ++i) {
        GridSbj->setItem(i, 0, new QTableWidgetItem(rows[i].first));
        GridSbj->setItem(i, 1, new QTableWidgetItem(rows[i].second));
    }
}

// Does one initialisation step per tick until initStep reports the end, then counts seconds. The
// tick that ends the initialisation returns early, so the clock shows 00:00:01 only on the tick
// after it.
void TFormMon::clockTick() {
    if (initialising_) {
        const bool done = monitor_->initStep();
        showEntries();
        if (!done) return;
        // Cleared before the message: should the box run an event loop, TimerClock goes on
        // ticking, and those ticks must not call initStep again. Polling starts only after the
        // message is answered.
        initialising_ = false;
        if (monitor_->initFailed())
            ui::showMessage(this, QStringLiteral("С рядом компьютеров связь не найдена"),
                            ui::Icon::Information);
        TimerClock.setInterval(1000);
        TimerMon.start();
        return;
    }
    ++seconds_;
    // 3725 seconds give 3725 / 3600 = 1, 62 % 60 = 2 and 3725 % 60 = 5, shown as 01:02:05. Hours
    // are not wrapped at 24.
    lblClock->setText(twoDigits(seconds_ / 3600) + QLatin1Char(':') + twoDigits(seconds_ / 60 % 60) +
                      QLatin1Char(':') + twoDigits(seconds_ % 60));
    lblClock->setAccessibleName(lblClock->text());
}

void TFormMon::monitorTick() {
    monitor_->monitorStep();
    showEntries();
    showCounts();
    // Stopping TimerClock freezes the shown time at the end of testing; the announcement is left
    // to errTick, one TimerErr interval later.
    if (monitor_->allFinished()) {
        TimerClock.stop();
        TimerMon.stop();
        TimerErr.start();
    }
}

void TFormMon::errTick() {
    monitor_->markCursorAllFinished();
    showEntries();
    // Stopped before the message so that no further tick can open a second box while the first is
    // waiting.
    TimerErr.stop();
    ui::showMessage(this, QStringLiteral("Все испытуемые закончили тестирование."), ui::Icon::Information);
}

// With 2 subjects, 1 started and 0 finished, both warnings appear; with none started, only the
// first. When everyone has finished there is no question at all. Without the reset option the
// window closes at once, otherwise closeTick does the rest.
void TFormMon::endSession() {
    const int total = monitor_->total();
    const int started = monitor_->started();
    QStringList warning;
    if (started < total) warning << QStringLiteral("Не все испытуемые приступили к тестированию.");
    if (started > 0 && monitor_->finished() != started)
        warning << QStringLiteral("Не все испытуемые, приступившие к тестированию, закончили его.");
    if (!warning.isEmpty() &&
        ui::showMessage(this,
                        warning.join(QLatin1Char('\n')) +
                            QStringLiteral("\nВы хотите закончить экспериментальную сессию?"),
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    if (!options_.reset) {
        closing_ = true;
        close();
        return;
    }
    // Keeps a second click from running endSession again while the reset is in progress.
    btnClose->setEnabled(false);
    TimerClose.start();
}

void TFormMon::closeTick() {
    const bool done = monitor_->resetStep();
    showEntries();
    if (!done) return;
    TimerClose.stop();
    // Reached once, after the last step, so the comparison covers all entries. The timer is
    // already stopped and cannot tick behind the message.
    if (monitor_->resetSucceeded() < monitor_->entries().size())
        ui::showMessage(this, QStringLiteral("Не все компьютеры удалось инициализировать."),
                        ui::Icon::Information);
    // Has to precede close(), since closeEvent ignores the event while the flag is false.
    closing_ = true;
    close();
}

// The window closes only through its button.
void TFormMon::reject() {
    // Escape arrives here without a close event, so closeEvent alone would not keep the window
    // open.
    if (closing_) QDialog::reject();
}

void TFormMon::closeEvent(QCloseEvent* event) {
    if (!closing_) {
        event->ignore();
        return;
    }
    // Closing only hides the window unless it is also deleted, so timers left running would go on
    // stepping the monitor.
    TimerMon.stop();
    TimerClock.stop();
    TimerErr.stop();
    TimerClose.stop();
    if (UnitC0mm0n::HelpOpened) UnitC0mm0n::CloseHelpWindows();
    QDialog::closeEvent(event);
}

}  // namespace shell
