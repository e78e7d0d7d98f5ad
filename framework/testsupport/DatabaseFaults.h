#pragma once
// Faults of the database that window tests put in a program's way without any help from the
// program: a full disk and a lock held by another program.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "db/Database.h"

namespace testsupport {

// The database file may not grow any more, for the program's connection and the test's: the
// test's connection first fills the last page of `table` with empty rows (left in place; they
// belong to no subject), so the program's next row there needs a page it cannot get, as on a
// full disk. lift() (or the destructor) gives the room back.
class FullDisk {
  public:
    FullDisk(const db::DatabasePtr& test, const QString& table, const db::DatabasePtr& program);
    ~FullDisk();
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;
    void lift();

  private:
    db::DatabasePtr test_;
    db::DatabasePtr program_;
};

// Another connection to the alias database under base holds the write lock, as another
// program in the middle of its writes would. lift() (or the destructor) lets it go.
class HeldLock {
  public:
    explicit HeldLock(const QString& base);
    ~HeldLock();
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    void lift();

  private:
    db::DatabasePtr holder_;
};

// Lets a program give up waiting for a lock after ms instead of its usual wait, so that a test
// of a held lock does not sit out the whole wait.
void shortenLockWait(const db::DatabasePtr& programDatabase, int ms = 200);

// A fault of the saving step's database in a window test, with the answers to the step's
// failure messages: "Повторить" each time; the fault stays for the first try again and is
// lifted before the second, after whileFailing has looked at the database.
class SaveFault {
  public:
    enum Kind { DiskFull, Lock };
    // table: the result table the program writes; test: the test's own connection.
    SaveFault(Kind kind, const QString& base, const db::DatabasePtr& test, const QString& table,
              const db::DatabasePtr& program);
    // Installs the message handler; other messages are answered Yes.
    void answerFailures(std::function<void()> whileFailing);
    QStringList failures;  // the failure messages shown

  private:
    std::unique_ptr<FullDisk> disk_;
    std::unique_ptr<HeldLock> lock_;
};

}  // namespace testsupport
