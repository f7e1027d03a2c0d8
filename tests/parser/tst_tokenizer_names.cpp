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

QTEST_GUILESS_MAIN(TestTokenizerNames)
#include "tst_tokenizer_names.moc"
