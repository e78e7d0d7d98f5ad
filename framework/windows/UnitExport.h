#pragma once
// The export-scope dialog asked before a card-index export: which subjects' rows to export.
// ExportScope keeps the choice in its low 4 bits; 16 or more afterwards means "do not export".

#include <QDialog>
#include <QVector>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QPushButton;

namespace db {
class Table;
}

namespace UnitC0mm0n {

// Whether the dialog's outcome in ExportScope asks for an export.
inline bool ExportChosen(int scope) { return (scope & 0xFF) < 16; }

class TFormExport : public QDialog {
    Q_OBJECT
  public:
    explicit TFormExport(QWidget* owner = nullptr);

    QGroupBox* RGroup = nullptr;
    QButtonGroup* RGroupButtons = nullptr;
    QGroupBox* rgSepar = nullptr;  // disabled: the exports use the tilde; a program may enable it
    QButtonGroup* rgSeparButtons = nullptr;
    QPushButton* btnExpo = nullptr;
    QPushButton* Button2 = nullptr;
    QPushButton* bntHelp = nullptr;
    int helpContext = 15;  // context in the test's own help file

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    bool activated_ = false;
};

// The subjects a card-index export writes, as the dialog chose them.
struct ExportSubjects {
    bool whole = false;  // the whole card index
    QVector<int> only;   // else these: the current subject, or the ones selected (SlctSbj)
    const QVector<int>* filter() const { return whole ? nullptr : &only; }
};
// Shows the dialog for the card index sbj (help at helpContext, the separator choice offered
// when chooseSeparator) and makes ProgramDir current again; nothing when the user gave up.
std::optional<ExportSubjects> AskExportSubjects(QWidget* owner, const db::Table& sbj,
                                                int helpContext = 15, bool chooseSeparator = false);

}  // namespace UnitC0mm0n
