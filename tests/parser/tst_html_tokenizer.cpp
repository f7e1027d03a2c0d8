/*
 * Feeds markup to the HTML tokenizer and compares the tokens it hands over, written out as lines
 * of text, with expected streams. The tokenize() helpers join a fresh TestEnvironment,
 * TokenRecorder and HTMLTokenizer, go through begin(), the writes and finish(), and return the
 * recorded lines followed by a log of the scripts that ran. The table tests need nothing else.
 * Several tests further down build the tokenizer themselves, because they pause it, abort it,
 * watch its finished signal or look at a token while it is handed over.
 */
#include "parser/html_tokenizer.h"
#include "token_recorder.h"

#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

using namespace orvel;

namespace {

// Feeds the pieces one write each, then finishes; returns the token stream.
QString tokenize(const QStringList& pieces, bool xhtml = false)
{
    // The environment is declared before the tokenizer, so it is destroyed after it and outlives
    // the tokenizer's use of it. The recorder is made with new and handed over; nothing here
    // deletes it, and its stream is read while the tokenizer still exists.
    TestEnvironment environment;
    TokenRecorder* recorder = new TokenRecorder;
    HTMLTokenizer tokenizer(recorder, &environment);
    // Environment and tokenizer refer to each other. Script commands that write need a tokenizer
    // to write to, so this pointer is set before the first piece that could contain a script.
    environment.tokenizer = &tokenizer;
    tokenizer.setXHTMLMode(xhtml);
    tokenizer.begin();
    for (const QString& piece : pieces)
        tokenizer.write(TokenizerInputString(piece), true);
    tokenizer.finish();
    QString stream = recorder->stream();
    // Script runs are logged apart from the tokens and added after them, one line each with a # in
    // front. Their place in the result tells their order among themselves, not which tokens they
    // ran between.
    if (!environment.log.isEmpty())
        stream += QStringLiteral("\n#") + environment.log.join(QStringLiteral("\n#"));
    return stream;
}

QString tokenize(const QString& markup)
{
    return tokenize(QStringList {markup});
}

// Cuts the text into random pieces of at least one unit. As bounded(n) stays below n, a seed
// divisible by 3 gives pieces of 1 to 3 units and other seeds 1 to 12. mid() shortens the last
// piece, and empty text gives no pieces. The same seed cuts the same text the same way, so a
// failing split can be repeated from its seed.
QStringList randomSplit(const QString& text, quint32 seed)
{
    QRandomGenerator random(seed);
    QStringList pieces;
    int position = 0;
    while (position < text.length()) {
        const int length = 1 + int(random.bounded(quint32(seed % 3 == 0 ? 3 : 12)));
        pieces << text.mid(position, length);
        position += length;
    }
    return pieces;
}

} // namespace

// QTest runs the private slots as tests and takes a slot ending in _data as the row source of the
// slot it is named after, so the names of such a pair must keep matching.
class TestHTMLTokenizer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void tokens_data();
    void tokens();
    void characterReferences_data();
    void characterReferences();
    void doctypes_data();
    void doctypes();
    void chunkBoundaryInvariance_data();
    void chunkBoundaryInvariance();
    void xhtmlModeKeepsSelfClosing();
    void pausedInputWaits();
    void abortStopsTheLoop();
    void attributeMapTakesFirstOccurrence();
    void finishedParsingOnce();
    void writeAfterEndIsIgnored();
    void documentTokenizerYieldsFragmentDoesNot();
};

void TestHTMLTokenizer::tokens_data()
{
    QTest::addColumn<QString>("markup");
    // A real line feed in the expected stream separates two tokens, while a line feed inside a
    // text is recorded as a backslash and an n. The literals therefore have \n between tokens and
    // \\n within one; quotes, tabs and units such as U+201C are escaped in the same manner.
    QTest::addColumn<QString>("expected");

    QTest::newRow("text between tags") << "<p>a b</p>"
                                       << "<p>\n\"a b\"\n</p>";
    QTest::newRow("capitals") << "<P CLASS=x>"
                              << "<p class=\"x\">";
    QTest::newRow("div end tag id") << "</div>"
                                    << "</div>";
    // Before a blank the less-than sign opens no tag, and it does not split the text either: one
    // token comes out.
    QTest::newRow("lt blank is text") << "a < b"
                                      << "\"a < b\"";
    QTest::newRow("bare attribute") << "<input disabled>"
                                    << "<input disabled=\"\">";
    QTest::newRow("prefixed attribute") << "<p xml:lang=en>"
                                        << "<p xml:lang=\"en\">";
    QTest::newRow("lone slash") << "<p / class=a>"
                                << "<p class=\"a\">";
    QTest::newRow("br self-closing") << "<br/>"
                                     << "<br/>";
    // A solidus ends the tag name and counts as a blank between attributes; before ">" it marks the tag
    // self-closing, as it always did.
    QTest::newRow("solidus after the tag name") << "<b/x>"
                                                << "<b x=\"\">";
    QTest::newRow("solidus before an attribute") << "<img/src=a.png>"
                                                 << "<img src=\"a.png\">";
    // An unquoted value does not stop at a slash, so the last one becomes part of the value b/ and
    // does not mark the tag self-closing.
    QTest::newRow("solidus after a quoted value") << "<img src=\"a\"/alt=b/>"
                                                  << "<img src=\"a\" alt=\"b/\">";
    QTest::newRow("solidus then blank is no self-closing") << "<br/ >"
                                                           << "<br>";
    QTest::newRow("end tag with a solidus") << "</b/>"
                                            << "</b>";
    QTest::newRow("self-closing after an attribute") << "<br class=a />"
                                                     << "<br class=\"a\"/>";
    // In HTML mode a div loses the slash that br keeps; xhtmlModeKeepsSelfClosing() shows both
    // tags in both modes.
    QTest::newRow("div self-closing in html") << "<div/>"
                                              << "<div>";
    QTest::newRow("quoted value loses final line feed") << "<a title=\"x\n\">"
                                                        << "<a title=\"x\">";
    // Text, values and names longer than the tokenizer's append runs, ending in every way a run can.
    const QString longWord = QString(70, QLatin1Char('w'));
    QTest::newRow("long text run") << QStringLiteral("<p>%1&amp;%1 %1<b>").arg(longWord)
                                   << QStringLiteral("<p>\n\"%1&%1 %1\"\n<b>").arg(longWord);
    QTest::newRow("long quoted value") << QStringLiteral("<a title=\"%1&lt;%1'%1\">").arg(longWord)
                                       << QStringLiteral("<a title=\"%1<%1'%1\">").arg(longWord);
    QTest::newRow("long attribute name") << QStringLiteral("<p DATA-%1=1 %1/>").arg(longWord)
                                         << QStringLiteral("<p data-%1=\"1\" %1/=\"\">").arg(longWord);
    QTest::newRow("long unknown tag") << QStringLiteral("<X%1>t</x%1>").arg(longWord)
                                      << QStringLiteral("<x%1>\n\"t\"\n</x%1>").arg(longWord);
    // Runs read straight from the input keep the column a tab expands to, and end at a resolved
    // reference, which comes back as a pushed unit of its own.
    QTest::newRow("column after runs in pre") << "<pre>ab cd\tx &amp; y\tz</pre>"
                                              << "<pre>\n\"ab cd   x & y   z\"\n</pre>";
    QTest::newRow("text around references") << "<p>a&amp;b c&lt; d &gt;e</p>"
                                            << "<p>\n\"a&b c< d >e\"\n</p>";
    // Text runs are passed over eight units at a time: a unit that ends or changes the run on either side
    // of a block's edge, at the end of the input, and blanks that do or do not join the run.
    const QString w7 = QString(7, QLatin1Char('w'));
    const QString w9 = QString(9, QLatin1Char('w'));
    const QString w16 = QString(16, QLatin1Char('w'));
    QTest::newRow("run ends at a block's edge")
        << QStringLiteral("<p>%1<b>%1</b>").arg(w16) << QStringLiteral("<p>\n\"%1\"\n<b>\n\"%1\"\n</b>").arg(w16);
    QTest::newRow("c1 unit inside a run")
        << QStringLiteral("<p>%1%2%1").arg(w9).arg(QChar(0x93)) << QStringLiteral("<p>\n\"%1\\u201c%1\"").arg(w9);
    QTest::newRow("control unit inside a run")
        << QStringLiteral("<p>%1%2%1").arg(w7).arg(QChar(0x01)) << QStringLiteral("<p>\n\"%1\\u0001%1\"").arg(w7);
    QTest::newRow("blank before a line feed after a run")
        << QStringLiteral("<p>%1 \n%1").arg(w9) << QStringLiteral("<p>\n\"%1 \\n%1\"").arg(w9);
    QTest::newRow("two blanks inside a run")
        << QStringLiteral("<p>%1  %1").arg(w9) << QStringLiteral("<p>\n\"%1  %1\"").arg(w9);
    // A single blank at the very end of the input is not handed over.
    QTest::newRow("blank ends the input after a run")
        << QStringLiteral("<p>%1 ").arg(w16) << QStringLiteral("<p>\n\"%1\"").arg(w16);
    QTest::newRow("reference and lt inside a run")
        << QStringLiteral("<p>%1&amp;%1 < %1<").arg(w9) << QStringLiteral("<p>\n\"%1&%1 < %1<\"").arg(w9);
    // Outside pre the letters do not move the column. The two blanks leave it at 2, so the tab
    // becomes 6 spaces; with the letters counted it would stand at 13 and the tab would give only
    // 3.
    QTest::newRow("tab column counts the blanks of a run")
        << QStringLiteral("<p>%1 a b\tc").arg(w9) << QStringLiteral("<p>\n\"%1 a b      c\"").arg(w9);
    QTest::newRow("run in a select keeps no blanks inside")
        << QStringLiteral("<select><option>%1 %1  %1").arg(w9)
        << QStringLiteral("<select>\n<option>\n\"%1 %1 %1\"").arg(w9);
    // Quoted values found whole in the input are made from it: the other quote, a reference and line breaks
    // on either side of a block's edge.
    QTest::newRow("values with the other quote and a reference")
        << QStringLiteral("<a title=\"%1'%1\" alt='%2\"%1&amp;%1'>").arg(w9, w16)
        << QStringLiteral("<a title=\"%1'%1\" alt=\"%2\\\"%1&%1\">").arg(w9, w16);
    // The line breaks at the end go, the CR LF pair as well as the single line feed after it,
    // while the one in the middle stays.
    QTest::newRow("long value loses its final line breaks")
        << QStringLiteral("<a title=\"%1\n%1\r\n\n\">").arg(w9) << QStringLiteral("<a title=\"%1\\n%1\">").arg(w9);
    QTest::newRow("empty values") << "<a title=\"\" alt=''>"
                                  << "<a title=\"\" alt=\"\">";
    QTest::newRow("known names in capitals and with a slash") << "<TABLE BORDER=1 Width=2 class/>"
                                                              << "<table border=\"1\" width=\"2\" class=\"\">";
    // The quote ends the value x without a blank. What follows is read as a further attribute,
    // whose name includes both quotes and whose value is empty.
    QTest::newRow("unquoted value ends at quote") << "<a href=x\"y\">"
                                                  << "<a href=\"x\" \"y\"=\"\">";
    // An underscore makes the tag name unacceptable: start and end tag leave no token, and just
    // the text between them remains.
    QTest::newRow("underscore tag dropped") << "<my_tag>t</my_tag>"
                                            << "\"t\"";
    // Units beyond Latin-1 in names must not turn into the ASCII letter of their low byte.
    QTest::newRow("wide units in attribute names")
        << QStringLiteral("<a \u016Fnclick=x \u0163lass=y data-\u00e9t\u00e9=z>")
        << QStringLiteral("<a \u00BFnclick=\"x\" \u00BFlass=\"y\" data-\u00E9t\u00E9=\"z\">");
    // U+0142 has the low byte 0x42, a B. In a tag name such a unit drops the whole tag instead of
    // being replaced as in an attribute name.
    QTest::newRow("wide unit in a tag name")
        << QStringLiteral("<b\u0142>x</b\u0142><x-\u4e2d>y") << QStringLiteral("\"x\"\n\"y\"");
    // A text token far longer than the room the tokenizer starts with, grown by every kind of append: runs,
    // a run with a C1 unit, an expanded tab, an unknown reference written back and single units.
    const QString w300 = QString(300, QLatin1Char('w'));
    // The tab after 300 letters gives the full 8 spaces, since letters outside pre leave the
    // column at 0; counted, they would leave room for 4. The unknown reference comes back with its
    // semicolon.
    QTest::newRow("text outgrows its first room")
        << QStringLiteral("<p>%1\t%1%2%1&zzq;%1 < %1").arg(w300).arg(QChar(0x93))
        << QStringLiteral("<p>\n\"%1        %1\\u201c%1&zzq;%1 < %1\"").arg(w300);
    // Short known tag names are read eight units at a time: names that end inside, at the edge of and past
    // such a block, in capitals, after the solidus of an end tag, and names beyond ASCII that are no known one.
    QTest::newRow("known tag names around eight units")
        << "<Address>a</ADDRESS><fieldset>b</fieldset\n><blockquote>c</blockquote ><p\ta>"
        << "<address>\n\"a\"\n</address>\n<fieldset>\n\"b\"\n</fieldset>\n<blockquote>\n\"c\"\n</blockquote>\n<p "
           "a=\"\">";
    QTest::newRow("known attribute names around eight units")
        << "<td COLSPAN=2 ROWspan=3 TabIndex=4 Id=x\tclass\n='y' hidden>"
        << "<td colspan=\"2\" rowspan=\"3\" tabindex=\"4\" id=\"x\" class=\"y\" hidden=\"\">";
    // Input that ends inside a tag loses that tag, and no end tag is supplied for the open p.
    QTest::newRow("tag left open at the input's end") << "<p>a</p"
                                                      << "<p>\n\"a\"";
    // The accented letter is within Latin-1, so the names survive as unknown tags instead of being
    // cut to p or em, and its capital is lowered as ASCII capitals are.
    QTest::newRow("known name with a unit beyond it in Latin-1") << QStringLiteral(
        "<p\u00e9>x</p\u00e9><b>y</\u00c9m>") << QStringLiteral("<p\u00e9>\n\"x\"\n</p\u00e9>\n<b>\n\"y\"\n</\u00e9m>");
    QTest::newRow("unknown tag") << "<blink>t</blink>"
                                 << "<blink>\n\"t\"\n</blink>";
    QTest::newRow("tab expands") << "<p>a\tb"
                                 << "<p>\n\"a        b\"";
    QTest::newRow("crlf one line feed") << "a\r\nb"
                                        << "\"a\\nb\"";
    // U+0093 becomes U+201C, the character Windows-1252 has at that byte; 0x81 has none there, so
    // U+0081 stays.
    QTest::newRow("c1 remapped") << QString::fromUtf8("a\xc2\x93") + QChar(0x81) << "\"a\\u201c\\u0081\"";
    QTest::newRow("pre drops first line feed") << "<pre>\nx</pre>"
                                               << "<pre>\n\"x\"\n</pre>";
    // A comment gives two tokens, itself and an end token, and it splits the text around it. The
    // server block further down leaves no token, and there the text stays in one piece.
    QTest::newRow("comment") << "a<!-- c -->b"
                             << "\"a\"\n<!-- c -->\n</#comment>\n\"b\"";
    QTest::newRow("empty comment") << "<!---->x"
                                   << "<!---->\n</#comment>\n\"x\"";
    // The greater-than sign right after the opening is content, so the comment's text is ">x"; it
    // takes the two dashes and the sign together to close it.
    QTest::newRow("comment not ended by lone gt") << "<!-->x-->y"
                                                  << "<!-->x-->\n</#comment>\n\"y\"";
    QTest::newRow("processing instruction drops line break") << "<?xml x?>\nA"
                                                             << "\"A\"";
    QTest::newRow("processing instruction short") << "<?>b"
                                                  << "\"b\"";
    // The comparison inside does not end the block, because a percent sign has to stand before the
    // greater-than sign.
    QTest::newRow("server block") << "a<% if (x > 1) %>b"
                                  << "\"ab\"";
    QTest::newRow("title decodes references") << "<title>a&amp;b</title>"
                                              << "<title>\n\"a&b\"\n</title>";
    QTest::newRow("title not ended by reference") << "<title>&lt;/title></title>"
                                                  << "<title>\n\"</title>\"\n</title>";
    QTest::newRow("style keeps references") << "<style>a&amp;b</style>"
                                            << "<style>\n\"a&amp;b\"\n</style>";
    QTest::newRow("xmp raw") << "<xmp><b>&amp;</xmp>"
                             << "<xmp>\n\"<b>&amp;\"\n</xmp>";
    QTest::newRow("textarea keeps tab and lines") << "<textarea>a\tb\nc</textarea>"
                                                  << "<textarea>\n\"a\\tb\\nc\"\n</textarea>";
    // When the input ends inside a textarea, xmp, style or script, the content is kept as text and
    // the missing end tag is supplied. An unclosed title or comment is handled differently: part
    // or all of its content is read again as ordinary markup, as the "reparsed" rows show.
    QTest::newRow("unterminated textarea keeps content") << "<textarea>abc <b>d"
                                                         << "<textarea>\n\"abc <b>d\"\n</textarea>";
    QTest::newRow("unterminated xmp keeps content") << "<xmp>x\ny"
                                                    << "<xmp>\n\"x\\ny\"\n</xmp>";
    // Raw text and comments are taken in runs up to the next unit that matters to them.
    QTest::newRow("long raw text around its specials")
        << QStringLiteral("<style>%1-a/b\\c&amp;%1 </sty%1</style>x").arg(longWord)
        << QStringLiteral("<style>\n\"%1-a/b\\\\c&amp;%1 </sty%1\"\n</style>\n\"x\"").arg(longWord);
    QTest::newRow("long title with a reference") << QStringLiteral("<title>%1&amp;%1</title>").arg(longWord)
                                                 << QStringLiteral("<title>\n\"%1&%1\"\n</title>").arg(longWord);
    QTest::newRow("long comment with a lone gt")
        << QStringLiteral("<!-- %1 > %1 -->x").arg(longWord)
        << QStringLiteral("<!-- %1 > %1 -->\n</#comment>\n\"x\"").arg(longWord);
    QTest::newRow("lines counted through comments and raw text")
        << "<!-- a\nb -->\n<style>\np{}\n</style>\n<textarea>\nt\n</textarea><script>x</script>"
        << "<!-- a\\nb -->\n</#comment>\n\"\\n\"\n<style>\n\"\\np{}\"\n</style>\n\"\\n\"\n<textarea>\n\"\\nt\\n\"\n"
           "</textarea>\n<script>\n\"x\"\n</script>\n#run http://doc.test/page.html:7 x";
    // No end tag is supplied for the title. Its content is read again, and this time the b is a
    // start tag.
    QTest::newRow("unterminated title reparsed") << "<title>a<b>c"
                                                 << "<title>\n\"a\"\n<b>\n\"c\"";
    // What precedes the first greater-than sign is dropped, and reading goes on behind it, which
    // leaves the blank and the b.
    QTest::newRow("unterminated comment reparsed") << "<!-- a > b"
                                                   << "\" b\"";
    // There is no run line in the expected stream: an unclosed script is recorded but not
    // executed.
    QTest::newRow("unterminated script keeps content, not run") << "<script>x = 1"
                                                                << "<script>\n\"x = 1\"\n</script>";
    QTest::newRow("unterminated style keeps content") << "<style>p{}"
                                                      << "<style>\n\"p{}\"\n</style>";
    // The open comment hides the end tag, so the script would take in the rest of the input. At
    // the end of the input the script is closed at the hidden tag after all: its content is just
    // the comment opening, it runs, and y becomes text.
    QTest::newRow("script ends at the end tag an open comment hid")
        << "<script><!--</script>y"
        << "<script>\n\"<!--\"\n</script>\n\"y\"\n#run http://doc.test/page.html:0 <!--";
    QTest::newRow("less-than sign last") << "a<"
                                         << "\"a<\"";
    QTest::newRow("script stopper capitals") << "<script>x</SCRIPT >y"
                                             << "<script>\n\"x\"\n</script>\n\"y\"\n#run http://doc.test/page.html:0 x";
    QTest::newRow("script stopper slash") << "<script>x</script/>y"
                                          << "<script>\n\"x\"\n</script>\n\"y\"\n#run http://doc.test/page.html:0 x";
    // Each closing tag in capitals, after text whose words end in the tag's last letter and in others; a
    // closing tag missed would leave the lower-case one after it to close the element.
    QTest::newRow("style stopper capitals") << "<style>a e</STYLE\n>y<style>z</style>"
                                            << "<style>\n\"a e\"\n</style>\n\"y\"\n<style>\n\"z\"\n</style>";
    QTest::newRow("title stopper mixed case") << "<title>late note</TiTlE>y</title>"
                                              << "<title>\n\"late note\"\n</title>\n\"y\"\n</title>";
    QTest::newRow("textarea stopper capitals") << "<textarea>area a</TEXTAREA >y</textarea>"
                                               << "<textarea>\n\"area a\"\n</textarea>\n\"y\"\n</textarea>";
    QTest::newRow("xmp stopper mixed case") << "<xmp>step p</xMp/>y</xmp>"
                                            << "<xmp>\n\"step p\"\n</xmp>\n\"y\"\n</xmp>";
    // A blank, a slash or the closing sign after the name ends the script, as the rows above show;
    // a further letter makes the whole thing script content.
    QTest::newRow("script stopper then letter")
        << "<script>a</scripts>b</script>"
        << "<script>\n\"a</scripts>b\"\n</script>\n#run http://doc.test/page.html:0 a</scripts>b";
    // Here the comment is closed, so the end tag inside it stays part of the code that runs.
    QTest::newRow("script comment hides stopper")
        << "<script><!-- </script> --></script>"
        << "<script>\n\"<!-- </script> -->\"\n</script>\n#run http://doc.test/page.html:0 <!-- </script> -->";
    // Tags and references stay as written, but line ends are still converted: the CR LF pair
    // becomes one line feed.
    QTest::newRow("plaintext") << "<plaintext><b>&amp;\r\nx"
                               << "<plaintext>\n\"<b>&amp;\\nx\"";
    QTest::newRow("select white space") << "<select> <option> a  b </select>"
                                        << "<select>\n<option>\n\"a b\"\n</select>";
    QTest::newRow("invalid bang tag dropped") << "<!foo>x"
                                              << "\"x\"";
    // Runs of blanks between tags and words, taken in one go: each unit still counts as on a turn of its own.
    QTest::newRow("indentation between tags") << "<ul>\n\t  <li>a\n    <li> b \n</ul>"
                                              << "<ul>\n\"\\n          \"\n<li>\n\"a\\n    \"\n<li>\n\" b \\n\"\n</ul>";
    QTest::newRow("blanks around line breaks") << "<p>a \n \t\n b\t \nc</p>"
                                               << "<p>\n\"a \\n        \\n b        \\nc\"\n</p>";
    // A CR LF pair is one line break, and so is a lone carriage return, even with a pair right
    // behind it: this run has three.
    QTest::newRow("carriage returns in a run") << "<p>a \r\n \r\r\n\tb</p>"
                                               << "<p>\n\"a \\n \\n\\n        b\"\n</p>";
    // The tab and a blank put b at column 9. Behind b and the next blank the column is 11, so the
    // second tab adds 5 spaces up to 16, and 1 + 5 + 1 = 7 spaces separate b from c.
    QTest::newRow("pre keeps its first line feed rule and columns") << "<pre>\n  a\n\t b \t c</pre>"
                                                                    << "<pre>\n\"  a\\n         b       c\"\n</pre>";
    QTest::newRow("blanks in a select") << "<select>\n  <option> a \n\t b\n  </select>"
                                        << "<select>\n<option>\n\"a b\"\n</select>";
    // The column carries over a tag: the blank before b leaves it at 1, so the tab after the img
    // becomes 7 spaces.
    QTest::newRow("blanks after a self-closing tag")
        << "<p>a<br/>  \n b<img src=x>\t\n c"
        << "<p>\n\"a\"\n<br/>\n\"  \\n b\"\n<img src=\"x\">\n\"       \\n c\"";
    // The tab gives 8 spaces from column 0; the blank after it is the last unit of the input and
    // is dropped.
    QTest::newRow("blanks at the end of the input") << "<p>a \n\t "
                                                    << "<p>\n\"a \\n        \"";
    // A run of blanks longer than what goes into the text in one append: the tab after the 60th blank
    // expands to the column the blanks before it reached (4 spaces to 64), across the hand-over.
    QTest::newRow("blank run longer than one append")
        << QStringLiteral("<p>a\n%1\t%2b</p>").arg(QString(60, QLatin1Char(' ')), QString(30, QLatin1Char(' ')))
        << QStringLiteral("<p>\n\"a\\n%1b\"\n</p>").arg(QString(94, QLatin1Char(' ')));
    // The x does not count. The 13 blanks lead to column 13, the tab adds 3 up to 16, the blank 1
    // and the next tab 7 up to 24. The line feed sets the column back to 0, so the last tab is
    // worth a full 8 before 13 more blanks.
    QTest::newRow("tabs in a long run keep their columns")
        << QStringLiteral("<p>x%1\t \t\n\t%1y").arg(QString(13, QLatin1Char(' ')))
        << QStringLiteral("<p>\n\"x%1\\n%2y\"")
               .arg(QString(13 + 3 + 1 + 7, QLatin1Char(' ')), QString(8 + 13, QLatin1Char(' ')));
}

void TestHTMLTokenizer::tokens()
{
    QFETCH(QString, markup);
    QFETCH(QString, expected);
    QCOMPARE(tokenize(markup), expected);
}

void TestHTMLTokenizer::characterReferences_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("expected");

    QTest::newRow("named") << "&amp;&lt;&gt;"
                           << "\"&<>\"";
    QTest::newRow("lt blank") << "&lt b"
                              << "\"< b\"";
    // ltx is no known name but its beginning lt is, so in text lt is resolved and x stays. The
    // next row has the same letters in an attribute value, where they remain as written.
    QTest::newRow("longest prefix in text") << "&ltx y"
                                            << "\"<x y\"";
    QTest::newRow("prefix not in attribute") << "<a title=\"&ltx\">"
                                             << "<a title=\"&ltx\">";
    QTest::newRow("hellip without semicolon") << "&hellip x"
                                              << "\"\\u2026 x\"";
    // Before a blank, this name without its semicolon stays as written in an attribute, although
    // the text row above resolves it. The name copy does resolve there, as a later row shows.
    QTest::newRow("hellip attribute without semicolon") << "<a title=\"&hellip x\">"
                                                        << "<a title=\"&hellip x\">";
    QTest::newRow("hellip attribute") << "<a title=\"&hellip;x\">"
                                      << "<a title=\"\\u2026x\">";
    QTest::newRow("decimal") << "&#65;&#x42;&#X43;"
                             << "\"ABC\"";
    // 150 is 0x96, where Windows-1252 has the en dash, U+2013. 129 is 0x81, which has no character
    // there, so the next row keeps it.
    QTest::newRow("decimal 150 remapped") << "&#150;"
                                          << "\"\\u2013\"";
    QTest::newRow("decimal 129 stays") << "&#129;"
                                       << "\"\\u0081\"";
    // A code point above 0xFFFF becomes a surrogate pair. 65601 less 65536 is 65, or 0x41, whose
    // upper ten bits are 0: D800 and DC41. For 0x1F600 the rest is 0xF600, which splits into 0x3D
    // and 0x200: D83D and DE00.
    QTest::newRow("astral decimal") << "&#65601;"
                                    << "\"\\ud800\\udc41\"";
    QTest::newRow("astral hex") << "&#x1F600;"
                                << "\"\\ud83d\\ude00\"";
    // 65633 is 65536 + 97, and 97 is the letter a. Cut to 16 bits, the reference would complete
    // the word javascript; the pair must come out instead.
    QTest::newRow("astral attribute") << "<a href=\"jav&#65633;script:\">"
                                      << "<a href=\"jav\\ud800\\udc61script:\">";
    // Zero, a lone surrogate and numbers above 0x10FFFF give U+FFFD. 0x10FFFF itself is still
    // accepted and becomes the last possible pair, DBFF and DFFF.
    QTest::newRow("zero") << "&#0;"
                          << "\"\\ufffd\"";
    QTest::newRow("surrogate") << "&#xD800;"
                               << "\"\\ufffd\"";
    QTest::newRow("above last code point") << "&#x110000;"
                                           << "\"\\ufffd\"";
    QTest::newRow("huge decimal") << "&#99999999;"
                                  << "\"\\ufffd\"";
    QTest::newRow("last code point") << "&#x10FFFF;"
                                     << "\"\\udbff\\udfff\"";
    QTest::newRow("hash only") << "&#;"
                               << "\"&#;\"";
    QTest::newRow("unknown name") << "&foo;x"
                                  << "\"&foo;x\"";
    QTest::newRow("unknown name in an attribute") << "<a href=\"?a=1&b;c\">"
                                                  << "<a href=\"?a=1&b;c\">";
    // Without its ";" a name in an attribute value stays as written when the text goes on with "=", a letter
    // or a digit: the parameters of a URL. Text keeps reading such names.
    QTest::newRow("copy parameter in a URL") << "<a href=\"s?a=1&copy=3\">"
                                             << "<a href=\"s?a=1&copy=3\">";
    QTest::newRow("parameters named like references") << "<a href=\"?x&not=1&reg=2&para=3&lt=4\">"
                                                      << "<a href=\"?x&not=1&reg=2&para=3&lt=4\">";
    QTest::newRow("unquoted URL parameter") << "<a href=s?a=1&amp=2&copy=3>"
                                            << "<a href=\"s?a=1&amp=2&copy=3\">";
    QTest::newRow("name before a blank in an attribute") << "<a title=\"&copy 2\">"
                                                         << "<a title=\"\\u00a9 2\">";
    // Once the semicolon is there, the equals sign behind it no longer keeps the name from being
    // resolved.
    QTest::newRow("name with its semicolon in an attribute") << "<a href=\"?a&copy;=3\">"
                                                             << "<a href=\"?a\\u00a9=3\">";
    QTest::newRow("name before an equals sign in text") << "a&copy=3"
                                                        << "\"a\\u00a9=3\"";
    // The semicolon stands behind ltx, not behind lt, so it is not used up with the reference and
    // stays in the text.
    QTest::newRow("known prefix keeps the semicolon of the name") << "&ltx;"
                                                                  << "\"<x;\"";
    QTest::newRow("reference is never markup") << "&lt;b>"
                                               << "\"<b>\"";
    // A resolved quote is part of the value; it takes a quote written as such to end it. The
    // backslash in the expected line is the recorder's escape.
    QTest::newRow("quot does not end value") << "<a title=\"&quot;x\">"
                                             << "<a title=\"\\\"x\">";
    QTest::newRow("ampersand alone") << "a & b"
                                     << "\"a & b\"";
    // No unit follows that could end the name, so it has to be resolved when the input is
    // finished.
    QTest::newRow("reference at end of data") << "x&amp"
                                              << "\"x&\"";
    QTest::newRow("textarea reference at end") << "<textarea>&lt"
                                               << "<textarea>\n\"<\"\n</textarea>";
}

void TestHTMLTokenizer::characterReferences()
{
    QFETCH(QString, markup);
    QFETCH(QString, expected);
    QCOMPARE(tokenize(markup), expected);
}

void TestHTMLTokenizer::doctypes_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("expected");

    QTest::newRow("plain") << "<!DOCTYPE html>"
                           << "<!DOCTYPE html|||>";
    QTest::newRow("no blank keeps name") << "<!doctypehtml>"
                                         << "<!DOCTYPE html|||>";
    // A doctype without a name gives no token, and reading goes on right behind it.
    QTest::newRow("empty keeps markup") << "<!DOCTYPE><html>"
                                        << "<html>";
    // White space in an identifier shrinks to one blank and goes entirely at either end: the two
    // blanks before HTML become one, and those next to the system identifier's quotes disappear.
    // The doctype's name keeps its capitals, unlike a tag name.
    QTest::newRow("public and system")
        << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD  HTML 4.01//EN\"\n  \" http://www.w3.org/TR/html4/strict.dtd \">"
        << "<!DOCTYPE HTML|-//W3C//DTD HTML 4.01//EN|http://www.w3.org/TR/html4/strict.dtd|>";
    // The literal is split because a hex escape takes in all hex digits that follow, and the a is
    // one. The no-break space does not count as white space here, so it stays at the start, while
    // the tab becomes a blank.
    QTest::newRow("no-break space kept") << QString::fromUtf8("<!DOCTYPE x PUBLIC \"\xc2\xa0"
                                                              "a\tb\">")
                                         << QString::fromUtf8("<!DOCTYPE x|\\u00a0a b||>");
    QTest::newRow("system only") << "<!doctype svg system 'x.dtd'>"
                                 << "<!DOCTYPE svg||x.dtd|>";
    // The open quote does not swallow the rest: the first greater-than sign ends the doctype,
    // which is dropped, and x is text.
    QTest::newRow("unclosed public") << "<!DOCTYPE html PUBLIC \"abc>x"
                                     << "\"x\"";
    // The greater-than sign inside the brackets belongs to the subset and does not end the
    // doctype.
    QTest::newRow("internal subset") << "<!DOCTYPE doc [<!ENTITY a \"b\">]>"
                                     << "<!DOCTYPE doc|||<!ENTITY a \\\"b\\\">>";
    // An unexpected word after the name drops the whole doctype instead of giving a token with
    // just the name.
    QTest::newRow("bogus") << "<!DOCTYPE html junk>x"
                           << "\"x\"";
    QTest::newRow("comment in doctype") << "<!DOCTYPE html -- note -->"
                                        << "<!DOCTYPE html|||>";
}

void TestHTMLTokenizer::doctypes()
{
    QFETCH(QString, markup);
    QFETCH(QString, expected);
    QCOMPARE(tokenize(markup), expected);
}

void TestHTMLTokenizer::chunkBoundaryInvariance_data()
{
    QTest::addColumn<QString>("page");
    // Small pages that between them pass through every scanner and state.
    const char* const pages[] = {
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" \"http://www.w3.org/TR/html4/loose.dtd\">\n"
        "<html><head><title>Caf&eacute; &amp; bar</title></head><body bgcolor=white>\n<p>Hello</p></body></html>",
        "<!doctype html><html lang=en><meta charset=utf-8><title>T</title><p class=\"a b\" id='x'>One<br/>two",
        "<!DOCTYPE html SYSTEM 'about:legacy-compat' [ <!ENTITY x \"y\"> ]><p>subset</p>",
        "<!DOCTYPE html -- a comment -- PUBLIC \"x\">z",
        "<!doctypehtml><!DOCTYPE><b>bold</b>",
        "<ul>\n  <li>one\n  <li>two\n</ul>\n<!-- list done -->\n<ol><li>a</ol>",
        "<table border=1 cellpadding=\"2\"><tr><td>a<td>b</tr><tr><th>c</table>",
        "<form action=\"/go?a=1&amp;b=2\" method=post><input type=text name=q value=\"&lt;x&gt;\">"
        "<input type=checkbox checked><select name=s> <option value=1> One  <option selected>Two </select></form>",
        "<textarea name=t rows=3>line one\nline\ttwo &amp; &lt;b&gt;</textarea><p>after",
        "<pre>\n  indented\n\tTabbed</pre><listing>\nlist</listing>",
        "<xmp><b>not bold</b> &amp;</xmp>tail",
        "<style type=\"text/css\">\n@import url('a.css');\np { color: red } /* </style */\n</style><p>styled",
        "<script>var a = '</script>';</script><p>x",
        "<script type=\"text/javascript\">\n<!--\nw('</script>');\n// -->\n</script>after",
        "<script>if (a < b && c > d) { x = \"\\\"\"; }</script>",
        "<p>Numbers: &#65;&#x42;&#X43; &#150; &#129; &#65601; &#x1F600; &#0; &#xD800; &#x110000;</p>",
        "<p>Names: &lt; &gt &amp &ltx &hellip; &hellip &copy &nbsp;x &unknown; &#; & ; &</p>",
        "<a href=\"page.html?x=1&y=2&amp;z=3\" title=\"&quot;q&quot; &hellip x\">link</a>",
        "<a href=\"s?a=1&copy=3&not=4\" title=\"&copy 5\">c</a><b/x><img/src=a.png alt=b/>",
        "<img src=a.png alt=\"A &amp; B\" width=10 height=20/><br/><hr noshade/>",
        "<div/><span/><p id=a id=b class=c CLASS=d>dup</p>",
        "<p xml:lang=\"en\" xmlns:foo=\"urn:x\" foo:bar=baz>ns</p>",
        "<?xml version=\"1.0\"?>\n<p>pi</p><?php echo \"?>\"; ?>after",
        "a<% if (x > 1) { %>b<% } %>c",
        "<!-- one --><!----><!-- a -- b --><!-->still-->done",
        "<plaintext><b>&amp;</b>\r\nline2",
        "Text with\r\nCRLF\rCR and\ttab\t\tand   spaces",
        "<p>a < b, c <= d, e<1</p><p><</p><p>x<!y>z",
        "<P ALIGN=CENTER><FONT FACE=\"Arial\" SIZE=+1>Shout</FONT></P>",
        "<a href=x\"y\" title='single \"q\"' data=a=b/c>z</a>",
        "<input value=\"multi\nline\n\">",
        "<div>\n<select>\n<optgroup label=g>\n<option>a\n</select>\n</div>",
        "<title>a&lt;/title>b</title><title>unclosed",
        "<!-- unclosed comment > with gt <p>inside",
        "<textarea>never closed &amp; <b>bold",
        "<body onload=\"init()\"><script src=\"ext.js\"></script><script></script></body>",
        "<script>w:<p>written</p> ;; w:<b>twice</b></script>after write",
        "<script>w:<script>w:<i>deep</i></script>mid</script>end",
        "<script>w:<script>w:<script>w:<u>3</u></script>2</script>1</script>0",
        "<script>\nvar s = 'a\\\\' + \"-->\"; // <!-- x </script --> y\n</script>\n<!-- c\nd -- e > f -->\n"
        "<title>t &amp; u\nv</title><textarea>\n\nw  x\r\ny &lt;</textarea><style>a-b/c\\d</style>",
        "<pre>ab cd&amp;ef gh\tij &lt; kl\tm</pre><p>w1 w2 &amp; w3  w4 <b>x</b> y </p>"
        "<select><option>o1 o2  o3</select><P CLASS=\"c1 c2\" Title='t1 &amp; t2' data-x=y>z</P>",
        "<p>sevenw eightwww ninewwwww sixteenwwwwwwww seventeenwwwwwww\r\nafter\r\n\r\nlines  two"
        "\twith\ttabs wwwwwwww&amp;wwwwwwww&lt wwwwwww\x01wwwwwwww\xc2\x93wwwwww \nwwwwwwwwwwwwwww</p>"
        "<a href=\"wwwwwwww/wwwwwwww.html#w\" title='w \"q\" wwwwwwwwwww&amp;wwwwwww&lt;\r\n' "
        "class=\"\n  wwwwwwwwwwwwww\n  wwwww\r\n\"\n data-x=\"\">w</a><script>\n\n</script>",
        "<pre>wwwwwwwwwww wwwwwwww\tww wwwwwwwwwwwwww\t\twwwwwwwwwwwwwwwwwwwwwwwww</pre>wwwwwwwwwwwwwww<",
        "<a \xc5\xafnclick=x \xc5\xa3lass=y data-\xc3\xa9t\xc3\xa9=z>a</a><b\xc5\x82>x</b\xc5\x82><x-\xe4\xb8\xad>y",
        // Every way from one attribute state into the next: blanks around "=", a value right after a quoted
        // one, names without values before "<", ">" and the end of a quoted text without "=".
        "<a b = \"c\" d='e'f=g h i=\"j&amp;k\"l=m&lt;n o<p x=1 y><q r \"s\" t><u v=\"w\"><x y=z/>",
        // Indentation longer than one append of white space, with tabs on either side of the hand-over.
        "<ul>\n                                                      \t  \t <li>a\n\t\t\t\t\t\t\t\t <li>b</ul>",
    };
    // Rows are named by their place in the array, so a page added in the middle renames those
    // after it. Some pages hold UTF-8 bytes, hence fromUtf8().
    int i = 0;
    for (const char* page : pages)
        QTest::newRow(qPrintable(QStringLiteral("page %1").arg(i++))) << QString::fromUtf8(page);
}

// However the input is cut into writes, the result must be that of a single write. This compares
// the tokenizer with itself and does not show that a stream is right; the tables above do that.
// Since tokenize() adds the script log, the code and line number of script runs are compared too.
void TestHTMLTokenizer::chunkBoundaryInvariance()
{
    QFETCH(QString, page);
    const QString whole = tokenize(QStringList {page});
    // With one UTF-16 unit per write, a CR and its LF, the dashes that close a comment and the
    // letters of a reference all arrive apart.
    QStringList single;
    for (const QChar c : page)
        single << QString(c);
    QCOMPARE(tokenize(single), whole);
    // The seeds are fixed, so each run tries the same splits: 13 of them with pieces of up to 3
    // units and 27 with up to 12.
    for (quint32 seed = 1; seed <= 40; ++seed) {
        const QString split = tokenize(randomSplit(page, seed));
        // Comparing first means the pieces are printed only for a split that differs; the QCOMPARE
        // then reports it and leaves the test.
        if (split != whole) {
            qWarning() << "seed" << seed << randomSplit(page, seed);
            QCOMPARE(split, whole);
        }
    }
}

void TestHTMLTokenizer::xhtmlModeKeepsSelfClosing()
{
    QCOMPARE(tokenize(QStringList {QStringLiteral("<div/><br/>")}, true), QStringLiteral("<div/>\n<br/>"));
    QCOMPARE(tokenize(QStringList {QStringLiteral("<div/><br/>")}, false), QStringLiteral("<div>\n<br/>"));
}

void TestHTMLTokenizer::pausedInputWaits()
{
    TokenRecorder* recorder = new TokenRecorder;
    HTMLTokenizer tokenizer(recorder);
    QSignalSpy spy(&tokenizer, &Tokenizer::finishedParsing);
    tokenizer.begin();
    // While paused, write() and finish() give neither tokens nor the signal. The finish() is not
    // lost, though: after the pause one more write hands over both pieces and sends the signal,
    // without a second finish().
    tokenizer.setPaused(true);
    tokenizer.write(TokenizerInputString(QStringLiteral("<b>x")), true);
    tokenizer.finish();
    QVERIFY(recorder->lines.isEmpty());
    QCOMPARE(spy.count(), 0);
    tokenizer.setPaused(false);
    tokenizer.write(TokenizerInputString(QStringLiteral("</b>")), true);
    QCOMPARE(recorder->stream(), QStringLiteral("<b>\n\"x\"\n</b>"));
    QCOMPARE(spy.count(), 1);
}

void TestHTMLTokenizer::abortStopsTheLoop()
{
    TokenRecorder* recorder = new TokenRecorder;
    HTMLTokenizer tokenizer(recorder);
    // onToken runs after the token's line is recorded and while write() is still at work. The meta
    // line is therefore expected, but nothing from the markup behind it.
    recorder->onToken = [&tokenizer](const ParserToken* token) {
        if (token->id == DOM::ID_META)
            tokenizer.abortWrite();
    };
    tokenizer.begin();
    tokenizer.write(TokenizerInputString(QStringLiteral("<p><meta http-equiv=refresh><p>never")), true);
    QCOMPARE(recorder->stream(), QStringLiteral("<p>\n<meta http-equiv=\"refresh\">"));
}

void TestHTMLTokenizer::attributeMapTakesFirstOccurrence()
{
    TokenRecorder* recorder = new TokenRecorder;
    // -1 would mean that no p token came by, whereas a p without attributes sets 0.
    int attributes = -1;
    recorder->onToken = [&attributes](const ParserToken* token) {
        if (token->id == DOM::ID_P)
            attributes = token->attributes ? int(token->attributes->length()) : 0;
    };
    HTMLTokenizer tokenizer(recorder);
    tokenizer.begin();
    // CLASS is the same name as class, so there are three occurrences; the first value wins, and
    // the token's map holds one entry, not three.
    tokenizer.write(TokenizerInputString(QStringLiteral("<p class=a class=b CLASS=c>")), true);
    tokenizer.finish();
    QCOMPARE(recorder->stream(), QStringLiteral("<p class=\"a\">"));
    QCOMPARE(attributes, 1);
}

void TestHTMLTokenizer::finishedParsingOnce()
{
    HTMLTokenizer tokenizer(new TokenRecorder);
    QSignalSpy spy(&tokenizer, &Tokenizer::finishedParsing);
    tokenizer.begin();
    tokenizer.write(TokenizerInputString(QStringLiteral("<p>x")), true);
    // write() alone must not send the signal, even with all the markup read, since more could
    // follow. finish() then sends it directly: no event loop runs before the second check.
    QCOMPARE(spy.count(), 0);
    tokenizer.finish();
    QCOMPARE(spy.count(), 1);
}

void TestHTMLTokenizer::writeAfterEndIsIgnored()
{
    TokenRecorder* recorder = new TokenRecorder;
    HTMLTokenizer tokenizer(recorder);
    tokenizer.begin();
    tokenizer.write(TokenizerInputString(QStringLiteral("a")), true);
    tokenizer.finish();
    // The first finish() had nothing left to wait for and ended the parsing, so this markup is
    // dropped. In pausedInputWaits() a write after finish() still counts, because there the pause
    // had held the end back.
    tokenizer.write(TokenizerInputString(QStringLiteral("<b>more")), true);
    tokenizer.finish();
    QCOMPARE(recorder->stream(), QStringLiteral("\"a\""));
}

void TestHTMLTokenizer::documentTokenizerYieldsFragmentDoesNot()
{
    QString page;
    // Each repetition gives a start tag, a text and an end tag, so 3000 of them make the 9000
    // lines checked below.
    for (int i = 0; i < 3000; ++i)
        page += QStringLiteral("<b>x</b>");

    // The first hand-over takes longer than a slice, so the first clock check yields.
    auto slowRecorder = [] {
        TokenRecorder* recorder = new TokenRecorder;
        // The pointer is captured by value, as the local variable is gone once the outer lambda
        // returns. The line is recorded before this call, so the size is 1 only during the first
        // hand-over and the delay happens once.
        recorder->onToken = [recorder](const ParserToken*) {
            if (recorder->lines.size() == 1)
                QThread::msleep(200);
        };
        return recorder;
    };

    TestEnvironment environment;
    TokenRecorder* recorder = slowRecorder();
    HTMLTokenizer tokenizer(recorder, &environment);
    QSignalSpy spy(&tokenizer, &Tokenizer::finishedParsing);
    tokenizer.begin();
    tokenizer.write(TokenizerInputString(page), true);
    // An active timer shows that write() returned with work left; the line count then confirms
    // that it stopped partway.
    QVERIFY(tokenizer.isSliceTimerActive());
    const int linesAtYield = recorder->lines.size();
    QVERIFY(linesAtYield > 1 && linesAtYield < 9000);
    // Calling finish() during a yield must not end the parsing early. QTRY_COMPARE runs the event
    // loop, which the timer needs in order to fire, until the rest is done and the signal has come
    // once.
    tokenizer.finish();
    QCOMPARE(spy.count(), 0);
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(recorder->lines.size(), 9000);

    TokenRecorder* fragmentRecorder = slowRecorder();
    // Without an environment the tokenizer does not yield: despite the same delay, all 9000 lines
    // are there when write() returns. Equal streams then show that yielding changes no token.
    HTMLTokenizer fragment(fragmentRecorder);
    fragment.begin();
    fragment.write(TokenizerInputString(page), true);
    QVERIFY(!fragment.isSliceTimerActive());
    QCOMPARE(fragmentRecorder->lines.size(), 9000);
    QCOMPARE(fragmentRecorder->stream(), recorder->stream());
}

// This main creates a QCoreApplication without a GUI, whose event loop the yielding test relies
// on.
QTEST_GUILESS_MAIN(TestHTMLTokenizer)
#include "tst_html_tokenizer.moc"
