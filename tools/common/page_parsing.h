#ifndef ORVEL_TOOLS_COMMON_PAGE_PARSING_H
#define ORVEL_TOOLS_COMMON_PAGE_PARSING_H

// The road from page bytes to a document tree that the host programs (the dump tool, the parse
// benchmark) drive themselves until the component does it for them.

#include <QByteArray>
#include <QString>

namespace DOM {
class DocumentImpl;
}

namespace orvelTools {

// Decodes a whole page: the transfer's charset when there is one, else the decoder's detection.
QString decodePage(const QByteArray& bytes, const QString& charset);

// Parses text into the document with the HTML tokenizer and tree builder, running the event
// loop while the tokenizer continues in time slices, until it has parsed to the end.
void parseHTMLPage(DOM::DocumentImpl* document, const QString& text);

// Parses text into an XML document, which makes its own tokenizer when it is opened.
void parseXMLPage(DOM::DocumentImpl* document, const QString& text);

} // namespace orvelTools

#endif
