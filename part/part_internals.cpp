/*
 * Sets up and tears down the state behind a part and answers questions about MIME types, URLs and
 * the numbering of languages and prefetch modes. A new state takes a one-time copy of its parent
 * part's switches, so a later change in the parent does not flow down through it. The type and
 * same-page tests ask the owner part for its parent, frame record or URL, so they need a live
 * owner; the number mappings depend on their argument alone. TokenizerHold pauses a document's
 * tokenizer for as long as the hold object exists.
 */
#include "part/part_internals.h"

#include "core/document_impl.h"
#include "loader/document_access.h"
#include "parser/text_decoder.h"
#include "parser/tokenizer.h"
#include "part/child_frame.h"
#include "part/orvel_find.h"
#include "part/orvel_part.h"
#include "platform/purso/wallet.h"
#include "platform/zwidgetsaddons/zurl_label.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "view/sarv_error_dlg.h"

#include <QMimeDatabase>

namespace {

// Works on its own copy. "/" becomes an empty path and "/a/" becomes "/a"; only one slash is cut,
// so "/a//" still differs from "/a". The query stays and counts in the comparison.
QUrl withoutFragmentAndSlash(QUrl url)
{
    url.setFragment(QString());
    QString path = url.path();
    if (path == QLatin1String("/"))
        path.clear();
    else if (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    url.setPath(path);
    return url;
}

} // namespace

bool sameUrlIgnoringFragment(const QUrl& first, const QUrl& second)
{
    return withoutFragmentAndSlash(first) == withoutFragmentAndSlash(second);
}

// A null document or one without a tokenizer gives a hold that does nothing.
TokenizerHold::TokenizerHold(DOM::DocumentImpl* document)
    : m_tokenizer(document ? document->tokenizer() : nullptr)
{
    if (m_tokenizer)
        m_tokenizer->setPaused(true);
}

TokenizerHold::~TokenizerHold()
{
    // The pointer is guarded because the tokenizer may be deleted while the event loop runs; it is
    // null then and there is nothing to resume.
    if (m_tokenizer)
        m_tokenizer->setPaused(false);
}

PartInternals::PartInternals(OrvelPart* owner, QObject* parent)
    : ownerPart(owner)
    , storePassController(owner)
{
    redirectTimer.setSingleShot(true);
    progressTimer.setSingleShot(true);
    // A part made for a frame or an object starts where its parent part stands.
    auto* parentPart = qobject_cast<OrvelPart*>(parent);
    // A parent that is no OrvelPart, or has no state yet, leaves the defaults of the header in
    // place.
    if (!parentPart || !parentPart->internals())
        return;
    // Only the forced script, Java and plugin values are taken over, not the per-host ones. The
    // prefetch mode is copied but not its queue, count or known hosts, so each part has its own
    // limit.
    const PartInternals* up = parentPart->internals();
    scriptForceValue = up->scriptForceValue;
    scriptForced = up->scriptForced;
    javaForceValue = up->javaForceValue;
    javaForced = up->javaForced;
    pluginsForceValue = up->pluginsForceValue;
    pluginsForced = up->pluginsForced;
    dnsPrefetchMode = up->dnsPrefetchMode;
    dnsPrefetchDefault = up->dnsPrefetchDefault;
    localRefsOnly = up->localRefsOnly;
    localImagesForced = up->localImagesForced;
    sslInUse = up->sslInUse;
    caretBrowsing = up->caretBrowsing;
    editableDoc = up->editableDoc;
    zoomPercent = up->zoomPercent;
    fontScalePercent = up->fontScalePercent;
    detectionLanguage = up->detectionLanguage;
    encodingName = up->encodingName;
    encodingForced = up->encodingForced;
}

PartInternals::~PartInternals()
{
    // The extensions are the part's children and go with it. Records listed after the last
    // clear (or in a part never set up) go here; their child parts belong to the part.
    qDeleteAll(frames);
    qDeleteAll(objects);
    // These are owned through plain pointers. Deleting null does nothing, so a part that never
    // made some of them needs no tests.
    delete pendingSubmit;
    delete scriptErrorDialog;
    delete settingsCopy;
    delete walletHandle;
    delete textDecoder;
}

DocKind PartInternals::classifyMimeType(const QString& mimeType) const
{
    // XHTML and SVG must be matched by name first: both end in "+xml" and would otherwise come out
    // as plain XML below.
    if (mimeType == QLatin1String("application/xhtml+xml"))
        return DocKindXHTML;
    if (mimeType == QLatin1String("image/svg+xml"))
        return DocKindSVG;
    if (mimeType == QLatin1String("text/html") || mimeType.isEmpty())
        return DocKindHTML;
    const QMimeType type = QMimeDatabase().mimeTypeForName(mimeType);
    // The suffix test catches XML types that the MIME database does not know. XML goes before text
    // because XML types can also inherit from text/plain.
    if (type.inherits(QStringLiteral("text/xml")) || mimeType.endsWith(QLatin1String("+xml")))
        return DocKindXML;
    if (type.inherits(QStringLiteral("text/plain")))
        return DocKindText;
    if (orvel::DocumentAccess::instance()->supportedImageMimeTypes().contains(mimeType))
        return DocKindImage;
    OrvelPart* parent = ownerPart->parentPart();
    if (!parent)
        return DocKindHTML;
    // A frame or an iframe wraps a foreign type in an embed of its own; the page of an object
    // element is read as HTML.
    const orvel::ChildFrame* record = selfFrame ? selfFrame.data() : parent->frame(ownerPart);
    // With no record found, the frame counts as one that wraps foreign types.
    if (record && record->kind == orvel::ChildFrame::KindObject)
        return DocKindHTML;
    return DocKindOther;
}

bool PartInternals::isSamePageJump(const QUrl& url) const
{
    // A URL without a fragment is a normal load even when it names the current page. With a
    // fragment, "/a#x" is a jump on the page "/a/".
    if (url.scheme() == QLatin1String("help") || !url.hasFragment())
        return false;
    return sameUrlIgnoringFragment(url, ownerPart->url());
}

int PartInternals::decoderDetectionLanguage(int proberType)
{
    // Entry 13 maps to 1 and the later ones shift down by one: 12 stays 12, 14 gives 13, 18 gives
    // 17. The range check must change together with the table's length.
    static const int table[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 13, 14, 15, 16, 17};
    if (proberType < 0 || proberType > 18)
        return 1;
    return table[proberType];
}

int PartInternals::detectionLanguageForCodec(const QString& codecName)
{
    // Lower case lets the suffix tests match both "windows-1251" and "CP1251". The results are
    // prober types, so they go through decoderDetectionLanguage before the decoder gets them.
    const QString name = codecName.toLower();
    const auto is = [&name](std::initializer_list<const char*> names) {
        for (const char* candidate : names) {
            if (name == QLatin1String(candidate))
                return true;
        }
        return false;
    };
    const auto endsWith = [&name](const char* suffix) { return name.endsWith(QLatin1String(suffix)); };
    if (endsWith("1251") || name.startsWith(QLatin1String("koi")) || is({"iso-8859-5"}))
        return 7;
    if (endsWith("1256") || is({"iso-8859-6"}))
        return 2;
    if (endsWith("1257") || is({"iso-8859-13", "iso-8859-4"}))
        return 3;
    if (endsWith("1250") || is({"ibm852", "iso-8859-2", "iso-8859-3"}))
        return 4;
    if (endsWith("1253") || is({"iso-8859-7"}))
        return 8;
    if (endsWith("1255") || is({"iso-8859-8", "iso-8859-8-i"}))
        return 9;
    if (is({"jis7", "eucjp", "sjis"}))
        return 10;
    if (is({"gb2312", "gbk", "gb18030"}))
        return 5;
    if (is({"big5"}))
        return 6;
    if (is({"euc-kr"}))
        return 11;
    if (endsWith("1254") || is({"iso-8859-9"}))
        return 16;
    if (endsWith("1252") || is({"iso-8859-1", "iso-8859-15"}))
        return 18;
    // Unknown codecs get 1, which is also the default of the detectionLanguage field.
    return 1;
}

int PartInternals::dnsPrefetchModeForSettings(int settingsValue)
{
    // 0 stays 0, 1 becomes 2, and every other value, negative ones included, becomes 1.
    if (settingsValue == 0)
        return 0;
    return settingsValue == 1 ? 2 : 1;
}
