// The settings store: typed values that survive a restart, and a file edited by hand or
// damaged that never stops anything.

#include "platform/Registry.h"

#include "desktop/FullDisk.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace trasovnik;

using Section = Registry::Section;

// Lets Section be used as a QTest data column with addColumn and QFETCH.
Q_DECLARE_METATYPE(trasovnik::Registry::Section)

namespace {

// Points the user's config home at a directory for a scope, and puts back what was there.
class ConfigHome
{
public:
    // Saves both whether the variable was set and its value before replacing it; encodeName turns
    // the path into the local file-name encoding.
    explicit ConfigHome(const QString& path)
        : m_wasSet(qEnvironmentVariableIsSet("XDG_CONFIG_HOME")),
          m_saved(qgetenv("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(path));
    }
    // Puts back the exact prior state: the variable is removed if it was absent, rather than left
    // set to an empty value.
    ~ConfigHome()
    {
        if (m_wasSet)
            qputenv("XDG_CONFIG_HOME", m_saved);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }
    // Copying is deleted so the environment is restored only once.
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

private:
    // Tells "not set" apart from "set to empty", which the saved bytes alone cannot.
    bool m_wasSet;
    QByteArray m_saved;
};

} // namespace

// Every test works on trasovnik.ini inside a fresh temporary directory; most open a Registry on
// that path, write, sync, and then open a second Registry on the same path to see what actually
// reached the file.
class TestRegistry : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs this before each test function and each data row, so every row starts with an
    // empty directory; replacing m_dir deletes the previous directory.
    void init();

    void sectionNames_data();
    void sectionNames();
    void defaultLocationFollowsConfigHome();
    void defaultConstructorWritesThere();

    void missingValuesGiveFallbacks();
    void stringsRoundTrip_data();
    void stringsRoundTrip();
    void typedValuesRoundTrip();
    void valuesReadBeforeSync();
    void fileIsUtf8WithReadableSections();
    void handWrittenSectionNames();

    void readInt_data();
    void readInt();
    void readDouble_data();
    void readDouble();
    void readBool_data();
    void readBool();
    void readColor_data();
    void readColor();
    void readFont_data();
    void readFont();
    void readStringOfOtherTypes_data();
    void readStringOfOtherTypes();
    void readBytesOfText();

    void garbageFileReadsDefaultsAndStaysWritable_data();
    void garbageFileReadsDefaultsAndStaysWritable();
    void eraseSectionLeavesOthers();
    void valueNamesAndRemove();
    void unwritableLocationFailsQuietly();
    void failedSyncIsTold_data();
    void failedSyncIsTold();

private:
    // The file does not exist until a test writes it or a Registry syncs.
    QString path() const { return m_dir->filePath(u"trasovnik.ini"_s); }
    // A settings file with one hand-written value in [Main].
    void writeMain(const QByteArray& line);

    // Held by pointer so init can swap in a new directory.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestRegistry::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

// The line is written as raw bytes under a [Main] header, so rows hold exactly what a hand editor
// would put in the file, including QSettings' quoting and @-prefixed forms.
void TestRegistry::writeMain(const QByteArray& line)
{
    QVERIFY(testsupport::writeFile(path(), "[Main]\n" + line + "\n"));
}

// ---- location ----------------------------------------------------------------------------

void TestRegistry::sectionNames_data()
{
    QTest::addColumn<Section>("section");
    QTest::addColumn<QString>("name");
    QTest::newRow("Main") << Section::Main << u"Main"_s;
    QTest::newRow("TForm1Grid") << Section::TForm1Grid << u"TForm1Grid"_s;
    QTest::newRow("Okna") << Section::Okna << u"Okna"_s;
    // The section for Nastaveni carries the diacritic in its name, unlike the enumerator.
    QTest::newRow("Nastavení") << Section::Nastaveni << u"Nastavení"_s;
    QTest::newRow("Default") << Section::Default << u"Default"_s;
    QTest::newRow("Ucely") << Section::Ucely << u"Ucely"_s;
}

void TestRegistry::sectionNames()
{
    QFETCH(Section, section);
    QFETCH(QString, name);
    QCOMPARE(Registry::sectionName(section), name);
}

void TestRegistry::defaultLocationFollowsConfigHome()
{
    ConfigHome home(m_dir->path());
    QCOMPARE(Registry::defaultLocation(), m_dir->path() + u"/trasovnik/trasovnik.ini"_s);
}

void TestRegistry::defaultConstructorWritesThere()
{
    // Built outside the block because ConfigHome restores the environment when the block ends; the
    // file is then read through an explicit path, independent of the environment.
    const QString expected = m_dir->path() + u"/trasovnik/trasovnik.ini"_s;
    {
        // Only ever with the config home pointed at the temporary directory.
        ConfigHome home(m_dir->path());
        // Constructed with no path, so the location comes from XDG_CONFIG_HOME, now the temporary
        // directory.
        Registry registry;
        QCOMPARE(registry.location(), expected);
        registry.writeString(Section::Main, u"LastTR"_s, u"/data/jízdy.trs"_s);
        QVERIFY(registry.sync());
    }
    QVERIFY(QFileInfo::exists(expected));
    Registry again(expected);
    QCOMPARE(again.readString(Section::Main, u"LastTR"_s, u"(Není)"_s), u"/data/jízdy.trs"_s);
}

// ---- round trips ---------------------------------------------------------------------------

void TestRegistry::missingValuesGiveFallbacks()
{
    // The path does not exist yet, so every read below must return its fallback.
    Registry registry(path());
    QCOMPARE(registry.readString(Section::Main, u"LastTR"_s, u"(Není)"_s), u"(Není)"_s);
    // The last two arguments are the accepted range, here 0..10.
    QCOMPARE(registry.readInt(Section::Nastaveni, u"MestaSep"_s, 0, 0, 10), 0);
    QCOMPARE(registry.readDouble(Section::Okna, u"x"_s, 2.5), 2.5);
    QCOMPARE(registry.readBool(Section::Nastaveni, u"OznacSoukrome"_s, true), true);
    QCOMPARE(registry.readColor(Section::Nastaveni, u"SoukromeColor"_s, QColor(255, 128, 0)),
             QColor(255, 128, 0));
    const QFont font(u"Serif"_s, 13);
    QCOMPARE(registry.readFont(Section::Nastaveni, u"Font"_s, font), font);
    QCOMPARE(registry.readBytes(Section::Main, u"Geometry"_s, "x"), QByteArray("x"));
    QVERIFY(!registry.contains(Section::Main, u"LastTR"_s));
    QVERIFY(registry.valueNames(Section::Main).isEmpty());
    // Reading creates no file.
    QVERIFY(!QFileInfo::exists(path()));
}

// Each row holds characters that QSettings' ini format treats specially: backslashes, quotes, a
// leading @, semicolons and equals signs, a line break, surrounding blanks, commas; each must come
// back unchanged.
void TestRegistry::stringsRoundTrip_data()
{
    QTest::addColumn<QString>("value");
    QTest::newRow("diacritics") << u"Služební cesta, Brno – Praha"_s;
    QTest::newRow("windows path") << u"C:\\Data\\Kniha jízd.trs"_s;
    QTest::newRow("quotes") << u"\"uvozovky\" a 'apostrofy'"_s;
    // Unescaped, a leading @ would be read as a QSettings type marker.
    QTest::newRow("leading at") << u"@Rect(1 2 3 4)"_s;
    QTest::newRow("semicolon and equals") << u"a=b; c"_s;
    QTest::newRow("line break") << u"první\ndruhý"_s;
    QTest::newRow("blanks around") << u"  odsazeno  "_s;
    QTest::newRow("empty") << QString(u""_s);
    // Unquoted commas would be read back as a list and joined as "0, 64, 0", so this must stay
    // exactly "0,64,0".
    QTest::newRow("grid column") << u"0,64,0"_s;
}

// The write goes through sync in its own scope, and a fresh Registry reads it from the file.
void TestRegistry::stringsRoundTrip()
{
    QFETCH(QString, value);
    {
        Registry registry(path());
        registry.writeString(Section::Ucely, u"0"_s, value);
        QVERIFY(registry.sync());
    }
    Registry registry(path());
    QCOMPARE(registry.readString(Section::Ucely, u"0"_s, u"fallback"_s), value);
}

void TestRegistry::typedValuesRoundTrip()
{
    QFont font(u"DejaVu Sans"_s, 11);
    font.setBold(true);
    font.setItalic(true);
    // The explicit length keeps the embedded NUL bytes that a plain C-string constructor would
    // stop at.
    const QByteArray bytes("\x00\x01\xff geometry", 13);
    {
        Registry registry(path());
        registry.writeInt(Section::Nastaveni, u"MestaSep"_s, 7);
        registry.writeInt(Section::Nastaveni, u"dny"_s, -3);
        // Its decimal form is 0.30000000000000004, far longer than a short default print would
        // keep.
        registry.writeDouble(Section::Okna, u"Scale"_s, 0.1 + 0.2);
        registry.writeBool(Section::Nastaveni, u"Spojit"_s, true);
        registry.writeBool(Section::Nastaveni, u"CanIfFiremni"_s, false);
        registry.writeColor(Section::Nastaveni, u"SoukromeColor"_s, QColor(255, 128, 0));
        // Alpha 4 must survive, so the stored form has to carry alpha as well as RGB.
        registry.writeColor(Section::Nastaveni, u"Translucent"_s, QColor(1, 2, 3, 4));
        registry.writeFont(Section::Nastaveni, u"Font"_s, font);
        registry.writeBytes(Section::Main, u"Geometry"_s, bytes);
        QVERIFY(registry.sync());
    }
    Registry registry(path());
    QCOMPARE(registry.readInt(Section::Nastaveni, u"MestaSep"_s, 0, 0, 10), 7);
    // Read with no range given, -3 comes back, so the default bounds admit negative values.
    QCOMPARE(registry.readInt(Section::Nastaveni, u"dny"_s, 0), -3);
    QCOMPARE(registry.readDouble(Section::Okna, u"Scale"_s, 0.0), 0.1 + 0.2);
    QCOMPARE(registry.readBool(Section::Nastaveni, u"Spojit"_s, false), true);
    QCOMPARE(registry.readBool(Section::Nastaveni, u"CanIfFiremni"_s, true), false);
    QCOMPARE(registry.readColor(Section::Nastaveni, u"SoukromeColor"_s, Qt::black),
             QColor(255, 128, 0));
    QCOMPARE(registry.readColor(Section::Nastaveni, u"Translucent"_s, Qt::black),
             QColor(1, 2, 3, 4));
    const QFont read = registry.readFont(Section::Nastaveni, u"Font"_s, QFont());
    QCOMPARE(read.family(), u"DejaVu Sans"_s);
    QCOMPARE(read.pointSize(), 11);
    QVERIFY(read.bold());
    QVERIFY(read.italic());
    QCOMPARE(registry.readBytes(Section::Main, u"Geometry"_s), bytes);
}

void TestRegistry::valuesReadBeforeSync()
{
    // Values written in this run read back before anything reaches the file.
    Registry registry(path());
    registry.writeInt(Section::Nastaveni, u"dny"_s, 4);
    registry.writeBool(Section::Nastaveni, u"Spojit"_s, true);
    registry.writeDouble(Section::Okna, u"Scale"_s, 1.25);
    QCOMPARE(registry.readInt(Section::Nastaveni, u"dny"_s, 0, 0, 10), 4);
    // An int written in this run also reads as its text, "4".
    QCOMPARE(registry.readString(Section::Nastaveni, u"dny"_s, QString()), u"4"_s);
    QCOMPARE(registry.readBool(Section::Nastaveni, u"Spojit"_s, false), true);
    QCOMPARE(registry.readDouble(Section::Okna, u"Scale"_s, 0.0), 1.25);
}

void TestRegistry::fileIsUtf8WithReadableSections()
{
    {
        Registry registry(path());
        registry.writeString(Section::Default, u"MistoStr"_s, u"Třebíč - Žďár"_s);
        registry.writeString(Section::Main, u"LastTR"_s, u"/home/jízdy.trs"_s);
        QVERIFY(registry.sync());
    }
    QFile file(path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The diacritics must appear as plain UTF-8 bytes, not escaped.
    QVERIFY(bytes.contains(u"Třebíč - Žďár"_s.toUtf8()));
    QVERIFY(bytes.contains("[Default]"));
    QVERIFY(bytes.contains("[Main]"));
}

void TestRegistry::handWrittenSectionNames()
{
    // A user editing the file writes the sub-key with its diacritic, in UTF-8.
    QVERIFY(
        testsupport::writeFile(path(), u"[Nastavení]\nMestaSep=3\nJméno=Jiří Novák\n"_s.toUtf8()));
    // The header "[Nastavení]" written by hand in UTF-8 must match Section::Nastaveni, and the key
    // "Jméno" must match too.
    Registry registry(path());
    QCOMPARE(registry.readInt(Section::Nastaveni, u"MestaSep"_s, 0, 0, 10), 3);
    QCOMPARE(registry.readString(Section::Nastaveni, u"Jméno"_s, QString()), u"Jiří Novák"_s);
}

// ---- values of the wrong kind --------------------------------------------------------------

void TestRegistry::readInt_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("expected");
    // Every read asks for 0..10 with 5 as the fallback.
    QTest::newRow("number") << QByteArray("v=7") << 7;
    // QSettings removes the quotes, leaving " 8 "; the blanks around the number are accepted.
    QTest::newRow("blanks") << QByteArray("v=\" 8 \"") << 8;
    QTest::newRow("lowest") << QByteArray("v=0") << 0;
    QTest::newRow("highest") << QByteArray("v=10") << 10;
    QTest::newRow("above range") << QByteArray("v=11") << 5;
    QTest::newRow("below range") << QByteArray("v=-1") << 5;
    // Beyond the range of int, so the fallback comes back rather than a wrapped value.
    QTest::newRow("beyond int") << QByteArray("v=99999999999") << 5;
    QTest::newRow("text") << QByteArray("v=abc") << 5;
    // The whole text must be a number; a numeric prefix is not enough.
    QTest::newRow("trailing text") << QByteArray("v=3x") << 5;
    QTest::newRow("fraction") << QByteArray("v=1.5") << 5;
    QTest::newRow("empty") << QByteArray("v=") << 5;
    // Unquoted commas make QSettings return a list, which is not a number.
    QTest::newRow("list") << QByteArray("v=1,2") << 5;
    QTest::newRow("rectangle") << QByteArray("v=@Rect(1 2 3 4)") << 5;
    // A damaged serialized value must also give the fallback.
    QTest::newRow("broken variant") << QByteArray("v=@Variant(\\0\\x1)") << 5;
    QTest::newRow("missing") << QByteArray("w=1") << 5;
}

void TestRegistry::readInt()
{
    QFETCH(QByteArray, line);
    QFETCH(int, expected);
    writeMain(line);
    Registry registry(path());
    // Fallback 5 with range 0..10, the numbers every row above is written against.
    QCOMPARE(registry.readInt(Section::Main, u"v"_s, 5, 0, 10), expected);
}

void TestRegistry::readDouble_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<double>("expected");
    QTest::newRow("number") << QByteArray("v=2.25") << 2.25;
    QTest::newRow("whole") << QByteArray("v=3") << 3.0;
    QTest::newRow("exponent") << QByteArray("v=1e3") << 1000.0;
    QTest::newRow("text") << QByteArray("v=abc") << -1.0;
    // nan and inf are refused, like text, so only finite numbers are taken.
    QTest::newRow("nan") << QByteArray("v=nan") << -1.0;
    QTest::newRow("infinity") << QByteArray("v=inf") << -1.0;
    // 1e999 overflows a double and gives the fallback.
    QTest::newRow("overflow") << QByteArray("v=1e999") << -1.0;
    QTest::newRow("empty") << QByteArray("v=") << -1.0;
}

void TestRegistry::readDouble()
{
    QFETCH(QByteArray, line);
    QFETCH(double, expected);
    writeMain(line);
    Registry registry(path());
    QCOMPARE(registry.readDouble(Section::Main, u"v"_s, -1.0), expected);
}

void TestRegistry::readBool_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("fallback");
    QTest::addColumn<bool>("expected");
    QTest::newRow("true") << QByteArray("v=true") << false << true;
    QTest::newRow("TRUE") << QByteArray("v=TRUE") << false << true;
    QTest::newRow("1") << QByteArray("v=1") << false << true;
    QTest::newRow("yes") << QByteArray("v=yes") << false << true;
    QTest::newRow("false") << QByteArray("v=false") << true << false;
    QTest::newRow("0") << QByteArray("v=0") << true << false;
    QTest::newRow("no") << QByteArray("v=No") << true << false;
    // An unknown word gives whichever fallback is passed, as the pair of rows shows.
    QTest::newRow("word, fallback true") << QByteArray("v=maybe") << true << true;
    QTest::newRow("word, fallback false") << QByteArray("v=maybe") << false << false;
    QTest::newRow("2") << QByteArray("v=2") << false << false;
    // An empty value also gives the fallback, here true.
    QTest::newRow("empty") << QByteArray("v=") << true << true;
    QTest::newRow("rectangle") << QByteArray("v=@Rect(1 2 3 4)") << false << false;
}

void TestRegistry::readBool()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, fallback);
    QFETCH(bool, expected);
    writeMain(line);
    Registry registry(path());
    QCOMPARE(registry.readBool(Section::Main, u"v"_s, fallback), expected);
}

void TestRegistry::readColor_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QColor>("expected");
    const QColor fallback(1, 2, 3);
    QTest::newRow("hex") << QByteArray("v=#ff8000") << QColor(255, 128, 0);
    // Eight hex digits are read as #AARRGGBB, so the leading 80 becomes alpha 128.
    QTest::newRow("hex with alpha") << QByteArray("v=#80ff8000") << QColor(255, 128, 0, 128);
    QTest::newRow("name") << QByteArray("v=red") << QColor(Qt::red);
    QTest::newRow("bad digits") << QByteArray("v=#zzzzzz") << fallback;
    QTest::newRow("short") << QByteArray("v=#12") << fallback;
    QTest::newRow("unknown name") << QByteArray("v=oranžová") << fallback;
    // A comma triple is read as a list and refused, not taken as RGB.
    QTest::newRow("triple") << QByteArray("v=255,128,0") << fallback;
    // A plain number is not taken as a packed colour.
    QTest::newRow("number") << QByteArray("v=33023") << fallback;
    QTest::newRow("empty") << QByteArray("v=") << fallback;
}

void TestRegistry::readColor()
{
    QFETCH(QByteArray, line);
    QFETCH(QColor, expected);
    writeMain(line);
    Registry registry(path());
    QCOMPARE(registry.readColor(Section::Main, u"v"_s, QColor(1, 2, 3)), expected);
}

void TestRegistry::readFont_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pointSize");
    // The comma-separated font description, quoted so QSettings hands it over as one string.
    QTest::newRow("stored form") << QByteArray("v=\"Sans Serif,12,-1,5,400,0,0,0,0,0,0,0,0,0,0,1\"")
                                 << u"Sans Serif"_s << 12;
    // Unquoted, QSettings splits it into a list; the font is still read from it.
    QTest::newRow("unquoted") << QByteArray("v=Sans Serif,14,-1,5,400,0,0,0,0,0,0,0,0,0,0,1")
                              << u"Sans Serif"_s << 14;
    QTest::newRow("lone word") << QByteArray("v=Arial") << u"Fallback"_s << 9;
    QTest::newRow("no size") << QByteArray("v=Arial,abc,-1") << u"Fallback"_s << 9;
    QTest::newRow("negative sizes") << QByteArray("v=Arial,-1,-1") << u"Fallback"_s << 9;
    QTest::newRow("no family") << QByteArray("v=,12,-1") << u"Fallback"_s << 9;
    // More fields than the stored form has is refused.
    QTest::newRow("too many fields")
        << QByteArray("v=A,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1") << u"Fallback"_s << 9;
    QTest::newRow("empty") << QByteArray("v=") << u"Fallback"_s << 9;
}

void TestRegistry::readFont()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, family);
    QFETCH(int, pointSize);
    writeMain(line);
    Registry registry(path());
    // The fallback "Fallback" at size 9 marks the rows whose stored value is refused.
    const QFont font = registry.readFont(Section::Main, u"v"_s, QFont(u"Fallback"_s, 9));
    QCOMPARE(font.family(), family);
    QCOMPARE(font.pointSize(), pointSize);
}

void TestRegistry::readStringOfOtherTypes_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << QByteArray("v=Brno") << u"Brno"_s;
    // QSettings reads unquoted commas as a list; the text comes back whole.
    QTest::newRow("unquoted commas")
        << QByteArray("v=Brno, Praha,Olomouc") << u"Brno, Praha, Olomouc"_s;
    // Values QSettings decodes as other types, such as a rectangle, bytes or a damaged variant,
    // give the fallback rather than text.
    QTest::newRow("rectangle") << QByteArray("v=@Rect(1 2 3 4)") << u"fallback"_s;
    QTest::newRow("bytes") << QByteArray("v=@ByteArray(abc)") << u"fallback"_s;
    QTest::newRow("broken variant") << QByteArray("v=@Variant(\\0\\0\\0\\x7f)") << u"fallback"_s;
    // An @ form with a type name QSettings does not know stays plain text, as written.
    QTest::newRow("unknown type") << QByteArray("v=@Foo(1)") << u"@Foo(1)"_s;
}

void TestRegistry::readStringOfOtherTypes()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, expected);
    writeMain(line);
    Registry registry(path());
    QCOMPARE(registry.readString(Section::Main, u"v"_s, u"fallback"_s), expected);
}

void TestRegistry::readBytesOfText()
{
    writeMain("v=not bytes");
    Registry registry(path());
    // Plain text is not taken as bytes; the fallback comes back.
    QCOMPARE(registry.readBytes(Section::Main, u"v"_s, "fallback"), QByteArray("fallback"));
}

// ---- damaged files -------------------------------------------------------------------------

void TestRegistry::garbageFileReadsDefaultsAndStaysWritable_data()
{
    QTest::addColumn<QByteArray>("content");
    QByteArray binary;
    // Since 37 is odd, each run of 256 steps gives every byte value once, so the 512 bytes hold
    // each value twice.
    for (int i = 0; i < 512; ++i)
        binary.append(char((i * 37 + 11) % 256));
    QTest::newRow("binary") << binary;
    QTest::newRow("nul bytes") << QByteArray(64, '\0');
    QTest::newRow("broken sections") << QByteArray("[Main\nLastTR\n=x\n[[[\n]]]\n[Nastav");
    QTest::newRow("unterminated quote") << QByteArray("[Main]\nLastTR=\"C:\\bez konce\n");
    // Bytes that are not valid UTF-8, in both a key and a value.
    QTest::newRow("invalid utf-8") << QByteArray("[Main]\nLastT\xff\xfe=\xc3\x28\n");
    QTest::newRow("empty") << QByteArray();
}

// Each damaged file must read as fallbacks, survive listing and reading whatever names it yields,
// and then be replaced by sync with values a fresh Registry reads back.
void TestRegistry::garbageFileReadsDefaultsAndStaysWritable()
{
    QFETCH(QByteArray, content);
    QVERIFY(testsupport::writeFile(path(), content));
    {
        Registry registry(path());
        QCOMPARE(registry.readInt(Section::Nastaveni, u"MestaSep"_s, 0, 0, 10), 0);
        QCOMPARE(registry.readBool(Section::Nastaveni, u"OznacSoukrome"_s, true), true);
        QCOMPARE(registry.readColor(Section::Nastaveni, u"SoukromeColor"_s, Qt::blue),
                 QColor(Qt::blue));
        QCOMPARE(registry.readFont(Section::Nastaveni, u"Font"_s, QFont(u"Fallback"_s, 9)).family(),
                 u"Fallback"_s);
        QCOMPARE(registry.readBytes(Section::Main, u"Geometry"_s), QByteArray());
        // Whatever the names read as, listing and reading them must not fail.
        for (Section section : {Section::Main, Section::TForm1Grid, Section::Okna,
                                Section::Nastaveni, Section::Default, Section::Ucely}) {
            for (const QString& name : registry.valueNames(section))
                registry.readString(section, name, QString());
        }

        registry.writeString(Section::Main, u"LastPHM"_s, u"/data/nákupy.phm"_s);
        registry.writeInt(Section::Nastaveni, u"MestaSep"_s, 2);
        // Sync must succeed over the damaged file.
        QVERIFY(registry.sync());
    }
    Registry registry(path());
    QCOMPARE(registry.readString(Section::Main, u"LastPHM"_s, QString()), u"/data/nákupy.phm"_s);
    QCOMPARE(registry.readInt(Section::Nastaveni, u"MestaSep"_s, 0, 0, 10), 2);
}

void TestRegistry::eraseSectionLeavesOthers()
{
    {
        Registry registry(path());
        registry.writeString(Section::TForm1Grid, u"Grid.Datum"_s, u"0,64,0"_s);
        registry.writeString(Section::TForm1Grid, u"Grid.Misto"_s, u"3,200,0"_s);
        registry.writeString(Section::Main, u"LastTR"_s, u"a.trs"_s);
        // Erasing before any sync must also drop the values written in this run, and writing to
        // the section afterwards must still work.
        registry.eraseSection(Section::TForm1Grid);
        QVERIFY(registry.valueNames(Section::TForm1Grid).isEmpty());
        registry.writeString(Section::TForm1Grid, u"Grid.Ucel"_s, u"4,80,0"_s);
        QVERIFY(registry.sync());
    }
    Registry registry(path());
    // Only the value written after the erase reached the file; [Main] is untouched.
    QCOMPARE(registry.valueNames(Section::TForm1Grid), QStringList{u"Grid.Ucel"_s});
    QCOMPARE(registry.readString(Section::Main, u"LastTR"_s, QString()), u"a.trs"_s);
}

void TestRegistry::valueNamesAndRemove()
{
    Registry registry(path());
    registry.writeString(Section::Ucely, u"2"_s, u"Nákup"_s);
    registry.writeString(Section::Ucely, u"0"_s, u"Jednání"_s);
    registry.writeString(Section::Ucely, u"1"_s, u"Servis"_s);
    registry.writeString(Section::Default, u"UcelStr"_s, u"Jednání"_s);
    // Written as 2, 0, 1 but listed as 0, 1, 2.
    QCOMPARE(registry.valueNames(Section::Ucely), (QStringList{u"0"_s, u"1"_s, u"2"_s}));
    QVERIFY(registry.contains(Section::Ucely, u"1"_s));
    // contains looks only in the given section, so the same name elsewhere does not count.
    QVERIFY(!registry.contains(Section::Default, u"1"_s));

    registry.remove(Section::Ucely, u"1"_s);
    QVERIFY(!registry.contains(Section::Ucely, u"1"_s));
    QCOMPARE(registry.valueNames(Section::Ucely), (QStringList{u"0"_s, u"2"_s}));
    QCOMPARE(registry.valueNames(Section::Default), QStringList{u"UcelStr"_s});
}

void TestRegistry::unwritableLocationFailsQuietly()
{
    // A path below a plain file can never be created, not even by root.
    const QString blocker = m_dir->filePath(u"soubor"_s);
    QVERIFY(testsupport::writeFile(blocker, "x"));
    // The folder would have to be made below a plain file, which cannot happen.
    Registry registry(blocker + u"/trasovnik/trasovnik.ini"_s);
    registry.writeInt(Section::Nastaveni, u"dny"_s, 3);
    // sync reports the failure instead of stopping the run.
    QVERIFY(!registry.sync());
    // The run goes on with the values it has.
    QCOMPARE(registry.readInt(Section::Nastaveni, u"dny"_s, 0, 0, 10), 3);
}

// Settings that could not be written are not lost without a word: sync() says so with the
// reason, the old file stays readable and the run goes on with the values it has.
void TestRegistry::failedSyncIsTold_data()
{
    QTest::addColumn<bool>("fullDisk");
    QTest::addColumn<QString>("message");
    QTest::newRow("full disk") << true << u"Nastavení se nepodařilo uložit (disk je plný)."_s;
    QTest::newRow("folder cannot be made")
        << false << u"Nastavení se nepodařilo uložit (soubor nastavení nelze zapsat)."_s;
}

// The fullDisk row first syncs a small valid file; the other row points at a path below a plain
// file. The child's return codes 1 to 5 each name the check that failed.
void TestRegistry::failedSyncIsTold()
{
    QFETCH(bool, fullDisk);
    QFETCH(QString, message);
    QString file = path();
    if (fullDisk) {
        Registry old(file);
        old.writeString(Section::Main, u"LastTR"_s, u"a.trs"_s);
        QVERIFY(old.sync());
        // After a successful sync there is no failure text.
        QCOMPARE(old.syncFailure(), QString());
    } else {
        // A path below a plain file can never be created, not even by root.
        QVERIFY(testsupport::writeFile(m_dir->filePath(u"soubor"_s), "x"));
        file = m_dir->filePath(u"soubor/trasovnik.ini"_s);
    }
    const int code = testsupport::runInChild([&] {
        if (!testsupport::limitFileSize(256))
            return 1;
        Registry registry(file);
        // 4000 characters, far above the 256 passed to limitFileSize, so the write cannot fit.
        registry.writeString(Section::Nastaveni, u"Kalkulacka"_s, QString(4000, u'x'));
        if (registry.sync())
            return 2;
        if (registry.syncFailure() != message)
            return 3;
        // The value lost by the failed sync is still there in memory.
        if (registry.readString(Section::Nastaveni, u"Kalkulacka"_s, {}).size() != 4000)
            return 4;
        // What was lost stays told, even when a later small change can be written.
        registry.writeInt(Section::Nastaveni, u"Dny"_s, 3);
        registry.sync();
        if (registry.syncFailure() != message)
            return 5;
        return 0;
    });
    QCOMPARE(code, 0);
    // The failed write must not have damaged the file written before it.
    if (fullDisk) {
        Registry after(file);
        QCOMPARE(after.readString(Section::Main, u"LastTR"_s, QString()), u"a.trs"_s);
    }
}

// QTEST_MAIN, not the GUI-less variant, gives an application object for the QFont and QColor
// values used here.
QTEST_MAIN(TestRegistry)
#include "tst_registry.moc"
