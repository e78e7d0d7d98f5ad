#pragma once
// The interpretation window of a colour testing: the texts of LushIntTbl for the colour pairs
// and positions of the interpreted choices, saved as a text file or printed.

#include <QColor>
#include <QDialog>
#include <QFont>
#include <optional>

#include "UnitRep.h"

class QFrame;
class QMenu;
class QPushButton;
class QTextEdit;

namespace db {
class Table;
}

namespace varnel {

// The background and font of the interpretation text, kept for the rest of the run.
struct InterLook {
    QColor background = Qt::white;
    std::optional<QFont> font;  // none: the main window's font
};
inline InterLook LblFont;

class TFormInter : public QDialog {
    Q_OBJECT
public:
    // data: the subject and the choices; its texts are read here. tableInt: the main window's
    // LushIntTbl, restricted here to the texts of the interpretation.
    TFormInter(const ColourReportData& data, const QStringList& indexLines, db::Table& tableInt,
               QWidget* owner);

    QFrame* Panel1 = nullptr;
    QTextEdit* RichEdit1 = nullptr;
    QPushButton* btnFile = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnClose = nullptr;
    QPushButton* btnHelp = nullptr;
    QMenu* PopupMenu1 = nullptr;

    const ColourReportData& data() const { return data_; }
    QVector<int> ids() const { return ids_; }

    void SaveInterpretationText();
    void PrintReport();
    void chooseBackground();
    void chooseFont();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void showTexts();
    void applyLook();

    ColourReportData data_;
    QStringList indexLines_;
    db::Table& tableInt_;
    QVector<int> ids_;
    bool activated_ = false;
};

}  // namespace varnel
