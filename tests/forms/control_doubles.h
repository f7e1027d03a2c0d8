#ifndef ORVEL_TESTS_FORMS_CONTROL_DOUBLES_H
#define ORVEL_TESTS_FORMS_CONTROL_DOUBLES_H

#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_replaced.h"
#include "tests/common/owning_view.h"
#include "view/orvel_view.h"

#include <QMap>
#include <QStringList>
#include <QTest>

namespace Purso {
class Wallet;
} // namespace Purso

namespace DOM {
class ElementImpl;
class HTMLElementImpl;
class HTMLFormElementImpl;
} // namespace DOM

// The id of an HTML attribute, which lives in the empty namespace.
inline quint32 htmlAttr(quint16 localId)
{
    return DOM::makeCombinedId(DOM::emptyNamespace, localId);
}

// The value of a column of the current test data row, for use inside expressions.
template <typename T> T fetched(const char* column)
{
    return *static_cast<T*>(QTest::qData(column, ::qMetaTypeId<T>()));
}

// The component as the input, select and password-store code reach it: submissions, the store
// and the store-password offer are recorded.
class ControlTestPart : public OrvelPart {
public:
    struct Submission {
        QString method;
        QString url;
        QByteArray data;
        QString contentType;
    };
    struct Offer {
        QString host;
        QString key;
        QMap<QString, QString> data;
    };

    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString&, const QString&, DOM::NodeImpl*, bool) override
    {
        return nullptr;
    }
    void submitForm(const QString& method, const QString& url, const QByteArray& formData, const QString&,
        const QString& contentType, const QString&) override
    {
        submissions.append({method, url, formData, contentType});
    }
    Purso::Wallet* wallet() const override { return openedWallet; }
    void openWallet(DOM::HTMLFormElementImpl* form) override { walletRequests.append(form); }
    void addWalletFormKey(const QString& key) override { usedKeys.append(key); }
    void saveLoginInformation(const QString& host, const QString& key, const QMap<QString, QString>& data) override
    {
        offers.append({host, key, data});
    }

    QList<Submission> submissions;
    QList<Offer> offers;
    QList<DOM::HTMLFormElementImpl*> walletRequests;
    QStringList usedKeys;
    Purso::Wallet* openedWallet = nullptr;
};

class ControlTestView : public UntransformedView {
public:
    OrvelPart* part() const override { return const_cast<ControlTestPart*>(&testPart); }
    int contentsX() const override { return scrollX; }
    int contentsY() const override { return scrollY; }
    bool nonPasswordStorableSite(const QString& host) const override { return neverStore.contains(host); }
    void addFormCompletionItem(const QString& name, const QString& value) override
    {
        completions << name + QLatin1Char('=') + value;
    }

    ControlTestPart testPart;
    int scrollX = 0;
    int scrollY = 0;
    QStringList neverStore;
    QStringList completions;
};

// An HTML document with a view whose body holds the parsed markup of a test.
class ControlPage {
public:
    explicit ControlPage(const QString& markup, const QUrl& url = QUrl(QStringLiteral("http://example.org/login")));
    ~ControlPage();
    ControlPage(const ControlPage&) = delete;
    ControlPage& operator=(const ControlPage&) = delete;

    // The element with the id, or null.
    DOM::ElementImpl* byId(const char* id) const;
    template <class T> T* get(const char* id) const { return static_cast<T*>(byId(id)); }
    // The nth element (from 0) of a tag name in document order, or null.
    DOM::ElementImpl* nth(const char* tag, int index = 0) const;
    DOM::HTMLFormElementImpl* form(int index = 0) const;

    // The bytes the form would submit; ok as buildFormData reports it.
    QByteArray formData(int formIndex = 0, bool* ok = nullptr) const;

    ControlTestView view;
    DOM::HTMLDocumentImpl* document;
    DOM::ElementImpl* html;
    DOM::HTMLElementImpl* body;

private:
    void build(const QString& markup);
};

// A replaced box that knows only its place on the page (there is no layout to place it).
class PlacedRenderer : public orvel::RenderReplaced {
public:
    PlacedRenderer(DOM::NodeImpl* node, int x, int y)
        : RenderReplaced(node)
        , m_x(x)
        , m_y(y)
    {
    }
    // A new box in the node's document arena.
    static PlacedRenderer* make(DOM::NodeImpl* node, int x, int y);
    bool locateInDocument(int& x, int& y, bool = false) const override
    {
        x = m_x;
        y = m_y;
        return true;
    }
    int xPosition() const override { return m_x; }
    int yPosition() const override { return m_y; }
    int boxWidth() const override { return 10; }
    int boxHeight() const override { return 10; }

private:
    int m_x;
    int m_y;
};

#endif
