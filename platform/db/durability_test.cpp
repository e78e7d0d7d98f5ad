// A stored row survives a power cut. A stand-in file layer under the embedded engine keeps what
// every write replaced until the file is synced; the power cut puts those bytes back, as a disk
// that never received them would hold, and the machine then "starts again" on the plain files.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <new>
#include <set>
#include <vector>

#include "Database.h"
#include "Table.h"

using namespace db;

namespace {

// What a write or truncate replaced, to be put back when the file was not synced after it.
struct Undo {
    sqlite3_int64 offset;
    std::vector<char> bytes;  // the old contents; past the old end of the file nothing
};

struct ShimFile;

// The stand-in layer: registered as the default, forwarding to the real one.
struct PowerCutVfs {
    sqlite3_vfs vfs{};
    sqlite3_vfs* real = nullptr;
    std::set<ShimFile*> open;
    bool dead = false;  // after the power cut nothing reaches the disk any more
};
PowerCutVfs g;

// Laid out in the engine's own memory for a file: built in xOpen, taken down in xClose.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
    sqlite3_int64 syncedSize;
    std::vector<Undo> undo;
};

ShimFile* shim(sqlite3_file* f) { return reinterpret_cast<ShimFile*>(f); }

sqlite3_int64 sizeOf(ShimFile* f) {
    sqlite3_int64 size = 0;
    f->real->pMethods->xFileSize(f->real, &size);
    return size;
}

// The bytes a range held before a change, as far as the file reached.
void remember(ShimFile* f, sqlite3_int64 offset, sqlite3_int64 length) {
    const sqlite3_int64 size = sizeOf(f);
    Undo u{offset, {}};
    const sqlite3_int64 held = std::max<sqlite3_int64>(0, std::min(size, offset + length) - offset);
    u.bytes.resize(size_t(held));
    if (held > 0) f->real->pMethods->xRead(f->real, u.bytes.data(), int(held), offset);
    f->undo.push_back(std::move(u));
}

int xClose(sqlite3_file* f) {
    ShimFile* s = shim(f);
    g.open.erase(s);
    const int rc = s->real->pMethods->xClose(s->real);
    sqlite3_free(s->real);
    s->undo.~vector();
    return rc;
}
int xRead(sqlite3_file* f, void* p, int n, sqlite3_int64 off) {
    return shim(f)->real->pMethods->xRead(shim(f)->real, p, n, off);
}
int xWrite(sqlite3_file* f, const void* p, int n, sqlite3_int64 off) {
    if (g.dead) return SQLITE_IOERR_WRITE;
    remember(shim(f), off, n);
    return shim(f)->real->pMethods->xWrite(shim(f)->real, p, n, off);
}
int xTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (g.dead) return SQLITE_IOERR_TRUNCATE;
    ShimFile* s = shim(f);
    const sqlite3_int64 old = sizeOf(s);
    if (old > size) remember(s, size, old - size);
    return s->real->pMethods->xTruncate(s->real, size);
}
int xSync(sqlite3_file* f, int flags) {
    if (g.dead) return SQLITE_IOERR_FSYNC;
    ShimFile* s = shim(f);
    const int rc = s->real->pMethods->xSync(s->real, flags);
    if (rc == SQLITE_OK) {
        s->undo.clear();
        s->syncedSize = sizeOf(s);
    }
    return rc;
}
int xFileSize(sqlite3_file* f, sqlite3_int64* size) { return shim(f)->real->pMethods->xFileSize(shim(f)->real, size); }
int xLock(sqlite3_file* f, int l) { return shim(f)->real->pMethods->xLock(shim(f)->real, l); }
int xUnlock(sqlite3_file* f, int l) { return shim(f)->real->pMethods->xUnlock(shim(f)->real, l); }
int xCheckReservedLock(sqlite3_file* f, int* r) {
    return shim(f)->real->pMethods->xCheckReservedLock(shim(f)->real, r);
}
int xFileControl(sqlite3_file* f, int op, void* arg) {
    return shim(f)->real->pMethods->xFileControl(shim(f)->real, op, arg);
}
int xSectorSize(sqlite3_file* f) { return shim(f)->real->pMethods->xSectorSize(shim(f)->real); }
int xDeviceCharacteristics(sqlite3_file* f) {
    return shim(f)->real->pMethods->xDeviceCharacteristics(shim(f)->real);
}
// The shared-memory index is memory, not disk: the engine rebuilds it from the log after a crash.
int xShmMap(sqlite3_file* f, int i, int sz, int extend, void volatile** pp) {
    return shim(f)->real->pMethods->xShmMap(shim(f)->real, i, sz, extend, pp);
}
int xShmLock(sqlite3_file* f, int off, int n, int flags) {
    return shim(f)->real->pMethods->xShmLock(shim(f)->real, off, n, flags);
}
void xShmBarrier(sqlite3_file* f) { shim(f)->real->pMethods->xShmBarrier(shim(f)->real); }
int xShmUnmap(sqlite3_file* f, int del) { return shim(f)->real->pMethods->xShmUnmap(shim(f)->real, g.dead ? 0 : del); }

const sqlite3_io_methods kMethods = {
    2,       xClose,     xRead,   xWrite,      xTruncate,  xSync,
    xFileSize, xLock,    xUnlock, xCheckReservedLock, xFileControl, xSectorSize,
    xDeviceCharacteristics, xShmMap, xShmLock, xShmBarrier, xShmUnmap, nullptr, nullptr};

int xOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    ShimFile* s = shim(f);
    s->base.pMethods = nullptr;
    s->real = static_cast<sqlite3_file*>(sqlite3_malloc(g.real->szOsFile));
    std::memset(s->real, 0, size_t(g.real->szOsFile));
    const int rc = g.real->xOpen(g.real, name, s->real, flags, outFlags);
    if (rc != SQLITE_OK || !s->real->pMethods) {
        sqlite3_free(s->real);
        return rc;
    }
    new (&s->undo) std::vector<Undo>();
    s->syncedSize = sizeOf(s);
    s->base.pMethods = &kMethods;
    g.open.insert(s);
    return SQLITE_OK;
}
int xDelete(sqlite3_vfs*, const char* name, int syncDir) {
    if (g.dead) return SQLITE_IOERR_DELETE;
    return g.real->xDelete(g.real, name, syncDir);
}
int xAccess(sqlite3_vfs*, const char* name, int flags, int* out) { return g.real->xAccess(g.real, name, flags, out); }
int xFullPathname(sqlite3_vfs*, const char* name, int n, char* out) {
    return g.real->xFullPathname(g.real, name, n, out);
}
int xRandomness(sqlite3_vfs*, int n, char* out) { return g.real->xRandomness(g.real, n, out); }
int xSleep(sqlite3_vfs*, int us) { return g.real->xSleep(g.real, us); }
int xCurrentTime(sqlite3_vfs*, double* t) { return g.real->xCurrentTime(g.real, t); }
int xGetLastError(sqlite3_vfs*, int n, char* out) { return g.real->xGetLastError(g.real, n, out); }
int xCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* t) { return g.real->xCurrentTimeInt64(g.real, t); }

// Installs the layer as the default file layer for the test's lifetime.
class PowerCutLayer {
public:
    PowerCutLayer() {
        g = PowerCutVfs{};
        g.real = sqlite3_vfs_find(nullptr);
        g.vfs.iVersion = 2;
        g.vfs.szOsFile = int(sizeof(ShimFile));
        g.vfs.mxPathname = g.real->mxPathname;
        g.vfs.zName = "powercut";
        g.vfs.xOpen = xOpen;
        g.vfs.xDelete = xDelete;
        g.vfs.xAccess = xAccess;
        g.vfs.xFullPathname = xFullPathname;
        g.vfs.xRandomness = xRandomness;
        g.vfs.xSleep = xSleep;
        g.vfs.xCurrentTime = xCurrentTime;
        g.vfs.xGetLastError = xGetLastError;
        g.vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
        sqlite3_vfs_register(&g.vfs, 1);
    }
    ~PowerCutLayer() {
        sqlite3_vfs_unregister(&g.vfs);
        sqlite3_vfs_register(g.real, 1);
    }
    // Everything written so far has reached the disk (the machine ran long enough).
    void settle() {
        for (ShimFile* f : g.open) {
            f->undo.clear();
            f->syncedSize = sizeOf(f);
        }
    }
    // The power goes: every file loses what was written since its last sync, and nothing the
    // still-running connection does afterwards reaches the disk.
    void cut() {
        for (ShimFile* f : g.open) {
            for (auto u = f->undo.rbegin(); u != f->undo.rend(); ++u)
                if (!u->bytes.empty())
                    f->real->pMethods->xWrite(f->real, u->bytes.data(), int(u->bytes.size()), u->offset);
            f->real->pMethods->xTruncate(f->real, f->syncedSize);
            f->undo.clear();
        }
        g.dead = true;
    }
};

const char* kSchema = R"(
CREATE TABLE JandorRslt ("NoT" INTEGER PRIMARY KEY AUTOINCREMENT, NoSubject INTEGER, Age SMALLINT,
  Date DATE, Resp BLOB, Summ SMALLINT, Cmplt BOOLEAN, Scales BLOB);
)";

int rowsWithSumm(const DatabasePtr& database, int summ) {
    Table t(database, "JandorRslt");
    t.setFilter(QStringLiteral("Summ=%1").arg(summ));
    t.setFiltered(true);
    t.open();
    return t.recordCount();
}

}  // namespace

// A row posted on its own and one committed in a transaction, each reported as stored, are
// there after the power is cut and the machine starts again.
TEST(Durability, StoredRowsSurviveAPowerCut) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    {
        PowerCutLayer layer;
        DatabasePtr database = Database::openFolder(dir.path(), true);
        database->executeScript(QString::fromLatin1(kSchema));
        {
            Table t(database, "JandorRslt");
            t.open();
            t.append();
            t.setValue("Summ", 1);
            t.post();
        }
        layer.settle();
        {
            Table t(database, "JandorRslt");
            t.open();
            t.append();
            t.setValue("NoSubject", 7);
            t.setValue("Summ", 480);
            t.setValue("Resp", QByteArray(240, 'a'));
            t.post();
            Transaction tx(*database);
            t.append();
            t.setValue("NoSubject", 7);
            t.setValue("Summ", 377);
            t.post();
            tx.commit();
            layer.cut();
        }
        database.reset();  // the process is gone; what it does on closing reaches no disk
    }
    const DatabasePtr restarted = Database::openFolder(dir.path());
    EXPECT_EQ(rowsWithSumm(restarted, 1), 1);
    EXPECT_EQ(rowsWithSumm(restarted, 480), 1);
    EXPECT_EQ(rowsWithSumm(restarted, 377), 1);
}
