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

QString decodePage(const QByteArray& bytes, const QString& charset)
{
    // The decoder itself reads an undeclared page whose bytes are UTF-8 as UTF-8.
    orvel::TextDecoder decoder;
    if (!charset.isEmpty())
        decoder.setEncoding(charset.toLatin1().constData(), orvel::TextDecoder::SourceTransferHeader);
    // Two statements: the decoder may hold the start of the page back until flush.
    QString text = decoder.decode(bytes.constData(), bytes.size());
    text += decoder.flush();
    return text;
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
