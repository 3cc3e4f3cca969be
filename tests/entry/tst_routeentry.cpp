// Enter in the route box, the route separator, the distance of a known route and the
// completion of place names while typing.

#include "data/DataModule.h"
#include "data/DataSet.h"
#include "data/Field.h"
#include "entry/RouteEntry.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

// Registers RouteEnterAction as a metatype so a QTest data column can hold it and QFETCH in
// enter() can read it back.
Q_DECLARE_METATYPE(trasovnik::RouteEnterAction)

class TestRouteEntry : public QObject
{
    Q_OBJECT

private:
    // Holds both table files for the whole test case. initTestCase checks that it is valid before
    // any table is created in it.
    QTemporaryDir m_dir;
    // The remembered routes are shared by the test functions that take them. Test functions run in
    // the order they are declared, so the route added by confirmedRouteIsRemembered is still
    // present for the tests that follow it.
    DataSet m_used{u"Used"_s};
    // The municipality list that completion searches. It is filled once in initTestCase and read
    // by every RouteEntry built here, except the one in emptyMunicipalitiesCompleteNothing.
    DataSet m_mesta{u"Mesta"_s};

    // Append, set, then post, so that each name is stored before the next row is opened.
    static void addMunicipality(DataSet& mesta, const QString& name)
    {
        mesta.append();
        mesta.field(u"Mesto").setAsString(name);
        mesta.post();
    }

    // Stores one known route, with its distance in whole kilometres, in the Misto and km fields.
    static void addRoute(DataSet& used, const QString& route, int km)
    {
        used.append();
        used.field(u"Misto").setAsString(route);
        used.field(u"km").setAsInteger(km);
        used.post();
    }

    // Counts the rows whose Misto matches the route exactly, reading them by row index.
    // confirmedRouteIsRemembered uses it to check that remembering adds one row and no duplicate.
    int usedCount(const QString& route)
    {
        int count = 0;
        // The field index is looked up once, outside the row loop.
        const int misto = m_used.fieldIndex(u"Misto");
        for (int row = 0; row < m_used.recordCount(); ++row)
            count += m_used.textAt(row, misto) == route ? 1 : 0;
        return count;
    }

private slots:
    // Builds both tables once for the case: ten municipalities, and two known routes, Praha - Brno
    // at 205 km and Praha - Kolín at 62 km. The enter, completion and distance rows all rely on
    // this data.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Each table gets its field layout first, then a file name in the temporary directory,
        // then an empty file to append to.
        configureReferenceTable(m_mesta);
        m_mesta.setFileName(m_dir.filePath(u"obce.db"_s));
        m_mesta.createEmpty();
        // Appended out of order: the index on Mesto puts them in Czech order.
        for (const auto& name :
             {u"Žebrák"_s, u"Brno"_s, u"Benešov"_s, u"Řevnice"_s, u"Brandýs nad Labem"_s,
              u"Černošice"_s, u"Kolín"_s, u"Praha"_s, u"Břeclav"_s, u"Žatec"_s})
            addMunicipality(m_mesta, name);

        configureReferenceTable(m_used);
        m_used.setFileName(m_dir.filePath(u"caste.db"_s));
        m_used.createEmpty();
        addRoute(m_used, u"Praha - Brno"_s, 205);
        addRoute(m_used, u"Praha - Kolín"_s, 62);
    }

    // routeSeparator gives the dash when no option is set or the option is a blank. Otherwise it
    // takes only the first character, as the "|x" row shows.
    void separatorFromOption_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("separator");
        QTest::newRow("none chosen") << QString() << u"-"_s;
        QTest::newRow("blank") << u" "_s << u"-"_s;
        QTest::newRow("slash") << u"/"_s << u"/"_s;
        QTest::newRow("ellipsis") << u"\u2026"_s << u"\u2026"_s;
        QTest::newRow("first character only") << u"|x"_s << u"|"_s;
    }

    // routeSeparator is static, so no entry or tables are needed.
    void separatorFromOption()
    {
        QFETCH(QString, option);
        QFETCH(QString, separator);
        QCOMPARE(RouteEntry::routeSeparator(option), separator);
    }

    // The text "Praha - Brno" has 12 characters. Typing the chosen separator gives caret 12, the
    // end of the text. Any other key gives no value, shown here as -1; this includes the dash when
    // a slash is chosen.
    void separatorKeyMovesCaretToEnd_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<int>("caret");
        QTest::newRow("dash") << QString() << QChar(u'-') << 12;
        QTest::newRow("slash chosen") << u"/"_s << QChar(u'/') << 12;
        QTest::newRow("dash when slash chosen") << u"/"_s << QChar(u'-') << -1;
        QTest::newRow("letter") << QString() << QChar(u'a') << -1;
    }

    void separatorKeyMovesCaretToEnd()
    {
        QFETCH(QString, option);
        QFETCH(QChar, key);
        QFETCH(int, caret);
        // A fresh entry for each row, so the separator set below stays within that row.
        RouteEntry entry(m_used, m_mesta);
        entry.setSeparator(option);
        const std::optional<int> result = entry.caretBeforeSeparator(key, u"Praha - Brno"_s);
        QCOMPARE(result.value_or(-1), caret);
    }

    // Lower-case a to z, the brace, and upper-case Š and Ž start completion. Upper-case A, a
    // digit, backspace, a blank, the lower-case caron letters and a null QChar do not.
    void completionKeys_data()
    {
        QTest::addColumn<QChar>("key");
        QTest::addColumn<bool>("completes");
        QTest::newRow("a") << QChar(u'a') << true;
        QTest::newRow("z") << QChar(u'z') << true;
        QTest::newRow("brace 0x7B") << QChar(u'{') << true;
        QTest::newRow("S caron 0x8A") << QChar(u'Š') << true;
        QTest::newRow("Z caron 0x8E") << QChar(u'Ž') << true;
        QTest::newRow("upper-case A") << QChar(u'A') << false;
        QTest::newRow("digit") << QChar(u'5') << false;
        QTest::newRow("backspace") << QChar(u'\b') << false;
        QTest::newRow("blank") << QChar(u' ') << false;
        QTest::newRow("c caron 0xE8") << QChar(u'č') << false;
        QTest::newRow("r caron 0xF8") << QChar(u'ř') << false;
        QTest::newRow("z caron 0x9E") << QChar(u'ž') << false;
        QTest::newRow("no key") << QChar() << false;
    }

    void completionKeys()
    {
        QFETCH(QChar, key);
        QFETCH(bool, completes);
        QCOMPARE(RouteEntry::isCompletionKey(key), completes);
    }

    // Each row gives the typed text, whether new routes are remembered, the expected action, the
    // text shown back, and the distance.
    void enter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("noAddToUsed");
        QTest::addColumn<RouteEnterAction>("action");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("distance"); // -1: none

        // Empty text opens the route builder and shows nothing.
        QTest::newRow("empty") << QString() << false << RouteEnterAction::OpenRouteBuilder
                               << QString() << -1;
        // "praha" is shown as "Praha". It is no known route, so a distance is asked for.
        QTest::newRow("praha") << u"praha"_s << false << RouteEnterAction::AskDistance << u"Praha"_s
                               << -1;
        // Only the first letter is raised. That alone turns the text into a known route, which is
        // accepted with its 205 km.
        QTest::newRow("known after capital")
            << u"praha - Brno"_s << false << RouteEnterAction::AcceptRoute << u"Praha - Brno"_s
            << 205;
        QTest::newRow("known as typed")
            << u"Praha - Kolín"_s << false << RouteEnterAction::AcceptRoute << u"Praha - Kolín"_s
            << 62;
        // The "brno" after the separator stays lower-case, so the lookup misses Praha - Brno and a
        // distance is asked for.
        QTest::newRow("lookup is case-sensitive")
            << u"Praha - brno"_s << false << RouteEnterAction::AskDistance << u"Praha - brno"_s
            << -1;
        // "čáslav" keeps its small first letter: only a to z is raised.
        QTest::newRow("only a to z change")
            << u"čáslav"_s << false << RouteEnterAction::AskDistance << u"čáslav"_s << -1;
        // With DoNotRemember the entry stays in the route box and gives no distance, even for a
        // known route, though the text is still tidied.
        QTest::newRow("no add: known") << u"praha - Brno"_s << true << RouteEnterAction::StayInRoute
                                       << u"Praha - Brno"_s << -1;
        QTest::newRow("no add: new") << u"kolín - Praha"_s << true << RouteEnterAction::StayInRoute
                                     << u"Kolín - Praha"_s << -1;
    }

    // Besides the returned result, each row checks that enter leaves the route table's row count
    // and cursor untouched.
    void enter()
    {
        QFETCH(QString, text);
        QFETCH(bool, noAddToUsed);
        QFETCH(RouteEnterAction, action);
        QFETCH(QString, shown);
        QFETCH(int, distance);
        const int before = m_used.recordCount();
        // After last(), recNo equals the record count. The check after enter expects it to still
        // be there.
        m_used.last(); // the frequent routes' window keeps its place
        RouteEntry entry(m_used, m_mesta);
        const RouteEnterResult result =
            entry.enter(text, noAddToUsed ? NewRoutes::DoNotRemember : NewRoutes::Remember);
        QCOMPARE(result.action, action);
        QCOMPARE(result.text, shown);
        QCOMPARE(result.distance.value_or(-1), distance);
        // Enter alone never adds a route, nor moves the routes' cursor.
        QCOMPARE(m_used.recordCount(), before);
        QCOMPARE(m_used.recNo(), before);
    }

    // Takes one new route through asking, remembering and being recalled by both enter and change.
    void confirmedRouteIsRemembered()
    {
        RouteEntry entry(m_used, m_mesta);
        const QString route = u"Praha - Žatec"_s;
        // The route is not known yet, so enter asks for a distance and knownDistance has none.
        QCOMPARE(entry.enter(u"praha - Žatec"_s, NewRoutes::Remember).action,
                 RouteEnterAction::AskDistance);
        QVERIFY(!entry.knownDistance(route).has_value());

        // 205.7 km is stored as 205. Afterwards the table must be back in Browse, with no row left
        // open.
        entry.rememberRoute(route, 205.7);
        QCOMPARE(usedCount(route), 1);
        QVERIFY(m_used.locate(u"Misto"_s, route));
        QCOMPARE(m_used.field(u"km").asInteger(), 205); // whole part, not rounded
        QCOMPARE(m_used.state(), DataSet::State::Browse);

        // The same lower-case input now matches the stored route and brings back 205.
        const RouteEnterResult again = entry.enter(u"praha - Žatec"_s, NewRoutes::Remember);
        QCOMPARE(again.action, RouteEnterAction::AcceptRoute);
        QCOMPARE(again.distance.value_or(-1), 205);
        // Typing it again fills in the distance.
        const RouteChangeResult typed = entry.change({route, int(route.size()), QChar(u'c')});
        QCOMPARE(typed.distance.value_or(-1), 205);
    }

    // A distance of 1e7 km must throw. The row count and the Browse state show that no appended
    // row is left behind.
    void refusedRouteLeavesUsedAsItWas()
    {
        RouteEntry entry(m_used, m_mesta);
        const int before = m_used.recordCount();
        QVERIFY_THROWS_EXCEPTION(std::exception, entry.rememberRoute(u"Daleko"_s, 1e7));
        QCOMPARE(m_used.recordCount(), before);
        QCOMPARE(m_used.state(), DataSet::State::Browse);
    }

    // Only an exact, case-matched known route gives a distance. A prefix, other case or empty text
    // gives none, shown as -1.
    void distanceWhileTyping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("distance");
        QTest::newRow("known") << u"Praha - Brno"_s << 205;
        QTest::newRow("other known") << u"Praha - Kolín"_s << 62;
        QTest::newRow("prefix of a known route") << u"Praha - Brn"_s << -1;
        QTest::newRow("other case") << u"praha - brno"_s << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    // Checks change and knownDistance against each other, and that neither moves the route cursor
    // off the last row.
    void distanceWhileTyping()
    {
        QFETCH(QString, text);
        QFETCH(int, distance);
        RouteEntry entry(m_used, m_mesta);
        m_used.last();
        // Also when the caret is not at the end.
        QCOMPARE(entry.change({text, 0, QChar(u'o')}).distance.value_or(-1), distance);
        QCOMPARE(entry.knownDistance(text).value_or(-1), distance);
        QCOMPARE(m_used.recNo(), m_used.recordCount());
    }

    // Each row sets the separator option, the text with the caret at its end, and the key just
    // typed. It expects the rewritten text and a selection that runs from the caret to the end.
    // For example, "Praha - br" (10 characters) becomes "Praha - Brandýs nad Labem" (25), so the
    // selection starts at 10 with length 15.
    void completion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QChar>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("selectionStart");
        QTest::addColumn<int>("selectionLength");

        const QString none;
        const QChar r(u'r');
        QTest::newRow("with blanks")
            << none << u"Praha - br"_s << r << u"Praha - Brandýs nad Labem"_s << 10 << 15;
        // "Praha - brn" (11 characters) completes to Brno, with only the final "o" selected.
        QTest::newRow("next letter")
            << none << u"Praha - brn"_s << QChar(u'n') << u"Praha - Brno"_s << 11 << 1;
        // The dash gets a blank on each side, but "br" is left as typed and nothing is completed.
        // The next row's "Praha - bra", already spaced, does complete.
        QTest::newRow("without blanks: tidied only")
            << none << u"Praha-br"_s << r << u"Praha - br"_s << 10 << 0;
        QTest::newRow("without blanks: next letter completes")
            << none << u"Praha - bra"_s << QChar(u'a') << u"Praha - Brandýs nad Labem"_s << 11
            << 14;
        QTest::newRow("blank after separator only")
            << none << u"Praha -br"_s << r << u"Praha - Brandýs nad Labem"_s << 10 << 15;
        // The blank put before the separator shifts the fragment to start with a blank.
        QTest::newRow("blank before separator only")
            << none << u"Praha- br"_s << r << u"Praha - br"_s << 10 << 0;
        // Runs of blanks on both sides of the separator shrink to one each before completion.
        QTest::newRow("runs of blanks collapse")
            << none << u"Praha   -   br"_s << r << u"Praha - Brandýs nad Labem"_s << 10 << 15;
        // Only the fragment after the last separator is completed: "Praha - Brno - kol" (18
        // characters) gains a selected "ín".
        QTest::newRow("third place") << none << u"Praha - Brno - kol"_s << QChar(u'l')
                                     << u"Praha - Brno - Kolín"_s << 18 << 2;
        // Keys that do not complete still raise the fragment's first letter, "br" to "Br", and
        // leave no selection. The same holds for the digit, backspace and null-key rows.
        QTest::newRow("upper-case letter")
            << none << u"Praha - br"_s << QChar(u'R') << u"Praha - Br"_s << 10 << 0;
        QTest::newRow("digit") << none << u"Praha - br"_s << QChar(u'5') << u"Praha - Br"_s << 10
                               << 0;
        QTest::newRow("backspace")
            << none << u"Praha - br"_s << QChar(u'\b') << u"Praha - Br"_s << 10 << 0;
        QTest::newRow("not from a key")
            << none << u"Praha - br"_s << QChar() << u"Praha - Br"_s << 10 << 0;
        // No name in the list starts with "bs", so the fragment is only raised.
        QTest::newRow("fragment not in the nearest name")
            << none << u"Praha - bs"_s << QChar(u's') << u"Praha - Bs"_s << 10 << 0;
        // At the start of the text, four typed letters complete "prah" to Praha. The next rows
        // expect three letters or one to stay exactly as typed, not even raised.
        QTest::newRow("start of the text")
            << none << u"prah"_s << QChar(u'h') << u"Praha"_s << 4 << 1;
        QTest::newRow("start: three letters stay as typed")
            << none << u"brn"_s << QChar(u'n') << u"brn"_s << 3 << 0;
        QTest::newRow("start: one letter") << none << u"b"_s << QChar(u'b') << u"b"_s << 1 << 0;
        // "žz" matches no name after Žatec, the last in order, so it is only raised to "Žz".
        QTest::newRow("after the last municipality")
            << none << u"Praha - žz"_s << QChar(u'z') << u"Praha - Žz"_s << 10 << 0;
        // Fragments starting with a caron letter complete too: "če", "ře" and "že" give Černošice,
        // Řevnice and Žebrák.
        QTest::newRow("c caron") << none << u"Praha - če"_s << QChar(u'e') << u"Praha - Černošice"_s
                                 << 10 << 7;
        QTest::newRow("r caron") << none << u"Praha - ře"_s << QChar(u'e') << u"Praha - Řevnice"_s
                                 << 10 << 5;
        QTest::newRow("z caron") << none << u"Praha - že"_s << QChar(u'e') << u"Praha - Žebrák"_s
                                 << 10 << 4;
        // "bř" is typed with ř, which is no completion key, so it is only raised.
        QTest::newRow("r caron typed last")
            << none << u"Praha - bř"_s << QChar(u'ř') << u"Praha - Bř"_s << 10 << 0;
        // The Ž key does complete, so "že" still becomes Žebrák.
        QTest::newRow("Z caron key lies in the range")
            << none << u"Praha - že"_s << QChar(u'Ž') << u"Praha - Žebrák"_s << 10 << 4;
        // Nothing follows the separator, so the text is kept and the caret stays at 7.
        QTest::newRow("separator alone")
            << none << u"Praha -"_s << QChar(u'-') << u"Praha -"_s << 7 << 0;
        // With a slash chosen, the slash splits places as the dash does. A dash is then plain
        // text: it is not spaced, and the fragment "Praha-br" is left as typed.
        QTest::newRow("slash") << u"/"_s << u"Praha / br"_s << r << u"Praha / Brandýs nad Labem"_s
                               << 10 << 15;
        QTest::newRow("slash without blanks")
            << u"/"_s << u"Praha/br"_s << r << u"Praha / br"_s << 10 << 0;
        QTest::newRow("dash is no separator when slash chosen")
            << u"/"_s << u"Praha-br"_s << r << u"Praha-br"_s << 8 << 0;
        // A "|" separator typed straight after a name gets a blank before it. The empty fragment
        // after it completes nothing.
        QTest::newRow("separator in the key range, without blank")
            << u"|"_s << u"Praha|"_s << QChar(u'|') << u"Praha |"_s << 7 << 0;
        QTest::newRow("separator in the key range: empty fragment")
            << u"|"_s << u"Praha |"_s << QChar(u'|') << u"Praha |"_s << 7 << 0;
    }

    // Every row must ask for a rewrite and end its selection exactly at the end of the text.
    void completion()
    {
        QFETCH(QString, option);
        QFETCH(QString, text);
        QFETCH(QChar, key);
        QFETCH(QString, shown);
        QFETCH(int, selectionStart);
        QFETCH(int, selectionLength);
        RouteEntry entry(m_used, m_mesta);
        entry.setSeparator(option);
        const RouteChangeResult result = entry.change({text, int(text.size()), key});
        QVERIFY(result.rewrite);
        QCOMPARE(result.text, shown);
        QCOMPARE(result.selectionStart, selectionStart);
        QCOMPARE(result.selectionLength, selectionLength);
        QCOMPARE(result.selectionStart + result.selectionLength, int(result.text.size()));
    }

    void caretInsideLeavesTextAlone()
    {
        RouteEntry entry(m_used, m_mesta);
        // The caret sits at 3, inside the text, so there is no rewrite: not even the blanks around
        // the dash are added.
        const RouteChangeResult result = entry.change({u"Praha-br"_s, 3, QChar(u'r')});
        QVERIFY(!result.rewrite);
    }

    // An empty municipality table in its own directory: with no names to search, "br" is only
    // raised to "Br".
    void emptyMunicipalitiesCompleteNothing()
    {
        QTemporaryDir dir;
        DataSet mesta(u"Mesta"_s);
        configureReferenceTable(mesta);
        mesta.setFileName(dir.filePath(u"obce.db"_s));
        mesta.createEmpty();
        RouteEntry entry(m_used, mesta);
        const RouteChangeResult result = entry.change({u"Praha - br"_s, 10, QChar(u'r')});
        QCOMPARE(result.text, u"Praha - Br"_s);
        QCOMPARE(result.selectionLength, 0);
        // The table is closed while its temporary directory still exists.
        mesta.close();
    }

    void cleanupTestCase()
    {
        // Closes both tables while m_dir still exists. QTemporaryDir removes the directory when
        // the test object is destroyed.
        m_used.close();
        m_mesta.close();
    }
};

QTEST_GUILESS_MAIN(TestRouteEntry)
#include "tst_routeentry.moc"
