#include "token_recorder.h"

#include "core/name_id_table.h"
#include "parser/html_tokenizer.h"

#include <QTest>

using namespace orvel;

namespace {

QString tokenize(const QString& markup)
{
    TestEnvironment environment;
    auto* recorder = new TokenRecorder;
    HTMLTokenizer tokenizer(recorder, &environment);
    environment.tokenizer = &tokenizer;
    tokenizer.begin();
    tokenizer.write(TokenizerInputString(markup), true);
    tokenizer.finish();
    return recorder->stream();
}

DOM::NameIdTable* localNames()
{
    return DOM::nameTable(DOM::NameTableKind::LocalName);
}

} // namespace

// Tag and attribute names keep their meaning while the ids of names outside the fixed set are
// released and given to other names. The first tokenizer of this process starts while such a name
// is held, so that it is known to the table when the tokenizer first looks names up.
class TestTokenizerNames : public QObject {
    Q_OBJECT
private slots:
    void recycledIdsKeepTheirNames();
    void repeatedAttributeNames_data();
    void repeatedAttributeNames();
    void tagNamesLeaveNoReference();
};

void TestTokenizerNames::recycledIdsKeepTheirNames()
{
    const quint16 held = localNames()->addName(DOM::DOMString("zzcustom"), DOM::NameIdTable::LowerCase);
    QCOMPARE(tokenize(QStringLiteral("<zzcustom zzcustom=1>")), QStringLiteral("<zzcustom zzcustom=\"1\">"));
    localNames()->derefId(held);

    // The id goes to another name.
    const quint16 other = localNames()->addName(DOM::DOMString("yyother"), DOM::NameIdTable::LowerCase);
    QCOMPARE(other, held);
    QCOMPARE(tokenize(QStringLiteral("<zzcustom zzcustom=2><yyother>")),
        QStringLiteral("<zzcustom zzcustom=\"2\">\n<yyother>"));
    localNames()->derefId(other);
}

// Names outside the fixed set that come back tag after tag are found again from the tokenizer's own
// list; each must still name the text it was found for, whatever ids the table gave away meanwhile.
void TestTokenizerNames::repeatedAttributeNames_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("tokens");

    // Between the two tags the first name's id is free, and the table gives it to the tag name.
    QTest::newRow("id given away between tags") << QStringLiteral("<p zzbee=1><zzcee><p zzbee=2>")
                                                << QStringLiteral("<p zzbee=\"1\">\n<zzcee>\n<p zzbee=\"2\">");
    // More names than the list keeps, in turn and then backwards.
    QString markup = QStringLiteral("<p");
    QString forward = QStringLiteral("<p");
    QString backward = QStringLiteral("<b");
    for (int i = 1; i <= 11; ++i) {
        markup += QStringLiteral(" zzn%1=%1").arg(i);
        forward += QStringLiteral(" zzn%1=\"%1\"").arg(i);
    }
    markup += QStringLiteral("><b");
    for (int i = 11; i >= 1; --i) {
        markup += QStringLiteral(" zzn%1=v%1").arg(i);
        backward += QStringLiteral(" zzn%1=\"v%1\"").arg(i);
    }
    markup += QLatin1Char('>');
    QTest::newRow("more names than kept") << markup << forward + QStringLiteral(">\n") + backward + QLatin1Char('>');
    QTest::newRow("case folded") << QStringLiteral("<p aria-hidden=a><p ARIA-Hidden=b><p aria-HIDDEN>")
                                 << QStringLiteral(
                                        "<p aria-hidden=\"a\">\n<p aria-hidden=\"b\">\n<p aria-hidden=\"\">");
    QTest::newRow("same name twice in a tag")
        << QStringLiteral("<p zzrole=1 zzrole=2><p zzrole=3>") << QStringLiteral("<p zzrole=\"1\">\n<p zzrole=\"3\">");
    // A prefix is split off, and a final slash ends the tag, on every tag alike.
    QTest::newRow("prefixed") << QStringLiteral("<p zzx:ref=1><p zzx:ref=2 zzref=3><p zzref=4>")
                              << QStringLiteral("<p zzx:ref=\"1\">\n<p zzx:ref=\"2\" zzref=\"3\">\n<p zzref=\"4\">");
    QTest::newRow("final slash") << QStringLiteral("<p zzend/><p zzend/><p zzend>")
                                 << QStringLiteral("<p zzend/=\"\">\n<p zzend/=\"\">\n<p zzend=\"\">");
    QTest::newRow("long name") << QStringLiteral(
        "<p zzaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaz=1><p zzaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaz=2>")
                               << QStringLiteral("<p zzaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaz=\"1\">\n"
                                                 "<p zzaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaz=\"2\">");
}

void TestTokenizerNames::repeatedAttributeNames()
{
    QFETCH(QString, markup);
    QFETCH(QString, tokens);
    QCOMPARE(tokenize(markup), tokens);
    // Nothing the tokenizer kept outlives it.
    const quint16 id = localNames()->addName(DOM::DOMString("zzbee"), DOM::NameIdTable::LowerCase);
    QCOMPARE(localNames()->refCount(id), 1);
    localNames()->derefId(id);
}

// The tokenizer holds the id of the last tag name it read; a name read again right after, as an end tag
// follows its start tag, is not taken twice, and nothing stays held once the tokenizer is gone.
void TestTokenizerNames::tagNamesLeaveNoReference()
{
    const quint16 p = localNames()->addName(DOM::DOMString("p"), DOM::NameIdTable::LowerCase);
    const quint16 zz = localNames()->addName(DOM::DOMString("zzheld"), DOM::NameIdTable::LowerCase);
    const int pCount = localNames()->refCount(p);
    QCOMPARE(tokenize(QStringLiteral("<p>a</p><P>b</P ><zzheld>c</zzheld><zzheld><p>d</p>")),
        QStringLiteral("<p>\n\"a\"\n</p>\n<p>\n\"b\"\n</p>\n<zzheld>\n\"c\"\n</zzheld>\n<zzheld>\n<p>\n\"d\"\n</p>"));
    QCOMPARE(localNames()->refCount(p), pCount);
    QCOMPARE(localNames()->refCount(zz), 1);
    localNames()->derefId(zz);
    localNames()->derefId(p);
}

QTEST_GUILESS_MAIN(TestTokenizerNames)
#include "tst_tokenizer_names.moc"
