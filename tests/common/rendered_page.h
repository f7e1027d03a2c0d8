#pragma once

// Loads markup into an HTML document the way the component does: attached to its view before it
// is opened, parsed through its own tokenizer (which may go on in time slices), then closed and
// rendered.

#include "html/html_document_impl.h"
#include "parser/tokenizer.h"
#include "style/css_style_selector.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>

inline void loadRenderedPage(DOM::HTMLDocumentImpl* document, const QString& markup)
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
    QElapsedTimer timer;
    timer.start();
    while (!finished && timer.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    document->close();
    document->updateRendering();
}
