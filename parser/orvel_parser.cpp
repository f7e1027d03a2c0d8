#include "parser/orvel_parser.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/document_type_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/nesting_limits.h"
#include "css/css_names.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_generic_form_element_impl.h"
#include "html/html_document_impl.h"
#include "html/html_element_factory.h"
#include "html/html_element_impl.h"
#include "html/html_generic_element_impl.h"
#include "html/html_image_element_impl.h"
#include "html/html_script_element_impl.h"
#include "html/html_table_element_impl.h"
#include "parser/doctypes.h"
#include "parser/parser_token.h"
#include "part/orvel_part.h"
#include "platform/zi18n/zi18n.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "view/orvel_view.h"

#include <QChar>
#include <QHash>

#include <bitset>

using namespace DOM;

namespace orvel {

namespace {

constexpr quint32 EndTagOffset = 0x4000;

// Placement outcomes of the recovery steps.
enum Placement { Dropped, Placed, Retry };

// A misbehaving token stream must never keep the tree builder going round in circles: every repair step below
// either closes a block or creates an implicit one, and both are bounded; this is the backstop.
constexpr int MaxPlacementRounds = 256;

bool isHeading(quint32 id)
{
    return id >= ID_H1 && id <= ID_H6;
}

bool isListTag(quint32 id)
{
    return id == ID_UL || id == ID_OL || id == ID_DIR || id == ID_MENU;
}

bool isTableContext(quint32 id)
{
    switch (id) {
    case ID_TABLE:
    case ID_TBODY:
    case ID_TD:
    case ID_TFOOT:
    case ID_TH:
    case ID_THEAD:
    case ID_TR:
        return true;
    default:
        return false;
    }
}

bool isTableSection(quint32 id)
{
    return id == ID_THEAD || id == ID_TBODY || id == ID_TFOOT;
}

bool isRowPart(quint32 id)
{
    return isTableSection(id) || id == ID_TD || id == ID_TH || id == ID_TR;
}

quint32 tagIdOf(const NodeImpl* node)
{
    if (!node)
        return 0;
    // Nearly every node asked about is an element: it is told in two virtual calls, not four.
    if (node->isElementNode())
        return node->id() & 0xFFFF;
    if (node->isTextNode())
        return ID_TEXT;
    return node->nodeType() == NodeImpl::COMMENT_NODE ? ID_COMMENT : 0;
}

// The tree builder's inline test. A renderer's display is never asked: renderers exist only under a view,
// may not exist yet when a node is placed, and change with the style, while a document parses to one tree
// whatever is attached to it. The tag decides, as it does for a node without a renderer.
bool isInlineForParsing(const NodeImpl* node)
{
    if (!node->isElementNode())
        return true;
    return node->isHTMLElement() && isInlineLevelTag(node->id());
}

// White space as the body-content test sees it: everything up to U+0020 and the bidirectional white space class.
bool isOnlyWhiteSpace(const DOMStringImpl* text)
{
    if (!text)
        return true;
    const QChar* units = text->unicode();
    for (unsigned i = 0; i < text->length(); ++i) {
        const QChar c = units[i];
        // No character from U+0021 to U+007F is bidirectional white space.
        if (c.unicode() > 0x20 && (c.unicode() < 0x80 || c.direction() != QChar::DirWS))
            return false;
    }
    return true;
}

ElementImpl* newElement(DocumentImpl* document, quint32 id)
{
    // One class per tag, from the document's element factory; tags without a class of their own get the
    // generic element. Referenced for the caller, which releases it once the tree holds it (or to destroy it).
    ElementImpl* element = nullptr;
    if (id == ID_SCRIPT) {
        // The tokenizer runs the scripts the parser makes; the element itself must never run them.
        auto* script = new HTMLScriptElementImpl(document);
        script->setParserMade();
        element = script;
    } else {
        element = createParserHTMLElement(document, quint16(id));
    }
    element->ref();
    return element;
}

// The row group the parser supplies for rows written straight into a table, marked as made by the
// engine: the compatibility-mode child selectors look through it.
ElementImpl* newImplicitBody(DocumentImpl* document)
{
    ElementImpl* section = new HTMLTableSectionElementImpl(document, ID_TBODY, true);
    section->ref();
    return section;
}

HTMLFormElementImpl* asForm(NodeImpl* node)
{
    return tagIdOf(node) == ID_FORM && node->isHTMLElement() ? dynamic_cast<HTMLFormElementImpl*>(node) : nullptr;
}

// A control parsed inside a form, or after a form that is still open, joins it at once. Labels are left to
// find their form by the tree, as they do when made by scripts.
void joinParsedForm(ElementImpl* element, HTMLFormElementImpl* form)
{
    if (form && element->isGenericFormElement() && tagIdOf(element) != ID_LABEL)
        static_cast<HTMLGenericFormElementImpl*>(element)->joinForm(form);
}

NodeImpl* referenced(NodeImpl* node)
{
    node->ref();
    return node;
}

// Copies the attributes of a second html or body tag onto the element the document already has, each under
// its full name: dropping the prefix would turn xml:lang into lang, or a harmless x:onload into an event
// handler. Attributes the element has are replaced only when asked. Returns whether any was copied.
bool mergeAttributes(ElementImpl* existing, ElementImpl* from, bool replace)
{
    NamedAttrMapImpl* attributes = from->attributes(true);
    bool copied = false;
    for (unsigned i = 0; attributes && i < attributes->length(); ++i) {
        const AttributeEntry& entry = attributes->entryAt(i);
        if (!replace && !existing->getAttribute(entry.id(), entry.prefixId()).isNull())
            continue;
        int code = 0;
        existing->setAttribute(entry.id(), entry.prefixId(), false, DOMString(entry.value()), code);
        copied = true;
    }
    return copied;
}

DOMString tokenAttribute(const ParserToken* token, quint16 localNameId)
{
    return token->attributes ? DOMString(token->attributes->getValue(makeCombinedId(emptyNamespace, localNameId)))
                             : DOMString();
}

// SVG names are partly mixed case (linearGradient, clipPath, foreignObject), while the tokenizer folds every
// tag name it reads: the written case is taken back from the SVG names themselves.
class MixedCaseNames {
public:
    MixedCaseNames(quint16 first, quint16 last)
    {
        NameIdTable* names = nameTable(NameTableKind::LocalName);
        for (quint32 id = first; id <= last; ++id) {
            const QString name = names->nameOf(quint16(id)).string();
            const QString folded = name.toLower();
            if (name == folded)
                continue;
            m_byFoldedName.insert(folded, quint16(id));
            m_candidates.set(candidateIndex(folded.unicode(), unsigned(folded.size())));
        }
    }

    // The id of the mixed-case name whose folded form this is, or 0.
    quint16 idOf(const DOMStringImpl* folded) const
    {
        if (!folded)
            return 0;
        // Asked for every end tag of a page served as XHTML, nearly always with an HTML name: a name whose
        // length and first unit no mixed-case name shares is answered without a string made for the lookup.
        if (!m_candidates.test(candidateIndex(folded->unicode(), folded->length())))
            return 0;
        return m_byFoldedName.value(QString(folded->unicode(), int(folded->length())), 0);
    }

private:
    static constexpr unsigned lengthSlots = 32;
    static constexpr unsigned unitSlots = 128;

    // Longer names share the last length slot and units beyond ASCII the last unit slot.
    static unsigned candidateIndex(const QChar* units, unsigned length)
    {
        const unsigned lengthSlot = length < lengthSlots ? length : lengthSlots - 1;
        const unsigned unit = length ? units[0].unicode() : 0;
        return lengthSlot * unitSlots + (unit < unitSlots ? unit : unitSlots - 1);
    }

    QHash<QString, quint16> m_byFoldedName;
    std::bitset<lengthSlots * unitSlots> m_candidates;
};

// The id of the SVG element name that a folded tag name stands for; the folded id itself for every other name.
quint16 svgElementId(quint16 tokenId)
{
    static const MixedCaseNames mixedCase(SVG_ALTGLYPH, SVG_VKERN);
    const quint16 id = mixedCase.idOf(nameTable(NameTableKind::LocalName)->nameImplOf(tokenId));
    return id ? id : tokenId;
}

// The same for the attributes of an SVG element (viewBox, preserveAspectRatio, gradientUnits): a new map
// holding the attributes under their SVG names, or null when no name needed it. The caller takes it.
NamedAttrMapImpl* withSVGAttributeNames(const NamedAttrMapImpl* folded)
{
    static const MixedCaseNames mixedCase(SVGATTR_ACCENT_HEIGHT, SVGATTR_ZOOMANDPAN);
    NameIdTable* names = nameTable(NameTableKind::LocalName);
    auto svgId = [&](const AttributeEntry& entry) -> quint16 {
        if (entry.prefixId() != emptyPrefix || namespacePart(entry.id()) != emptyNamespace)
            return 0;
        return mixedCase.idOf(names->nameImplOf(localNamePart(entry.id())));
    };
    bool renamed = false;
    for (unsigned i = 0; i < folded->length() && !renamed; ++i)
        renamed = svgId(folded->entryAt(i)) != 0;
    if (!renamed)
        return nullptr;
    auto* attributes = new NamedAttrMapImpl(nullptr);
    attributes->ref();
    for (unsigned i = 0; i < folded->length(); ++i) {
        const AttributeEntry& entry = folded->entryAt(i);
        const quint16 id = svgId(entry);
        const quint32 combined = id ? makeCombinedId(emptyNamespace, id) : entry.id();
        // The first of two names that differ only in case wins, as it does for any repeated name.
        if (!attributes->getValue(combined, entry.prefixId()))
            attributes->setValue(combined, entry.value(), entry.prefixId());
    }
    return attributes;
}

} // namespace

bool isFormattingTag(quint32 tagId)
{
    switch (tagId) {
    case ID_A:
    case ID_B:
    case ID_BIG:
    case ID_CODE:
    case ID_DEL:
    case ID_DFN:
    case ID_EM:
    case ID_FONT:
    case ID_I:
    case ID_INS:
    case ID_KBD:
    case ID_NOBR:
    case ID_S:
    case ID_SAMP:
    case ID_SMALL:
    case ID_STRIKE:
    case ID_STRONG:
    case ID_TT:
    case ID_U:
    case ID_VAR:
        return true;
    default:
        return false;
    }
}

bool isFormattingSensitiveTag(quint32 tagId)
{
    switch (tagId) {
    case ID_ADDRESS:
    case ID_BLOCKQUOTE:
    case ID_CENTER:
    case ID_DD:
    case ID_DIV:
    case ID_DL:
    case ID_DT:
    case ID_H1:
    case ID_H2:
    case ID_H3:
    case ID_H4:
    case ID_H5:
    case ID_H6:
    case ID_LI:
    case ID_LISTING:
    case ID_OL:
    case ID_P:
    case ID_PRE:
    case ID_UL:
        return true;
    default:
        return isFormattingTag(tagId);
    }
}

OrvelParser::OrvelParser(OrvelView* view, DocumentImpl* document)
    : m_view(view)
    , m_document(document)
    , m_current(document)
    , m_forbiddenTags(new unsigned short[ForbiddenTagCounterCount]())
{
    m_current->ref();
    if (const auto* html = dynamic_cast<const HTMLDocumentImpl*>(document))
        m_servedAsXHTML = !html->htmlRequested();
}

OrvelParser::OrvelParser(NodeImpl* node, DocumentImpl* document)
    : m_document(document)
    , m_current(node)
    , m_forbiddenTags(new unsigned short[ForbiddenTagCounterCount]())
    , m_fragmentRoot(node)
    , m_inBody(true)
{
    m_current->ref();
    m_fragmentRoot->ref();
}

OrvelParser::~OrvelParser()
{
    while (m_blockStack)
        closeTopBlock();
    while (BlockStackEntry* spare = m_spareEntries) {
        m_spareEntries = spare->next;
        delete spare;
    }
    m_current->deref();
    delete[] m_forbiddenTags;
    if (m_pendingIsindex)
        m_pendingIsindex->deref();
    if (m_head)
        m_head->deref();
    setForm(nullptr);
    setMap(nullptr);
    if (m_fragmentRoot)
        m_fragmentRoot->deref();
}

bool OrvelParser::strict() const
{
    return m_document->parseMode() == 3;
}

NodeImpl* OrvelParser::currentScriptElement() const
{
    return currentId() == ID_SCRIPT ? m_current : nullptr;
}

DOM::NameBudget* OrvelParser::nameBudget() const
{
    return m_document ? &m_document->nameBudget() : nullptr;
}

bool OrvelParser::acceptsScriptType(NodeImpl* scriptElement) const
{
    auto* script = dynamic_cast<HTMLScriptElementImpl*>(scriptElement);
    return script && script->acceptsScriptType();
}

quint32 OrvelParser::currentId() const
{
    return tagIdOf(m_current);
}

void OrvelParser::setForm(ElementImpl* form)
{
    // Referenced: a script may take the open form out of the tree while controls still join it.
    if (form)
        form->ref();
    if (m_form)
        m_form->deref();
    m_form = form;
}

void OrvelParser::setMap(ElementImpl* map)
{
    // Referenced for the same reason as the form: the areas that follow are added to it.
    if (map)
        map->ref();
    if (m_map)
        m_map->deref();
    m_map = map;
}

void OrvelParser::setCurrent(NodeImpl* node)
{
    node->ref();
    NodeImpl* old = m_current;
    m_current = node;
    old->deref();
}

// ---------------------------------------------------------------------------------------------------------------
// Tokens

void OrvelParser::handleToken(ParserToken* token)
{
    if (token->id > 0x8000)
        return;

    if (m_skipUntil) {
        if (token->id != m_skipUntil)
            return;
        m_skipUntil = 0;
        if (currentId() != quint32(token->id) - EndTagOffset)
            return;
    }

    if (token->id == EndTagOffset + ID_BR && m_document->parseMode() == 1)
        token->id = ID_BR;
    if (token->id >= EndTagOffset) {
        // The end tag of a mixed-case SVG name must find the element its start tag made.
        if (m_servedAsXHTML)
            token->id = EndTagOffset + svgElementId(token->id - EndTagOffset);
        handleEndTag(token);
        return;
    }

    const quint32 id = token->id;
    if (id != ID_TEXT && id != ID_COMMENT && startsSVGElement(token)) {
        handleSVGStartTag(token);
        return;
    }
    // Once set the flag stays: the text of every later token needs no look.
    if (id == ID_TEXT && token->text && m_inBody && !m_haveContent) {
        const quint32 cur = currentId();
        if (cur != ID_STYLE && cur != ID_TITLE && cur != ID_SCRIPT && !isOnlyWhiteSpace(token->text))
            m_haveContent = true;
    }

    NodeImpl* node = createElementForToken(token);
    if (!node)
        return;
    // The node comes referenced: attribute handlers may take and drop references of their own. Once placed,
    // the tree owns it; otherwise the release below destroys it.

    if (node->isElementNode() && id != ID_ISINDEX && token->attributes)
        static_cast<ElementImpl*>(node)->setAttributeMap(token->attributes);

    // A tag that may not appear inside an open block ends that block and everything inside it.
    while (m_blockStack && id < ForbiddenTagCounterCount && m_forbiddenTags[id] != 0)
        closeTopBlock();

    if (id == ID_SELECT || id == ID_OPTION)
        token->selfClosing = false;
    bool flat = token->selfClosing;
    if (tagPriorityOf(id) == 0) {
        token->selfClosing = true;
        flat = true;
    }

    if (!placeNode(node, flat)) {
        if (node == m_map)
            setMap(nullptr);
        if (node == m_form)
            setForm(nullptr);
    }
    node->deref();
    if (m_enterBodyOncePlaced) {
        m_enterBodyOncePlaced = false;
        enterBody();
    }
}

// SVG written inline in a page served as XHTML. The tags know no namespace, so the namespace is read as the
// XML reader reads it: an element declaring the SVG namespace as its default, and every element inside one
// that declares no namespace of its own, is an SVG element. Pages served as HTML, and markup parsed into
// fragments, keep the HTML reading of every tag.
bool OrvelParser::startsSVGElement(const ParserToken* token) const
{
    if (!m_servedAsXHTML || m_document->htmlMode() != 2)
        return false;
    const DOMString declared = tokenAttribute(token, ATTR_XMLNS);
    if (!declared.isNull())
        return declared == SVG_NAMESPACE;
    return m_current->isElementNode() && namespacePart(m_current->id()) == svgNamespace;
}

// An SVG element goes where it is written. None of the HTML tags' rules apply to it, even where it shares a
// tag's name (a, title, script, style): it closes no open element, goes to no head and joins no form.
void OrvelParser::handleSVGStartTag(ParserToken* token)
{
    const DOMString name = nameTable(NameTableKind::LocalName)->nameOf(svgElementId(token->id));
    if (name.isEmpty())
        return;
    ElementImpl* element = m_document->createElementNS(DOMString(SVG_NAMESPACE), name, nullptr);
    if (!element)
        return;
    element->ref();
    if (token->attributes) {
        if (NamedAttrMapImpl* renamed = withSVGAttributeNames(token->attributes)) {
            element->setAttributeMap(renamed);
            renamed->deref();
        } else {
            element->setAttributeMap(token->attributes);
        }
    }
    placeNode(element, token->selfClosing);
    element->deref();
}

void OrvelParser::endOfData()
{
    // An isindex before the body waits for the body to open. When the page ends first, the isindex was all
    // it held: the page gets its body for it, as it would for content after it.
    if (!m_pendingIsindex || m_inBody)
        return;
    NodeImpl* block = m_pendingIsindex;
    m_pendingIsindex = nullptr;
    placeNode(block, true);
    block->deref();
}

void OrvelParser::handleEndTag(ParserToken* token)
{
    const quint32 id = quint32(token->id) - EndTagOffset;
    switch (id) {
    case ID_BODY:
    case ID_HTML:
        return;
    case ID_FORM:
        // Closed by its own end tag: the form's block gives its bottom margin again.
        if (HTMLFormElementImpl* form = asForm(m_form))
            form->setMalformed(false);
        setForm(nullptr);
        closeEndTagWithinScope(id, false);
        return;
    case ID_ADDRESS:
    case ID_APPLET:
    case ID_BLOCKQUOTE:
    case ID_BUTTON:
    case ID_CENTER:
    case ID_DD:
    case ID_DIR:
    case ID_DIV:
    case ID_DL:
    case ID_DT:
    case ID_FIELDSET:
    case ID_HEAD:
    case ID_LI:
    case ID_LISTING:
    case ID_MARQUEE:
    case ID_MENU:
    case ID_OBJECT:
    case ID_OL:
    case ID_PRE:
    case ID_UL:
        closeEndTagWithinScope(id, false);
        return;
    case ID_H1:
    case ID_H2:
    case ID_H3:
    case ID_H4:
    case ID_H5:
    case ID_H6:
        closeEndTagWithinScope(id, true);
        return;
    case ID_P:
        if (!closeEndTagWithinScope(id, false)) {
            // A stray </p> still leaves an (empty) paragraph, as authors of old pages expect.
            ParserToken open;
            open.id = ID_P;
            handleToken(&open);
            closeBlock(ID_P);
        }
        return;
    case ID_MAP:
        setMap(nullptr);
        generalClose(id);
        return;
    case ID_SELECT:
        m_inSelect = false;
        generalClose(id);
        return;
    case ID_TITLE:
        if (m_current->firstChild())
            m_haveTitle = true;
        generalClose(id);
        return;
    default:
        generalClose(id);
        return;
    }
}

bool OrvelParser::closeEndTagWithinScope(quint32 id, bool anyHeading)
{
    for (BlockStackEntry* entry = m_blockStack; entry; entry = entry->next) {
        if (entry->id == id || (anyHeading && isHeading(entry->id))) {
            generalClose(id);
            return true;
        }
        if (isScopingTag(entry->id))
            return false;
    }
    return false;
}

void OrvelParser::generalClose(quint32 id)
{
    const int priority = tagPriorityOf(id);
    while (m_blockStack && m_blockStack->id != id && endTagRuleOf(m_blockStack->id) == EndTagOptional
        && m_blockStack->level <= priority)
        closeTopBlock();
    closeBlock(id);
}

// ---------------------------------------------------------------------------------------------------------------
// Element creation

bool OrvelParser::isAdFiltered(ParserToken* token) const
{
    if (!token->attributes)
        return false;
    OrvelSettings* settings = OrvelGlobal::defaultHTMLSettings();
    if (!settings || !settings->isAdFilterEnabled() || !settings->isHideAdsEnabled())
        return false;
    const QString src = tokenAttribute(token, ATTR_SRC).string().trimmed();
    return settings->isAdFiltered(m_document->completeURL(src));
}

NodeImpl* OrvelParser::createElementForToken(ParserToken* token)
{
    const quint32 id = token->id;
    switch (id) {
    case 0:
        return nullptr;
    case ID_TEXT:
        return referenced(new TextImpl(m_document, token->text));
    case ID_COMMENT:
        return referenced(new CommentImpl(m_document, token->text));
    case ID_A:
        closeBlock(ID_A);
        break;
    case ID_BODY: {
        if (m_haveFrameSet)
            return nullptr;
        closeBlock(ID_HEAD);
        ElementImpl* body = newElement(m_document, id);
        m_haveBody = true;
        if (!m_inBody)
            enterBodyOncePlaced();
        return body;
    }
    case ID_SELECT:
        m_inSelect = true;
        break;
    case ID_DD:
        closeOptionalBlock(ID_DT);
        closeOptionalBlock(ID_DD);
        break;
    case ID_DT:
        closeOptionalBlock(ID_DD);
        closeOptionalBlock(ID_DT);
        break;
    case ID_FORM: {
        // Nested forms are dropped.
        if (m_form)
            return nullptr;
        ElementImpl* form = newElement(m_document, id);
        // Malformed until its own end tag comes: one the parser has to close for itself is not.
        if (HTMLFormElementImpl* formElement = asForm(form))
            formElement->setMalformed(true);
        setForm(form);
        return form;
    }
    case ID_FRAMESET:
        return createFrameSet(token);
    case ID_HEAD: {
        const bool atTop = m_current == m_document || m_current == m_fragmentRoot || currentId() == ID_HTML;
        if (m_head || !atTop)
            return nullptr;
        m_head = newElement(m_document, id);
        m_head->ref();
        return m_head;
    }
    case ID_IMAGE:
    case ID_IMG: {
        if (isAdFiltered(token))
            return nullptr;
        // An image parsed inside a form, or after one still open, is in that form's image list for good.
        ElementImpl* image = new HTMLImageElementImpl(m_document, asForm(m_form));
        image->ref();
        return image;
    }
    case ID_INPUT:
        if (tokenAttribute(token, ATTR_TYPE).string().compare(QLatin1String("image"), Qt::CaseInsensitive) == 0
            && isAdFiltered(token))
            return nullptr;
        closeOpenSelect();
        break;
    case ID_KEYGEN:
    case ID_TEXTAREA:
        closeOpenSelect();
        break;
    case ID_ISINDEX: {
        NodeImpl* block = buildIsindexBlock(token);
        if (m_inBody)
            return block;
        if (m_pendingIsindex)
            m_pendingIsindex->deref();
        m_pendingIsindex = block; // owns the creation reference
        return nullptr;
    }
    case ID_LI:
        closeOptionalBlock(ID_LI);
        break;
    case ID_MAP: {
        ElementImpl* map = newElement(m_document, id);
        setMap(map);
        return map;
    }
    case ID_NOBR:
    case ID_WBR:
        closeOptionalBlock(id);
        break;
    case ID_NOEMBED:
    case ID_NOFRAMES:
        if (token->selfClosing)
            return nullptr;
        m_skipUntil = id + EndTagOffset;
        break;
    case ID_NOSCRIPT:
        if (token->selfClosing)
            return nullptr;
        // With scripts running the script does the noscript's job, so its content is dropped.
        if (m_view && m_view->part() && m_view->part()->jScriptEnabled())
            m_skipUntil = id + EndTagOffset;
        break;
    case ID_NOLAYER:
        return nullptr;
    case ID_OPTION:
        closeOptionalBlock(ID_OPTION);
        break;
    case ID_TBODY:
    case ID_TFOOT:
    case ID_THEAD:
        closeBlock(ID_THEAD);
        closeBlock(ID_TBODY);
        closeBlock(ID_TFOOT);
        break;
    case ID_TD:
    case ID_TH:
        closeBlock(ID_TH);
        closeBlock(ID_TD);
        break;
    case ID_TITLE:
        if (m_haveTitle) {
            // A second title in the head is skipped with its text; in the body its text is shown where it
            // stands, as the page would otherwise lose it.
            if (!m_inBody)
                m_skipUntil = ID_TITLE + EndTagOffset;
            return nullptr;
        }
        break;
    case ID_TR:
        closeBlock(ID_TR);
        break;
    default:
        break;
    }
    ElementImpl* element = newElement(m_document, id);
    joinParsedForm(element, asForm(m_form));
    return element;
}

void OrvelParser::closeOpenSelect()
{
    // No select takes a control: one left open (its end tag forgotten, as often before a submit button) ends
    // here, so that the control joins the form instead of being dropped, and the text after it stays out of
    // the last option.
    if (!m_inSelect)
        return;
    m_inSelect = false;
    closeBlock(ID_SELECT);
}

ElementImpl* OrvelParser::createFrameSet(ParserToken* token)
{
    Q_UNUSED(token);
    closeBlock(ID_HEAD);
    if (m_inBody && !m_haveFrameSet && !m_haveContent && !m_haveBody) {
        // The body was only opened implicitly and holds nothing: the frameset takes its place.
        closeBlock(ID_BODY);
        if (NodeImpl* body = m_document->body()) {
            if (body->isHTMLElement())
                static_cast<HTMLElementImpl*>(body)->addCSSProperty(CSS_PROP_DISPLAY, CSS_VAL_NONE);
        }
        m_inBody = false;
    }
    if ((m_haveBody || m_haveContent || m_haveFrameSet) && currentId() == ID_HTML)
        return nullptr;
    ElementImpl* frameset = newElement(m_document, ID_FRAMESET);
    m_haveFrameSet = true;
    if (!m_inBody)
        enterBodyOncePlaced();
    return frameset;
}

NodeImpl* OrvelParser::buildIsindexBlock(ParserToken* token)
{
    HTMLFormElementImpl* owner = asForm(m_form);
    ElementImpl* container = nullptr;
    if (m_form) {
        container = newElement(m_document, ID_DIV);
    } else {
        owner = new HTMLFormElementImpl(m_document, true);
        owner->ref();
        container = owner;
    }
    auto append = [container](NodeImpl* child) {
        container->addChild(child);
        child->deref();
    };
    append(newElement(m_document, ID_HR));
    DOMString prompt = tokenAttribute(token, ATTR_PROMPT);
    if (prompt.isNull())
        prompt = DOMString(zi18n("This is a searchable index. Enter search keywords: "));
    append(referenced(new TextImpl(m_document, prompt)));
    ElementImpl* control = newElement(m_document, ID_ISINDEX);
    joinParsedForm(control, owner);
    control->setAttributeById(makeCombinedId(emptyNamespace, ATTR_TYPE), DOMString("orvel_isindex"));
    append(control);
    append(newElement(m_document, ID_HR));
    return container;
}

// ---------------------------------------------------------------------------------------------------------------
// Blocks

void OrvelParser::openBlock(quint32 id, qint32 level, NodeImpl* node)
{
    BlockStackEntry* entry = m_spareEntries;
    if (entry) {
        m_spareEntries = entry->next;
        *entry = BlockStackEntry();
    } else {
        entry = new BlockStackEntry;
    }
    entry->id = id;
    entry->level = level;
    entry->savedInlineSeen = m_inlineSeen;
    entry->previous = m_current;
    entry->previous->ref();
    entry->next = m_blockStack;
    m_blockStack = entry;
    ++m_blockDepth;
    raiseForbiddenTags(id, m_forbiddenTags);
    setCurrent(node);
}

void OrvelParser::lowerCounters(BlockStackEntry* entry)
{
    // Once per entry: lowering twice made the counters wrap, and then every later begin tag of such a tag
    // closed all open blocks.
    if (entry->countersLowered)
        return;
    entry->countersLowered = true;
    lowerForbiddenTags(entry->id, m_forbiddenTags);
}

void OrvelParser::completeControl(NodeImpl* node)
{
    // In parse order, so that page history hands each control back the state it saved.
    m_document->registerMaintainsState(node);
    m_document->nextSavedFormState(node);
}

void OrvelParser::recycleEntry(BlockStackEntry* entry)
{
    // A page opens and closes a block for most of its elements; the entries go round instead of to the heap.
    entry->previous = nullptr;
    entry->next = m_spareEntries;
    m_spareEntries = entry;
}

void OrvelParser::freeEntry(BlockStackEntry* entry)
{
    if (entry->previous)
        entry->previous->deref();
    recycleEntry(entry);
}

void OrvelParser::closeTopBlock(bool freeIt)
{
    BlockStackEntry* entry = m_blockStack;
    if (!entry)
        return;
    if (m_current != entry->previous) {
        if (m_current->maintainsFormState())
            completeControl(m_current);
        m_current->close();
    }
    lowerCounters(entry);
    m_blockStack = entry->next;
    --m_blockDepth;
    entry->next = nullptr;
    m_inlineSeen = entry->savedInlineSeen;
    // A form that ends inside content pushed out of a table is laid out by the table's rules.
    if (m_form && m_strayTableDepth) {
        if (HTMLFormElementImpl* form = asForm(m_current))
            form->setMisplaced(true);
    }

    // The entry's reference on its previous node moves to current; a kept entry keeps the closed element.
    NodeImpl* closed = m_current;
    m_current = entry->previous;
    entry->previous = nullptr;
    if (entry->stray)
        --m_strayTableDepth;
    if (freeIt) {
        closed->deref();
        recycleEntry(entry);
    } else {
        entry->previous = closed;
    }
}

void OrvelParser::closeBlock(quint32 id)
{
    // Every entry holds its tag's own level, so once a stronger block stands above, an entry of this tag further
    // down could only be left open: only a formatting tag goes on looking, to be closed across the blocks.
    // Without the cut, closing cells and rows in deeply nested tables scanned the whole stack for each tag.
    const int level = tagPriorityOf(id);
    const bool formatting = isFormattingTag(id);
    int highest = 0;
    BlockStackEntry* entry = m_blockStack;
    for (; entry; entry = entry->next) {
        if (entry->id == id)
            break;
        highest = qMax(highest, entry->level);
        if (highest > level && !formatting)
            return;
    }
    if (!entry)
        return;
    if (entry->level < highest) {
        if (isFormattingTag(id))
            closeFormattingAcrossBlocks(entry);
        return;
    }

    BlockStackEntry* saved = nullptr;
    const bool carriesFormatting = isFormattingSensitiveTag(id);
    while (m_blockStack && m_blockStack != entry) {
        BlockStackEntry* top = m_blockStack;
        if (carriesFormatting && isFormattingTag(top->id)) {
            closeTopBlock(false);
            top->next = saved;
            saved = top;
        } else {
            closeTopBlock();
        }
    }
    if (!m_blockStack) {
        reopenFormattingElements(saved, nullptr);
        return;
    }

    const qint32 strayBefore = m_strayTableDepth;
    closeTopBlock();
    // Nearly every close takes no formatting element along to open again.
    if (!saved)
        return;
    NodeImpl* tableParent = nullptr;
    if (m_strayTableDepth < strayBefore) {
        for (NodeImpl* node = m_current; node; node = node->parentNode()) {
            if (tagIdOf(node) == ID_TABLE) {
                tableParent = node->parentNode();
                break;
            }
        }
    }
    reopenFormattingElements(saved, tableParent);
}

void OrvelParser::reopenFormattingElements(BlockStackEntry* saved, NodeImpl* tableParent)
{
    bool first = true;
    while (saved) {
        BlockStackEntry* entry = saved;
        saved = entry->next;
        NodeImpl* clone = entry->previous->cloneNode(false);
        bool placed = false;
        int exceptionCode = 0;
        if (first && tableParent) {
            tableParent->insertBefore(clone, tableParent->lastChild(), exceptionCode);
            placed = exceptionCode == 0;
        } else {
            placed = m_current->addChild(clone) != nullptr;
        }
        if (placed) {
            openBlock(entry->id, entry->level, clone);
            if (first && tableParent) {
                m_blockStack->stray = true;
                ++m_strayTableDepth;
            }
        }
        // cloneNode hands over one reference; the tree and current hold their own now.
        clone->deref();
        freeEntry(entry);
        first = false;
    }
}

// The element a block entry opened: what became current when it was pushed.
static NodeImpl* elementOfEntry(BlockStackEntry* stack, BlockStackEntry* entry, NodeImpl* current)
{
    NodeImpl* element = current;
    for (BlockStackEntry* e = stack; e && e != entry; e = e->next)
        element = e->previous;
    return element;
}

void OrvelParser::closeFormattingAcrossBlocks(BlockStackEntry* formatting)
{
    if (formatting == m_blockStack)
        return;
    NodeImpl* parent = formatting->previous;
    NodeImpl* formattingElement = elementOfEntry(m_blockStack, formatting, m_current);

    // The blocks of higher level inside the formatting element: all must be formatting-sensitive.
    BlockStackEntry* outer = nullptr;
    BlockStackEntry* inner = nullptr;
    int count = 0;
    for (BlockStackEntry* e = m_blockStack; e != formatting; e = e->next) {
        if (e->level <= formatting->level)
            continue;
        if (!isFormattingSensitiveTag(e->id))
            return;
        if (!inner)
            inner = e;
        outer = e;
        ++count;
    }
    if (!outer)
        return;
    const bool single = count == 1;

    NodeImpl* block = elementOfEntry(m_blockStack, outer, m_current);
    if (!parent->childAllowed(block))
        return;

    NodeImpl* newParent = nullptr;
    if (single && block->parentNode() && block->parentNode()->parentNode() != parent) {
        // Blocks between the outer block and the formatting element go; formatting elements among them are
        // carried over as clones around the moved block.
        for (BlockStackEntry* above = outer; above->next && above->next != formatting;) {
            BlockStackEntry* e = above->next;
            if (isFormattingTag(e->id)) {
                above = e;
                continue;
            }
            above->previous->deref();
            above->previous = e->previous;
            e->previous = nullptr;
            lowerCounters(e);
            if (e->stray)
                --m_strayTableDepth;
            above->next = e->next;
            freeEntry(e);
        }
        NodeImpl* lastClone = nullptr;
        for (BlockStackEntry* e = outer; e != formatting && e->previous != formattingElement; e = e->next) {
            NodeImpl* old = e->previous;
            if (!isFormattingTag(tagIdOf(old)))
                continue;
            NodeImpl* clone = old->cloneNode(false);
            old->close();
            // The entry stays open and lowers its counters when it closes; lowering them here as well would
            // count them down twice.
            e->previous = clone; // the clone's creation reference moves into the entry
            old->deref();
            if (lastClone) {
                int exceptionCode = 0;
                clone->appendChild(lastClone, exceptionCode);
            } else {
                newParent = clone;
            }
            lastClone = clone;
        }
        if (lastClone) {
            int exceptionCode = 0;
            parent->appendChild(lastClone, exceptionCode);
        }
    }

    int exceptionCode = 0;
    block->ref();
    if (NodeImpl* oldParent = block->parentNode())
        oldParent->removeChild(block, exceptionCode);

    if (single) {
        NodeImpl* clone = formattingElement->cloneNode(false);
        while (NodeImpl* child = block->firstChild()) {
            child->ref();
            block->removeChild(child, exceptionCode);
            clone->appendChild(child, exceptionCode);
            // Out of the document while it moves, so it left its form; it joins the open one again.
            if (child->isElementNode())
                joinParsedForm(static_cast<ElementImpl*>(child), asForm(m_form));
            child->deref();
        }
        block->appendChild(clone, exceptionCode);
        clone->deref();
    }

    (newParent ? newParent : parent)->appendChild(block, exceptionCode);
    block->deref();

    // Take the formatting element's entry out of the stack.
    BlockStackEntry* above = m_blockStack;
    while (above->next != formatting)
        above = above->next;
    above->previous->deref();
    above->previous = parent; // the formatting entry's reference on its parent moves here
    formatting->previous = nullptr;
    above->next = formatting->next;
    lowerCounters(formatting);
    if (formatting->stray)
        --m_strayTableDepth;
    freeEntry(formatting);

    BlockStackEntry* saved = nullptr;
    while (m_blockStack && m_blockStack != inner) {
        BlockStackEntry* top = m_blockStack;
        if (isFormattingTag(top->id)) {
            closeTopBlock(false);
            top->next = saved;
            saved = top;
        } else {
            closeTopBlock();
        }
    }
    reopenFormattingElements(saved, nullptr);
}

void OrvelParser::closeOptionalBlock(quint32 id)
{
    const int priority = tagPriorityOf(id);
    for (BlockStackEntry* entry = m_blockStack; entry; entry = entry->next) {
        if (entry->id == id) {
            while (m_blockStack && m_blockStack->id != id && endTagRuleOf(m_blockStack->id) == EndTagOptional
                && m_blockStack->level <= priority)
                closeTopBlock();
            closeBlock(id);
            return;
        }
        if (entry->level > priority)
            return;
        // In strict mode nothing but a list takes a list item, so a div, heading or pre the previous item left
        // open would refuse the new one and lose it: there the new item also closes those, up to the previous
        // item of its own list. In the other modes they take it, and it stays inside them.
        if (endTagRuleOf(entry->id) != EndTagOptional && !isFormattingTag(entry->id)
            && !(id == ID_LI && strict() && !isListTag(entry->id) && !isScopingTag(entry->id)))
            return;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Head and body

void OrvelParser::ensureHead()
{
    NodeImpl* root = m_document->documentElement();
    // A fragment never reaches into the document it belongs to.
    if (m_head || !root || m_fragmentRoot)
        return;
    ElementImpl* head = newElement(m_document, ID_HEAD);
    int exceptionCode = 0;
    NodeImpl* body = m_document->body();
    root->insertBefore(head, body, exceptionCode);
    if (exceptionCode) {
        head->deref();
        return;
    }
    m_head = head;
    if (!body)
        openBlock(ID_HEAD, tagPriorityOf(ID_HEAD), head);
}

void OrvelParser::enterBodyOncePlaced()
{
    m_inBody = true;
    m_enterBodyOncePlaced = true;
}

void OrvelParser::enterBody()
{
    m_inBody = true;
    if (!m_pendingIsindex)
        return;
    NodeImpl* block = m_pendingIsindex;
    m_pendingIsindex = nullptr;
    // The owning reference keeps the block alive whether or not it is placed.
    placeNode(block, true);
    block->deref();
}

// ---------------------------------------------------------------------------------------------------------------
// Placement

void OrvelParser::attachNode(NodeImpl* node)
{
    // A held document attaches its whole tree once parsed.
    if (m_view && !node->attached() && !m_document->renderersHeld())
        node->attach();
}

bool OrvelParser::placeNode(NodeImpl* node, bool flat)
{
    const quint32 id = tagIdOf(node);
    // At the depth limit new elements open no block: they stay siblings at this depth.
    if (m_blockDepth >= orvel::maxTreeDepth)
        flat = true;
    for (int round = 0; round < MaxPlacementRounds; ++round) {
        if (m_strayTableDepth && id == ID_TABLE)
            closeBlock(ID_TABLE);
        if (m_current->addChild(node))
            return placeAccepted(node, id, flat);

        const quint32 cur = currentId();
        if ((cur == ID_DT || cur == ID_P) && !isInlineForParsing(node)) {
            closeBlock(cur);
            continue;
        }
        if (cur == ID_TITLE) {
            closeBlock(ID_TITLE);
            continue;
        }
        const int result = placeRefusedByNode(node, flat);
        if (result == Placed)
            return true;
        if (result == Dropped)
            break;
    }
    // The text of a script that found no place must not leak into the page; a script the recovery did
    // place keeps its text.
    if (id == ID_SCRIPT)
        m_skipUntil = ID_SCRIPT + EndTagOffset;
    return false;
}

bool OrvelParser::placeAccepted(NodeImpl* node, quint32 id, bool flat)
{
    const int level = tagPriorityOf(id);
    if (id == ID_FORM && node->parentNode() && tagIdOf(node->parentNode()) == ID_TABLE) {
        // Left empty inside the table; the controls after it still join it.
        if (HTMLFormElementImpl* form = asForm(node))
            form->setMisplaced(true);
        flat = true;
    }
    attachNode(node);
    if (!flat && level != 0) {
        if (isInlineForParsing(node))
            m_inlineSeen = true;
        openBlock(id, level, node);
        return true;
    }
    if (node->maintainsFormState())
        completeControl(node);
    node->close();
    if (isInlineForParsing(node))
        m_inlineSeen = true;
    return true;
}

int OrvelParser::placeRefusedByNode(NodeImpl* node, bool& flat)
{
    const quint32 id = tagIdOf(node);
    switch (id) {
    case ID_AREA:
        if (m_map && m_map->addChild(node)) {
            attachNode(node);
            return Placed;
        }
        return Dropped;
    case ID_BASE:
    case ID_ISINDEX:
    case ID_LINK:
    case ID_META:
        ensureHead();
        if (m_head && m_head->addChild(node)) {
            attachNode(node);
            return Placed;
        }
        break;
    case ID_STYLE:
    case ID_TITLE:
        ensureHead();
        if (m_head) {
            if (!m_head->addChild(node))
                return Dropped;
            openBlock(id, tagPriorityOf(id), node);
            attachNode(node);
            return Placed;
        }
        if (m_inBody) {
            m_skipUntil = id + EndTagOffset;
            return Dropped;
        }
        break;
    case ID_COMMENT:
        if (m_head)
            break;
        ensureHead();
        if (m_head && m_head->addChild(node))
            return Placed;
        break;
    case ID_BODY: {
        NodeImpl* body = m_document->body();
        if (m_inBody && body && body->isElementNode()) {
            // A second body tag lends the first one the attributes it lacks.
            if (mergeAttributes(static_cast<ElementImpl*>(body), static_cast<ElementImpl*>(node), false))
                m_document->recalcStyle(2);
            return Dropped;
        }
        if (m_current == m_document)
            break;
        return Dropped;
    }
    case ID_HTML: {
        if (m_current == m_document)
            break;
        NodeImpl* root = m_document->documentElement();
        if (root && tagIdOf(root) == ID_HTML)
            mergeAttributes(static_cast<ElementImpl*>(root), static_cast<ElementImpl*>(node), true);
        return Dropped;
    }
    case ID_HEAD:
        if (m_current != m_document && currentId() != ID_HTML)
            return Dropped;
        break;
    case ID_CAPTION:
    case ID_COLGROUP:
    case ID_TBODY:
    case ID_TFOOT:
    case ID_THEAD:
        if (isTableContext(currentId())) {
            while (m_blockStack && isTableContext(currentId()) && currentId() != ID_TABLE)
                closeTopBlock();
            return Retry;
        }
        break;
    case ID_TD:
    case ID_TH:
    case ID_TR:
        if (m_strayTableDepth && !isTableContext(currentId())) {
            while (m_blockStack && !isTableContext(currentId()))
                closeTopBlock();
            return Retry;
        }
        break;
    case ID_DT: {
        return placeImplicit(newElement(m_document, ID_DL)) ? Retry : Dropped;
    }
    case ID_DL: {
        closeBlock(ID_DT);
        bool afterImplicitDd = false;
        if (currentId() == ID_DL) {
            afterImplicitDd = placeImplicit(newElement(m_document, ID_DD));
        }
        return recoverByCurrent(node, flat, afterImplicitDd);
    }
    case ID_INPUT:
        if (currentId() == ID_SELECT)
            return Dropped;
        break;
    case ID_TEXT:
        if (node->containsOnlyWhitespace() || currentId() == ID_SELECT)
            return Dropped;
        break;
    default:
        break;
    }
    return recoverByCurrent(node, flat, false);
}

bool OrvelParser::placeImplicit(ElementImpl* element)
{
    // An implicit element is made to become the current node; at the depth limit it could not,
    // and the recovery that asked for it would ask again for ever.
    if (m_blockDepth >= orvel::maxTreeDepth) {
        element->deref();
        return false;
    }
    const bool placed = placeNode(element, false);
    element->deref();
    return placed;
}

bool OrvelParser::placeImplicitBody()
{
    // The body goes in first: a pending isindex block placed before it would make a body of its own and
    // leave this one, and the content that made it, with no place.
    const bool entering = !m_inBody;
    m_inBody = true;
    const bool placed = placeImplicit(newElement(m_document, ID_BODY));
    if (entering)
        enterBody();
    return placed;
}

int OrvelParser::recoverByCurrent(NodeImpl* node, bool& flat, bool afterImplicitDd)
{
    const int drop = afterImplicitDd ? Retry : Dropped;
    const quint32 id = tagIdOf(node);
    const quint32 cur = currentId();

    if (m_current == m_document) {
        if (m_document->documentElement())
            return drop;
        return placeImplicit(newElement(m_document, ID_HTML)) ? Retry : Dropped;
    }

    switch (cur) {
    case ID_ADDRESS:
    case ID_COLGROUP:
    case ID_FONT:
        closeBlock(cur);
        flat = false;
        return Retry;
    case ID_CAPTION:
        closeBlock(ID_CAPTION);
        if (isRowPart(id)) {
            flat = false;
            return Retry;
        }
        return drop;
    case ID_DIR:
    case ID_MENU:
    case ID_OL:
    case ID_UL: {
        // Content directly in a list gets an unmarked item of its own.
        ElementImpl* li = newElement(m_document, ID_LI);
        static_cast<HTMLElementImpl*>(li)->addCSSProperty(CSS_PROP_LIST_STYLE_TYPE, CSS_VAL_NONE);
        return placeImplicit(li) ? Retry : Dropped;
    }
    case ID_FORM:
        closeBlock(ID_FORM);
        flat = false;
        return Retry;
    case ID_H1:
    case ID_H2:
    case ID_H3:
    case ID_H4:
    case ID_H5:
    case ID_H6:
    case ID_P:
        if (isInlineForParsing(node))
            return drop;
        closeBlock(cur);
        flat = false;
        return Retry;
    case ID_HEAD:
        if (id == ID_HTML || m_haveFrameSet)
            return drop;
        closeBlock(ID_HEAD);
        return placeImplicitBody() ? Retry : Dropped;
    case ID_HTML:
        switch (id) {
        case ID_BASE:
        case ID_EMBED:
        case ID_ISINDEX:
        case ID_LINK:
        case ID_META:
        case ID_OBJECT:
        case ID_SCRIPT:
        case ID_STYLE:
        case ID_TITLE: {
            if (m_head)
                return drop;
            ElementImpl* head = newElement(m_document, ID_HEAD);
            if (!placeNode(head, false)) {
                head->deref();
                return Dropped;
            }
            m_head = head;
            return Retry;
        }
        default:
            break;
        }
        if (node->isTextNode() && node->containsOnlyWhitespace())
            return drop;
        if (m_haveFrameSet)
            return drop;
        return placeImplicitBody() ? Retry : Dropped;
    case ID_OBJECT:
        m_skipUntil = id + EndTagOffset;
        return drop;
    case ID_OPTGROUP:
    case ID_OPTION:
        if (id == ID_SELECT) {
            closeBlock(ID_SELECT);
            return drop;
        }
        if (id == ID_OPTGROUP) {
            closeBlock(cur);
            flat = false;
            return Retry;
        }
        return drop;
    case ID_SELECT:
        return drop;
    case ID_TABLE:
    case ID_TBODY:
    case ID_TFOOT:
    case ID_THEAD:
    case ID_TR:
        return placeStrayTableContent(node, flat);
    default:
        break;
    }

    if (m_current->isElementNode() && isInlineForParsing(m_current) && cur != ID_BODY) {
        bool closedAny = false;
        while (m_blockStack && m_current->isElementNode() && isInlineForParsing(m_current) && currentId() != ID_FONT) {
            closeTopBlock();
            closedAny = true;
        }
        if (!closedAny)
            return drop;
        flat = false;
        return Retry;
    }
    return drop;
}

int OrvelParser::placeStrayTableContent(NodeImpl* node, bool flat)
{
    const quint32 id = tagIdOf(node);
    if (id == ID_TABLE) {
        closeBlock(ID_TABLE);
        return isChildAllowed(currentId(), ID_TABLE, strict()) ? Retry : Dropped;
    }

    NodeImpl* section = m_current;
    NodeImpl* row = section->parentNode();
    NodeImpl* grand = row ? row->parentNode() : nullptr;
    if (!row)
        return Dropped;
    const quint32 sectionId = tagIdOf(section);
    const quint32 rowId = tagIdOf(row);

    const bool wellPlacedRow = sectionId == ID_TR && isTableSection(rowId) && tagIdOf(grand) == ID_TABLE;
    const bool sectionInTable = isTableSection(sectionId) && rowId == ID_TABLE;
    if (id != ID_TEXT && !wellPlacedRow && (isChildAllowed(ID_TR, id, false) || !sectionInTable)) {
        const quint32 missing = sectionId == ID_TR ? ID_TD : sectionId == ID_TABLE ? ID_TBODY : ID_TR;
        if (!placeImplicit(missing == ID_TBODY ? newImplicitBody(m_document) : newElement(m_document, missing)))
            return Dropped;
        return placeNode(node, flat) ? Placed : Dropped;
    }

    NodeImpl* table = sectionId == ID_TABLE ? section : sectionId == ID_TR ? grand : row;
    NodeImpl* tableParent = table ? table->parentNode() : nullptr;
    if (!tableParent)
        return Dropped;
    int exceptionCode = 0;
    tableParent->insertBefore(node, table, exceptionCode);
    if (exceptionCode)
        return Dropped;
    attachNode(node);
    if (!node->isElementNode())
        return Placed;
    if (flat || tagPriorityOf(id) == 0 || endTagRuleOf(id) == EndTagForbidden) {
        node->close();
        return Placed;
    }
    // Its content follows it in front of the table until it is closed.
    openBlock(id, tagPriorityOf(id), node);
    m_blockStack->stray = true;
    ++m_strayTableDepth;
    return Placed;
}

// ---------------------------------------------------------------------------------------------------------------
// Doctype

void OrvelParser::handleDoctype(DoctypeRecord* doctype)
{
    // Only the first doctype counts, and only before any element was placed.
    if (m_current != m_document || m_document->doctype())
        return;
    auto* node = new DocumentTypeImpl(m_document->implementation(), m_document, DOMString(doctype->name),
        DOMString(doctype->publicId), DOMString(doctype->systemId));
    node->ref();
    if (!doctype->internalSubset.isEmpty())
        node->setInternalSubset(DOMString(doctype->internalSubset));
    m_document->addChild(node);
    node->deref();
    if (auto* html = dynamic_cast<HTMLDocumentImpl*>(m_document)) {
        const DoctypeModes modes
            = modesForDoctype(doctype->name, doctype->publicId, doctype->systemId, doctype->internalSubset);
        html->changeModes(modes.parseMode, modes.htmlMode);
    }
}

} // namespace orvel
