#pragma once
// The form of a finished testing as each test's own program stores it, for the results that
// work places bring back. The work-place program lies outside the suite: a result is taken only
// when its answers are in the test's coding and its count and complete mark are what those
// answers give. The codings themselves are the test programs' (their scoring units); this table
// only says which one each test number uses.

#include <QByteArray>
#include <QString>
#include <QVariant>
#include <optional>

namespace shell {

// The result fields of a work-place row that carry the answers.
struct WpResultFields {
    QVariant summ;           // as stored: must be a whole number
    bool cmplt = false;
    QByteArray resp;
    QByteArray sclScrVal;    // tests 27..29 keep their answers here
    qint64 tmLmt = 0;        // timed tests: the limit and the time used, which may end a
    qint64 time = 0;         // testing before every item is answered
};

// Why the result does not have its test's form, in Russian without a final stop; empty when it
// has. A test whose program lies outside the suite has no known form and is never taken.
QString WpResultFault(int noTest, const WpResultFields& result);

// A result of test noTest with its first `answered` units answered (items; pages, situations,
// choices or picks where the test counts those), as its program stores it; none for a test with
// no known form. answered is cut to the test's full count.
std::optional<WpResultFields> SampleWpResult(int noTest, int answered);
// The units of a complete testing; 0 for a test with no known form.
int WpResultUnits(int noTest);

}  // namespace shell
