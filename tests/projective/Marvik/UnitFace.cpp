/*
 * Shows the portraits of one series, eight at a time, and overwrites the selected one with a
 * picture from a file or with the same record of the default copy. Series 0..5 and portrait 1..8
 * give the record number series * 8 + k, by which loading, writing and restoring all find their
 * row. The constructor opens the copy if it can and builds the widgets; the first showing loads
 * the pictures and places the marker. Replacing checks the file, reads it, writes the record and
 * only then changes the label, while restoring copies the stored bytes and reloads the series.
 */
#include "UnitFace.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "CzColours.h"
#include "UnitC0mmCz.h"
#include "db/Table.h"
#include "framework/windows/FormWidgets.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace marvik {

namespace {
const QString kFig = QStringLiteral("Fig");
const QString kCopyFolder = QStringLiteral("DefDBCzFig");
constexpr int kShownWidth = 122;
constexpr int kShownHeight = 154;
// Used twice and to be kept in step: the marker's size grows by two gaps, and placeMarker shifts
// it by one, so it stands out equally on all sides.
constexpr int kMarkerGap = 8;

// Empty bytes mean that the picture could not be encoded; fnWrtFace tests for this before it
// touches the table.
QByteArray bitmapBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP"))
        return {};
    return bytes;
}
}  // namespace

QString CheckPortraitFile(const QString& path)
{
    constexpr int kMinSide = 16, kMaxSide = 2000;
    const QString shown = QDir::toNativeSeparators(path);
    QImageReader reader(path);
    if (!reader.canRead())
        return QStringLiteral("Файл ") + shown + QStringLiteral(" не содержит рисунка.");
    // The size is invalid when the header does not tell it; such a file passes here and Replace
    // judges it after reading. One side out of range is enough to refuse: 2400 × 300 fails on its
    // width, 10 × 10 on both.
    const QSize size = reader.size();
    if (size.isValid() && (size.width() < kMinSide || size.height() < kMinSide ||
                           size.width() > kMaxSide || size.height() > kMaxSide))
        return QStringLiteral("Рисунок из файла ") + shown + QStringLiteral(" имеет размер %1 × %2 точек.\r\n"
                                                                           "Портрет должен иметь размер от %3 до %4 точек.")
                   .arg(size.width()).arg(size.height()).arg(kMinSide).arg(kMaxSide);
    return {};
}

// The exact spelling wins when it holds the copy. Otherwise the folders of baseDir are searched
// for the same word in other letter case: for MARVIK without a copy, Marvik/DefDBCzFig is returned
// if it exists.
QString DefaultPortraitFolder(const QString& baseDir, const QString& programDir)
{
    const QString inProgram = QDir(programDir).filePath(kCopyFolder);
    if (QFileInfo(inProgram).isDir())
        return inProgram;
    // the program's folder word spelled otherwise beside it
    const QString word = QFileInfo(programDir).fileName();
    for (const QString& entry : QDir(baseDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry.compare(word, Qt::CaseInsensitive) != 0)
            continue;
        const QString candidate = QDir(QDir(baseDir).filePath(entry)).filePath(kCopyFolder);
        if (QFileInfo(candidate).isDir())
            return candidate;
    }
    // Nothing was found, so the returned folder need not exist; the editor looks for the database
    // file in it before opening.
    return inProgram;
}

// The table is kept by reference and has to outlive the dialog.
TFormFace::TFormFace(db::Table& tblFig, const QString& defaultFolder, QWidget* owner)
    : QDialog(owner), fig_(tblFig)
{
    setObjectName(QStringLiteral("FormFace"));
    setWindowTitle(QStringLiteral("Редактор портретов"));
    // An empty answer ends Replace with nothing changed.
    chooseFile = [this] {
        return ui::askOpenFileName(this, QString(), QStringLiteral("Точечные рисунки (*.bmp)"));
    };

    // The default copy counts only when its folder really holds the portrait table.
    const QString file = QDir(defaultFolder).filePath(QString::fromLatin1(db::kDatabaseFileName));
    if (QFileInfo::exists(file)) {
        try {
            copyDb_ = db::Database::openFolder(defaultFolder, false);
            tblC0py = std::make_unique<db::Table>(copyDb_, QStringLiteral("CzFig.DB"));
            if (tblC0py->exists()) {
                tblC0py->open();
                // Set only once the table is open, so Initialise can rely on this flag and use
                // tblC0py without testing the pointer.
                copyAvailable_ = true;
            }
        } catch (const db::Error&) {
            // A copy that cannot be opened does not stop the editor: replacing still works,
            // btnInit is disabled and the first showing tells the user.
            copyAvailable_ = false;
        }
    }

    PnlImg = new QFrame(this);
    PnlImg->setObjectName(QStringLiteral("PnlImg"));
    PnlImg->installEventFilter(this);
    // A child of the panel but not of its grid, so the layout leaves it where placeMarker puts it.
    ShpMrk = new QFrame(PnlImg);
    ShpMrk->setObjectName(QStringLiteral("ShpMrk"));
    paintWidget(ShpMrk, 0x808080);
    // 122 + 16 by 154 + 16 gives 138 × 170; lying behind a picture, it shows as a grey border of 8
    // pixels.
    ShpMrk->resize(kShownWidth + 2 * kMarkerGap, kShownHeight + 2 * kMarkerGap);
    auto* grid = new QGridLayout(PnlImg);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setSpacing(20);
    for (int k = 1; k <= 8; ++k) {
        auto* l = new QLabel(PnlImg);
        l->setObjectName(QStringLiteral("Image%1").arg(k));
        l->setAccessibleName(QStringLiteral("Портрет %1").arg(k));
        l->setFixedSize(kShownWidth, kShownHeight);
        l->setScaledContents(true);
        l->setCursor(Qt::PointingHandCursor);
        l->installEventFilter(this);
        // Portraits 1..4 fill the upper row and 5..8 the lower: k = 6 goes to row 1, column 1.
        grid->addWidget(l, (k - 1) / 4, (k - 1) % 4);
        Image[k - 1] = l;
    }
    ShpMrk->lower();

    RgSer = UnitC0mm0n::makeRadioGroup(this, "RgSer", QStringLiteral(" Серия "),
                                       {QStringLiteral("1"), QStringLiteral("2"),
                                        QStringLiteral("3"), QStringLiteral("4"),
                                        QStringLiteral("5"), QStringLiteral("6")},
                                       6, RgSerGroup);
    // The button ids start at 0 although the captions start at 1. idClicked answers only to the
    // user, so checking a button in code loads nothing; showEvent does the first load.
    RgSerGroup->button(0)->setChecked(true);
    connect(RgSerGroup, &QButtonGroup::idClicked, this, [this](int id) { LoadSer(id); });

    btnInit = UnitC0mm0n::makeButton(this, "btnInit", QStringLiteral("Инициализиция"));
    btnHelp = UnitC0mm0n::makeButton(this, "btnHelp", QStringLiteral("Помощь"));
    btnReplace = UnitC0mm0n::makeButton(this, "btnReplace", QStringLiteral("Заменить"));
    btnInit->setToolTip(QStringLiteral("Восстановить изначальный портрет"));
    btnReplace->setToolTip(QStringLiteral("Заменить выбранный портрет рисунком из файла"));
    connect(btnInit, &QPushButton::clicked, this, &TFormFace::Initialise);
    connect(btnReplace, &QPushButton::clicked, this, &TFormFace::Replace);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        UnitC0mm0n::ShowHelpTopic(kStatusPosition, UnitC0mm0n::ProgramDir, 10);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
    btnInit->setEnabled(copyAvailable_);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnInit);
    buttons->addWidget(btnHelp);
    buttons->addStretch();
    buttons->addWidget(btnReplace);
    auto* main = new QVBoxLayout(this);
    main->addWidget(PnlImg);
    main->addWidget(RgSer);
    main->addLayout(buttons);
    // The dialog keeps the size of its layout, so the pictures do not shift from under a marker
    // that is placed only on selection.
    main->setSizeConstraint(QLayout::SetFixedSize);
}

// Defined here, where db::Table is a complete type; the header only declares it, and the
// unique_ptr member needs the full type to delete it.
TFormFace::~TFormFace() = default;

int TFormFace::series() const
{
    const int id = RgSerGroup->checkedId();
    // checkedId is -1 when no button is checked; 0 keeps the record arithmetic within the table.
    return id < 0 ? 0 : id;
}

void TFormFace::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    if (shown_)
        return;
    // Later showings keep the pictures and the selection and do not repeat the message about the
    // copy.
    shown_ = true;
    LoadSer(series());
    // The pictures have their places in the grid only after layout, too late for the constructor
    // to set the marker.
    placeMarker(Image[selected_ - 1]);
    if (!copyAvailable_)
        ui::error(this, QStringLiteral("Операция инициализации невозможна.\r\n"
                                       "Не найдена таблица CzFig.db"));
}

QImage TFormFace::withLetter(const QImage& picture, int series, int k) const
{
    // The letter is drawn on a converted copy, so it never reaches the table. The conversion is
    // needed because QPainter cannot draw on an image with a palette.
    QImage shown = picture.convertToFormat(QImage::Format_RGB32);
    QPainter p(&shown);
    QFont f(QStringLiteral("Arial"));
    f.setPointSize(16);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::red);
    // The series counts from 0 and k from 1, while factors start at 1: factor 1 takes the first
    // letter.
    const int factor = PortraitFactorTable[series][k - 1];
    // drawText expects the baseline, so adding the ascent puts the top of the letter at y = 214,
    // low on a portrait 250 pixels high.
    p.drawText(QPoint(8, 214 + p.fontMetrics().ascent()),
               QString::fromLatin1(FactorLetters[factor - 1]));
    return shown;
}

void TFormFace::LoadSer(int series)
{
    for (int k = 1; k <= 8; ++k) {
        QImage picture;
        // Series 1 with k = 3 is record 11, series 5 with k = 8 is record 48, the last portrait.
        const int record = series * 8 + k;
        if (fig_.isOpen() && fig_.recordCount() >= record) {
            fig_.setRecNo(record);
            picture = QImage::fromData(fig_.asBytes(kFig));
        }
        // A closed table, a missing record and bytes that do not decode all end here and show a
        // grey card of portrait size.
        if (picture.isNull()) {
            picture = QImage(193, 250, QImage::Format_RGB32);
            picture.fill(Qt::lightGray);
        }
        Image[k - 1]->setPixmap(QPixmap::fromImage(withLetter(picture, series, k)));
    }
}

void TFormFace::placeMarker(QWidget* at)
{
    if (at)
        ShpMrk->move(at->pos() - QPoint(kMarkerGap, kMarkerGap));
    else
        ShpMrk->move(0, 0);
    // Keeps the marker behind the pictures, which would otherwise be covered by it.
    ShpMrk->lower();
}

void TFormFace::Select(int k)
{
    selected_ = k;
    placeMarker(Image[k - 1]);
}

bool TFormFace::eventFilter(QObject* watched, QEvent* e)
{
    if (e->type() == QEvent::MouseButtonPress) {
        for (int k = 1; k <= 8; ++k)
            if (watched == Image[k - 1]) {
                Select(k);
                // The press must stop here: a QLabel without text interaction passes it on to its
                // parent, and the panel's branch below would reset the selection to 1.
                return true;
            }
        if (watched == PnlImg) {
            selected_ = 1;
            placeMarker(nullptr);
            return true;
        }
    }
    return QDialog::eventFilter(watched, e);
}

bool TFormFace::fnWrtFace(int series, int k, const QImage& picture)
{
    const QByteArray bytes = bitmapBytes(picture);
    if (bytes.isEmpty())
        return false;
    try {
        fig_.setRecNo(series * 8 + k);
        fig_.edit();
        fig_.setBytes(kFig, bytes);
        fig_.post();
    } catch (const db::Error&) {
        // A failure in setBytes or post leaves the record in edit, and cancel drops the change; if
        // the move to the record failed there is nothing to cancel.
        if (fig_.state() != db::TableState::Browse)
            fig_.cancel();
        return false;
    }
    return true;
}

void TFormFace::Replace()
{
    if (!copyAvailable_ &&
        ui::showMessage(this,
                        QStringLiteral("Процедура инициализации не работает,\r\n"
                                       "Вы не сможете установить изначальный портрет!!! \r\n"
                                       "Вы настаиваете на замене портрета ?"),
                        ui::Icon::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // chooseFile is public and can be set to an empty function, which then counts as no file
    // chosen.
    const QString file = chooseFile ? chooseFile() : QString();
    if (file.isEmpty())
        return;
    // a file that is no picture or of no portrait's size is refused before it is read
    const QString refused = CheckPortraitFile(file);
    if (!refused.isEmpty()) {
        ui::error(this, refused);
        return;
    }
    QImageReader reader(file);
    const QImage picture = reader.read();
    // Catches damaged pixel data and pictures whose header gave no size. The 2000 here is the
    // upper limit of CheckPortraitFile and has to change with it.
    if (picture.isNull() || picture.width() > 2000 || picture.height() > 2000) {
        ui::error(this, QStringLiteral("Рисунок из файла ") + QDir::toNativeSeparators(file) +
                            QStringLiteral(" не может быть загружен."));
        return;
    }
    const int s = series();
    if (!fnWrtFace(s, selected_, picture)) {
        // the table keeps the old portrait, and so does the editor
        ui::error(this, QStringLiteral("Портрет не записан в таблицу CzFig.db."));
        // Reads the series again, so that the labels show what the table really holds.
        LoadSer(s);
        return;
    }
    Image[selected_ - 1]->setPixmap(QPixmap::fromImage(withLetter(picture, s, selected_)));
}

void TFormFace::Initialise()
{
    if (!copyAvailable_)
        return;
    const int record = series() * 8 + selected_;
    try {
        // Thrown into the handler below, so that a table with too few records is reported in the
        // same way as a failed write.
        if (tblC0py->recordCount() < record || fig_.recordCount() < record)
            throw db::Error(QStringLiteral("В таблице CzFig.db нет портрета № %1").arg(record));
        tblC0py->setRecNo(record);
        fig_.setRecNo(record);
        fig_.edit();
        // The stored bytes are copied without decoding, which makes the record identical to the
        // one in the copy.
        fig_.setBytes(kFig, tblC0py->asBytes(kFig));
        fig_.post();
    } catch (const db::Error& e) {
        if (fig_.state() != db::TableState::Browse)
            fig_.cancel();
        ui::error(this, e.message());
    }
    // Runs after success and failure alike.
    LoadSer(series());
}

}  // namespace marvik
