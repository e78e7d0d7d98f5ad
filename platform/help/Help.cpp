#include "Help.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

#include "ui/Messages.h"

namespace help {
namespace {

bool openFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

}  // namespace

bool openHelpFile(QWidget* parent, const QString& dir, const QString& fileName, int context) {
    Q_UNUSED(context);
    const QString path = QDir(dir).filePath(fileName);
    if (dir.isEmpty() || !QFileInfo(dir).isDir() || !QFileInfo(path).isFile()) {
        ui::showMessage(parent, QStringLiteral("Файл справки ") + fileName +
                                    QStringLiteral(" не найден."));
        return false;
    }
    return openFile(path);
}

void closeHelpWindows() {}

void openGuidePdf(QWidget* owner, const QString& baseDir, const QString& name) {
    const QString path = QDir(baseDir).filePath(name + QStringLiteral(".pdf"));
    if (!QFileInfo(path).isFile()) return;
    if (openFile(path)) return;
    // Running an installer shipped beside the guide would start an unchecked program; saying
    // where the guide lies lets the user open it another way.
    ui::showMessage(owner,
                    QStringLiteral("На Вашем компьютере не установлена программа для чтения "
                                   "файлов PDF.\r\nРуководство находится в файле ") +
                        QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()),
                    ui::Icon::Error);
}

bool openManualPdf(QWidget* owner, const QString& rootDir, const QString& name) {
    const QString path = QDir(rootDir).filePath(name + QStringLiteral(".pdf"));
    if (!QFileInfo(path).isFile()) {
        ui::showMessage(owner, QStringLiteral("Файл ") + name + QStringLiteral(".pdf не найден"),
                        ui::Icon::Information);
        return false;
    }
    if (openFile(path)) return true;
    ui::showMessage(owner,
                    QStringLiteral("На не может открыть файл.\r\nДля чтения Руководств на "
                                   "компьютере необходимо установить Acrobat Reader"),
                    ui::Icon::Information);
    return false;
}

}  // namespace help
