// A stand-in for the work-place program of the computers where network sessions run. It lives in
// the work place's folder, keeps its two tables in the data folder there, and gives the testing
// the shell assigned: the subject types the password the shell armed it with, starts, answers
// and ends; the shell's monitor reads the status fields and imports the result.

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "WpExchange.h"
#include "WpStandIn.h"
#include "db/Database.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/TestCatalog.h"
#include "ui/Messages.h"
#include "ui/Startup.h"

namespace {

using namespace shell;
using UnitC0mm0n::named;

// The window has two panels, login_ and testing_, and at most one of them shows. refresh() chooses
// it from the assignment it has just read; startTesting() and finishTesting() write through
// wpstandin and then call refresh() instead of switching panels themselves.
class WorkPlaceWindow : public QWidget {
public:
    explicit WorkPlaceWindow(const QString& dataFolder) : data_(dataFolder) {
        setObjectName(QStringLiteral("FormVelmore"));
        setWindowTitle(QStringLiteral("Рабочее место"));
        setAccessibleName(windowTitle());
        auto* v = new QVBoxLayout(this);
        lblState_ = named(new QLabel, QStringLiteral("lblState"), QStringLiteral("Состояние"));
        lblSubject_ = named(new QLabel, QStringLiteral("lblSubject"), QStringLiteral("Испытуемый"));
        lblTest_ = named(new QLabel, QStringLiteral("lblTest"), QStringLiteral("Тест"));
        for (QLabel* l : {lblState_, lblSubject_, lblTest_}) v->addWidget(l);

        // Both panels are made without a parent; adding them to v makes them children of the
        // window, which then owns them.
        login_ = new QWidget;
        auto* lv = new QHBoxLayout(login_);
        lv->setContentsMargins(0, 0, 0, 0);
        lv->addWidget(new QLabel(QStringLiteral("Пароль")));
        editPw_ = named(new QLineEdit, QStringLiteral("EditPW"), QStringLiteral("Пароль"));
        editPw_->setEchoMode(QLineEdit::Password);
        editPw_->setMaxLength(8);
        lv->addWidget(editPw_);
        auto* begin = named(new QPushButton(QStringLiteral("Начать")), QStringLiteral("btnStart"),
                            QStringLiteral("Начать"));
        lv->addWidget(begin);
        v->addWidget(login_);

        testing_ = new QWidget;
        auto* tv = new QVBoxLayout(testing_);
        tv->setContentsMargins(0, 0, 0, 0);
        auto* countRow = new QHBoxLayout;
        countRow->addWidget(new QLabel(QStringLiteral("Выполнено заданий")));
        spinDone_ = named(new QSpinBox, QStringLiteral("spinDone"), QStringLiteral("Выполнено заданий"));
        spinDone_->setRange(0, 999);
        countRow->addWidget(spinDone_);
        tv->addLayout(countRow);
        cBoxComplete_ = named(new QCheckBox(QStringLiteral("Тест завершен полностью")),
                              QStringLiteral("cBoxComplete"), QStringLiteral("Тест завершен полностью"));
        tv->addWidget(cBoxComplete_);
        auto* finish = named(new QPushButton(QStringLiteral("Закончить")), QStringLiteral("btnFinish"),
                             QStringLiteral("Закончить"));
        tv->addWidget(finish);
        v->addWidget(testing_);
        v->addStretch();

        connect(begin, &QPushButton::clicked, this, [this] { startTesting(); });
        connect(editPw_, &QLineEdit::returnPressed, this, [this] { startTesting(); });
        connect(finish, &QPushButton::clicked, this, [this] { finishTesting(); });
        // The shell writes the tables from another computer; the window follows them.
        connect(&poll_, &QTimer::timeout, this, [this] { refresh(); });
        // The timer runs in every state, so a new assignment appears by itself within about half a
        // second.
        poll_.start(500);
        resize(420, 220);
        // The first timeout comes only after 500 ms; this call sets the texts and hides the unused
        // panel before the window is shown.
        refresh();
    }

private:
    // Without an assignment both panels are hidden, an assigned test shows login_, a started one
    // testing_. Only labels and visibility change, so a tick does not disturb a half-typed
    // password or count.
    void refresh() {
        wpstandin::Assignment a;
        try {
            a = wpstandin::Read(data_);
        } catch (const db::Error& e) {
            // The next tick may succeed, so the error goes to the label and polling continues.
            // Both panels are hidden because the state is unknown.
            lblState_->setText(QStringLiteral("Нет доступа к данным рабочего места: ") + e.message());
            login_->hide();
            testing_->hide();
            return;
        }
        // An armed record whose test number is not valid counts as not assigned. This also guards
        // TestCatalog::row() below, which is called only when assigned is true.
        const bool assigned = a.armed && TestCatalog::isValidTest(a.noTest);
        lblSubject_->setText(assigned ? QStringLiteral("Испытуемый: ") + a.fio : QString());
        lblTest_->setText(assigned ? QStringLiteral("Тест: ") + TestCatalog::row(a.noTest).displayName
                                   : QString());
        if (!assigned) {
            lblState_->setText(QStringLiteral("Ожидание назначения"));
        } else if (a.started) {
            lblState_->setText(QStringLiteral("Идет тестирование"));
        } else {
            lblState_->setText(QStringLiteral("Введите пароль и нажмите «Начать»"));
        }
        lblState_->setAccessibleDescription(lblState_->text());
        login_->setVisible(assigned && !a.started);
        testing_->setVisible(assigned && a.started);
    }

    // Start() is called only after the password is accepted; a wrong one empties the field and
    // leaves the panel as it is.
    void startTesting() {
        try {
            if (!wpstandin::PasswordAccepted(data_, editPw_->text())) {
                ui::showMessage(this, QStringLiteral("Неверный пароль."), ui::Icon::Error);
                editPw_->clear();
                return;
            }
            wpstandin::Start(data_);
        } catch (const db::Error& e) {
            // An error from either call is shown and control goes on to refresh(), which takes the
            // state from the tables again.
            ui::showMessage(this, e.message(), ui::Icon::Error);
        }
        editPw_->clear();
        refresh();
    }

    // Passes the count and the completion mark to Finish(), then resets both inputs for the next
    // assignment. The panel closes only when refresh() no longer reads a started assignment.
    void finishTesting() {
        const int done = spinDone_->value();
        try {
            wpstandin::Finish(data_, done, cBoxComplete_->isChecked());
        } catch (const db::Error& e) {
            ui::showMessage(this, e.message(), ui::Icon::Error);
        }
        spinDone_->setValue(0);
        cBoxComplete_->setChecked(false);
        refresh();
    }

    QString data_;
    QLabel* lblState_;
    QLabel* lblSubject_;
    QLabel* lblTest_;
    QWidget* login_;
    QLineEdit* editPw_;
    QWidget* testing_;
    QSpinBox* spinDone_;
    QCheckBox* cBoxComplete_;
    QTimer poll_;
};

}  // namespace

int main(int argc, char* argv[]) {
    ui::Application app(argc, argv);
    // The work place is the folder it is started in.
    const QString data = WpDataPath(QDir::currentPath());
    // The tables have to exist before the window is built, since its constructor already reads
    // them through refresh(). On failure there is no window yet, so the message has no parent.
    try {
        CreateWpTables(data);
    } catch (const db::Error& e) {
        ui::showMessage(nullptr, QStringLiteral("Не удается создать данные рабочего места. ") + e.message(),
                        ui::Icon::Error);
        return 1;
    }
    WorkPlaceWindow w(data);
    w.show();
    return app.exec();
}
