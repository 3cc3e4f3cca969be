#include "entry/TOptions.h"

#include "entry/TripDefaults.h"
#include "platform/Prompts.h"
#include "platform/Registry.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

constexpr auto section = Registry::Section::Nastaveni;

// Value names in the registry section "Nastavení".
const QString dnyName = u"dny"_s;
const QString nahradaNoWarningName = u"NahradaNoWarning"_s;
const QString noAddToUsedName = u"NoAddToUsed"_s;
const QString oznacSoukromeName = u"OznacSoukrome"_s;
const QString soukromeColorName = u"SoukromeColor"_s;
const QString spojitName = u"Spojit"_s;
const QString canIfFiremniName = u"CanIfFiremni"_s;
const QString stravneCheckName = u"StravneCheck"_s;
const QString gridFontName = u"GridFont"_s;
const QString mestaSepName = u"MestaSep"_s;

const QColor defaultPrivateColor(255, 128, 0);
constexpr int minRowHeight = 5;
constexpr int maxRowHeight = 40;
constexpr int minFontSize = 5;
constexpr int maxFontSize = 50;

// The route separators, in the order of their stored index.
const QStringList& separators()
{
    static const QStringList list{u"-"_s,      u"/"_s, u";"_s,      u","_s,      u">"_s, u"+"_s,
                                  u"\u2026"_s, u"*"_s, u"\u2022"_s, u"\u00BB"_s, u"|"_s};
    return list;
}

// A font the grid can use: a size outside 5 to 50 is brought to the nearest end, so that a
// choice keeps its family and style instead of being thrown away.
QFont withUsableSize(QFont font)
{
    if (font.pointSizeF() > 0.0)
        font.setPointSizeF(std::clamp(font.pointSizeF(), double(minFontSize), double(maxFontSize)));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::clamp(font.pixelSize(), minFontSize, maxFontSize));
    return font;
}

QCheckBox* checkBox(const QString& name, const QString& caption, QWidget* parent)
{
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(name);
    return box;
}

// A button that does not take Enter: Enter always means "OK" in this dialog.
QPushButton* sideButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

TOptions::TOptions(Registry& registry, Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_registry(registry), m_prompts(prompts), m_dny(new QSpinBox(this)),
      m_dnyWord(new QLabel(this)),
      m_nahradaNoWarning(checkBox(u"NahradaNoWarning"_s,
                                  u"Při výpočtu náhrady na 1 km neupzorňovat na chyby"_s, this)),
      m_noAddToUsed(checkBox(u"NoAddToUsed"_s,
                             u"Po zápisu trasy nepřidávat do seznamu častých jízd"_s, this)),
      m_oznacSoukrome(checkBox(u"OznacSoukrome"_s, u"Označovat soukromé jízdy"_s, this)),
      m_soukromeColor(sideButton(u"SoukromeColor"_s, {}, this)),
      m_spojit(
          checkBox(u"Spojit"_s, u"Po označení položky vyhledat v Trasovník stejné datum"_s, this)),
      m_canIfFiremni(checkBox(u"CanIfFiremni"_s,
                              u"Při použití firemního vozidla povolit editaci náhrad"_s, this)),
      m_stravneCheck(
          checkBox(u"StravneCheck"_s, u"Při výpočtu stravného neupozorňovat na chyby"_s, this)),
      m_sepCombo(new QComboBox(this)), m_rowHeight(new QSpinBox(this)),
      m_fontButton(sideButton(u"SpeedButton1"_s, u"Písmo"_s, this)),
      m_ok(new QPushButton(u"OK"_s, this)), m_gridFont(QGuiApplication::font())
{
    setObjectName(u"Options"_s);
    setWindowTitle(u" Editace položky "_s);
    setModal(true);

    m_dny->setObjectName(u"dny"_s);
    m_dny->setRange(0, 10);
    m_dnyWord->setObjectName(u"dnyWord"_s);
    m_dnyWord->setText(dayCountWord(0));
    auto* dnyCaption = new QLabel(u"Při přidání položky posunout datum o "_s, this);
    dnyCaption->setBuddy(m_dny);

    m_oznacSoukrome->setChecked(true);
    // The swatch is the button's face; the check box beside it says what it is for.
    m_soukromeColor->setIconSize(QSize(32, 12));
    m_soukromeColor->setAccessibleName(m_oznacSoukrome->text());
    setColor(defaultPrivateColor);

    m_sepCombo->setObjectName(u"SepCombo"_s);
    m_sepCombo->addItems(separators());
    m_sepCombo->setCurrentIndex(0);
    auto* sepCaption = new QLabel(u"Oddělovač měst :"_s, this);
    sepCaption->setBuddy(m_sepCombo);

    m_rowHeight->setObjectName(u"RowHeight"_s);
    m_rowHeight->setRange(minRowHeight, maxRowHeight);
    auto* rowCaption = new QLabel(u"Výška řádku"_s, this);
    rowCaption->setBuddy(m_rowHeight);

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
    layout->addLayout(sepRow);
    layout->addLayout(gridRow);
    layout->addSpacing(fontMetrics().height() / 2);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    load();

    connect(m_dny, &QSpinBox::valueChanged, m_dnyWord,
            [this](int days) { m_dnyWord->setText(dayCountWord(days)); });
    // The spin box holds only usable heights, so every change goes to the grid at once.
    connect(m_rowHeight, &QSpinBox::valueChanged, this, &TOptions::rowHeightChanged);
    connect(m_soukromeColor, &QPushButton::clicked, this, &TOptions::colorClicked);
    connect(m_fontButton, &QPushButton::clicked, this, &TOptions::fontClicked);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // OK, Enter, Esc and the window's close button all end in finished().
    connect(this, &QDialog::finished, this, &TOptions::finishedClosing);
}

void TOptions::load()
{
    m_dny->setValue(m_registry.readInt(section, dnyName, 0, 0, 10));
    m_dnyWord->setText(dayCountWord(m_dny->value()));
    const std::pair<QCheckBox*, const QString*> boxes[] = {
        {m_nahradaNoWarning, &nahradaNoWarningName}, {m_noAddToUsed, &noAddToUsedName},
        {m_oznacSoukrome, &oznacSoukromeName},       {m_spojit, &spojitName},
        {m_canIfFiremni, &canIfFiremniName},         {m_stravneCheck, &stravneCheckName},
    };
    for (const auto& [box, name] : boxes)
        box->setChecked(m_registry.readBool(section, *name, box->isChecked()));
    setColor(m_registry.readColor(section, soukromeColorName, defaultPrivateColor));

    // A stored index outside the list leaves no separator chosen; one that is not a number
    // at all counts as absent.
    const int index = m_registry.readInt(section, mestaSepName, 0);
    m_sepCombo->setCurrentIndex(index >= 0 && index < separators().size() ? index : -1);

    // An unreadable font reads as the application's, which is then not stored again.
    const QFont stored = m_registry.readFont(section, gridFontName, m_gridFont);
    m_fontStored = stored.toString() != m_gridFont.toString();
    m_gridFont = withUsableSize(stored);
}

void TOptions::save()
{
    m_registry.writeInt(section, dnyName, m_dny->value());
    m_registry.writeBool(section, nahradaNoWarningName, m_nahradaNoWarning->isChecked());
    m_registry.writeBool(section, noAddToUsedName, m_noAddToUsed->isChecked());
    m_registry.writeBool(section, oznacSoukromeName, m_oznacSoukrome->isChecked());
    m_registry.writeColor(section, soukromeColorName, m_color);
    m_registry.writeBool(section, spojitName, m_spojit->isChecked());
    m_registry.writeBool(section, canIfFiremniName, m_canIfFiremni->isChecked());
    m_registry.writeBool(section, stravneCheckName, m_stravneCheck->isChecked());
    // The application's font is not pinned: the grid follows it until the user picks one.
    if (m_fontStored)
        m_registry.writeFont(section, gridFontName, m_gridFont);
    else
        m_registry.remove(section, gridFontName);
    m_registry.writeInt(section, mestaSepName, m_sepCombo->currentIndex());
    // Written out now rather than at exit, so that a crash keeps the options. A file that
    // cannot be written keeps them for this run; there is nothing the user could do here.
    m_registry.sync();
}

int TOptions::dny() const
{
    return m_dny->value();
}

bool TOptions::NahradaNoWarning() const
{
    return m_nahradaNoWarning->isChecked();
}

bool TOptions::NoAddToUsed() const
{
    return m_noAddToUsed->isChecked();
}

bool TOptions::OznacSoukrome() const
{
    return m_oznacSoukrome->isChecked();
}

QColor TOptions::SoukromeColor() const
{
    return m_color;
}

bool TOptions::Spojit() const
{
    return m_spojit->isChecked();
}

bool TOptions::CanIfFiremni() const
{
    return m_canIfFiremni->isChecked();
}

bool TOptions::StravneCheck() const
{
    return m_stravneCheck->isChecked();
}

QString TOptions::separator() const
{
    const int index = m_sepCombo->currentIndex();
    return index >= 0 ? separators().at(index) : separators().first();
}

int TOptions::separatorIndex() const
{
    return m_sepCombo->currentIndex();
}

QFont TOptions::gridFont() const
{
    return m_gridFont;
}

void TOptions::setRowHeight(int height)
{
    // Shows the grid's own height; handing it back to the grid would be pointless.
    const QSignalBlocker blocker(m_rowHeight);
    m_rowHeight->setValue(height);
}

void TOptions::focusFontButton()
{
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
    m_focusFontOnShow = false;
}

void TOptions::setColor(const QColor& color)
{
    m_color = color;
    QPixmap swatch(m_soukromeColor->iconSize());
    swatch.fill(color);
    m_soukromeColor->setIcon(swatch);
}

void TOptions::setGridFont(const QFont& font)
{
    m_gridFont = withUsableSize(font);
    m_fontStored = true;
    emit gridFontChanged(m_gridFont);
}

void TOptions::colorClicked()
{
    if (const std::optional<QColor> color = m_prompts.chooseColor(m_color);
        color && color->isValid())
        setColor(*color);
}

void TOptions::fontClicked()
{
    if (const std::optional<QFont> font = m_prompts.chooseFont(m_gridFont))
        setGridFont(*font);
}

void TOptions::finishedClosing()
{
    save();
    emit closed();
}

} // namespace trasovnik
