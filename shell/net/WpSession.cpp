/*
 * Carries a testing session over shared work places, a small step per call. SessionStart first
 * checks a row with checkRow, then writes it with writeRow if it is planned, counting in queue_
 * the subjects due at each work place. SessionMonitor works from such a queue: initStep arms the
 * first subjects, monitorStep visits one work place a call to follow its testing, import the
 * result and bring in the next subject, and resetStep closes the session. The subject rows' Atr
 * and NetAccept carry the plan from one class to the other.
 */
#include "WpSession.h"

#include "ResultsInfo.h"
#include "framework/core/TestCatalog.h"
#include "framework/core/UnitC0mm0n.h"

namespace shell {

namespace {

const QString kSbjTable = QStringLiteral("tblSubjects");
// The subject's work place: its number while the link is in use, the same number negated when it
// is set aside, 0 without one. Start and monitor both rely on the sign to pick subjects.
const QString kAtr = QStringLiteral("Atr");
const QString kNoSbjField = QStringLiteral("NoSbj");
const QString kFio = QStringLiteral("FIO");
const QString kWPlace = QStringLiteral("WPlace");
const QString kDest = QStringLiteral("DestTstng");
const QString kAccept = QStringLiteral("NetAccept");

// The work place NoWP among the active ones of TblPathWp: its path and name; false when absent.
bool activeWp(db::Table& pathWp, int noWp, QString* path, QString* name) {
    // Outside 1..kMaxWorkPlaces nothing is looked up. path and name are left as they were on every
    // false return.
    if (noWp < 1 || noWp > kMaxWorkPlaces) return false;
    if (!pathWp.isOpen()) pathWp.open();
    pathWp.refresh();
    if (!pathWp.locate(QStringLiteral("NoWP"), noWp)) return false;
    if (!pathWp.asBool(QStringLiteral("atrWp")) || pathWp.asString(QStringLiteral("PathWp")).isEmpty())
        return false;
    if (path) *path = pathWp.asString(QStringLiteral("PathWp"));
    if (name) *name = pathWp.asString(QStringLiteral("CompName"));
    return true;
}

void linkDetail(db::Table& rslt, db::Table& sbj, const db::DatabasePtr& database) {
    rslt.setDatabase(database);
    rslt.setMasterLink(&sbj, {kNoSbjField}, {QStringLiteral("NoSubject")});
}

}  // namespace

// Fixed at six stars, so the length of the password is not shown.
QString MaskedPassword(const QString& password) {
    return password.isEmpty() ? QString() : QStringLiteral("******");
}

QString SharedComputerMessage(db::Table& subjects, const QVector<int>& reachableWps) {
    QString lines;
    int met = 0;
    for (int noWp : reachableWps) {
        subjects.setFilter(QStringLiteral("atr=%1").arg(noWp));
        subjects.setFiltered(true);
        if (subjects.recordCount() < 2) continue;
        lines.clear();
        met = 0;
        // The ninth subject with access adds the closing line instead of a name and ends the loop:
        // of 12, eight are named.
        for (subjects.first(); !subjects.eof() && met < 9; subjects.next()) {
            if (!subjects.asBool(kAccept)) continue;
            ++met;
            lines += met < 9 ? QStringLiteral("\n") + subjects.asString(kFio) : QStringLiteral("\nи другие");
        }
        // The first work place with a clash is reported and the rest are not looked at. A lone
        // subject's name is dropped, since lines is cleared for the next clash or no message is
        // made.
        if (met >= 2) break;
    }
    subjects.setFiltered(false);
    if (met < 2) return {};
    return QStringLiteral("ИСПЫТУЕМЫЕ") + lines +
           QStringLiteral("\n\nимеют доступ к одному и тому же компьютеру,\n"
                          "что недопустимо в одной экспериментальной сессии");
}

// ---- session start ------------------------------------------------------------------------------

SessionStart::SessionStart(db::DatabasePtr database, QVector<int> rows, QVector<int> reachableWps)
    : db_(std::move(database)),
      sbj_(db_, kSbjTable),
      pathWp_(db_, QStringLiteral("TblPathWp")),
      init_(db_, QStringLiteral("tblInit")),
      reachable_(std::move(reachableWps)) {
    for (int noSbj : rows) rows_.append(Row{noSbj});
    linkDetail(rslt_, sbj_, db_);
    sbj_.open();
    pathWp_.open();
}

bool SessionStart::locate(int noSbj) {
    sbj_.refresh();
    return sbj_.locate(kNoSbjField, noSbj);
}

QString SessionStart::wpName(int noWp, QString* path) {
    QString name;
    activeWp(pathWp_, noWp, path, &name);
    return name;
}

QString SessionStart::checkRow(int r) {
    Row& row = rows_[r];
    try {
        if (!locate(row.noSbj)) return {};
        const int atrRead = sbj_.asInt(kAtr);
        const bool accept = sbj_.asBool(kAccept);
        QString path, name;
        int atr = 0;
        bool reachable = false;
        if (atrRead != 0 && activeWp(pathWp_, std::abs(atrRead), &path, &name)) {
            reachable = IsWpReachable(path);
            // A stored 5 whose folder does not answer becomes -5, and a stored -5 whose folder
            // answers again becomes 5.
            atr = reachable ? std::abs(atrRead) : -std::abs(atrRead);
        }
        QString text;
        if (reachable) {
            text = QStringLiteral(" ") + name;
        } else if (atrRead < 1) {
            // Puts the stored value back: for -5 with an inactive work place atr would still be 0
            // here and the link would be lost.
            atr = atrRead;
            text = QStringLiteral(" ") + name + QStringLiteral(" нет привязки");
        } else {
            // A stored 5 arrives here with atr -5 when its folder is out of reach, or 0 when the
            // work place is no longer active.
            text = QStringLiteral(" ") + name + QStringLiteral(" [нет связи]");
            if (accept) ++accessErrors_[std::abs(atrRead)];
        }
        row.atr = atr;
        // Planned takes all three: access granted, a work place reached and a test set. Access is
        // withdrawn below when the place is not reached, which keeps the subject out of the
        // monitor's filter.
        row.planned = accept && atr > 0 && sbj_.asInt(kWPlace) > 0;
        sbj_.edit();
        sbj_.setValue(kAtr, atr);
        sbj_.setValue(kAccept, accept && atr > 0);
        UnitC0mm0n::PostOrCancel(sbj_);
        // Counted after the row is stored, so a failed write leaves no place in the queue. The
        // first planned row of a work place is the one writeRow copies to its folder; the others
        // wait for the monitor.
        if (row.planned) {
            ++queue_[atr];
            row.first = !taken_[atr];
            taken_[atr] = true;
        }
        return text;
    } catch (const db::Error&) {
        row.planned = false;
        ++writeErrors_;
        return QStringLiteral(" (ошибка записи -1)");
    }
}

QString SessionStart::writeRow(int r) {
    Row& row = rows_[r];
    if (!row.planned) return {};
    QString path;
    const QString name = wpName(row.atr, &path);
    int code = -1;
    try {
        if (!locate(row.noSbj)) throw db::Error(QString());
        const int noTest = std::abs(sbj_.asInt(kWPlace));
        if (!OpenSbjRsltTable(noTest, rslt_)) throw db::Error(QString());
        // The new row and the assignment stand or fall together: a subject that could not be
        // written keeps no empty testing row.
        db::Transaction tx(*db_);
        if (sbj_.asInt(kDest) == 0) CreateTestingRow(sbj_, rslt_, noTest);
        code = 0;
        if (row.first) code = WriteWpAssignment(sbj_, rslt_, init_, WpDataPath(path), false);
        // A failure code is turned into an exception, to leave before the commit and share the
        // clean-up below.
        if (code != 0) throw db::Error(QString());
        tx.commit();
        return QStringLiteral(" ") + name;
    } catch (const db::Error&) {
        db_->touch();
        try {
            sbj_.refresh();
            rslt_.close();
            if (locate(row.noSbj)) {
                sbj_.edit();
                // Takes the subject out of the session in its row as well, for the monitor's
                // filter wants a positive Atr and access. A database error in this second write is
                // swallowed and the row still leaves the plan.
                sbj_.setValue(kAtr, -std::abs(row.atr));
                sbj_.setValue(kAccept, false);
                UnitC0mm0n::PostOrCancel(sbj_);
            }
        } catch (const db::Error&) {
        }
        --queue_[row.atr];
        ++writeErrors_;
        row.planned = false;
        // code is 0 when the failure came after the assignment step, as at the commit; -1 is shown
        // then.
        return QStringLiteral(" ") + name + QStringLiteral(" (ошибка записи %1)").arg(code ? code : -1);
    }
}

// Work places, not subjects: three subjects failing at one place count as 1.
int SessionStart::accessErrorWps() const {
    int n = 0;
    for (int c : accessErrors_) n += c > 0;
    return n;
}

int SessionStart::total() const {
    int n = 0;
    for (int c : queue_) n += c;
    return n;
}

QVector<int> SessionStart::sessionSubjects() const {
    QVector<int> list;
    for (const Row& r : rows_)
        if (r.planned) list.append(r.noSbj);
    return list;
}

QVector<int> SessionStart::sessionWpList() const {
    QVector<int> list;
    for (int w = 1; w <= kMaxWorkPlaces; ++w)
        if (queue_[w] > 0) list.append(w);
    return list;
}

// ---- monitor ------------------------------------------------------------------------------------

SessionMonitor::SessionMonitor(db::DatabasePtr database, QVector<int> wpList, const WpQueue& queue,
                               int total, const QString& mainFilter, const QVector<int>& subjects)
    : db_(std::move(database)),
      sbj_(db_, kSbjTable),
      pathWp_(db_, QStringLiteral("TblPathWp")),
      init_(db_, QStringLiteral("tblInit")),
      queue_(queue),
      total_(total) {
    filter_ = QStringLiteral("(WPlace>0) and (NetAccept=true) and (atr>0)");
    if (!mainFilter.isEmpty()) filter_ = QStringLiteral("(") + mainFilter + QStringLiteral(") and ") + filter_;
    QStringList ours;
    for (int no : subjects) ours << QStringLiteral("(NoSbj=%1)").arg(no);
    // For subjects 3 and 7 this gives ((NoSbj=3) or (NoSbj=7)) and the rest. An empty list still
    // puts in a condition, as empty brackets would spoil the filter.
    filter_ = QStringLiteral("(") + (ours.isEmpty() ? QStringLiteral("NoSbj=0") : ours.join(QStringLiteral(" or "))) +
              QStringLiteral(") and ") + filter_;
    for (int noWp : wpList) {
        MonEntry e;
        e.noWp = noWp;
        entries_.append(e);
    }
    linkDetail(rslt_, sbj_, db_);
}

void SessionMonitor::reopenSubjects() {
    sbj_.close();
    sbj_.setFilter(filter_);
    sbj_.setFiltered(true);
    sbj_.open();
}

// Finds the subject whose turn it is: earlier ones at this work place have had their Atr negated
// and no longer pass the filter.
bool SessionMonitor::locateSubjectOf(int noWp) {
    reopenSubjects();
    return sbj_.locate(kAtr, noWp);
}

QString SessionMonitor::pathOf(int noWp, QString* name) {
    QString path;
    try {
        activeWp(pathWp_, noWp, &path, name);
    } catch (const db::Error&) {
    }
    return path;
}

bool SessionMonitor::openWp(int noWp, db::Table& wp) {
    const QString path = pathOf(noWp);
    return IsWpReachable(path) && OpenPathTable(WpDataPath(path), QStringLiteral("tblRslt"), wp);
}

QString SessionMonitor::testName() const {
    const int noTest = std::abs(sbj_.asInt(kWPlace));
    return TestCatalog::isValidTest(noTest) ? TestCatalog::row(noTest).displayName : QString();
}

bool SessionMonitor::arm(MonEntry& e, db::Table& wp) {
    try {
        ArmWp(wp, sbj_.asString(QStringLiteral("PssWrd")));
        // Kept from before the testing, because DestTstng is later overwritten with what the work
        // place reports; the import is held to this number.
        e.assignedNoT = std::abs(sbj_.asInt(kDest));
        e.image = ImgWaiting;
        // A failed arming does not get this far, and monitorStep arms an entry in state 0 again.
        if (e.state == 0) e.state = 1;
        return true;
    } catch (const db::Error&) {
        e.image = ImgError;
        return false;
    }
}

bool SessionMonitor::initStep() {
    if (initIndex_ < entries_.size()) {
        MonEntry& e = entries_[initIndex_];
        bool ok = false;
        try {
            if (locateSubjectOf(e.noWp)) {
                e.caption = sbj_.asString(kFio) + QStringLiteral(" [") +
                            MaskedPassword(sbj_.asString(QStringLiteral("PssWrd"))) +
                            QStringLiteral("]");
                db::Table wp;
                if (openWp(e.noWp, wp))
                    ok = arm(e, wp);
                else
                    e.image = ImgError;
            }
        } catch (const db::Error&) {
            e.image = ImgError;
        }
        if (!ok) initFailed_ = true;
        ++initIndex_;
    }
    return initIndex_ >= entries_.size();
}

void SessionMonitor::markAllFinished(MonEntry& e) {
    QString name;
    const QString path = pathOf(e.noWp, &name);
    e.image = ImgAllDone;
    e.caption = path.isEmpty() ? QStringLiteral("все закончили")
                               : name + QStringLiteral(" - все закончили");
}

void SessionMonitor::markCursorAllFinished() {
    if (entries_.isEmpty()) return;
    // cursor_ may stand one past the end after monitorStep has skipped finished places.
    markAllFinished(entries_[std::clamp(cursor_, 0, int(entries_.size()) - 1)]);
}

bool SessionMonitor::showResult(MonEntry& e) {
    try {
        const int noTest = std::abs(sbj_.asInt(kWPlace));
        if (!OpenSbjRsltTable(noTest, rslt_)) return false;
        QString count = QStringLiteral("0");
        bool complete = false;
        // A testing row that is not found is shown as 0 answers and incomplete, and the subject
        // still counts as finished.
        if (rslt_.locate(QStringLiteral("noT"), std::abs(sbj_.asInt(kDest)))) {
            count = QString::number(answeredCount(noTest, rslt_.asInt(QStringLiteral("Summ"))));
            complete = rslt_.asBool(QStringLiteral("Cmplt"));
        }
        rslt_.close();
        ++finished_;
        finishedRows_.append({QStringLiteral(" ") + sbj_.asString(kFio), QStringLiteral(" ") + count});
        e.state = 5;
        e.image = complete ? ImgComplete : ImgIncomplete;
        // Lowered here, so what is left are the subjects still waiting; state 5 and the finished
        // mark both go by it.
        --queue_[e.noWp];
        return true;
    } catch (const db::Error&) {
        return false;
    }
}

// One work place per call, handled by its state: -1 give the next subject, 0 arm, 1 wait for the
// start, 2 wait for the end, 3 import, 4 show an imported result, 5 release the place.
void SessionMonitor::monitorStep() {
    const int n = entries_.size();
    if (n == 0) return;
    cursor_ = cursor_ + 1 >= n ? 0 : cursor_ + 1;
    if (entries_[cursor_].state < 0) {
        if (queue_[entries_[cursor_].noWp] == 0) markAllFinished(entries_[cursor_]);
        // Skips places with nobody left, so no visit is spent on them. It may run to n; the call
        // then ends and the next one begins at 0.
        while (cursor_ < n && entries_[cursor_].state < 0 && queue_[entries_[cursor_].noWp] == 0)
            ++cursor_;
    }
    if (cursor_ >= n) return;
    MonEntry& e = entries_[cursor_];
    try {
        if (!locateSubjectOf(e.noWp)) return;
    } catch (const db::Error&) {
        return;
    }
    db::Table wp;
    if (!openWp(e.noWp, wp)) {
        e.image = ImgError;
        return;
    }
    // The folder gets the next assignment now and is armed on a later visit, when state 0 is met.
    if (e.state < 0) {
        if (WriteWpAssignment(sbj_, rslt_, init_, WpDataPath(pathOf(e.noWp)), true) == 0) {
            e.state = 0;
            e.image = ImgWaiting;
            e.caption = sbj_.asString(kFio) + QStringLiteral(" [") + testName() + QStringLiteral("]");
        } else {
            e.image = ImgError;
        }
        return;
    }
    if (e.state == 0) {
        arm(e, wp);
        return;
    }
    try {
        WpStatus st;
        if (e.state <= 3) {
            st = ReadWpStatus(wp);
            e.image = e.state == 2 ? ImgTesting : ImgWaiting;
        }
        // A testing that started and ended between two visits shows only its start bit: it
        // counts as started all the same, and the next visit imports it.
        if (e.state == 1 && st.started()) {
            e.image = ImgTesting;
            ++started_;
            e.state = 2;
        } else if ((e.state == 2 && !st.netAccept) || e.state > 2) {
            switch (e.state) {
                case 2:
                    sbj_.edit();
                    sbj_.setValue(kDest, st.destTstng);
                    UnitC0mm0n::PostOrCancel(sbj_);
                    e.state = 3;
                    break;
                case 3:
                    // Closed first, as the import is given the path and reads the same folder
                    // itself.
                    wp.close();
                    {
                        QString name, fault;
                        const QString path = pathOf(e.noWp, &name);
                        const int code = ImportWpResult(sbj_, rslt_, path, e.assignedNoT, confirmCreate, &fault);
                        // Codes other than 0, -9 and -10 change nothing in the entry, so state 3
                        // tries the import again on the next visit.
                        if (code == -9 || code == -10) {
                            // Left open: the work place may still send its subject's result.
                            e.image = ImgError;
                            e.refusal = WpResultRefusal(name, sbj_.asString(kFio), fault);
                        } else if (code == 0) {
                            e.refusal.clear();
                            // The result is already stored, so a failed display moves to state 4,
                            // which repeats the showing without the import.
                            if (!showResult(e)) e.state = 4;
                        }
                    }
                    break;
                case 4:
                    if (showResult(e)) e.image = ImgTesting;
                    break;
                case 5:
                    // With others waiting, 5 becomes -5 and the next subject is found in this
                    // one's place. The last subject keeps the link positive.
                    if (queue_[e.noWp] > 0) {
                        sbj_.edit();
                        sbj_.setValue(kAtr, -sbj_.asInt(kAtr));
                        UnitC0mm0n::PostOrCancel(sbj_);
                    }
                    e.state = -1;
                    break;
            }
        }
    } catch (const db::Error&) {
        e.image = ImgError;
    }
}

// A work place that cannot be reset is marked and passed over, so the steps come to an end;
// resetOk_ counts the ones that succeeded.
bool SessionMonitor::resetStep() {
    if (resetIndex_ < entries_.size()) {
        MonEntry& e = entries_[resetIndex_];
        db::Table wp;
        bool ok = false;
        if (openWp(e.noWp, wp)) {
            try {
                ResetWp(wp);
                ok = true;
            } catch (const db::Error&) {
            }
        }
        if (ok) ++resetOk_;
        e.image = ok ? ImgWaiting : ImgError;
        e.caption = ok ? QStringLiteral("ИНИ") : QStringLiteral("ИНИ-ошибка");
        ++resetIndex_;
    }
    return resetIndex_ >= entries_.size();
}

}  // namespace shell
