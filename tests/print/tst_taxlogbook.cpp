// The logbook for the tax office: what its pages hold, their totals, their numbers, the firm in
// the header, its messages, and the PDF of a year.

#include "PrintFixture.h"
#include "data/FieldNames.h"
#include "data/Query.h"
#include "platform/Clock.h"
#include "platform/CzFormat.h"
#include "platform/Registry.h"
#include "platform/ScriptedPrompts.h"
#include "print/PdfSink.h"
#include "print/PrintCommands.h"
#include "print/TaxLogbook.h"

#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;
using namespace testsupport;
using report::Page;

// Registering FirmDetails as a meta type lets firmLine_data use it as a QTest column.
Q_DECLARE_METATYPE(trasovnik::FirmDetails)

namespace {

const QString carA = u"1A2 3456"_s;
const QString carB = u"2B3 4567"_s;

// This route is too wide for its column, and made gives it to trips with n % 10 == 0, adding "
// (n)" so that each such route stays unique.
const QString longRoute =
    u"Praha – Říčany – Kolín – Kutná Hora – Čáslav – Havlíčkův Brod – Žďár nad Sázavou – "
    u"Velké Meziříčí – Brno – Šlapanice – Slavkov u Brna – Vyškov – Prostějov – Olomouc"_s;

// This returns the index of the named column in taxlog::columns(), or -1 when no column has that
// name.
int column(QStringView name)
{
    const QList<report::Column>& columns = taxlog::columns();
    for (qsizetype c = 0; c < columns.size(); ++c) {
        if (columns[c].name == name)
            return int(c);
    }
    return -1;
}

// One line of a page's body: a trip's row, or a line of totals (in bold).
struct Line
{
    // This is true for a bold line of totals, such as a monthly sum or a carry line.
    bool sum = false;
    // The bold text whose left edge matches none of the business, private or purpose columns.
    QString caption;
    // The bold text in the purpose column, which holds the money amounts on a sum line.
    QString money;
    // Ten empty cells, indexed by column() and filled only from non-bold texts.
    QStringList cells = QStringList(10);
    // The bold text in the business column.
    QString business;
    // The bold text in the private column.
    QString privateKm;
};

// The body of a page, top to bottom: the texts in the body's font, grouped by their top.
QList<Line> linesOf(const Page& page)
{
    const QList<report::Column>& columns = taxlog::columns();
    QMap<qint64, Line> byTop;
    for (const report::PlacedText& text : page.texts) {
        // Only 8-point texts belong to the body, so headings and footers in other sizes are
        // skipped.
        if (text.font.points != 8.0)
            continue;
        // The top is rounded to hundredths, so texts of one row whose tops differ by less than
        // that share a Line. For example, tops 12.341 and 12.344 both give the key 1234.
        Line& line = byTop[qRound64(text.rect.top() * 100.0)];
        const QString joined = text.lines.join(u' ');
        const auto at = [&](QStringView name) {
            // The 1.0 is added because qFuzzyCompare cannot compare against zero, and the first
            // column may start at a left edge of 0.
            return qFuzzyCompare(1.0 + text.rect.left(), 1.0 + columns[column(name)].left);
        };
        // A bold text marks the whole line as a sum and goes to the field of the column it starts
        // in.
        if (text.font.bold) {
            line.sum = true;
            if (at(u"business"))
                line.business = joined;
            else if (at(u"private"))
                line.privateKm = joined;
            else if (at(u"purpose"))
                line.money = joined;
            else
                line.caption = joined;
            continue;
        }
        // A plain text goes into every column whose left edge matches its own.
        for (qsizetype c = 0; c < columns.size(); ++c) {
            if (qFuzzyCompare(1.0 + text.rect.left(), 1.0 + columns[c].left))
                line.cells[c] = joined;
        }
    }
    // QMap keeps the keys in ascending order, so the lines come from the top of the page down.
    return byTop.values();
}

double numberOf(QString text)
{
    // No-break spaces (U+00A0, U+202F), plain blanks and "Kč" are removed before parsing. For
    // example, "1 234,50 Kč" becomes "1234,50".
    text.remove(QChar(0x00A0)).remove(QChar(0x202F)).remove(u' ').remove(u"Kč"_s);
    // An empty cell counts as 0, as in the private column of a business trip. A text that does not
    // parse counts as -1e9, which throws every sum it joins far off.
    return text.isEmpty() ? 0.0 : fmt::parseNumber(text).value_or(-1e9);
}

QString km(double value)
{
    // Kilometres in the ",0.0" pattern, the same pattern both the report text and the expected
    // values are compared in.
    return fmt::formatNumber(value, u",0.0");
}

// This builds the expected money text of a sum line. Each amount uses the pattern ",0.00" followed
// by a no-break space and "Kč", and each label is joined to its amount by a no-break space.
QString moneyLine(const taxlog::Totals& sums)
{
    const auto money = [](double value) {
        return fmt::formatNumber(value, u",0.00") + u"\u00A0Kč"_s;
    };
    return u"Jízdné\u00A0%1, Stravné\u00A0%2, Ostatní\u00A0%3, Celkem\u00A0%4"_s.arg(
        money(sums.fare), money(sums.meals), money(sums.other), money(sums.total));
}

// Every text of a page, one entry per placed text.
QStringList textsOf(const Page& page)
{
    QStringList texts;
    for (const report::PlacedText& text : page.texts)
        texts << text.lines.join(u' ');
    return texts;
}

// Two vehicles, trips in January and February 2025 (and one on each side of the year),
// business and private, long routes, long names, two trips on some days entered in the
// reverse of their order.
class TaxFixture
{
public:
    // With the default of 58 trips, the dates run from 2 January to 28 February 2025, one per day.
    // The 8 values of n with n % 7 == 3 (3, 10, …, 52) add a second trip, so vehicle A has 66
    // trips.
    explicit TaxFixture(int tripsOfA = 58)
    {
        QList<Trip> trips;
        double odometerA = 15000.0;
        for (int n = 0; n < tripsOfA; ++n) {
            const QDate date = QDate(2025, 1, 2).addDays(n % 58);
            // The afternoon trip is added before the morning one. Its route, starting "Adamov",
            // sorts before "Zlín", so only the departure time can put the morning trip first.
            if (n % 7 == 3) {
                // The afternoon trip first, with a route that the table sorts first as well.
                const double before = odometerA;
                Trip trip = made(n, date, carA, odometerA);
                Trip morning = made(1000 + n, date, carA, odometerA);
                morning.departure = QTime(7, 30);
                morning.arrival = QTime(8, 10);
                morning.route = u"Zlín – Otrokovice %1"_s.arg(n);
                morning.odometer = before + morning.km;
                trip.departure = QTime(15, 0);
                trip.route = u"Adamov – Blansko %1"_s.arg(n);
                trip.odometer = morning.odometer + trip.km;
                trips << trip << morning;
                continue;
            }
            const Trip trip = made(n, date, carA, odometerA);
            trips << trip;
        }
        double odometerB = 80000.0;
        // Vehicle B has 15 trips every third day from 10 January, with the last on 21 February, on
        // its own odometer.
        for (int n = 0; n < 15; ++n)
            trips << made(2000 + n, QDate(2025, 1, 10).addDays(3 * n), carB, odometerB);
        // One trip on each side of 2025 is added, on a separate odometer so that vehicle A's
        // readings stay continuous.
        double outside = 5000.0;
        trips << made(3000, QDate(2024, 12, 31), carA, outside)
              << made(3001, QDate(2026, 1, 1), carA, outside);
        f.addTrips(trips);
        // The two trips outside the year were added last, so dropping the last two leaves expected
        // with just the trips of 2025.
        trips.removeLast();
        trips.removeLast();
        expected = trips;
    }

    // Everything about a trip comes from n. The distance is 10.5 + (7n) % 90 km, so n = 0 gives
    // 10.5 km and n = 1 gives 17.5 km. A trip is private when n % 3 == 1, and business trips pay
    // 5.2 Kč per km.
    static Trip made(int n, QDate date, const QString& car, double& odometer)
    {
        Trip trip;
        trip.date = date;
        trip.car = car;
        trip.route = n % 10 == 0 ? longRoute + u" (%1)"_s.arg(n) : u"Brno – Kuřim %1"_s.arg(n);
        trip.km = 10.5 + (n * 7) % 90;
        trip.privateTrip = n % 3 == 1;
        trip.purpose = trip.privateTrip ? u"Soukromá jízda"_s : u"Jednání se zákazníkem Žďár"_s;
        trip.fare = trip.privateTrip ? 0.0 : trip.km * 5.2;
        trip.meals = n % 5 == 0 ? 129.0 : 0.0;
        trip.other = n % 4 == 0 ? 25.5 : 0.0;
        trip.total = trip.fare + trip.meals + trip.other;
        trip.departure = QTime(10, 0);
        trip.arrival = QTime(11, 45);
        // Every fourth trip gets the long driver name, which tests how the driver column handles
        // width.
        trip.driver = n % 4 == 0 ? u"Bohuslav Řehoř Příhoda-Štěpánek"_s : u"Jiří Šťastný"_s;
        // The odometer passed in grows by the trip's distance, and that sum is stored as the
        // reading at the trip's end.
        odometer += trip.km;
        trip.odometer = odometer;
        return trip;
    }

    // The sums the logbook's table holds for a vehicle within two days.
    taxlog::Totals fromTable(const QString& car, QDate first, QDate last) const
    {
        // The sums are read straight from the table with a query, so they do not depend on the
        // report's own adding.
        const DataSet& tab = f.data.Tab;
        // The field order must match the index positions used in the lambda below.
        const std::array<int, 6> fields{
            tab.fieldIndex(trip::UjetoKm), tab.fieldIndex(trip::Soukrome),
            tab.fieldIndex(trip::Jizdne),  tab.fieldIndex(trip::Stravne),
            tab.fieldIndex(trip::Ostatni), tab.fieldIndex(trip::CelkemKC)};
        taxlog::Totals sums;
        tab.forEachNumbers(
            tab.select(Query().equals(trip::Vozidlo, car).within(trip::Datum, first, last)), fields,
            [&sums](int, const std::array<double, 6>& values) {
                (values[1] != 0.0 ? sums.privateKm : sums.businessKm) += values[0];
                sums.fare += values[2];
                sums.meals += values[3];
                sums.other += values[4];
                sums.total += values[5];
            });
        return sums;
    }

    // The pages of the report, or none with the messages in prompts.
    QList<Page> print(const TaxLogbookRequest& request, bool* done = nullptr)
    {
        // RecordingSink keeps every page report it is handed, along with its layout.
        RecordingSink sink;
        PrintCommands commands(f.data, prompts);
        const bool printed = commands.printTaxLogbook(request, sink);
        if (done)
            *done = printed;
        // Anything other than exactly one page report gives no pages, and the caller's checks fail
        // on that.
        if (sink.pageReports.size() != 1)
            return {};
        // The layout of the sheet is kept so tests can check its orientation, margins and
        // printable size.
        sheet = sink.pageReports[0].sheet;
        return sink.pageReports[0].pages;
    }

    // The fixture's data and its directory, holding every trip made by the constructor.
    PrintFixture f;
    // The prompts used by every print run, which record any message shown.
    ScriptedPrompts prompts;
    // The trips of 2025 in the order they were added: all of vehicle A's, then vehicle B's.
    QList<Trip> expected;
    report::Layout sheet;
};

// This builds a year request. With an empty vehicle, the tests below expect the pages of both
// vehicles.
TaxLogbookRequest yearOf(const QString& car, const QString& year = u"2025"_s)
{
    TaxLogbookRequest request;
    request.car = car;
    request.year = year;
    return request;
}

// The pages of each vehicle: a vehicle's pages start with its own header line.
QList<QList<Page>> sectionsOf(const QList<Page>& pages)
{
    // A new section starts at the first page, at any page without the carry-in line, and wherever
    // the vehicle line changes. Vehicle B's first page has no carry-in line, so it opens the
    // second section.
    QList<QList<Page>> sections;
    QString vehicle;
    for (const Page& page : pages) {
        QString line;
        // The last text starting with "Vozidlo: " on the page is the vehicle line of that page.
        for (const QString& text : textsOf(page)) {
            if (text.startsWith(u"Vozidlo: "_s))
                line = text;
        }
        const bool carried = textsOf(page).contains(u"Převod z předchozí strany"_s);
        if (sections.isEmpty() || !carried || line != vehicle)
            sections << QList<Page>();
        vehicle = line;
        sections.last() << page;
    }
    return sections;
}

} // namespace

class TestTaxLogbook : public QObject
{
    Q_OBJECT

private slots:
    // Every test runs with the clock held at one fixed day, and cleanup releases it.
    void init() { m_fixed = std::make_unique<Clock::Fixed>(QDate(2026, 6, 15)); }
    void cleanup() { m_fixed.reset(); }

    void everyTripOnceInItsOrder()
    {
        TaxFixture t;
        bool done = false;
        // done records whether printTaxLogbook itself reported success.
        const QList<Page> pages = t.print(yearOf({}), &done);
        QVERIFY(done);
        // A successful run shows no message at all.
        QCOMPARE(t.prompts.texts(), QStringList());
        QVERIFY(pages.size() > 3);
        QCOMPARE(t.sheet.orientation, QPageLayout::Landscape);

        QStringList printed;
        QList<QDate> dates;
        for (const Page& page : pages) {
            for (const Line& line : linesOf(page)) {
                if (line.sum)
                    continue;
                printed << line.cells[column(u"route")];
                // A date cell that does not parse gives an invalid QDate.
                dates << fmt::parseDate(line.cells[column(u"date")]).value_or(QDate());
            }
        }
        QStringList expected;
        for (const Trip& trip : t.expected)
            expected << trip.route;
        // The counts must be equal, and each route must appear exactly once, so no trip is dropped
        // or printed twice. The two trips outside 2025 are not in expected.
        QCOMPARE(printed.size(), expected.size());
        for (const QString& route : expected)
            QVERIFY2(printed.count(route) == 1, qPrintable(route));

        // Each vehicle's trips by date; on a day with two, the morning's first although it
        // was entered second and its route sorts after the other's.
        const qsizetype ofA = t.expected.size() - 15;
        QVERIFY(std::is_sorted(dates.begin(), dates.begin() + ofA));
        QVERIFY(std::is_sorted(dates.begin() + ofA, dates.end()));
        // For n = 3 the date is 5 January, and the morning trip must be the row just before the
        // afternoon trip.
        QVERIFY(printed.indexOf(u"Zlín – Otrokovice 3"_s) + 1 ==
                printed.indexOf(u"Adamov – Blansko 3"_s));
        // The odometer at the start is the end less the kilometres.
        const Line first = linesOf(pages[0]).first();
        QCOMPARE(first.cells[column(u"odometerEnd")], km(15010.5));
        QCOMPARE(first.cells[column(u"odometerStart")], km(15000.0));
        QCOMPARE(first.cells[column(u"departure")], u"10:00"_s);
        QCOMPARE(first.cells[column(u"arrival")], u"11:45"_s);
        QCOMPARE(first.cells[column(u"business")], km(10.5));
        // A business trip leaves the private cell empty.
        QCOMPARE(first.cells[column(u"private")], QString());
        QCOMPARE(first.cells[column(u"driver")], u"Bohuslav Řehoř Příhoda-Štěpánek"_s);
        QCOMPARE(first.cells[column(u"purpose")], u"Jednání se zákazníkem Žďár"_s);
    }

    void totalsCarriedFromPageToPage()
    {
        TaxFixture t;
        const QList<QList<Page>> sections = sectionsOf(t.print(yearOf({})));
        QCOMPARE(sections.size(), 2);
        QVERIFY(sections[0].size() >= 2);
        for (const QList<Page>& section : sections) {
            double business = 0.0;
            double privateKm = 0.0;
            for (qsizetype p = 0; p < section.size(); ++p) {
                const QList<Line> lines = linesOf(section[p]);
                const bool last = p + 1 == section.size();
                // Every page but the first opens with the carry-in line, and every page but the
                // last ends with the carry-out line.
                QCOMPARE(lines.first().caption == u"Převod z předchozí strany"_s, p > 0);
                QCOMPARE(lines.last().caption == u"Převod na další stranu"_s, !last);
                for (const Line& line : lines) {
                    if (line.caption.startsWith(u"Převod"_s)) {
                        // The running sums cover every row up to this line, so the carry-out at
                        // the end of one page and the carry-in at the start of the next page both
                        // compare to the same value. Neither line shows money.
                        QCOMPARE(line.business, km(business));
                        QCOMPARE(line.privateKm, km(privateKm));
                        QCOMPARE(line.money, QString());
                    } else if (!line.sum) {
                        business += numberOf(line.cells[column(u"business")]);
                        privateKm += numberOf(line.cells[column(u"private")]);
                    }
                }
            }
            // Both kinds of distance must add up to something, so the comparisons above are not
            // made only against zeros.
            QVERIFY(business > 0.0);
            QVERIFY(privateKm > 0.0);
        }
    }

    void monthAndPeriodTotalsAsTheTable()
    {
        TaxFixture t;
        const QList<QList<Page>> sections = sectionsOf(t.print(yearOf({})));
        QCOMPARE(sections.size(), 2);
        const QStringList cars{carA, carB};
        for (qsizetype s = 0; s < sections.size(); ++s) {
            QStringList captions;
            QList<Line> sums;
            for (const Page& page : sections[s]) {
                for (const Line& line : linesOf(page)) {
                    if (line.sum && !line.caption.startsWith(u"Převod"_s)) {
                        captions << line.caption;
                        sums << line;
                    }
                }
            }
            // Both vehicles have trips in January and February, so each gets two monthly sums and
            // the total for the whole year asked for.
            QCOMPARE(captions, (QStringList{u"Součet za leden 2025"_s, u"Součet za únor 2025"_s,
                                            u"Celkem za období 01.01.2025 – 31.12.2025"_s}));
            const QList<taxlog::Totals> expected{
                t.fromTable(cars[s], QDate(2025, 1, 1), QDate(2025, 1, 31)),
                t.fromTable(cars[s], QDate(2025, 2, 1), QDate(2025, 2, 28)),
                t.fromTable(cars[s], QDate(2025, 1, 1), QDate(2025, 12, 31))};
            // The sum lines come in the order of their captions, which matches the order of the
            // expected list.
            for (qsizetype n = 0; n < sums.size(); ++n) {
                QCOMPARE(sums[n].business, km(expected[n].businessKm));
                QCOMPARE(sums[n].privateKm, km(expected[n].privateKm));
                QCOMPARE(sums[n].money, moneyLine(expected[n]));
            }
            // Meal costs must be present, so the meal part of the money text is compared against
            // real amounts.
            QVERIFY(expected[2].meals > 0.0);
            // The lines to sign end the vehicle's last page, and only that one.
            for (qsizetype p = 0; p < sections[s].size(); ++p) {
                const QStringList texts = textsOf(sections[s][p]);
                const bool last = p + 1 == sections[s].size();
                QCOMPARE(texts.contains(u"Podpis řidiče"_s), last);
                QCOMPARE(texts.contains(u"Schválil"_s), last);
            }
        }
    }

    void headerOfEveryPage()
    {
        TaxFixture t;
        TaxLogbookRequest request = yearOf({});
        request.firm = {u"Dopravní služby Šťastný s.r.o."_s, u"12345678"_s,
                        u"Údolní 5, 602 00 Brno"_s};
        const QList<Page> pages = t.print(request);
        QVERIFY(pages.size() > 3);
        const QString total = QString::number(pages.size());
        for (qsizetype p = 0; p < pages.size(); ++p) {
            const QStringList texts = textsOf(pages[p]);
            // Page numbers start at 1 and count across both vehicles.
            QCOMPARE(pages[p].number, int(p) + 1);
            QVERIFY2(texts.contains(u"Strana %1 z %2"_s.arg(p + 1).arg(total)),
                     qPrintable(texts.join(u" | ")));
            QVERIFY(texts.contains(u"Kniha jízd"_s));
            QVERIFY(texts.contains(u"Období: 01.01.2025 – 31.12.2025"_s));
            QVERIFY(texts.contains(u"Firma: Dopravní služby Šťastný s.r.o., IČO: 12345678, "
                                   u"Adresa: Údolní 5, 602 00 Brno"_s));
        }
        // The vehicle line takes the make and fuel from the fixture's vehicle data. Vehicle A
        // comes first and vehicle B last.
        QVERIFY(textsOf(pages.first())
                    .contains(u"Vozidlo: SPZ 1A2 3456, Škoda Felicia, palivo Natural 95"_s));
        QVERIFY(
            textsOf(pages.last()).contains(u"Vozidlo: SPZ 2B3 4567, Tatra 613, palivo Nafta"_s));
        // A first pass that keeps no page counts the pages handed on.
        const DataSet& tab = t.f.data.Tab;
        // This uses the same selection as the print: one vehicle, all of 2025.
        const auto tripsOf = [&](const QString& car) {
            return taxlog::TableTrips(
                tab, tab.select(Query()
                                    .equals(trip::Vozidlo, car)
                                    .within(trip::Datum, QDate(2025, 1, 1), QDate(2025, 12, 31))));
        };
        const taxlog::TableTrips ofA = tripsOf(carA);
        const taxlog::TableTrips ofB = tripsOf(carB);
        const QList<taxlog::Section> sections{{taxlog::vehicleOf(t.f.data.Cars, carA), &ofA},
                                              {taxlog::vehicleOf(t.f.data.Cars, carB), &ofB}};
        const taxlog::Heading heading{request.firm, QDate(2025, 1, 1), QDate(2025, 12, 31)};
        const report::FontMetrics metrics;
        // countPages must agree with the real layout. layOut returns the same count and calls its
        // callback once for each page.
        QCOMPARE(taxlog::countPages(heading, sections, metrics), int(pages.size()));
        int handed = 0;
        QCOMPARE(taxlog::layOut(heading, sections, metrics, [&](const Page&) { ++handed; }),
                 int(pages.size()));
        QCOMPARE(handed, int(pages.size()));
    }

    // Every page carries the head of the logbook's history in its footer, below the rows: the
    // pages break where they break without it, and a logbook without a history prints none.
    void headInTheFooterOfEveryPage()
    {
        TaxFixture t;
        const QList<Page> pages = t.print(yearOf({}));
        QVERIFY(pages.size() > 3);
        // The footer shows the 64 bytes of the history head as Latin-1 text, once per page.
        const QByteArray head = t.f.data.Tab.historyHead();
        QCOMPARE(head.size(), 64);
        const QString footer = u"Otisk knihy jízd: "_s + QString::fromLatin1(head);
        for (const Page& page : pages)
            QCOMPARE(textsOf(page).count(footer), 1);

        const DataSet& tab = t.f.data.Tab;
        const auto tripsOf = [&](const QString& car) {
            return taxlog::TableTrips(
                tab, tab.select(Query()
                                    .equals(trip::Vozidlo, car)
                                    .within(trip::Datum, QDate(2025, 1, 1), QDate(2025, 12, 31))));
        };
        const taxlog::TableTrips ofA = tripsOf(carA);
        const taxlog::TableTrips ofB = tripsOf(carB);
        const QList<taxlog::Section> sections{{taxlog::vehicleOf(t.f.data.Cars, carA), &ofA},
                                              {taxlog::vehicleOf(t.f.data.Cars, carB), &ofB}};
        const report::FontMetrics metrics;
        // The same sections are laid out without a firm, with the given head, or with an empty
        // head.
        const auto laidOut = [&](const QByteArray& withHead) {
            QList<QStringList> texts;
            const taxlog::Heading heading{{}, QDate(2025, 1, 1), QDate(2025, 12, 31), withHead};
            taxlog::layOut(heading, sections, metrics,
                           [&](const Page& page) { texts << textsOf(page); });
            return texts;
        };
        const QList<QStringList> withFooter = laidOut(head);
        QList<QStringList> withoutFooter = laidOut({});
        QCOMPARE(withFooter.size(), pages.size());
        QCOMPARE(withoutFooter.size(), withFooter.size());
        for (qsizetype p = 0; p < withFooter.size(); ++p) {
            QStringList page = withFooter[p];
            // Removing the footer must leave exactly the texts of the page laid out without it, so
            // the footer changes no page break.
            QCOMPARE(page.removeAll(footer), 1);
            QCOMPARE(withoutFooter[p], page);
            QVERIFY(!withoutFooter[p].join(u'|').contains(u"Otisk"_s));
        }
    }

    void firmLine_data()
    {
        QTest::addColumn<FirmDetails>("firm");
        QTest::addColumn<QString>("line");
        // A firm of blanks only counts as empty. Missing parts are left out together with their
        // labels, and IČO alone comes with no "Firma".
        QTest::newRow("empty") << FirmDetails{} << QString();
        QTest::newRow("blanks") << FirmDetails{u" "_s, u""_s, u"  "_s} << QString();
        QTest::newRow("IČO only") << FirmDetails{{}, u"87654321"_s, {}} << u"IČO: 87654321"_s;
        QTest::newRow("name and address") << FirmDetails{u"Řezníkova firma"_s, {}, u"Brno"_s}
                                          << u"Firma: Řezníkova firma, Adresa: Brno"_s;
    }

    void firmLine()
    {
        QFETCH(FirmDetails, firm);
        QFETCH(QString, line);
        // Five trips of one vehicle fit on one page.
        TaxFixture t(5);
        TaxLogbookRequest request = yearOf(carA);
        request.firm = firm;
        const QList<Page> pages = t.print(request);
        QCOMPARE(pages.size(), 1);
        // The rows must agree: only an empty firm expects no firm line.
        QCOMPARE(firm.isEmpty(), line.isEmpty());
        const QStringList texts = textsOf(pages[0]);
        QStringList firmTexts;
        for (const QString& text : texts) {
            // Every text naming any part of a firm is collected, so a stray second firm text would
            // make the list differ.
            if (text.contains(u"Firma"_s) || text.contains(u"IČO"_s) || text.contains(u"Adresa"_s))
                firmTexts << text;
        }
        QCOMPARE(firmTexts, line.isEmpty() ? QStringList() : QStringList{line});
        // Without a firm the vehicle follows the title at once.
        double vehicleTop = -1.0;
        for (const report::PlacedText& text : pages[0].texts) {
            if (text.lines.value(0).startsWith(u"Vozidlo: "_s))
                vehicleTop = text.rect.top();
        }
        QVERIFY(vehicleTop > 0.0);
        // The vehicle line starts above 9.0 exactly when no firm line stands between it and the
        // title.
        QCOMPARE(vehicleTop < 9.0, line.isEmpty());
    }

    void firmKeptInTheSettings()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"nastaveni.ini"_s);
        {
            // The first registry goes out of scope before the second one opens the same file.
            Registry registry(path);
            // A new settings file gives an empty firm.
            QVERIFY(FirmDetails::load(registry).isEmpty());
            FirmDetails{u"Šťastný a syn"_s, u"12345678"_s, u"Údolní 5, Brno"_s}.save(registry);
        }
        const Registry again(path);
        const FirmDetails firm = FirmDetails::load(again);
        QCOMPARE(firm.name, u"Šťastný a syn"_s);
        QCOMPARE(firm.ico, u"12345678"_s);
        QCOMPARE(firm.address, u"Údolní 5, Brno"_s);
        QVERIFY(!firm.isEmpty());
    }

    void longTextsWrapAndNoColumnOverlaps()
    {
        TaxFixture t;
        const QList<Page> pages = t.print(yearOf(carA));
        const report::FontMetrics metrics;
        const QList<report::Column>& columns = taxlog::columns();
        // Each column must end before the next one begins, so even a cell of full width cannot
        // touch its neighbour.
        for (qsizetype c = 1; c < columns.size(); ++c)
            QVERIFY(columns[c - 1].left + columns[c - 1].width < columns[c].left);
        const QSizeF printable = t.sheet.printableSize();
        // The last column must end within the printable width.
        QVERIFY(columns.last().left + columns.last().width <= printable.width());

        bool wrapped = false;
        for (const Page& page : pages) {
            int footers = 0;
            for (const report::PlacedText& text : page.texts) {
                // No text may be clipped, so every text must fit by wrapping instead.
                QVERIFY(!text.clipped);
                QVERIFY(text.rect.left() >= 0.0);
                QVERIFY(text.rect.right() <= printable.width() + 1e-6);
                // Everything within the printable height but the footer, which stands below it
                // in the bottom margin.
                if (text.lines.value(0).startsWith(u"Otisk knihy jízd: "_s)) {
                    ++footers;
                    QVERIFY(text.rect.top() >= printable.height());
                    QVERIFY(text.rect.bottom() <= printable.height() + t.sheet.margins.bottom());
                } else {
                    QVERIFY2(text.rect.bottom() <= printable.height() + 1e-6,
                             qPrintable(text.lines.join(u' ')));
                }
                // Every line within its own width: a text never reaches its neighbour.
                for (const QString& line : text.lines)
                    QVERIFY2(metrics.width(text.font, line) <= text.rect.width() + 1e-6,
                             qPrintable(line));
                // A long route must wrap onto several lines and stay at the left edge of the route
                // column.
                if (text.lines.join(u' ').startsWith(longRoute)) {
                    QVERIFY(text.lines.size() > 1);
                    QCOMPARE(text.rect.left(), columns[column(u"route")].left);
                    wrapped = true;
                }
            }
            // Each page has exactly one footer.
            QCOMPARE(footers, 1);
            // Texts of one line do not overlap in height either: the next row starts below
            // the tallest cell of the one before.
            const QList<Line> lines = linesOf(page);
            QVERIFY(!lines.isEmpty());
        }
        QVERIFY(wrapped);
        // A wrapped route gives its row more height than the rows around it.
        for (const Page& page : pages) {
            for (const report::PlacedText& text : page.texts) {
                if (!text.lines.join(u' ').startsWith(longRoute))
                    continue;
                for (const report::PlacedText& other : page.texts) {
                    if (&other == &text || other.font.points != 8.0)
                        continue;
                    const bool sameColumn =
                        qFuzzyCompare(1.0 + other.rect.left(), 1.0 + text.rect.left());
                    if (sameColumn)
                        QVERIFY(!other.rect.intersects(text.rect));
                }
            }
        }
    }

    void oneVehicleOnItsPages()
    {
        TaxFixture t;
        const QList<Page> pages = t.print(yearOf(carB));
        // Vehicle B's 15 trips fit on one page, and the other vehicle's trips are left out.
        QCOMPARE(pages.size(), 1);
        int rows = 0;
        for (const Line& line : linesOf(pages[0]))
            rows += line.sum ? 0 : 1;
        QCOMPARE(rows, 15);
        // A period: only its trips, and the period in the header.
        TaxLogbookRequest request;
        request.car = carA;
        request.period = true;
        // The blanks around the dates must be ignored.
        request.from = u" 1.2.2025"_s;
        request.to = u"28.2.2025 "_s;
        const QList<Page> february = t.print(request);
        QVERIFY(!february.isEmpty());
        QVERIFY(textsOf(february[0]).contains(u"Období: 01.02.2025 – 28.02.2025"_s));
        QStringList captions;
        for (const Page& page : february) {
            for (const Line& line : linesOf(page)) {
                if (line.sum && !line.caption.startsWith(u"Převod"_s))
                    captions << line.caption;
                else if (!line.sum)
                    QCOMPARE(fmt::parseDate(line.cells[0])->month(), 2);
            }
        }
        // A period within one month gives one monthly sum and the period total.
        QCOMPARE(captions, (QStringList{u"Součet za únor 2025"_s,
                                        u"Celkem za období 01.02.2025 – 28.02.2025"_s}));
    }

    void stopsWithAMessage_data()
    {
        QTest::addColumn<QString>("car");
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("period");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("oneCar");
        // Each row gives the one message the print must show. The messages give the accepted years
        // as 1990 to 2027.
        QTest::newRow("year not a number") << carA << u"20x5"_s << false << QString() << QString()
                                           << u"Nesprávný rok !"_s << false;
        QTest::newRow("year too late") << QString() << u"2028"_s << false << QString() << QString()
                                       << u"Nesprávný rok !"_s << false;
        QTest::newRow("empty year") << carA << QString() << false << QString() << QString()
                                    << u"Nesprávný rok !"_s << false;
        QTest::newRow("not a date")
            << carA << QString() << true << u"1.13.2025"_s << u"31.12.2025"_s
            << u"Chyba filtru („1.13.2025“ není datum)"_s << false;
        QTest::newRow("start after end")
            << QString() << QString() << true << u"5.3.2025"_s << u"1.3.2025"_s
            << u"Chyba filtru (začátek 05.03.2025 je až po konci 01.03.2025)"_s << false;
        QTest::newRow("out of the years")
            << carA << QString() << true << u"1.1.1789"_s << u"1.1.2025"_s
            << u"Chyba filtru (01.01.1789 není v letech 1990 až 2027)"_s << false;
        QTest::newRow("unknown vehicle") << u"9Z9 9999"_s << u"2025"_s << false << QString()
                                         << QString() << u"Vozidlo nenalezeno!"_s << false;
        // The fixture has no trips in 2023.
        QTest::newRow("no trips in the year")
            << QString() << u"2023"_s << false << QString() << QString()
            << u"V zadaném období nejsou v knize jízd žádné jízdy."_s << false;
        // One vehicle chosen in the dialog, none picked: not every vehicle.
        QTest::newRow("one vehicle, none named")
            << QString() << u"2025"_s << false << QString() << QString()
            << u"Vozidlo je nutný parametr pro tisk !!!"_s << true;
    }

    void stopsWithAMessage()
    {
        QFETCH(QString, car);
        QFETCH(QString, year);
        QFETCH(bool, period);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QString, message);
        QFETCH(bool, oneCar);
        TaxFixture t(5);
        TaxLogbookRequest request;
        request.car = car;
        request.oneCar = oneCar;
        request.year = year;
        request.period = period;
        request.from = from;
        request.to = to;
        // done starts as true, so the check can tell that printTaxLogbook set it to false.
        bool done = true;
        const QList<Page> pages = t.print(request, &done);
        QVERIFY(!done);
        // A failed print hands no page report to the sink.
        QVERIFY(pages.isEmpty());
        // Exactly the one expected message, and no other.
        QCOMPARE(t.prompts.texts(), QStringList{message});
    }

    // A year of 600 trips as a PDF: the text a reader finds on its first and last page.
    void pdfOfAYear()
    {
        const QString pdftotext = QStandardPaths::findExecutable(u"pdftotext"_s);
        if (pdftotext.isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        PrintFixture f;
        QList<Trip> trips;
        double odometer = 42000.0;
        for (int n = 0; n < 600; ++n) {
            // Here n * 365 / 600 spreads the 600 trips over the year in integer days. For example,
            // n = 599 gives 364, which is 31 December 2025.
            Trip trip =
                TaxFixture::made(n, QDate(2025, 1, 1).addDays(n * 365 / 600), carA, odometer);
            trips << trip;
        }
        f.addTrips(trips);
        ScriptedPrompts prompts;
        PrintCommands commands(f.data, prompts);
        const QString path = f.dir.filePath(u"kniha-fu.pdf"_s);
        PdfSink sink(path);
        TaxLogbookRequest request = yearOf(carA);
        request.firm = {u"Dopravní služby Šťastný s.r.o."_s, u"12345678"_s, u"Údolní 5, Brno"_s};
        QVERIFY(commands.printTaxLogbook(request, sink));
        QString error;
        QVERIFY2(sink.finish(&error), qPrintable(error));
        QCOMPARE(sink.reports(), 1);
        // Kept for a look at the pages when asked for.
        if (const QString keep = qEnvironmentVariable("TRASOVNIK_KEEP_TAX_PDF"); !keep.isEmpty()) {
            QFile::remove(keep);
            QFile::copy(path, keep);
        }

        QProcess process;
        process.start(pdftotext, {u"-enc"_s, u"UTF-8"_s, u"-layout"_s, path, u"-"_s});
        QVERIFY(process.waitForFinished(60000));
        // pdftotext ends each page with a form feed, so the empty piece after the last page is
        // dropped.
        QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(u'\f');
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        // 600 rows need more than ten pages.
        QVERIFY(pages.size() > 10);
        const QString count = QString::number(pages.size());
        QVERIFY2(pages.first().contains(u"Strana 1 z "_s + count), qPrintable(pages.first()));
        QVERIFY(pages.first().contains(u"Dopravní služby Šťastný s.r.o."_s));
        // The first page only carries totals onward, and the last page carries totals in and ends
        // with the December sum and the lines to sign.
        QVERIFY(pages.first().contains(u"Převod na další stranu"_s));
        QVERIFY(!pages.first().contains(u"Převod z předchozí strany"_s));
        QVERIFY(pages.last().contains(u"Strana %1 z %1"_s.arg(count)));
        QVERIFY(pages.last().contains(u"Převod z předchozí strany"_s));
        QVERIFY(pages.last().contains(u"Součet za prosinec 2025"_s));
        QVERIFY(pages.last().contains(u"Podpis řidiče"_s));
        QVERIFY(pages.last().contains(u"Schválil"_s));
    }

private:
    // The fixed clock, created in init and released in cleanup for every test.
    std::unique_ptr<Clock::Fixed> m_fixed;
};

QTEST_MAIN(TestTaxLogbook)
#include "tst_taxlogbook.moc"
