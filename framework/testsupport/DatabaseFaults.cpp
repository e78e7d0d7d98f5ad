/*
 * Makes saves fail by SQLite means alone, with a page limit on the file or a write lock held
 * through a second connection, and undoes it later. SaveFault sets up one of the two and lifts it
 * from the message handler, so the fault ends in the middle of the saving step's own retries. Both
 * lift functions drop their connection pointers, which makes a second call, such as the
 * destructor's, do nothing.
 */
#include "framework/testsupport/DatabaseFaults.h"

#include "db/Table.h"
#include "ui/Messages.h"

namespace testsupport {

namespace {

// The engine never lowers the limit below the pages in use: this freezes the file's size.
void freezeSize(const db::DatabasePtr& database) {
    database->executeScript(QStringLiteral("PRAGMA max_page_count=1;"));
}

void unfreezeSize(const db::DatabasePtr& database) {
    database->executeScript(QStringLiteral("PRAGMA max_page_count=2147483646;"));
}

}  // namespace

FullDisk::FullDisk(const db::DatabasePtr& test, const QString& table,
                   const db::DatabasePtr& program)
    : test_(test), program_(program) {
    freezeSize(test_);
    db::Table t(test_, table);
    t.open();
    for (int guard = 0; guard < 100000; ++guard) {
        try {
            t.append();
            t.post();
        } catch (const db::Error& e) {
            t.cancel();
            // Running out of pages is the expected way out of the loop; any other error goes on to
            // the caller.
            if (e.kind() == db::ErrorKind::DiskFull) break;
            throw;
        }
    }
    // The page limit belongs to a connection, not to the file, so the program's connection needs
    // its own.
    freezeSize(program_);
}

FullDisk::~FullDisk() { lift(); }

void FullDisk::lift() {
    if (!program_) return;
    unfreezeSize(program_);
    unfreezeSize(test_);
    program_.reset();
    test_.reset();
}

HeldLock::HeldLock(const QString& base) : holder_(db::Database::openAlias(base)) {
    holder_->beginTransaction();
}

HeldLock::~HeldLock() { lift(); }

void HeldLock::lift() {
    if (!holder_) return;
    holder_->rollback();
    holder_.reset();
}

void shortenLockWait(const db::DatabasePtr& programDatabase, int ms) {
    programDatabase->executeScript(QStringLiteral("PRAGMA busy_timeout=%1;").arg(ms));
}

SaveFault::SaveFault(Kind kind, const QString& base, const db::DatabasePtr& test,
                     const QString& table, const db::DatabasePtr& program) {
    if (kind == DiskFull) {
        disk_ = std::make_unique<FullDisk>(test, table, program);
    } else {
        shortenLockWait(program);
        lock_ = std::make_unique<HeldLock>(base);
    }
}

void SaveFault::answerFailures(std::function<void()> whileFailing) {
    ui::setMessageHandler([this, whileFailing](const ui::MessageRequest& r) {
        if (!r.text.startsWith(QStringLiteral("Результаты тестирования не сохранены")))
            return ui::Button(QMessageBox::Yes);
        failures << r.text;
        // The first failure is only recorded and retried. At the second, whileFailing runs before
        // the lift, so it still sees the database under the fault, and the Retry returned below
        // then meets a database without it.
        if (failures.size() == 2) {
            if (whileFailing) whileFailing();
            if (disk_) disk_->lift();
            if (lock_) lock_->lift();
        }
        return ui::Button(QMessageBox::Retry);
    });
}

}  // namespace testsupport
