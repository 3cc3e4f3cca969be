// Collation keys and ranks against the comparison they stand for: the same order for Czech
// letters, case, digits, equal texts, damaged bytes and long texts, whether the ranks are made
// at once, in rounds, or on a thread of their own while the texts arrive.

#include "data/CzechCollation.h"

#include <QRandomGenerator>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using namespace trasovnik;

namespace {

std::vector<std::uint32_t> ranksOf(const std::vector<std::string>& texts)
{
    CollationKeys keys;
    for (const std::string& text : texts)
        keys.add(text);
    return keys.ranks();
}

int sign(std::int64_t value)
{
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// Route-like texts, many of them sharing their first words, some of them equal.
std::vector<std::string> routes(int count, quint32 seed)
{
    static const char* const towns[] = {"Praha",   "Brno",   "Chomutov", "Cheb",   "Čáslav",
                                        "Hodonín", "Říčany", "Řevnice",  "Ústí",   "Žďár",
                                        "zlín",    "Zlín",   "Chrudim",  "Cvikov", "Šumperk"};
    QRandomGenerator random(seed);
    std::vector<std::string> texts;
    for (int i = 0; i < count; ++i) {
        std::string text = towns[random.bounded(15)];
        text += " - ";
        text += towns[random.bounded(15)];
        if (random.bounded(3) != 0)
            text += " (" + std::to_string(random.bounded(count / 2 + 1)) + ")";
        texts.push_back(text);
    }
    return texts;
}

} // namespace

class TestCzechCollation : public QObject
{
    Q_OBJECT

private slots:
    void ranksAgreeWithComparison_data()
    {
        QTest::addColumn<QList<QByteArray>>("texts");
        QTest::newRow("Czech letters") << QList<QByteArray>{
            "Chrudim",  "Hradec", "Cheb",    "Česká Lípa", "Cvikov", "Ústí", "Uherský", "Řevnice",
            "Rakovník", "Žatec",  "Šumperk", "Sobotka",    "ch",     "CH",   "c",       "č"};
        QTest::newRow("case and equal texts")
            << QList<QByteArray>{"zlín", "Zlín", "ZLÍN", "zlín", "Zlin", "zlin", "Zlín"};
        QTest::newRow("digits and punctuation") << QList<QByteArray>{
            "Praha 10", "Praha 9", "Praha-Západ", "Praha - Brno", "D1", "D11", "-", "(1)", ""};
        QTest::newRow("composed and decomposed")
            << QList<QByteArray>{"é", "e\xcc\x81", "e", "f", "É"};
        QTest::newRow("damaged bytes") << QList<QByteArray>{"a\xff",
                                                            "a",
                                                            "\xc3",
                                                            "b\xe2\x82",
                                                            "\xff\xfe",
                                                            "a\xff"
                                                            "b"};
    }

    void ranksAgreeWithComparison()
    {
        QFETCH(QList<QByteArray>, texts);
        std::vector<std::string> bytes;
        for (const QByteArray& text : texts)
            bytes.emplace_back(text.constData(), std::size_t(text.size()));
        const std::vector<std::uint32_t> ranks = ranksOf(bytes);
        QCOMPARE(ranks.size(), bytes.size());
        for (qsizetype i = 0; i < texts.size(); ++i) {
            for (qsizetype j = 0; j < texts.size(); ++j) {
                const int expected =
                    compareCzech(QString::fromUtf8(texts[i]), QString::fromUtf8(texts[j]));
                const int got =
                    sign(std::int64_t(ranks[std::size_t(i)]) - std::int64_t(ranks[std::size_t(j)]));
                if (got != expected)
                    QFAIL(qPrintable(
                        u"%1 against %2: rank order %3, comparison %4"_s
                            .arg(QString::fromUtf8(texts[i]), QString::fromUtf8(texts[j]))
                            .arg(got)
                            .arg(expected)));
            }
        }
        // Ranks are dense: the highest is the number of distinct places less one.
        std::vector<std::uint32_t> sorted = ranks;
        std::sort(sorted.begin(), sorted.end());
        sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
        QCOMPARE(sorted.back() + 1, std::uint32_t(sorted.size()));
    }

    void czechOrderOfLetters()
    {
        QCOMPARE(compareCzech(u"Hradec"_s, u"Cheb"_s), -1);
        QCOMPARE(compareCzech(u"Cvikov"_s, u"Čáslav"_s), -1);
        QCOMPARE(compareCzech(u"Rakovník"_s, u"Řevnice"_s), -1);
        QCOMPARE(compareCzech(u"zlín"_s, u"Zlín"_s), -1);
        QCOMPARE(compareCzech(u"Zlín"_s, u"Zlín"_s), 0);
        QCOMPARE(compareCzech(u"Žatec"_s, u"Zlín"_s), 1);
    }

    void longTextsGetWholeKeys()
    {
        // Texts that differ only after twenty thousand equal letters keep their order.
        const std::string stem(20000, 'a');
        const std::vector<std::string> texts = {stem + "c", stem + "b", stem + "\xc5\x99",
                                                stem + "r", "a"};
        const std::vector<std::uint32_t> ranks = ranksOf(texts);
        QCOMPARE(ranks, (std::vector<std::uint32_t>{2, 1, 4, 3, 0}));
    }

    void sortingInRoundsGivesTheSameRanks()
    {
        const std::vector<std::string> texts = routes(6000, 7);
        CollationKeys inRounds;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            inRounds.add(texts[i]);
            if (i % 37 == 0)
                inRounds.sortSome();
        }
        QCOMPARE(inRounds.ranks(), ranksOf(texts));
    }

    void rankingOnAThreadGivesTheSameRanks_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("none") << 0;
        QTest::newRow("less than a batch") << 100;
        QTest::newRow("many batches") << 20000;
    }

    void rankingOnAThreadGivesTheSameRanks()
    {
        QFETCH(int, count);
        const std::vector<std::string> texts = routes(count, 11);
        BackgroundRanking ranking;
        for (const std::string& text : texts)
            ranking.add(text);
        ranking.close();
        ranking.close(); // closing twice changes nothing
        QCOMPARE(ranking.ranks(), ranksOf(texts));
    }

    void textsAfterCloseAreLeftOut()
    {
        const std::vector<std::string> texts = routes(3000, 5);
        const std::vector<std::string> late = routes(1000, 6);
        BackgroundRanking ranking;
        for (const std::string& text : texts)
            ranking.add(text);
        ranking.close();
        for (const std::string& text : late)
            ranking.add(text);
        QCOMPARE(ranking.ranks(), ranksOf(texts));
    }

    void rankingGivenUpEndsItsThread()
    {
        // Given up while texts are still being keyed, after closing, and before any arrives.
        // Each destructor must end its thread before returning: the texts are freed at once,
        // and a thread still reading them would be caught by the address sanitizer.
        auto texts = std::make_unique<std::vector<std::string>>(routes(30000, 3));
        // On the heap, so that a thread outliving its object is caught too.
        auto busy = std::make_unique<BackgroundRanking>();
        for (const std::string& text : *texts)
            busy->add(text);
        busy.reset();
        auto closed = std::make_unique<BackgroundRanking>();
        for (const std::string& text : *texts)
            closed->add(text);
        closed->close();
        closed.reset();
        texts.reset();
        {
            BackgroundRanking idle;
        }
        // A ranking after those gives the ranks made at once.
        const std::vector<std::string> again = routes(500, 4);
        BackgroundRanking ranking;
        for (const std::string& text : again)
            ranking.add(text);
        QCOMPARE(ranking.ranks(), ranksOf(again));
    }
};

QTEST_GUILESS_MAIN(TestCzechCollation)
#include "tst_czechcollation.moc"
