// Fuzz target: filter texts on a logbook. Every text is parsed; a refused one must be refused
// by every dataset with a short message, and an accepted one must select the same trips in
// every index order (the leading date, time, number, yes/no or text field, or none; the
// number and date orders narrow the scan by binary search) as a plain evaluation of each
// condition on every trip.

#include "data/DataSet.h"
#include "data/FilterExpression.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "data/StringPool.h"

#include <QDate>
#include <QTemporaryDir>
#include <QTime>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <set>
#include <vector>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<DataSet> plain; // file order, never filtered: the reference reads it
    std::vector<std::unique_ptr<DataSet>> ordered;
    int id = -1; // Poznamka, unique per trip
};

Fixture* fixture = nullptr;

[[noreturn]] void fail(const char* what, const QString& filter)
{
    std::fprintf(stderr, "%s\nfilter: %s\n", what, qPrintable(filter.left(300)));
    std::abort();
}

// A logbook of trips with every kind of value, nulls and near-equal texts included, made
// from a fixed sequence so that every run uses the same one.
void makeLogbook(const QString& path)
{
    DataSet tab(u"Tab"_s);
    tab.setFieldDefs(schema::trip());
    tab.setFileName(path);
    tab.createEmpty();
    const QStringList places{u"Praha"_s,          u"praha"_s, u"Praha - Brno"_s, u"Brno"_s,
                             u"Čáslav"_s,         u"Cheb"_s,  u"Hodonín"_s,      u"Chrudim"_s,
                             u"Ústí nad Labem"_s, u""_s,      u"Praha*"_s,       u"O'Brien"_s};
    std::uint32_t x = 12345;
    const auto next = [&x](std::uint32_t n) {
        x = x * 1103515245u + 12345u;
        return (x >> 8) % n;
    };
    tab.beginBulk();
    for (int i = 0; i < 60; ++i) {
        tab.append();
        tab.field(u"Poznamka").setAsString(QString::number(i));
        if (next(8) != 0)
            tab.field(u"Datum").setAsDate(QDate(1999, 1, 1).addDays(int(next(900))));
        if (next(6) != 0)
            tab.field(u"Odjezd").setAsTime(QTime(int(next(24)), int(next(60))));
        if (next(7) != 0)
            tab.field(u"Misto").setAsString(places[int(next(std::uint32_t(places.size())))]);
        if (next(5) != 0)
            tab.field(u"UjetoKm").setAsFloat((double(next(20000)) - 2000) / 10);
        if (next(5) != 0)
            tab.field(u"Sazba").setAsFloat(double(next(50)) / 10);
        if (next(4) != 0)
            tab.field(u"Soukrome").setAsBoolean(next(2) == 1);
        if (next(3) != 0)
            tab.field(u"Vozidlo").setAsString(next(2) ? u"1AB 2345"_s : u"2CD 6789"_s);
        tab.post();
    }
    tab.endBulk();
    tab.close();
}

bool compareWith(FilterExpression::Op op, int order)
{
    using Op = FilterExpression::Op;
    switch (op) {
    case Op::Equal:
        return order == 0;
    case Op::Less:
        return order < 0;
    case Op::Greater:
        return order > 0;
    case Op::GreaterOrEqual:
        return order >= 0;
    case Op::LessOrEqual:
        return order <= 0;
    }
    return false;
}

template <typename T> int order(T a, T b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// One condition on one value, written from the filter language's rules, apart from the
// store's own evaluation.
bool holds(const FilterExpression::Condition& c, const QVariant& value)
{
    const bool isText = c.type == FieldType::Text || c.type == FieldType::Memo;
    if (value.isNull()) {
        // A missing text reads as an empty one; any other missing value fails.
        if (!isText)
            return false;
        if (c.prefix)
            return c.text.isEmpty();
        return compareWith(c.op, c.text.isEmpty() ? 0 : -1);
    }
    switch (c.type) {
    case FieldType::Text:
    case FieldType::Memo: {
        const QString text = value.toString();
        if (c.prefix)
            return text.toStdString().compare(0, c.utf8.size(), c.utf8) == 0;
        if (c.op == FilterExpression::Op::Equal)
            return text.toStdString() == c.utf8;
        return compareWith(c.op, compareCzech(text, c.text));
    }
    case FieldType::Float:
        return compareWith(c.op, order(value.toDouble(), c.number));
    case FieldType::Integer:
        return compareWith(c.op, order(double(value.toLongLong()), c.number));
    case FieldType::Date:
        return compareWith(c.op, order(std::int64_t(value.toDate().toJulianDay()), c.whole));
    case FieldType::Time: {
        const QTime t = value.toTime();
        return compareWith(c.op, order(std::int64_t(t.hour() * 60 + t.minute()), c.whole));
    }
    case FieldType::Boolean:
        return compareWith(c.op, order(std::int64_t(value.toBool()), c.whole));
    }
    return false;
}

std::set<QString> selected(DataSet& ds)
{
    std::set<QString> ids;
    for (int row = 0; row < ds.recordCount(); ++row)
        ids.insert(ds.textAt(row, fixture->id));
    return ids;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fixture = new Fixture;
    const QString path = fixture->dir.filePath(u"kniha.trs"_s);
    makeLogbook(path);
    const auto open = [&](const QString& index) {
        auto ds = std::make_unique<DataSet>(u"Tab"_s);
        ds->setFieldDefs(schema::trip());
        ds->setReadOnly(true);
        ds->setFileName(path);
        ds->setIndexFieldNames(index);
        ds->open();
        return ds;
    };
    fixture->plain = open(QString());
    for (const QString& index : {u"Datum;Odjezd"_s, u"Odjezd"_s, u"UjetoKm"_s, u"Sazba;Datum"_s,
                                 u"Soukrome;UjetoKm"_s, u"Misto"_s, QString()}) {
        fixture->ordered.push_back(open(index));
        fixture->ordered.back()->setFiltered(true);
    }
    fixture->id = fixture->plain->fieldIndex(u"Poznamka");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString filter = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const FieldDefs& fields = fixture->plain->fieldDefs();

    FilterExpression parsed;
    try {
        parsed = FilterExpression::parse(filter, fields);
    } catch (const StoreError& error) {
        // The message quotes at most 100 characters of the filter and of what it names.
        if (error.text().size() > 500)
            fail("rejection message too long", filter);
        for (const auto& ds : fixture->ordered) {
            const QString before = ds->filter();
            try {
                ds->setFilter(filter);
                fail("a dataset accepted a refused filter", filter);
            } catch (const StoreError&) {
            }
            if (ds->filter() != before)
                fail("a refused filter changed the dataset", filter);
        }
        return 0;
    }

    std::set<QString> expected;
    DataSet& plain = *fixture->plain;
    for (int row = 0; row < plain.recordCount(); ++row) {
        bool all = true;
        for (const auto& c : parsed.conditions())
            all = all && holds(c, plain.valueAt(row, c.field));
        if (all)
            expected.insert(plain.textAt(row, fixture->id));
    }
    for (const auto& ds : fixture->ordered) {
        ds->setFilter(filter);
        if (selected(*ds) != expected)
            fail(qPrintable(u"index %1 selects other trips"_s.arg(ds->indexFieldNames())), filter);
    }
    return 0;
}
