// The HTML element kinds' property tables and the attribute-binding records against each other: one token
// space for all kinds, every record a property of some table, and every property either bound, served by
// the wrapper's own code or by its kind's code.

#include "bindings/html_element.h"
#include "bindings/html_element_prototypes.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "html/html_collection_impl.h"
#include "platform/sarv/lookup.h"

#include <QHash>
#include <QSet>
#include <QtTest>

#include "html_attribute_bindings.h"

using namespace Sarv;

namespace {

struct TableEntry {
    const char* kind;
    const HashEntry* entry;
};

// Every entry of the HTMLElement table and of each kind's property table.
QVector<TableEntry> allEntries()
{
    QVector<TableEntry> entries;
    for (int k = 0; k < HTMLElementKindCount; ++k) {
        const ClassInfo* info = htmlElementKindInfo(HTMLElementKind(k));
        const HashTable* table = info->propHashTable;
        if (!table)
            continue;
        for (int i = 0; i < table->size; ++i) {
            if (table->entries[i].key)
                entries.append({info->className, &table->entries[i]});
        }
    }
    return entries;
}

// The method tokens of every kind's prototype.
QSet<int> methodTokens()
{
    QSet<int> tokens;
#define ORVEL_COLLECT_METHODS(Kind)                                                                                    \
    if (const HashTable* table = Kind##Proto::info.propHashTable) {                                                    \
        for (int i = 0; i < table->size; ++i) {                                                                        \
            if (table->entries[i].key)                                                                                 \
                tokens.insert(table->entries[i].value);                                                                \
        }                                                                                                              \
    }
    ORVEL_HTML_ELEMENT_KINDS(ORVEL_COLLECT_METHODS)
#undef ORVEL_COLLECT_METHODS
    return tokens;
}

// The wrapper answers these itself, for every kind.
const QSet<int> s_wrapperTokens
    = {HTMLElement::InnerHTML, HTMLElement::InnerText, HTMLElement::Document, HTMLElement::ContentEditable,
        HTMLElement::IsContentEditable, HTMLElement::All, HTMLElement::TabIndex, HTMLElement::ScrollIntoView};

// The layer's clip (348) is listed by its table but served by no code at all.
const int s_unhandledClip = 348;

// Served by the kinds' own code: forms and their controls; the structure and text kinds (sheets, title and
// script text, the body's window handlers and focus, marquee start and stop, the layer's document); links,
// images and canvases; tables and their parts; objects, framesets, frames and iframes. The frame's location
// (313) is bound for reads only; its write is kind code.
const QSet<int> s_kindCodeTokens
    = {19, 20, 40, 41, 43, 47, 48, 49, 50, 51, 52, 53, 54, 55, 58, 60, 63, 64, 65, 66, 70, 75, 76, 80, 81, 82, 86, 89,
        90, 91, 92, 93, 94, 96, 97, 98, 101, 102, 105, 106, 107, 108, 109, 110, 111, 112, 116, 119, 121, 122, 11, 12,
        22, 31, 32, 33, 34, 35, 36, 37, 244, 338, 339, 349, 159, 160, 163, 165, 166, 167, 168, 172, 173, 174, 227, 230,
        236, 237, 238, 239, 240, 182, 185, 188, 189, 190, 340, 341, 342, 343, 250, 252, 253, 254, 256, 258, 259, 266,
        267, 268, 269, 278, 283, 284, 285, 292, 293, 299, 200, 204, 209, 311, 313, 320, 321, 323, 324, 335, 336, 337};

} // namespace

class HtmlBindingRecordsTest : public QObject {
    Q_OBJECT

private slots:
    void tokensAreOneSpaceAcrossKinds();
    void recordsAreBoundProperties();
    void everyPropertyHasItsCode();
    void prototypesCarryTheKindsMethods();
    void tagsChooseTheirKind_data();
    void tagsChooseTheirKind();
};

void HtmlBindingRecordsTest::tokensAreOneSpaceAcrossKinds()
{
    // A token names one property: the binding hash and the kinds' switches rely on it. The form's
    // encoding and enctype, and the input's checked and status, are one property under two names.
    QHash<int, QStringList> owners;
    for (const TableEntry& e : allEntries()) {
        QVERIFY2(e.entry->value >= 0 && e.entry->value <= 364, e.entry->key);
        owners[e.entry->value].append(QStringLiteral("%1.%2").arg(QLatin1String(e.kind), QLatin1String(e.entry->key)));
    }
    for (auto it = owners.cbegin(); it != owners.cend(); ++it) {
        if (it.key() == 39) {
            QCOMPARE(it.value().size(), 2);
            QVERIFY(it.value().contains(QStringLiteral("HTMLFormElement.encoding")));
            QVERIFY(it.value().contains(QStringLiteral("HTMLFormElement.enctype")));
        } else if (it.key() == 80) {
            QCOMPARE(it.value().size(), 2);
            QVERIFY(it.value().contains(QStringLiteral("HTMLInputElement.checked")));
            QVERIFY(it.value().contains(QStringLiteral("HTMLInputElement.status")));
        } else {
            QVERIFY2(it.value().size() == 1, qPrintable(it.value().join(QLatin1Char(' '))));
        }
    }
    // scrollIntoView lives on the HTMLElement prototype only.
    QVERIFY(!owners.contains(HTMLElement::ScrollIntoView));
}

void HtmlBindingRecordsTest::recordsAreBoundProperties()
{
    QCOMPARE(htmlAttributeBindingsCount, 236);
    const AttributeBinding* end = htmlAttributeBindings + htmlAttributeBindingsCount;
    QCOMPARE(end->elementId, 0u);

    QHash<int, const HashEntry*> properties;
    for (const TableEntry& e : allEntries()) {
        if (!(e.entry->attr & Function))
            properties.insert(e.entry->value, e.entry);
    }
    const QSet<quint32> collectionTypes = {DOM::HTMLCollectionImpl::DocumentLayers, DOM::HTMLCollectionImpl::TableRows,
        DOM::HTMLCollectionImpl::TableBodies, DOM::HTMLCollectionImpl::SectionRows, DOM::HTMLCollectionImpl::RowCells,
        DOM::HTMLCollectionImpl::MapAreas, DOM::HTMLCollectionImpl::ElementChildren};
    QSet<quint32> seen;
    for (const AttributeBinding* record = htmlAttributeBindings; record != end; ++record) {
        const QByteArray whereText = QByteArray::number(record->token);
        const char* where = whereText.constData();
        QVERIFY2(!seen.contains(record->token), where);
        seen.insert(record->token);
        QVERIFY2(
            record->elementId == AttributeBinding::SeveralTags || (record->elementId >= 1 && record->elementId <= 104),
            where);
        // Looked up by token, the record is the one the wrapper serves.
        const AttributeBinding* served = HTMLElement::attributeBinding(int(record->token));
        QVERIFY2(served, where);
        QCOMPARE(served->kind, record->kind);
        QCOMPARE(served->attributeId, record->attributeId);
        const HashEntry* entry = properties.value(int(record->token));
        QVERIFY2(entry, where);
        const quint32 kind = record->kind & ~quint32(AttributeBinding::ReadOnlyBinding);
        QVERIFY2(kind <= AttributeBinding::Collection, where);
        if (kind == AttributeBinding::Collection) {
            QVERIFY2(collectionTypes.contains(record->attributeId), where);
            // A collection is read-only: nothing could write it.
            QVERIFY2(entry->attr & ReadOnly, where);
        } else if (kind == AttributeBinding::Reserved) {
            QCOMPARE(record->attributeId, quint32(AttributeBinding::SeveralTags));
        } else {
            QCOMPARE(DOM::namespacePart(record->attributeId), quint16(DOM::emptyNamespace));
            QVERIFY2(DOM::localNamePart(record->attributeId) != 0, where);
            QVERIFY2(!(entry->attr & ReadOnly), where);
        }
    }
    QVERIFY(!HTMLElement::attributeBinding(HTMLElement::InnerHTML));
    QVERIFY(!HTMLElement::attributeBinding(400));
}

void HtmlBindingRecordsTest::everyPropertyHasItsCode()
{
    QSet<int> unserved;
    QSet<int> tokens;
    for (const TableEntry& e : allEntries()) {
        const int token = e.entry->value;
        tokens.insert(token);
        const AttributeBinding* record = HTMLElement::attributeBinding(token);
        const bool readsBound = record != nullptr;
        if (readsBound && !(record->kind & AttributeBinding::ReadOnlyBinding))
            continue;
        if (s_wrapperTokens.contains(token) || s_kindCodeTokens.contains(token) || token == s_unhandledClip)
            continue;
        unserved.insert(token);
    }
    for (int token : methodTokens()) {
        tokens.insert(token);
        if (!s_wrapperTokens.contains(token) && !s_kindCodeTokens.contains(token))
            unserved.insert(token);
    }
    QStringList missing;
    for (int token : qAsConst(unserved))
        missing.append(QString::number(token));
    QVERIFY2(
        unserved.isEmpty(), qPrintable(QStringLiteral("no code for the tokens ") + missing.join(QLatin1Char(' '))));
    // Every token served by kind code names a property or method of some table.
    for (int token : s_kindCodeTokens)
        QVERIFY2(tokens.contains(token), QByteArray::number(token).constData());
}

void HtmlBindingRecordsTest::prototypesCarryTheKindsMethods()
{
    // Methods sit on the prototypes only, so every wrapper of a kind shares its method objects; their
    // tokens are in the same space as the properties'. Fifteen kinds have methods, 33 in all.
    QSet<int> propertyTokens;
    for (const TableEntry& e : allEntries()) {
        QVERIFY2(!(e.entry->attr & Function), e.entry->key);
        propertyTokens.insert(e.entry->value);
    }
    int kindsWithMethods = 0;
    int methods = 0;
    QSet<int> methodTokens;
#define ORVEL_COUNT_METHODS(Kind)                                                                                      \
    QCOMPARE(QLatin1String(Kind##Proto::info.className), QLatin1String(#Kind));                                        \
    QCOMPARE(QLatin1String(Kind##PseudoCtor::info.className), QLatin1String(#Kind));                                   \
    QCOMPARE(QLatin1String(htmlElementKindInfo(HTMLElementKind::Kind)->className), QLatin1String(#Kind));              \
    QVERIFY(!Kind##Proto::info.parentClass);                                                                           \
    if (const HashTable* table = Kind##Proto::info.propHashTable) {                                                    \
        ++kindsWithMethods;                                                                                            \
        for (int i = 0; i < table->size; ++i) {                                                                        \
            const HashEntry& method = table->entries[i];                                                               \
            if (!method.key)                                                                                           \
                continue;                                                                                              \
            ++methods;                                                                                                 \
            QCOMPARE(int(method.attr), Function | DontDelete);                                                         \
            QVERIFY2(!propertyTokens.contains(method.value), method.key);                                              \
            methodTokens.insert(method.value);                                                                         \
        }                                                                                                              \
    }
    ORVEL_HTML_ELEMENT_KINDS(ORVEL_COUNT_METHODS)
#undef ORVEL_COUNT_METHODS
    QCOMPARE(kindsWithMethods, 15);
    QCOMPARE(methods, 33);
    // select and click of the input and the text area are two methods each, under their own tokens.
    QCOMPARE(methodTokens.size(), 33);
}

void HtmlBindingRecordsTest::tagsChooseTheirKind_data()
{
    QTest::addColumn<int>("tag");
    QTest::addColumn<QString>("className");
    QTest::newRow("a, the first id") << int(DOM::ID_A) << "HTMLAnchorElement";
    QTest::newRow("ul, the last tabled id") << int(DOM::ID_UL) << "HTMLUListElement";
    QTest::newRow("td") << int(DOM::ID_TD) << "HTMLTableCellElement";
    QTest::newRow("th") << int(DOM::ID_TH) << "HTMLTableCellElement";
    QTest::newRow("h1") << int(DOM::ID_H1) << "HTMLHeadingElement";
    QTest::newRow("h6") << int(DOM::ID_H6) << "HTMLHeadingElement";
    QTest::newRow("span") << int(DOM::ID_SPAN) << "HTMLElement";
    QTest::newRow("embed") << int(DOM::ID_EMBED) << "HTMLElement";
    QTest::newRow("audio") << int(DOM::ID_AUDIO) << "HTMLElement";
    QTest::newRow("video, beyond the table") << int(DOM::ID_VIDEO) << "HTMLElement";
    QTest::newRow("xmp, beyond the table") << int(DOM::ID_XMP) << "HTMLElement";
    QTest::newRow("no tag") << 0 << "HTMLElement";
    QTest::newRow("a run-time name") << 600 << "HTMLElement";
}

void HtmlBindingRecordsTest::tagsChooseTheirKind()
{
    QFETCH(int, tag);
    QFETCH(QString, className);
    const ClassInfo* info = HTMLElement::classInfoForTag(unsigned(tag));
    QCOMPARE(QLatin1String(info->className), className);
    // Every kind's record hangs below "HTMLElement", which hangs below "Element".
    const ClassInfo* html = info == &HTMLElement::info ? info : info->parentClass;
    QCOMPARE(html, &HTMLElement::info);
    QCOMPARE(QLatin1String(html->parentClass->className), QLatin1String("Element"));
}

QTEST_GUILESS_MAIN(HtmlBindingRecordsTest)

#include "tst_html_binding_records.moc"
