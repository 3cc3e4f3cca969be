// The text pool of a field: one id per distinct text whichever form it comes in, texts that
// stay readable while the pool grows, and the Czech order of its ranks.

#include "data/StringPool.h"

#include <QTest>

#include <algorithm>
#include <string>

using namespace Qt::StringLiterals;
using trasovnik::StringPool;

namespace {

std::string_view view(const QByteArray& bytes)
{
    return {bytes.constData(), std::size_t(bytes.size())};
}

} // namespace

class TestStringPool : public QObject
{
    Q_OBJECT

private slots:
    void sameTextSameId_data();
    void sameTextSameId();
    void manyTextsKeepTheirIds();
    void textsLongerThanABlock();
    void referencesOutliveGrowth();
    void ranksFollowCzechOrder();
    void textsAddedAfterRankingCompareByCollation();
    void rankingWhileFillingAgreesWithRankingAfter_data();
    void rankingWhileFillingAgreesWithRankingAfter();
    void reservedPoolKeepsItsTexts();
};

void TestStringPool::sameTextSameId_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("ascii") << u"Praha - Brno"_s;
    QTest::newRow("diacritics") << u"Č. Budějovice - Plzeň, Žďár"_s;
    QTest::newRow("outside the basic plane") << u"Kniha \U0001F697"_s;
    QTest::newRow("one letter") << u"X"_s;
}

void TestStringPool::sameTextSameId()
{
    QFETCH(QString, text);
    StringPool pool;
    const StringPool::Id other = pool.intern(u"jiný text"_s);
    const StringPool::Id fromQString = pool.intern(text);
    pool.intern(u"ještě jiný"_s); // the last id found no longer matches
    const QByteArray utf8 = text.toUtf8();
    QCOMPARE(pool.internUtf8(view(utf8)), fromQString);
    pool.internUtf8("zase jiný");
    QCOMPARE(pool.intern(text), fromQString);
    QVERIFY(fromQString != other);
    QCOMPARE(pool.text(fromQString), text);
    QCOMPARE(QByteArray(pool.utf8(fromQString).data(), qsizetype(pool.utf8(fromQString).size())),
             utf8);
    QCOMPARE(pool.size(), std::size_t(4));
}

void TestStringPool::manyTextsKeepTheirIds()
{
    // Enough texts to grow the table and fill several blocks, with every second one met
    // again later: each must find the id it was given.
    StringPool pool;
    constexpr int count = 20000;
    std::vector<StringPool::Id> ids;
    for (int i = 0; i < count; ++i)
        ids.push_back(pool.intern(u"Zakázka %1/2026, objížďka přes Říčany"_s.arg(i)));
    QCOMPARE(pool.size(), std::size_t(count));
    for (int i = count - 1; i >= 0; i -= 2) {
        const QByteArray utf8 = u"Zakázka %1/2026, objížďka přes Říčany"_s.arg(i).toUtf8();
        QCOMPARE(pool.internUtf8(view(utf8)), ids[std::size_t(i)]);
    }
    QCOMPARE(pool.size(), std::size_t(count));
    QCOMPARE(pool.text(ids[12345]), u"Zakázka 12345/2026, objížďka přes Říčany"_s);
    std::vector<StringPool::Id> sorted = ids;
    std::sort(sorted.begin(), sorted.end());
    QVERIFY(std::adjacent_find(sorted.begin(), sorted.end()) == sorted.end());
}

void TestStringPool::textsLongerThanABlock()
{
    StringPool pool;
    const QString before = u"krátký"_s;
    const QString huge = QString(100000, u'ř') + u"konec"_s;
    const QString after = u"další krátký"_s;
    const StringPool::Id a = pool.intern(before);
    const StringPool::Id h = pool.intern(huge);
    const StringPool::Id b = pool.intern(after);
    for (int i = 0; i < 5000; ++i)
        pool.intern(u"výplň %1"_s.arg(i));
    QCOMPARE(pool.text(a), before);
    QCOMPARE(pool.text(h), huge);
    QCOMPARE(pool.text(b), after);
    QCOMPARE(pool.intern(huge), h);
    QCOMPARE(pool.utf8(h).size(), std::size_t(huge.toUtf8().size()));
}

void TestStringPool::referencesOutliveGrowth()
{
    // Comparisons hold two texts of the pool at once; making the second must not move the
    // first.
    StringPool pool;
    const StringPool::Id first = pool.intern(u"Brno"_s);
    const QString& text = pool.text(first);
    for (int i = 0; i < 10000; ++i)
        pool.text(pool.intern(u"obec %1"_s.arg(i)));
    QCOMPARE(text, u"Brno"_s);
}

void TestStringPool::ranksFollowCzechOrder()
{
    StringPool pool;
    const QStringList words = {u"Chrudim"_s,  u"Hradec"_s, u"Cheb"_s,    u"Česká Lípa"_s,
                               u"Cvikov"_s,   u"Ústí"_s,   u"Uherský"_s, u"Řevnice"_s,
                               u"Rakovník"_s, u"Žatec"_s,  u"zlín"_s,    u"Zlín"_s};
    for (const QString& word : words)
        pool.intern(word);
    pool.rankTexts();
    QStringList byRank = words;
    std::sort(byRank.begin(), byRank.end(), [&](const QString& x, const QString& y) {
        return pool.rank(pool.intern(x)) < pool.rank(pool.intern(y));
    });
    const QStringList expected = {u"Cvikov"_s,  u"Česká Lípa"_s, u"Hradec"_s,  u"Cheb"_s,
                                  u"Chrudim"_s, u"Rakovník"_s,   u"Řevnice"_s, u"Uherský"_s,
                                  u"Ústí"_s,    u"zlín"_s,       u"Zlín"_s,    u"Žatec"_s};
    QCOMPARE(byRank, expected);
    QCOMPARE(pool.compare(pool.intern(u"Cheb"_s), pool.intern(u"Hradec"_s)), 1);
    QCOMPARE(pool.compare(pool.intern(u"Cvikov"_s), u"Česká"_s), -1);
}

void TestStringPool::textsAddedAfterRankingCompareByCollation()
{
    StringPool pool;
    const StringPool::Id h = pool.intern(u"Hodonín"_s);
    const StringPool::Id c = pool.intern(u"Chomutov"_s);
    pool.rankTexts();
    const StringPool::Id i = pool.intern(u"Ivančice"_s);
    const StringPool::Id ch = pool.intern(u"Chabařovice"_s);
    QCOMPARE(pool.compare(h, c), -1);
    QCOMPARE(pool.compare(c, i), -1);
    QCOMPARE(pool.compare(ch, c), -1);
    QCOMPARE(pool.compare(h, ch), -1);
    QCOMPARE(pool.compare(i, h), 1);
}

void TestStringPool::rankingWhileFillingAgreesWithRankingAfter_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("too few for a thread") << 500;
    QTest::newRow("on a thread") << 12000;
}

void TestStringPool::rankingWhileFillingAgreesWithRankingAfter()
{
    // Two pools fed the same texts, with repeats: one ranks while it is filled, the other
    // afterwards. Texts interned after the filling is over are compared by collation.
    QFETCH(int, count);
    StringPool whileFilling, after;
    whileFilling.rankWhileFilling();
    const QStringList stems = {u"Říčany"_s, u"Cheb"_s, u"Hodonín"_s, u"čáslav"_s, u"Čáslav"_s};
    std::vector<StringPool::Id> ids;
    for (int i = 0; i < count; ++i) {
        const QString text = stems[i % stems.size()] + u" %1"_s.arg((i * 7919) % (count / 2));
        ids.push_back(whileFilling.intern(text));
        QCOMPARE(after.intern(text), ids.back());
    }
    whileFilling.doneFilling();
    const StringPool::Id late = whileFilling.intern(u"Brno"_s);
    // More late texts than the thread takes at a time: they are left to collation.
    for (int i = 0; i < 600; ++i)
        whileFilling.intern(u"Brno %1"_s.arg(i));
    whileFilling.rankTexts();
    after.rankTexts();
    // The same order, though not the same numbers: a pool ranked at once ranks the late
    // text too.
    const auto order = [](std::uint32_t a, std::uint32_t b) {
        return a < b ? -1 : (a > b ? 1 : 0);
    };
    for (StringPool::Id id = 0; id < late; ++id) {
        const StringPool::Id other = (id * 31 + 7) % late;
        QCOMPARE(order(whileFilling.rank(id), whileFilling.rank(other)),
                 order(after.rank(id), after.rank(other)));
    }
    const StringPool::Id cheb = whileFilling.intern(u"Cheb 0"_s);
    QCOMPARE(whileFilling.compare(late, cheb), -1);
    QCOMPARE(whileFilling.compare(cheb, late), 1);
    QCOMPARE(whileFilling.compare(whileFilling.intern(u"Brno 599"_s), cheb), -1);
}

void TestStringPool::reservedPoolKeepsItsTexts()
{
    // Reserved in the middle of filling, for more than then arrives, and then outgrown by a
    // text longer than the room reserved.
    StringPool pool;
    std::vector<StringPool::Id> ids;
    for (int i = 0; i < 100; ++i)
        ids.push_back(pool.intern(u"Poznámka %1"_s.arg(i)));
    pool.reserve(50000, std::size_t(3) << 20);
    for (int i = 100; i < 30000; ++i)
        ids.push_back(pool.intern(u"Poznámka %1"_s.arg(i)));
    const QString huge = QString(std::size_t(4) << 20, u'x');
    const StringPool::Id h = pool.intern(huge);
    const StringPool::Id next = pool.intern(u"po dlouhé"_s);
    for (int i = 0; i < 30000; i += 7)
        QCOMPARE(pool.intern(u"Poznámka %1"_s.arg(i)), ids[std::size_t(i)]);
    QCOMPARE(pool.text(ids[29999]), u"Poznámka 29999"_s);
    QCOMPARE(pool.text(h).size(), huge.size());
    QCOMPARE(pool.text(next), u"po dlouhé"_s);
    // Each distinct text is kept once.
    std::size_t bytes = huge.size() + u"po dlouhé"_s.toUtf8().size();
    for (int i = 0; i < 30000; ++i)
        bytes += std::size_t(u"Poznámka %1"_s.arg(i).toUtf8().size());
    QCOMPARE(pool.storedBytes(), bytes);
}

QTEST_GUILESS_MAIN(TestStringPool)
#include "tst_stringpool.moc"
