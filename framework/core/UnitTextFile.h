#pragma once
// The text files a test program writes for people (the card-index export, the result text, the
// questionnaire copy): the writer in code page 1251 with CR LF line ends. The save dialog and its
// messages are in framework/windows/UnitTextFileWindows.h. Also the bulk
// read of a card index with its result rows that exports and sample windows walk.

#include <QHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>

namespace db {
class Table;
}

namespace UnitC0mm0n {

// A text field of an export line: every separator "~" and every line break becomes a blank, so
// the fields and lines of the file stay countable; an empty text is written as one blank.
QString ExportField(const QString& text);
// The same for an export whose fields are separated by the separator the user chose in the
// export dialog: that character (as well as line breaks) becomes a blank.
QString ExportField(const QString& text, QChar separator);
// A card or row value of an export through ExportField: a date as dd.mm.yyyy, anything else as
// its text.
QString ExportValue(const QVariant& value);

// Collects the lines of one file in code page 1251, each ended by CR LF. Nothing reaches the
// named file before commit(): a file that ends up with nothing to write is neither created nor
// emptied, and a failed write leaves a file that existed as it was.
class TextFileWriter {
  public:
    explicit TextFileWriter(const QString& path);
    bool open();  // false: the file cannot be created
    void line(const QString& text = {});
    // A line already in code page 1251 (long lines of digits and separators built as bytes).
    void line(const QByteArray& encoded);
    int lineCount() const { return lines_; }
    bool commit();  // false: not every byte reached the disk
    void cancel();
    // A long producer (a card-index export) reports its steps here, done of total; false once
    // the user cancelled, and the producer then stops and reports Cancelled.
    using Steps = std::function<bool(int done, int total)>;
    void setSteps(Steps steps) { steps_ = std::move(steps); }
    bool step(int done, int total) const { return !steps_ || steps_(done, total); }

  private:
    void flushBuffer();
    QSaveFile file_;
    QByteArray buffer_;
    int lines_ = 0;
    bool failed_ = false;
    Steps steps_;
};

// What a content producer reports to WriteTextFile.
// Cancelled: the user stopped it; the file is dropped like one with nothing to write.
enum class TextContent { Written, Nothing, Cancelled };

// One subject of a sample: its card fields and its result rows in the result table's order.
struct SampleSubject {
    QVariantList card;
    QVector<QVariantList> rows;
    // The card fields as an export writes them (ExportValue of each in code page 1251, "~"
    // between them), given instead of card by CardSample::walkLines; the first field ends at
    // firstEnd.
    QByteArray cardLine;
    int firstEnd = 0;
};

// The subjects of the card index in its current filter and order, with the fields asked for,
// and the result rows of each (within the result table's own filter, the age filter, say),
// read in bulk: one query for the cards and one for the rows, never by moving either table.
// The result table's master link is not followed: its rows are found by "NoSubject". Database
// errors pass on. With only given, just those subjects (a selection, the current subject) are
// read, so the cost follows them and not the card index.
QVector<SampleSubject> ReadCardSample(const db::Table& sbj, const QStringList& cardFields,
                                      const db::Table& rslt, const QStringList& rowFields,
                                      const QVector<int>* only = nullptr);

// The same sample streamed: the subjects are read a batch at a time with the rows of the batch,
// so memory follows the batch and not the card index. visit gets each subject in turn and may
// return false to stop.
void ForEachCardSample(const db::Table& sbj, const QStringList& cardFields, const db::Table& rslt,
                       const QStringList& rowFields, const QVector<int>* only,
                       const std::function<bool(const SampleSubject&)>& visit);

// How many subjects of that sample have at least one result row (an export's header count),
// without reading the rows themselves.
int CountSampleWithRows(const db::Table& sbj, const db::Table& rslt, const QVector<int>* only);

using SampleVisit = std::function<bool(const SampleSubject&)>;

// A sample to be walked once, and how many of its subjects have rows: what an export needs
// to write its header before the subjects.
struct CardSample {
    int withRows = 0;
    int subjects = 0;  // every subject of the sample, with rows or without
    std::function<void(const SampleVisit&)> walk;
    // The same walk with each card given as cardLine, read from the database straight into
    // its bytes; empty when the sample has no such walk (one in memory).
    std::function<void(const SampleVisit&)> walkLines;
};

// The streamed sample of ForEachCardSample with its count; the rows are read during the walk.
CardSample OpenCardSample(const db::Table& sbj, const QStringList& cardFields,
                          const db::Table& rslt, const QStringList& rowFields,
                          const QVector<int>* only = nullptr);
// A sample already in memory.
CardSample CardSampleOf(const QVector<SampleSubject>& subjects);

// A card-index export: the header line "<header> <n>", n the subjects of the sample that have
// rows (with everySubject, all its subjects), then writeSubject for each of them in turn. Nothing
// is written when there is no subject to write. The subjects written are reported to the
// writer's steps; Cancelled when the user stopped there. Throws db::Error when the card index changed
// during the walk, since the header's count would then not match the subjects written.
TextContent WriteCardExport(const CardSample& sample, TextFileWriter& out, const QString& header,
                            const std::function<void(const SampleSubject&)>& writeSubject,
                            bool everySubject = false);

// The card-index export of the test programs. Each exported subject gets a line of the card
// fields ExportCardFields reads (its number, then its count of rows, then the others, "~"
// between them) and one line per result row made by rowLine from the ExportRowFields values.
QStringList ExportCardFields();  // NoSbj FIO Sex BDay Group1..Group6 Note Test
QStringList ExportRowFields();   // NoT Date Summ Resp Scales
// "NoT~Date~Summ" of a row, as bytes (the row lines are most of a large export).
QByteArray ExportRowStart(const QVariantList& row);
// A Resp holding this character (code 238 in code page 1251) marks a row kept as scale values.
inline constexpr char kScaleRowMark = char(0xEE);
// The row line of such a row: its start, then per scale 1..scales its value + 1 and "~", then
// the mark.
QByteArray ScaleValuesRowLine(const QVariantList& row, int scales);
// Writes the header "<headerWord> <subjects written>", then the subjects of the sample that
// have result rows (the others are left out). With no subject to write nothing is written and
// the result is Nothing. When the walk gives another number of subjects than the header
// counted (the card index changed meanwhile), db::Error is thrown and the file must be dropped.
TextContent WriteCardExport(const CardSample& sample, const QString& headerWord,
                            const std::function<QByteArray(const QVariantList& row)>& rowLine,
                            TextFileWriter& out);

// The subject part of a result text file.
struct RsltTextSubject {
    int noSbj = 0;
    int rowPosition = 1;  // of the current row among the subject's rows
    QString fio, sex, bday, testDate, note;
    QStringList attrCaptions, attrValues;  // the six attributes as the subject card shows them
};
// Its lines: " <program> RegNo <n>    TestNo<k>", " ФИО: ", " Пол: ", " Дата рождения: ",
// " Дата теста: ", the attributes " <caption>: <value>", " Комментарий: " and an empty line.
QStringList RsltTextHeader(const QString& program, const RsltTextSubject& subject);

}  // namespace UnitC0mm0n
