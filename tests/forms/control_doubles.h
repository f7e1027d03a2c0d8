#ifndef ORVEL_TESTS_FORMS_CONTROL_DOUBLES_H
#define ORVEL_TESTS_FORMS_CONTROL_DOUBLES_H

#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "core/neighbours/render_form_widgets.h"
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

// The widget-box part of the widget renderer doubles below: made in the element's arena, it logs its
// destruction and shows the widget a test gives it.
template <class Base> class WidgetRendererDouble : public Base {
public:
    WidgetRendererDouble(DOM::NodeImpl* node, QStringList* log)
        : Base(node)
        , m_log(log)
    {
    }
    void detach() override
    {
        *m_log << QStringLiteral("destroyed");
        Base::detach();
    }
    bool locateInDocument(int& x, int& y, bool = false) const override
    {
        x = y = 0;
        return true;
    }
    QWidget* widget() const override { return hostedWidget; }
    bool forwardEvent(DOM::EventImpl*) override { return false; }

    QWidget* hostedWidget = nullptr;

protected:
    QStringList* m_log;
};

class LineEditDouble : public WidgetRendererDouble<orvel::RenderLineEdit> {
public:
    using WidgetRendererDouble::WidgetRendererDouble;
    void selectAll() override { *m_log << QStringLiteral("selectAll"); }
    long selectionStart() const override { return start; }
    long selectionEnd() const override { return end; }
    void setSelectionStart(long offset) override { start = offset; }
    void setSelectionEnd(long offset) override { end = offset; }
    void setSelectionRange(long from, long to) override
    {
        start = from;
        end = to;
    }
    long start = 0;
    long end = 0;
};

class SelectRendererDouble : public WidgetRendererDouble<orvel::RenderSelect> {
public:
    using WidgetRendererDouble::WidgetRendererDouble;
    void setOptionsChanged(bool) override { *m_log << QStringLiteral("optionsChanged"); }
    void setSelectionChanged(bool) override { *m_log << QStringLiteral("selectionChanged"); }
};

// Installed while alive: makes line edits for text inputs, a plain widget renderer for the other
// inputs and select renderers, and logs what it made.
class ControlWidgetFactory : public orvel::FormWidgetFactory {
public:
    ControlWidgetFactory() { m_previous = setInstance(this); }
    ~ControlWidgetFactory() override { setInstance(m_previous); }
    orvel::RenderObject* createInput(DOM::ElementImpl* element, int inputType, orvel::RenderArena* arena) override
    {
        log << QStringLiteral("input:%1").arg(inputType);
        if (!arena)
            return nullptr;
        if (inputType <= 2)
            return lastLineEdit = new (arena) LineEditDouble(element, &log);
        return new (arena) WidgetRendererDouble<orvel::RenderWidget>(element, &log);
    }
    orvel::RenderSelect* createSelect(DOM::ElementImpl* element, orvel::RenderArena* arena) override
    {
        log << QStringLiteral("select");
        if (!arena)
            return nullptr;
        lastSelect = new (arena) SelectRendererDouble(element, &log);
        lastSelect->hostedWidget = selectWidget;
        return lastSelect;
    }

    QStringList log;
    LineEditDouble* lastLineEdit = nullptr;
    SelectRendererDouble* lastSelect = nullptr;
    QWidget* selectWidget = nullptr;

private:
    orvel::FormWidgetFactory* m_previous;
};

#endif
