#include "JandorTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWidget>

#include "db/Table.h"

namespace jandor {

namespace {

QString schemaScript(const QString& name)
{
    QFile f(QDir(qEnvironmentVariable("OSTREL_SOURCE_DIR")).filePath(QStringLiteral("schema/") + name));
    if (!f.open(QIODevice::ReadOnly)) throw db::Error(QStringLiteral("нет схемы ") + name);
    return QString::fromUtf8(f.readAll());
}

}  // namespace

db::DatabasePtr makeJandorDatabase(const QString& baseDir)
{
    const QString folder = QDir(baseDir).filePath(QString::fromLatin1(db::kAliasFolder));
    QDir().mkpath(folder);
    auto database = db::Database::openFolder(folder, true);
    for (const char* name : {"shell.sql", "framework.sql", "jandor.sql"})
        database->executeScript(schemaScript(QString::fromLatin1(name)));
    db::Transaction tx(*database);
    db::Table run(database, QStringLiteral("tblRun.db"));
    run.open();
    run.append();
    run.setValue(QStringLiteral("Run"), true);
    run.post();
    db::Table items(database, QStringLiteral("jandorQstn.db"));
    items.open();
    for (int n = 1; n <= 480; ++n) {
        items.append();
        items.setValue(QStringLiteral("NoQ"), n);
        items.setValue(QStringLiteral("Field1"), QStringLiteral("Утверждение %1").arg(n));
        items.post();
    }
    db::Table scales(database, QStringLiteral("jandorScale.db"));
    scales.open();
    for (int s = 1; s <= 18; ++s) {
        scales.append();
        scales.setValue(QStringLiteral("NoScl"), s);
        scales.setValue(QStringLiteral("cont"), QStringLiteral("Описание %1").arg(s));
        scales.setValue(QStringLiteral("contH"), QStringLiteral("Высокий %1").arg(s));
        scales.setValue(QStringLiteral("contL"), QStringLiteral("Низкий %1").arg(s));
        scales.post();
    }
    tx.commit();
    return database;
}

ModalWatcher::ModalWatcher(std::function<void(QWidget*)> handler) : handler_(std::move(handler))
{
    last_ = QApplication::activeModalWidget();
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        QWidget* w = QApplication::activeModalWidget();
        if (!w || w == last_ || !w->isVisible()) return;
        last_ = w;
        ++seen_;
        handler_(w);
    });
    timer_.start();
}

ModalWatcher::~ModalWatcher() { timer_.stop(); }

void pumpEvents(int ms) { QTest::qWait(ms); }

}  // namespace jandor
