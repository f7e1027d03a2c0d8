#include "parser/processing_instruction_impl.h"

#include "core/document_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/media_list_impl.h"
#include "loader/cached_css_style_sheet.h"
#include "parser/xml_document_environment.h"

#include <QXmlInputSource>
#include <QXmlSimpleReader>

namespace DOM {

ProcessingInstructionImpl::ProcessingInstructionImpl(DocumentImpl* document)
    : NodeImpl(document)
{
    markStyleSheetOwner();
}

ProcessingInstructionImpl::ProcessingInstructionImpl(
    DocumentImpl* document, const DOMString& target, const DOMString& data)
    : NodeImpl(document)
    , m_target(target)
    , m_data(data)
{
    markStyleSheetOwner();
}

ProcessingInstructionImpl::~ProcessingInstructionImpl()
{
    // A sheet still loading when the node goes must not keep the document waiting for ever.
    dropRequest();
    releaseSheet();
}

NodeImpl* ProcessingInstructionImpl::cloneNode(bool)
{
    NodeImpl* clone = new ProcessingInstructionImpl(document(), m_target, m_data);
    clone->ref();
    return clone;
}

void ProcessingInstructionImpl::setData(const DOMString& data, int& exceptionCode)
{
    if (isReadOnly()) {
        exceptionCode = 7;
        return;
    }
    m_data = data;
}

StyleSheetImpl* ProcessingInstructionImpl::sheet() const
{
    return m_sheet;
}

DOMString ProcessingInstructionImpl::toMarkup() const
{
    return DOMString(QStringLiteral("<?") + m_target.string() + QLatin1Char(' ') + m_data.string() + QLatin1Char('>'));
}

// Does nothing when no request is open, so delivery, failure and destruction can all end here.
void ProcessingInstructionImpl::dropRequest()
{
    if (m_cachedSheet) {
        m_cachedSheet->removeClient(this);
        m_cachedSheet = nullptr;
    }
    if (m_countedPending) {
        // Cleared before the document is told, so a call back into this node cannot release the
        // same count twice.
        m_countedPending = false;
        if (document())
            orvel::XMLDocumentEnvironment::instance()->styleSheetLoaded(document());
    }
}

void ProcessingInstructionImpl::releaseSheet()
{
    if (m_sheet) {
        m_sheet->deref();
        m_sheet = nullptr;
    }
}

void ProcessingInstructionImpl::checkStyleSheet()
{
    if (m_target.isNull() || m_target.string() != QLatin1String("xml-stylesheet"))
        return;
    bool ok = false;
    const QXmlAttributes attributes = XMLAttributeReader(m_data.string()).readAttrs(ok);
    if (!ok)
        return;
    // A missing type is taken as CSS. Another one, such as text/xsl, ends here before title, media
    // or any request is touched.
    const QString type = attributes.value(QStringLiteral("type"));
    if (!type.isEmpty() && type != QLatin1String("text/css"))
        return;
    const QString href = attributes.value(QStringLiteral("href"));
    // These are stored before the request because setStyleSheet reads m_title and m_media,
    // possibly while addClient is still running.
    m_alternate = attributes.value(QStringLiteral("alternate")) == QLatin1String("yes");
    m_title = DOMString(attributes.value(QStringLiteral("title")));
    m_media = DOMString(attributes.value(QStringLiteral("media")));
    if (href.length() < 2)
        return;
    // "#s1" leaves "s1" as the local reference and asks the loader for nothing.
    if (href.startsWith(QLatin1Char('#'))) {
        m_localHref = DOMString(href.mid(1));
        return;
    }
    dropRequest();
    DocumentImpl* doc = document();
    if (!doc)
        return;
    const orvel::XMLDocumentEnvironment* environment = orvel::XMLDocumentEnvironment::instance();
    orvel::CachedCSSStyleSheet* cached
        = environment->requestStyleSheet(doc, doc->completeURL(href), QString(), "text/css");
    if (!cached)
        return;
    // Count, flag and pointer must be in place before addClient: a delivery from inside it runs
    // dropRequest, which would otherwise find nothing to release and leave the document waiting.
    environment->addPendingSheet(doc);
    m_countedPending = true;
    m_cachedSheet = cached;
    // May deliver at once.
    cached->addClient(this);
}

void ProcessingInstructionImpl::setStyleSheet(
    const DOMString& url, const DOMString& sheet, const DOMString& charset, const DOMString& mimetype)
{
    releaseSheet();
    m_sheet = new CSSStyleSheetImpl(document(), url);
    m_sheet->ref();
    m_sheet->setStrictParsing(false);
    m_sheet->setCharset(charset);
    m_sheet->setTitle(m_title);
    m_sheet->setMedia(new MediaListImpl(m_sheet, m_media, false));
    m_sheet->parseString(orvel::isCSSMimeType(mimetype) ? sheet : DOMString(""), true);
    // Comes last, so that the document hears of the load when m_sheet is already parsed.
    dropRequest();
}

void ProcessingInstructionImpl::error(int, const QString&)
{
    // A failed load releases its count as a delivered one does, without a sheet.
    dropRequest();
}

void ProcessingInstructionImpl::setStyleSheet(CSSStyleSheetImpl* sheet)
{
    // Referenced before the old sheet is released, since both may be the same object.
    if (sheet)
        sheet->ref();
    releaseSheet();
    m_sheet = sheet;
    if (m_sheet)
        m_sheet->setTitle(m_title);
}

XMLAttributeReader::XMLAttributeReader(const QString& text)
    : m_text(text)
{
}

QXmlAttributes XMLAttributeReader::readAttrs(bool& ok)
{
    QXmlInputSource source;
    // The text becomes the attribute list of a made-up element, so type="text/css" is parsed as
    // <attrs type="text/css" />. Malformed text makes parse fail and ok false.
    source.setData(QStringLiteral("<?xml version=\"1.0\"?><attrs ") + m_text + QStringLiteral(" />"));
    QXmlSimpleReader reader;
    reader.setContentHandler(this);
    ok = reader.parse(source);
    return m_attributes;
}

bool XMLAttributeReader::startElement(
    const QString&, const QString& localName, const QString&, const QXmlAttributes& attributes)
{
    if (localName != QLatin1String("attrs"))
        return false;
    m_attributes = attributes;
    return true;
}

} // namespace DOM
