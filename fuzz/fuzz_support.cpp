#include "fuzz/fuzz_support.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/tokenizer_input_string.h"
#include "html/html_document_impl.h"
#include "parser/html_tokenizer.h"
#include "parser/orvel_parser.h"
#include "parser/text_decoder.h"
#include "settings/orvel_global.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QVector>

#include <functional>

namespace orvelFuzz {

namespace {

// Feeds the tokenizer and runs the event loop until it reports the end of parsing; a page that
// never finishes is cut off after a bounded number of loop turns instead of hanging the run.
void runUntilParsed(orvel::Tokenizer* tokenizer, const std::function<void()>& feed)
{
    bool finished = false;
    QObject::connect(tokenizer, &orvel::Tokenizer::finishedParsing, [&] { finished = true; });
    feed();
    for (int turn = 0; !finished && turn < 10000; ++turn)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void feedInChunks(orvel::Tokenizer* tokenizer, const QString& text, int chunkSize)
{
    tokenizer->begin();
    for (int at = 0; at < text.size(); at += chunkSize)
        tokenizer->write(orvel::TokenizerInputString(text.mid(at, chunkSize)), true);
    tokenizer->finish();
}

} // namespace

void ensureEnvironment(bool widgets)
{
    static bool made = false;
    if (made)
        return;
    made = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "orvel-fuzz";
    static char* argv[] = {name, nullptr};
    // Lives as long as the process.
    if (widgets)
        new QApplication(argc, argv);
    else
        new QGuiApplication(argc, argv);
    OrvelGlobal::ref();
#ifdef ORVEL_SOURCE_DATA_DIR
    if (orvel::CSSStyleSelector::locateDefaultSheet(QStringLiteral("html4.css")).isEmpty())
        orvel::CSSStyleSelector::setDataDirectory(QStringLiteral(ORVEL_SOURCE_DATA_DIR));
#endif
}

QString decodedText(const QByteArray& bytes)
{
    orvel::TextDecoder decoder;
    QString text = decoder.decode(bytes.constData(), bytes.size());
    text += decoder.flush();
    return text;
}

int chunkSizeFrom(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return 1;
    const int first = static_cast<unsigned char>(bytes.at(0));
    return first < 16 ? first + 1 : 1 << 20;
}

DOM::DocumentImpl* parseHTMLDocument(const QString& text, int chunkSize)
{
    auto* document = new DOM::HTMLDocumentImpl(nullptr);
    document->ref();
    document->setHTMLRequested(true);
    document->resetParseModes();
    orvel::HTMLTokenizer tokenizer(new orvel::OrvelParser(static_cast<OrvelView*>(nullptr), document), nullptr);
    runUntilParsed(&tokenizer, [&] { feedInChunks(&tokenizer, text, chunkSize); });
    return document;
}

DOM::DocumentImpl* parseXMLDocument(const QString& text, int chunkSize)
{
    auto* document = new DOM::DocumentImpl(nullptr);
    document->ref();
    document->open();
    orvel::Tokenizer* tokenizer = document->tokenizer();
    if (tokenizer) {
        runUntilParsed(tokenizer, [&] {
            for (int at = 0; at < text.size(); at += chunkSize)
                document->write(text.mid(at, chunkSize));
            document->finishParsing();
        });
    }
    return document;
}

void styleDocument(DOM::DocumentImpl* document)
{
    document->updateStyleSelector();
    orvel::CSSStyleSelector* selector = document->styleSelector();
    if (!selector)
        return;
    // Iterative, so deep documents cannot exhaust the stack here.
    struct Entry {
        DOM::NodeImpl* node;
        orvel::RenderStyle* parentStyle;
    };
    QVector<orvel::RenderStyle*> made;
    QVector<Entry> stack;
    stack.append({document, const_cast<orvel::RenderStyle*>(selector->rootDefaultStyle())});
    while (!stack.isEmpty()) {
        const Entry entry = stack.takeLast();
        for (DOM::NodeImpl* child = entry.node->lastChild(); child; child = child->previousSibling()) {
            if (!child->isElementNode())
                continue;
            orvel::RenderStyle* style
                = selector->computeElementStyle(static_cast<DOM::ElementImpl*>(child), entry.parentStyle);
            if (!style)
                continue;
            style->ref();
            made.append(style);
            stack.append({child, style});
        }
    }
    for (orvel::RenderStyle* style : qAsConst(made))
        style->deref();
}

} // namespace orvelFuzz
