#pragma once
// The text files a test program writes for people (the card-index export, the result text, the
// questionnaire copy): the save dialog with the program's filters, the overwrite question, the
// writer in code page 1251 with CR LF line ends, and the one-time error messages. Also the bulk
// read of a card index with its result rows that exports and sample windows walk.

#include <QHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVector>
#include <functional>

class QWidget;

namespace db {
class Table;
}

namespace UnitC0mm0n {

// A text field of an export line: every separator "~" and every line break becomes a blank, so
// the fields and lines of the file stay countable; an empty text is written as one blank.
QString ExportField(const QString& text);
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

  private:
    void flushBuffer();
    QSaveFile file_;
    QByteArray buffer_;
    int lines_ = 0;
    bool failed_ = false;
};

// What a content producer reports to WriteTextFile.
enum class TextContent { Written, Nothing };

// The save dialog (object name "SaveDlg1") with filters given as "Name|*.ext|Name|*.ext" and
// the 1-based filter index preselected. A name without an extension gets the extension of the
// chosen filter. An existing file raises "Файл <name> уже существует!\r\nПерезаписать ?"
// (Yes, No, Cancel): No asks for another name. Empty when the user gave up.
QString AskSaveFileName(QWidget* owner, const QString& filters, int filterIndex);

// Asks for the file name, then lets produce write the lines. When produce reports Nothing, the
// file is left untouched and emptyMessage (when not empty) is shown as an error. A file that
// cannot be created shows "Ошибка открытия файла", a failed write "Ошибка записи в файл.\r\n
// Возможно, недостаточно свободного места на диске.". ProgramDir is current again afterwards.
// True when a file was written.
bool WriteTextFile(QWidget* owner, const QString& filters, int filterIndex,
                   const std::function<TextContent(TextFileWriter&)>& produce,
                   const QString& emptyMessage = {});

// One subject of a sample: its card fields and its result rows in the result table's order.
struct SampleSubject {
    QVariantList card;
    QVector<QVariantList> rows;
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
    std::function<void(const SampleVisit&)> walk;
};

// The streamed sample of ForEachCardSample with its count; the rows are read during the walk.
CardSample OpenCardSample(const db::Table& sbj, const QStringList& cardFields,
                          const db::Table& rslt, const QStringList& rowFields,
                          const QVector<int>* only = nullptr);
// A sample already in memory.
CardSample CardSampleOf(const QVector<SampleSubject>& subjects);

// The fields of a subject card that the programs' card-index exports write, in this order:
// NoSbj, FIO, Sex, BDay, Group1..Group6, Note, Test.
QStringList CardExportFields();

// A card-index export: the header line "<word>Export <n>", n the subjects of the sample that
// have rows, then writeSubject for each of them in turn. Nothing is written when no subject has
// rows. Throws db::Error when the card index changed during the walk, since the header's count
// would then not match the subjects written.
TextContent WriteCardExport(const CardSample& sample, TextFileWriter& out, const QString& word,
                            const std::function<void(const SampleSubject&)>& writeSubject);

}  // namespace UnitC0mm0n
