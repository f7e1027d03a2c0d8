#ifndef ORVEL_TESTS_RENDERING_WIDGET_FIXTURE_H
#define ORVEL_TESTS_RENDERING_WIDGET_FIXTURE_H

// Widget hosts in pages: an element whose render object is a RenderWidget a test configures, plus
// the widgets the tests put into it.

#include "render_fixture.h"

#include "html/html_generic_element_impl.h"
#include "rendering/render_widget.h"
#include "view/orvel_widget.h"

#include <QColor>
#include <QLineEdit>
#include <QStringList>

// A widget host whose answers a test chooses; it counts change commits and notes its destruction.
class TestHost : public orvel::RenderWidget {
public:
    explicit TestHost(DOM::NodeImpl* node)
        : RenderWidget(node, "TestHost")
    {
    }
    ~TestHost() override
    {
        if (destroyedFlag)
            *destroyedFlag = true;
    }
    bool acceptsCssBorders() const override { return cssBorders; }
    bool hidesText() const override { return hideText; }
    void commitChange() override { ++commits; }

    bool cssBorders = false;
    bool hideText = false;
    int commits = 0;
    bool* destroyedFlag = nullptr;
};

// An element of any tag whose render object is a TestHost; it takes the keyboard focus.
class HostElement : public DOM::HTMLGenericElementImpl {
public:
    HostElement(DOM::DocumentImpl* document, quint16 tagId)
        : HTMLGenericElementImpl(document, tagId)
    {
    }
    bool isFocusable(int) const override { return true; }
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*) override
    {
        return arena ? new (arena) TestHost(this) : nullptr;
    }
};

// Appends a host element with the style to the element with the id, renders it and answers its
// render object (not yet laid out).
TestHost* addHost(RenderPage& page, const QString& parentId, const QString& style, quint16 tagId = 87);

// A widget of the engine that the page paints: a solid fill of its colour (transparent paints
// nothing), counting its paint events.
class OffscreenFill : public QWidget, public orvel::OrvelWidget {
public:
    explicit OffscreenFill(const QColor& colour = Qt::red)
        : fill(colour)
    {
        widgetState()->setOffscreen(true);
    }
    QColor fill;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override;
};

#endif
