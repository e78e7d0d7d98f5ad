// A stand-in for a test program that lies outside this system: it takes the start parameter
// like every test program, shows which subject and test it was given, and hands control back
// to the shell by clearing the run flag when it closes. STANDIN_TEST names its test number.

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

#include "db/Table.h"
#include "framework/core/TestCatalog.h"
#include "framework/windows/TestProgramStartup.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Startup.h"

namespace {

class StandInWindow : public QWidget {
public:
    explicit StandInWindow(const QString& param)
        : startup_(TestCatalog::row(STANDIN_TEST).folderWord) {
        const TestCatalog::Row& test = TestCatalog::row(STANDIN_TEST);
        setObjectName(test.programName);
        setWindowTitle(test.displayName);
        setAccessibleName(windowTitle());
        auto* v = new QVBoxLayout(this);
        auto line = [v](const QString& name, const QString& text) {
            auto* l = new QLabel(text);
            l->setObjectName(name);
            l->setAccessibleName(text);
            v->addWidget(l);
        };
        line(QStringLiteral("lblProgram"),
             QStringLiteral("Тест «%1» проводится программой вне комплекса.").arg(test.displayName));
        ok_ = startup_.begin(this, param);
        if (ok_ && (db_ = startup_.openDatabase(this))) {
            tblSbj_ = new db::Table(db_, QStringLiteral("tblSubjects"), this);
            try {
                tblSbj_->open();
                const bool found = startup_.locateSubject(this, *tblSbj_);
                line(QStringLiteral("lblSubject"),
                     found ? QStringLiteral("Испытуемый № %1: %2")
                                 .arg(UnitC0mm0n::ParamNoSbj)
                                 .arg(tblSbj_->asString(QStringLiteral("FIO")))
                           : QStringLiteral("Испытуемый № %1 не найден").arg(UnitC0mm0n::ParamNoSbj));
            } catch (const db::Error& e) {
                line(QStringLiteral("lblSubject"), e.message());
            }
        }
        line(QStringLiteral("lblTest"), QStringLiteral("Тест № %1, строка результатов № %2")
                                            .arg(UnitC0mm0n::ParamNoTest)
                                            .arg(UnitC0mm0n::ParamNoT));
        auto* close = new QPushButton(QStringLiteral("Закрыть"));
        close->setObjectName(QStringLiteral("btnClose"));
        close->setAccessibleName(close->text());
        connect(close, &QPushButton::clicked, this, &QWidget::close);
        v->addWidget(close);
    }

    bool started() const { return ok_; }

protected:
    void closeEvent(QCloseEvent* event) override {
        startup_.close(tblSbj_);
        event->accept();
    }

private:
    UnitC0mm0n::TestProgramStartup startup_;
    db::DatabasePtr db_;
    db::Table* tblSbj_ = nullptr;
    bool ok_ = false;
};

}  // namespace

int main(int argc, char* argv[]) {
    ui::Application app(argc, argv);
    ui::useRussianTexts(app);
    const QStringList args = QCoreApplication::arguments();
    StandInWindow window(args.size() > 1 ? args.at(1) : QString());
    // A bad start parameter has been reported and the run flag cleared: end in order.
    if (!window.started()) return 1;
    window.show();
    return app.exec();
}
