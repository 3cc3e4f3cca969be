/*
 * Builds the options dialog over the application's shared Options value and keeps the two in step.
 * showOptions copies the options and the backup settings into the controls once; after that, each
 * control's signal writes its own option straight back. The backup folder and the number of days
 * are not part of Options: they are read from the registry through backups::configFrom and written
 * with settings calls only when the dialog finishes. Every way of closing runs finishedClosing,
 * which saves the backup settings, saves the options and then emits closed. Row height and grid
 * font leave through signals as soon as they change; setRowHeight and focusFontButton let the
 * caller prepare the dialog before it opens.
 */
#include "entry/TOptions.h"

#include "data/Backups.h"
#include "entry/TripDefaults.h"
#include "platform/Options.h"
#include "platform/Prompts.h"
#include "platform/Settings.h"
#include "widgets/Named.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Not a default button: Enter in the boxes means "OK"; Enter on the button itself presses it,
// as on every focused button of the application.
QPushButton* sideButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = named<QPushButton>(name, caption, parent);
    // A QPushButton in a dialog is auto-default unless told otherwise, and would then become the
    // default while it has the focus; switching that off keeps OK as the only default.
    button->setAutoDefault(false);
    return button;
}

} // namespace

TOptions::TOptions(Options& options, Registry& registry, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_options(options), m_registry(registry), m_prompts(prompts),
      m_dny(new QSpinBox(this)), m_dnyWord(new QLabel(this)),
      m_nahradaNoWarning(named<QCheckBox>(
          u"NahradaNoWarning"_s, u"Při výpočtu náhrady na 1 km neupzorňovat na chyby"_s, this)),
      m_noAddToUsed(named<QCheckBox>(
          u"NoAddToUsed"_s, u"Po zápisu trasy nepřidávat do seznamu častých jízd"_s, this)),
      m_oznacSoukrome(named<QCheckBox>(u"OznacSoukrome"_s, u"Označovat soukromé jízdy"_s, this)),
      m_soukromeColor(sideButton(u"SoukromeColor"_s, {}, this)),
      m_spojit(named<QCheckBox>(u"Spojit"_s,
                                u"Po označení položky vyhledat v Trasovník stejné datum"_s, this)),
      m_canIfFiremni(named<QCheckBox>(
          u"CanIfFiremni"_s, u"Při použití firemního vozidla povolit editaci náhrad"_s, this)),
      m_stravneCheck(named<QCheckBox>(u"StravneCheck"_s,
                                      u"Při výpočtu stravného neupozorňovat na chyby"_s, this)),
      m_reopenLast(named<QCheckBox>(
          u"ReopenLast"_s, u"Při spuštění otevřít naposledy otevřenou knihu jízd"_s, this)),
      m_sepCombo(new QComboBox(this)), m_rowHeight(new QSpinBox(this)),
      m_fontButton(sideButton(u"SpeedButton1"_s, u"Písmo"_s, this)),
      m_backupFolder(named<QLineEdit>(u"ZalohySlozka"_s, this)),
      m_backupBrowse(sideButton(u"ZalohyProchazet"_s, u"Procházet..."_s, this)),
      m_backupDays(named<QSpinBox>(u"ZalohyDny"_s, this)), m_ok(new QPushButton(u"OK"_s, this))
{
    setObjectName(u"Options"_s);
    setWindowTitle(u" Editace položky "_s);
    setModal(true);

    m_dny->setObjectName(u"dny"_s);
    // The shift of the date on adding an item runs from 0 to 10 days.
    m_dny->setRange(0, 10);
    m_dnyWord->setObjectName(u"dnyWord"_s);
    // Matches the spin box's starting value of 0 until showOptions sets the real count.
    m_dnyWord->setText(dayCountWord(0));
    auto* dnyCaption = new QLabel(u"Při přidání položky posunout datum o "_s, this);
    dnyCaption->setBuddy(m_dny);

    // The swatch is the button's face; the check box beside it says what it is for.
    m_soukromeColor->setIconSize(QSize(32, 12));
    // The button has an empty caption, so the check box's text gives it a name for accessibility
    // tools.
    m_soukromeColor->setAccessibleName(m_oznacSoukrome->text());

    m_sepCombo->setObjectName(u"SepCombo"_s);
    // The combo's index is what is stored, as separatorIndex, so the item order of
    // Options::separators() must stay as it is.
    m_sepCombo->addItems(Options::separators());
    auto* sepCaption = new QLabel(u"Oddělovač měst :"_s, this);
    sepCaption->setBuddy(m_sepCombo);

    m_rowHeight->setObjectName(u"RowHeight"_s);
    const SettingKey& rowHeight = settings::key(Setting::GridRowsHeight);
    // The range comes from the setting's own limits, so the spin box cannot hold a height the
    // setting would refuse.
    m_rowHeight->setRange(rowHeight.min, rowHeight.max);
    auto* rowCaption = new QLabel(u"Výška řádku"_s, this);
    rowCaption->setBuddy(m_rowHeight);

    // The day's copies of the files: where they go and how many days are kept.
    auto* backups = named<QGroupBox>(u"Zalohy"_s, u"Zálohy"_s, this);
    // About forty average characters wide, enough for a typical path.
    m_backupFolder->setMinimumWidth(fontMetrics().averageCharWidth() * 40);
    auto* folderCaption = new QLabel(u"Složka"_s, backups);
    folderCaption->setBuddy(m_backupFolder);
    const SettingKey& backupDays = settings::key(Setting::ZalohyDny);
    m_backupDays->setRange(backupDays.min, backupDays.max);
    auto* daysCaption = new QLabel(u"Uchovávat dní"_s, backups);
    daysCaption->setBuddy(m_backupDays);
    auto* backupGrid = new QGridLayout(backups);
    backupGrid->addWidget(folderCaption, 0, 0);
    backupGrid->addWidget(m_backupFolder, 0, 1);
    backupGrid->addWidget(m_backupBrowse, 0, 2);
    backupGrid->addWidget(daysCaption, 1, 0);
    // Left-aligned so that the days box keeps its own width instead of stretching across the
    // folder's column.
    backupGrid->addWidget(m_backupDays, 1, 1, Qt::AlignLeft);
    backupGrid->setColumnStretch(1, 1);

    m_ok->setObjectName(u"OKButton"_s);
    m_ok->setDefault(true);

    auto* dnyRow = new QHBoxLayout;
    dnyRow->addWidget(dnyCaption);
    dnyRow->addWidget(m_dny);
    dnyRow->addWidget(m_dnyWord);
    dnyRow->addStretch();

    auto* privateRow = new QHBoxLayout;
    privateRow->addWidget(m_oznacSoukrome);
    privateRow->addWidget(m_soukromeColor);
    privateRow->addStretch();

    auto* sepRow = new QHBoxLayout;
    sepRow->addWidget(sepCaption);
    sepRow->addWidget(m_sepCombo);
    sepRow->addStretch();

    auto* gridRow = new QHBoxLayout;
    gridRow->addWidget(rowCaption);
    gridRow->addWidget(m_rowHeight);
    gridRow->addSpacing(fontMetrics().averageCharWidth() * 2);
    gridRow->addWidget(m_fontButton);
    gridRow->addStretch();

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(dnyRow);
    layout->addWidget(m_nahradaNoWarning);
    layout->addWidget(m_noAddToUsed);
    layout->addLayout(privateRow);
    layout->addWidget(m_spojit);
    layout->addWidget(m_canIfFiremni);
    layout->addWidget(m_stravneCheck);
    layout->addWidget(m_reopenLast);
    layout->addLayout(sepRow);
    layout->addLayout(gridRow);
    layout->addWidget(backups);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addLayout(buttons);
    // The dialog takes exactly the size its layout needs and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Runs before any signal is connected, so filling the controls writes nothing back into the
    // options.
    showOptions();

    // Every control writes its option at once: the dialog is the options' only editor.
    connect(m_dny, &QSpinBox::valueChanged, this, [this](int days) {
        // The word beside the box follows the count, for example the word for 1 day differs from
        // the word for 5 days.
        m_options.dny = days;
        m_dnyWord->setText(dayCountWord(days));
    });
    // Pairs each check box with the Options member it edits; one loop then connects them all.
    const std::pair<QCheckBox*, bool Options::*> boxes[] = {
        {m_nahradaNoWarning, &Options::NahradaNoWarning},
        {m_noAddToUsed, &Options::NoAddToUsed},
        {m_oznacSoukrome, &Options::OznacSoukrome},
        {m_spojit, &Options::Spojit},
        {m_canIfFiremni, &Options::CanIfFiremni},
        {m_stravneCheck, &Options::StravneNoWarning},
        {m_reopenLast, &Options::ReopenLast},
    };
    // The init-capture copies the member pointer into each lambda, since the array is local and
    // dies with the constructor.
    for (const auto& [box, option] : boxes)
        connect(box, &QCheckBox::toggled, this,
                [this, option = option](bool checked) { m_options.*option = checked; });
    connect(m_sepCombo, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_options.separatorIndex = index; });
    // The spin box holds only usable heights, so every change goes to the grid at once.
    connect(m_rowHeight, &QSpinBox::valueChanged, this, &TOptions::rowHeightChanged);
    connect(m_soukromeColor, &QPushButton::clicked, this, &TOptions::colorClicked);
    connect(m_fontButton, &QPushButton::clicked, this, &TOptions::fontClicked);
    connect(m_backupBrowse, &QPushButton::clicked, this, &TOptions::browseBackupFolder);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // OK, Enter, Esc and the window's close button all end in finished().
    connect(this, &QDialog::finished, this, &TOptions::finishedClosing);
}

void TOptions::showOptions()
{
    m_dny->setValue(m_options.dny);
    // Set here as well, because valueChanged is not connected yet, and it would not fire anyway
    // when the value is already 0.
    m_dnyWord->setText(dayCountWord(m_options.dny));
    m_nahradaNoWarning->setChecked(m_options.NahradaNoWarning);
    m_noAddToUsed->setChecked(m_options.NoAddToUsed);
    m_oznacSoukrome->setChecked(m_options.OznacSoukrome);
    m_spojit->setChecked(m_options.Spojit);
    m_canIfFiremni->setChecked(m_options.CanIfFiremni);
    m_stravneCheck->setChecked(m_options.StravneNoWarning);
    m_reopenLast->setChecked(m_options.ReopenLast);
    // The saved index chooses the separator, in the order of Options::separators().
    m_sepCombo->setCurrentIndex(m_options.separatorIndex);
    showColor();
    const backups::Config backup = backups::configFrom(m_registry);
    // The folder is kept with forward slashes and shown with the platform's separators;
    // saveBackupSettings turns it back.
    m_backupFolder->setText(QDir::toNativeSeparators(backup.folder));
    m_backupDays->setValue(backup.days);
}

void TOptions::setRowHeight(int height)
{
    // Shows the grid's own height; handing it back to the grid would be pointless.
    const QSignalBlocker blocker(m_rowHeight);
    // The blocker keeps this setValue from emitting rowHeightChanged.
    m_rowHeight->setValue(height);
}

void TOptions::focusFontButton()
{
    // showEvent reads this flag and clears it, so the next ordinary opening focuses the day count
    // again.
    m_focusFontOnShow = true;
    exec();
}

void TOptions::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (event->spontaneous())
        return; // shown again by the window system, not opened
    if (m_focusFontOnShow)
        m_fontButton->setFocus();
    else
        m_dny->setFocus();
    // Cleared after every opening, whichever control took the focus.
    m_focusFontOnShow = false;
}

void TOptions::showColor()
{
    // The swatch is as large as the icon size set in the constructor, 32 by 12 pixels.
    QPixmap swatch(m_soukromeColor->iconSize());
    swatch.fill(m_options.SoukromeColor);
    m_soukromeColor->setIcon(swatch);
}

void TOptions::colorClicked()
{
    // Nothing changes when the prompt gives no colour or an invalid one.
    if (const std::optional<QColor> color = m_prompts.chooseColor(m_options.SoukromeColor);
        color && color->isValid()) {
        m_options.SoukromeColor = *color;
        showColor();
    }
}

void TOptions::fontClicked()
{
    if (const std::optional<QFont> font = m_prompts.chooseFont(m_options.gridFont)) {
        // The signal carries the font as chooseGridFont stored it in the options, not the font as
        // the prompt returned it.
        m_options.chooseGridFont(*font);
        emit gridFontChanged(m_options.gridFont);
    }
}

void TOptions::browseBackupFolder()
{
    // Prompts has no folder chooser; the platform's own dialog is asked directly.
    const QString folder = QFileDialog::getExistingDirectory(
        this, u"Složka záloh"_s, QDir::fromNativeSeparators(m_backupFolder->text().trimmed()));
    // An empty result means the chooser was cancelled; the box keeps its text.
    if (!folder.isEmpty())
        m_backupFolder->setText(QDir::toNativeSeparators(folder));
}

void TOptions::saveBackupSettings()
{
    // The default folder is not pinned: it follows the user's data folder ($XDG_DATA_HOME).
    const QString folder = QDir::fromNativeSeparators(m_backupFolder->text().trimmed());
    // Trailing slashes and "." parts do not count, for example "a/b/" matches "a/b", so picking
    // the default folder also removes the key and the copies keep following the default.
    if (folder.isEmpty() || QDir::cleanPath(folder) == QDir::cleanPath(backups::defaultFolder()))
        settings::remove(m_registry, Setting::ZalohySlozka);
    else
        settings::write(m_registry, Setting::ZalohySlozka, folder);
    // The number of days is always written, even when it equals the setting's default.
    settings::write(m_registry, Setting::ZalohyDny, m_backupDays->value());
}

void TOptions::finishedClosing()
{
    // Before the options, whose save writes the settings file out.
    saveBackupSettings();
    m_options.save(m_registry);
    // Emitted only after both saves, so whatever reacts to it already sees the saved settings.
    emit closed();
}

} // namespace trasovnik
