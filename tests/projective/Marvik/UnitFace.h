#pragma once
// The portrait editor: the 48 portraits series by series; one can be replaced from a bitmap
// file or restored from the default copy shipped in the program's folder.

#include <QDialog>
#include <array>
#include <functional>

#include "db/Database.h"

class QButtonGroup;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

namespace db {
class Table;
}

namespace marvik {

// Why a picture file may not become a portrait: empty when it may. The file must hold a
// picture the program can read, at least 16 and at most 2000 pixels each way (a portrait is
// 193 × 250); the size is read from the file's header before any pixel is loaded.
QString CheckPortraitFile(const QString& path);

// The folder of the default copy: DefDBCzFig inside the program's folder (its name matched
// ignoring letter case, as the installation may spell it either way).
QString DefaultPortraitFolder(const QString& baseDir, const QString& programDir);

class TFormFace : public QDialog {
    Q_OBJECT
public:
    TFormFace(db::Table& tblFig, const QString& defaultFolder, QWidget* owner = nullptr);
    ~TFormFace() override;

    QFrame* PnlImg = nullptr;
    QFrame* ShpMrk = nullptr;
    std::array<QLabel*, 8> Image{};  // Image1..Image8
    QGroupBox* RgSer = nullptr;
    QButtonGroup* RgSerGroup = nullptr;
    QPushButton* btnInit = nullptr;
    QPushButton* btnHelp = nullptr;
    QPushButton* btnReplace = nullptr;

    bool defaultCopyAvailable() const { return copyAvailable_; }
    int series() const;        // 0..5
    int selected() const { return selected_; }  // 1..8

    // The bitmap file to load; by default the picture-file dialog. Tests replace it.
    std::function<QString()> chooseFile;

    void LoadSer(int series);
    void Select(int k);
    // Writes the picture of image k into the record of the shown series; false (with nothing
    // changed in the table) when the picture could not be stored.
    bool fnWrtFace(int series, int k, const QImage& picture);
    void Replace();
    void Initialise();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void placeMarker(QWidget* at);
    QImage withLetter(const QImage& picture, int series, int k) const;

    db::Table& fig_;
    db::DatabasePtr copyDb_;
    std::unique_ptr<db::Table> tblC0py;
    bool copyAvailable_ = false;
    int selected_ = 1;
    bool shown_ = false;
};

}  // namespace marvik
