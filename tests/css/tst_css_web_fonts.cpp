/*
 * Follows a @font-face rule from registration in a document's selector, through the request for
 * its sources, to a font installed in Qt's database under a generated name. Rules are mostly
 * assembled by hand through FontFaceRule, and one test runs the parser instead. A recording
 * FontServices replaces the loader: init() installs a fresh one and cleanup() takes it away. Tests
 * release their selectors before they return, because a source being destroyed still reports to
 * the services.
 */
#include "css/css_font_selector.h"
#include "css/css_names.h"
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_value_impl.h"
#include "css/cssom_services.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QtEndian>
#include <QtTest>

using namespace DOM;

namespace {

// Two documents (fake, never dereferenced) whose loaders record what they are asked for.
class FontServices : public CSSOMServices {
public:
    orvel::CachedFont* requestFont(DocumentImpl* document, const QString& url) override
    {
        requested << QStringLiteral("%1 %2").arg(document == first() ? 1 : 2).arg(url);
        if (url.contains(QLatin1String("refused")))
            return nullptr;
        // Only a non-null token: the address of a char passed off as a font, which must never be
        // read through.
        return reinterpret_cast<orvel::CachedFont*>(&fontStorage);
    }
    void addFontClient(orvel::CachedFont*, orvel::CachedObjectClient* client) override { clients << client; }
    void removeFontClient(orvel::CachedFont*, orvel::CachedObjectClient* client) override { clients.removeAll(client); }
    void webFontsChanged(DocumentImpl* document) override { changed << document; }

    // Documents are told apart by address alone, so two neighbouring chars are enough. They are
    // static so that first() and second() work without a services object.
    static DocumentImpl* first() { return reinterpret_cast<DocumentImpl*>(&documents[0]); }
    static DocumentImpl* second() { return reinterpret_cast<DocumentImpl*>(&documents[1]); }
    static char documents[2];

    QStringList requested;
    QList<orvel::CachedObjectClient*> clients;
    QList<DocumentImpl*> changed;
    char fontStorage = 0;
};
char FontServices::documents[2];

// An empty format means that none is declared. With local set, resource is the name of a font on
// the machine and not an address.
struct SrcItem {
    QString resource;
    QString format;
    bool local;
};

// A font-face rule with these families (a leading '=' makes an identifier) and sources.
struct FontFaceRule {
    FontFaceRule(const QStringList& families, const QList<SrcItem>& sources)
        : sheet(new CSSStyleSheetImpl(static_cast<StyleBaseImpl*>(nullptr)))
    {
        // The test's own hold is taken before the sheet is handed to the rule, so the sheet's life
        // does not hang on what the rule does with it.
        sheet->ref();
        rule = new CSSFontFaceRuleImpl(sheet);
        rule->ref();
        auto* block = new CSSStyleDeclarationImpl(rule);
        rule->setDeclaration(block);
        // An empty list leaves the property out altogether instead of adding an empty one; the "no
        // family" and "no src" rows rely on this.
        if (!families.isEmpty()) {
            auto* list = new CSSValueListImpl(true);
            for (const QString& f : families) {
                // "=serif" is looked up as "serif", with a length of 6 - 1 = 5. The temporary from
                // toLatin1() lives until the end of the whole expression, so its pointer holds
                // during the lookup.
                if (f.startsWith(QLatin1Char('=')))
                    list->append(
                        new CSSPrimitiveValueImpl(lookupCSSValue(f.mid(1).toLatin1().constData(), f.size() - 1)));
                else
                    list->append(new FontFamilyValueImpl(f));
            }
            block->mergeParsedProperty(new CSSProperty(CSS_PROP_FONT_FAMILY, list));
        }
        if (!sources.isEmpty()) {
            auto* list = new CSSValueListImpl(true);
            for (const SrcItem& s : sources) {
                auto* item = new CSSFontFaceSrcValueImpl(DOMString(s.resource), s.local);
                if (!s.format.isEmpty())
                    item->setFormat(DOMString(s.format));
                list->append(item);
            }
            block->mergeParsedProperty(new CSSProperty(CSS_PROP_SRC, list));
        }
    }
    ~FontFaceRule()
    {
        // The rule goes first and the sheet it was made with last, the reverse of the
        // construction.
        StyleBaseImpl::releaseChild(rule);
        sheet->deref();
    }
    CSSStyleSheetImpl* sheet;
    CSSFontFaceRuleImpl* rule;
};

// Returns the first of these files that opens, or an empty array. Callers must handle the empty
// case by skipping or by leaving out rows, since not every machine has these fonts.
QByteArray systemFont()
{
    for (const char* path :
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}) {
        QFile file(QString::fromLatin1(path));
        if (file.open(QIODevice::ReadOnly))
            return file.readAll();
    }
    return QByteArray();
}

} // namespace

// Lets QVariant carry these types, which addColumn and QFETCH need for the sources column.
Q_DECLARE_METATYPE(SrcItem)
Q_DECLARE_METATYPE(QList<SrcItem>)

class TestWebFonts : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() and cleanup() around each test, and around each row of a table, so what
    // one row records cannot leak into the next.
    void init();
    void cleanup();
    void registration_data();
    void registration();
    void loadingStartsOncePerFace();
    void parsedRuleRegisters();
    void fontOfOneDocumentIsInvisibleToAnother();
    void destroyingASourceRemovesOnlyItsFont();
    void renamingRefusesBrokenFonts_data();
    void renamingRefusesBrokenFonts();

private:
    FontServices* m_services = nullptr;
};

void TestWebFonts::init()
{
    m_services = new FontServices;
    setCSSOMServices(m_services);
}

void TestWebFonts::cleanup()
{
    // The global pointer is cleared before the object is deleted, so it never points at freed
    // memory.
    setCSSOMServices(nullptr);
    delete m_services;
}

// Empty keys mean that the rule must register nothing. Otherwise the keys are the family names in
// lower case.
void TestWebFonts::registration_data()
{
    QTest::addColumn<QStringList>("families");
    QTest::addColumn<QList<SrcItem>>("sources");
    QTest::addColumn<bool>("withDocument");
    QTest::addColumn<QStringList>("keys"); // of the selector's hash, sorted
    QTest::addColumn<int>("sourceCount");

    const QList<SrcItem> woff {{"http://f.test/a.woff", "", false}};
    QTest::newRow("one family") << QStringList {"Web Sans"} << woff << true << QStringList {"web sans"} << 1;
    QTest::newRow("no src") << QStringList {"Web Sans"} << QList<SrcItem>() << true << QStringList() << 0;
    QTest::newRow("no family") << QStringList() << woff << true << QStringList() << 0;
    QTest::newRow("eot only") << QStringList {"A"} << QList<SrcItem> {{"http://f.test/a.eot", "", false}} << true
                              << QStringList() << 0;
    // A declared format outranks the ending: the same .eot address that is refused above is
    // accepted once it is declared as woff.
    QTest::newRow("eot declared woff") << QStringList {"A"} << QList<SrcItem> {{"http://f.test/a.eot", "woff", false}}
                                       << true << QStringList {"a"} << 1;
    QTest::newRow("unknown format") << QStringList {"A"} << QList<SrcItem> {{"http://f.test/a", "svg", false}} << true
                                    << QStringList() << 0;
    // A remote source needs a document to load it, so without one the face is dropped. A local
    // source needs no loading and is kept.
    QTest::newRow("remote without a document") << QStringList {"A"} << woff << false << QStringList() << 0;
    QTest::newRow("local without a document")
        << QStringList {"A"} << QList<SrcItem> {{"Foo", "", true}} << false << QStringList {"a"} << 1;
    // Both names lead to one face, so there is still one source. registration() then expects two
    // references, one for each name.
    QTest::newRow("two names") << QStringList {"One", "TWO"} << woff << true << QStringList {"one", "two"} << 1;
    // A generic keyword is stored under a prefixed key, "-orvel-serif", apart from a family that
    // is literally called serif. Keywords that are not generic families, such as bold, register
    // nothing.
    QTest::newRow("generic name") << QStringList {"=serif"} << woff << true << QStringList {"-orvel-serif"} << 1;
    QTest::newRow("other identifier") << QStringList {"=bold"} << woff << true << QStringList() << 0;
}

void TestWebFonts::registration()
{
    QFETCH(QStringList, families);
    QFETCH(QList<SrcItem>, sources);
    QFETCH(bool, withDocument);
    QFETCH(QStringList, keys);
    QFETCH(int, sourceCount);
    FontFaceRule rule(families, sources);
    auto* selector = new CSSFontSelector(withDocument ? FontServices::first() : nullptr);
    selector->ref();
    selector->registerFontFaceRule(rule.rule);
    QStringList found = selector->faces().keys();
    // A hash returns its keys in no fixed order, so they are sorted before the comparison.
    found.sort();
    QCOMPARE(found, keys);
    if (!keys.isEmpty()) {
        WebFontFace* face = selector->faces().value(keys.first());
        QCOMPARE(face->sources().size(), sourceCount);
        QCOMPARE(face->refCount(), keys.size());
        QCOMPARE(face->names().size(), keys.size());
    }
    selector->deref(); // ASan catches a face destroyed twice or left behind
}

// A rule as the parser builds it from a sheet.
void TestWebFonts::parsedRuleRegisters()
{
    auto* sheet = new CSSStyleSheetImpl(static_cast<StyleBaseImpl*>(nullptr), DOMString("http://f.test/s.css"));
    sheet->ref();
    sheet->parseString(DOMString("@font-face { font-family: 'Web Face', serif; src: url(w.woff) format('woff'), "
                                 "url(w.eot); }"),
        true);
    // QCOMPARE wants both sides to have the same type, hence the ul suffix. The length is checked
    // before item(0) is used.
    QCOMPARE(sheet->length(), 1ul);
    auto* rule = static_cast<CSSRuleImpl*>(sheet->item(0));
    QVERIFY(rule->isFontFaceRule());
    auto* selector = new CSSFontSelector(FontServices::first());
    selector->ref();
    selector->registerFontFaceRule(static_cast<CSSFontFaceRuleImpl*>(rule));
    QStringList keys = selector->faces().keys();
    keys.sort();
    QCOMPARE(keys, (QStringList {"-orvel-serif", "web face"}));
    WebFontFace* face = selector->faces().value(QStringLiteral("web face"));
    // Of the two sources in the rule, url(w.eot) is dropped for its ending, as no format is
    // declared for it.
    QCOMPARE(face->sources().size(), 1);
    QCOMPARE(face->sources().first()->url().string(), QStringLiteral("http://f.test/w.woff"));
    // Registering the rule requested nothing; asking for the family does. The name is matched
    // without regard to case.
    selector->loadFamily(DOMString("Web Face"));
    QCOMPARE(m_services->requested, QStringList {"1 http://f.test/w.woff"});
    selector->deref();
    sheet->deref();
}

void TestWebFonts::loadingStartsOncePerFace()
{
    // The sources cover the three cases in order: index 0 is local and skipped, index 1 is
    // refused, index 2 is accepted. The search stops there, so only source 2 becomes a client.
    FontFaceRule rule({"Face"},
        {{"local-name", "", true}, {"http://f.test/refused.ttf", "", false}, {"http://f.test/b.ttf", "", false}});
    auto* selector = new CSSFontSelector(FontServices::first());
    selector->ref();
    selector->registerFontFaceRule(rule.rule);
    // A family that no rule has registered must not start a request.
    selector->loadFamily(DOMString("unknown"));
    QVERIFY(m_services->requested.isEmpty());
    selector->loadFamily(DOMString("FACE"));
    // Differs from the call above only in case and must add no request, since the face is already
    // marked as requested.
    selector->loadFamily(DOMString("face"));
    // Local sources are not fetched; a refused request moves on to the next source.
    QCOMPARE(m_services->requested, (QStringList {"1 http://f.test/refused.ttf", "1 http://f.test/b.ttf"}));
    QCOMPARE(m_services->clients.size(), 1);
    WebFontFace* face = selector->faces().value(QStringLiteral("face"));
    QVERIFY(face->isRequested());
    QVERIFY(face->sources().at(2)->isRegistered());
    QVERIFY(!face->sources().at(1)->isRegistered());
    selector->deref();
    QVERIFY(m_services->clients.isEmpty()); // the destroyed source left its cached font
}

// A page's font is reachable only through its own document's selector, under a name of its own.
void TestWebFonts::fontOfOneDocumentIsInvisibleToAnother()
{
    const QByteArray font = systemFont();
    if (font.isEmpty())
        QSKIP("no TrueType font on this machine");
    // The names are picked to clash with ones the system may use itself: a generic family and a
    // common installed font. One rule serves both selectors, and each builds its own face from it.
    FontFaceRule rule({"Sans Serif", "DejaVu Sans"}, {{"http://f.test/f.ttf", "", false}});
    auto* first = new CSSFontSelector(FontServices::first());
    auto* second = new CSSFontSelector(FontServices::second());
    first->ref();
    second->ref();
    first->registerFontFaceRule(rule.rule);
    second->registerFontFaceRule(rule.rule);
    // Taken before the font is installed, so that the difference further down shows exactly what
    // was added.
    const QStringList familiesBefore = QFontDatabase().families();

    WebFontFace* face = first->faces().value(QStringLiteral("sans serif"));
    CSSFontFaceSource* source = face->sources().first();
    // Hands over the bytes directly, as if the download had finished; the loader takes no part in
    // this test.
    QVERIFY(source->installFont(font));
    QVERIFY(face->isInstalled());
    QVERIFY(source->applicationFontId() != -1);
    const QString installed = source->installedFamily();
    QVERIFY(installed.startsWith(QLatin1String("orvel-web-font-")));
    // The font must be listed under the generated name alone. If its own family name survived, any
    // other page could reach it by that name.
    QCOMPARE(QFontDatabase::applicationFontFamilies(source->applicationFontId()), QStringList {installed});

    QCOMPARE(first->resolveFamily(QStringLiteral("Sans Serif")), QStringList {installed});
    QCOMPARE(first->resolveFamily(QStringLiteral("dejavu sans")), QStringList {installed});
    // The second selector has a face for this name too, but nothing is installed in it yet, so it
    // must not borrow the first one's font.
    QVERIFY(second->resolveFamily(QStringLiteral("Sans Serif")).isEmpty());
    // Nothing process-wide names the page's families.
    QVERIFY(QFont::substitutes(QStringLiteral("Sans Serif")).isEmpty());
    QVERIFY(QFont::substitutes(QStringLiteral("DejaVu Sans")).isEmpty());
    QStringList added = QFontDatabase().families();
    for (const QString& f : familiesBefore)
        added.removeAll(f);
    QCOMPARE(added, QStringList {installed});

    // The same font loaded by the second document gets a name of its own.
    CSSFontFaceSource* other = second->faces().value(QStringLiteral("sans serif"))->sources().first();
    // The bytes are the same as before. If both copies shared a name, Qt could not tell them apart
    // and removing one would affect the other document.
    QVERIFY(other->installFont(font));
    QVERIFY(other->installedFamily() != installed);
    QCOMPARE(second->resolveFamily(QStringLiteral("sans serif")), QStringList {other->installedFamily()});

    // Releasing the first selector takes its font out of the process-wide database, while the
    // second one's font must stay usable.
    first->deref();
    QVERIFY(!QFontDatabase().families().contains(installed));
    QCOMPARE(second->resolveFamily(QStringLiteral("sans serif")), QStringList {other->installedFamily()});
    QVERIFY(QFontDatabase().families().contains(other->installedFamily()));
    second->deref();
}

void TestWebFonts::destroyingASourceRemovesOnlyItsFont()
{
    const QByteArray font = systemFont();
    if (font.isEmpty())
        QSKIP("no TrueType font on this machine");
    // The sources are made without a face or selector and deleted by hand, so the test controls
    // exactly when each one dies.
    auto* a = new CSSFontFaceSource(DOMString("http://f.test/a.ttf"), true);
    auto* b = new CSSFontFaceSource(DOMString("http://f.test/b.ttf"), true);
    QVERIFY(a->installFont(font));
    QVERIFY(b->installFont(font));
    QVERIFY(!a->installFont(font)); // one font per source
    // The name and the id are copied now because they are still needed after b is deleted. Qt
    // returns an empty list for an id that has been removed.
    const QString familyB = b->installedFamily();
    const int idB = b->applicationFontId();
    delete a;
    QCOMPARE(QFontDatabase::applicationFontFamilies(idB), QStringList {familyB});
    delete b;
    QVERIFY(QFontDatabase::applicationFontFamilies(idB).isEmpty());
}

void TestWebFonts::renamingRefusesBrokenFonts_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<bool>("ok");
    const QByteArray font = systemFont();
    // Returns a copy of the font with one 32-bit big-endian number overwritten. The write detaches
    // the copy, so font itself stays intact for the other rows.
    auto patched = [&](int at, quint32 value) {
        QByteArray b = font;
        qToBigEndian(value, b.data() + at);
        return b;
    };
    QTest::newRow("empty") << QByteArray() << false;
    // The length is passed explicitly because the header contains zero bytes, at which a plain C
    // string would end. "ttcf" marks a collection of several fonts, which is refused.
    QTest::newRow("collection") << QByteArray("ttcf\0\1\0\0\0\0\0\0", 12) << false;
    // The rows above need no real font and run on any machine.
    if (font.isEmpty())
        return;
    QTest::newRow("font") << font << true;
    QTest::newRow("directory beyond the data") << patched(4, 0x7FFF0000u) << false;
    // An sfnt file opens with 12 bytes of header, followed by 16-byte table records that hold the
    // offset at byte 8 and the length at byte 12. Here the first table starts exactly where the
    // file ends.
    QTest::newRow("table beyond the data") << patched(12 + 8, quint32(font.size())) << false;
    // A length this close to 2^32 tests the bounds check for overflow: with an offset of 0x100,
    // the sum in 32 bits would wrap to 0xF0 and look as if it fitted.
    QTest::newRow("table length beyond the data") << patched(12 + 12, 0xFFFFFFF0u) << false;
}

void TestWebFonts::renamingRefusesBrokenFonts()
{
    QFETCH(QByteArray, data);
    QFETCH(bool, ok);
    QByteArray out;
    QCOMPARE(renameSfntFamily(data, QStringLiteral("orvel-test"), out), ok);
    CSSFontFaceSource source(DOMString("http://f.test/x.ttf"), true);
    // Must come before installFont(). It also makes the warning compulsory, as Qt Test fails a
    // test whose announced message never arrives.
    if (!ok)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("web font refused")));
    QCOMPARE(source.installFont(data), ok);
}

// Font database calls need a GUI application, which this macro creates.
QTEST_MAIN(TestWebFonts)
#include "tst_css_web_fonts.moc"
