/*
 * Builds CSS value objects by hand and checks the text they write, what their setters accept, and
 * the pixels, resolutions, quote marks and font names they yield. Most checks are tables: a slot
 * ending in _data fills rows, and Qt Test runs the slot of the same name once per row, which reads
 * its columns with QFETCH. Reference-counted values are kept alive through Held, while values made
 * on the stack are used directly. No parser takes part, so a failure here points at the value
 * classes themselves.
 */
#include "cssom_test_support.h"

#include "css/css_names.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_value_impl.h"

#include <QtTest>

#include <limits>

using namespace DOM;
using P = CSSPrimitiveValueImpl;

namespace {

// A primitive value held for one test.
struct Held {
    // The ref() here and the deref() in the destructor form a pair, so the value is released even
    // when a failing QCOMPARE returns early from the test. Do not copy a Held: the copy would take
    // the pointer without a ref() of its own.
    explicit Held(CSSValueImpl* v)
        : value(v)
    {
        value->ref();
    }
    ~Held() { value->deref(); }
    CSSValueImpl* value;
};

// Turns one table row into a value. The number column has three meanings: a keyword id for
// CSS_IDENT, colour bits for CSS_RGBCOLOR, and a plain quantity for numeric units. The text column
// is read for string types alone.
P* makePrimitive(int type, double number, const QString& text)
{
    if (type == P::CSS_IDENT)
        return new P(int(number));
    // The colour goes through quint32 because a value such as 0x80FF0000 (2164195328) does not fit
    // a signed int, and converting an out-of-range double is undefined. A double holds all 32-bit
    // values exactly, so no bit is lost on the way.
    if (type == P::CSS_RGBCOLOR)
        return new P(QRgb(quint32(number)));
    if (P::isStringType(type))
        return new P(DOMString(text), P::UnitTypes(type));
    if (type == P::CSS_UNKNOWN)
        return new P;
    return new P(number, P::UnitTypes(type));
}

} // namespace

// Qt Test finds these slots by name and runs them in the order declared. A slot ending in _data is
// not a test of its own, so its name must match its partner's exactly.
class CSSValuesTest : public QObject {
    Q_OBJECT
private slots:
    void primitiveText_data();
    void primitiveText();
    void compoundText();
    void setters_data();
    void setters();
    void computeLength_data();
    void computeLength();
    void resolution();
    void quotes();
    void fontFaceSource_data();
    void fontFaceSource();
    void fontFamilyName_data();
    void fontFamilyName();
    void fontFamilyAndImage();
};

// An expected QString() is not the same as "": the first asks for a null text, the second for an
// empty one, and primitiveText() tells them apart.
void CSSValuesTest::primitiveText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("integer number") << int(P::CSS_NUMBER) << 2.0 << QString() << "2";
    QTest::newRow("fraction") << int(P::CSS_NUMBER) << 2.5 << QString() << "2.5";
    // A whole CSS_NUMBER that fits 32 bits is written with all its digits. The same 1e7 as a
    // length becomes 1e+07px, and 1e10, too big for 32 bits, also falls back to the exponent form.
    QTest::newRow("large integer number") << int(P::CSS_NUMBER) << 1e7 << QString() << "10000000";
    QTest::newRow("number beyond 32 bits") << int(P::CSS_NUMBER) << 1e10 << QString() << "1e+10";
    QTest::newRow("large length") << int(P::CSS_PX) << 1e7 << QString() << "1e+07px";
    QTest::newRow("length") << int(P::CSS_PX) << 12.0 << QString() << "12px";
    // Lengths keep six significant digits. 999999 just fits and stays plain, while 1000000 needs
    // seven and turns into 1e+06. The rows below repeat the border with a minus sign, which must
    // not count as a digit.
    QTest::newRow("length of six digits") << int(P::CSS_PX) << 999999.0 << QString() << "999999px";
    QTest::newRow("length of seven digits") << int(P::CSS_PX) << 1e6 << QString() << "1e+06px";
    QTest::newRow("negative length of six digits") << int(P::CSS_PX) << -999999.0 << QString() << "-999999px";
    QTest::newRow("negative length of seven digits") << int(P::CSS_PX) << -1e6 << QString() << "-1e+06px";
    QTest::newRow("zero length") << int(P::CSS_PX) << 0.0 << QString() << "0px";
    // A double keeps the sign of -0.0, and plain formatting would print it as "-0"; the sign has
    // to be dropped.
    QTest::newRow("negative zero length") << int(P::CSS_PX) << -0.0 << QString() << "0px";
    // 2046021.5 is 2.0460215e+06, cut to six digits as 2.04602.
    QTest::newRow("rounded to six digits") << int(P::CSS_PX) << 2046021.5 << QString() << "2.04602e+06px";
    QTest::newRow("percentage") << int(P::CSS_PERCENTAGE) << 50.0 << QString() << "50%";
    QTest::newRow("em") << int(P::CSS_EMS) << 1.5 << QString() << "1.5em";
    QTest::newRow("rem") << int(P::CSS_REMS) << 2.0 << QString() << "2rem";
    QTest::newRow("hertz") << int(P::CSS_HZ) << 3.0 << QString() << "3hz";
    QTest::newRow("kilohertz") << int(P::CSS_KHZ) << 3.0 << QString() << "3khz";
    // A string that could stand as an identifier is written bare; the rows after it give reasons
    // for adding quotes.
    QTest::newRow("identifier string") << int(P::CSS_STRING) << 0.0 << "Arial"
                                       << "Arial";
    QTest::newRow("string with blanks") << int(P::CSS_STRING) << 0.0 << "Times New Roman"
                                        << "'Times New Roman'";
    // With the C++ escapes removed, the expected text is 'it\'s': the inner quote gets a backslash
    // so that it does not end the string.
    QTest::newRow("string with quote") << int(P::CSS_STRING) << 0.0 << "it's"
                                       << "'it\\'s'";
    // An empty text is no identifier, so the quotes must appear; without them nothing would be
    // left to read back.
    QTest::newRow("empty string") << int(P::CSS_STRING) << 0.0 << ""
                                  << "''";
    QTest::newRow("lone hyphen") << int(P::CSS_STRING) << 0.0 << "-"
                                 << "'-'";
    // A line feed becomes the hex escape \a followed by a blank that ends the escape. Without the
    // blank, the following b would be read as another hex digit, giving \ab.
    QTest::newRow("string with newline") << int(P::CSS_STRING) << 0.0 << "a\nb"
                                         << "'a\\a b'";
    QTest::newRow("string with backslash") << int(P::CSS_STRING) << 0.0 << "a\\b"
                                           << "'a\\\\b'";
    QTest::newRow("url") << int(P::CSS_URI) << 0.0 << "a.png"
                         << "url(\"a.png\")";
    // The closing parenthesis and the semicolons stay part of the address because the address is
    // quoted. Unquoted, the url() would end after the x and the rest would read as a declaration.
    QTest::newRow("url closing early") << int(P::CSS_URI) << 0.0 << "x);color:red;"
                                       << "url(\"x);color:red;\")";
    QTest::newRow("url with quote") << int(P::CSS_URI) << 0.0 << "a\"b"
                                    << "url(\"a\\\"b\")";
    QTest::newRow("url with newline") << int(P::CSS_URI) << 0.0 << "a\nb"
                                      << "url(\"a\\a b\")";
    QTest::newRow("identifier") << int(P::CSS_IDENT) << double(CSS_VAL_RED) << QString() << "red";
    QTest::newRow("attr") << int(P::CSS_ATTR) << 0.0 << "title"
                          << "attr(title)";
    // The attribute name is written as an identifier without quotes, so the parenthesis itself
    // needs the backslash.
    QTest::newRow("attr escaped") << int(P::CSS_ATTR) << 0.0 << "a)b"
                                  << "attr(a\\)b)";
    QTest::newRow("transparent") << int(P::CSS_RGBCOLOR) << 0.0 << QString() << "transparent";
    // The top byte is alpha: 0x80 is 128, and 128 / 255 gives 0.501961 at six digits. With alpha
    // 0xFF, as in the next row, the rgb() form is used and alpha is left out.
    QTest::newRow("translucent") << int(P::CSS_RGBCOLOR) << double(0x80FF0000u) << QString()
                                 << "rgba(255, 0, 0, 0.501961)";
    QTest::newRow("opaque") << int(P::CSS_RGBCOLOR) << double(0xFF00FF00u) << QString() << "rgb(0, 255, 0)";
    // This type has a number but no text form, so the result is null and not "3".
    QTest::newRow("dimension") << int(P::CSS_DIMENSION) << 3.0 << QString() << QString();
    QTest::newRow("dpi") << int(P::CSS_DPI) << 96.0 << QString() << "96dpi";
    QTest::newRow("dpcm") << int(P::CSS_DPCM) << 2.5 << QString() << "2.5dpcm";
    QTest::newRow("unknown") << int(P::CSS_UNKNOWN) << 0.0 << QString() << QString();
}

void CSSValuesTest::primitiveText()
{
    QFETCH(int, type);
    QFETCH(double, number);
    QFETCH(QString, text);
    QFETCH(QString, expected);

    Held v(makePrimitive(type, number, text));
    const DOMString written = v.value->cssText();
    // QString compares null and empty as equal, so the comparison of the strings below would not
    // notice a mix-up. Nullness is therefore checked on its own.
    QCOMPARE(written.isNull(), expected.isNull());
    QCOMPARE(written.string(), expected);
}

// Values made of parts. The test holds just the outermost value of each and never releases the
// parts it hands over.
void CSSValuesTest::compoundText()
{
    // The constructor's flag picks the separator: false puts a blank between items, true a comma
    // and a blank.
    auto* spaced = new CSSValueListImpl(false);
    spaced->append(new P(1, P::CSS_PX));
    spaced->append(new P(CSS_VAL_SOLID));
    Held a(spaced);
    QCOMPARE(a.value->cssText().string(), QStringLiteral("1px solid"));

    auto* commas = new CSSValueListImpl(true);
    commas->append(new FontFamilyValueImpl(QStringLiteral("Times New Roman")));
    commas->append(new P(CSS_VAL_SERIF));
    Held b(commas);
    QCOMPARE(b.value->cssText().string(), QStringLiteral("'Times New Roman', serif"));

    Held empty(new CSSValueListImpl(true));
    QCOMPARE(empty.value->cssText().string(), QString(""));
    // string() of a null text would also equal "", so this line is what proves that an empty list
    // still gives a real text.
    QVERIFY(!empty.value->cssText().isNull());

    // Parts that are set are written with blanks between them, but the line height is tied to the
    // size by a slash: 12px and 1.5 give 12px/1.5.
    auto* font = new FontValueImpl;
    font->style = new P(CSS_VAL_ITALIC);
    font->weight = new P(CSS_VAL_BOLD);
    font->size = new P(12, P::CSS_PX);
    font->lineHeight = new P(1.5, P::CSS_NUMBER);
    font->family = new CSSValueListImpl(true);
    font->family->append(new P(CSS_VAL_SERIF));
    Held f(font);
    QCOMPARE(f.value->cssText().string(), QStringLiteral("italic bold 12px/1.5 serif"));

    // The colour is the last argument yet comes first in the text. Null arguments, as in the value
    // below, leave no gap or extra blank.
    Held shadow(new ShadowValueImpl(new P(1, P::CSS_PX), new P(2, P::CSS_PX), new P(3, P::CSS_PX), new P(CSS_VAL_RED)));
    QCOMPARE(shadow.value->cssText().string(), QStringLiteral("red 1px 2px 3px"));
    Held bare(new ShadowValueImpl(new P(1, P::CSS_PX), new P(2, P::CSS_PX), nullptr, nullptr));
    QCOMPARE(bare.value->cssText().string(), QStringLiteral("1px 2px"));

    Held counter(new CounterActImpl(DOMString("item"), 2));
    QCOMPARE(counter.value->cssText().string(), QStringLiteral("item 2"));
    // The counter's name is escaped like an identifier, so a semicolon in it cannot end the
    // declaration.
    Held hostileCounter(new CounterActImpl(DOMString("a;b"), -1));
    QCOMPARE(hostileCounter.value->cssText().string(), QStringLiteral("a\\;b -1"));

    auto* rect = new RectImpl;
    rect->setTop(new P(1, P::CSS_PX));
    rect->setRight(new P(2, P::CSS_PX));
    rect->setBottom(new P(3, P::CSS_PX));
    rect->setLeft(new P(CSS_VAL_AUTO));
    Held r(new P(rect));
    QCOMPARE(r.value->cssText().string(), QStringLiteral("rect(1px 2px 3px auto)"));

    auto* pair = new PairImpl(new P(10, P::CSS_PERCENTAGE), new P(2, P::CSS_EMS));
    // Hands the pair the very value it already holds. A setter that released the old value before
    // taking the new one could destroy it here, so the text checked below must still start with
    // 10%.
    P* same = pair->first();
    pair->setFirst(same);
    Held pr(new P(pair));
    QCOMPARE(pr.value->cssText().string(), QStringLiteral("10% 2em"));

    auto* counterValue = new CounterImpl;
    counterValue->m_identifier = DOMString("chapter");
    counterValue->m_listStyle = 5; // decimal, the default style, is not written
    Held cv(new P(counterValue));
    QCOMPARE(cv.value->cssText().string(), QStringLiteral("counter(chapter)"));
    // The field is changed through the raw pointer while cv keeps the object alive. The next text
    // must show the change, so cssText() has to work from the current fields and not from an
    // earlier result.
    counterValue->m_listStyle = 0;
    QCOMPARE(cv.value->cssText().string(), QStringLiteral("counter(chapter, disc)"));

    Held inherit(new CSSInheritedValueImpl);
    QCOMPARE(inherit.value->cssText().string(), QStringLiteral("inherit"));
    Held initial(new CSSInitialValueImpl(true));
    QCOMPARE(initial.value->cssText().string(), QStringLiteral("initial"));
    // The constructor's true marks the value as implicit. The mark does not show in the text,
    // which is plain "initial" either way here, so it is asked for separately.
    QVERIFY(initial.value->isImplicitInitialValue());

    // Starting at 0 proves that setCssText() itself writes the code; this value refuses new text.
    int code = 0;
    inherit.value->setCssText(DOMString("initial"), code);
    QCOMPARE(code, 7);
}

// unit is what the setter is asked for and type what the value must have afterwards. They differ
// when the call is refused: asking for CSS_RECT gives code 1000 and leaves the CSS_STRING "Old".
void CSSValuesTest::setters_data()
{
    QTest::addColumn<bool>("setFloat");
    QTest::addColumn<int>("unit");
    QTest::addColumn<QString>("argument");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");

    QTest::newRow("float to px") << true << int(P::CSS_PX) << "3" << 0 << int(P::CSS_PX) << "3px";
    QTest::newRow("float to dpi") << true << int(P::CSS_DPI) << "96" << 0 << int(P::CSS_DPI) << "96dpi";
    // A failing setter reports the code and keeps the value as it was.
    QTest::newRow("float to string type") << true << int(P::CSS_STRING) << "3" << 1000 << int(P::CSS_STRING) << "Old";
    QTest::newRow("float to rect") << true << int(P::CSS_RECT) << "3" << 1000 << int(P::CSS_STRING) << "Old";
    QTest::newRow("float to unknown") << true << int(P::CSS_UNKNOWN) << "3" << 1000 << int(P::CSS_STRING) << "Old";
    // Keywords are matched without regard to case and written back in lower case, so "Red" comes
    // out as "red".
    QTest::newRow("keyword") << false << int(P::CSS_IDENT) << "Red" << 0 << int(P::CSS_IDENT) << "red";
    QTest::newRow("unknown keyword") << false << int(P::CSS_IDENT) << "nosuch" << 1000 << int(P::CSS_STRING) << "Old";
    // The two bytes are one non-ASCII letter in UTF-8, hence fromUtf8. Such a name must be refused
    // like an unknown keyword, not cut down to something that matches.
    QTest::newRow("non-latin keyword") << false << int(P::CSS_IDENT) << QString::fromUtf8("r\xc3\xa9") << 1000
                                       << int(P::CSS_STRING) << "Old";
    QTest::newRow("url") << false << int(P::CSS_URI) << "u" << 0 << int(P::CSS_URI) << "url(\"u\")";
    QTest::newRow("string") << false << int(P::CSS_STRING) << "New" << 0 << int(P::CSS_STRING) << "New";
    // The string setter takes no numeric unit, just as the float setter above takes no string
    // type.
    QTest::newRow("string to px") << false << int(P::CSS_PX) << "x" << 1000 << int(P::CSS_STRING) << "Old";
}

void CSSValuesTest::setters()
{
    QFETCH(bool, setFloat);
    QFETCH(int, unit);
    QFETCH(QString, argument);
    QFETCH(int, code);
    QFETCH(int, type);
    QFETCH(QString, text);

    auto* value = new P(DOMString("Old"), P::CSS_STRING);
    Held held(value);
    // A value that no row expects, so a setter that forgets to report success with 0 fails too.
    int result = -1;
    if (setFloat)
        value->setFloatValue(quint16(unit), argument.toDouble(), result);
    else
        value->setStringValue(quint16(unit), DOMString(argument), result);
    QCOMPARE(result, code);
    QCOMPARE(int(value->primitiveType()), type);
    QCOMPARE(value->cssText().string(), text);
}

// A dpi of 0 leaves the choice to the code: 96 on screen, 72 when printing. Other values are used
// as given. A zeroWidth of -1 stands for a font without a zero glyph.
void CSSValuesTest::computeLength_data()
{
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("dpi");
    QTest::addColumn<bool>("printing");
    QTest::addColumn<int>("zeroWidth");
    QTest::addColumn<int>("pixels");

    QTest::newRow("inch on screen") << int(P::CSS_IN) << 1.0 << 0 << false << -1 << 96;
    QTest::newRow("inch printing") << int(P::CSS_IN) << 1.0 << 0 << true << -1 << 72;
    QTest::newRow("inch at 120 dpi") << int(P::CSS_IN) << 1.0 << 120 << false << -1 << 120;
    // At 96 dpi, 12pt is 12 * 96 / 72 = 16 pixels. One pica is 12 points and so the same 16, and
    // 2.54cm is one inch, so 96.
    QTest::newRow("points") << int(P::CSS_PT) << 12.0 << 96 << false << -1 << 16;
    QTest::newRow("picas") << int(P::CSS_PC) << 1.0 << 96 << false << -1 << 16;
    QTest::newRow("centimetres") << int(P::CSS_CM) << 2.54 << 96 << false << -1 << 96;
    // Without a zero glyph each ch counts as 8 pixels, half of the 16 that one em has here. With a
    // glyph 9 pixels wide, 2ch is 2 * 9 = 18.
    QTest::newRow("ch without zero glyph") << int(P::CSS_CHS) << 1.0 << 96 << false << -1 << 8;
    QTest::newRow("3ch without zero glyph") << int(P::CSS_CHS) << 3.0 << 96 << false << -1 << 24;
    QTest::newRow("ch with zero glyph") << int(P::CSS_CHS) << 2.0 << 96 << false << 9 << 18;
    QTest::newRow("em") << int(P::CSS_EMS) << 2.0 << 96 << false << -1 << 32;
    QTest::newRow("ex") << int(P::CSS_EXS) << 2.0 << 96 << false << -1 << 14;
    QTest::newRow("rem") << int(P::CSS_REMS) << 1.0 << 96 << false << -1 << 16;
    // Results are cut toward zero after a small push away from zero. To satisfy these rows the
    // push must lift 2.995 to 3 but leave 2.98 at 2, so it lies between 0.005 and 0.02. Negative
    // lengths are pushed downward, which turns -2.995 into -3.
    QTest::newRow("rounding up") << int(P::CSS_PX) << 2.995 << 96 << false << -1 << 3;
    QTest::newRow("truncating") << int(P::CSS_PX) << 2.98 << 96 << false << -1 << 2;
    QTest::newRow("negative") << int(P::CSS_PX) << -2.995 << 96 << false << -1 << -3;
    QTest::newRow("tiny") << int(P::CSS_PX) << 0.005 << 96 << false << -1 << 0;
    // Converting 1e300 to int is undefined in C++, so the value must be clamped before the
    // conversion.
    QTest::newRow("huge saturates") << int(P::CSS_PX) << 1e300 << 96 << false << -1 << std::numeric_limits<int>::max();
    // A unit that is no length yields -1, which a real length can yield as well; callers have to
    // check the unit first.
    QTest::newRow("not a length") << int(P::CSS_PERCENTAGE) << 50.0 << 96 << false << -1 << -1;
}

void CSSValuesTest::computeLength()
{
    QFETCH(int, unit);
    QFETCH(double, number);
    QFETCH(int, dpi);
    QFETCH(bool, printing);
    QFETCH(int, zeroWidth);
    QFETCH(int, pixels);

    // Never passed to computeLength(), yet its settings decide the result. It must be set up
    // before the call and stay alive through it.
    TestCSSServices services;
    services.printingNow = printing;
    services.metrics.zeroWidth = zeroWidth;
    // Lives on the stack, so it must not go into a Held, which is for values made with new.
    P value(number, P::UnitTypes(unit));
    QCOMPARE(value.computeLength(nullptr, nullptr, dpi), pixels);
}

// 2 dots per centimetre are 2 * 2.54 = 5.08 dots per inch, given as 5. A unit that is no
// resolution yields -1.
void CSSValuesTest::resolution()
{
    QCOMPARE(P(2, P::CSS_DPCM).resolutionInDpi(), 5);
    QCOMPARE(P(96, P::CSS_DPI).resolutionInDpi(), 96);
    QCOMPARE(P(96, P::CSS_PX).resolutionInDpi(), -1);
}

// Levels count from 1. Level 0 and negative levels fall back to the first pair, and levels past
// the end reuse the last one, so level 5 of two gives the second pair. With no pairs at all the
// marks are empty.
void CSSValuesTest::quotes()
{
    QuotesValueImpl none;
    QCOMPARE(none.openQuote(1), QString(""));
    QCOMPARE(none.cssText().string(), QStringLiteral("\"\""));

    QuotesValueImpl q;
    q.addLevel(QStringLiteral("<<"), QStringLiteral(">>"));
    q.addLevel(QStringLiteral("\""), QStringLiteral("\n"));
    QCOMPARE(q.openQuote(0), QStringLiteral("<<"));
    QCOMPARE(q.openQuote(1), QStringLiteral("<<"));
    QCOMPARE(q.openQuote(5), QStringLiteral("\""));
    QCOMPARE(q.closeQuote(0), QStringLiteral(">>"));
    QCOMPARE(q.closeQuote(-3), QStringLiteral(">>"));
    QCOMPARE(q.closeQuote(2), QStringLiteral("\n"));
    // Marks are escaped when written as CSS, though openQuote() and closeQuote() return them raw:
    // the quote becomes \" and the line feed \a with its closing blank.
    QCOMPARE(q.cssText().string(), QStringLiteral("\"<<\" \">>\" \"\\\"\" \"\\a \""));
}

// A null format means that none was declared, and then the ending of the address decides: .EOT is
// refused whatever its case. A declared format is kept in the text as it was spelled.
void CSSValuesTest::fontFaceSource_data()
{
    QTest::addColumn<QString>("resource");
    QTest::addColumn<bool>("local");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("supported");
    QTest::addColumn<QString>("text");

    QTest::newRow("truetype") << "http://e/f.ttf" << false << "TrueType" << true
                              << "url(\"http://e/f.ttf\") format(\"TrueType\")";
    QTest::newRow("svg") << "f.svg" << false << "svg" << false << "url(\"f.svg\") format(\"svg\")";
    QTest::newRow("eot") << "font.EOT" << false << QString() << false << "url(\"font.EOT\")";
    QTest::newRow("no format") << "font.ttf" << false << QString() << true << "url(\"font.ttf\")";
    QTest::newRow("local") << "Foo Bar" << true << QString() << true << "local(\"Foo Bar\")";
    // The quote inside the address is escaped, so the text stays a single url() and cannot open a
    // second src.
    QTest::newRow("hostile url") << "a\");src:url(b" << false << QString() << true << "url(\"a\\\");src:url(b\")";
}

void CSSValuesTest::fontFaceSource()
{
    QFETCH(QString, resource);
    QFETCH(bool, local);
    QFETCH(QString, format);
    QFETCH(bool, supported);
    QFETCH(QString, text);

    CSSFontFaceSrcValueImpl source(DOMString(resource), local);
    if (!format.isNull())
        source.setFormat(DOMString(format));
    QCOMPARE(source.isSupportedFormat(), supported);
    QCOMPARE(source.cssText().string(), text);
}

// The name asked of the fonts drops a last " (...)" part on the family's last line; the text stays whole.
void CSSValuesTest::fontFamilyName_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("fontName");
    QTest::newRow("plain") << "Foo" << "Foo";
    // The cut starts at the first " (" on the line, so both parts go. Closing parentheses in
    // between, as in the next row, do not matter as long as one ends the line.
    QTest::newRow("from the first part") << "Foo (a) (b)" << "Foo";
    QTest::newRow("inner parenthesis") << "A (b)x)" << "A";
    QTest::newRow("empty part") << "A ()" << "A";
    QTest::newRow("nothing before") << " (Bar)" << "";
    QTest::newRow("text after") << "Foo (Bar) x" << "Foo (Bar) x";
    // One line feed at the very end is stepped over and kept. With two, the parenthesis no longer
    // stands on the last line and nothing is cut.
    QTest::newRow("final line feed stays") << "Foo (Bar)\n" << "Foo\n";
    QTest::newRow("two final line feeds") << "A (b)\n\n" << "A (b)\n\n";
    // The part may not cross a line feed. The first " (" sits on an earlier line, so the cut
    // starts at " (d)" instead.
    QTest::newRow("part on the last line") << "A (b\nc (d)" << "A (b\nc";
    QTest::newRow("part across lines") << "A (b\nc)" << "A (b\nc)";
    QTest::newRow("across lines, final line feed") << "A (b\n)\n" << "A (b\n)\n";
    // Unlike a line feed, a carriage return does not end a line here, so the part is still cut.
    QTest::newRow("carriage return inside") << "A (b\r)" << "A";
    QTest::newRow("line after") << "A (b)\nc" << "A (b)\nc";
}

void CSSValuesTest::fontFamilyName()
{
    QFETCH(QString, family);
    QFETCH(QString, fontName);
    FontFamilyValueImpl value(family);
    QCOMPARE(value.fontName(), fontName);
    QCOMPARE(value.stringValue().string(), family);
}

void CSSValuesTest::fontFamilyAndImage()
{
    FontFamilyValueImpl family(QStringLiteral("Foo (Bar)"));
    QCOMPARE(family.fontName(), QStringLiteral("Foo"));
    QCOMPARE(family.stringValue().string(), QStringLiteral("Foo (Bar)"));
    // Without a blank before the parenthesis the name is left whole.
    FontFamilyValueImpl plain(QStringLiteral("Foo(Bar)"));
    QCOMPARE(plain.fontName(), QStringLiteral("Foo(Bar)"));

    auto* sheet = new CSSStyleSheetImpl(static_cast<StyleBaseImpl*>(nullptr), DOMString("http://e/a/s.css"));
    sheet->ref();
    CSSImageValueImpl image(DOMString("  x.png "), sheet);
    QCOMPARE(image.resolvedURL(), QStringLiteral("http://e/a/x.png"));
    QVERIFY(!image.image(nullptr));
    // Blanks alone must give an empty address. Resolving an empty reference would otherwise yield
    // the sheet's own address and make it look like an image.
    CSSImageValueImpl blank(DOMString("   "), sheet);
    QVERIFY(blank.resolvedURL().isEmpty());
    sheet->deref();

    // An image value made without an address acts as the keyword none, both in its text and in its
    // id.
    CSSImageValueImpl none;
    QCOMPARE(none.cssText().string(), QStringLiteral("none"));
    QCOMPARE(none.identId(), int(CSS_VAL_NONE));
}

// Starts a QCoreApplication without a GUI, so tests added here must not need fonts or windows. The
// .moc include below is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(CSSValuesTest)
#include "tst_css_values.moc"
