/*
 * Fits the page's CSS onto real Qt widgets in two layers. The proxy style moves a widget's
 * contents in by the CSS padding and draws combo boxes flat in the CSS look, while the render
 * object decides which look applies, passes the paddings on and sizes the widget. A style change
 * enters at setStyle, which runs the base first and then applyPaddingToWidget, where the proxy is
 * created on first need. Size computations raise m_inSizeComputation; the padding accessors depend
 * on it, so code that needs the real CSS values at other times calls the cssPadding methods.
 */
#include "rendering/render_form.h"

#include "core/document_impl.h"
#include "forms/html_generic_form_element_impl.h"
#include "rendering/render_arena.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QPainter>
#include <QPolygon>
#include <QStyleFactory>
#include <QStyleOptionComboBox>
#include <QWidget>

// OrvelProxyStyle

OrvelProxyStyle::OrvelProxyStyle(QStyle* baseStyle)
    : QProxyStyle(baseStyle)
{
}

OrvelProxyStyle::~OrvelProxyStyle() = default;

// Only stores the values. Nothing is repainted or laid out from here, so they take effect the next
// time the widget asks the style for a rectangle or paints.
void OrvelProxyStyle::setPaddings(int left, int right, int top, int bottom)
{
    m_paddingLeft = left;
    m_paddingRight = right;
    m_paddingTop = top;
    m_paddingBottom = bottom;
}

namespace {

// Type and version are both checked because drawControl casts the option statically to
// QStyleOptionComboBox on the strength of this answer. A null option gives false.
bool isComboBoxOption(const QStyleOption* option)
{
    return option && option->version >= 1 && option->type == QStyleOption::SO_ComboBox;
}

} // namespace

QRect OrvelProxyStyle::subElementRect(SubElement element, const QStyleOption* option, const QWidget* widget) const
{
    QRect r = QProxyStyle::subElementRect(element, option, widget);
    switch (element) {
    case SE_PushButtonContents:
    case SE_LineEditContents:
    case SE_ShapedFrameContents:
        // The clear button already occupies part of the right padding, so only the remainder is
        // taken off, and never less than 0. With right padding 20 and a button of 16 the edge
        // moves in by 4; with padding 10 it does not move.
        r.adjust(m_paddingLeft, m_paddingTop, -qMax(0, m_paddingRight - m_clearButtonWidth), -m_paddingBottom);
        break;
    default:
        break;
    }
    return r;
}

void OrvelProxyStyle::drawControl(
    ControlElement element, const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    if (element == CE_ComboBoxLabel && isComboBoxOption(option)) {
        // The option is const and belongs to the caller, so the changes go into a copy that lives
        // for this one call.
        QStyleOptionComboBox shifted(*static_cast<const QStyleOptionComboBox*>(option));
        shifted.currentText = shifted.currentText.trimmed();
        // The label is centred vertically by the base style, so only the difference between the
        // paddings matters: top 6 and bottom 2 move it down by 2, equal paddings leave it in
        // place.
        shifted.rect.translate(m_paddingLeft, (m_paddingTop - m_paddingBottom) / 2);
        if (m_cssLook) {
            // The flat box has no frame to keep clear of.
            shifted.rect.adjust(-1, -2, 1, 2);
            shifted.state &= ~State_On;
        }
        QProxyStyle::drawControl(element, &shifted, painter, widget);
        return;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void OrvelProxyStyle::drawComplexControl(
    ComplexControl control, const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const
{
    // The flat drawing needs a genuine combo box option, the CSS look and a painter; if one of
    // them is missing, the base style handles the call unchanged.
    if (control != CC_ComboBox || !isComboBoxOption(option) || !m_cssLook || !painter) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    // The flat combo box of the CSS look: the page draws border and background, we add the arrow.
    const QColor colour = option->palette.brush(QPalette::ButtonText).color();
    painter->save();
    painter->setBackgroundMode(Qt::TransparentMode);
    painter->setPen(colour);
    painter->setRenderHint(QPainter::Antialiasing, true);

    // The arrow is centred between the left edge of the style's arrow field and the right edge of
    // the whole box, not within the arrow field alone.
    const QRect arrowRect = baseStyle()->subControlRect(CC_ComboBox, option, SC_ComboBoxArrow, widget);
    int left = arrowRect.x();
    int top = option->rect.top();
    int right = option->rect.right() - 1;
    int bottom = option->rect.bottom();
    const bool enabled = option->state & State_Enabled;
    // A pressed combo box shifts the arrow by one pixel right and down. All four bounds move
    // together, so the centre moves by exactly one.
    if (enabled && (option->state & State_On)) {
        ++left;
        ++top;
        ++right;
        ++bottom;
    }
    // A disabled control gets only the outline of the arrow, an enabled one a filled arrow.
    painter->setBrush(enabled ? QBrush(colour) : QBrush(Qt::NoBrush));
    QPolygon chevron;
    chevron << QPoint(3, -2) << QPoint(4, -2) << QPoint(0, 2) << QPoint(-4, -2) << QPoint(-3, -2) << QPoint(0, 1);
    // The points are relative to the centre. With left 80, right 98, top 0 and bottom 19 the
    // offset is 80 + 9 = 89 across and 0 + 10 = 10 down.
    chevron.translate(left + ((right - left + 1) >> 1), top + ((bottom - top + 1) >> 1));
    painter->drawPolygon(chevron, Qt::OddEvenFill);

    if (enabled && (option->state & State_HasFocus)) {
        // The focus mark is four dotted lines, each one pixel thick, running two pixels above and
        // below the style's focus rectangle but flush with its left and right edges.
        const QRect focus = baseStyle()->subElementRect(SE_ComboBoxFocusRect, option, widget);
        const int x1 = focus.left();
        const int y1 = focus.top();
        const int x2 = focus.right();
        const int y2 = focus.bottom();
        painter->setBrushOrigin(x1, y1 - 2);
        painter->setPen(Qt::NoPen);
        const QBrush dots(colour, Qt::Dense4Pattern);
        painter->fillRect(QRect(QPoint(x1, y1 - 2), QPoint(x2, y1 - 2)), dots);
        painter->fillRect(QRect(QPoint(x1, y2 + 2), QPoint(x2, y2 + 2)), dots);
        painter->fillRect(QRect(QPoint(x1, y1 - 2), QPoint(x1, y2 + 2)), dots);
        painter->fillRect(QRect(QPoint(x2, y1 - 2), QPoint(x2, y2 + 2)), dots);
    }
    painter->restore();
}

QRect OrvelProxyStyle::subControlRect(
    ComplexControl control, const QStyleOptionComplex* option, SubControl subControl, const QWidget* widget) const
{
    QRect r = QProxyStyle::subControlRect(control, option, subControl, widget);
    const auto* combo = qobject_cast<const QComboBox*>(widget);
    // Only the list pop-up of a real QComboBox is widened, since the item texts and icons have to
    // be read from the widget itself.
    if (control != CC_ComboBox || subControl != SC_ComboBoxListBoxPopup || !combo || !isComboBoxOption(option))
        return r;
    // The pop-up is at least as wide as the widest item needs.
    const QFontMetrics metrics(combo->font());
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        int w = metrics.horizontalAdvance(combo->itemText(i));
        if (!combo->itemIcon(i).isNull())
            w += combo->iconSize().width() + 4;
        widest = qMax(widest, w);
    }
    // The base style adds its own frame and arrow room to the widest item. If that comes to 180
    // and the box is 120 wide, the pop-up grows by 60 on the right; a pop-up is never made
    // narrower here.
    const int needed = baseStyle()->sizeFromContents(CT_ComboBox, option, QSize(widest, 1), widget).width();
    const int grow = needed - option->rect.width();
    if (grow > 0)
        r.setRight(r.right() + grow);
    return r;
}

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderFormElement);

namespace {

// The values of a background layer's clip.
enum BackgroundBox { BorderBox = 0, PaddingBox = 1 };

QStyle* styleOf(const QWidget* widget)
{
    return widget ? widget->style() : QApplication::style();
}

} // namespace

RenderFormElement::RenderFormElement(DOM::HTMLGenericFormElementImpl* element, const char* className)
    : RenderWidget(element, className)
{
    // A control without a display of its own flows in its line.
    setFlag(IsInlineLevel, true);
}

RenderFormElement::~RenderFormElement() = default;

DOM::HTMLGenericFormElementImpl* RenderFormElement::element() const
{
    return static_cast<DOM::HTMLGenericFormElementImpl*>(node());
}

QWidget* RenderFormElement::widgetParent() const
{
    // The qualified call selects QScrollArea's own widget() and not a function of the same name in
    // the view class.
    return hostView() ? hostView()->QScrollArea::widget() : nullptr;
}

// The previous proxy is only forgotten here, not deleted: its deletion hangs on the destruction of
// the widget it was installed on.
void RenderFormElement::installWidget(QWidget* widget)
{
    // The new widget gets a proxy style of its own when it first needs one.
    m_proxyStyle = nullptr;
    if (widget)
        widget->setObjectName(QLatin1String(widgetObjectName()));
    RenderWidget::installWidget(widget);
}

OrvelProxyStyle* RenderFormElement::proxyStyleForWidget()
{
    QWidget* widget = hostedWidget();
    if (m_proxyStyle || !widget)
        return m_proxyStyle;
    // QProxyStyle takes its base style over, so the base is a fresh instance of the widget's
    // style, never the shared application style itself.
    QStyle* base = QStyleFactory::create(styleOf(widget)->objectName());
    auto* proxy = new OrvelProxyStyle(base);
    // Qt does not own a widget's style; this one goes when the widget has gone.
    QObject::connect(widget, &QObject::destroyed, widget, [proxy] { delete proxy; });
    widget->setStyle(proxy);
    m_proxyStyle = proxy;
    return m_proxyStyle;
}

// Answers in order: a control that takes no CSS borders is always native; without a style or the
// decorations flag it is not; otherwise all four sides must still be Native, so a single styled
// side switches the whole control to the CSS look.
bool RenderFormElement::isNativeLook() const
{
    if (!acceptsCssBorders())
        return true;
    const RenderStyle* s = style();
    if (!s || !flag(PaintsDecorations))
        return false;
    for (auto side : {RenderStyle::LeftSide, RenderStyle::RightSide, RenderStyle::TopSide, RenderStyle::BottomSide}) {
        if (s->border(side).style() != StyleBorderEdge::Native)
            return false;
    }
    return true;
}

// Style and hand-over.

void RenderFormElement::setStyle(RenderStyle* newStyle)
{
    RenderWidget::setStyle(newStyle);
    // Must follow the base call, because the paddings handed over are those of the new style.
    applyPaddingToWidget();
    RenderStyle* s = style();
    if (!s || !isNativeLook())
        return;
    // The page background stops at the native frame.
    if (s->backgroundLayers().clip() == BorderBox) {
        StyleBackgroundLayer& layer = s->accessBackgroundLayers();
        layer.setClip(PaddingBox);
        layer.setBits |= StyleBackgroundLayer::ClipSet;
    }
    // Reached only in the native look, the one case in which paintBackgroundLayer reads this flag.
    m_tesselStyle = QApplication::style()->objectName().contains(QLatin1String("tessel"));
}

void RenderFormElement::applyPaddingToWidget()
{
    if (!widgetAppliesPadding())
        return;
    // The cssPadding methods are needed here: outside a size computation the plain padding
    // accessors answer 0 for such a widget.
    if (OrvelProxyStyle* proxy = proxyStyleForWidget())
        proxy->setPaddings(cssPaddingLeft(), cssPaddingRight(), cssPaddingTop(), cssPaddingBottom());
}

void RenderFormElement::refreshFromElement()
{
    DOM::HTMLGenericFormElementImpl* e = element();
    // Without an element the widget counts as enabled.
    const bool disabled = e && e->disabled();
    if (QWidget* widget = hostedWidget())
        widget->setEnabled(!disabled);
    DOM::DocumentImpl* doc = e ? e->document() : nullptr;
    if (!isAnonymous() && disabled && doc && doc->focusNode() == e)
        doc->resetFocusQuietly();
    RenderWidget::refreshFromElement();
}

// Paddings and sizes.

int RenderFormElement::cssPaddingTop() const
{
    return RenderWidget::paddingTop();
}

int RenderFormElement::cssPaddingBottom() const
{
    return RenderWidget::paddingBottom();
}

int RenderFormElement::cssPaddingLeft() const
{
    return RenderWidget::paddingLeft();
}

int RenderFormElement::cssPaddingRight() const
{
    return RenderWidget::paddingRight();
}

int RenderFormElement::paddingTop() const
{
    // The condition reads as (widget does not apply it, or sizes are being computed). A padding of
    // 5 thus enlarges the box in computeHeight, yet counts as 0 in layout, leaving those 5 pixels
    // to the widget.
    return !widgetAppliesPadding() || m_inSizeComputation ? cssPaddingTop() : 0;
}

int RenderFormElement::paddingBottom() const
{
    return !widgetAppliesPadding() || m_inSizeComputation ? cssPaddingBottom() : 0;
}

int RenderFormElement::paddingLeft() const
{
    return !widgetAppliesPadding() || m_inSizeComputation ? cssPaddingLeft() : 0;
}

int RenderFormElement::paddingRight() const
{
    return !widgetAppliesPadding() || m_inSizeComputation ? cssPaddingRight() : 0;
}

void RenderFormElement::computeWidth()
{
    SizeComputation computing(this);
    RenderWidget::computeWidth();
}

void RenderFormElement::computeHeight()
{
    SizeComputation computing(this);
    RenderWidget::computeHeight();
}

void RenderFormElement::computeMinMaxWidths()
{
    SizeComputation computing(this);
    RenderWidget::computeMinMaxWidths();
}

int RenderFormElement::contentWidthForSpecified(int width) const
{
    // For example, a base result of 100 with a frame width of 2 becomes 104 in the native look
    // with content-box sizing, and stays 100 otherwise.
    const int content = RenderWidget::contentWidthForSpecified(width);
    // A content-box size is the CSS content: the native frame comes around it.
    if (isNativeLook() && contentBoxSizing())
        return content
            + 2 * styleOf(hostedWidget())->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, hostedWidget());
    return content;
}

int RenderFormElement::contentHeightForSpecified(int height) const
{
    const int content = RenderWidget::contentHeightForSpecified(height);
    if (isNativeLook() && contentBoxSizing())
        return content
            + 2 * styleOf(hostedWidget())->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, hostedWidget());
    return content;
}

void RenderFormElement::layout()
{
    assignHeight(0);
    computeWidth();
    computeHeight();
    if (hostedWidget()) {
        // The size computations are over, so padding the widget applies itself is 0 here. A box
        // 120 wide with borders of 1 and paddings of 8 on each side gives a widget of 118; where
        // the widget does not apply padding it gives 102.
        resizeHostedWidget(boxWidth() - (borderLeftWidth() + borderRightWidth() + paddingLeft() + paddingRight()),
            boxHeight() - (borderTopWidth() + borderBottomWidth() + paddingTop() + paddingBottom()));
    }
    markNeedsLayout(false);
}

int RenderFormElement::baselinePosition(bool firstLine) const
{
    const RenderStyle* s = style();
    const int descent = s ? QFontMetrics(styleFont(s)).descent() : 0;
    // Lifts the base result by the font's descent and two more pixels: 20 with a descent of 4
    // becomes 14.
    return qint16(RenderWidget::baselinePosition(firstLine) - descent - 2);
}

void RenderFormElement::paintBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer,
    const QRect& clip, int tx, int ty, int w, int h)
{
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    if (isNativeLook()) {
        // The background sits inside the native frame.
        left = right = top = bottom = m_tesselStyle ? 3 : 1;
    } else {
        left = borderLeftWidth();
        right = borderRightWidth();
        top = borderTopWidth();
        bottom = borderBottomWidth();
    }
    // Passes the CSS paddings directly, since the plain accessors would hide from the background
    // any padding the widget applies.
    paintOneBackgroundLayer(painter, colour, layer, clip, tx, ty, w, h, left, right, cssPaddingLeft(),
        cssPaddingRight(), top, bottom, cssPaddingTop(), cssPaddingBottom());
}

Qt::Alignment RenderFormElement::textAlignmentFlags() const
{
    const RenderStyle* s = style();
    if (!s)
        return Qt::AlignLeft;
    switch (s->textAlign()) {
    // Neither value names a side, so the text direction picks it.
    case RenderStyle::TextAlignAuto:
    case RenderStyle::TextAlignJustify:
        return s->rightToLeft() ? Qt::AlignRight : Qt::AlignLeft;
    case RenderStyle::TextAlignRight:
    case RenderStyle::TextAlignOrvelRight:
        return Qt::AlignRight;
    case RenderStyle::TextAlignCenter:
    case RenderStyle::TextAlignOrvelCenter:
        return Qt::AlignHCenter;
    default:
        return Qt::AlignLeft;
    }
}

} // namespace orvel
