#include "tools/common/page_parsing.h"

#include "core/document_impl.h"
#include "core/tokenizer_input_string.h"
#include "parser/html_tokenizer.h"
#include "parser/orvel_parser.h"
#include "parser/text_decoder.h"

#include <QEventLoop>

#include <functional>

namespace orvelTools {

namespace {

// Feeds the tokenizer and runs the event loop until it reports the end of parsing.
void runUntilParsed(orvel::Tokenizer* tokenizer, const std::function<void()>& feed)
{
    bool finished = false;
    QEventLoop loop;
    QObject::connect(tokenizer, &orvel::Tokenizer::finishedParsing, &loop, [&] {
        finished = true;
        loop.quit();
    });
    feed();
    if (!finished)
        loop.exec();
}

} // namespace

namespace {

QString decodeWith(orvel::TextDecoder& decoder, const QByteArray& bytes)
{
    // Two statements: the decoder may hold the start of the page back until flush.
    QString text = decoder.decode(bytes.constData(), bytes.size());
    text += decoder.flush();
    return text;
}

} // namespace

QString decodePage(const QByteArray& bytes, const QString& charset)
{
    orvel::TextDecoder decoder;
    if (!charset.isEmpty())
        decoder.setEncoding(charset.toLatin1().constData(), orvel::TextDecoder::SourceTransferHeader);
    const QString text = decodeWith(decoder, bytes);
    // A page that declares nothing (no header, mark, declaration or meta tag) but whose bytes are UTF-8 with
    // characters outside ASCII is UTF-8: read in the default encoding its quotes and accents turn into pairs
    // of Latin letters.
    if (decoder.encodingSource() > orvel::TextDecoder::SourceAutoDetected
        || !orvel::TextDecoder::isUtf8WithNonAscii(bytes.constData(), bytes.size()))
        return text;
    orvel::TextDecoder utf8;
    utf8.setEncoding("UTF-8", orvel::TextDecoder::SourceAutoDetected);
    return decodeWith(utf8, bytes);
}

void parseHTMLPage(DOM::DocumentImpl* document, const QString& text)
{
    // As the component does before the first text: the document takes its default modes, and from then
    // on a doctype can change them.
    document->chooseParseMode();
    orvel::HTMLTokenizer tokenizer(new orvel::OrvelParser(static_cast<OrvelView*>(nullptr), document), nullptr);
    runUntilParsed(&tokenizer, [&] {
        tokenizer.begin();
        tokenizer.write(orvel::TokenizerInputString(text), true);
        tokenizer.finish();
    });
}

void parseXMLPage(DOM::DocumentImpl* document, const QString& text)
{
    document->open();
    runUntilParsed(document->tokenizer(), [&] {
        document->write(text);
        document->finishParsing();
    });
}

} // namespace orvelTools
