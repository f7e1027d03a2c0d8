/*
 * Checks how qualified names are split into prefix and local part, how the parts are interned as
 * counted ids, and which names count as valid or malformed. The splitting test on plain text needs
 * no tables, while splitInterns works on the shared prefix and local name tables and must give
 * back the references it takes. The validity tests run rows through the predicates, with null and
 * empty names as separate cases.
 */
#include "core/name_id_table.h"
#include "core/qualified_name.h"
#include "core/xml_names.h"

#include <QtTest>

using DOM::DOMString;

class QualifiedNameTest : public QObject {
    Q_OBJECT
private slots:
    void splitText_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("colon");
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<QString>("local");
        // The colon column is the position handed to the split: -2 lets it look for the colon, -1
        // says there is no prefix, and 0 or more is the index of the colon.
        QTest::newRow("no colon") << "abc" << -2 << QString() << "abc";
        // The prefix is empty here but null when there is no colon; the literal "" and QString()
        // keep the two apart.
        QTest::newRow("leading colon") << ":b" << -2 << ""
                                       << "b";
        QTest::newRow("trailing colon") << "a:" << -2 << "a"
                                        << "";
        // The first colon divides, so the second one stays in the local part.
        QTest::newRow("two colons") << "a:b:c" << -2 << "a"
                                    << "b:c";
        QTest::newRow("given position") << "ab:c" << 2 << "ab"
                                        << "c";
        // With -1 the colon in the text is ignored, and "a:b" is a local name as a whole.
        QTest::newRow("no prefix") << "a:b" << -1 << QString() << "a:b";
        // A null name splits as the empty name instead of being read past its end.
        QTest::newRow("null name") << QString() << -2 << QString() << "";
    }
    void splitText()
    {
        QFETCH(QString, name);
        QFETCH(int, colon);
        QFETCH(QString, prefix);
        QFETCH(QString, local);
        DOMString p;
        DOMString l;
        DOMString n(name);
        DOM::splitQualifiedNameText(n.implementation(), p, l, colon);
        QCOMPARE(p.string(), prefix);
        // QString compares null and empty as equal, so the line above cannot tell them apart and
        // nullness needs its own check.
        QCOMPARE(p.isNull(), prefix.isNull());
        QCOMPARE(l.string(), local);
        QVERIFY(!l.isNull());
    }

    void splitInterns()
    {
        DOM::NameIdTable* locals = DOM::buildLocalNameTable();
        // Starting from noId means that there is no old id to release in the first split.
        quint16 prefix = DOM::NameIdTable::noId;
        quint16 local = DOM::NameIdTable::noId;
        DOM::splitPrefixLocalName(DOMString("DIV"), prefix, local, true);
        QCOMPARE(int(prefix), int(DOM::emptyPrefix));
        QCOMPARE(int(local), 28);
        // The count is taken while local already holds id 28. The next split takes a new reference
        // and releases the one local held, so the number must not change.
        const int count = locals->refCount(28);
        DOM::splitPrefixLocalName(DOMString("DIV"), prefix, local, true);
        QCOMPARE(locals->refCount(28), count); // the old ids are released

        DOM::splitPrefixLocalName(DOMString("Xs:Foo"), prefix, local, false);
        // Keeps only the number, not a reference, for the check at the end that the entry is gone.
        const quint16 exactLocal = local;
        QCOMPARE(DOM::buildPrefixTable()->nameOf(prefix).string(), QStringLiteral("Xs"));
        QCOMPARE(locals->nameOf(local).string(), QStringLiteral("Foo"));
        quint16 prefix2 = DOM::NameIdTable::noId;
        quint16 local2 = DOM::NameIdTable::noId;
        DOM::splitPrefixLocalName(DOMString("Xs:Foo"), prefix2, local2, true);
        // The last argument folds the case, so "Foo" and "foo" are two entries with different ids.
        QVERIFY(local2 != exactLocal);
        QCOMPARE(locals->nameOf(local2).string(), QStringLiteral("foo"));

        // Each split left one reference in its output ids, and these calls return them. Without
        // them the entries would stay in the shared tables.
        for (quint16* id : {&prefix, &prefix2})
            DOM::buildPrefixTable()->derefId(*id);
        locals->derefId(local);
        locals->derefId(local2);
        QVERIFY(locals->nameOf(exactLocal).isNull());
    }

    void validNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("valid");
        QTest::newRow("a") << "a" << true;
        QTest::newRow("_x") << "_x" << true;
        QTest::newRow(":a") << ":a" << true;
        QTest::newRow("punctuation") << "a-b.c_d:e" << true;
        QTest::newRow("x1") << "x1" << true;
        QTest::newRow("e acute") << QString(QChar(0xE9)) << true;
        // The middle dot is accepted after the first character but not as the first one, as a
        // later row shows.
        QTest::newRow("middle dot inside") << QStringLiteral("a") + QChar(0xB7) << true;
        QTest::newRow("spacing mark inside") << QStringLiteral("a") + QChar(0x0903) << true;
        QTest::newRow("a:b:c") << "a:b:c" << true;
        QTest::newRow("1a") << "1a" << false;
        QTest::newRow("-a") << "-a" << false;
        QTest::newRow(".a") << ".a" << false;
        QTest::newRow("space") << "a b" << false;
        QTest::newRow("dollar") << "a$" << false;
        // A non-spacing mark is refused even inside a name, unlike the spacing mark U+0903 above.
        QTest::newRow("non-spacing mark") << QStringLiteral("a") + QChar(0x0301) << false;
        QTest::newRow("middle dot first") << QString(QChar(0xB7)) << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null") << QString() << false;
    }
    void validNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, valid);
        QCOMPARE(DOM::isValidAttrName(DOMString(name)), valid);
        QCOMPARE(DOM::isValidQualifiedName(DOMString(name)), valid);
    }

    void malformedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("malformed");
        QTest::newRow("a:b") << "a:b" << false;
        QTest::newRow(":b") << ":b" << true;
        QTest::newRow("a:") << "a:" << true;
        QTest::newRow("ab") << "ab" << false;
        // Empty is not malformed but null is, although validNames refuses both.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("null") << QString() << true;
        // Split at its first colon this leaves ":" as the local part, so neither side is empty,
        // unlike "a:".
        QTest::newRow("a::") << "a::" << false;
    }
    void malformedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, malformed);
        QCOMPARE(DOM::isMalformedQualifiedName(DOMString(name)), malformed);
        QVERIFY(!DOM::isMalformedPrefix(DOMString(name)));
    }

    void prefixes()
    {
        // A null prefix stands for no prefix and is valid, while a null name is not.
        QVERIFY(DOM::isValidPrefix(DOMString()));
        QVERIFY(DOM::isValidPrefix(DOMString("svg")));
        QVERIFY(!DOM::isValidPrefix(DOMString("1x")));
    }
};

QTEST_MAIN(QualifiedNameTest)
#include "tst_qualified_name.moc"
