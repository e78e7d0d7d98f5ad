#pragma once
// What the work-place program does with its two tables, as the shell relies on it: it reads the
// assignment, lets the subject in with the password the shell armed it with, sets the start bit
// when the testing starts, leaves the result in the row keeping noT and NoSubject, and clears
// NetAccept when the testing ends. The stand-in work-place program is this and a small window.

#include <QDate>
#include <QString>

namespace shell::wpstandin {

struct Assignment {
    QString fio;
    int noTest = 0;     // 0 when nothing is assigned
    int noT = 0;
    bool armed = false;  // NetAccept: the subject may start
    bool started = false;
    bool hasPassword = false;
};

// Reads the work place's data folder; throws db::Error when its tables cannot be read.
Assignment Read(const QString& dataFolder);
// True when typed is the password the work place was armed with (kept as a hash only).
bool PasswordAccepted(const QString& dataFolder, const QString& typed);
// The subject starts: bit 0 of IntComm.
void Start(const QString& dataFolder);
// The subject ends: the result fields (answers, their count, completeness, date) and NetAccept
// false, in one write. The answers are the assigned test's, in its program's coding: the first
// `answered` units (all of them when complete). A test whose coding the suite does not know gets
// the count and mark alone.
void Finish(const QString& dataFolder, int answered, bool complete, QDate date = QDate::currentDate());

}  // namespace shell::wpstandin
