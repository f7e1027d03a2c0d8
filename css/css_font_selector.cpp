/*
 * Turns font-face rules into application fonts reached through generated family names. Registering
 * a rule builds a face with its ordered sources and files it under each lower-cased family name.
 * loadFamily requests the remote sources; when one finishes, its data is rewritten to carry a
 * generated name and added to the Qt font database, and the document is told. resolveFamily then
 * translates a page's name into the generated ones. Since that database is shared by the whole
 * process, the generated names keep fonts with equal declared names apart.
 */
#include "css/css_font_selector.h"

#include "css/css_names.h"
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_value_impl.h"
#include "css/cssom_services.h"
#include "loader/cached_font.h"
#include "rendering/font.h"
#include "settings/orvel_logging.h"

#include <QAtomicInt>
#include <QFontDatabase>
#include <QtEndian>

#include <algorithm>

namespace DOM {

namespace {

quint32 get32(const QByteArray& b, int at)
{
    return qFromBigEndian<quint32>(b.constData() + at);
}
quint16 get16(const QByteArray& b, int at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}
void put32(QByteArray& b, quint32 v)
{
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}
void put16(QByteArray& b, quint16 v)
{
    char c[2];
    qToBigEndian(v, c);
    b.append(c, 2);
}
void set32(QByteArray& b, int at, quint32 v)
{
    qToBigEndian(v, b.data() + at);
}

// Adds the table up as big-endian 32-bit words, wrapping on overflow. Zero bytes complete the last
// word: 5 bytes are padded with (4 - 1) % 4 = 3, while 8 bytes get none.
quint32 tableChecksum(const QByteArray& table)
{
    QByteArray padded = table;
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    quint32 sum = 0;
    for (int i = 0; i < padded.size(); i += 4)
        sum += get32(padded, i);
    return sum;
}

// A name table of family, subfamily, full and PostScript name, in the Unicode encoding of the
// Windows platform, which every rasteriser reads.
QByteArray nameTable(const QString& family)
{
    const QString names[] = {family, QStringLiteral("Regular"), family, family};
    const quint16 ids[] = {1, 2, 4, 6};
    QByteArray strings;
    QByteArray table;
    put16(table, 0);
    put16(table, 4);
    // Where the strings begin: a 6-byte header plus four 12-byte records, so 54.
    put16(table, 6 + 12 * 4);
    for (int i = 0; i < 4; ++i) {
        QByteArray text;
        for (QChar c : names[i])
            put16(text, c.unicode());
        put16(table, 3);
        put16(table, 1);
        put16(table, 0x409);
        put16(table, ids[i]);
        put16(table, quint16(text.size()));
        // The offset counts from the start of the strings, so it is read before this text is
        // added. For "orvel-web-font-1" (16 units, 32 bytes) the four offsets are 0, 32, 46 and
        // 78.
        put16(table, quint16(strings.size()));
        strings += text;
    }
    return table + strings;
}

// Counts from 1 and is shared by all documents, so two installs never ask for the same family
// name. A refused font still uses up its number.
int nextFontSerial()
{
    static QAtomicInt serial;
    return serial.fetchAndAddRelaxed(1) + 1;
}

// Gives the name a face is filed under. Generic keywords become prefixed names, strings are taken
// as they are, and anything else gives a null string, which registerFontFaceRule skips.
QString familyOf(CSSValueImpl* value)
{
    if (!value || !value->isPrimitiveValue())
        return QString();
    auto* primitive = static_cast<CSSPrimitiveValueImpl*>(value);
    switch (primitive->identId()) {
    case CSS_VAL_SERIF:
        return QStringLiteral("-orvel-serif");
    case CSS_VAL_SANS_SERIF:
        return QStringLiteral("-orvel-sans-serif");
    case CSS_VAL_CURSIVE:
        return QStringLiteral("-orvel-cursive");
    case CSS_VAL_FANTASY:
        return QStringLiteral("-orvel-fantasy");
    case CSS_VAL_MONOSPACE:
        return QStringLiteral("-orvel-monospace");
    default:
        break;
    }
    if (primitive->primitiveType() == CSSPrimitiveValueImpl::CSS_STRING)
        return primitive->stringValue().string();
    return QString();
}

} // namespace

// Copies the font with its name table replaced by one that carries family. The first pass checks
// the directory and each table's range, so the second can cut tables out without further tests;
// out is written only once those checks have passed.
bool renameSfntFamily(const QByteArray& sfnt, const QString& family, QByteArray& out)
{
    if (sfnt.size() < 12)
        return false;
    const quint32 flavor = get32(sfnt, 0);
    if (flavor != 0x00010000 && flavor != 0x4F54544F /* OTTO */ && flavor != 0x74727565 /* true */)
        return false;
    const int numTables = get16(sfnt, 4);
    if (numTables == 0 || 12 + 16 * numTables > sfnt.size())
        return false;
    const QByteArray names = nameTable(family);
    bool hasName = false;
    for (int i = 0; i < numTables; ++i) {
        const int entry = 12 + 16 * i;
        // 64-bit, so that the sum of two large 32-bit values cannot wrap around and pass the range
        // check.
        const quint64 offset = get32(sfnt, entry + 8);
        const quint64 length = get32(sfnt, entry + 12);
        if (offset + length > quint64(sfnt.size()))
            return false;
        if (get32(sfnt, entry) == 0x6E616D65 /* name */)
            hasName = true;
    }
    if (!hasName)
        return false;

    // The directory keeps its order and tags; the loop patches the offsets and lengths, as a name
    // table of another size moves what follows it.
    out = sfnt.left(12 + 16 * numTables);
    for (int i = 0; i < numTables; ++i) {
        const int entry = 12 + 16 * i;
        const bool isName = get32(sfnt, entry) == 0x6E616D65;
        const QByteArray table = isName ? names : sfnt.mid(int(get32(sfnt, entry + 8)), int(get32(sfnt, entry + 12)));
        // out ends on a multiple of 4 here: the directory takes 12 + 16 * n bytes and each table
        // is padded after it. With 10 tables the first one starts at 172. The length recorded
        // leaves the padding out.
        set32(out, entry + 8, quint32(out.size()));
        set32(out, entry + 12, quint32(table.size()));
        if (isName)
            set32(out, entry + 4, tableChecksum(table));
        out += table;
        out.append(QByteArray((4 - out.size() % 4) % 4, '\0'));
    }
    return true;
}

CSSFontFaceSource::CSSFontFaceSource(const DOMString& url, bool remote)
    : m_url(url)
    , m_remote(remote)
{
}

CSSFontFaceSource::~CSSFontFaceSource()
{
    // Unregisters first, so the cached font keeps no pointer to a destroyed client.
    if (m_cachedFont && m_registered)
        cssomServices()->removeFontClient(m_cachedFont, this);
    // Only what this source added goes: no other source, document or family is touched.
    if (m_fontId != -1) {
        // Shared fonts of the family are rebuilt while its data is still there.
        orvel::Font::reloadFamilies(m_installedFamily);
        QFontDatabase::removeApplicationFont(m_fontId);
    }
}

void CSSFontFaceSource::notifyFinished(orvel::CachedObject* object)
{
    // The first source to install wins for the whole face; those finishing later are ignored. A
    // failed load or refused file leaves the face open to its other sources.
    if ((m_face && m_face->isInstalled()) || !object || object->hasFailed())
        return;
    if (!installFont(static_cast<orvel::CachedFont*>(object)->font()))
        return;
    CSSFontSelector* selector = m_face ? m_face->selector() : nullptr;
    if (selector && selector->document() && m_registered)
        selector->fontsChanged();
}

// Answers true only when this call added the font. On any refusal m_fontId stays -1, so the
// destructor has nothing to remove.
bool CSSFontFaceSource::installFont(const QByteArray& data)
{
    if (m_fontId != -1 || (m_face && m_face->isInstalled()))
        return false;
    const QString family = QStringLiteral("orvel-web-font-%1").arg(nextFontSerial());
    QByteArray renamed;
    if (!renameSfntFamily(data, family, renamed)) {
        qCWarning(orvelLoggingCategory) << "web font refused: not a font file" << m_url.string();
        return false;
    }
    const int id = QFontDatabase::addApplicationFontFromData(renamed);
    if (id == -1)
        return false;
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    if (families != QStringList {family}) {
        // The rasteriser read another name than ours: the font would be reachable by it everywhere.
        QFontDatabase::removeApplicationFont(id);
        qCWarning(orvelLoggingCategory) << "web font refused: its family name cannot be made private" << m_url.string();
        return false;
    }
    // Recorded only after the family check, since the destructor uses both values to undo the
    // installation.
    m_fontId = id;
    m_installedFamily = family;
    orvel::Font::reloadFamilies(family);
    if (m_face)
        m_face->setInstalled();
    return true;
}

WebFontFace::WebFontFace(CSSFontSelector* selector)
    : m_selector(selector)
{
}

WebFontFace::~WebFontFace()
{
    // The face owns its sources; deleting them also ends their client registrations and removes
    // the installed font.
    qDeleteAll(m_sources);
}

void WebFontFace::appendSource(CSSFontFaceSource* source)
{
    // Grows by a quarter rather than one by one: an empty list asks for 16, a full 16 for max(17,
    // 21, 16) = 21.
    if (m_sources.size() == m_sources.capacity())
        m_sources.reserve(std::max({m_sources.size() + 1, m_sources.size() + m_sources.size() / 4 + 1, 16}));
    m_sources.append(source);
    source->setFace(this);
}

// Requests all remote sources at once instead of trying them in order. It acts once per face; a
// face without sources stays unrequested, so sources added later can still be loaded.
void WebFontFace::startLoading()
{
    if (m_requested || m_sources.isEmpty())
        return;
    DocumentImpl* document = m_selector ? m_selector->document() : nullptr;
    for (CSSFontFaceSource* source : m_sources) {
        if (!source->isRemote())
            continue;
        if (!source->cachedFont())
            source->setCachedFont(cssomServices()->requestFont(document, source->url().string()));
        if (!source->cachedFont())
            continue;
        // Set before the client is added, so a notifyFinished made from inside that call would
        // already pass the m_registered test and announce the font.
        source->setRegistered();
        cssomServices()->addFontClient(source->cachedFont(), source);
    }
    m_requested = true;
}

// Local sources count as loaded. A remote one that has no cached font yet does not, so this is
// false before startLoading.
bool WebFontFace::allSourcesLoaded() const
{
    for (const CSSFontFaceSource* source : m_sources) {
        if (source->isRemote() && (!source->cachedFont() || source->cachedFont()->isLoading()))
            return false;
    }
    return true;
}

// A source without a cached font counts as usable, since nothing has failed for it: this covers
// local sources and remote ones not yet requested.
bool WebFontFace::hasUsableSource() const
{
    for (const CSSFontFaceSource* source : m_sources) {
        if (!source->cachedFont() || !source->cachedFont()->hasFailed())
            return true;
    }
    return false;
}

QString WebFontFace::installedFamily() const
{
    for (const CSSFontFaceSource* source : m_sources) {
        if (!source->installedFamily().isEmpty())
            return source->installedFamily();
    }
    return QString();
}

CSSFontSelector::CSSFontSelector(DocumentImpl* document)
    : m_document(document)
{
}

CSSFontSelector::~CSSFontSelector()
{
    // One release per map entry, matching the reference taken for each name; a face filed under
    // two names is released twice.
    for (WebFontFace* face : qAsConst(m_faces))
        face->deref();
}

void CSSFontSelector::fontsChanged()
{
    if (m_document)
        cssomServices()->webFontsChanged(m_document);
}

// Ignores a rule unless family and src are non-empty lists and unicode-range, if present, is a
// list too. Remote sources need a supported format and a document to load for.
void CSSFontSelector::registerFontFaceRule(CSSFontFaceRuleImpl* rule)
{
    CSSStyleDeclarationImpl* block = rule ? rule->declaration() : nullptr;
    if (!block)
        return;
    CSSValueImpl* family = block->getPropertyCSSValue(CSS_PROP_FONT_FAMILY);
    CSSValueImpl* src = block->getPropertyCSSValue(CSS_PROP_SRC);
    CSSValueImpl* range = block->getPropertyCSSValue(CSS_PROP_UNICODE_RANGE);
    if (!family || !src || !family->isValueList() || !src->isValueList() || (range && !range->isValueList()))
        return;
    auto* families = static_cast<CSSValueListImpl*>(family);
    auto* sources = static_cast<CSSValueListImpl*>(src);
    if (!families->length() || !sources->length())
        return;

    WebFontFace* face = nullptr;
    for (unsigned i = 0; i < sources->length(); ++i) {
        CSSValueImpl* item = sources->item(i);
        if (!item || item->cssValueType() != CSSValueImpl::CSS_CUSTOM)
            continue;
        auto* value = dynamic_cast<CSSFontFaceSrcValueImpl*>(item);
        if (!value)
            continue;
        CSSFontFaceSource* source = nullptr;
        if (value->isLocal())
            source = new CSSFontFaceSource(value->resource(), false);
        else if (value->isSupportedFormat() && m_document)
            source = new CSSFontFaceSource(value->resource(), true);
        if (!source)
            continue;
        if (!face)
            face = new WebFontFace(this);
        face->appendSource(source);
    }
    if (!face)
        return;
    if (!face->hasUsableSource()) {
        delete face;
        return;
    }
    face->ref(); // held while the names are registered
    for (unsigned i = 0; i < families->length(); ++i) {
        const QString name = familyOf(families->item(i));
        if (name.isEmpty())
            continue;
        face->appendName(name);
        // Each map entry owns a reference. With two names the face takes 1 + 2 and gives one back
        // below, leaving the two that the destructor releases; with no usable name none remains.
        face->ref();
        m_faces.insert(name.toLower(), face);
    }
    face->deref();
}

// Starts every face filed under the name, ignoring case. Repeated calls are cheap, as startLoading
// returns early once it has requested.
void CSSFontSelector::loadFamily(const DOMString& family)
{
    const QString name = family.string().toLower();
    for (auto it = m_faces.find(name); it != m_faces.end() && it.key() == name; ++it)
        it.value()->startLoading();
}

// Answers the generated names to look up in the font database. Faces still loading contribute
// nothing, so the list can be empty now and filled after fontsChanged.
QStringList CSSFontSelector::resolveFamily(const QString& family) const
{
    QStringList installed;
    const QList<WebFontFace*> faces = m_faces.values(family.toLower());
    // Qt lists the values of one key newest first; walking backwards restores the order of
    // registration. A face filed twice under one key, as with "Foo" and "foo", is listed once.
    for (auto it = faces.crbegin(); it != faces.crend(); ++it) {
        const QString name = (*it)->installedFamily();
        if (!name.isEmpty() && !installed.contains(name))
            installed << name;
    }
    return installed;
}

} // namespace DOM
