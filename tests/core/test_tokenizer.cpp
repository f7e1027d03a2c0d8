/*
 * Turns a small tag notation into DOM nodes as text is written, so document tests run without a
 * real parser. The installed maker builds one tokenizer per call, and the newest is reachable
 * through a static pointer. The insertion point persists between writes, so later input continues
 * inside the element left open.
 */
#include "test_tokenizer.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/node_ref.h"

TestTokenizer* TestTokenizer::current = nullptr;
QStringList* TestTokenizer::deletions = nullptr;

TestTokenizer::TestTokenizer(DOM::DocumentImpl* document)
    : m_document(document)
    , m_current(document)
{
    current = this;
}

TestTokenizer::~TestTokenizer()
{
    // A newer tokenizer may have replaced this one, and its pointer must survive.
    if (current == this)
        current = nullptr;
    if (deletions)
        *deletions << QStringLiteral("tokenizer deleted");
}

void TestTokenizer::write(const orvel::TokenizerInputString& input, bool appendData)
{
    const QString text = input.toString();
    log << QStringLiteral("write:") + text + (appendData ? QStringLiteral(" (append)") : QString());
    int i = 0;
    while (i < text.size()) {
        // For "<p>hi</p>", close is 2 and i becomes 3; the text "hi" then moves i to 5, where the
        // end tag starts.
        if (text.at(i) == QLatin1Char('<')) {
            const int close = text.indexOf(QLatin1Char('>'), i);
            if (close < 0)
                break;
            const QString tag = text.mid(i + 1, close - i - 1);
            i = close + 1;
            // The end tag's name is not compared: any end tag moves up one level, stopping at the
            // document.
            if (tag.startsWith(QLatin1Char('/'))) {
                if (m_current != m_document && m_current->parentNode())
                    m_current = m_current->parentNode();
                continue;
            }
            DOM::ElementImpl* element = m_document->createElement(DOM::DOMString(tag));
            const DOM::NodeRef keep(element); // frees a refused element
            int code = 0;
            m_current->appendChild(element, code);
            // After a refused insertion, the following content still goes to the old parent.
            if (!code)
                m_current = element;
            continue;
        }
        const int next = text.indexOf(QLatin1Char('<'), i);
        const QString data = text.mid(i, next < 0 ? -1 : next - i);
        i = next < 0 ? text.size() : next;
        const DOM::NodeRef text(new DOM::TextImpl(m_document, DOM::DOMString(data)));
        int code = 0;
        m_current->appendChild(text, code);
    }
}

void TestTokenizer::finish()
{
    log << QStringLiteral("finish");
    emit finishedParsing();
}

static DOM::DocumentImpl::TokenizerMaker s_previous = nullptr;

// Pair each call with uninstall(); a second install() in a row would overwrite the saved maker.
void TestTokenizer::install()
{
    s_previous = DOM::DocumentImpl::setTokenizerMaker(
        [](DOM::DocumentImpl* document, OrvelView*) -> orvel::Tokenizer* { return new TestTokenizer(document); });
}

void TestTokenizer::uninstall()
{
    DOM::DocumentImpl::setTokenizerMaker(s_previous);
}
