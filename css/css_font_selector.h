#ifndef ORVEL_CSS_CSS_FONT_SELECTOR_H
#define ORVEL_CSS_CSS_FONT_SELECTOR_H

#include "core/dom_string.h"
#include "core/shared.h"
#include "loader/cached_object.h"

#include <QByteArray>
#include <QMultiHash>
#include <QString>
#include <QStringList>
#include <QVector>

namespace orvel {
class CachedFont;
}

namespace DOM {

class CSSFontFaceRuleImpl;
class CSSFontSelector;
class DocumentImpl;
class WebFontFace;

// One src item of a font-face rule. A downloaded font is installed under a private family name
// of its own, never under the names the page or the font file give: those would reach every
// document and the host's own widgets. Pages find it through their document's font selector.
class CSSFontFaceSource : public orvel::CachedObjectClient {
public:
    CSSFontFaceSource(const DOMString& url, bool remote);
    ~CSSFontFaceSource() override;
    CSSFontFaceSource(const CSSFontFaceSource&) = delete;
    CSSFontFaceSource& operator=(const CSSFontFaceSource&) = delete;

    void notifyFinished(orvel::CachedObject* object) override;

    // Installs the font data under this source's private family; false when it is refused.
    bool installFont(const QByteArray& data);

    const DOMString& url() const { return m_url; }
    orvel::CachedFont* cachedFont() const { return m_cachedFont; }
    void setCachedFont(orvel::CachedFont* font) { m_cachedFont = font; }
    WebFontFace* face() const { return m_face; }
    void setFace(WebFontFace* face) { m_face = face; }
    int applicationFontId() const { return m_fontId; }
    bool isRegistered() const { return m_registered; }
    void setRegistered() { m_registered = true; }
    bool isRemote() const { return m_remote; }
    // The family the installed font answers to; empty until installed.
    const QString& installedFamily() const { return m_installedFamily; }

private:
    DOMString m_url;
    orvel::CachedFont* m_cachedFont = nullptr;
    WebFontFace* m_face = nullptr;
    int m_fontId = -1;
    bool m_registered = false;
    bool m_remote;
    QString m_installedFamily;
};

// One font-face rule: its family names and sources. Counted: one reference per family name
// under which its selector registered it.
class WebFontFace : public orvel::Shared<WebFontFace> {
public:
    explicit WebFontFace(CSSFontSelector* selector);
    ~WebFontFace();

    void appendSource(CSSFontFaceSource* source);
    void appendName(const QString& name) { m_names.append(name); }
    void startLoading();
    bool allSourcesLoaded() const;
    bool hasUsableSource() const;

    const QStringList& names() const { return m_names; }
    const QVector<CSSFontFaceSource*>& sources() const { return m_sources; }
    CSSFontSelector* selector() const { return m_selector; }
    bool isRequested() const { return m_requested; }
    bool isInstalled() const { return m_installed; }
    void setInstalled() { m_installed = true; }
    // The private family of its installed source; empty while none is installed.
    QString installedFamily() const;

private:
    QStringList m_names;
    QVector<CSSFontFaceSource*> m_sources;
    CSSFontSelector* m_selector;
    bool m_requested = false;
    bool m_installed = false;
};

// The web fonts of one document, by lower-cased family name.
class CSSFontSelector : public orvel::Shared<CSSFontSelector> {
public:
    explicit CSSFontSelector(DocumentImpl* document);
    virtual ~CSSFontSelector();

    virtual void fontsChanged();

    void registerFontFaceRule(CSSFontFaceRuleImpl* rule);
    void loadFamily(const DOMString& family);
    // The installed families that a family name of this document stands for, in rule order;
    // empty when none of its faces is installed. Other documents never see them.
    QStringList resolveFamily(const QString& family) const;

    DocumentImpl* document() const { return m_document; }
    const QMultiHash<QString, WebFontFace*>& faces() const { return m_faces; }

private:
    DocumentImpl* m_document;
    QMultiHash<QString, WebFontFace*> m_faces;
};

// A copy of an sfnt font whose name table names only the given family; false when the data
// is not a well-formed sfnt font (a table outside the data, a collection, no name table).
bool renameSfntFamily(const QByteArray& sfnt, const QString& family, QByteArray& out);

} // namespace DOM

#endif
