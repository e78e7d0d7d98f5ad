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

QString topicPage(const QString& dir, const QString& helpFile, int context) {
    if (dir.isEmpty() || !QFileInfo(dir).isDir()) return {};
    // Help files copied from a system that ignores letter case may be spelled otherwise.
    const QString name = helpFolderName(helpFile);
    QString folder;
    for (const QString& entry : QDir(dir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (entry == name) {
            folder = entry;
            break;
        }
        if (folder.isEmpty() && entry.compare(name, Qt::CaseInsensitive) == 0) folder = entry;
    }
    if (folder.isEmpty()) return {};
    const QString page = QDir(QDir(dir).filePath(folder)).filePath(topicPageName(context));
    return QFileInfo(page).isFile() ? QFileInfo(page).absoluteFilePath() : QString();
}

bool openHelpFile(QWidget* parent, const QString& dir, const QString& helpFile, int context) {
    const QString page = topicPage(dir, helpFile, context);
    if (page.isEmpty()) {
        ui::showMessage(parent, QStringLiteral("Файл справки ") + helpFolderName(helpFile) +
                                    QLatin1Char('/') + topicPageName(context) +
                                    QStringLiteral(" не найден."));
        return false;
    }
    return openFile(page);
}

void closeHelpWindows() {}

void openGuidePdf(QWidget* owner, const QString& baseDir, const QString& name) {
    const QString path = QDir(baseDir).filePath(name + QStringLiteral(".pdf"));
    if (!QFileInfo(path).isFile()) {
        ui::showMessage(owner, QStringLiteral("Файл ") + QDir::toNativeSeparators(name) +
                                   QStringLiteral(".pdf не найден"),
                        ui::Icon::Information);
        return;
    }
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
