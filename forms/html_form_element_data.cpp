// The form data set of HTMLFormElementImpl: the codec choice, the order of the controls and the
// url-encoded and multipart byte formats.

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "forms/html_form_element_impl.h"
#include "part/orvel_part.h"
#include "platform/zcodecs/zcharsets.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "view/orvel_view.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QStandardPaths>
#include <QTextCodec>
#include <QUrl>

namespace DOM {

namespace {

// setEnctype stores one of these three types, and the first is its fallback for whatever does not
// match the other two.
const char urlEncodedType[] = "application/x-www-form-urlencoded";
const char multipartType[] = "multipart/form-data";
const char plainTextType[] = "text/plain";

// A quote, CR or LF in a name or file name would end the quoted header value or the header line
// and let the rest of the text pass for headers or body.
QByteArray escapeHeaderValue(const QByteArray& bytes)
{
    QByteArray escaped;
    // Enough when nothing is escaped; an escaped byte takes three places and may make the array
    // grow.
    escaped.reserve(bytes.size());
    // A name of a, a quote, b, CR and LF comes out as a%22b%0D%0A, which stays inside one quoted
    // value on one line.
    for (char byte : bytes) {
        if (byte == '"')
            escaped += "%22";
        else if (byte == '\r')
            escaped += "%0D";
        else if (byte == '\n')
            escaped += "%0A";
        else
            escaped += byte;
    }
    return escaped;
}

// Takes a whole code point, not a UTF-16 unit, so the caller joins a surrogate pair first. The
// euro sign, U+20AC, gives &#8364;.
QString characterReference(uint codePoint)
{
    return QStringLiteral("&#%1;").arg(codePoint);
}

} // namespace

// The types are matched without regard to case and stored in their lower-case spelling, so
// enctype() gives one of three known values whatever the attribute held. An empty or unknown value
// ends as url-encoded.
void HTMLFormElementImpl::setEnctype(const DOMString& value)
{
    const QString text = value.string();
    // Cleared first because only the multipart branch sets it; a change from multipart to another
    // type would otherwise leave it on.
    setFormFlag(MultipartFlag, false);
    if (text.compare(QLatin1String(multipartType), Qt::CaseInsensitive) == 0) {
        m_enctype = DOMString(multipartType);
        setFormFlag(MultipartFlag, true);
    } else if (text.compare(QLatin1String(plainTextType), Qt::CaseInsensitive) == 0) {
        m_enctype = DOMString(plainTextType);
    } else {
        m_enctype = DOMString(urlEncodedType);
    }
}

// The first codec found wins: the component's encoding while accept-charset still has the
// constructor's UNKNOWN, then the names listed in accept-charset, then UTF-8, then the locale's
// codec. A result of codecForName counts only when ok is true.
QTextCodec* HTMLFormElementImpl::submissionCodec() const
{
    QTextCodec* codec = nullptr;
    bool ok = false;
    DocumentImpl* doc = document();
    if (m_acceptCharset.string() == QLatin1String("UNKNOWN") && doc && doc->view() && doc->view()->part()) {
        QTextCodec* found = ZCharsets::codecForName(doc->view()->part()->encoding(), ok);
        if (ok)
            codec = found;
    }
    if (!codec) {
        QString names = m_acceptCharset.string();
        // Commas and spaces both separate names and empty parts are dropped, so "latin1, utf-8"
        // gives two names, tried from left to right.
        names.replace(QLatin1Char(','), QLatin1Char(' '));
        const QStringList list = names.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (const QString& name : list) {
            QTextCodec* found = ZCharsets::codecForName(name, ok);
            if (ok) {
                codec = found;
                break;
            }
        }
    }
    if (!codec) {
        QTextCodec* found = ZCharsets::codecForName(QStringLiteral("UTF-8"), ok);
        codec = ok ? found : QTextCodec::codecForLocale();
    }
    // Hebrew in visual order is sent in logical order.
    if (codec && codec->mibEnum() == 11) {
        // Without a logical codec in Qt the visual one is kept, so a codec already found is not
        // lost here.
        if (QTextCodec* logical = QTextCodec::codecForMib(85))
            codec = logical;
    }
    return codec;
}

// Replaces what codec cannot encode before the conversion, so that fromUnicode has nothing left to
// substitute. With a Latin-1 codec, a 5 and a euro sign give 5&#8364;. codec is used without a
// null check, so the caller must pass one.
QByteArray HTMLFormElementImpl::encodeWithCodec(QTextCodec* codec, const QString& text)
{
    QString encodable;
    encodable.reserve(text.size());
    const int length = text.size();
    for (int i = 0; i < length; ++i) {
        const QChar unit = text.at(i);
        // A valid pair is tested and replaced as one character: D83D DE00 becomes the single
        // reference &#128512;, not two for its halves. The test of i + 1 keeps a high surrogate at
        // the end of the text from reading past it.
        if (unit.isHighSurrogate() && i + 1 < length && text.at(i + 1).isLowSurrogate()) {
            const QString pair = text.mid(i, 2);
            if (codec->canEncode(pair))
                encodable += pair;
            else
                encodable += characterReference(QChar::surrogateToUcs4(unit, text.at(i + 1)));
            // Steps over the low half, which the loop would otherwise take for a lone surrogate.
            ++i;
            continue;
        }
        // A half without its partner is no character, so U+FFFD takes its place, or &#65533; when
        // the codec lacks that too.
        const QChar character = unit.isSurrogate() ? QChar(QChar::ReplacementCharacter) : unit;
        if (codec->canEncode(character))
            encodable += character;
        else
            encodable += characterReference(character.unicode());
    }
    return codec->fromUnicode(encodable);
}

// Letters, digits and the four marks tested below stay as they are, a space becomes a plus sign,
// and LF and CRLF both become %0D%0A. Thus "a b&c" gives a+b%26c.
QByteArray HTMLFormElementImpl::urlEncodeBytes(const QByteArray& bytes)
{
    static const char hexDigits[] = "0123456789ABCDEF";
    int lineBreaks = 0;
    for (char byte : bytes) {
        if (byte == '\r' || byte == '\n')
            ++lineBreaks;
    }
    QByteArray out;
    // The largest possible output: three bytes for each input byte, and three more for a line
    // break because one LF writes six. The writes below use a raw pointer without a bounds check,
    // so a longer escape would have to be counted here too.
    out.resize(bytes.size() * 3 + lineBreaks * 3);
    char* write = out.data();
    // A CR is held back until the next byte shows whether it begins a CRLF. An LF then writes both
    // halves, so the pair gives one %0D%0A; before another byte the CR is written as %0D.
    bool pendingCR = false;
    char previous = 0;
    for (char c : bytes) {
        // Unsigned, because a plain char above 127 may be negative and the shift below would then
        // index outside hexDigits.
        const unsigned char byte = static_cast<unsigned char>(c);
        if (pendingCR && byte != '\n') {
            *write++ = '%';
            *write++ = '0';
            *write++ = 'D';
            pendingCR = false;
        }
        if ((byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') || (byte >= '0' && byte <= '9') || byte == '-'
            || byte == '.' || byte == '_' || byte == '*') {
            *write++ = char(byte);
        } else if (byte == ' ') {
            *write++ = '+';
        } else if (byte == '\n') {
            for (char e : {'%', '0', 'D', '%', '0', 'A'})
                *write++ = e;
            pendingCR = false;
        } else if (byte == '\r') {
            if (previous != '\n')
                pendingCR = true;
        } else {
            *write++ = '%';
            *write++ = hexDigits[byte >> 4];
            *write++ = hexDigits[byte & 15];
        }
        previous = c;
    }
    out.truncate(int(write - out.data()));
    return out;
}

// The result follows the tree, not the order in which the controls joined. Members outside root's
// subtree are left out, which buildFormData notices by the shorter result.
QVector<NodeImpl*> HTMLFormElementImpl::collectInDocumentOrder(NodeImpl* root, const QSet<NodeImpl*>& set)
{
    QVector<NodeImpl*> found;
    for (NodeImpl* node = root; node; node = node->traverseNextNode(root)) {
        if (set.contains(node))
            found.append(node);
    }
    return found;
}

// The result counts only when ok is true. ok is set at the very end, so a failed control or a
// refused question returns empty data with ok false, while empty data with ok true is a form that
// had nothing to send.
QByteArray HTMLFormElementImpl::buildFormData(bool& ok)
{
    ok = false;
    QTextCodec* codec = submissionCodec();

    QSet<NodeImpl*> members;
    for (HTMLGenericFormElementImpl* control : controls())
        members.insert(control);
    QVector<NodeImpl*> ordered = collectInDocumentOrder(this, members);
    if (ordered.size() < controls().size()) {
        // Controls that the tree builder placed outside the form's subtree still go in document order.
        DocumentImpl* doc = document();
        NodeImpl* top = doc ? doc->documentElement() : nullptr;
        if (top)
            ordered = collectInDocumentOrder(top, members);
    }
    // Controls may run event loops of their own (the key generator's wizard); each is held for the
    // whole building and asked only while it still belongs to this form.
    QVector<NodeRef> held;
    held.reserve(ordered.size());
    for (NodeImpl* node : qAsConst(ordered))
        held.append(NodeRef(node));

    // Multipart needs POST as well: a GET form with that enctype is still url-encoded.
    const bool multipart = isPost() && isMultipart();
    // runSubmission hands the same m_boundary to the part, so the separators in the body have to
    // match it exactly.
    const QByteArray boundary = m_boundary.toLatin1();
    QByteArray data;
    QStringList toUpload;
    QStringList notFound;

    for (const NodeRef& ref : qAsConst(held)) {
        auto* control = static_cast<HTMLGenericFormElementImpl*>(ref.get());
        // Tested at each control's turn, not when the list is made, since an earlier control's
        // event loop may have moved or disabled this one.
        if (control->form() != this || control->disabled())
            continue;
        FormDataEntries entries;
        if (!control->appendFormData(codec, entries, multipart)) {
            // A plain false skips a control with nothing to send; together with formDataFailed it
            // ends the whole submission.
            if (control->formDataFailed())
                return QByteArray();
            continue;
        }
        // entries is flat, names and values by turns, so the step of two reads pairs, and a last
        // name without a value is not sent.
        for (int i = 0; i + 1 < entries.size(); i += 2) {
            const QByteArray& name = entries.at(i);
            const QByteArray& value = entries.at(i + 1);
            if (!multipart) {
                // Empty data means that no pair has been written yet, so no & goes before this
                // one.
                if (!data.isEmpty()) {
                    data += '&';
                    data += urlEncodeBytes(name);
                    data += '=';
                    data += urlEncodeBytes(value);
                } else if (name == "isindex") {
                    // A leading isindex entry is sent as its bare value: hello world gives
                    // hello+world, with no name or equals sign.
                    data += urlEncodeBytes(value);
                } else {
                    data += urlEncodeBytes(name);
                    data += '=';
                    data += urlEncodeBytes(value);
                }
                continue;
            }

            QByteArray header = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"";
            header += escapeHeaderValue(name);
            header += '"';
            if (control->id() == ID_INPUT && control->formInputType() == 7) {
                const QString path = control->uploadFilePath().trimmed();
                QUrl url;
                const QString inDocuments
                    = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') + path;
                // A relative path is taken from the documents folder only when the file exists
                // there; otherwise the text is parsed as a URL just as it was given.
                if (!path.isEmpty() && QDir::isRelativePath(path) && QFileInfo::exists(inDocuments))
                    url = QUrl::fromLocalFile(inDocuments);
                else
                    url = QUrl(path, QUrl::TolerantMode);
                const QString fileName = url.fileName(QUrl::FullyDecoded);
                QByteArray fileNameText = encodeWithCodec(codec, fileName);
                header += "; filename=\"" + escapeHeaderValue(fileNameText) + '"';
                // An empty path makes an invalid URL, so an upload field without a choice still
                // sends its part, with an empty filename and no Content-Type, and appears in
                // neither question below.
                if (url.isValid()) {
                    toUpload << url.toDisplayString(QUrl::PreferLocalFile);
                    const QString mimeType = QMimeDatabase().mimeTypeForUrl(url).name();
                    if (!mimeType.isEmpty())
                        header += "\r\nContent-Type: " + mimeType.toLatin1();
                } else if (!path.isEmpty()) {
                    notFound << url.toDisplayString(QUrl::PreferLocalFile);
                }
            }
            header += "\r\n\r\n";
            data += header;
            data += value;
            data += "\r\n";
        }
        if (multipart && ((control->id() == ID_INPUT && control->formInputType() == 0) || control->id() == ID_TEXTAREA))
            control->clearUnsubmittedChange();
    }

    // Both questions come before the data is returned, so refusing either one leaves nothing to
    // submit.
    if (multipart) {
        if (!notFound.isEmpty()) {
            const ZMessageBox::ButtonCode answer = ZMessageBox::warningContinueCancelList(nullptr,
                zi18n("The following files will not be uploaded because they could not be found.\n"
                      "Do you want to continue?"),
                notFound, zi18n("Submit Confirmation"), ZGuiItem(zi18n("&Submit Anyway"), QStringLiteral("dialog-ok")),
                ZStandardGuiItem::cancel());
            if (answer != ZMessageBox::Continue)
                return QByteArray();
        }
        if (!toUpload.isEmpty()) {
            const ZMessageBox::ButtonCode answer = ZMessageBox::warningContinueCancelList(nullptr,
                zi18n("You are about to transfer the following files from your local computer to the Internet.\n"
                      "Do you really want to continue?"),
                toUpload, zi18n("Send Confirmation"),
                ZGuiItem(zi18np("&Send File", "&Send Files", toUpload.size()), QStringLiteral("document-export")),
                ZStandardGuiItem::cancel());
            if (answer != ZMessageBox::Continue)
                return QByteArray();
        }
        // The closing separator is written even when no control gave an entry, so the body still
        // ends properly.
        data += "--" + boundary + "--\r\n";
    }
    ok = true;
    return data;
}

} // namespace DOM
