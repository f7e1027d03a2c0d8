#pragma once

// Loads markup into a document as the component shows a page: attached to its view before it is
// opened, parsed to the end (the tokenizer may go on in time slices), closed and styled.

#include "core/element_impl.h"
#include "html/html_document_impl.h"
#include "parser/tokenizer.h"
#include "style/css_style_selector.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>

// The first element of the document whose id attribute is id, or null.
inline DOM::ElementImpl* elementById(const DOM::DocumentImpl* document, const QString& id)
{
    for (DOM::NodeImpl* node = document->firstChild(); node; node = node->traverseNextNode()) {
        if (!node->isElementNode())
            continue;
        auto* element = static_cast<DOM::ElementImpl*>(node);
        if (element->getAttribute(DOM::DOMString("id")).string() == id)
            return element;
    }
    return nullptr;
}

inline void showPage(DOM::HTMLDocumentImpl* document, const QString& markup)
{
    orvel::CSSStyleSelector::setDataDirectory(qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/data"));
    document->setHTMLRequested(true);
    document->attach();
    document->open();
    document->resetParseModes();
    bool finished = false;
    QObject::connect(document->tokenizer(), &orvel::Tokenizer::finishedParsing, [&finished] { finished = true; });
    document->write(markup);
    document->finishParsing();
    // The wait ends as soon as parsing does; the limit only stops a hung tokenizer. Large pages
    // under the sanitizers on a loaded machine take several seconds.
    QElapsedTimer timer;
    timer.start();
    while (!finished && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    document->close();
    document->updateRendering();
}
