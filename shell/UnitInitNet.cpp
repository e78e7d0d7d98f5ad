/*
 * Builds and runs the dialog that edits the shell's network options. Showing it copies working_
 * into the controls, and edits stay in the controls until accept writes them to the table and, if
 * that succeeds, to options_ and working_. showValues is the one path from options to controls; it
 * raises loading_ so that filling them does not count as an edit. btnOk therefore signals values
 * waiting to be stored: a changed control or the standard settings enable it, a show or a
 * successful store disables it.
 */
#include "UnitInitNet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include "ShellTables.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace shell {

// options and tblInit are held by reference and must outlive the dialog, while working_ is a copy.
// The controls get no option values here; showEvent fills them.
TFormInitNet::TFormInitNet(NetOptions& options, db::Table& tblInit, const QString& rootDir,
                           QWidget* parent)
    : QDialog(parent), options_(options), tblInit_(tblInit), rootDir_(rootDir), working_(options) {
    setObjectName(QStringLiteral("FormInitNet"));
    setWindowTitle(QStringLiteral("Сетевые опции"));
    setAccessibleName(windowTitle());
    auto* v = new QVBoxLayout(this);
    auto* speedTitle = UnitC0mm0n::named(new QLabel(QStringLiteral("Скорость мониторинга")),
                                   QStringLiteral("Label1"), QStringLiteral("Скорость мониторинга"));
    v->addWidget(speedTitle);
    auto* bar = new QHBoxLayout;
    bar->addWidget(UnitC0mm0n::named(new QLabel(QStringLiteral("медленно")), QStringLiteral("Label3"),
                               QStringLiteral("медленно")));
    sbSpeed = UnitC0mm0n::named(new QScrollBar(Qt::Horizontal), QStringLiteral("sbSpeed"),
                          QStringLiteral("Скорость мониторинга"));
    sbSpeed->setRange(0, 2);
    sbSpeed->setPageStep(1);
    sbSpeed->setMinimumWidth(200);
    bar->addWidget(sbSpeed, 1);
    bar->addWidget(UnitC0mm0n::named(new QLabel(QStringLiteral("быстро")), QStringLiteral("Label2"),
                               QStringLiteral("быстро")));
    v->addLayout(bar);
    const QString input = QStringLiteral("автозамена рабочих мест при открытии таблицы назначений");
    CBoxInput = UnitC0mm0n::named(new QCheckBox(input), QStringLiteral("CBoxInput"), input);
    const QString output =
        QStringLiteral("инициализация рабочих мест при закрытии экспериментальной сессии");
    CBoxOutput = UnitC0mm0n::named(new QCheckBox(output), QStringLiteral("CBoxOutput"), output);
    // Changed only through the standard settings.
    CBoxOutput->setEnabled(false);
    v->addWidget(CBoxInput);
    v->addWidget(CBoxOutput);
    auto* buttons = new QHBoxLayout;
    btnInit = UnitC0mm0n::named(new QPushButton(QStringLiteral("Стандартные установки")),
                          QStringLiteral("btnInit"), QStringLiteral("Стандартные установки"));
    btnOk = UnitC0mm0n::named(new QPushButton(QStringLiteral("Принять")), QStringLiteral("btnOk"),
                        QStringLiteral("Принять"));
    btnHelpK = UnitC0mm0n::named(new QPushButton(QStringLiteral("Помощь")), QStringLiteral("btnHelpK"),
                           QStringLiteral("Помощь"));
    for (QPushButton* b : {btnInit, btnOk, btnHelpK}) {
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press
        // one and store or replace values unasked.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    v->addLayout(buttons);

    auto changed = [this] {
        if (!loading_) btnOk->setEnabled(true);
    };
    connect(sbSpeed, &QScrollBar::valueChanged, this, changed);
    connect(CBoxInput, &QCheckBox::toggled, this, changed);
    connect(CBoxOutput, &QCheckBox::toggled, this, changed);
    connect(btnInit, &QPushButton::clicked, this, [this] {
        // loading_ mutes the change handler during this call, so btnOk has to be enabled by hand.
        // Nothing is stored until it is clicked.
        showValues(NetOptions{});
        btnOk->setEnabled(true);
    });
    connect(btnOk, &QPushButton::clicked, this, &TFormInitNet::accept);
    connect(btnHelpK, &QPushButton::clicked, this,
            [this] { UnitC0mm0n::ShowHelpTopic(0, rootDir_, 50); });
    connect(this, &QDialog::finished, this, [] {
        if (UnitC0mm0n::HelpOpened) UnitC0mm0n::CloseHelpWindows();
    });
}

void TFormInitNet::showValues(const NetOptions& o) {
    loading_ = true;
    // The bar grows towards fast while speed grows towards slow, hence the subtraction: speed 0
    // sets the bar to 2, speed 2 sets it to 0. A speed outside the range goes to the nearest end,
    // so 5 also shows as 0.
    sbSpeed->setValue(2 - std::clamp(o.speed, 0, 2));
    CBoxInput->setChecked(o.autoReplace);
    CBoxOutput->setChecked(o.reset);
    loading_ = false;
}

// Starts again from the last stored options, so edits abandoned at closing do not come back.
void TFormInitNet::showEvent(QShowEvent* event) {
    showValues(working_);
    btnOk->setEnabled(false);
    QDialog::showEvent(event);
}

// 'Принять' stores the controls' values and keeps the dialog open, as the options may be
// changed again; the dialog closes through its window button.
void TFormInitNet::accept() {
    NetOptions o;
    o.speed = 2 - sbSpeed->value();
    o.autoReplace = CBoxInput->isChecked();
    o.reset = CBoxOutput->isChecked();
    try {
        // The write must come before the assignments: if it throws, options_ and working_ keep
        // their previous values.
        WriteNetOptions(tblInit_, o);
        options_ = o;
        working_ = o;
        btnOk->setEnabled(false);
    } catch (const db::Error&) {
        ui::showMessage(this, QStringLiteral("He удалось сохранить установки."), ui::Icon::Error);
        // Only the controls change to the defaults; working_ comes back at the next show.
        showValues(NetOptions{});
    }
}

}  // namespace shell
