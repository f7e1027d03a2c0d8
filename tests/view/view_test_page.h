#ifndef ORVEL_TESTS_VIEW_VIEW_TEST_PAGE_H
#define ORVEL_TESTS_VIEW_VIEW_TEST_PAGE_H

// A parsed page in a real view, for what the view does with a document: its form-completion
// store and its access keys. The part is not set up; it answers the view with the page and with
// settings read from a test's own "HTML Settings" lines. Form inputs get placed boxes from a
// widget factory double: attribute x and y put them on the page, 10 by 10 pixels.

#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "settings/orvel_settings.h"
#include "view/draw_contents_event.h"
#include "view/orvel_view.h"
#include "view/part_mouse_events.h"

#include <QTemporaryDir>

// The interval an object's timer was started with; -1 when the id names no timer of the object.
int timerIntervalOf(QObject* owner, int id);

class ViewTestPart : public OrvelPart {
public:
    ViewTestPart() = default;
    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString&, const QString&, DOM::NodeImpl*, bool) override
    {
        return nullptr;
    }
    const OrvelSettings* settings() const override { return &testSettings; }
    DOM::DocumentImpl* xmlDocImpl() const override { return shownDocument; }
    // Links followed from the page go nowhere; the test reads where they would go.
    bool urlSelected(const QString& url, Qt::MouseButton, Qt::KeyboardModifiers, const QString&,
        const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&) override
    {
        navigations << url;
        return true;
    }

    // The rectangles of the view's draw-contents events, in document coordinates.
    bool event(QEvent* event) override
    {
        if (event->type() == orvel::DrawContentsEvent::eventType())
            drawnRects << static_cast<orvel::DrawContentsEvent*>(event)->rect();
        if (orvel::PartMouseEvent::test(event)) {
            const auto* mouse = static_cast<orvel::PartMouseEvent*>(event);
            QString text = QString::fromLatin1(mouse->name()).section(QLatin1Char('/'), -1);
            if (event->type() == orvel::MouseDoubleClickEvent::eventType())
                text += QLatin1Char(':')
                    + QString::number(static_cast<const orvel::MouseDoubleClickEvent*>(mouse)->clickCount());
            partMouseEvents << text;
        }
        return OrvelPart::event(event);
    }

    QStringList navigations;
    QVector<QRect> drawnRects;
    // The part-level mouse events, by name ("MousePressEvent", "MouseDoubleClickEvent:2", ...).
    QStringList partMouseEvents;
    OrvelSettings testSettings;
    DOM::DocumentImpl* shownDocument = nullptr;
};

class ViewTestPage {
public:
    // A page of its own, or a frame of parentFrame's page (the parent page must outlive it).
    explicit ViewTestPage(
        const QString& markup, const QString& htmlSettings = QString(), ViewTestPage* parentFrame = nullptr);
    ~ViewTestPage();
    ViewTestPage(const ViewTestPage&) = delete;
    ViewTestPage& operator=(const ViewTestPage&) = delete;

    DOM::ElementImpl* byId(const QString& id) const;
    // The id of the element a fallback key was given to, for every key in key order ("H=home").
    QStringList fallbackKeysById() const;
    // The access-key labels shown in the view, as "text@x,y", in creation order.
    QStringList labels() const;

    ViewTestPart part;
    OrvelView view;
    DOM::HTMLDocumentImpl* document;

private:
    QTemporaryDir m_configDir;
};

// Shown at the size, with no scroll bar taking a share of it.
inline void showWithoutBars(OrvelView& view, const QSize& size)
{
    view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view.resize(size);
    view.show();
}

#endif
