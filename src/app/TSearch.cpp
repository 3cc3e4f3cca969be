#include "app/TSearch.h"

#include "app/DateBox.h"
#include "calc/CalculatorEdit.h"
#include "data/DataSet.h"
#include "document/CommandGuard.h"
#include "platform/CzFormat.h"
#include "platform/Prompts.h"
#include "widgets/Named.h"
#include "widgets/TextWidths.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// Each with an Alt letter of its own.
const QString captions[search::choiceCount] = {
    u"&Trasa"_s,  u"&Datum"_s,         u"Úč&el"_s,     u"S&oukromé jízdy"_s, u"S&azba"_s,
    u"&Jízdné"_s, u"Ostat&ní"_s,       u"&Poznámka"_s, u"&Celkem Kč"_s,      u"Jízdy s pří&věsem"_s,
    u"Řid&ič"_s,  u"Vozidlo (&SPZ)"_s,
};

} // namespace

QComboBox* TSearch::operatorList(const QString& name)
{
    // A choice only: a typed operator would go into the filter as it stands.
    auto* list = named<QComboBox>(name, this);
    list->addItems({u"="_s, u"<"_s, u">"_s, u">="_s, u"<="_s});
    list->setCurrentIndex(0);
    list->setMinimumContentsLength(3);
    connect(list, &QComboBox::currentTextChanged, this, &TSearch::updateFilterText);
    return list;
}

TSearch::TSearch(DataSet& tab, Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_tab(tab),
      m_prompts(prompts), Label6(named<QLabel>(u"Label6"_s, this)),
      Button1(named<QPushButton>(u"Button1"_s, u"OK"_s, this)),
      Button2(named<QPushButton>(u"Button2"_s, u"&Zpět"_s, this)),
      m_also(named<QPushButton>(u"also"_s, u"A zá&roveň -->"_s, this))
{
    setObjectName(u"TSearch"_s);
    setWindowTitle(u" Filtr / Vyhledávání"_s);
    setModal(true);

    auto* group = new QButtonGroup(this);
    for (int i = 0; i < search::choiceCount; ++i) {
        Choice& choice = m_choices[std::size_t(i)];
        choice.button = named<QRadioButton>(u"RB%1"_s.arg(i + 1), captions[i], this);
        group->addButton(choice.button);
        connect(choice.button, &QRadioButton::clicked, this, &TSearch::updateFilterText);
    }
    m_choices[0].button->setChecked(true);

    // The inputs of each choice, by the names of their controls.
    const auto textEdit = [this](int choice, const QString& name) {
        auto* edit = named<QLineEdit>(name, this);
        connect(edit, &QLineEdit::textChanged, this, &TSearch::updateFilterText);
        m_choices[std::size_t(choice)].text = edit;
    };
    textEdit(0, u"Edit1"_s);
    textEdit(2, u"Edit2"_s);
    textEdit(7, u"Edit3"_s);
    textEdit(10, u"Edit4"_s);
    textEdit(11, u"Edit5"_s);

    m_choices[1].op = operatorList(u"ComboBox1"_s);
    m_choices[1].date = named<DateBox>(u"DateEdit1"_s, this);
    connect(m_choices[1].date, &DateBox::textChanged, this, &TSearch::updateFilterText);

    const auto numberEdit = [this](int choice, const QString& list, const QString& name,
                                   const QString& pattern) {
        m_choices[std::size_t(choice)].op = operatorList(list);
        auto* edit = named<CalculatorEdit>(name, pattern, this);
        edit->setAlignment(Qt::AlignRight);
        edit->setValue(0.0);
        connect(edit, &QLineEdit::textChanged, this, &TSearch::updateFilterText);
        connect(edit, &CalculatorEdit::left, this, &TSearch::updateFilterText);
        m_choices[std::size_t(choice)].number = edit;
    };
    numberEdit(4, u"ComboBox2"_s, u"CurrencyEdit1"_s, u"0.000"_s);
    numberEdit(5, u"ComboBox3"_s, u"CurrencyEdit2"_s, u"0.00"_s);
    numberEdit(6, u"ComboBox4"_s, u"CurrencyEdit3"_s, u"0.00"_s);
    numberEdit(8, u"ComboBox5"_s, u"CurrencyEdit4"_s, u"0.00"_s);

    // A choice picked by its Alt letter or a click takes the user on to its value.
    for (const Choice& choice : m_choices) {
        QWidget* input = choice.text   ? static_cast<QWidget*>(choice.text)
                         : choice.date ? static_cast<QWidget*>(choice.date)
                                       : static_cast<QWidget*>(choice.number);
        if (input)
            connect(choice.button, &QRadioButton::clicked, input, [input] { input->setFocus(); });
    }

    auto* grid = new QGridLayout;
    for (int i = 0; i < search::choiceCount; ++i) {
        const Choice& choice = m_choices[std::size_t(i)];
        grid->addWidget(choice.button, i, 0);
        if (choice.op)
            grid->addWidget(choice.op, i, 1);
        if (choice.text) {
            grid->addWidget(choice.text, i, 1, 1, 2);
            // The text conditions select the trips that begin with the text.
            grid->addWidget(new QLabel(u"*"_s, this), i, 3);
        }
        if (choice.date)
            grid->addWidget(choice.date, i, 2);
        if (choice.number)
            grid->addWidget(choice.number, i, 2);
    }
    grid->setColumnStretch(2, 1);

    Label6->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Label6->setMinimumWidth(Label6->fontMetrics().averageCharWidth() * 40);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(u"Filtr:"_s, this));
    filterRow->addWidget(Label6, 1);

    m_also->setEnabled(false);
    Button1->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_also);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(filterRow);
    layout->addLayout(buttons);
    // The whole title shows beside the title bar's buttons.
    setMinimumWidth(std::max(titleBarWidth(*this), minimumSizeHint().width()));

    connect(Button1, &QPushButton::clicked, this, &TSearch::applyFilter);
    connect(Button2, &QPushButton::clicked, this, &TSearch::dropFilter);
    // Until the first change the current search filter is empty.
    m_filter.clear();
    Label6->clear();
}

QString TSearch::expression(int index) const
{
    const Choice& choice = m_choices[std::size_t(index)];
    const QString field = search::choices[index].field.toString();
    switch (search::choices[index].kind) {
    case search::Kind::Text:
        return search::textCondition(field, choice.text->text());
    case search::Kind::Date: {
        // Only a real date makes a condition; until then there is none to show.
        const std::optional<QDate> date = choice.date->date();
        return date ? search::dateCondition(choice.op->currentText(), *date) : QString();
    }
    case search::Kind::Number: {
        // What is typed counts at once, before the box takes it over.
        const std::optional<double> typed = fmt::parseNumber(choice.number->text());
        return search::numberCondition(field, choice.op->currentText(),
                                       typed ? *typed : choice.number->value());
    }
    case search::Kind::Flag:
        return search::flagCondition(field);
    }
    return {};
}

void TSearch::updateFilterText()
{
    for (int i = 0; i < search::choiceCount; ++i) {
        if (m_choices[std::size_t(i)].button->isChecked()) {
            m_filter = expression(i);
            break;
        }
    }
    Label6->setText(m_filter);
}

void TSearch::applyFilter()
{
    // A date condition needs a real date; the filter never sees a half typed one.
    for (const Choice& choice : m_choices) {
        if (choice.date && choice.button->isChecked() && !choice.date->takeDate(m_prompts))
            return;
    }
    try {
        m_tab.setFiltered(false);
        m_tab.setFilter(m_filter);
        m_tab.setFiltered(true);
    } catch (const std::exception&) {
        m_prompts.plainMessage(u"Chyba filtru!"_s);
        try {
            m_tab.setFiltered(false);
        } catch (const std::exception&) {
            // Already off: switching it on was what failed.
        }
        return;
    }
    accept();
}

void TSearch::dropFilter()
{
    // A trip being written that cannot be stored keeps the filter; the dialog closes anyway.
    runCommand(m_prompts, [this] { m_tab.setFiltered(false); });
    QDialog::reject();
}

void TSearch::reject()
{
    // Escape answers "Zpět".
    dropFilter();
}

} // namespace trasovnik
