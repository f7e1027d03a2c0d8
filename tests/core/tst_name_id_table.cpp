/*
 * Checks the tables that turn names into 16-bit ids and back, and the reference counts that keep a
 * name in its slot. Tests that use the local, namespace and prefix tables work on shared
 * instances, so they give back the references they take; a leftover one would upset the exact
 * counts that other tests compare. The tests of id reuse and of a full table make their own table,
 * since they depend on which slots are free. The last tests go one level up, to objects that take
 * and release table references by themselves.
 */
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/name_id_triple.h"

#include <QFile>
#include <QtTest>

using DOM::DOMString;
using DOM::NameIdTable;

namespace {

// A name and the number it must keep. A name can occur twice, as "text" does with 109 and 197, so
// an entry is a pair to check and not a key to look up.
struct QuotedId {
    const char* name;
    int id;
};

// Ids that other parts of the engine (parser, CSS, SVG, bindings) switch on by number.
const QuotedId quotedIds[] = {
    {"a", 1},
    {"applet", 5},
    {"area", 6},
    {"audio", 7},
    {"b", 8},
    {"base", 9},
    {"basefont", 10},
    {"blockquote", 13},
    {"body", 14},
    {"br", 15},
    {"button", 16},
    {"caption", 18},
    {"col", 22},
    {"colgroup", 23},
    {"del", 25},
    {"dir", 27},
    {"div", 28},
    {"dl", 29},
    {"embed", 32},
    {"fieldset", 33},
    {"font", 34},
    {"form", 35},
    {"frame", 36},
    {"frameset", 37},
    {"h1", 38},
    {"h2", 39},
    {"h3", 40},
    {"h4", 41},
    {"h5", 42},
    {"h6", 43},
    {"head", 44},
    {"hr", 45},
    {"html", 46},
    {"i", 47},
    {"iframe", 48},
    {"image", 50},
    {"img", 51},
    {"input", 52},
    {"ins", 53},
    {"isindex", 54},
    {"label", 57},
    {"layer", 58},
    {"legend", 59},
    {"li", 60},
    {"link", 61},
    {"map", 63},
    {"menu", 65},
    {"meta", 66},
    {"noscript", 70},
    {"object", 72},
    {"ol", 73},
    {"optgroup", 74},
    {"option", 75},
    {"p", 76},
    {"param", 77},
    {"plaintext", 78},
    {"pre", 79},
    {"q", 80},
    {"script", 83},
    {"select", 84},
    {"source", 86},
    {"span", 87},
    {"style", 90},
    {"table", 93},
    {"tbody", 94},
    {"td", 95},
    {"textarea", 96},
    {"tfoot", 97},
    {"th", 98},
    {"thead", 99},
    {"title", 100},
    {"tr", 101},
    {"ul", 104},
    {"video", 106},
    {"xmp", 108},
    {"text", 109},
    {"comment", 110},
    {"color", 133},
    {"direction", 142},
    {"height", 147},
    {"lang", 153},
    {"media", 161},
    {"method", 162},
    {"target", 196},
    {"text", 197},
    {"type", 201},
    {"version", 205},
    {"visibility", 206},
    {"width", 209},
    {"class", 216},
    {"href", 224},
    {"id", 225},
    {"name", 227},
    {"onclick", 230},
    {"onload", 237},
    {"src", 252},
    {"altGlyph", 258},
    {"animate", 261},
    {"set", 265},
    {"circle", 266},
    {"clipPath", 267},
    {"cursor", 269},
    {"defs", 271},
    {"desc", 272},
    {"ellipse", 273},
    {"feColorMatrix", 275},
    {"feComposite", 277},
    {"feGaussianBlur", 287},
    {"feMorphology", 291},
    {"feTile", 296},
    {"filter", 298},
    {"font-face", 299},
    {"g", 305},
    {"glyph", 306},
    {"glyphRef", 307},
    {"hkern", 308},
    {"line", 309},
    {"linearGradient", 310},
    {"mask", 312},
    {"missing-glyph", 314},
    {"path", 316},
    {"polygon", 318},
    {"polyline", 319},
    {"radialGradient", 320},
    {"rect", 321},
    {"stop", 322},
    {"svg", 323},
    {"textPath", 326},
    {"tref", 327},
    {"tspan", 328},
    {"use", 329},
    {"vkern", 331},
    {"accent-height", 332},
    {"color-profile", 358},
    {"cx", 362},
    {"d", 364},
    {"externalResourcesRequired", 378},
    {"fill", 379},
    {"gradientTransform", 402},
    {"gradientUnits", 403},
    {"offset", 442},
    {"pathLength", 460},
    {"points", 465},
    {"preserveAspectRatio", 470},
    {"r", 472},
    {"requiredExtensions", 479},
    {"requiredFeatures", 480},
    {"rx", 484},
    {"spreadMethod", 493},
    {"startOffset", 494},
    {"systemLanguage", 512},
    {"transform", 521},
    {"viewBox", 538},
    {"x", 543},
    {"y", 548},
    {"zoomAndPan", 553},
    {"actuate", 554},
    {"arcrole", 555},
    {"role", 556},
    {"show", 557},
    {"space", 558},
};

// Keeps no pointer of its own. The tests rely on repeated calls giving one and the same table: a
// reference taken through one call is counted and released through later ones.
NameIdTable* locals()
{
    return DOM::buildLocalNameTable();
}

} // namespace

class NameIdTableTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the first test, so a test such as describeNameId, which calls no
    // build function itself, finds the tables built even when it is run alone.
    void initTestCase()
    {
        DOM::buildNamespaceTable();
        DOM::buildPrefixTable();
        DOM::buildLocalNameTable();
    }

    void fixedIdsMatchTheCommittedList();
    void idsUsedElsewhereResolve_data();
    void idsUsedElsewhereResolve();
    void caseModes();
    void nodeNamesAreNotLookedUp();
    void emptyNamesMapToFixedIds();
    void dynamicIdsAreCountedAndReusedLastInFirstOut();
    void fullTableYieldsNoName();
    void describeNameId_data();
    void describeNameId();
    void tripleHoldsReferences();
    void idRefAssignment();
};

void NameIdTableTest::fixedIdsMatchTheCommittedList()
{
    // The variable must hold the root of the source tree. If it is unset, the path starts at
    // /tools, and the failed open prints that path.
    QFile list(qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/tools/names/local_names.txt"));
    QVERIFY2(list.open(QIODevice::ReadOnly | QIODevice::Text), qPrintable(list.fileName()));
    int checked = 0;
    while (!list.atEnd()) {
        const QString line = QString::fromUtf8(list.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // A line is an id, one space and the name, such as "28 div". With two spaces in a row
        // fields[1] would be empty and the comparison below would fail.
        const QStringList fields = line.split(QLatin1Char(' '));
        const quint16 id = quint16(fields[0].toUInt());
        QCOMPARE(locals()->nameOf(id).string(), fields[1]);
        // With no user around, a fixed name counts 1 and not 0. This is what keeps its entry in
        // place when a borrowed reference is given back.
        QCOMPARE(locals()->refCount(id), 1);
        ++checked;
    }
    // Catches a list that is cut short or holds only comments; the loop alone would pass without
    // comparing anything.
    QCOMPARE(checked, 558);
    QVERIFY(locals()->nameOf(0).isNull());
    // The loop compares the table with the list only. These three samples tie the compiled
    // constants to the same numbers.
    QCOMPARE(int(DOM::ID_DIV), 28);
    QCOMPARE(int(DOM::ATTR_CLASS), 216);
    QCOMPARE(int(DOM::SVG_SVG), 323);
}

void NameIdTableTest::idsUsedElsewhereResolve_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    for (const QuotedId& quoted : quotedIds) {
        // The label has the id as well as the name, because the two "text" rows would otherwise
        // look alike in the output.
        QTest::addRow("%s %d", quoted.name, quoted.id) << QString::fromLatin1(quoted.name) << quoted.id;
    }
}

void NameIdTableTest::idsUsedElsewhereResolve()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QCOMPARE(locals()->nameOf(quint16(id)).string(), name);
    // These two ids are checked from id to name only. Looking up "text" gives the attribute's id
    // 197, and "comment" gets a new id past the fixed ones.
    if (id == DOM::ID_TEXT || id == DOM::ID_COMMENT)
        return;
    const quint16 looked = locals()->addName(DOMString(name), NameIdTable::Exact);
    QCOMPARE(int(looked), id);
    // Gives back the reference that addName took. Without it the count would be 2 here and grow
    // with each further lookup.
    locals()->derefId(looked);
    QCOMPARE(locals()->refCount(looked), 1);
}

// The mode folds the name before it is looked up, and the folded text is what gets stored. "DIV"
// is therefore the fixed "div" under LowerCase, but a name of its own under Exact.
void NameIdTableTest::caseModes()
{
    const quint16 lowered = locals()->addName(DOMString("DIV"), NameIdTable::LowerCase);
    QCOMPARE(int(lowered), int(DOM::ID_DIV));
    locals()->derefId(lowered);

    // Held until the end of the test, so that "DIV" is still in the table while "Div" is looked up
    // with LowerCase.
    const quint16 exact = locals()->addName(DOMString("DIV"), NameIdTable::Exact);
    QVERIFY(exact > DOM::ID_LAST_FIXED_LOCAL_NAME);
    QCOMPARE(locals()->nameOf(exact).string(), QStringLiteral("DIV"));
    // A name entered exactly with capitals is not found by a folded lookup.
    const quint16 folded = locals()->addName(DOMString("Div"), NameIdTable::LowerCase);
    QCOMPARE(int(folded), int(DOM::ID_DIV));
    locals()->derefId(folded);

    const quint16 upper = locals()->addName(DOMString("myTag"), NameIdTable::UpperCase);
    QCOMPARE(locals()->nameOf(upper).string(), QStringLiteral("MYTAG"));
    QCOMPARE(locals()->addName(DOMString("MyTaG"), NameIdTable::UpperCase), upper);
    // "myTag" and "MyTaG" both fold to "MYTAG", so one id was handed out twice and needs two
    // releases.
    locals()->derefId(upper);
    locals()->derefId(upper);
    locals()->derefId(exact);
}

void NameIdTableTest::nodeNamesAreNotLookedUp()
{
    QCOMPARE(locals()->nameOf(DOM::ID_TEXT).string(), QStringLiteral("text"));
    const quint16 text = locals()->addName(DOMString("text"), NameIdTable::Exact);
    QCOMPARE(int(text), int(DOM::ATTR_TEXT));
    locals()->derefId(text);
    const quint16 comment = locals()->addName(DOMString("comment"), NameIdTable::Exact);
    QVERIFY(comment > DOM::ID_LAST_FIXED_LOCAL_NAME);
    locals()->derefId(comment);
    // The element and the attribute "color-profile" are one name: the attribute's id answers it,
    // and the element's reserved id keeps its text for display only.
    QCOMPARE(locals()->nameOf(DOM::SVG_COLOR_PROFILE).string(), QStringLiteral("color-profile"));
    const quint16 profile = locals()->addName(DOMString("color-profile"), NameIdTable::Exact);
    QCOMPARE(int(profile), int(DOM::SVGATTR_COLOR_PROFILE));
    locals()->derefId(profile);
}

void NameIdTableTest::emptyNamesMapToFixedIds()
{
    NameIdTable* namespaces = DOM::buildNamespaceTable();
    NameIdTable* prefixes = DOM::buildPrefixTable();
    // Empty and null text lead to the same id, and both calls take a reference, so emptyNamespace
    // now stands at 3.
    QCOMPARE(int(namespaces->addName(DOMString(""), NameIdTable::Exact)), int(DOM::emptyNamespace));
    QCOMPARE(int(namespaces->addName(DOMString(), NameIdTable::Exact)), int(DOM::emptyNamespace));
    QCOMPARE(int(namespaces->addName(DOMString(DOM::SVG_NAMESPACE), NameIdTable::Exact)), int(DOM::svgNamespace));
    QCOMPARE(int(prefixes->addName(DOMString(""), NameIdTable::LowerCase)), int(DOM::emptyPrefix));
    QCOMPARE(int(prefixes->addName(DOMString("XMLNS"), NameIdTable::LowerCase)), int(DOM::xmlnsPrefix));
    QCOMPARE(int(locals()->addName(DOMString(), NameIdTable::Exact)), 0);
    // emptyNamespace is listed twice because it was handed out twice. With a single release its
    // count would stay at 2 and fail the check below.
    for (quint16 id : {quint16(DOM::emptyNamespace), quint16(DOM::emptyNamespace), quint16(DOM::svgNamespace)})
        namespaces->derefId(id);
    prefixes->derefId(DOM::emptyPrefix);
    prefixes->derefId(DOM::xmlnsPrefix);
    locals()->derefId(0);
    QCOMPARE(namespaces->refCount(DOM::emptyNamespace), 1);
    QCOMPARE(locals()->refCount(0), 1);
}

void NameIdTableTest::dynamicIdsAreCountedAndReusedLastInFirstOut()
{
    NameIdTable table;
    // Occupies id 0 with the null name. Otherwise the first name added would get 0, as it does in
    // fullTableYieldsNoName.
    table.setFixedName(0, static_cast<DOM::DOMStringImpl*>(nullptr));
    const quint16 a = table.addName(DOMString("alpha"), NameIdTable::Exact);
    QCOMPARE(table.addName(DOMString("alpha"), NameIdTable::Exact), a);
    QCOMPARE(table.refCount(a), 2);
    const quint16 b = table.addName(DOMString("beta"), NameIdTable::Exact);
    QVERIFY(a != b);
    // "alpha" was added twice, so the first release leaves one reference and the name stays
    // readable. The second one frees the slot.
    table.derefId(a);
    QCOMPARE(table.nameOf(a).string(), QStringLiteral("alpha"));
    table.derefId(a);
    QVERIFY(table.nameOf(a).isNull());
    // Freeing a first and b second fixes the order seen next: "gamma" gets b, "delta" gets a, and
    // then no freed id is left for "alpha".
    table.derefId(b);
    // The most recently freed id comes back first.
    QCOMPARE(table.addName(DOMString("gamma"), NameIdTable::Exact), b);
    QCOMPARE(table.addName(DOMString("delta"), NameIdTable::Exact), a);
    // The freed text is gone from the map: adding it again gives a fresh id.
    const quint16 again = table.addName(DOMString("alpha"), NameIdTable::Exact);
    QVERIFY(again != a && again != b);
    table.refId(NameIdTable::noId); // never counted
    table.derefId(NameIdTable::noId);
}

void NameIdTableTest::fullTableYieldsNoName()
{
    NameIdTable table;
    // Ids rise from 0 as long as none has been freed, so the loop index is the expected id. The
    // references are kept, which keeps the slots taken.
    for (unsigned i = 0; i < NameIdTable::maxEntries; ++i) {
        const quint16 id = table.addName(DOMString(QStringLiteral("n%1").arg(i)), NameIdTable::Exact);
        QCOMPARE(unsigned(id), i);
    }
    DOMString refused("one-too-many");
    // A refused name must not leave a reference on its string. The returned noId would not show
    // that, so the string's own count is compared before and after.
    const int before = refused.implementation()->refCount();
    QCOMPARE(table.addName(refused, NameIdTable::Exact), NameIdTable::noId);
    QCOMPARE(refused.implementation()->refCount(), before);
    QCOMPARE(table.addName(DOMString("another"), NameIdTable::Exact), NameIdTable::noId);
    // The table answers noId with a fallback text. LocalNameIdRef and the triple differ: their
    // name is null when they hold noId.
    QCOMPARE(table.nameOf(NameIdTable::noId).string(), QStringLiteral("_orvel_fallback"));
    // A freed id is still handed out again.
    table.derefId(7);
    QCOMPARE(int(table.addName(DOMString("fits again"), NameIdTable::Exact)), 7);
}

// A combined id has the namespace id in its upper 16 bits and the local id in the lower ones:
// 0x20143 splits into 2 and 0x143, which is 323. In 0xFFFFFFFF both halves are 65535, shown as
// [*].
void NameIdTableTest::describeNameId_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<QString>("text");
    QTest::newRow("html div") << quint32(DOM::ID_DIV)
                              << QStringLiteral("{ns:0,[http://www.w3.org/1999/xhtml] local:28,[div]}");
    QTest::newRow("nothing") << 0xFFFFFFFFu << QStringLiteral("{ns:65535,[*] local:65535,[*]}");
    QTest::newRow("attribute") << (0x10000u | DOM::ATTR_ID) << QStringLiteral("{ns:1,[null] local:225,[id]}");
    QTest::newRow("svg element") << 0x20143u << QStringLiteral("{ns:2,[http://www.w3.org/2000/svg] local:323,[svg]}");
}

void NameIdTableTest::describeNameId()
{
    QFETCH(quint32, id);
    QFETCH(QString, text);
    QCOMPARE(DOM::describeNameId(id), text);
}

void NameIdTableTest::tripleHoldsReferences()
{
    const int nsBefore = DOM::buildNamespaceTable()->refCount(DOM::svgNamespace);
    // Declared outside the block because the bare number is needed after the triples are gone, to
    // see whether its slot was freed. It holds no reference itself.
    quint16 localId;
    {
        DOM::NameIdTriple triple(DOMString("s"), DOMString("myShape"), DOMString(DOM::SVG_NAMESPACE));
        localId = triple.localNameId();
        QCOMPARE(int(triple.namespaceId()), int(DOM::svgNamespace));
        QCOMPARE(triple.toString().string(), QStringLiteral("s:myShape"));
        QCOMPARE(locals()->refCount(localId), 1);
        DOM::NameIdTriple copy = triple;
        QCOMPARE(locals()->refCount(localId), 2);
        QVERIFY(copy == triple);
        // Assigning an object to itself must neither add nor lose a reference: the count stays at
        // 2, one for each of the two triples.
        copy = copy;
        QCOMPARE(locals()->refCount(localId), 2);
        // Same namespace and local name, but another prefix: == takes the prefix into account,
        // while matches() leaves it out. With the empty prefix the text has no colon either.
        DOM::NameIdTriple byId(triple.id(), DOM::emptyPrefix);
        QVERIFY(!(byId == triple));
        QVERIFY(byId.matches(triple));
        QCOMPARE(byId.toString().string(), QStringLiteral("myShape"));
        QCOMPARE(byId.id(), (quint32(DOM::svgNamespace) << 16) | localId);
    }
    QVERIFY(locals()->nameOf(localId).isNull()); // every reference released
    QCOMPARE(DOM::buildNamespaceTable()->refCount(DOM::svgNamespace), nsBefore);

    DOM::NameIdTriple empty(0xFFFFFFFFu, NameIdTable::noId);
    QVERIFY(empty == DOM::NameIdTriple());
    QVERIFY(empty.localName().isNull());
}

void NameIdTableTest::idRefAssignment()
{
    QCOMPARE(DOM::emptyLocalNameId.id(), NameIdTable::noId);
    DOM::LocalNameIdRef ref;
    ref.setId(DOM::ID_P);
    // One reference belongs to the table and one to ref.
    QCOMPARE(locals()->refCount(DOM::ID_P), 2);
    ref = ref;
    QCOMPARE(locals()->refCount(DOM::ID_P), 2);
    // Changing the id releases the old one. As noId is not counted, the count of ID_P simply falls
    // back to 1.
    ref.setId(NameIdTable::noId);
    QCOMPARE(locals()->refCount(DOM::ID_P), 1);
    QCOMPARE(ref.name().isNull(), true);
}

QTEST_MAIN(NameIdTableTest)
#include "tst_name_id_table.moc"
