/*
 * Runs ahead through HTML text and asks the environment for the scripts, images and style sheets
 * named there, without building a tree. begin() resets everything, then each write() appends text
 * and scan() steps a state machine over it. processAttribute() picks the address out of finished
 * attribute values; emitTag() turns it into a request and decides how the text after the tag is
 * read. Text inside a style element also feeds a second, smaller machine that looks for import
 * rules. Both machines keep their state in members, so a tag or rule may be split between writes.
 */
#include "parser/preload_scanner.h"

#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "loader/cached_script.h"
#include "parser/entities.h"
#include "parser/tokenizer_environment.h"

namespace orvel {

namespace {

inline bool isBlank(QChar c)
{
    const ushort u = c.unicode();
    return u == '\t' || u == '\n' || u == '\r' || u == ' ';
}

inline bool isLetter(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z');
}

inline QChar lowered(QChar c)
{
    const ushort u = c.unicode();
    return (u >= 'A' && u <= 'Z') ? QChar(ushort(u + 0x20)) : c;
}

// The reference is dropped at once because callers only compare the id with the fixed DOM ids. Do
// not use the result to look a name up later. A name that gets no id yields 0.
quint16 nameId(const QString& name)
{
    DOM::NameIdTable* names = DOM::nameTable(DOM::NameTableKind::LocalName);
    const quint16 id = names->addName(DOM::DOMString(name), DOM::NameIdTable::LowerCase);
    names->derefId(id);
    return id == DOM::NameIdTable::noId ? 0 : id;
}

// The address inside a CSS url: surrounding white space, a url( ) wrapper and quotes removed.
QString cleanCSSURL(QString url)
{
    url = url.trimmed();
    // The wrapper takes four characters in front and one behind: url(a.css) has length 10, so
    // mid(4, 5) leaves a.css.
    if (url.startsWith(QLatin1String("url("), Qt::CaseInsensitive) && url.endsWith(QLatin1Char(')')))
        url = url.mid(4, url.length() - 5).trimmed();
    // The length test matters for a lone quote, which both starts and ends with itself and would
    // otherwise ask for a negative length.
    if (url.length() >= 2
        && ((url.startsWith(QLatin1Char('"')) && url.endsWith(QLatin1Char('"')))
            || (url.startsWith(QLatin1Char('\'')) && url.endsWith(QLatin1Char('\'')))))
        url = url.mid(1, url.length() - 2).trimmed();
    return url;
}

// The order counts: scan() tests the range from TagName to AfterAttributeName by number, so a
// state placed between them joins the self-closing check.
enum State {
    Data = 0,
    CharacterReferenceInData = 1,
    TagOpen = 2,
    EndTagOpen = 3,
    TagName = 4,
    BeforeAttributeName = 5,
    AttributeName = 6,
    AfterAttributeName = 7,
    BeforeAttributeValue = 8,
    DoubleQuotedValue = 9,
    SingleQuotedValue = 10,
    UnquotedValue = 11,
    ReferenceInValue = 12,
    BogusComment = 13,
    MarkupDeclaration = 14,
    CommentStart = 15,
    CommentStartDash = 16,
    Comment = 17,
    CommentEndDash = 18,
    CommentEnd = 19,
};

} // namespace

PreloadScanner::PreloadScanner(TokenizerEnvironment* environment)
    : m_environment(environment)
{
}

// Starts a new run. Unread input and any half-read tag, reference or import rule of the previous
// run are dropped, so nothing carries over.
void PreloadScanner::begin()
{
    m_input.clear();
    m_position = 0;
    m_state = Data;
    m_valueState = 0;
    m_escaped = false;
    m_contentModel = Markup;
    m_ringCount = 0;
    m_endTag = false;
    m_selfClosing = false;
    m_tagName.clear();
    m_attributeName.clear();
    m_attributeValue.clear();
    m_lastStartTagName.clear();
    m_lastStartTagId = 0;
    m_url.clear();
    m_linkIsStyleSheet = false;
    m_cssState = 0;
    m_cssRule.clear();
    m_cssValue.clear();
    m_busy = true;
}

void PreloadScanner::write(const TokenizerInputString& input)
{
    write(input.toString());
}

// Text already scanned is cut off, but the unread tail stays in front of the new text. A state
// that stopped for lack of input therefore sees its characters again, now with more behind them.
void PreloadScanner::write(const QString& text)
{
    m_input.remove(0, m_position);
    m_position = 0;
    m_input += text;
    scan();
}

// Tells whether the latest data characters spell text, which may be at most 8 long, the size of
// the ring. With a count of 9 and a text of 4, slots 5, 6, 7 and 0 are compared.
bool PreloadScanner::ringEndsWith(const char* text) const
{
    const int n = int(qstrlen(text));
    if (m_ringCount < n)
        return false;
    for (int i = 0; i < n; ++i) {
        if (m_ring[(m_ringCount - n + i) % 8] != QLatin1Char(text[i]))
            return false;
    }
    return true;
}

// Decodes the reference at m_position and appends the result to out. False means the input ended
// too early; out and m_position are then untouched, so the call can be repeated. True means at
// least the ampersand was consumed, which keeps scan() moving.
bool PreloadScanner::consumeReference(QString& out)
{
    // m_position is at the "&".
    const int start = m_position + 1;
    const int length = m_input.length();
    int p = start;
    if (p >= length)
        return false;
    if (m_input.at(p) == QLatin1Char('#')) {
        ++p;
        bool hex = false;
        if (p < length && (m_input.at(p) == QLatin1Char('x') || m_input.at(p) == QLatin1Char('X'))) {
            hex = true;
            ++p;
        }
        quint32 value = 0;
        int digits = 0;
        while (p < length) {
            const ushort u = m_input.at(p).unicode();
            int d = -1;
            if (u >= '0' && u <= '9')
                d = u - '0';
            else if (hex && (u | 0x20) >= 'a' && (u | 0x20) <= 'f')
                d = (u | 0x20) - 'a' + 10;
            if (d < 0)
                break;
            // Capping at 0x110000 keeps a long digit run from overflowing: the largest product,
            // 0x110000 * 16 + 15, still fits 32 bits. The cap itself lies above the last code
            // point, so such a number becomes 0xFFFD below.
            value = std::min<quint32>(value * (hex ? 16 : 10) + quint32(d), 0x110000);
            ++digits;
            ++p;
        }
        if (p >= length)
            return false; // the reference may go on
        // No digits means no reference: a plain ampersand is written and reading goes on at the
        // number sign, which becomes ordinary value text.
        if (!digits) {
            out += QLatin1Char('&');
            m_position = start;
            return true;
        }
        // The semicolon is optional after a number, so &#65 followed by a blank also gives the
        // letter A, and the blank stays unread.
        if (m_input.at(p) == QLatin1Char(';'))
            ++p;
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            value = 0xFFFD;
        if (value > 0xFFFF) {
            out += QChar(QChar::highSurrogate(value));
            out += QChar(QChar::lowSurrogate(value));
        } else {
            out += QChar(ushort(value));
        }
        m_position = p;
        return true;
    }
    if (!isLetter(m_input.at(p))) {
        out += QLatin1Char('&');
        m_position = start;
        return true;
    }
    // isDigit() also accepts digits of other scripts, so the limit of 128 is what keeps the name
    // plain ASCII for toLatin1().
    while (p < length && (isLetter(m_input.at(p)) || m_input.at(p).isDigit()) && m_input.at(p).unicode() < 128)
        ++p;
    if (p >= length)
        return false;
    const QByteArray name = m_input.mid(start, p - start).toLatin1();
    int code = 0;
    // A named reference counts only with its semicolon and a known name of at most 8 characters.
    // Otherwise just the ampersand is written, and the name is read again as plain text.
    if (m_input.at(p) == QLatin1Char(';') && name.size() <= 8
        && entityValue(name.constData(), unsigned(name.size()), code)) {
        if (code > 0xFFFF) {
            out += QChar(QChar::highSurrogate(uint(code)));
            out += QChar(QChar::lowSurrogate(uint(code)));
        } else {
            out += QChar(ushort(code));
        }
        m_position = p + 1;
        return true;
    }
    out += QLatin1Char('&');
    m_position = start;
    return true;
}

// Each turn looks at one character. A state that changes m_state without advancing hands the same
// character to the next state. The early returns keep state and position, so the next write()
// takes up exactly there.
void PreloadScanner::scan()
{
    while (m_position < m_input.length()) {
        const QChar c = m_input.at(m_position);
        const ushort u = c.unicode();
        // A tag is self-closing when a "/" stands right before its ">".
        if (m_state >= TagName && m_state <= AfterAttributeName && u != '>')
            m_selfClosing = u == '/';
        switch (m_state) {
        case Data:
            m_ring[m_ringCount % 8] = c;
            ++m_ringCount;
            // Keeps the count between 8 and 15 once the ring is full. 16 becomes 8, which has the
            // same remainder, so the next slot stays right, and the count still shows that 8
            // characters are present.
            if (m_ringCount >= 16)
                m_ringCount = 8 + m_ringCount % 8;
            if (m_contentModel == RawText && m_lastStartTagId == DOM::ID_STYLE)
                cssCharacter(c);
            if (u == '&' && (m_contentModel == Markup || m_contentModel == RCData)) {
                m_state = CharacterReferenceInData;
            } else if (u == '<') {
                // While m_escaped is set, inside a comment in raw text, no tag can open, so an end
                // tag written there does not end the element. In PlainText neither condition holds
                // and no tag opens at all.
                if (m_contentModel == Markup || ((m_contentModel == RCData || m_contentModel == RawText) && !m_escaped))
                    m_state = TagOpen;
            } else if (u == '-' && (m_contentModel == RCData || m_contentModel == RawText)) {
                if (!m_escaped && ringEndsWith("<!--"))
                    m_escaped = true;
            } else if (u == '>' && (m_contentModel == RCData || m_contentModel == RawText)) {
                if (m_escaped && ringEndsWith("-->"))
                    m_escaped = false;
            }
            ++m_position;
            break;
        // Text is not kept, so a reference in it needs no decoding. The ampersand is already
        // consumed, and the character after it is read as data.
        case CharacterReferenceInData:
            m_state = Data;
            break;
        case TagOpen:
            // In raw text only an end tag is of interest. Any other character goes back to Data
            // unconsumed, so that the ring and the style machine see it too.
            if (m_contentModel == RCData || m_contentModel == RawText) {
                if (u == '/') {
                    m_state = EndTagOpen;
                    ++m_position;
                } else {
                    m_state = Data;
                }
                break;
            }
            if (u == '!') {
                m_state = MarkupDeclaration;
                ++m_position;
            } else if (u == '/') {
                m_state = EndTagOpen;
                ++m_position;
            } else if (isLetter(c)) {
                m_endTag = false;
                m_tagName = lowered(c);
                m_url.clear();
                m_linkIsStyleSheet = false;
                m_state = TagName;
                ++m_position;
            } else if (u == '>') {
                m_state = Data;
                ++m_position;
            } else if (u == '?') {
                m_state = BogusComment;
                ++m_position;
            } else {
                m_state = Data;
            }
            break;
        case EndTagOpen:
            // Raw text ends only at the end tag of the element that opened it. For script, 7
            // characters are needed: the 6 of the name and one blank, slash or closing bracket, so
            // a longer name such as scripts does not match. Nothing is consumed by the test; the
            // name is read again below or as data.
            if (m_contentModel == RCData || m_contentModel == RawText) {
                if (m_lastStartTagName.isEmpty()) {
                    m_state = Data;
                    break;
                }
                const int n = m_lastStartTagName.length();
                if (m_input.length() - m_position < n + 1)
                    return; // wait for the whole name and the character after it
                const QString candidate = m_input.mid(m_position, n).toLower();
                const QChar after = m_input.at(m_position + n);
                if (candidate != m_lastStartTagName
                    || !(isBlank(after) || after == QLatin1Char('/') || after == QLatin1Char('>'))) {
                    m_state = Data;
                    break;
                }
            }
            if (isLetter(c)) {
                m_endTag = true;
                m_tagName = lowered(c);
                m_url.clear();
                m_linkIsStyleSheet = false;
                m_state = TagName;
            } else if (u == '>') {
                m_state = Data;
            } else {
                m_state = BogusComment;
            }
            ++m_position;
            break;
        case TagName:
            ++m_position;
            if (isBlank(c) || u == '/')
                m_state = BeforeAttributeName;
            else if (u == '>')
                emitTag();
            else
                m_tagName += lowered(c);
            break;
        case BeforeAttributeName:
            ++m_position;
            if (isBlank(c) || u == '/')
                break;
            if (u == '>') {
                emitTag();
                break;
            }
            m_attributeName = lowered(c);
            m_attributeValue.clear();
            m_state = AttributeName;
            break;
        // An attribute without a value never reaches processAttribute(); its name is simply
        // overwritten by the next one. That loses nothing, as only values of src, href and rel are
        // used.
        case AttributeName:
            ++m_position;
            if (isBlank(c))
                m_state = AfterAttributeName;
            else if (u == '/')
                m_state = BeforeAttributeName;
            else if (u == '=')
                m_state = BeforeAttributeValue;
            else if (u == '>')
                emitTag();
            else
                m_attributeName += lowered(c);
            break;
        case AfterAttributeName:
            ++m_position;
            if (isBlank(c))
                break;
            if (u == '=') {
                m_state = BeforeAttributeValue;
            } else if (u == '>') {
                emitTag();
            } else if (u == '/') {
                m_state = BeforeAttributeName;
            } else {
                m_attributeName = lowered(c);
                m_attributeValue.clear();
                m_state = AttributeName;
            }
            break;
        // An ampersand is left unconsumed so that UnquotedValue can start its decoding. A slash
        // here begins the value, as in src=/a.png.
        case BeforeAttributeValue:
            if (isBlank(c)) {
                ++m_position;
            } else if (u == '"') {
                m_state = DoubleQuotedValue;
                ++m_position;
            } else if (u == '\'') {
                m_state = SingleQuotedValue;
                ++m_position;
            } else if (u == '&') {
                m_state = UnquotedValue;
            } else if (u == '>') {
                ++m_position;
                emitTag();
            } else {
                m_attributeValue += c;
                m_state = UnquotedValue;
                ++m_position;
            }
            break;
        case DoubleQuotedValue:
        case SingleQuotedValue:
            if (u == (m_state == DoubleQuotedValue ? '"' : '\'')) {
                ++m_position;
                processAttribute();
                m_state = BeforeAttributeName;
            } else if (u == '&') {
                m_valueState = m_state;
                m_state = ReferenceInValue;
            } else {
                m_attributeValue += c;
                ++m_position;
            }
            break;
        case UnquotedValue:
            if (isBlank(c)) {
                ++m_position;
                processAttribute();
                m_state = BeforeAttributeName;
            } else if (u == '&') {
                m_valueState = m_state;
                m_state = ReferenceInValue;
            } else if (u == '>') {
                ++m_position;
                processAttribute();
                emitTag();
            } else {
                m_attributeValue += c;
                ++m_position;
            }
            break;
        // The decoded character goes straight into the value and is not scanned, so &#34; inside
        // double quotes does not end the value. m_valueState then restores the kind of value that
        // was being read.
        case ReferenceInValue:
            if (!consumeReference(m_attributeValue))
                return; // resumed at the "&" by the next write
            m_state = m_valueState;
            break;
        case BogusComment:
            ++m_position;
            if (u == '>')
                m_state = Data;
            break;
        // Two characters are needed to tell a comment from another declaration. A doctype is
        // skipped like a bogus comment, up to the first closing bracket.
        case MarkupDeclaration:
            if (m_input.length() - m_position < 2)
                return;
            if (m_input.at(m_position) == QLatin1Char('-') && m_input.at(m_position + 1) == QLatin1Char('-')) {
                m_position += 2;
                m_state = CommentStart;
            } else {
                m_state = BogusComment;
            }
            break;
        // Directly after the opening, a closing bracket ends the comment, with or without one dash
        // before it. Two dashes lead to CommentEnd as usual.
        case CommentStart:
        case CommentStartDash:
            ++m_position;
            if (u == '-')
                m_state = m_state == CommentStart ? CommentStartDash : CommentEnd;
            else if (u == '>')
                m_state = Data;
            else
                m_state = Comment;
            break;
        case Comment:
            ++m_position;
            if (u == '-')
                m_state = CommentEndDash;
            break;
        case CommentEndDash:
            ++m_position;
            m_state = u == '-' ? CommentEnd : Comment;
            break;
        // Further dashes keep this state, so a comment closed with three or more dashes still
        // ends. Any other character returns to the comment body.
        case CommentEnd:
            ++m_position;
            if (u == '>')
                m_state = Data;
            else if (u != '-')
                m_state = Comment;
            break;
        default:
            m_state = Data;
            break;
        }
    }
}

// Runs when a value is complete. The first non-empty address wins; rel and href may come in either
// order, because both are only noted here and weighed together in emitTag().
void PreloadScanner::processAttribute()
{
    const quint16 tag = nameId(m_tagName);
    const quint16 attribute = nameId(m_attributeName);
    if (!m_endTag && (tag == DOM::ID_IMG || tag == DOM::ID_IMAGE || tag == DOM::ID_SCRIPT)) {
        if (attribute == DOM::ATTR_SRC && m_url.isEmpty())
            m_url = m_attributeValue.trimmed();
    } else if (!m_endTag && tag == DOM::ID_LINK) {
        if (attribute == DOM::ATTR_REL) {
            const QString rel = m_attributeValue.toLower();
            // Matches by substring: "alternate stylesheet" contains the wanted word but is
            // refused, so a sheet that is not applied by default is not fetched early. A later rel
            // replaces the verdict of an earlier one.
            m_linkIsStyleSheet = rel.contains(QLatin1String("stylesheet")) && !rel.contains(QLatin1String("alternate"))
                && !rel.contains(QLatin1String("icon"));
        } else if (attribute == DOM::ATTR_HREF && m_url.isEmpty()) {
            m_url = m_attributeValue.trimmed();
        }
    }
    m_attributeName.clear();
    m_attributeValue.clear();
}

void PreloadScanner::emitTag()
{
    m_state = Data;
    // Whatever the last start tag set up ends here. In raw text only the matching end tag gets
    // this far, so going back to Markup is right, and a half-read import rule is discarded.
    if (m_endTag) {
        m_selfClosing = false;
        m_contentModel = Markup;
        m_cssState = 0;
        m_cssRule.clear();
        m_cssValue.clear();
        m_url.clear();
        m_linkIsStyleSheet = false;
        return;
    }
    const quint16 id = nameId(m_tagName);
    const bool selfClosing = m_selfClosing;
    m_selfClosing = false;
    // Kept for EndTagOpen, which compares the name, and for Data, which feeds the style machine
    // only while the id is that of style.
    m_lastStartTagName = m_tagName;
    m_lastStartTagId = id;
    switch (id) {
    case DOM::ID_NOEMBED:
    case DOM::ID_NOFRAMES:
    case DOM::ID_NOSCRIPT:
        // As for the tree builder, the self-closing form makes no element and hides nothing.
        m_contentModel = selfClosing ? Markup : RawText;
        break;
    case DOM::ID_IFRAME:
    case DOM::ID_SCRIPT:
    case DOM::ID_STYLE:
    case DOM::ID_XMP:
        m_contentModel = RawText;
        break;
    // No later tag can leave this model, so nothing more is requested until begin().
    case DOM::ID_PLAINTEXT:
        m_contentModel = PlainText;
        break;
    case DOM::ID_TEXTAREA:
    case DOM::ID_TITLE:
        m_contentModel = RCData;
        break;
    default:
        m_contentModel = Markup;
        break;
    }
    // Tags other than these collect no address, and a link counts only if its rel named a style
    // sheet. Without an environment the scan still runs but requests nothing.
    if (!m_url.isEmpty() && m_environment) {
        CachedObject* object = nullptr;
        if (id == DOM::ID_SCRIPT)
            object = m_environment->requestScript(m_url, m_environment->encoding());
        else if (id == DOM::ID_IMG || id == DOM::ID_IMAGE)
            object = m_environment->requestImage(m_url);
        else if (id == DOM::ID_LINK && m_linkIsStyleSheet)
            object = m_environment->requestStyleSheet(m_url, m_environment->encoding());
        if (object)
            m_environment->registerPreload(object);
    }
    m_url.clear();
    m_linkIsStyleSheet = false;
}

// Finds import rules one character at a time. States 1 to 3 skip comments, 4 and 5 read the rule
// name, 6 to 8 the value and the blanks around it. For @import url(a.css); the path is 0, 4, 5, 6,
// 7, and the semicolon ends the rule with the name import and the value url(a.css).
void PreloadScanner::cssCharacter(QChar c)
{
    const ushort u = c.unicode();
    switch (m_cssState) {
    case 0:
        if (u == '/')
            m_cssState = 1;
        else if (u == '@')
            m_cssState = 4;
        break;
    case 1:
        m_cssState = u == '*' ? 2 : 0;
        break;
    case 2:
        if (u == '*')
            m_cssState = 3;
        break;
    // A run of asterisks stays in this state, so a comment ending in several of them is still
    // closed by the slash.
    case 3:
        if (u == '/')
            m_cssState = 0;
        else if (u != '*')
            m_cssState = 2;
        break;
    case 4:
        if (isLetter(c)) {
            // Name and value start afresh here, so remains of a rule given up halfway cannot leak
            // into this one.
            m_cssRule = c;
            m_cssValue.clear();
            m_cssState = 5;
        } else {
            m_cssState = 0;
        }
        break;
    case 5:
        if (isBlank(c))
            m_cssState = 6;
        else if (u == ';')
            m_cssState = 0;
        else
            m_cssRule += c;
        break;
    case 6:
        if (isBlank(c))
            break;
        if (u == ';') {
            m_cssState = 0;
        } else {
            m_cssValue += c;
            m_cssState = 7;
        }
        break;
    case 7:
        if (isBlank(c)) {
            m_cssState = 8;
        } else if (u == ';') {
            cssRuleEnded();
            m_cssState = 0;
        } else {
            m_cssValue += c;
        }
        break;
    // Only a semicolon may follow the blanks. Anything else, such as a media name or an opening
    // brace, gives the rule up without a request.
    case 8:
        if (isBlank(c))
            break;
        if (u == ';')
            cssRuleEnded();
        m_cssState = 0;
        break;
    default:
        m_cssState = 0;
        break;
    }
}

// Called for each rule ended by a semicolon after a value, so other rules such as charset arrive
// too and are just cleared. The name is compared in lower case.
void PreloadScanner::cssRuleEnded()
{
    if (m_cssRule.toLower() == QLatin1String("import") && !m_cssValue.isEmpty() && m_environment) {
        const QString url = cleanCSSURL(m_cssValue);
        // url() has nothing between its brackets and cleans to an empty address, which is not
        // requested.
        if (!url.isEmpty()) {
            if (CachedObject* object = m_environment->requestStyleSheet(url, m_environment->encoding()))
                m_environment->registerPreload(object);
        }
    }
    m_cssRule.clear();
    m_cssValue.clear();
}

} // namespace orvel
