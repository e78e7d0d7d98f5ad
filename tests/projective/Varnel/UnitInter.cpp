/*
 * Builds the dialog that shows the interpretation texts for a subject's colour choices and can
 * write them to a text file or print them. The constructor lays out the widgets and loads the
 * matching texts from the interpretation table into data_. The first show then turns data_ into
 * the displayed text, and saving and printing work from the same data_, not from what the text box
 * holds. Background and font come from LblFont, which applyLook() puts on the widgets.
 */
#include "UnitInter.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include "LushInter.h"
#include "db/Table.h"
#include "framework/core/UnitC0mm0n.h"
#include "framework/core/UnitTextFile.h"
#include "ui/Fonts.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"
#include "framework/windows/UnitTextFileWindows.h"

namespace varnel {

using namespace UnitC0mm0n;

namespace {
// The file name last used in this run, proposed again.
QString lastTextFile;
}  // namespace

TFormInter::TFormInter(const ColourReportData& data, const QStringList& indexLines,
                       db::Table& tableInt, QWidget* owner)
    : QDialog(owner), data_(data), indexLines_(indexLines), tableInt_(tableInt)
{
    setObjectName(QStringLiteral("FormInter"));
    setWindowTitle(QStringLiteral("Интерпретация"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(8, 8, 8, 8);
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAutoFillBackground(true);
    auto* pl = new QVBoxLayout(Panel1);
    pl->setContentsMargins(8, 8, 8, 8);
    RichEdit1 = new QTextEdit(Panel1);
    RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
    RichEdit1->setAccessibleName(QStringLiteral("Текст интерпретации"));
    RichEdit1->setReadOnly(true);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
    pl->addWidget(RichEdit1);
    root->addWidget(Panel1, 1);
    auto* buttons = new QHBoxLayout;
    btnFile = new QPushButton(QStringLiteral("Файл"), this);
    btnPrint = new QPushButton(QStringLiteral("Принтер"), this);
    btnClose = new QPushButton(QStringLiteral("Закрыть"), this);
    btnHelp = new QPushButton(QStringLiteral("Помощь"), this);
    // Both stay off until the first showEvent(), which turns them on just before it fills in the
    // text.
    btnFile->setEnabled(false);
    btnPrint->setEnabled(false);
    buttons->addWidget(btnFile);
    buttons->addWidget(btnPrint);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    buttons->addWidget(btnHelp);
    root->addLayout(buttons);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->addAction(QStringLiteral("Цвет фона..."), this, &TFormInter::chooseBackground);
    PopupMenu1->addAction(QStringLiteral("Шрифт..."), this, &TFormInter::chooseFont);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(QStringLiteral("Выход"), this, &QDialog::close);
    // Qt emits this signal only under the CustomContextMenu policy set above; the position is
    // relative to the widget, so it is mapped to the screen for the popup.
    connect(RichEdit1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(RichEdit1->mapToGlobal(p)); });
    connect(btnFile, &QPushButton::clicked, this, &TFormInter::SaveInterpretationText);
    connect(btnPrint, &QPushButton::clicked, this, &TFormInter::PrintReport);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::close);
    connect(btnHelp, &QPushButton::clicked, this, [] {
        ShowHelpTopic(kStatusPosition, ProgramDir, 11);
        SetCurrentDir(ProgramDir);
    });

    // The texts of the pairs, in the table's order.
    std::array<bool, 2> eligible{};
    // A choice counts only if it is both ticked and valid: 01234567 with a blank second choice
    // gives {true, false} even when both are ticked. showTexts() and SaveInterpretationText()
    // repeat this test, so change all three together.
    for (int k = 0; k < 2; ++k)
        eligible[k] = data_.interpret[k] && IsValidChoice(data_.result.Choice[k]);
    // The eligible choices become colour pairs, the pairs become entry ids, and the ids become the
    // table filter. With 34251607 as both choices, entries 29, 86, 143, 200, 256 and 288 remain.
    ids_ = EntryIds(ColourPairEntries(data_.result.Choice, eligible));
    tableInt_.setFilter(IdFilterText(ids_));
    tableInt_.setFiltered(true);
    tableInt_.forEach({QStringLiteral("fnctn"), QStringLiteral("cntnt")},
                      [&](const QVariantList& r) {
                          data_.texts << InterText{r.value(0).toString(), r.value(1).toString()};
                          return true;
                      });
    resize(640, 560);
}

void TFormInter::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt can deliver show events repeatedly. Running showTexts() again would put LblFont.font back
    // over a font set with OK in chooseFont().
    if (activated_)
        return;
    activated_ = true;
    btnFile->setEnabled(true);
    btnPrint->setEnabled(true);
    showTexts();
}

void TFormInter::showTexts()
{
    // The text opens with a line break, so the name stands on the second line, followed by the
    // eligible choices and then a heading and body for each text.
    QString text = QStringLiteral("\r\n") + data_.subject.fio;
    for (int k = 0; k < 2; ++k)
        if (data_.interpret[k] && IsValidChoice(data_.result.Choice[k]))
            text += QStringLiteral("\r\n") + QString::fromLatin1(data_.result.Choice[k]);
    for (const InterText& t : data_.texts)
        text += QStringLiteral("\r\n  Функция ") + t.fnctn + QStringLiteral("\r\n") + t.cntnt;
    RichEdit1->setPlainText(text);
    applyLook();
    Panel1->setVisible(true);
}

// Text base and surrounding panel get the same colour, so the margin blends in. Without a font in
// LblFont the text box keeps the one it has.
void TFormInter::applyLook()
{
    QPalette p = RichEdit1->palette();
    p.setColor(QPalette::Base, LblFont.background);
    RichEdit1->setPalette(p);
    QPalette pp = Panel1->palette();
    pp.setColor(QPalette::Window, LblFont.background);
    Panel1->setPalette(pp);
    if (LblFont.font)
        RichEdit1->setFont(*LblFont.font);
}

void TFormInter::chooseBackground()
{
    // Cancelling yields an invalid colour, which leaves LblFont untouched.
    const QColor c = QColorDialog::getColor(LblFont.background, this, QStringLiteral("Цвет фона"));
    if (!c.isValid())
        return;
    LblFont.background = c;
    applyLook();
}

void TFormInter::chooseFont()
{
    QFontDialog dlg(ui::fontForDialog(LblFont.font.value_or(parentWidget() ? parentWidget()->font() : font())), this);
    // The extra button goes into the button box of Qt's own dialog; a native font dialog would not
    // show it.
    dlg.setOption(QFontDialog::DontUseNativeDialog);
    // "Применить" keeps the font for the rest of the run; OK sets the shown text only.
    if (auto* box = dlg.findChild<QDialogButtonBox*>()) {
        QPushButton* apply = box->addButton(QStringLiteral("Применить"), QDialogButtonBox::ApplyRole);
        // Capturing dlg by reference works because the button lives inside dlg and is destroyed
        // with it. What is applied here stays even if the dialog is then cancelled.
        connect(apply, &QPushButton::clicked, this, [this, &dlg] {
            LblFont.font = dlg.currentFont();
            RichEdit1->setFont(dlg.currentFont());
        });
    }
    if (dlg.exec() == QDialog::Accepted)
        RichEdit1->setFont(dlg.selectedFont());
}

void TFormInter::SaveInterpretationText()
{
    SaveNameRule rule;
    rule.proposed = lastTextFile;
    // The extension is appended even to a name ending in capitals: inter.TXT is stored as
    // inter.TXT.txt.
    rule.forcedExtension = QStringLiteral("txt");
    rule.overwriteQuestion = QStringLiteral("Файл %1 уже существует! Перезаписать ?");
    const QString path = AskSaveFileName(
        this, QStringLiteral("Текстовые файлы|*.txt|Все файлы|*.*"), 1, rule);
    // An empty path means no name was settled on, so nothing is written and no error is shown.
    if (!path.isEmpty()) {
        std::array<bool, 2> eligible{};
        for (int k = 0; k < 2; ++k)
            eligible[k] = data_.interpret[k] && IsValidChoice(data_.result.Choice[k]);
        TextFileWriter out(path);
        bool ok = out.open();
        if (ok) {
            for (const QString& line : InterpretationFileLines(data_.subject, data_.result.Choice,
                                                               eligible, indexLines_, data_.texts))
                out.line(line);
            // Success needs both open() and commit(). Only then is the name remembered, so a
            // failed path is not proposed next time.
            ok = out.commit();
        }
        if (ok)
            lastTextFile = path;
        else
            ui::error(this, QStringLiteral("Ошибка записи. Возможно диск переполнен."));
    }
    // Reached after a cancel or an error as well.
    SetCurrentDir(ProgramDir);
}

void TFormInter::PrintReport()
{
    {
        // The inner block destroys the report before the current directory is set.
        TFormRep rep(data_);
        rep.preview(this);
    }
    SetCurrentDir(ProgramDir);
}

}  // namespace varnel
