/*
 * Implements the behaviour HTML elements share: which children they accept, how global attributes
 * become style, flags and event listeners, and how content is read or replaced as markup or text.
 * Attribute changes enter through handleAttribute, which dispatches on the attribute's name id;
 * presentational ones go to a declaration kept apart from the style attribute's, and setChanged
 * leaves a mark that recalcStyle looks at. New markup is parsed into a detached fragment, stripped
 * of html, head and body, and swapped in once the element is known to accept it.
 */
#include "html/html_element_impl.h"

#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/document_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/named_attr_map_impl.h"
#include "core/tokenizer_input_string.h"
#include "css/css_name_ids.h"
#include "css/css_style_declaration_impl.h"
#include "html/presentational_attribute.h"
#include "parser/html_tokenizer.h"
#include "parser/orvel_parser.h"
#include "parser/tag_nesting.h"
#include "rendering/render_object.h"
#include "style/render_style.h"

namespace DOM {

namespace {

// The tag id of a node of the given type (its nodeType, which the caller has asked for already): the
// parser asks this for every node it places, and one virtual call for an element is all it takes.
quint16 tagIdOf(const NodeImpl* node, unsigned short type)
{
    switch (type) {
    case NodeImpl::TEXT_NODE:
    case NodeImpl::CDATA_SECTION_NODE:
        return ID_TEXT;
    case NodeImpl::COMMENT_NODE:
        return ID_COMMENT;
    case NodeImpl::ELEMENT_NODE:
        // HTML elements carry the XHTML namespace (0) in the upper half, so their id is the tag id.
        return quint16(node->id());
    // Other node types have no tag id, so the nesting check sees 0 for them.
    default:
        return 0;
    }
}

// Null, empty and blank text all give false; a blank followed by a letter gives true at the second
// character. setClassAttribute uses this to decide whether a class attribute names anything.
bool hasNonSpace(const DOMStringImpl* text)
{
    if (!text)
        return false;
    for (unsigned i = 0; i < text->length(); ++i) {
        if (!orvel::isAttributeSpace(text->unicode()[i]))
            return true;
    }
    return false;
}

} // namespace

// The whole 32-bit id is compared, so an element whose upper half holds a namespace other than 0
// does not match even if its lower half equals one of these tags.
bool isInlineLevelTag(quint32 id)
{
    switch (id) {
    case ID_A:
    case ID_ABBR:
    case ID_ACRONYM:
    case ID_B:
    case ID_BIG:
    case ID_CITE:
    case ID_CODE:
    case ID_DFN:
    case ID_EM:
    case ID_FONT:
    case ID_I:
    case ID_KBD:
    case ID_NOBR:
    case ID_S:
    case ID_SAMP:
    case ID_SMALL:
    case ID_SPAN:
    case ID_STRIKE:
    case ID_STRONG:
    case ID_SUB:
    case ID_SUP:
    case ID_TT:
    case ID_U:
    case ID_VAR:
    case ID_WBR:
        return true;
    default:
        return false;
    }
}

// A null document is accepted and leaves the flag off, the same as an XHTML document does.
HTMLElementImpl::HTMLElementImpl(DocumentImpl* document)
    : ElementImpl(document)
{
    // Tag and attribute names match without regard to case except in XHTML documents.
    setFlag(HTMLNamesFlag, document && document->htmlMode() != 2);
}

DOMString HTMLElementImpl::namespaceURI() const
{
    return DOMString(XHTML_NAMESPACE);
}

bool HTMLElementImpl::isInline() const
{
    // The tag decides only while there is no render object. Once one exists the base class
    // answers, so a span that has been given a box is no longer judged by its name here.
    if (!renderer() && isInlineLevelTag(id()))
        return true;
    return NodeImpl::isInline();
}

// The checks run from cheap to costly: null, then the node type, then the nesting rules for the
// two tags. The type is read once and passed to tagIdOf to save a second virtual call.
bool HTMLElementImpl::childAllowed(NodeImpl* newChild) const
{
    if (!newChild)
        return false;
    const unsigned short type = newChild->nodeType();
    if (!childTypeAllowed(type))
        return false;
    // The nesting rules work on HTML tag ids, so a generic XML child is accepted before they are
    // consulted.
    if (newChild->isGenericXMLElement())
        return true;
    // Without a document the nesting check runs in its non-strict form.
    const bool strict = document() && document()->parseMode() == 3;
    return orvel::isChildAllowed(id(), tagIdOf(newChild, type), strict);
}

// ---------------------------------------------------------------------------------------------------------------
// Declarations

CSSStyleDeclarationImpl* HTMLElementImpl::presentationalDeclaration()
{
    // Creating comes first because the callers use the returned pointer without a null test.
    createPresentationalStyleDecl();
    return presentationalStyleDecls();
}

void HTMLElementImpl::addCSSProperty(int propertyId, int valueId)
{
    presentationalDeclaration()->setProperty(propertyId, valueId, false);
    setChanged();
}

void HTMLElementImpl::addCSSProperty(int propertyId, const DOMString& value)
{
    // The setter's result is not looked at, so the element is marked changed even when the text is
    // not accepted as a value.
    presentationalDeclaration()->setProperty(propertyId, value, false);
    setChanged();
}

void HTMLElementImpl::removeCSSProperty(int propertyId)
{
    // Looks the declaration up without making one: removing a property from an element that has
    // none should neither create an empty declaration nor cause a restyle.
    CSSStyleDeclarationImpl* declaration = presentationalStyleDecls();
    if (!declaration)
        return;
    declaration->removeProperty(propertyId);
    setChanged();
}

// Null text and unusable text take different paths. Null is passed to the setter and marks the
// element changed, while text that lengthAttributeText cannot turn into a length returns early, so
// a width set before stays as it was and no restyle is asked for.
void HTMLElementImpl::addLengthAttributeStyle(int propertyId, const DOMString& text, bool numberOnly, bool multiLength)
{
    if (text.isNull()) {
        // The lenient setter is handed the null text too: it sets nothing.
        presentationalDeclaration()->setPresentationalProperty(propertyId, DOMString(), false, multiLength);
        setChanged();
        return;
    }
    const QString css = orvel::lengthAttributeText(text.string(), numberOnly, multiLength);
    if (css.isNull())
        return;
    // The declaration's presentational setter is its lenient length setter: it parses in quirks mode,
    // which takes bare numbers, and passes the multi-length flag on as the non-CSS hint.
    presentationalDeclaration()->setPresentationalProperty(propertyId, DOMString(css), false, multiLength);
    setChanged();
}

// Tries the readings of a colour in turn: empty text removes the property, a colour CSS accepts is
// used as it is, and anything else goes through the legacy reading. Text that still yields no
// usable colour becomes black, so non-empty text does not leave the previous colour standing.
void HTMLElementImpl::addColorAttributeStyle(int propertyId, const DOMString& text)
{
    // This must be read before the next line, which creates the declaration when it is missing;
    // asked afterwards it would be true each time and empty text would trigger a needless restyle.
    const bool hadDeclaration = presentationalStyleDecls();
    CSSStyleDeclarationImpl* declaration = presentationalDeclaration();
    if (text.isEmpty()) {
        if (hadDeclaration) {
            declaration->removeProperty(propertyId);
            setChanged();
        }
        return;
    }
    if (declaration->setProperty(propertyId, text, false)) {
        setChanged();
        return;
    }
    // Reached only when the property refused the word above, so a property that does accept
    // transparent keeps it and the others get black.
    if (text.string().compare(QLatin1String("transparent"), Qt::CaseInsensitive) == 0) {
        declaration->setProperty(propertyId, CSS_VAL_BLACK, false);
        setChanged();
        return;
    }
    // Old pages write colours CSS does not know; read them the way browsers always have.
    const QString legacy = orvel::legacyColorText(text.string());
    // A null legacy text skips the setter and goes straight to black; so does a legacy text that
    // the setter refuses.
    if (legacy.isNull() || !declaration->setProperty(propertyId, DOMString(legacy), false))
        declaration->setProperty(propertyId, CSS_VAL_BLACK, false);
    setChanged();
}

// The value is lower-cased first, so LEFT works like left. An unknown or null value matches no
// branch, creates no declaration and leaves the element unmarked.
void HTMLElementImpl::addAlignAttributeStyle(const DOMString& text)
{
    const QString value = text.string().toLower();
    CSSStyleDeclarationImpl* declaration = nullptr;
    // The declaration is fetched at the first property set and reused by the second, as for left
    // and right. Because the pointer is captured by reference, it also tells the end of the method
    // whether anything was set.
    auto set = [this, &declaration](int propertyId, int valueId) {
        if (!declaration)
            declaration = presentationalDeclaration();
        declaration->setProperty(propertyId, valueId, false);
    };
    // The words do not all map to their CSS namesakes: absmiddle and center give the CSS middle,
    // whereas plain middle gives the engine's own baseline-middle value, and bottom gives baseline
    // while absbottom gives bottom. Left and right float the element and align it to the top.
    if (value == QLatin1String("absmiddle") || value == QLatin1String("center")) {
        set(CSS_PROP_VERTICAL_ALIGN, CSS_VAL_MIDDLE);
    } else if (value == QLatin1String("absbottom")) {
        set(CSS_PROP_VERTICAL_ALIGN, CSS_VAL_BOTTOM);
    } else if (value == QLatin1String("left")) {
        set(CSS_PROP_FLOAT, CSS_VAL_LEFT);
        set(CSS_PROP_VERTICAL_ALIGN, CSS_VAL_TOP);
    } else if (value == QLatin1String("right")) {
        set(CSS_PROP_FLOAT, CSS_VAL_RIGHT);
        set(CSS_PROP_VERTICAL_ALIGN, CSS_VAL_TOP);
    } else if (value == QLatin1String("top")) {
        set(CSS_PROP_VERTICAL_ALIGN, CSS_VAL_TOP);
    } else if (value == QLatin1String("middle")) {
        set(CSS_PROP_VERTICAL_ALIGN, CSS_VAL_ORVEL_BASELINE_MIDDLE);
    } else if (value == QLatin1String("bottom")) {
        set(CSS_PROP_VERTICAL_ALIGN, CSS_VAL_BASELINE);
    } else if (value == QLatin1String("texttop")) {
        set(CSS_PROP_VERTICAL_ALIGN, CSS_VAL_TEXT_TOP);
    }
    if (declaration)
        setChanged();
}

// ---------------------------------------------------------------------------------------------------------------
// Attributes

void HTMLElementImpl::recalcStyle(int change)
{
    // Taken before the base call, which works on the same changed mark and may leave it cleared.
    // With a change of 0 and no mark set, the render object is not refreshed.
    const bool restyled = change > 0 || changed();
    ElementImpl::recalcStyle(change);
    if (restyled && renderer())
        renderer()->refreshFromElement();
}

// Handles the global attributes in a switch, then tries the table of event handlers; an attribute
// found in neither is ignored. Subclasses take their own attributes first and pass on what they do
// not handle. A null value means that the attribute was removed.
void HTMLElementImpl::handleAttribute(AttributeEntry* entry)
{
    // The global attributes are those without a namespace, so a prefixed attribute with the same
    // local name must not act as one.
    if (entry->namespaceId() != emptyNamespace)
        return;
    DOMStringImpl* valueImpl = entry->value();
    const DOMString value(valueImpl);
    const quint16 localNameId = entry->localNameId();
    switch (localNameId) {
    case ID_STYLE: // the attribute shares the tag's name id
        setStyleAttribute(value);
        return;
    case ID_DIR: // likewise
        addCSSProperty(CSS_PROP_DIRECTION, value.lower());
        return;
    case ATTR_ALIGN:
        if (value.isNull()) {
            if (CSSStyleDeclarationImpl* declaration = presentationalStyleDecls())
                declaration->removeProperty(CSS_PROP_TEXT_ALIGN);
        } else if (value.string().compare(QLatin1String("middle"), Qt::CaseInsensitive) == 0) {
            // The old word middle is not a text-align value in CSS, so it is stored as center;
            // other words go to the CSS parser in lower case.
            presentationalDeclaration()->setProperty(CSS_PROP_TEXT_ALIGN, CSS_VAL_CENTER, false);
        } else {
            presentationalDeclaration()->setProperty(CSS_PROP_TEXT_ALIGN, value.lower(), false);
        }
        setChanged();
        return;
    case ATTR_CONTENTEDITABLE:
        addContentEditableStyle(entry);
        return;
    case ATTR_TABINDEX:
        if (value.isNull())
            clearTabIndex();
        else
            setTabIndex(short(value.toInt()));
        return;
    case ATTR_CLASS:
        setClassAttribute(valueImpl);
        return;
    case ATTR_ID:
        setFlag(HasIdFlag, true);
        if (document())
            document()->incDOMTreeVersion(1, this);
        return;
    case ATTR_NAME:
        if (document())
            document()->incDOMTreeVersion(1, this);
        return;
    default:
        break;
    }

    // Each row ties an attribute to the event it listens for and to the handler name passed on
    // when its code is compiled. The table is static, so it is set up once and not for each
    // attribute.
    static const struct {
        quint16 attribute;
        quint16 event;
        const char* name;
    } handlers[] = {
        {ATTR_ONBLUR, BLUR_EVENT, "onblur"},
        // The attribute listener of onclick lives under the second click id, apart from listeners that
        // scripts add for "click".
        {ATTR_ONCLICK, ATTR_CLICK_EVENT, "onclick"},
        {ATTR_ONDBLCLICK, DBLCLICK_EVENT, "ondblclick"},
        {ATTR_ONFOCUS, FOCUS_EVENT, "onfocus"},
        {ATTR_ONKEYDOWN, KEYDOWN_EVENT, "onkeydown"},
        {ATTR_ONKEYPRESS, KEYPRESS_EVENT, "onkeypress"},
        {ATTR_ONKEYUP, KEYUP_EVENT, "onkeyup"},
        {ATTR_ONMOUSEDOWN, MOUSEDOWN_EVENT, "onmousedown"},
        {ATTR_ONMOUSEMOVE, MOUSEMOVE_EVENT, "onmousemove"},
        {ATTR_ONMOUSEOUT, MOUSEOUT_EVENT, "onmouseout"},
        {ATTR_ONMOUSEOVER, MOUSEOVER_EVENT, "onmouseover"},
        {ATTR_ONMOUSEUP, MOUSEUP_EVENT, "onmouseup"},
        {ATTR_ONSCROLL, SCROLL_EVENT, "onscroll"},
    };
    for (const auto& handler : handlers) {
        if (handler.attribute == localNameId) {
            setEventHandlerAttribute(handler.event, DOMString(handler.name), valueImpl);
            return;
        }
    }
}

// This writes to the inline declaration, not the presentational one, so removing a presentational
// property through removeCSSProperty does not touch what the style attribute says.
void HTMLElementImpl::setStyleAttribute(const DOMString& value)
{
    inlineStyleDecls()->updateFromStyleAttribute(value);
    setChanged();
}

void HTMLElementImpl::setClassAttribute(DOMStringImpl* value)
{
    if (!value) {
        setFlag(HasClassFlag, false);
    } else {
        // A class attribute of nothing but spaces leaves the flag off although the attribute is
        // present.
        setFlag(HasClassFlag, hasNonSpace(value));
        // The attribute map is used directly below, so a style attribute that lags behind its
        // declaration is brought up to date first.
        if (flag(InlineStyleStaleFlag))
            synchronizeStyleAttribute();
        createAttributeMap()->updateClassNames(DOMString(value));
    }
    if (document())
        document()->incDOMTreeVersion(2, this);
}

// The listener is replaced in every case. With a null value or without a document nothing is
// compiled, and the null listener handed on clears the one the event had.
void HTMLElementImpl::setEventHandlerAttribute(quint16 eventId, const DOMString& name, DOMStringImpl* value)
{
    EventListener* listener = nullptr;
    if (value && document())
        listener = document()->createHTMLEventListener(DOMString(value).string(), name.string(), this);
    setHTMLEventListener(eventId, listener);
}

// ---------------------------------------------------------------------------------------------------------------
// contentEditable

void HTMLElementImpl::addContentEditableStyle(AttributeEntry* entry)
{
    const QString value = DOMString(entry->value()).string();
    // Zero stands for a word that was not recognised. A value such as maybe leaves it at zero, and
    // the method returns with the earlier style in place.
    int valueId = 0;
    if (value.isEmpty() || value.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        valueId = CSS_VAL_ENABLED;
    else if (value.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        valueId = CSS_VAL_NONE;
    else if (value.compare(QLatin1String("inherit"), Qt::CaseInsensitive) == 0)
        valueId = CSS_VAL_INHERIT;
    if (!valueId)
        return;
    addCSSProperty(CSS_PROP_ORVEL_USER_INPUT, valueId);
}

DOMString HTMLElementImpl::contentEditable() const
{
    // The answer comes from the computed style, so pending changes are applied first; otherwise an
    // attribute set a moment ago would not show. An element without a render object reads false
    // even if its attribute says true.
    if (document())
        document()->updateRendering();
    const orvel::RenderStyle* style = renderer() ? renderer()->style() : nullptr;
    if (!style)
        return DOMString("false");
    switch (style->userInput()) {
    case orvel::RenderStyle::UserInputEnabled:
        return DOMString("true");
    case orvel::RenderStyle::UserInputDisabled:
    case orvel::RenderStyle::UserInputNone:
        return DOMString("false");
    }
    return DOMString("inherit");
}

// Setting inherit takes the attribute away instead of storing the word, and empty text is stored
// as true. Other text is stored unchecked, and addContentEditableStyle ignores words it does not
// know.
void HTMLElementImpl::setContentEditable(const DOMString& text)
{
    const quint32 attributeId = makeCombinedId(emptyNamespace, ATTR_CONTENTEDITABLE);
    if (text.string().compare(QLatin1String("inherit"), Qt::CaseInsensitive) == 0) {
        // This setter has no way to report an error, so the code from the removal is dropped.
        int exceptionCode = 0;
        removeAttributeById(attributeId, exceptionCode);
        return;
    }
    setAttributeById(attributeId, text.isEmpty() ? DOMString("true") : text);
}

} // namespace DOM

namespace DOM {

namespace {

constexpr int NoModificationAllowed = 7;

// Elements whose content replaced as text would break the table or document structure.
bool refusesInnerText(quint32 tagId)
{
    // Cells and captions are not listed because text is proper content for them; the table, its
    // sections, rows and columns are.
    switch (tagId) {
    case ID_COL:
    case ID_COLGROUP:
    case ID_FRAMESET:
    case ID_HEAD:
    case ID_HTML:
    case ID_TABLE:
    case ID_TBODY:
    case ID_TFOOT:
    case ID_THEAD:
    case ID_TR:
        return true;
    default:
        return false;
    }
}

} // namespace

DOMString HTMLElementImpl::toMarkup() const
{
    // Only childless elements are written here. An empty p gets an open and an end tag, an empty
    // br just its open tag.
    if (firstChild())
        return ElementImpl::toMarkup();
    QString markup = openTagMarkup(false).string() + QLatin1Char('>');
    // Every end tag but a void element's: an optional one left out would let what follows nest inside when
    // the markup is read back.
    if (orvel::endTagRuleOf(localNamePart(id())) != orvel::EndTagForbidden)
        markup += QLatin1String("</") + qualifiedTagName().string() + QLatin1Char('>');
    return DOMString(markup);
}

DOMString HTMLElementImpl::innerHTML() const
{
    // Starts as an empty string instead of a null one, so a childless element hands on empty text.
    QString markup = QLatin1String("");
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling())
        markup += child->toMarkup().string();
    return DOMString(markup);
}

DOMString HTMLElementImpl::innerText() const
{
    QString text = QLatin1String("");
    // Passing this element to traverseNextNode ends the walk at its own subtree; without that
    // bound it would run on into the siblings. A paragraph holding the text a and a bold c gives
    // ac, and comments are skipped.
    for (const NodeImpl* n = firstChild(); n; n = n->traverseNextNode(this)) {
        if (n->nodeType() == TEXT_NODE || n->nodeType() == CDATA_SECTION_NODE)
            text += n->nodeValue().string();
    }
    return DOMString(text);
}

// Walks the top level only, yet reaches nested structure because what it lifts out is visited
// next. For html holding a head and a body with one p, both children move up and html goes; then
// head is dropped, body is dissolved, and the p alone remains.
void cleanParsedFragment(DocumentFragmentImpl* fragment)
{
    int code = 0;
    NodeImpl* node = fragment->firstChild();
    while (node) {
        const quint32 tag = node->isHTMLElement() ? localNamePart(node->id()) : 0;
        // Read before any change, since the node may be removed below and must not be asked for
        // its sibling afterwards.
        NodeImpl* next = node->nextSibling();
        if (tag == ID_HTML || tag == ID_BODY) {
            NodeImpl* firstMoved = node->firstChild();
            while (NodeImpl* child = node->firstChild()) {
                // Between removal and insertion no parent holds the child, so this reference keeps
                // it alive.
                child->ref();
                node->removeChild(child, code);
                // Inserting before the dissolving element keeps the children in order and in its
                // old place.
                fragment->insertBefore(child, node, code);
                child->deref();
            }
            fragment->removeChild(node, code);
            // Continues with the first lifted child so that a body inside html is dissolved too;
            // an element that had no children is followed by its old sibling.
            next = firstMoved ? firstMoved : next;
        } else if (tag == ID_HEAD) {
            fragment->removeChild(node, code);
        }
        node = next;
    }
}

DocumentFragmentImpl* HTMLElementImpl::createContextualFragment(const DOMString& markup)
{
    DocumentImpl* doc = document();
    if (!doc || !doc->isHTMLDocument())
        return nullptr;
    DocumentFragmentImpl* fragment = doc->createDocumentFragment();
    // Taken before the parser sees the fragment, so that a reference taken and dropped there
    // cannot destroy it. The same reference is handed to the caller, who must release it.
    fragment->ref();
    {
        // The inner block destroys the tokenizer before cleanParsedFragment rearranges the tree it
        // has built.
        orvel::HTMLTokenizer tokenizer(new orvel::OrvelParser(fragment, doc));
        tokenizer.begin();
        tokenizer.write(orvel::TokenizerInputString(markup.string()), true);
        tokenizer.end();
    }
    cleanParsedFragment(fragment);
    return fragment;
}

void HTMLElementImpl::setInnerHTML(const DOMString& markup, int& exceptionCode)
{
    exceptionCode = 0;
    const quint32 tag = localNamePart(id());
    if (tag == ID_SCRIPT || tag == ID_STYLE) {
        // Their content is text: the markup is kept as it came, tags and all.
        removeChildren();
        appendChild(new TextImpl(document(), markup.implementation()), exceptionCode);
        return;
    }
    DocumentFragmentImpl* fragment = createContextualFragment(markup);
    if (!fragment) {
        // No fragment means the document is missing or not HTML; the old content is left
        // untouched.
        exceptionCode = NoModificationAllowed;
        return;
    }
    // Acceptance is tested before the old children go, so a refused fragment reports its error and
    // leaves the content intact.
    if (checkAddChild(fragment, exceptionCode)) {
        removeChildren();
        appendChild(fragment, exceptionCode);
    }
    // Releases the reference from createContextualFragment, whether the fragment was inserted or
    // refused.
    fragment->deref();
}

void HTMLElementImpl::setInnerText(const DOMString& text, int& exceptionCode)
{
    exceptionCode = 0;
    const quint32 tag = localNamePart(id());
    // Both refusals come before removeChildren, so a br or a table row keeps its content when the
    // call fails.
    if (orvel::endTagRuleOf(tag) == orvel::EndTagForbidden || refusesInnerText(tag)) {
        exceptionCode = NoModificationAllowed;
        return;
    }
    removeChildren();
    appendChild(new TextImpl(document(), text.implementation()), exceptionCode);
}

} // namespace DOM
