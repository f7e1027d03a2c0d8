#ifndef ORVEL_CORE_NEIGHBOURS_RENDER_FORM_WIDGETS_H
#define ORVEL_CORE_NEIGHBOURS_RENDER_FORM_WIDGETS_H

#include "rendering/render_widget.h"

#include <QString>

class QWidget;

namespace DOM {
class ElementImpl;
class EventImpl;
} // namespace DOM

// The widget render objects that form controls make at attach, as the controls use them. The
// replaced-content subsystem owns the classes; until it lands these declarations over the real
// widget box are the whole of them, and the render objects come from the factory it installs
// (tests install doubles).

namespace orvel {

class RenderArena;

// The text-edit widget of a text area. Its text change sets the element's widget-changed and
// unsubmitted-change bits; its destructor copies its text into the element's cached value.
class RenderTextArea : public RenderWidget {
public:
    using RenderWidget::RenderWidget;
    // Under hard wrapping with a line feed at every visual line end.
    virtual QString text() const = 0;
    // Replaces the widget text when it differs, keeping the scroll positions.
    virtual void setText(const QString& text) = 0;
    virtual void selectAll() = 0;
    virtual long selectionStart() const = 0;
    virtual long selectionEnd() const = 0;
    virtual void setSelectionStart(long offset) = 0;
    virtual void setSelectionEnd(long offset) = 0;
    virtual void setSelectionRange(long start, long end) = 0;
};

// The single-line field of text, password and isindex inputs. Its text change stores the text into
// the input's value and sets its unsubmitted-change flag (HTMLInputElementImpl::setValueFromWidget).
class RenderLineEdit : public RenderWidget {
public:
    using RenderWidget::RenderWidget;
    virtual void selectAll() = 0;
    // The selection start, or the cursor position when nothing is selected.
    virtual long selectionStart() const = 0;
    // The selection start plus the selected length, or the cursor position.
    virtual long selectionEnd() const = 0;
    virtual void setSelectionStart(long offset) = 0;
    virtual void setSelectionEnd(long offset) = 0;
    virtual void setSelectionRange(long start, long end) = 0;
};

// The file chooser of file inputs; the chosen file goes to HTMLInputElementImpl::setValueFromWidget.
class RenderFileButton : public RenderWidget {
public:
    using RenderWidget::RenderWidget;
    virtual void selectAll() = 0;
};

// The combo box or list box of a select.
class RenderSelect : public RenderWidget {
public:
    using RenderWidget::RenderWidget;
    virtual void setOptionsChanged(bool changed) = 0;
    virtual void setSelectionChanged(bool changed) = 0;
};

// Makes the widget render objects for their elements; null when none can be made (no widget
// subsystem installed, in which case the control shows nothing).
class FormWidgetFactory {
public:
    virtual ~FormWidgetFactory() = default;
    virtual RenderTextArea* createTextArea(DOM::ElementImpl* element, RenderArena* arena)
    {
        Q_UNUSED(element);
        Q_UNUSED(arena);
        return nullptr;
    }
    virtual RenderObject* createFieldset(DOM::ElementImpl* element, RenderArena* arena)
    {
        Q_UNUSED(element);
        Q_UNUSED(arena);
        return nullptr;
    }
    virtual RenderObject* createLegend(DOM::ElementImpl* element, RenderArena* arena)
    {
        Q_UNUSED(element);
        Q_UNUSED(arena);
        return nullptr;
    }

    // The renderer of an input of the type number (text, password and isindex a line edit, the
    // boxes, the buttons, the file chooser and the image button); hidden inputs get none.
    virtual RenderObject* createInput(DOM::ElementImpl* element, int inputType, RenderArena* arena)
    {
        Q_UNUSED(element);
        Q_UNUSED(inputType);
        Q_UNUSED(arena);
        return nullptr;
    }
    virtual RenderSelect* createSelect(DOM::ElementImpl* element, RenderArena* arena)
    {
        Q_UNUSED(element);
        Q_UNUSED(arena);
        return nullptr;
    }

    // The installed factory, or null. The caller keeps ownership; setInstance returns the previous one.
    static FormWidgetFactory* instance() { return s_instance; }
    static FormWidgetFactory* setInstance(FormWidgetFactory* factory)
    {
        FormWidgetFactory* previous = s_instance;
        s_instance = factory;
        return previous;
    }

private:
    static inline FormWidgetFactory* s_instance = nullptr;
};

} // namespace orvel

#endif
