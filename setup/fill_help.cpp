// Placeholder help pages and guides. The help texts and the printed guides do not ship with this
// system, but every help button and guide command must reach a file that says so, so the user
// sees a page rather than an error; a real installation replaces these files.

#include <QDir>
#include <QFile>
#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QStringList>
#include <QVector>

#include "Filler.h"
#include "HelpFiles.h"
#include "db/Database.h"
#include "help/HelpLayout.h"

namespace setup {

namespace {

// Kept as plain text; writeHelpFile escapes it when it puts it into a page.
const QString kPlaceholderNote = QStringLiteral(
    "Заглушка: текст справки не входит в поставку. Замените эту страницу настоящей справкой.");

QString html(const QString& text) { return text.toHtmlEscaped(); }

// Replaces whatever the file held before. QFile does not create folders, so the caller must have
// made the target folder first. The text is written as UTF-8, which has to agree with the charset
// that page() declares.
void writeText(const QString& path, const QString& text) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw db::Error(QStringLiteral("Не удалось записать файл %1.")
                            .arg(QDir::toNativeSeparators(path)));
    f.write(text.toUtf8());
}

// Title and heading are escaped here, but body goes in as it stands, so callers must pass finished
// markup. The three values are substituted in a single arg() call, so a "%2" inside a title is
// left alone.
QString page(const QString& title, const QString& heading, const QString& body) {
    return QStringLiteral(
               "<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n"
               "<title>%1</title>\n</head>\n<body>\n<h1>%1</h1>\n<h2>%2</h2>\n%3</body>\n</html>\n")
        .arg(html(title), html(heading), body);
}

void writeHelpFile(const QString& root, const HelpFile& file) {
    // file.name becomes a folder here, not a file: the pages go to root/folder/name/.
    const QString dir = QDir(QDir(root).filePath(file.folder)).filePath(file.name);
    // mkpath also succeeds when the folder already exists, so the filler can run over an earlier
    // installation.
    if (!QDir().mkpath(dir))
        throw db::Error(
            QStringLiteral("Не удалось создать папку %1.").arg(QDir::toNativeSeparators(dir)));
    const QString title = QStringLiteral("Справка: ") + file.title;
    const QString note = QStringLiteral("<p><strong>") + html(kPlaceholderNote) +
                         QStringLiteral("</strong></p>\n");
    QString contents;
    // Each context yields its own page and one entry in contents. The links are bare page names,
    // which works because all pages of a help file share one folder.
    for (int context : file.contexts) {
        const QString heading = QStringLiteral("Раздел %1").arg(context);
        contents += QStringLiteral("<li><a href=\"%1\">%2</a></li>\n")
                        .arg(help::topicPageName(context), heading);
        writeText(QDir(dir).filePath(help::topicPageName(context)),
                  page(title, heading,
                       note + QStringLiteral("<p><a href=\"%1\">Содержание</a></p>\n")
                                  .arg(help::topicPageName(0))));
    }
    // Written last because the loop has to collect the list first. Number 0 is reserved for this
    // page: a context 0 in the list would have its page overwritten here. Without contexts the
    // page still appears, with an empty list.
    writeText(QDir(dir).filePath(help::topicPageName(0)),
              page(title, QStringLiteral("Содержание"),
                   note + QStringLiteral("<ul>\n") + contents + QStringLiteral("</ul>\n")));
}

void writeGuide(const QString& root, const Guide& guide) {
    const QString path = QDir(root).filePath(guide.name + QStringLiteral(".pdf"));
    // guide.name may carry a subfolder, and QPdfWriter does not create one. If the folder is
    // missing, p.begin() below fails and reports the path.
    QDir().mkpath(QFileInfo(path).path());
    QPdfWriter pdf(path);
    // The page size must be set before the painter begins, or the first page would not get it.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setTitle(QStringLiteral("Руководство: ") + guide.title);
    QPainter p;
    if (!p.begin(&pdf))
        throw db::Error(QStringLiteral("Не удалось записать файл %1.")
                            .arg(QDir::toNativeSeparators(path)));
    // The units are device pixels. At QPdfWriter's default 1200 dpi, 600 is half an inch of extra
    // margin on each side.
    const QRect area = p.viewport().adjusted(600, 600, -600, -600);
    QFont font(QStringLiteral("Liberation Sans"), 16);
    p.setFont(font);
    p.drawText(area, Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral("Руководство: ") + guide.title + QStringLiteral("\n\n") +
                   QStringLiteral("Заглушка: текст руководства не входит в поставку. "
                                  "Замените этот файл настоящим руководством."));
    p.end();
}

// Works on files only, with no transaction around it: if one write throws, the files written
// before it stay on disk.
void fillHelp(Context& ctx) {
    for (const HelpFile& file : helpFiles()) writeHelpFile(ctx.root, file);
    for (const Guide& guide : guides()) writeGuide(ctx.root, guide);
}

}  // namespace

}  // namespace setup

// After the database content: these are files only.
OSTREL_SETUP_FILLER(help, 100100, setup::fillHelp);
