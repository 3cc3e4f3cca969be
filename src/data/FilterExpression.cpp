/*
 * Parses a filter text into conditions and tests records against them. Parser reads the text once,
 * left to right: each condition is a field name, an operator and a constant, and conditions are
 * joined by AND. It resolves the name to a field position, turns the constant into the form that
 * field's type compares in, and throws StoreError at the first fault. matches runs the conditions
 * over a record's cells, stops at the first one that fails, and can remember text outcomes per
 * string id.
 */
#include "data/FilterExpression.h"

#include "data/StoreError.h"
#include "platform/CzFormat.h"

using namespace Qt::StringLiterals;

namespace trasovnik {

namespace {

// At most the first 100 characters of a text, so that a huge pasted filter gives a message
// that fits on the screen.
QString excerpt(QStringView text)
{
    constexpr qsizetype longest = 100;
    if (text.size() <= longest)
        return text.toString();
    // A cut right after a high surrogate would split a character's pair, so the cut moves one
    // back. A 150-char text whose 100th char begins a pair keeps 99 chars plus an ellipsis.
    const qsizetype cut = text[longest - 1].isHighSurrogate() ? longest - 1 : longest;
    return text.first(cut).toString() + u'\u2026';
}

bool isBlank(QChar c)
{
    return c.isSpace();
}

bool isOperatorChar(QChar c)
{
    return c == u'=' || c == u'<' || c == u'>' || c == u'!';
}

template <typename T> int compareValues(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Turns a comparison order into the truth of the operator: with order -1, Less and LessOrEqual
// hold and the rest fail.
bool outcome(FilterExpression::Op op, int order)
{
    switch (op) {
    case FilterExpression::Op::Equal:
        return order == 0;
    case FilterExpression::Op::Less:
        return order < 0;
    case FilterExpression::Op::Greater:
        return order > 0;
    case FilterExpression::Op::GreaterOrEqual:
        return order >= 0;
    case FilterExpression::Op::LessOrEqual:
        return order <= 0;
    }
    return false;
}

// Reads the filter text from left to right.
class Parser
{
public:
    Parser(const QString& text, const FieldDefs& fields) : m_text(text), m_fields(fields) {}

    // Every step looks at each character a bounded number of times, so the time to read a
    // filter grows with its length and no more.
    std::vector<FilterExpression::Condition> run()
    {
        std::vector<FilterExpression::Condition> result;
        skipBlanks();
        if (atEnd())
            return result;
        for (;;) {
            bool quoted = false;
            result.push_back(condition(quoted));
            const qsizetype before = m_pos;
            skipBlanks();
            if (atEnd())
                return result;
            // After a quoted constant, AND may follow with no blank between, as in "Vozidlo='1AB
            // 2345'AND Datum>=01.05.1999".
            if (m_pos == before && !quoted)
                reject(u"za hodnotou chybí mezera"_s, m_pos);
            const QStringView rest = QStringView(m_text).sliced(m_pos);
            // Only the upper-case word is accepted; "and" is rejected as unexpected text.
            if (!rest.startsWith(u"AND"))
                reject(u"nečekaný text \u201E%1\u201C"_s.arg(excerpt(rest)), m_pos);
            m_pos += 3;
            // AND must be followed by a blank, so "ANDMisto='x'" is rejected rather than read as a
            // field name.
            if (atEnd() || !isBlank(m_text[m_pos]))
                reject(u"za AND musí následovat mezera a další podmínka"_s, m_pos);
            skipBlanks();
            if (atEnd())
                reject(u"za AND chybí podmínka"_s, m_pos);
        }
    }

private:
    // The message quotes the beginning of the filter and says where the fault is (1-based).
    [[noreturn]] void reject(const QString& reason, qsizetype at) const
    {
        throw StoreError(u"Chybný filtr \u201E%1\u201C: %2 (na %3. znaku)."_s.arg(
            excerpt(m_text), reason, QString::number(at + 1)));
    }

    bool atEnd() const { return m_pos >= m_text.size(); }
    void skipBlanks()
    {
        while (!atEnd() && isBlank(m_text[m_pos]))
            ++m_pos;
    }

    FilterExpression::Condition condition(bool& quoted)
    {
        FilterExpression::Condition c;

        const qsizetype nameStart = m_pos;
        // The name runs to a blank, an operator character or an apostrophe, so "Datum>=01.05.1999"
        // splits into "Datum" and ">=".
        while (!atEnd() && !isBlank(m_text[m_pos]) && !isOperatorChar(m_text[m_pos]) &&
               m_text[m_pos] != u'\'')
            ++m_pos;
        const QString name = m_text.sliced(nameStart, m_pos - nameStart);
        if (name.isEmpty())
            reject(u"chybí název pole"_s, nameStart);
        c.field = findField(m_fields, name);
        if (c.field < 0)
            reject(u"neznámé pole \u201E%1\u201C"_s.arg(excerpt(name)), nameStart);
        c.type = m_fields[c.field].type;

        skipBlanks();
        const qsizetype opStart = m_pos;
        // The operator is the whole run of operator characters, so "==", "!=" and "=<" are
        // rejected as unknown rather than read in part.
        while (!atEnd() && isOperatorChar(m_text[m_pos]))
            ++m_pos;
        const QString op = m_text.sliced(opStart, m_pos - opStart);
        if (op == u"=")
            c.op = FilterExpression::Op::Equal;
        else if (op == u"<")
            c.op = FilterExpression::Op::Less;
        else if (op == u">")
            c.op = FilterExpression::Op::Greater;
        else if (op == u">=")
            c.op = FilterExpression::Op::GreaterOrEqual;
        else if (op == u"<=")
            c.op = FilterExpression::Op::LessOrEqual;
        else if (op.isEmpty())
            reject(u"za polem %1 chybí operátor"_s.arg(excerpt(name)), opStart);
        else
            reject(u"neznámý operátor \u201E%1\u201C"_s.arg(excerpt(op)), opStart);

        skipBlanks();
        QString constant;
        quoted = false;
        const qsizetype constantStart = m_pos;
        if (!atEnd() && m_text[m_pos] == u'\'') {
            // An apostrophe has no escape: the constant ends at the next one, so a quoted text
            // cannot contain it.
            const qsizetype close = m_text.indexOf(u'\'', m_pos + 1);
            if (close < 0)
                reject(u"text v apostrofech není ukončen"_s, constantStart);
            constant = m_text.sliced(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
            quoted = true;
        } else {
            const qsizetype start = m_pos;
            while (!atEnd() && !isBlank(m_text[m_pos]))
                ++m_pos;
            constant = m_text.sliced(start, m_pos - start);
            if (constant.isEmpty())
                reject(u"za operátorem chybí hodnota"_s, constantStart);
        }
        readConstant(c, constant, quoted, constantStart);
        return c;
    }

    void readConstant(FilterExpression::Condition& c, const QString& constant, bool quoted,
                      qsizetype at) const
    {
        const auto refuse = [&](const QString& reason) {
            reject(reason.arg(excerpt(constant)), at);
        };
        switch (c.type) {
        case FieldType::Text:
        case FieldType::Memo:
            if (!quoted)
                refuse(u"text \u201E%1\u201C musí být v apostrofech"_s);
            c.text = constant;
            // Only '=' turns a trailing '*' into a prefix test. "Misto='Praha*'" keeps "Praha" and
            // matches any text starting with it; with '<' the '*' stays part of the text.
            if (c.op == FilterExpression::Op::Equal && c.text.endsWith(u'*')) {
                c.prefix = true;
                c.text.chop(1);
            }
            // The UTF-8 copy lets equality and prefix tests run directly on the pool's stored
            // bytes.
            c.utf8 = c.text.toStdString();
            return;
        case FieldType::Date: {
            const auto date = fmt::parseDate(constant);
            if (!date)
                refuse(u"\u201E%1\u201C není platné datum"_s);
            // Dates become Julian day numbers, so they compare as integers with the cell's whole
            // value.
            c.whole = date->toJulianDay();
            return;
        }
        case FieldType::Time: {
            const auto time = fmt::parseTime(constant);
            if (!time)
                refuse(u"\u201E%1\u201C není platný čas"_s);
            // Times become minutes since midnight: 8:05 gives 8 * 60 + 5 = 485.
            c.whole = time->hour() * 60 + time->minute();
            return;
        }
        case FieldType::Float:
        case FieldType::Integer: {
            // A quoted constant is refused for a number field before any parsing, so UjetoKm='12'
            // fails.
            const auto number = quoted ? std::nullopt : fmt::parseNumber(constant);
            if (!number)
                refuse(u"\u201E%1\u201C není platné číslo"_s);
            c.number = *number;
            return;
        }
        case FieldType::Boolean:
            // Booleans take only unquoted true or false in any case, so "TRUE" sets 1.
            if (!quoted && constant.compare(u"true"_s, Qt::CaseInsensitive) == 0)
                c.whole = 1;
            else if (!quoted && constant.compare(u"false"_s, Qt::CaseInsensitive) == 0)
                c.whole = 0;
            else
                refuse(u"\u201E%1\u201C není true ani false"_s);
            return;
        }
    }

    const QString& m_text;
    const FieldDefs& m_fields;
    qsizetype m_pos = 0;
};

} // namespace

FilterExpression FilterExpression::parse(const QString& text, const FieldDefs& fields)
{
    FilterExpression expression;
    // An empty or all-blank text gives no conditions, and matches then holds for every record.
    expression.m_conditions = Parser(text, fields).run();
    return expression;
}

bool FilterExpression::holds(const Condition& c, const Cell& cell, const StringPool& pool)
{
    switch (c.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const std::string_view value = pool.utf8(StringPool::Id(cell.i));
        if (c.prefix)
            return value.starts_with(c.utf8);
        if (c.op == Op::Equal)
            return value == c.utf8;
        // Orderings other than equality go through the pool's compare, so they follow its order
        // and not the raw bytes.
        return outcome(c.op, pool.compare(StringPool::Id(cell.i), c.text));
    }
    case FieldType::Float:
        return outcome(c.op, compareValues(cell.f, c.number));
    case FieldType::Integer:
        // Integer cells are compared as doubles, because the parsed constant of either numeric
        // type is a double.
        return outcome(c.op, compareValues(double(cell.i), c.number));
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::Boolean:
        return outcome(c.op, compareValues(cell.i, c.whole));
    }
    return false;
}

bool FilterExpression::matches(RecordView record, NullMask nulls,
                               const std::vector<StringPool>& pools, TextOutcomes* outcomes) const
{
    for (std::size_t k = 0; k < m_conditions.size(); ++k) {
        const Condition& c = m_conditions[k];
        if (isNullIn(nulls, c.field)) {
            if (c.emptyHolds)
                continue;
            // A missing text reads as an empty one; any other missing value fails the test.
            if (c.type != FieldType::Text && c.type != FieldType::Memo)
                return false;
            // The missing text counts as "". A prefix test holds only for an empty prefix.
            // Otherwise the order is 0 against an empty constant and -1 against any other, so
            // "Misto<'Praha'" holds for a null field and "Misto='Praha'" fails.
            const bool ok = c.prefix ? c.utf8.empty() : outcome(c.op, c.text.isEmpty() ? 0 : -1);
            if (!ok)
                return false;
            continue;
        }
        const StringPool& pool = pools[std::size_t(c.field)];
        if (outcomes && (c.type == FieldType::Text || c.type == FieldType::Memo)) {
            std::vector<std::uint8_t>& known = (*outcomes)[k];
            const auto id = StringPool::Id(record[c.field].i);
            // This condition's outcome table grows to the pool's size the first time an id past
            // its end appears, with 0 for each new entry.
            if (known.size() <= id)
                known.resize(pool.size(), 0);
            std::uint8_t& decided = known[id];
            if (decided == 0)
                decided = holds(c, record[c.field], pool) ? 1 : 2;
            if (decided == 2)
                return false;
            continue;
        }
        if (!holds(c, record[c.field], pool))
            return false;
    }
    return true;
}

} // namespace trasovnik
