#ifndef ORVEL_RENDERING_RENDER_FORM_H
#define ORVEL_RENDERING_RENDER_FORM_H

#include "rendering/render_widget.h"

#include <QProxyStyle>

class QWidget;

namespace DOM {
class HTMLGenericFormElementImpl;
} // namespace DOM

// The widget style installed on every form-control widget that draws the page's CSS padding
// itself: the contents rectangles of push buttons, line edits and frames are moved in by the
// padding, and combo boxes in the CSS look are drawn flat. Everything else is the base style's.
// Installed with QWidget::setStyle, which takes no ownership: it must outlive its widget.
class OrvelProxyStyle : public QProxyStyle {
    Q_OBJECT
public:
    // Takes ownership of baseStyle, which must be a style of its own (never the application's);
    // null stands for a copy of the application style.
    explicit OrvelProxyStyle(QStyle* baseStyle = nullptr);
    ~OrvelProxyStyle() override;

    void drawControl(
        ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const override;
    QRect subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
        const QWidget* widget) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl subControl,
        const QWidget* widget) const override;

    int paddingLeft() const { return m_paddingLeft; }
    int paddingRight() const { return m_paddingRight; }
    int paddingTop() const { return m_paddingTop; }
    int paddingBottom() const { return m_paddingBottom; }
    void setPaddings(int left, int right, int top, int bottom);
    // A line edit's clear button sits in the right padding; the width is taken off it.
    int clearButtonWidth() const { return m_clearButtonWidth; }
    void setClearButtonWidth(int width) { m_clearButtonWidth = qMax(0, width); }
    // The owning control is in the CSS look (combo boxes draw flat then).
    bool cssLook() const { return m_cssLook; }
    void setCssLook(bool on) { m_cssLook = on; }

private:
    int m_paddingLeft = 0;
    int m_paddingRight = 0;
    int m_paddingTop = 0;
    int m_paddingBottom = 0;
    int m_clearButtonWidth = 0;
    bool m_cssLook = false;
};

namespace orvel {

// The render object of every form control drawn by a real widget. It reconciles the page's CSS
// with a widget that has a frame of its own: in the native look the widget keeps its frame, in the
// CSS look the page's borders replace it. Where the widget applies the CSS padding itself (through
// OrvelProxyStyle or a style sheet), the padding enlarges the box while its sizes are computed and
// is reported as 0 at every other time, so that layout, painting and hit testing see the padding
// inside the widget.
class RenderFormElement : public RenderWidget {
    Q_OBJECT
public:
    explicit RenderFormElement(DOM::HTMLGenericFormElementImpl* element, const char* className = "RenderForm");
    ~RenderFormElement() override;

    // Render-widget interface.
    void setStyle(RenderStyle* style) override;
    void layout() override;
    // Enables the widget with the element, drops the focus of a disabled element, then takes the
    // palette and frames from the style.
    void refreshFromElement() override;
    bool widgetAppliesPadding() const override { return true; }

    // Render-object interface.
    bool isFormElementObject() const override { return true; }
    int paddingTop() const override;
    int paddingBottom() const override;
    int paddingLeft() const override;
    int paddingRight() const override;
    void computeWidth() override;
    void computeHeight() override;
    void computeMinMaxWidths() override;
    int baselinePosition(bool firstLine) const override;
    int contentWidthForSpecified(int width) const override;
    int contentHeightForSpecified(int height) const override;
    // Never a leaf of editable page content: editing steps over the control as a whole. Controls
    // whose widgets hold editable text answer true.
    bool canHoldCaret() const override { return false; }
    void paintBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer,
        const QRect& clip, int tx, int ty, int w, int h) override;

    // New virtual operations.
    virtual bool isButtonControl() const { return false; }
    // Hands the CSS paddings to the widget through its proxy style.
    virtual void applyPaddingToWidget();

    // Hosts a new widget: the old proxy style is forgotten, the widget gets its object name.
    void installWidget(QWidget* widget);
    // The proxy style of the hosted widget, made and installed on first need; null without a widget.
    OrvelProxyStyle* proxyStyleForWidget();
    OrvelProxyStyle* proxyStyle() const { return m_proxyStyle; }

    // The widget keeps its own frame (evaluated from the current style).
    bool isNativeLook() const;
    bool inSizeComputation() const { return m_inSizeComputation; }
    bool tesselStyle() const { return m_tesselStyle; }
    // The CSS paddings as the box base resolves them, whatever the widget does with them.
    int cssPaddingTop() const;
    int cssPaddingBottom() const;
    int cssPaddingLeft() const;
    int cssPaddingRight() const;
    // The horizontal alignment of text in the control, from text-align and direction.
    Qt::Alignment textAlignmentFlags() const;

    DOM::HTMLGenericFormElementImpl* element() const;
    // The parent of new control widgets: the host view's contents widget (null without a view).
    QWidget* widgetParent() const;

    // The object name of every form-control widget.
    static const char* widgetObjectName() { return "RenderFormElementWidget"; }

protected:
    // Sets inSizeComputation for the scope of a size computation.
    class SizeComputation {
    public:
        explicit SizeComputation(RenderFormElement* object)
            : m_object(object)
        {
            m_object->m_inSizeComputation = true;
        }
        ~SizeComputation() { m_object->m_inSizeComputation = false; }
        SizeComputation(const SizeComputation&) = delete;
        SizeComputation& operator=(const SizeComputation&) = delete;

    private:
        RenderFormElement* m_object;
    };

private:
    OrvelProxyStyle* m_proxyStyle = nullptr;
    bool m_inSizeComputation = false;
    bool m_tesselStyle = false;
};

} // namespace orvel

#endif
