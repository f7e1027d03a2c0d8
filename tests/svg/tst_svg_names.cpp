/*
 * Checks the fixed records for SVG element and attribute names: unset until the registry is built,
 * then numbered, ordered by namespace and comparable with names parsed from text. An id holds the
 * namespace in its upper 16 bits and the local name in its lower 16, while the prefix is kept
 * beside it. The first test must find no registry; it takes the first reference itself, and the
 * later tests use the records which that filled. The order of the slots therefore matters.
 */
#include "core/name_id_table.h"
#include "settings/orvel_global.h"
#include "svg/svg_names.h"

#include <QtTest>

using DOM::NameIdTriple;
using namespace Virel;

namespace {

// Gives the id of a prefix by adding it to the table under its exact spelling. The caller gives
// the reference back with derefId once it is done with the id.
quint16 prefixOf(const char* prefix)
{
    return DOM::nameTable(DOM::NameTableKind::Prefix)->addName(DOM::DOMString(prefix), DOM::NameIdTable::Exact);
}

} // namespace

class SVGNamesTest : public QObject {
    Q_OBJECT
private slots:
    // Runs first, before anything has built the registry.
    void recordsNameNothingBeforeInit()
    {
        // The test means something only while nobody holds the registry, so it has to stay the
        // first slot.
        QVERIFY(!OrvelGlobal::self());
        for (int i = 0; i < SVGNameTable::recordCount; ++i) {
            const NameIdTriple* record = SVGNameTable::record(i);
            // An unset record has all bits set in both halves of the id and in the prefix.
            QCOMPARE(record->id(), 0xFFFFFFFFu);
            QCOMPARE(int(record->prefixId()), 0xFFFF);
        }
        // Not even a name parsed as "rect" in the SVG namespace is one of them yet.
        DOM::buildNamespaceTable();
        // A name is parsed by looking its parts up in the namespace, prefix and local name tables,
        // so these are built by hand while the registry is still missing.
        DOM::buildPrefixTable();
        DOM::buildLocalNameTable();
        const NameIdTriple parsed(DOM::DOMString(""), DOM::DOMString("rect"), DOM::DOMString(DOM::SVG_NAMESPACE));
        QVERIFY(!(parsed == SVGNames::rectTag));
        QVERIFY(!parsed.matches(SVGNames::rectTag));
        // This fills the records in place. The name parsed earlier is not touched, and it equals
        // the record from now on because both got their ids from the same tables. The reference is
        // kept for the tests that follow.
        OrvelGlobal::ref();
        QVERIFY(parsed == SVGNames::rectTag);
    }

    void recordsAfterInit_data()
    {
        QTest::addColumn<int>("record");
        QTest::addColumn<uint>("id");
        QTest::addColumn<QString>("text");
        // The record is taken by reference because the search compares addresses, not names. It
        // has to be one of the table's own records, as the loop ends only when it meets it.
        auto row = [](const NameIdTriple& record, uint id, const char* text) {
            int index = 0;
            while (SVGNameTable::record(index) != &record)
                ++index;
            QTest::addRow("%s", text) << index << id << QString::fromLatin1(text);
        };
        // The upper half is 2 for SVG elements, 1 for attributes without a namespace and 3 for
        // XLink attributes. The lower half belongs to the spelling: "color-profile" is 0x20166 as
        // an element and 0x10166 as an attribute.
        row(SVGNames::aTag, 0x20001, "a");
        row(SVGNames::svgTag, 0x20143, "svg");
        row(SVGNames::altGlyphTag, 0x20102, "altGlyph");
        row(SVGNames::fontFaceTag, 0x2012B, "font-face");
        row(SVGNames::missingGlyphTag, 0x2013A, "missing-glyph");
        row(SVGNames::colorProfileTag, 0x20166, "color-profile");
        row(SVGNames::vkernTag, 0x2014B, "vkern");
        row(SVGNames::accentHeightAttr, 0x1014C, "accent-height");
        row(SVGNames::colorProfileAttr, 0x10166, "color-profile");
        row(SVGNames::zoomAndPanAttr, 0x10229, "zoomAndPan");
        row(SVGNames::filterAttr, 0x1012A, "filter");
        row(SVGNames::classAttr, 0x100D8, "class");
        row(SVGNames::xlinkActuateAttr, 0x3022A, "actuate");
        row(SVGNames::xlinkHrefAttr, 0x300E0, "href");
        row(SVGNames::xlinkTypeAttr, 0x300C9, "type");
    }
    void recordsAfterInit()
    {
        QFETCH(int, record);
        QFETCH(uint, id);
        QFETCH(QString, text);
        const NameIdTriple* name = SVGNameTable::record(record);
        QCOMPARE(name->id(), id);
        // This holds for the XLink records too, which differ from plain attributes in the
        // namespace and not in the prefix.
        QCOMPARE(int(name->prefixId()), int(DOM::emptyPrefix));
        // The empty prefix shows as the bare local name.
        QCOMPARE(name->toString().string(), text);
        QCOMPARE(name->localName().string(), text);
    }

    // The table has three runs: elements, plain attributes and XLink attributes. The checks pin
    // the first or last record of each run, so a record added in the wrong run moves one of them.
    void everyRecordIsFilledInTableOrder()
    {
        QCOMPARE(SVGNameTable::record(0), &SVGNames::aTag);
        QCOMPARE(SVGNameTable::record(SVGNameTable::elementCount), &SVGNames::accentHeightAttr);
        QCOMPARE(
            SVGNameTable::record(SVGNameTable::elementCount + SVGNameTable::attributeCount - 1), &SVGNames::classAttr);
        QCOMPARE(SVGNameTable::record(SVGNameTable::recordCount - 1), &SVGNames::xlinkTypeAttr);
        // One past the end gives null, so a caller can detect the end without knowing the count.
        QVERIFY(!SVGNameTable::record(SVGNameTable::recordCount));
        for (int i = 0; i < SVGNameTable::recordCount; ++i) {
            const NameIdTriple* record = SVGNameTable::record(i);
            const quint16 ns = record->namespaceId();
            const quint16 expected = i < SVGNameTable::elementCount             ? DOM::svgNamespace
                : i < SVGNameTable::elementCount + SVGNameTable::attributeCount ? DOM::emptyNamespace
                                                                                : DOM::xlinkNamespace;
            QCOMPARE(ns, expected);
            // A record without a name has no text to report, so the message gives its index.
            QVERIFY2(!record->localName().isEmpty(), qPrintable(QString::number(i)));
        }
    }

    void svgAndHtmlNamesShareLocalIds()
    {
        // The SVG "a" and the XHTML "a" differ only in the namespace half.
        const NameIdTriple html(quint32(DOM::xhtmlNamespace) << 16 | 1, DOM::emptyPrefix);
        // The XHTML namespace is number 0, so the id is just the local half, 1, against 0x20001
        // for the SVG "a".
        QCOMPARE(html.id(), 0x00001u);
        QCOMPARE(SVGNames::aTag.localNameId(), html.localNameId());
        QVERIFY(!(SVGNames::aTag == html));
        // An element and an attribute of one name have one local id.
        QCOMPARE(SVGNames::filterTag.localNameId(), SVGNames::filterAttr.localNameId());
        QCOMPARE(SVGNames::animateTag.localNameId(), SVGNames::animateAttr.localNameId());
        QCOMPARE(SVGNames::titleAttr.localNameId(), SVGNames::xlinkTitleAttr.localNameId());
    }

    // Equality compares the prefix as well, while matches accepts a name with the same local part
    // when either the namespace or the prefix agrees. The three names below take these cases in
    // turn: same namespace, same prefix, neither.
    void xlinkHrefMatchesAnyPrefixBoundToXLink()
    {
        const NameIdTriple bound(DOM::DOMString("xl"), DOM::DOMString("href"), DOM::DOMString(DOM::XLINK_NAMESPACE));
        QVERIFY(!(bound == SVGNames::xlinkHrefAttr));
        QVERIFY(bound.matches(SVGNames::xlinkHrefAttr));
        QCOMPARE(bound.toString().string(), QStringLiteral("xl:href"));
        // A plain href has the record's empty prefix.
        const NameIdTriple plain(DOM::DOMString(""), DOM::DOMString("href"), DOM::DOMString(""));
        QVERIFY(plain.matches(SVGNames::xlinkHrefAttr));
        const NameIdTriple foreign(
            DOM::DOMString("other"), DOM::DOMString("href"), DOM::DOMString("http://example.org/other"));
        QVERIFY(!foreign.matches(SVGNames::xlinkHrefAttr));
        const quint16 other = prefixOf("other");
        // Were "other" the empty prefix, the refusal above would say nothing about a foreign
        // prefix.
        QVERIFY(other != DOM::emptyPrefix);
        // Gives back the reference that prefixOf took.
        DOM::nameTable(DOM::NameTableKind::Prefix)->derefId(other);
    }

    // A later registry assigns the same ids again and leaves the counts where they were.
    void initRunsAgainWithoutLosingReferences()
    {
        DOM::NameIdTable* locals = DOM::nameTable(DOM::NameTableKind::LocalName);
        const int before = locals->refCount(SVGNames::rxAttr.localNameId());
        SVGNameTable::init();
        // Two more runs make a reference gained or lost per run show up in the count taken before
        // them.
        SVGNameTable::init();
        QCOMPARE(locals->refCount(SVGNames::rxAttr.localNameId()), before);
        QCOMPARE(SVGNames::rxAttr.id(), 0x101E4u);
    }
};

QTEST_MAIN(SVGNamesTest)
#include "tst_svg_names.moc"
