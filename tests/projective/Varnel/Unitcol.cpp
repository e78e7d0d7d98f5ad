/*
 * Edits a working set of colour test settings: the card and background colours, the number that
 * seeds the shuffling, and whether 7 or 8 cards are picked. Colour changes go straight into s_ and
 * onto the samples. Accepting and rejecting both end in done, which stores the number and may put
 * back the colours copied when the dialog was shown. The flag seeded_ ties the number field, the
 * test button and the preview together: it says whether the generator has been started for the
 * number now in the field.
 */
#include "Unitcol.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTime>
#include <QVBoxLayout>

#include "text/ColorsGui.h"
#include "framework/core/UnitC0mm0n.h"
#include "ui/Messages.h"
#include "framework/windows/UnitC0mm0nWindows.h"

namespace varnel {

namespace {
// Some styles ignore the palette when drawing a button, so the colour is set in the style sheet as
// well.
void fill(QPushButton* b, TColor c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::Button, text::fromBgr(c));
    b->setPalette(p);
    b->setAutoFillBackground(true);
    b->setStyleSheet(QStringLiteral("background-color: %1;").arg(text::fromBgr(c).name()));
}
}  // namespace

TFormSColor::TFormSColor(const ColourSettings& settings, QWidget* owner)
    : QDialog(owner), s_(settings)
{
    setWindowTitle(QStringLiteral("Настройка"));
    // EditCardColour asks for a colour through this callable and takes an invalid colour as a
    // cancelled choice.
    chooser = [this](const QColor& c) {
        return QColorDialog::getColor(c, this, QString(), QColorDialog::DontUseNativeDialog);
    };
    auto* main = new QVBoxLayout(this);
    auto* cards = new QGroupBox(QStringLiteral(" Цвета карточек "), this);
    auto* cl = new QHBoxLayout(cards);
    // Index i is the same position in Pnl and in CardColour; 8 is the background, which gets a
    // wider button for its word.
    for (int i = 0; i < 9; ++i) {
        Pnl[i] = new QPushButton(i < 8 ? QString::number(i) : QStringLiteral("Фон"), cards);
        Pnl[i]->setObjectName(QStringLiteral("Pnl%1").arg(i));
        Pnl[i]->setToolTip(i < 8 ? QStringLiteral("Щелкните по Цвету, чтобы изменить его")
                                 : QStringLiteral("Фон"));
        Pnl[i]->setFixedSize(i < 8 ? 34 : 44, 50);
        connect(Pnl[i], &QPushButton::clicked, this, [this, i] { EditCardColour(i); });
        cl->addWidget(Pnl[i]);
    }
    main->addWidget(cards);
    auto* row = new QHBoxLayout;
    lblCol = new QLabel(QStringLiteral("Цвет"), this);
    ShpTest = new QPushButton(this);
    ShpTest->setToolTip(QStringLiteral("Такой цвет был"));
    ShpTest->setFixedSize(24, 24);
    ShpTest->hide();
    // Puts back the colour that the position had when its editing began. The sample stays visible,
    // because before_ still holds that colour; a negative editing_ means there is nothing to
    // restore.
    connect(ShpTest, &QPushButton::pressed, this, [this] {
        if (editing_ < 0)
            return;
        s_.CardColour[editing_] = before_;
        paintSamples();
    });
    btnDefault = new QPushButton(QStringLiteral("Стандартный цвет"), this);
    btnDefault->setToolTip(QStringLiteral("Цвет по умолчанию"));
    connect(btnDefault, &QPushButton::clicked, this, [this] {
        if (editing_ < 0)
            return;
        s_.CardColour[editing_] = DefaultCardColour(editing_);
        ShpTest->hide();
        paintSamples();
    });
    row->addWidget(lblCol);
    row->addWidget(ShpTest);
    row->addStretch();
    row->addWidget(btnDefault);
    main->addLayout(row);

    auto* order = new QGroupBox(QStringLiteral(" Порядок карточек  "), this);
    auto* ol = new QGridLayout(order);
    ol->addWidget(new QLabel(QStringLiteral("Введите инициализирующее число"), order), 0, 0);
    Edit1 = new QLineEdit(order);
    Edit1->setMaxLength(9);
    // One sign or digit and up to 8 more digits: the largest value, 999999999, fits in 32 bits. A
    // lone sign also matches the pattern, so readSeed can still fail.
    Edit1->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9+-]?[0-9]{0,8}")), Edit1));
    // Any change but the dialog's own filling is a new number: an on-screen keyboard sets the
    // text through the accessibility interface, without the key presses that textEdited reports.
    connect(Edit1, &QLineEdit::textChanged, this, [this] {
        if (!filling_)
            seeded_ = false;
    });
    ol->addWidget(Edit1, 1, 0);
    btnTest = new QPushButton(QStringLiteral("Тест"), order);
    connect(btnTest, &QPushButton::clicked, this, [this] {
        qint32 seed = 0;
        // A non-zero number that was already used would draw the same orders again, so the user is
        // told instead. This applies to the first press too, since showing the dialog has made a
        // preview. With 0 the press goes on and draws new orders.
        if (seeded_ && readSeed(seed) && seed != 0) {
            ui::showMessage(this,
                            QStringLiteral("Порядок карточек останется тем же самым, пока Вы не "
                                           "поменяете инициализирующее число"),
                            ui::Icon::Warning);
            return;
        }
        Image1->show();
        PreviewCardOrder();
    });
    ol->addWidget(btnTest, 1, 1);
    Image1 = new QLabel(order);
    Image1->setFixedSize(190, 80);
    Image1->setStyleSheet(QStringLiteral("background-color: #808080;"));
    ol->addWidget(Image1, 0, 2, 2, 1);
    main->addWidget(order);

    chbox78 = new QCheckBox(QStringLiteral("Вводить 7 из 8 "), this);
    // Set before the signal is connected, so the initial state does not write to s_.
    chbox78->setChecked(s_.CardsToPick == 7);
    connect(chbox78, &QCheckBox::toggled, this, [this](bool on) { s_.CardsToPick = on ? 7 : 8; });
    chboxinstr = new QCheckBox(QStringLiteral("Показывать инструкцию"), this);
    chboxinstr->setChecked(true);
    chboxinstr->setEnabled(false);
    main->addWidget(chbox78);
    main->addWidget(chboxinstr);
    auto* buttons = new QHBoxLayout;
    auto* help = new QPushButton(QStringLiteral("Помощь"), this);
    connect(help, &QPushButton::clicked, this, [] {
        UnitC0mm0n::ShowHelpTopic(14, UnitC0mm0n::ProgramDir, 6);
        UnitC0mm0n::SetCurrentDir(UnitC0mm0n::ProgramDir);
    });
    Button1 = new QPushButton(QStringLiteral("Выход"), this);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addStretch();
    buttons->addWidget(help);
    buttons->addWidget(Button1);
    main->addLayout(buttons);
    paintSamples();
}

void TFormSColor::paintSamples()
{
    for (int i = 0; i < 9; ++i)
        fill(Pnl[i], s_.CardColour[i]);
}

void TFormSColor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The colours to return to if the user declines to save; taken at each show, so earlier
    // accepted changes count as the starting point.
    copy_ = s_.CardColour;
    // Marks the filling as the dialog's own, so that textChanged does not clear seeded_.
    filling_ = true;
    Edit1->setText(QString::number(s_.Seed));
    filling_ = false;
    PreviewCardOrder();
}

bool TFormSColor::readSeed(qint32& seed) const
{
    // An empty field counts as 0. On text that is not a number the caller's seed is left as it
    // was.
    const QString t = Edit1->text().trimmed();
    if (t.isEmpty()) {
        seed = 0;
        return true;
    }
    bool ok = false;
    const int v = t.toInt(&ok);
    if (ok)
        seed = v;
    return ok;
}

void TFormSColor::EditCardColour(int position)
{
    // Recorded before the chooser opens, because the restore and default buttons work on this
    // position afterwards.
    editing_ = position;
    before_ = s_.CardColour[position];
    fill(ShpTest, before_);
    ShpTest->show();
    lblCol->setText(position == 8 ? QStringLiteral("Цвет: Фон")
                                  : QStringLiteral("Цвет: %1").arg(position));
    const QColor c = chooser(text::fromBgr(before_));
    // A cancelled choice leaves the colour alone and hides the old sample, as there is nothing to
    // undo.
    if (!c.isValid()) {
        ShpTest->hide();
        return;
    }
    s_.CardColour[position] = TColor(text::toBgr(c));
    paintSamples();
}

void TFormSColor::PreviewCardOrder()
{
    qint32 seed = 0;
    if (!readSeed(seed)) {
        ui::showMessage(this, QStringLiteral("Неправильно введено инициализирующее число"));
        return;
    }
    // A non-zero number restarts the generator at each preview, so 5 gives the same pair of orders
    // every time. With 0 the clock starts it once, and later previews continue the sequence and
    // differ.
    if (seed != 0)
        random_.SeedRandom(seed, QTime());
    else if (!seeded_)
        random_.SeedRandom(0, QTime::currentTime());
    seeded_ = true;
    QPixmap pm(Image1->size());
    pm.fill(QColor(0x80, 0x80, 0x80));
    QPainter p(&pm);
    p.setPen(Qt::black);
    for (int r = 0; r < 2; ++r) {
        // Both rows come from one run of the generator; seeding between them would repeat the
        // first row for a fixed number.
        const CardOrder order = ShuffleCards(random_);
        for (int i = 0; i < 8; ++i) {
            // Filled from EditorPalette, not from s_, so edited card colours do not appear in this
            // picture.
            p.setBrush(text::fromBgr(EditorPalette[order[i]]));
            // Cards step by 20 pixels and rows by 33: the last card of the second row spans (154,
            // 43) to (170, 68), within the 190 by 80 image.
            p.drawRect(QRect(QPoint(14 + 20 * i, 10 + 33 * r), QPoint(30 + 20 * i, 35 + 33 * r)));
        }
    }
    Image1->setPixmap(pm);
}

void TFormSColor::keyPressEvent(QKeyEvent* e)
{
    // While the number field has the focus, digits are left to it; otherwise 0 to 7 edit a card
    // colour and 8 the background.
    if (!Edit1->hasFocus() && e->key() >= Qt::Key_0 && e->key() <= Qt::Key_8) {
        EditCardColour(e->key() - Qt::Key_0);
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFormSColor::done(int r)
{
    // Starts from the stored number, so unreadable text keeps the old one.
    qint32 seed = s_.Seed;
    if (readSeed(seed))
        s_.Seed = seed;
    // The question is asked just when a colour differs from the copy. Declining restores the
    // colours alone; the number and the count of cards to pick stay changed.
    if (s_.CardColour != copy_ &&
        ui::showMessage(this, QStringLiteral("Цвета карточек были изменены.  Сохранить изменения ?"),
                        ui::Icon::Question,
                        QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        s_.CardColour = copy_;
    QDialog::done(r);
}

}  // namespace varnel
