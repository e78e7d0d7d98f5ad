#include "FileDialogs.h"

#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTreeView>

namespace ui {
namespace {

QString& lastFolder() {
    static QString folder;
    return folder;
}

// The dialog's list over the file system model: Qt writes the sizes and dates with the system's
// locale (English where the system is set so) and names a folder's type from a text it has no
// Russian for; these columns are written here with the interface's locale instead.
class ShownFiles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const int column = index.column();
        if (role == Qt::DisplayRole && column >= 1 && column <= 3) {
            if (const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel())) {
                const QModelIndex source = mapToSource(index);
                return fileColumnText(files->filePath(source), column);
            }
        }
        return QIdentityProxyModel::data(index, role);
    }
};

}  // namespace

QString fileColumnText(const QString& path, int column) {
    const QFileInfo info(path);
    const QLocale shown;
    switch (column) {
        case 0:
            return info.fileName();
        case 1:
            return info.isDir() ? QString()
                                : shown.formattedDataSize(info.size(), 1,
                                                          QLocale::DataSizeTraditionalFormat);
        case 2: {
            if (info.isDir()) return QStringLiteral("Папка");
            const QMimeType type = QMimeDatabase().mimeTypeForFile(info);
            return type.comment().isEmpty() ? type.name() : type.comment();
        }
        case 3:
            return shown.toString(info.lastModified(), QStringLiteral("dd.MM.yyyy hh:mm"));
        default:
            return {};
    }
}

QString startFolder() {
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir()) return lastFolder();
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
    return QDir::homePath();
}

void rememberFolder(const QString& file) {
    if (!file.isEmpty()) lastFolder() = QFileInfo(file).absolutePath();
}

void prepareFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setLocale(QLocale());
    dialog.setProxyModel(new ShownFiles(&dialog));
    // Room for a date, a size and a type as they are written here.
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
        const QFontMetrics fm(view->font());
        QHeaderView* header = view->header();
        header->resizeSection(1, fm.horizontalAdvance(QStringLiteral("999,9 МБ")) + 24);
        header->resizeSection(2, fm.horizontalAdvance(QStringLiteral("текстовый документ")) + 24);
        header->resizeSection(3, fm.horizontalAdvance(QStringLiteral("00.00.0000 00:00")) + 24);
    }
    // Left to itself the dialog would start in the current folder, a program's own.
    dialog.setDirectory(startFolder());
    QObject::connect(&dialog, &QFileDialog::accepted, &dialog, [&dialog] {
        if (!dialog.selectedFiles().isEmpty()) rememberFolder(dialog.selectedFiles().constFirst());
    });
}

QString askOpenFileName(QWidget* owner, const QString& caption, const QString& filter) {
    QFileDialog dialog(owner, caption, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    prepareFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace ui
