// The trip record and the logbook commands of the data layer.

#include "data/DataSet.h"
#include "data/LogbookFile.h"
#include "data/LogbookTotals.h"
#include "data/Schemas.h"
#include "data/StoreError.h"
#include "data/TripRecord.h"
#include "support/TestSupport.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

// Each slot makes its own DataSet on a new file in m_dir through newLogbook. Files from earlier
// slots stay in the directory, so every slot uses its own file name.
class TestLogbook : public QObject
{
    Q_OBJECT

private:
    // One temporary directory for the whole test object, removed when the object is destroyed.
    QTemporaryDir m_dir;

    QString newLogbook(DataSet& tab, const QString& name)
    {
        const QString path = m_dir.filePath(name);
        // The callback answers the overwrite question, and returning true lets an existing file be
        // replaced. A failure is only warned about, so the slot's next checks are what report it.
        const auto outcome = logbook::create(tab, path, [](const QString&) { return true; });
        if (outcome.kind != LogbookOutcome::Kind::Done)
            qWarning("%s", qPrintable(outcome.message));
        return path;
    }

private slots:
    void tripFieldsInFileOrder()
    {
        const FieldDefs defs = schema::trip();
        QStringList names;
        for (const FieldDef& def : defs)
            names << def.name;
        // Field order of the trip schema. Index 3 is Misto (250), 4 Ucel (30), 11 Poznamka (120),
        // 14 PrivesCZ (5), and 15 and 16 are Ridic and Vozidlo (50 each). Sazba at index 7 shows
        // three decimals.
        QCOMPARE(names, (QStringList{u"Datum"_s, u"Odjezd"_s, u"Prijezd"_s, u"Misto"_s, u"Ucel"_s,
                                     u"Soukrome"_s, u"UjetoKm"_s, u"Sazba"_s, u"Jizdne"_s,
                                     u"Stravne"_s, u"Ostatni"_s, u"Poznamka"_s, u"CelkemKC"_s,
                                     u"Prives"_s, u"PrivesCZ"_s, u"Ridic"_s, u"Vozidlo"_s,
                                     u"Tachometr"_s, u"StravneActive"_s}));
        QCOMPARE(defs[3].size, 250);
        QCOMPARE(defs[4].size, 30);
        QCOMPARE(defs[11].size, 120);
        QCOMPARE(defs[14].size, 5);
        QCOMPARE(defs[15].size, 50);
        QCOMPARE(defs[16].size, 50);
        QCOMPARE(defs[0].type, FieldType::Date);
        QCOMPARE(defs[1].type, FieldType::Time);
        QCOMPARE(defs[5].type, FieldType::Boolean);
        QCOMPARE(defs[7].displayFormat, u",0.000"_s);
        QCOMPARE(defs[1].editMask, u"99:09;1; "_s);
        QCOMPARE(defs[0].editMask, u"!99/99/00;1; "_s);
    }

    void newTripStartsWithItsDefaults()
    {
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        newLogbook(tab, u"defaults.trs"_s);
        tab.append();
        // Appending sets Soukrome to false and Tachometr to 0 at once. Prives, UjetoKm and Datum
        // stay null until they are set.
        QCOMPARE(tab.field(u"Soukrome").isNull(), false);
        QCOMPARE(tab.field(u"Soukrome").asBoolean(), false);
        QCOMPARE(tab.field(u"Tachometr").isNull(), false);
        QCOMPARE(tab.field(u"Tachometr").asFloat(), 0.0);
        QVERIFY(tab.field(u"Prives").isNull());
        QVERIFY(tab.field(u"UjetoKm").isNull());
        QVERIFY(tab.field(u"Datum").isNull());
    }

    void beforePostFillsBooleans()
    {
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        newLogbook(tab, u"beforepost.trs"_s);
        tab.append();
        // Soukrome is cleared before post, yet after post it is false again, Prives is false and
        // PrivesCZ reads Ne. Posting fills these booleans when they are null.
        tab.field(u"Soukrome").clear();
        tab.field(u"Misto").setAsString(u"Praha"_s);
        tab.post();
        QCOMPARE(tab.field(u"Prives").isNull(), false);
        QCOMPARE(tab.field(u"Prives").asBoolean(), false);
        QCOMPARE(tab.field(u"PrivesCZ").asString(), u"Ne"_s);
        QCOMPARE(tab.field(u"Soukrome").asBoolean(), false);
        QCOMPARE(tab.field(u"Soukrome").isNull(), false);
    }

    void privesKeepsItsCzechText_data()
    {
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("expected");
        // PrivesCZ follows Prives as Ano or Ne. With controls disabled, the reaction leaves it
        // empty.
        QTest::newRow("yes") << false << true << u"Ano"_s;
        QTest::newRow("no") << false << false << u"Ne"_s;
        QTest::newRow("controls disabled") << true << true << u""_s;
    }

    void privesKeepsItsCzechText()
    {
        QFETCH(bool, disabled);
        QFETCH(bool, value);
        QFETCH(QString, expected);
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        // The data tag, with blanks turned into underscores, names the file, so each row gets a
        // new file.
        newLogbook(
            tab,
            u"prives%1.trs"_s.arg(QString::fromUtf8(QTest::currentDataTag())).replace(u' ', u'_'));
        tab.append();
        if (disabled)
            tab.disableControls();
        tab.field(u"Prives").setAsBoolean(value);
        QCOMPARE(tab.field(u"PrivesCZ").asString(), expected);
        if (disabled)
            tab.enableControls();
    }

    void privesReactionOnlyWhileEditing()
    {
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        newLogbook(tab, u"browse.trs"_s);
        tab.append();
        tab.field(u"Prives").setAsBoolean(true);
        tab.post();
        QCOMPARE(tab.field(u"PrivesCZ").asString(), u"Ano"_s);
        // In browse state the reaction does nothing (and so cannot fail).
        trip::TabPrivesChange(tab);
        QCOMPARE(tab.state(), DataSet::State::Browse);
        QCOMPARE(tab.field(u"PrivesCZ").asString(), u"Ano"_s);
    }

    void totalsOfTheView()
    {
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        newLogbook(tab, u"soucty.trs"_s);

        // An empty logbook sums to zeros in their Czech forms.
        auto totals = sumTrips(tab);
        QVERIFY(totals.has_value());
        QCOMPARE(totals->ujetoKmText(), u"0,0"_s);
        QCOMPARE(totals->jizdneText(), u"0,00"_s);
        QCOMPARE(totals->celkemText(), u"0,00"_s);

        const auto add = [&](const QDate& date, const QVariant& km, double fare,
                             const QVariant& other, double meal) {
            tab.append();
            tab.field(u"Datum").setAsDate(date);
            tab.field(u"UjetoKm").setValue(km);
            tab.field(u"Jizdne").setAsFloat(fare);
            tab.field(u"Ostatni").setValue(other);
            tab.field(u"Stravne").setAsFloat(meal);
            tab.field(u"CelkemKC").setAsFloat(fare + other.toDouble() + meal);
            tab.post();
        };
        add(QDate(2026, 1, 5), 120.0, 728.1, 30.5, 155.0);
        // A null distance and a null Ostatni count as zero. The distance is 120 + 2500.25 =
        // 2620.25, and the other costs are 30.5 + 12 = 42.5.
        add(QDate(2026, 2, 5), QVariant(), 1000.0, QVariant(), 0.0); // no distance, no other
        add(QDate(2026, 3, 5), 2500.25, 0.0, 12.0, 236.0);
        tab.setRecNo(2);
        // The spy is created after setRecNo(2), so it counts only what sumTrips emits: a single
        // dataChanged, with the current trip restored.
        QSignalSpy changed(&tab, &DataSet::dataChanged);

        totals = sumTrips(tab);
        QVERIFY(totals.has_value());
        QCOMPARE(totals->UjetoKm, 2620.25);
        QCOMPARE(totals->Jizdne, 1728.1);
        QCOMPARE(totals->Ostatni, 42.5);
        QCOMPARE(totals->Stravne, 391.0);
        // 2620.25 shown with one decimal rounds to 2 620,3. CelkemKC of the three trips is 913.6 +
        // 1000 + 248 = 2161.6.
        QCOMPARE(totals->ujetoKmText(), u"2\u00A0620,3"_s);
        QCOMPARE(totals->jizdneText(), u"1\u00A0728,10"_s);
        QCOMPARE(totals->celkemText(), u"2\u00A0161,60"_s);
        QCOMPARE(tab.recNo(), 2);     // the current trip is kept
        QCOMPARE(changed.count(), 1); // views told once, at the end

        // Only the filtered view is summed.
        tab.setFilter(u"Datum>=1.2.2026"_s);
        tab.setFiltered(true);
        QCOMPARE(sumTrips(tab)->Jizdne, 1000.0);

        // Never while a trip is being edited: walking would post or drop it.
        tab.edit();
        // sumTrips refuses while a trip is being edited and leaves the state as Edit.
        QVERIFY(!sumTrips(tab).has_value());
        QCOMPARE(tab.state(), DataSet::State::Edit);
        tab.cancel();
        tab.close();
        QVERIFY(!sumTrips(tab).has_value());
    }

    void createAnswersAndErrors()
    {
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        const QString first = newLogbook(tab, u"prvni.trs"_s);
        tab.append();
        tab.field(u"Misto").setAsString(u"Praha - Brno"_s);
        tab.post();

        // Creating over an existing file answered "Ne": the open logbook stays as it was.
        QString asked;
        // The callback receives the question text. Returning false gives Cancelled and leaves the
        // open logbook untouched, trip included.
        auto outcome = logbook::create(tab, first, [&](const QString& q) {
            asked = q;
            return false;
        });
        QCOMPARE(outcome.kind, LogbookOutcome::Kind::Cancelled);
        QCOMPARE(asked, u"Chcete přepsat soubor prvni.trs?"_s);
        QVERIFY(tab.isActive());
        QCOMPARE(tab.fileName(), first);
        QCOMPARE(tab.recordCount(), 1);

        // An empty name does nothing.
        outcome = logbook::create(tab, QString(), [](const QString&) { return true; });
        QCOMPARE(outcome.kind, LogbookOutcome::Kind::Skipped);
        QVERIFY(tab.isActive());

        // A failing create says why in the command's own words.
        outcome = logbook::create(tab, m_dir.filePath(u"neni/x.trs"_s),
                                  [](const QString&) { return true; });
        QCOMPARE(outcome.kind, LogbookOutcome::Kind::Failed);
        QVERIFY2(outcome.message.startsWith(u"Chyba ve vytváření souboru ("_s),
                 qPrintable(outcome.message));
        QVERIFY(outcome.message.endsWith(u")."_s));
        QVERIFY(!tab.isActive());

        // The first logbook was written when it was closed.
        outcome = logbook::open(tab, first);
        QCOMPARE(outcome.kind, LogbookOutcome::Kind::Done);
        QCOMPARE(tab.recordCount(), 1);
    }

    void openNonLogbook()
    {
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        const QString good = newLogbook(tab, u"dobra.trs"_s);

        // A fuel-purchase file made by the store has a different schema. Opening it as a logbook
        // fails, leaves the table inactive and leaves the file's bytes unchanged.
        const QString fuelPath = m_dir.filePath(u"nakupy.phm"_s);
        DataSet fuel(u"Nakup"_s);
        fuel.setFieldDefs(schema::fuelPurchase());
        fuel.setFileName(fuelPath);
        fuel.createEmpty();
        fuel.close();
        const QByteArray before = testsupport::fileHash(fuelPath);

        const auto outcome = logbook::open(tab, fuelPath);
        QCOMPARE(outcome.kind, LogbookOutcome::Kind::Failed);
        // open's message has a blank before the colon, whereas reopen's message below has none.
        // Here the message ends with ")" and no full stop.
        QVERIFY2(outcome.message.startsWith(u"Chyba : načítání souboru ("_s),
                 qPrintable(outcome.message));
        QVERIFY(outcome.message.endsWith(u")"_s));
        QVERIFY(!tab.isActive());
        QCOMPARE(testsupport::fileHash(fuelPath), before);
        Q_UNUSED(good);
    }

    void reopenLast()
    {
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        const QString path = newLogbook(tab, u"posledni.trs"_s);
        tab.append();
        tab.field(u"Misto").setAsString(u"B"_s);
        tab.post();
        tab.append();
        tab.field(u"Misto").setAsString(u"A"_s);
        tab.post();
        // The trip posted last ("A") is recNo 1. last then moves the cursor away before the
        // reopen.
        QCOMPARE(tab.recNo(), 1);
        tab.last();

        auto outcome = logbook::reopen(tab, path);
        QCOMPARE(outcome.kind, LogbookOutcome::Kind::Done);
        // After reopen the cursor is on recNo 1 again, showing the A trip, not on the last row.
        QCOMPARE(tab.recNo(), 1);
        QCOMPARE(tab.field(u"Misto").asString(), u"A"_s);

        // "(Není)" and a deleted file: nothing happens, nothing is said, the logbook stays.
        for (const QString& missing : {u"(Není)"_s, m_dir.filePath(u"smazana.trs"_s)}) {
            outcome = logbook::reopen(tab, missing);
            QCOMPARE(outcome.kind, LogbookOutcome::Kind::Skipped);
            QVERIFY(outcome.message.isEmpty());
            QVERIFY(tab.isActive());
        }

        // A file that cannot be read: the reopen message, without a blank before the colon.
        const QString junk = m_dir.filePath(u"junk.trs"_s);
        QVERIFY(testsupport::writeFile(junk, "not a logbook"));
        // An unreadable file fails the reopen and leaves the table inactive.
        outcome = logbook::reopen(tab, junk);
        QCOMPARE(outcome.kind, LogbookOutcome::Kind::Failed);
        QVERIFY2(outcome.message.startsWith(u"Chyba: načítání souboru ("_s),
                 qPrintable(outcome.message));
        QVERIFY(!tab.isActive());
    }

    void failureMessagesEndCleanly()
    {
        // The store's own sentence inside the command's parentheses keeps no full stop of its
        // own, so no message ends in doubled punctuation such as "…Trasovníku.).".
        DataSet tab(u"Tab"_s);
        trip::configureLogbook(tab);
        // The first logbook stays open in tab while the second table tries to create or open the
        // same file. Every call below fails.
        const QString held = newLogbook(tab, u"drzena.trs"_s);
        DataSet other(u"Tab"_s);
        trip::configureLogbook(other);
        const QString junk = m_dir.filePath(u"smeti.trs"_s);
        QVERIFY(testsupport::writeFile(junk, "not a logbook"));
        const auto yes = [](const QString&) {
            return true;
        };

        QStringList messages;
        messages << logbook::create(other, held, yes).message;
        messages << logbook::open(other, held).message;
        messages << logbook::create(other, m_dir.filePath(u"neni/x.trs"_s), yes).message;
        messages << logbook::open(other, junk).message;
        messages << logbook::reopen(other, junk).message;
        // Matches a punctuation mark, an optional closing parenthesis and another punctuation mark
        // at the very end of a message, such as ".)." or ",:".
        const QRegularExpression doubled(u"[.!?,:;]\\)?[.!?,:;]$"_s);
        for (const QString& message : messages) {
            QVERIFY2(!message.isEmpty(), "every path here fails with a message");
            QVERIFY2(!doubled.match(message).hasMatch(), qPrintable(message));
        }
        // The create over the held file ends with the store's sentence, its closing parenthesis
        // and one full stop.
        QVERIFY2(messages.first().endsWith(u"Trasovníku)."_s), qPrintable(messages.first()));
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestLogbook)
#include "tst_logbook.moc"
