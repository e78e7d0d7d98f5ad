#pragma once
// A network testing session apart from its windows: the start that turns the assignments into
// work-place tables, and the monitor that arms the work places, follows each through waiting,
// testing, finished and imported, writes the next queued subject and resets them at the close.
// The windows call one step per tick of their timers; tests call the same steps directly.

#include <QString>
#include <QVector>
#include <array>
#include <functional>
#include <memory>

#include "WpExchange.h"
#include "db/Table.h"

namespace shell {

// Per work place number (index 1..32) the subjects of the session queued on it.
using WpQueue = std::array<int, kMaxWorkPlaces + 1>;

// A password as lists show it: never the text itself.
QString MaskedPassword(const QString& password);

// The refusal text when two or more subjects with access share one of the work places, else
// empty. subjects is the session's subject table (its filter is changed and then turned off).
QString SharedComputerMessage(db::Table& subjects, const QVector<int>& reachableWps);

// The start of a session over the subjects rows (NoSbj in table order). Pass one checks each
// row's computer and plans the writes without creating anything; after the operator has agreed,
// pass two creates the missing result rows and writes the assignments.
class SessionStart {
public:
    // reachableWps: the reachable active work places found by the connection check.
    SessionStart(db::DatabasePtr database, QVector<int> rows, QVector<int> reachableWps);

    int rowCount() const { return rows_.size(); }
    // Pass one for row r (0-based): resolves the computer and access; returns column 5's text.
    QString checkRow(int r);
    // Pass two for row r: the result row and the assignment; returns column 5's text.
    QString writeRow(int r);

    int accessErrorWps() const;  // work places with a subject whose computer was unreachable
    int writeErrors() const { return writeErrors_; }
    int total() const;
    const WpQueue& queue() const { return queue_; }
    QVector<int> sessionWpList() const;
    // NoSbj of the subjects planned for the session.
    QVector<int> sessionSubjects() const;

private:
    struct Row {
        int noSbj = 0;
        int atr = 0;
        bool planned = false;  // access and a reachable computer
        bool first = false;    // the first subject of its work place: written at the start
    };
    bool locate(int noSbj);
    QString wpName(int noWp, QString* path = nullptr);

    db::DatabasePtr db_;
    db::Table sbj_;
    db::Table rslt_;
    db::Table pathWp_;
    db::Table init_;
    QVector<Row> rows_;
    QVector<int> reachable_;
    WpQueue queue_{};
    std::array<int, kMaxWorkPlaces + 1> accessErrors_{};
    std::array<bool, kMaxWorkPlaces + 1> taken_{};
    int writeErrors_ = 0;
};

// Images of the monitor's list.
enum MonImage { ImgWaiting = 0, ImgTesting = 1, ImgComplete = 2, ImgIncomplete = 3, ImgError = 4,
                ImgAllDone = 5 };

struct MonEntry {
    int noWp = 0;
    int state = 0;  // -1 done, 0 written, 1 armed, 2 testing, 3 ended, 4 imported, 5 shown
    int image = -1;
    QString caption;
    // Why the work place's result was not taken; empty once one is taken.
    QString refusal;
    int assignedNoT = 0;  // the result row sent to the work place for its current subject
};

class SessionMonitor {
public:
    // mainFilter: the main window's subject filter in force, empty when none; subjects: the
    // session's subjects, so that a card left with access by an earlier session is never taken
    // for the subject of a work place.
    SessionMonitor(db::DatabasePtr database, QVector<int> wpList, const WpQueue& queue, int total,
                   const QString& mainFilter, const QVector<int>& subjects);

    // Asked before a missing result row is created by an import.
    ConfirmCreate confirmCreate;

    // Initialisation: arms entry k (one per tick); true after the last one.
    bool initStep();
    bool initFailed() const { return initFailed_; }
    // One monitoring visit of the next work place.
    void monitorStep();
    bool allFinished() const { return finished_ > 0 && finished_ == total_; }
    // Marks the entry at the cursor as having no more subjects.
    void markCursorAllFinished();
    // Reset at the close: one work place per call; true after the last one.
    bool resetStep();
    int resetSucceeded() const { return resetOk_; }

    const QVector<MonEntry>& entries() const { return entries_; }
    int total() const { return total_; }
    int started() const { return started_; }
    int finished() const { return finished_; }
    // The finished subjects in order: name and count of completed items.
    const QVector<QPair<QString, QString>>& finishedRows() const { return finishedRows_; }

private:
    void reopenSubjects();
    bool locateSubjectOf(int noWp);
    bool openWp(int noWp, db::Table& wp);
    QString pathOf(int noWp, QString* name = nullptr);
    bool arm(MonEntry& e, db::Table& wp);
    bool showResult(MonEntry& e);
    void markAllFinished(MonEntry& e);
    QString testName() const;

    db::DatabasePtr db_;
    db::Table sbj_;
    db::Table rslt_;
    db::Table pathWp_;
    db::Table init_;
    QString filter_;
    QVector<MonEntry> entries_;
    WpQueue queue_;
    int total_ = 0;
    int started_ = 0;
    int finished_ = 0;
    int initIndex_ = 0;
    int resetIndex_ = 0;
    int resetOk_ = 0;
    int cursor_ = -1;
    bool initFailed_ = false;
    QVector<QPair<QString, QString>> finishedRows_;
};

}  // namespace shell
