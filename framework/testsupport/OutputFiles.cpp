/*
 * Drives the dialogs through which a program's window saves, exports or previews its results, and
 * reads the output back for comparison. The export and preview helpers answer from a ModalWatcher
 * while the command is still running; answerSaveDialog works on a dialog the caller already has.
 */
#include "OutputFiles.h"

#include <QButtonGroup>
#include <QFile>
#include <QFileDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

#include "TestInstallation.h"
#include "framework/windows/UnitExport.h"
#include "framework/windows/Unitslct.h"
#include "text/Codepage.h"

namespace testsupport {

OutputDialogs::OutputDialogs(int scope, const QString& path)
    : watcher([scope, path](QWidget* w) {
          if (auto* e = qobject_cast<UnitC0mm0n::TFormExport*>(w)) {
              // A scope of zero or more is a button id and must exist in the group.
              if (scope < 0) {
                  e->Button2->click();
                  return;
              }
              e->RGroupButtons->button(scope)->setChecked(true);
              e->btnExpo->click();
          } else if (qobject_cast<QFileDialog*>(w)) {
              answerFileDialog(w, path);
          }
      })
{
}

QStringList fileLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {QStringLiteral("<missing>")};
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("\n") && !bytes.contains("\r\n"));
    QStringList lines = text::fromCp1251(bytes).split(QStringLiteral("\r\n"));
    // A final line end leaves an empty piece: "a", CR LF, "b", CR LF splits into "a", "b" and "",
    // and the last is dropped.
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    return lines;
}

void answerSaveDialog(QWidget* dialog, int choice, const QString& password)
{
    auto* d = qobject_cast<UnitC0mm0n::TFormslct*>(dialog);
    ASSERT_NE(d, nullptr) << "the results-saving dialog";
    QTest::keyClicks(d->EditPW, password);
    QTest::keyClick(d->EditPW, Qt::Key_Return);
    if (choice == 2) {
        d->btnNotSave->click();
        return;
    }
    d->RgSaveGroup->button(choice)->setChecked(true);
    d->btnOk->click();
}

QString previewedReportText(const std::function<void()>& open, const QString& pdf)
{
    bool printed = false;
    {
        ModalWatcher watcher([&](QWidget* w) {
            auto* preview = qobject_cast<QPrintPreviewDialog*>(w);
            if (!preview) return;
            QPrinter* printer = preview->printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            // The report is drawn during this emit, so the PDF format and file name have to be set
            // before it.
            Q_EMIT preview->paintRequested(printer);
            printed = true;
            preview->reject();
        });
        // The command must not return before its preview has closed, because the watcher ends with
        // this block.
        open();
    }
    return printed ? pdfText(pdf) : QString();
}

}  // namespace testsupport
