#include "token_recorder.h"

#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/named_attr_map_impl.h"
#include "parser/html_tokenizer.h"

#include <QRegularExpression>

using namespace orvel;

namespace {

QString nameOf(quint16 id)
{
    if (id == 0xFFFF)
        return QStringLiteral("#unnamed");
    return DOM::nameTable(DOM::NameTableKind::LocalName)->nameOf(id).string();
}

QString escaped(const QString& text)
{
    QString out;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            out += QLatin1String("\\n");
        else if (c == QLatin1Char('\t'))
            out += QLatin1String("\\t");
        else if (c == QLatin1Char('\\'))
            out += QLatin1String("\\\\");
        else if (c == QLatin1Char('"'))
            out += QLatin1String("\\\"");
        else if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

QString TokenRecorder::describe(const ParserToken* token)
{
    const QString text = token->text ? token->text->string() : QString();
    if (token->id == tokenText)
        return QLatin1Char('"') + escaped(text) + QLatin1Char('"');
    if (token->id == tokenComment)
        return QStringLiteral("<!--") + escaped(text) + QStringLiteral("-->");
    if (token->id == tokenComment + endTagOffset)
        return QStringLiteral("</#comment>");
    if (token->isEndTag() && token->id != tokenUnnamedTag)
        return QStringLiteral("</") + nameOf(token->id - endTagOffset) + QLatin1Char('>');
    QString line = QLatin1Char('<') + nameOf(token->id);
    if (token->attributes) {
        for (unsigned i = 0; i < token->attributes->length(); ++i) {
            const DOM::AttributeEntry& a = token->attributes->entryAt(i);
            line += QLatin1Char(' ');
            if (a.prefixId())
                line += DOM::nameTable(DOM::NameTableKind::Prefix)->nameOf(a.prefixId()).string() + QLatin1Char(':');
            line += nameOf(a.localNameId()) + QStringLiteral("=\"") + escaped(DOM::DOMString(a.value()).string())
                + QLatin1Char('"');
        }
    }
    if (token->selfClosing)
        line += QLatin1Char('/');
    return line + QLatin1Char('>');
}

void TokenRecorder::handleToken(ParserToken* token)
{
    lines << describe(token);
    const quint16 id = token->id;
    if (id == DOM::ID_SCRIPT && !token->selfClosing && m_scriptCount < 512) {
        m_currentScript = reinterpret_cast<DOM::NodeImpl*>(&m_scriptNodes[m_scriptCount++]);
        const DOM::DOMString type = token->attributeValue(DOM::ATTR_TYPE);
        m_accepted.insert(m_currentScript, type.isNull() || type.string().contains(QLatin1String("javascript")));
    } else if (id == DOM::ID_SCRIPT + endTagOffset) {
        m_currentScript = nullptr;
    } else if (id == DOM::ID_SELECT) {
        m_inSelect = true;
    } else if (id == DOM::ID_SELECT + endTagOffset) {
        m_inSelect = false;
    } else if (id == tokenText) {
        m_inlineSeen = true;
    }
    if (onToken)
        onToken(token);
}

void TokenRecorder::handleDoctype(DoctypeRecord* doctype)
{
    lines << QStringLiteral("<!DOCTYPE %1|%2|%3|%4>")
                 .arg(escaped(doctype->name), escaped(doctype->publicId), escaped(doctype->systemId),
                     escaped(doctype->internalSubset));
}

bool TokenRecorder::acceptsScriptType(DOM::NodeImpl* script) const
{
    return m_accepted.value(script, false);
}

TestScript::TestScript(const QString& url, const QString& text, bool loaded)
    : CachedScript(DOM::DOMString(url), text)
{
    setLoading(!loaded);
}

void TestScript::finishLoading()
{
    setLoading(false);
    forEachClient([this](orvel::CachedObjectClient* c) { c->notifyFinished(this); });
}

TestEnvironment::~TestEnvironment()
{
    qDeleteAll(m_scripts);
}

void TestEnvironment::executeScript(const QString& fileName, int line, const QString& code)
{
    log << QStringLiteral("run %1:%2 %3").arg(fileName).arg(line).arg(code);
    for (const QString& command : code.split(QStringLiteral(" ;; "))) {
        if (!command.startsWith(QLatin1String("w:")) || !tokenizer)
            continue;
        // "%1/" becomes "</" in the written text and "%N/" becomes "%N-1/", so that written
        // scripts can hold end tags of their own at any depth.
        QString text = command.mid(2);
        static const QRegularExpression level(QStringLiteral("%(\\d)/"));
        QString out;
        int last = 0;
        for (auto it = level.globalMatch(text); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            out += text.mid(last, m.capturedStart() - last);
            const int n = m.captured(1).toInt();
            out += n <= 1 ? QStringLiteral("</") : QStringLiteral("%%1/").arg(n - 1);
            last = m.capturedEnd();
        }
        out += text.mid(last);
        tokenizer->write(TokenizerInputString(out), false);
    }
}

QString TestEnvironment::completeURL(const QString& url) const
{
    return url.contains(QLatin1String("://")) ? url : QStringLiteral("http://doc.test/") + url;
}

CachedScript* TestEnvironment::requestScript(const QString& url, const QString&)
{
    const QString complete = completeURL(url);
    requests << QStringLiteral("script ") + complete;
    return m_scripts.value(complete);
}

CachedObject* TestEnvironment::requestImage(const QString& url)
{
    requests << QStringLiteral("image ") + completeURL(url);
    return nullptr;
}

CachedObject* TestEnvironment::requestStyleSheet(const QString& url, const QString&)
{
    requests << QStringLiteral("sheet ") + completeURL(url);
    return nullptr;
}

void TestEnvironment::registerPreload(CachedObject* object)
{
    if (object)
        ++preloadsRegistered;
}

TestScript* TestEnvironment::addScript(const QString& url, const QString& text, bool loaded)
{
    TestScript* script = new TestScript(completeURL(url), text, loaded);
    delete m_scripts.value(completeURL(url));
    m_scripts.insert(completeURL(url), script);
    return script;
}
