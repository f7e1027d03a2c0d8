/*
 * Finds the colour a text stands for by setting it as the "color" property of a temporary style
 * declaration and reading the parsed value back.
 */
#include "html/canvas_color_parser.h"

#include "css/css_name_ids.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_value_impl.h"
#include "rendering/render_utilities.h"

namespace DOM {

QColor parseCanvasColorText(const QString& text)
{
    // A declaration without a parent parses in strict mode, as a canvas colour must.
    auto* scratch = new CSSStyleDeclarationImpl(nullptr);
    scratch->ref();
    // A default QColor is invalid, and it stays so when the property is refused or its value is
    // neither an RGB colour nor an identifier.
    QColor color;
    if (scratch->setProperty(CSS_PROP_COLOR, DOMString(text), false)) {
        CSSValueImpl* value = scratch->getPropertyCSSValue(CSS_PROP_COLOR);
        if (value && value->isPrimitiveValue()) {
            const auto* primitive = static_cast<const CSSPrimitiveValueImpl*>(value);
            if (primitive->primitiveType() == CSSPrimitiveValueImpl::CSS_RGBCOLOR)
                color = QColor::fromRgba(primitive->rgbColor());
            else if (primitive->primitiveType() == CSSPrimitiveValueImpl::CSS_IDENT)
                color = orvel::colorForCSSValue(primitive->identId());
        }
    }
    scratch->deref();
    return color;
}

} // namespace DOM
