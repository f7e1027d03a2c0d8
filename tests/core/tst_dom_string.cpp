/*
 * Tests the string handle DOMString, the counted body DOMStringImpl behind it, the table of
 * interned texts and the memory charge that texts carry. Most tests are pairs in which a _data
 * function lists rows and the function of the same name checks one row. Body holds a reference on
 * a body for the length of a test, while text() and DOMString handles take over bodies that
 * methods return. The intern table is shared by the whole process and one test needs it empty, so
 * the order of the slots matters.
 */
#include "core/dom_string.h"
#include "core/intern_table.h"
#include "core/memory_budget.h"

#include <QtTest>

#include <memory>

using DOM::DOMString;
using DOM::DOMStringImpl;

namespace {

// A body for a test, released when the test ends.
struct Body {
    // A null text gives no body at all, while an empty one gives a body of length 0. Tests that
    // need the empty body must therefore pass a non-null text.
    explicit Body(const QString& text)
        : impl(text.isNull() ? nullptr : new DOMStringImpl(text.unicode(), unsigned(text.length())))
    {
        // Without this reference, the first handle wrapped around the body would delete it on
        // going away, for instance where foldWhiteSpace() returns the body itself.
        if (impl)
            impl->ref();
    }
    ~Body()
    {
        if (impl)
            impl->deref();
    }
    DOMStringImpl* operator->() const { return impl; }
    DOMStringImpl* impl;
};

// Meant for a body that a method has just returned. One that is needed afterwards must have a
// reference elsewhere, as Body gives it.
QString text(DOMStringImpl* body)
{
    DOMString handle(body); // takes and drops the reference, deleting a fresh body
    return handle.string();
}

// A null array gives an empty list, which is how the list tests express "no array" in their
// expected column.
QList<qint32> packed(const orvel::Length* lengths, int count)
{
    QList<qint32> result;
    for (int i = 0; lengths && i < count; ++i)
        result << lengths[i].packed();
    return result;
}

} // namespace

// Lets DOMString be the type of a data column. It has to stand at global scope and before the
// first use.
Q_DECLARE_METATYPE(DOM::DOMString)

class DomStringTest : public QObject {
    Q_OBJECT
private slots:
    void hashVectors_data();
    void hashVectors();
    void caseHashesMatchAcrossCase();
    void caseMappingFollowsUnicode_data();
    void caseMappingFollowsUnicode();
    void numberParsers_data();
    void numberParsers();
    void lengthParsers_data();
    void lengthParsers();
    void lengthLists_data();
    void lengthLists();
    void foldWhiteSpace_data();
    void foldWhiteSpace();
    void foldWhiteSpaceAtEveryPlace_data();
    void foldWhiteSpaceAtEveryPlace();
    void transforms();
    void inPlaceEdits();
    void editsOnEveryKindOfBody_data();
    void editsOnEveryKindOfBody();
    void nullAndEmpty_data();
    void nullAndEmpty();
    void cStringComparisons_data();
    void cStringComparisons();
    void findAndReverseFind_data();
    void findAndReverseFind();
    void sharingSemantics();
    void trimSpaces_data();
    void trimSpaces();
    void percentageAndFormat();
    // Must stay ahead of internTableIdentity(): Qt Test runs slots in the order of declaration,
    // and this one requires a table in which nothing has been interned.
    void internTableGrowsAndShrinks();
    void internTableIdentity();
    void budgetCountsTextsWhileTheyLive();
};

void DomStringTest::hashVectors_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<uint>("hash");
    // The fixed numbers pin the hash function itself, so changing how texts are hashed fails here
    // even if all bodies still agree with each other.
    QTest::newRow("empty") << QString() << 0x04EC889Eu;
    QTest::newRow("abc") << QStringLiteral("abc") << 0xCC946882u;
}

void DomStringTest::hashVectors()
{
    QFETCH(QString, input);
    QFETCH(uint, hash);
    // The null input of the first row becomes an empty text, because Body would otherwise hold no
    // body to ask.
    Body body(input.isNull() ? QStringLiteral("") : input);
    QCOMPARE(body->hash(), hash);
    // Comes after hash(), which stores its result in the body on the first call.
    QCOMPARE(body->cachedHash(), hash);
    // The static function works on bare units and must agree with the body, so a hash taken before
    // any body exists can be compared with a stored one.
    QCOMPARE(DOMStringImpl::computeHash(input.unicode(), unsigned(input.length())), hash);
    // A body made without any units has to hash like the empty text.
    DOMStringImpl absent;
    if (input.isEmpty())
        QCOMPARE(absent.hash(), hash);
}

void DomStringTest::caseHashesMatchAcrossCase()
{
    Body mixed(QStringLiteral("DiV"));
    Body lower(QStringLiteral("div"));
    // The lower-case hash of a mixed text equals the exact hash of its lower-case form, so no
    // lower-case copy has to be made first.
    QCOMPARE(mixed->hashLowerCase(), lower->hash());
    QCOMPARE(lower->hashUpperCase(), Body(QStringLiteral("DIV"))->hash());
    // Case hashes are not cached: the exact hash of the body stays its own.
    QVERIFY(mixed->cachedHash() == 0);
    // Must follow the check of the cached hash, since calling hash() fills it.
    QVERIFY(mixed->hash() != lower->hash());
}

void DomStringTest::caseMappingFollowsUnicode_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("letters at the ends of the alphabet") << QStringLiteral("AZaz");
    // These characters border on the letters in ASCII, and some differ from each other by 0x20
    // just as letter pairs do: @ is 0x40 and the backquote 0x60. Treating them as cases of one
    // letter would be wrong.
    QTest::newRow("punctuation beside the letters") << QStringLiteral("@[`{^_~");
    QTest::newRow("digits and hyphen") << QStringLiteral("data-x9-Y");
    // The sharp s has no upper-case form of a single unit and stays as it is, and the micro sign
    // has its capital outside Latin-1, in the Greek block.
    QTest::newRow("Latin-1 capitals and sharp s") << QStringLiteral("\u00C0\u00DE\u00E0\u00FE\u00DF\u00B5");
    QTest::newRow("Greek and Cyrillic") << QStringLiteral("\u0391\u03C9\u0416\u0436");
    QTest::newRow("odd length, mixed") << QStringLiteral("Ab\u00C9");
}

void DomStringTest::caseMappingFollowsUnicode()
{
    // The case hashes and the case-blind comparison agree with the Unicode mapping of each unit.
    QFETCH(QString, text);
    QString lower = text;
    QString upper = text;
    // Mapped unit by unit because the text must keep its length. QString::toUpper() would turn a
    // sharp s into two letters.
    for (int i = 0; i < text.length(); ++i) {
        lower[i] = text[i].toLower();
        upper[i] = text[i].toUpper();
    }
    Body body(text);
    QCOMPARE(body->hashLowerCase(), Body(lower)->hash());
    QCOMPARE(body->hashUpperCase(), Body(upper)->hash());
    QCOMPARE(DOM::caseInsensitiveCompare(body.impl, Body(lower).impl), 0);
    // A unit 0x20 away from another that is not its case partner still differs.
    QString shifted = text;
    for (int i = 0; i < text.length(); ++i) {
        const ushort u = text[i].unicode();
        // Letters are left out because flipping this bit would only change their case. A hyphen,
        // 0x2D, becomes 0x0D and must count as different.
        if (u < 0x80 && !text[i].isLetter())
            shifted[i] = QChar(ushort(u ^ 0x20));
    }
    // A text without ASCII characters other than letters comes through unchanged, and then there
    // is no difference to look for.
    if (shifted != text)
        QCOMPARE(DOM::caseInsensitiveCompare(body.impl, Body(shifted).impl), 1);
}

void DomStringTest::numberParsers_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("value");
    QTest::addColumn<bool>("ok");
    // Parsing stops at the first character that is not part of the number, and what was read up to
    // there counts as a success.
    QTest::newRow("trailing unit") << QStringLiteral("12px") << 12 << true;
    QTest::newRow("leading space, junk") << QStringLiteral(" 42abc") << 42 << true;
    QTest::newRow("empty") << QStringLiteral("") << 0 << false;
    QTest::newRow("all space") << QStringLiteral("   ") << 0 << false;
    QTest::newRow("sign only") << QStringLiteral("+") << 0 << false;
    QTest::newRow("letters") << QStringLiteral("abc") << 0 << false;
    QTest::newRow("negative") << QStringLiteral("-17") << -17 << true;
    // One more than the largest int. The result is 0 with a failure, not the nearest value that
    // fits.
    QTest::newRow("overflow") << QStringLiteral("2147483648") << 0 << false;
    QTest::newRow("max") << QStringLiteral("2147483647") << 2147483647 << true;
}

void DomStringTest::numberParsers()
{
    QFETCH(QString, input);
    QFETCH(int, value);
    QFETCH(bool, ok);
    // Starts as the opposite of the expected result, so a parser that never writes the flag is
    // caught.
    bool actualOk = !ok;
    QCOMPARE(DOMString(input).toInt(&actualOk), value);
    QCOMPARE(actualOk, ok);
}

// The rows show how a length is packed: a relative one is the value times 16 plus 1, a fixed one
// the value times 16 plus 3, and a percentage the value times 2048 plus 2. So "3*" gives 49, "7"
// gives 115 and "100%" gives 204802.
void DomStringTest::lengthParsers_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<qint32>("packed");
    QTest::newRow("empty: relative 1") << QStringLiteral("") << qint32(17);
    QTest::newRow("star: relative 1") << QStringLiteral("*") << qint32(17);
    // A percent sign with no number before it is not a percentage of zero but the same default as
    // an empty text, relative 1.
    QTest::newRow("percent without number") << QStringLiteral("%") << qint32(17);
    // Text that holds no number differs from empty text: it gives relative 0, packed as 1, and not
    // relative 1, packed as 17.
    QTest::newRow("letters: relative 0") << QStringLiteral("abc") << qint32(1);
    QTest::newRow("100%") << QStringLiteral("100%") << qint32(204802);
    QTest::newRow("3*") << QStringLiteral("3*") << qint32(49);
    QTest::newRow("7") << QStringLiteral("7") << qint32(115);
    QTest::newRow("50px fixed") << QStringLiteral("50px") << qint32(50 * 16 + 3);
    // Spaces before the number and between the number and its sign are passed over, giving 50
    // times 2048 plus 2, or 102402.
    QTest::newRow("spaced percent") << QStringLiteral(" 50 % ") << qint32(50 * 2048 + 2);
    QTest::newRow("negative relative") << QStringLiteral("-5*") << qint32(-5 * 16 + 1);
    // The digits after the point are skipped and not rounded, yet the star behind them is still
    // seen: 2 times 16 plus 1 is 33.
    QTest::newRow("fraction ignored") << QStringLiteral("2.5*") << qint32(2 * 16 + 1);
}

void DomStringTest::lengthParsers()
{
    QFETCH(QString, input);
    QFETCH(qint32, packed);
    QCOMPARE(DOMStringImpl::readLength(input.unicode(), unsigned(input.length())).packed(), packed);
}

void DomStringTest::lengthLists_data()
{
    QTest::addColumn<bool>("coordinates");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("count");
    QTest::addColumn<QList<qint32>>("lengths");
    const qint32 f10 = 10 * 16 + 3, f20 = 20 * 16 + 3, f30 = 30 * 16 + 3;
    // In a coordinate list the percent sign only separates, so "20%" comes out as the fixed length
    // 20, packed as 323.
    QTest::newRow("coords mixed separators")
        << true << QStringLiteral("10, 20%,30") << 3 << QList<qint32> {f10, f20, f30};
    // An empty coordinate text still yields an array with one entry, the relative 1 that an empty
    // length gives.
    QTest::newRow("coords empty") << true << QStringLiteral("") << 1 << QList<qint32> {17};
    // A list without a comma returns no array but still reports a count of 1, so a caller must
    // test the pointer before reading entries.
    QTest::newRow("list single") << false << QStringLiteral("50%") << 1 << QList<qint32> {};
    // A comma at the very end adds no entry, while the empty place between two commas in the next
    // row does add one.
    QTest::newRow("list trailing comma") << false << QStringLiteral("1*,2*,") << 2 << QList<qint32> {17, 33};
    QTest::newRow("list inner empty") << false << QStringLiteral("10,,30") << 3 << QList<qint32> {f10, 17, f30};
}

void DomStringTest::lengthLists()
{
    QFETCH(bool, coordinates);
    QFETCH(QString, input);
    QFETCH(int, count);
    QFETCH(QList<qint32>, lengths);
    Body body(input);
    // Starts at a value no list can have, so a method that fails to set the count is noticed.
    int actualCount = -1;
    // The methods hand over an array that the caller must free, and the array form of the pointer
    // frees it with delete[].
    std::unique_ptr<orvel::Length[]> result(
        coordinates ? body->readCoordinateList(actualCount) : body->readLengthList(actualCount));
    QCOMPARE(actualCount, count);
    QCOMPARE(result == nullptr, lengths.isEmpty());
    QCOMPARE(packed(result.get(), lengths.size()), lengths);
}

void DomStringTest::foldWhiteSpace_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<bool>("preserveLineBreaks");
    QTest::addColumn<bool>("preserveSpaces");
    QTest::addColumn<QString>("output");
    // Tells whether the method must return the very body it was called on, which it does when
    // folding would change nothing. Otherwise a new body is expected.
    QTest::addColumn<bool>("sameBody");
    // A single tab between letters is left alone and does not become a space. It is replaced only
    // as part of a run, or when something else makes it fold, as in the row with a tab alone.
    QTest::newRow("tab kept when nothing changes")
        << QStringLiteral("a\tb") << false << false << QStringLiteral("a\tb") << true;
    QTest::newRow("double space") << QStringLiteral("a  b") << false << false << QStringLiteral("a b") << false;
    QTest::newRow("line break folded") << QStringLiteral("a\n b") << false << false << QStringLiteral("a b") << false;
    QTest::newRow("single LF converted") << QStringLiteral("a\nb") << false << false << QStringLiteral("a b") << false;
    // A run with a line break in it shrinks to that break when breaks are kept, and the spaces on
    // both sides go with it.
    QTest::newRow("keep line breaks") << QStringLiteral("a \n b") << true << false << QStringLiteral("a\nb") << false;
    QTest::newRow("both kept") << QStringLiteral("a \n\t b") << true << true << QStringLiteral("a \n\t b") << true;
    QTest::newRow("trailing run") << QStringLiteral("a   ") << false << false << QStringLiteral("a ") << false;
    // Kept line breaks come out as LF whatever they were. A lone CR is not a run, though, and
    // further down it stays as it is, in the same body.
    QTest::newRow("CR as line break") << QStringLiteral("a\r\rb") << true << false << QStringLiteral("a\nb") << false;
    // A start that comes out as it is, then the first thing to fold.
    QTest::newRow("single spaces then a run")
        << QStringLiteral("ab c d  e f") << false << false << QStringLiteral("ab c d e f") << false;
    QTest::newRow("single spaces only") << QStringLiteral("ab c d ") << false << false << QStringLiteral("ab c d ")
                                        << true;
    QTest::newRow("space then tab") << QStringLiteral("a b \tc") << false << false << QStringLiteral("a b c") << false;
    QTest::newRow("space then line break kept")
        << QStringLiteral("a b \nc") << true << false << QStringLiteral("a b\nc") << false;
    QTest::newRow("lone CR with line breaks kept")
        << QStringLiteral("ab\rc") << true << false << QStringLiteral("ab\rc") << true;
    // With spaces kept, each white space character is treated alone: the double space survives and
    // only the line break turns into a space.
    QTest::newRow("spaces kept, line break converted")
        << QStringLiteral("a  b\nc") << false << true << QStringLiteral("a  b c") << false;
    QTest::newRow("run at the very start")
        << QStringLiteral("  ab") << false << false << QStringLiteral(" ab") << false;
    QTest::newRow("empty") << QStringLiteral("") << false << false << QStringLiteral("") << true;
    // White space alone, as between tags.
    QTest::newRow("line break alone") << QStringLiteral("\n") << false << false << QStringLiteral(" ") << false;
    QTest::newRow("tab alone") << QStringLiteral("\t") << false << false << QStringLiteral(" ") << false;
    QTest::newRow("space alone") << QStringLiteral(" ") << false << false << QStringLiteral(" ") << true;
    QTest::newRow("indented line break") << QStringLiteral("\r\n    \t  ") << false << false << QStringLiteral(" ")
                                         << false;
    QTest::newRow("white space alone, line breaks kept")
        << QStringLiteral("  \n  ") << true << false << QStringLiteral("\n") << false;
    // Three characters in, three spaces out: keeping spaces stops the run from shrinking, and only
    // the line break is replaced.
    QTest::newRow("white space alone, spaces kept")
        << QStringLiteral("\n  ") << false << true << QStringLiteral("   ") << false;
    QTest::newRow("white space, then a letter")
        << QStringLiteral("\n  a") << false << false << QStringLiteral(" a") << false;
    // Long texts, passed several characters at a time: what is near white space but not foldable ends nothing.
    const QString cjk
        = QString::fromUtf16(u"\u4E00\u8A9E\u9FA5\uFFFD\uAC00\u8000\uFF01\u3000 \u4E00\u8A9E\u9FA5\uFFFD");
    // Units from 0x8000 up turn negative if they are compared as signed 16-bit numbers, and must
    // not pass for small control characters. The ideographic space before a plain one does not
    // form a run with it either.
    QTest::newRow("high characters") << cjk + cjk << false << false << cjk + cjk << true;
    // Control characters other than tab, LF and CR do not fold, even right next to a space.
    const QString controls = QStringLiteral("abc \x01xyz \x1Fgh\x0B ijk\x0C lmno pqrs");
    QTest::newRow("other controls") << controls << false << false << controls << true;
    const QString nbsp = QStringLiteral("abcdefg ") + QChar(0xA0) + QStringLiteral("hijklmnop ") + QChar(0xA0);
    QTest::newRow("space before no-break space") << nbsp << false << false << nbsp << true;
    // The only change is at the last character, so it is missed if the end of a long text is not
    // looked at.
    QTest::newRow("long text, spaces kept, line break at the end")
        << QStringLiteral("abcdefgh  ijklmnop  qrstuvwx\n") << false << true
        << QStringLiteral("abcdefgh  ijklmnop  qrstuvwx ") << false;
}

// A base text of single spaces with one foldable sequence put at each place in turn: before, inside and after each
// group of characters the start is looked at in, and at the very end.
void DomStringTest::foldWhiteSpaceAtEveryPlace_data()
{
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<bool>("preserveLineBreaks");
    QTest::addColumn<bool>("preserveSpaces");
    QTest::addColumn<QString>("folded");
    QTest::newRow("two spaces") << QStringLiteral("  ") << false << false << QStringLiteral(" ");
    QTest::newRow("three spaces") << QStringLiteral("   ") << false << false << QStringLiteral(" ");
    QTest::newRow("line break") << QStringLiteral("\n") << false << false << QStringLiteral(" ");
    QTest::newRow("two tabs") << QStringLiteral("\t\t") << false << false << QStringLiteral(" ");
    QTest::newRow("space, return, line break") << QStringLiteral(" \r\n") << false << false << QStringLiteral(" ");
    QTest::newRow("space, line break kept") << QStringLiteral(" \n") << true << false << QStringLiteral("\n");
    QTest::newRow("return, spaces kept") << QStringLiteral("\r") << false << true << QStringLiteral(" ");
}

void DomStringTest::foldWhiteSpaceAtEveryPlace()
{
    QFETCH(QString, sequence);
    QFETCH(bool, preserveLineBreaks);
    QFETCH(bool, preserveSpaces);
    QFETCH(QString, folded);
    const QString base = QStringLiteral("abcdef ghi jklmnopq rs tuvwxyz0");
    Body plain(base);
    // The base text must come back as the same body in every mode, so that any change seen in the
    // loop is due to the inserted sequence.
    QCOMPARE(plain->foldWhiteSpace(preserveLineBreaks, preserveSpaces), plain.impl);
    // Once as the first thing to fold, once after a run folded before it, where the rest is copied several
    // characters at a time.
    for (const bool afterRun : {false, true}) {
        // The two tabs are a run of their own: they fold to one space, or become two when spaces
        // are kept.
        const QString before = afterRun ? QStringLiteral("x\t\t") : QString();
        const QString foldedBefore
            = afterRun ? (preserveSpaces ? QStringLiteral("x  ") : QStringLiteral("x ")) : QString();
        // Goes up to and including the length, so that the sequence also stands at the very end.
        for (int at = 0; at <= base.size(); ++at) {
            // Put where a single space is, the sequence takes its place; right after one, it would join it.
            const bool onSpace = at < base.size() && base.at(at) == QLatin1Char(' ');
            if (!onSpace && at > 0 && base.at(at - 1) == QLatin1Char(' '))
                continue;
            // At the very start it would join the run before it.
            if (afterRun && at == 0)
                continue;
            // At place 6, where the base has a space, two spaces replace it: "abcdef  ghi" must
            // fold to "abcdef ghi". Place 7 is skipped, since the sequence would there join the
            // space before it and fold differently.
            const QString input = before + base.left(at) + sequence + base.mid(onSpace ? at + 1 : at);
            const QString output = foldedBefore + base.left(at) + folded + base.mid(onSpace ? at + 1 : at);
            Body body(input);
            DOMString result(body->foldWhiteSpace(preserveLineBreaks, preserveSpaces));
            QVERIFY2(result.string() == output,
                qPrintable(QStringLiteral("at %1%2: \"%3\"")
                               .arg(at)
                               .arg(afterRun ? " after a run" : "")
                               .arg(result.string())));
            // Even when the length does not change, as with a line break that becomes one space,
            // the result must be a new body and the original must stay as it was.
            QVERIFY2(result.implementation() != body.impl, qPrintable(QStringLiteral("at %1").arg(at)));
        }
    }
}

void DomStringTest::foldWhiteSpace()
{
    QFETCH(QString, input);
    QFETCH(bool, preserveLineBreaks);
    QFETCH(bool, preserveSpaces);
    QFETCH(QString, output);
    QFETCH(bool, sameBody);
    Body body(input);
    // The handle takes over a new body and frees it at the end. If the method returned the body
    // itself, the reference held by Body keeps it alive.
    DOMString result(body->foldWhiteSpace(preserveLineBreaks, preserveSpaces));
    QCOMPARE(result.string(), output);
    QCOMPARE(result.implementation() == body.impl, sameBody);
}

void DomStringTest::transforms()
{
    Body plain(QStringLiteral("a \"b\" c"));
    // Double quotes are not escaped, so there is nothing to replace here and the same body comes
    // back.
    QCOMPARE(plain->escapedForMarkup(), plain.impl);
    Body markup(QStringLiteral("<a&b>") + QChar(0xA0));
    QCOMPARE(text(markup->escapedForMarkup()), QStringLiteral("&lt;a&amp;b&gt;&nbsp;"));

    Body word(QStringLiteral("word"));
    // With true, the first letter is taken as the middle of a word that began earlier and stays
    // small.
    QCOMPARE(text(word->capitalize(true)), QStringLiteral("word"));
    QCOMPARE(text(word->capitalize(false)), QStringLiteral("Word"));
    // A hyphen at the start of a word does not use up the capital, which goes to the y behind it.
    // A hyphen inside a word, as in the next check, does not start a new one.
    QCOMPARE(text(Body(QStringLiteral("x -y"))->capitalize(false)), QStringLiteral("X -Y"));
    QCOMPARE(text(Body(QStringLiteral("a-b"))->capitalize(false)), QStringLiteral("A-b"));

    QCOMPARE(text(Body(QStringLiteral("AbC"))->lower()), QStringLiteral("abc"));
    QCOMPARE(text(Body(QStringLiteral("AbC"))->upper()), QStringLiteral("ABC"));
    DOMString emptyLower(Body(QStringLiteral(""))->lower());
    QVERIFY(!emptyLower.isNull());
    // A body of length 0 may have no unit pointer at all, so the handle is told from a null one by
    // isNull() and not by its units.
    QVERIFY(!emptyLower.unicode());

    QVERIFY(Body(QStringLiteral(" \t\n") + QChar(0x2003))->containsOnlyWhitespace());
    QVERIFY(!Body(QStringLiteral(" x "))->containsOnlyWhitespace());
    // Characters without case, like the digit, do not spoil the result.
    QVERIFY(Body(QStringLiteral("abc1"))->isAllLowerCase());
    QVERIFY(!Body(QStringLiteral("aBc"))->isAllLowerCase());

    Body hello(QStringLiteral("Hello"));
    Body he(QStringLiteral("hE"));
    QVERIFY(!hello->startsWith(he.impl));
    QVERIFY(hello->startsWith(he.impl, true));
    QVERIFY(hello->endsWith(Body(QStringLiteral("LLO")).impl, true));
    // A prefix longer than the text can never match.
    QVERIFY(!he->startsWith(hello.impl, true));
    // A missing body and an empty one count as equal in this comparison.
    QCOMPARE(DOM::caseInsensitiveCompare(nullptr, Body(QStringLiteral("")).impl), 0);
    QCOMPARE(DOM::caseInsensitiveCompare(hello.impl, Body(QStringLiteral("hELLO")).impl), 0);
    QCOMPARE(DOM::caseInsensitiveCompare(hello.impl, he.impl), 1);
}

void DomStringTest::inPlaceEdits()
{
    DOMString s("abcdef");
    // A length that reaches past the end is cut to what is there.
    s.remove(2, 100);
    QCOMPARE(s.string(), QStringLiteral("ab"));

    DOMString t("abcdef");
    // A negative length means everything from the position on.
    t.remove(1, -1);
    QCOMPARE(t.string(), QStringLiteral("a"));
    // A start beyond the end changes nothing.
    t.remove(5, 1);
    QCOMPARE(t.string(), QStringLiteral("a"));

    DOMString whole("abc");
    // Splitting at the very end leaves the text whole and gives an empty tail, not a null one.
    DOMString tail = whole.split(3);
    QCOMPARE(whole.string(), QStringLiteral("abc"));
    QVERIFY(!tail.isNull());
    QVERIFY(tail.isEmpty());
    tail = whole.split(1);
    QCOMPARE(whole.string(), QStringLiteral("a"));
    QCOMPARE(tail.string(), QStringLiteral("bc"));

    DOMString ins("ad");
    ins.insert(DOMString("bc"), 1);
    QCOMPARE(ins.string(), QStringLiteral("abcd"));
    // A position past the end appends, so 99 acts like 4 here.
    ins.insert(DOMString("!"), 99);
    QCOMPARE(ins.string(), QStringLiteral("abcd!"));
    DOMString fromNull;
    // A null string simply takes the inserted text, whatever position is given.
    fromNull.insert(DOMString("xy"), 5);
    QCOMPARE(fromNull.string(), QStringLiteral("xy"));

    DOMString trunc("abc");
    trunc.truncate(5);
    QCOMPARE(trunc.string(), QStringLiteral("abc"));
    // Cutting to nothing leaves an empty string. It does not turn the handle into a null one.
    trunc.truncate(0);
    QVERIFY(!trunc.isNull());
    QVERIFY(trunc.isEmpty());

    QCOMPARE(DOMString("abcdef").substring(2, 2).string(), QStringLiteral("cd"));
    QCOMPARE(DOMString("abcdef").substring(4).string(), QStringLiteral("ef"));
    QVERIFY(DOMString("abc").substring(3).isEmpty());
    // Only a null string has a null substring here, even though the start equals its length.
    QVERIFY(DOMString().substring(0).isNull());
}

// A body made in one block with its units, one with a buffer of its own and one over a borrowed run
// must edit alike; the borrowed run is never written to or freed, and every new buffer is freed
// with its body (the sanitizer build checks both).
void DomStringTest::editsOnEveryKindOfBody_data()
{
    QTest::addColumn<int>("edit");
    QTest::addColumn<QString>("expected");
    const char* const kinds[] = {"one block", "own buffer", "borrowed"};
    // The place of an edit in this list is its case number in the test's switch, and the last one
    // falls to the default branch. A new edit therefore has to be added in both places, in the
    // same order.
    const struct {
        const char* name;
        const char* expected;
    } edits[] = {
        {"append", "abcdXY"},
        {"insert", "aXYbcd"},
        {"truncate", "ab"},
        {"remove", "ad"},
        {"split", "a"},
        {"edit twice", "aXYbcdXY"},
    };
    for (int kind = 0; kind < 3; ++kind) {
        for (int edit = 0; edit < int(sizeof edits / sizeof edits[0]); ++edit) {
            // Kind and edit share one number, which the test takes apart with / 16 and % 16.
            // "borrowed, remove" is 2 * 16 + 3 = 35, and gives 2 and 3 again. This holds as long
            // as there are at most 16 edits.
            QTest::addRow("%s, %s", kinds[kind], edits[edit].name)
                << kind * 16 + edit << QString::fromLatin1(edits[edit].expected);
        }
    }
}

void DomStringTest::editsOnEveryKindOfBody()
{
    QFETCH(int, edit);
    QFETCH(QString, expected);
    const QString source = QStringLiteral("abcd");
    const QString pristine = QString(source.unicode(), source.length()); // a deep copy to compare with
    // Uses the units of the source without copying them, so the source must outlive this body. It
    // does, being declared first.
    DOMStringImpl borrowed(DOMStringImpl::ShallowCopy, source.unicode(), unsigned(source.length()));
    DOMStringImpl* body = nullptr;
    switch (edit / 16) {
    case 0:
        body = DOMStringImpl::create(source.unicode(), unsigned(source.length()));
        break;
    case 1:
        body = new DOMStringImpl(source.unicode(), unsigned(source.length()));
        break;
    default:
        body = &borrowed;
        break;
    }
    // The borrowed body lives on the stack. It gets no reference and no deref, since dropping the
    // last one would try to delete it.
    if (body != &borrowed)
        body->ref();
    const DOMString xy("XY");
    DOMStringImpl* tail = nullptr;
    switch (edit % 16) {
    case 0:
        body->append(xy.implementation());
        break;
    case 1:
        body->insert(xy.implementation(), 1);
        break;
    case 2:
        body->truncate(2);
        break;
    case 3:
        body->remove(1, 2);
        break;
    case 4:
        tail = body->split(1);
        break;
    default:
        // The second edit works on the buffer that the first one left behind, which for the
        // borrowed body is no longer the source's.
        body->insert(xy.implementation(), 1);
        body->append(xy.implementation());
        break;
    }
    QCOMPARE(body->string(), expected);
    // split() returns a fresh body without an owner, and text() disposes of it after reading.
    if (tail)
        QCOMPARE(text(tail), QStringLiteral("bcd"));
    // Shows that editing the borrowed body wrote to a buffer of its own and not through to the
    // source.
    QCOMPARE(source, pristine);
    if (body != &borrowed)
        body->deref();
}

void DomStringTest::nullAndEmpty_data()
{
    QTest::addColumn<DOMString>("value");
    QTest::addColumn<bool>("isNull");
    QTest::addColumn<bool>("isEmpty");
    QTest::newRow("default") << DOMString() << true << true;
    QTest::newRow("null QString") << DOMString(QString()) << true << true;
    QTest::newRow("empty QString") << DOMString(QStringLiteral("")) << false << true;
    QTest::newRow("null char*") << DOMString(static_cast<const char*>(nullptr)) << true << true;
    QTest::newRow("empty char*") << DOMString("") << false << true;
    // The bytes are read up to the first zero even though a length of 2 is given, and a valid
    // pointer makes the result empty, not null.
    QTest::newRow("zero first byte") << DOMString("\0x", 2) << false << true;
    // With no units to read, the length is ignored and the string is null.
    QTest::newRow("null units") << DOMString(static_cast<const QChar*>(nullptr), 3) << true << true;
    QTest::newRow("units length 0") << DOMString(QStringLiteral("x").unicode(), 0) << false << true;
    QTest::newRow("null body") << DOMString(static_cast<DOMStringImpl*>(nullptr)) << true << true;
    QTest::newRow("text") << DOMString("x") << false << false;
}

void DomStringTest::nullAndEmpty()
{
    QFETCH(DOMString, value);
    QFETCH(bool, isNull);
    QFETCH(bool, isEmpty);
    QCOMPARE(value.isNull(), isNull);
    QCOMPARE(value.isEmpty(), isEmpty);
    QCOMPARE(value.string().isNull(), isNull);
    // Reading past the end yields a null character instead of failing, so both kinds of empty
    // string give one at index 0.
    QCOMPARE(value[0] == QChar(), isEmpty);
    QCOMPARE(value[7], QChar());
    // Null and empty compare equal, whichever side they are on.
    QCOMPARE(value == DOMString(), isEmpty);
    QCOMPARE(DOMString("") == value, isEmpty);
    QCOMPARE(value == QString(), isEmpty);
    QCOMPARE(value.toInt(), 0);
    QCOMPARE(value == DOMString(value.copy()), true);
    // A copy must preserve the difference between null and empty, which the comparison above
    // cannot see.
    QCOMPARE(value.copy().isNull(), isNull);
}

void DomStringTest::cStringComparisons_data()
{
    QTest::addColumn<DOMString>("value");
    QTest::addColumn<QByteArray>("cString");
    QTest::addColumn<bool>("nullPointer");
    QTest::addColumn<bool>("equal");
    QTest::addColumn<bool>("caseEqual");
    QTest::addColumn<bool>("latin1Equal");
    // Plain comparison takes null and "" as equal, and equalToLatin1() keeps them apart.
    QTest::newRow("null vs empty") << DOMString() << QByteArray("") << false << true << true << false;
    QTest::newRow("null vs null") << DOMString() << QByteArray() << true << true << true << true;
    // Here the plain comparison does say no: an empty string is not equal to a null pointer,
    // although a null string is equal to "".
    QTest::newRow("empty vs null") << DOMString("") << QByteArray() << true << false << true << false;
    QTest::newRow("empty vs empty") << DOMString("") << QByteArray("") << false << true << true << true;
    QTest::newRow("ABC vs abc") << DOMString("ABC") << QByteArray("abc") << false << false << true << false;
    QTest::newRow("abc vs ab") << DOMString("abc") << QByteArray("ab") << false << false << false << false;
    QTest::newRow("ab vs abc") << DOMString("ab") << QByteArray("abc") << false << false << false << false;
    // The bytes are read as Latin-1, where 0xC9 and 0xE9 are the two cases of one letter, so the
    // case-blind comparison reaches beyond ASCII.
    QTest::newRow("latin1 upper") << DOMString(QString(QChar(0xC9))) << QByteArray("\xE9") << false << false << true
                                  << false;
    QTest::newRow("exact") << DOMString("div") << QByteArray("div") << false << true << true << true;
}

void DomStringTest::cStringComparisons()
{
    QFETCH(DOMString, value);
    QFETCH(QByteArray, cString);
    QFETCH(bool, nullPointer);
    QFETCH(bool, equal);
    QFETCH(bool, caseEqual);
    QFETCH(bool, latin1Equal);
    // The pointer needs a flag of its own because constData() of a null QByteArray still points to
    // a terminating zero.
    const char* c = nullPointer ? nullptr : cString.constData();
    QCOMPARE(value == c, equal);
    QCOMPARE(DOM::strcasecmp(value, c) == 0, caseEqual);
    QCOMPARE(DOM::equalToLatin1(value, c), latin1Equal);
}

void DomStringTest::findAndReverseFind_data()
{
    QTest::addColumn<DOMString>("value");
    QTest::addColumn<bool>("reverse");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("index");
    // Negative starts count from the end, so -1 is the last character.
    QTest::newRow("reverse last") << DOMString("x") << true << -1 << 0;
    // A start of 0 finds nothing in reverse, although the character stands at index 0.
    QTest::newRow("reverse start 0") << DOMString("x") << true << 0 << -1;
    // The search begins at the middle letter, index 1, and goes left, so it passes over the x at
    // the end and finds the one at 0.
    QTest::newRow("reverse before start") << DOMString("xax") << true << -2 << 0;
    QTest::newRow("reverse too far") << DOMString("x") << true << -2 << -1;
    QTest::newRow("reverse null") << DOMString() << true << -1 << -1;
    // Only the reverse search takes negative starts. The forward one finds nothing.
    QTest::newRow("find negative") << DOMString("x") << false << -1 << -1;
    QTest::newRow("find from 1") << DOMString("xax") << false << 1 << 2;
    QTest::newRow("find out of range") << DOMString("x") << false << 1 << -1;
    QTest::newRow("find null") << DOMString() << false << 0 << -1;
}

void DomStringTest::findAndReverseFind()
{
    QFETCH(DOMString, value);
    QFETCH(bool, reverse);
    QFETCH(int, start);
    QFETCH(int, index);
    const QChar x = QLatin1Char('x');
    QCOMPARE(reverse ? value.reverseFind(x, start) : value.find(x, start), index);
}

void DomStringTest::sharingSemantics()
{
    DOMString b("old");
    DOMString a;
    a = b;
    QCOMPARE(a.implementation(), b.implementation());
    // Appending gives this handle a new body, so the other handle on the old body keeps its text.
    a += DOMString("c");
    QCOMPARE(b.string(), QStringLiteral("old"));
    QCOMPARE(a.string(), QStringLiteral("oldc"));

    DOMString d("shared");
    DOMString e = d;
    // Truncating, unlike appending, works on the shared body itself, so every handle on it sees
    // the shorter text. Take a copy() first where that is not wanted.
    e.truncate(1);
    QCOMPARE(d.string(), QStringLiteral("s"));
    QCOMPARE(e.string(), QStringLiteral("s"));

    DOMString nullString;
    nullString += d;
    // Appending to a null string shares the body of the other operand instead of copying it, and
    // appending a null string leaves the body as it is.
    QCOMPARE(nullString.implementation(), d.implementation());
    d += DOMString();
    QCOMPARE(nullString.implementation(), d.implementation());

    const DOMString sum = DOMString("ab") + DOMString();
    QCOMPARE(sum.string(), QStringLiteral("ab"));
    QVERIFY((DOMString() + DOMString()).isNull());
    const DOMString right = DOMString() + b;
    // The plus operator always makes a body here, even when one side is null, so a later edit of
    // the result in place cannot reach the operand.
    QVERIFY(right.implementation() != b.implementation());
    QCOMPARE(right.string(), b.string());

    a = a; // self-assignment keeps the body alive
    QCOMPARE(a.string(), QStringLiteral("oldc"));
}

void DomStringTest::trimSpaces_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    // The line break between the letters is dropped altogether and leaves no space behind, so they
    // end up side by side.
    QTest::newRow("controls inside") << QStringLiteral(" \ta\nb \r") << QStringLiteral("ab");
    QTest::newRow("all trimmed") << QStringLiteral(" \t ") << QStringLiteral("");
    QTest::newRow("VT is not trimmed at the ends") << QStringLiteral("\va\v") << QStringLiteral("a");
    QTest::newRow("inner space stays") << QStringLiteral("  a b  ") << QStringLiteral("a b");
}

void DomStringTest::trimSpaces()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    const DOMString result = DOMString(input).trimSpaces();
    // Trimming everything away gives an empty string, and only a null string gives a null result.
    QVERIFY(!result.isNull());
    QCOMPARE(result.string(), output);
    QVERIFY(DOMString().trimSpaces().isNull());
}

void DomStringTest::percentageAndFormat()
{
    int value = -1;
    QVERIFY(DOMString("45%").percentage(value));
    QCOMPARE(value, 45);
    // Set again to a value that no check expects, to show that a text without a percent sign
    // leaves it untouched.
    value = -1;
    QVERIFY(!DOMString("45").percentage(value));
    QCOMPARE(value, -1);
    // The sign alone decides the return value. With no number before it, the value is 0.
    QVERIFY(DOMString("x%").percentage(value));
    QCOMPARE(value, 0);

    QCOMPARE(DOMString::format("%d-%s", 7, "x").string(), QStringLiteral("7-x"));
    const QByteArray big(300, 'q');
    // 300 characters plus the exclamation mark: the result has to grow with the text and not be
    // cut at some fixed size.
    QCOMPARE(DOMString::format("%s!", big.constData()).length(), 301u);
    QVERIFY(!DOMString::format("%s", "").isNull());
    QCOMPARE(DOMString::number(0.5f).string(), QStringLiteral("0.5"));
    // Numbers keep six significant digits, and larger ones switch to an exponent.
    QCOMPARE(DOMString::number(1234567.f).string(), QStringLiteral("1.23457e+06"));
}

void DomStringTest::internTableIdentity()
{
    DOMString first(DOM::internString("intern-me"));
    // The same text from 16-bit units has to find the entry made from a C string, so both ways
    // must hash and compare alike.
    DOMString second(DOM::internString(QStringLiteral("intern-me").unicode(), 9));
    QCOMPARE(first.implementation(), second.implementation());
    QVERIFY(first.implementation()->isInterned());

    DOMString body("intern-me");
    // The text is already in the table, so the existing body is returned and the one passed in
    // stays outside.
    QCOMPARE(DOM::internString(body.implementation()), first.implementation());
    QVERIFY(!body.implementation()->isInterned());
    // A body the table made from Latin-1 hashes as any other body of its text, which hashes its own units.
    QCOMPARE(first.implementation()->hash(), body.implementation()->hash());

    // The empty text is not kept in the table. It has one shared body, which is not marked as
    // interned, and a null pointer gives no body.
    QCOMPARE(DOM::internString(""), DOMStringImpl::sharedEmpty());
    QVERIFY(!DOM::internString(static_cast<const char*>(nullptr)));
    QVERIFY(!DOMStringImpl::sharedEmpty()->isInterned());

    const quintptr oldAddress = quintptr(first.implementation());
    first = DOMString();
    second = DOMString();
    // Read after both handles have let go. The table does not keep a text alive, so interning it
    // again has to add one key.
    const unsigned keys = DOM::internTableStats().keys;
    DOMString again(DOM::internString("intern-me"));
    QCOMPARE(DOM::internTableStats().keys, keys + 1);
    QVERIFY(again.implementation()->isInterned());
    Q_UNUSED(oldAddress);

    // A borrowed run is copied: the table must never point at a body that lives on the stack.
    const QString borrowed = QStringLiteral("borrowed-run");
    {
        DOMStringImpl local(DOMStringImpl::ShallowCopy, borrowed.unicode(), unsigned(borrowed.length()));
        DOMStringImpl* interned = DOM::internString(&local);
        QVERIFY(interned != &local);
        QVERIFY(!local.isInterned());
        // Taken by a handle from outside the block, so the interned copy outlives the body it was
        // copied from.
        first = DOMString(interned);
    }
    QCOMPARE(DOMString(DOM::internString("borrowed-run")).implementation(), first.implementation());
    first = DOMString();

    // A body enters the table itself when its text is new.
    DOMString fresh("brand-new");
    QCOMPARE(DOM::internString(fresh.implementation()), fresh.implementation());
    QVERIFY(fresh.implementation()->isInterned());
    QCOMPARE(DOMString(DOM::internString("brand-new")).implementation(), fresh.implementation());
}

void DomStringTest::internTableGrowsAndShrinks()
{
    // Runs before any other test interns a text: the table starts empty.
    QVector<DOMString> held;
    const unsigned base = DOM::internTableStats().keys;
    QCOMPARE(base, 0u);
    QCOMPARE(DOM::internTableStats().deleted, 0u);
    // Stops at 31 texts, the most that 64 slots take: the next one would make the table half full,
    // so it doubles to 128.
    for (unsigned i = base; i < 31; ++i)
        held << DOMString(DOM::internString(QByteArray("grow-" + QByteArray::number(i)).constData()));
    QCOMPARE(DOM::internTableStats().size, 64u);
    held << DOMString(DOM::internString("grow-32nd"));
    QCOMPARE(DOM::internTableStats().size, 128u);
    QCOMPARE(DOM::internTableStats().deleted, 0u);

    for (int i = 0; i < 200; ++i)
        held << DOMString(DOM::internString(QByteArray("many-" + QByteArray::number(i)).constData()));
    const unsigned grown = DOM::internTableStats().size;
    // The 232 texts now held are more than half of 256, so 512 is the least that keeps the table
    // under half full.
    QVERIFY(grown >= 512);
    // Each growth moves the entries to a new table, and none may lose its mark on the way.
    for (int i = 0; i < held.size(); ++i)
        QVERIFY(held[i].implementation()->isInterned());

    held.clear();
    // The slots of texts that went wait for the next clean-up: a page's names leave at its teardown
    // and the next page brings most of them back.
    const DOM::InternTableStats after = DOM::internTableStats();
    // The keys are gone at once, but the table keeps its size and counts their slots as deleted.
    QCOMPARE(after.keys, base);
    QCOMPARE(after.size, grown);
    QVERIFY(after.deleted > 0);

    // The same names coming and going again and again leave the table as it is.
    for (int round = 0; round < 8; ++round) {
        QVector<DOMString> page;
        for (int i = 0; i < 200; ++i)
            page << DOMString(DOM::internString(QByteArray("many-" + QByteArray::number(i)).constData()));
        // The count proves that the names really left and came back in each round, while the size
        // below shows that no rebuild was needed for it.
        QCOMPARE(DOM::internTableStats().keys, base + 200);
        page.clear();
        QCOMPARE(DOM::internTableStats().size, grown);
    }

    // New texts fill the table up to its clean-up, which gives the room back.
    QVector<DOMString> fresh;
    // Every text is new, numbered by how many there are so far. The count of deleted slots falls
    // to zero only when the table is rebuilt, and that ends the loop.
    while (DOM::internTableStats().deleted)
        fresh << DOMString(DOM::internString(QByteArray("fresh-" + QByteArray::number(fresh.size())).constData()));
    const DOM::InternTableStats cleaned = DOM::internTableStats();
    QVERIFY(cleaned.size < grown);
    // Only the new texts are left, so the rebuild dropped the deleted slots and lost no live
    // entry.
    QCOMPARE(cleaned.keys, base + unsigned(fresh.size()));
    // Lookups still work after the rebuilds.
    for (int i = 0; i < fresh.size(); ++i) {
        const QByteArray name = "fresh-" + QByteArray::number(i);
        QCOMPARE(DOMString(DOM::internString(name.constData())).implementation(), fresh[i].implementation());
    }
    // This text was in the table before and has gone since, so it must be entered anew, and just
    // once.
    DOMString a(DOM::internString("grow-3"));
    DOMString b(DOM::internString("grow-3"));
    QCOMPARE(a.implementation(), b.implementation());
    fresh.clear();

    // A very large table is given back as soon as it is nearly empty.
    QVector<DOMString> huge;
    for (int i = 0; i < 40000; ++i)
        huge << DOMString(DOM::internString(QByteArray("huge-" + QByteArray::number(i)).constData()));
    // At most half full, 40000 texts do not fit 65536 slots, so the table has to be larger than
    // that.
    QVERIFY(DOM::internTableStats().size > 65536);
    huge.clear();
    // Here the size falls without any new text coming in, unlike the smaller table above, which
    // waited for one.
    QVERIFY(DOM::internTableStats().size <= 65536);
}

void DomStringTest::budgetCountsTextsWhileTheyLive()
{
    using DOM::MemoryBudget;
    const quint64 body = sizeof(DOM::DOMStringImpl);
    MemoryBudget* budget = MemoryBudget::create();
    const unsigned id = budget->id();
    // Held by pointers so that the texts outlive the block and can be released one by one, in a
    // chosen order.
    std::unique_ptr<DOM::DOMString> made, copied, grown, outside;
    {
        // As around a call of the page's script.
        *MemoryBudget::currentSlot() = id;
        made.reset(new DOM::DOMString(QStringLiteral("0123456789")));
        copied.reset(new DOM::DOMString(made->copy()));
        copied->truncate(4);
        grown.reset(new DOM::DOMString(QStringLiteral("ab")));
        *MemoryBudget::currentSlot() = 0;
    }
    // Three bodies and two bytes for each unit: 10 for the first, 4 for the copy after its
    // truncation and 2 for the last, so 32 bytes of text.
    QCOMPARE(budget->used(), 3 * body + 2 * (10 + 4 + 2));
    // Outside script, texts are charged to nobody, but a charged text keeps its charge exact as it
    // changes in place.
    outside.reset(new DOM::DOMString(QStringLiteral("outside")));
    grown->insert(*outside, 1);
    // The last text grew from 2 to 9 units and its charge followed, though no budget is current
    // now. The text inserted into it is not charged itself.
    QCOMPARE(budget->used(), 3 * body + 2 * (10 + 4 + 9));
    // The owner lets go first: the budget stays for the texts charged to it.
    budget->deref();
    QCOMPARE(MemoryBudget::withId(id), budget);
    made.reset();
    copied.reset();
    // Only the text of 9 units is left, so one body and 18 bytes remain.
    QCOMPARE(budget->used(), body + 2 * 9);
    // The last charged text takes the budget with it. From here on only the id may be used, not
    // the pointer.
    grown.reset();
    QVERIFY(!MemoryBudget::withId(id));
    // A budget gone leaves none current, though its id was left in the slot.
    *MemoryBudget::currentSlot() = id;
    QVERIFY(!MemoryBudget::current());
    // Made while the slot still holds the id of a budget that is gone, which must work like making
    // a text with no budget at all.
    DOM::DOMString later(QStringLiteral("later"));
    *MemoryBudget::currentSlot() = 0;
}

QTEST_MAIN(DomStringTest)

#include "tst_dom_string.moc"
