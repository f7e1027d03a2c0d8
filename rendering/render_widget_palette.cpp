// Widget colours and frames from the computed style: the widget's palette follows the CSS colour
// and background colour, with three-dimensional shades kept consistent with the background and a
// readable disabled text colour, and native frames give way to the page's CSS borders.

#include "rendering/render_widget.h"

#include "css/css_name_ids.h"
#include "platform/rulo/zurl_requester.h"
#include "platform/zconfigwidgets/zcolor_scheme.h"
#include "rendering/render_utilities.h"
#include "view/orvel_view.h"

#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QRadioButton>
#include <QScrollBar>

namespace orvel {

namespace {

const QColor transparentBlack(0, 0, 0, 0);

const QPalette::ColorGroup shadedGroups[] = {QPalette::Active, QPalette::Disabled, QPalette::Inactive};

// Disabled text stays readable: light text darkens, mid text lightens, dark text turns grey.
QColor disabledTextColour(const QColor& text, int darkerFactor, int lighterFactor)
{
    const int v = text.value();
    if (v >= 129)
        return text.darker(darkerFactor);
    if (v >= 65)
        return text.lighter(lighterFactor);
    return Qt::darkGray;
}

// The desktop's contrast, read from its settings file once, and again after the settings are.
int s_desktopContrast = -1;

int desktopContrast()
{
    if (s_desktopContrast < 0)
        s_desktopContrast = ZColorScheme::contrast();
    return s_desktopContrast;
}

// What a control's two palettes are made from.
struct PaletteRecipe {
    qint64 applicationPalette = 0;
    QPalette::ColorRole backgroundRole = QPalette::NoRole;
    QColor text;
    QColor background;
    bool noNativeBackground = false;
    bool shades = false;
    int contrast = 0;

    bool operator==(const PaletteRecipe& other) const
    {
        return applicationPalette == other.applicationPalette && backgroundRole == other.backgroundRole
            && text == other.text && background == other.background && noNativeBackground == other.noNativeBackground
            && shades == other.shades && contrast == other.contrast;
    }
};

// The last two palettes made, with their recipe: the controls of a page mostly come in runs of
// one style (a long page's hundreds of check boxes), and each made the same palettes again.
struct BuiltPalettes {
    bool valid = false;
    PaletteRecipe recipe;
    QPalette full;
    QPalette textOnly;
};

BuiltPalettes& lastBuiltPalettes()
{
    static BuiltPalettes built;
    return built;
}

// Fills in the two palettes: shades that follow the background, the background roles, and the
// text colours with a readable disabled variant.
void buildPalettes(const PaletteRecipe& recipe, QPalette& full, QPalette& textOnly)
{
    const int k = 2 * recipe.contrast + 4;
    const int lighterFactor = 16 * k / 10 + 100;
    const int darkerFactor = 10 * k + 100;
    const QColor& background = recipe.background;
    const QColor roleColour = recipe.noNativeBackground ? transparentBlack : background;
    if (recipe.shades || recipe.noNativeBackground) {
        full.setColor(recipe.backgroundRole, roleColour);
        for (QPalette::ColorGroup group : shadedGroups) {
            if (recipe.shades) {
                full.setColor(group, QPalette::Window, background);
                full.setColor(group, QPalette::Light, background.lighter(lighterFactor));
                full.setColor(group, QPalette::Dark, background.darker(darkerFactor));
                full.setColor(group, QPalette::Mid, background.darker(120));
                full.setColor(group, QPalette::Midlight, background.lighter(110));
            }
            full.setColor(group, QPalette::Button, roleColour);
            full.setColor(group, QPalette::Base, roleColour);
        }
    }

    const QColor& text = recipe.text;
    if (text.isValid()) {
        const QColor disabled = disabledTextColour(text, darkerFactor, lighterFactor);
        for (QPalette* palette : {&full, &textOnly}) {
            for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
                palette->setColor(group, QPalette::WindowText, text);
                palette->setColor(group, QPalette::ButtonText, text);
                palette->setColor(group, QPalette::Text, text);
            }
            palette->setColor(QPalette::Disabled, QPalette::WindowText, disabled);
            palette->setColor(QPalette::Disabled, QPalette::Text, disabled);
            palette->setColor(QPalette::Disabled, QPalette::ButtonText, disabled);
        }
    }
}

} // namespace

void RenderWidget::forgetDesktopContrast()
{
    s_desktopContrast = -1;
}

void RenderWidget::refreshFromElement()
{
    QWidget* widget = m_hostedWidget;
    const RenderStyle* s = style();
    // Child documents keep their own colours.
    if (!widget || !s || qobject_cast<OrvelView*>(widget))
        return;

    QColor text = s->color();
    if (hidesText())
        text = Qt::transparent;
    QColor background = s->backgroundColor();
    if (!background.isValid() && !s->quirksDocument())
        background = Qt::transparent;
    const bool hasImage = s->backgroundLayers().image;
    const bool cssBorders = cssBordersApply();
    const bool noNativeBackground = isOrvelWidgetActive() && !qobject_cast<ZUrlRequester*>(widget)
        && (hasImage || (background.isValid() && background.alpha() != 0 && cssBorders));

    QPalette full = QApplication::palette(widget);
    QPalette textOnly = full;
    if (text.isValid() || background.isValid() || noNativeBackground) {
        bool shades = true;
        if (!background.isValid()) {
            // Quirks mode without a background colour: the shades follow the widget's own one.
            background = full.brush(full.currentColorGroup(), widget->backgroundRole()).color();
        } else {
            shades = background != colorForCSSValue(DOM::CSS_VAL_WINDOW)
                && background != colorForCSSValue(DOM::CSS_VAL_BUTTONFACE);
        }
        const PaletteRecipe recipe {
            full.cacheKey(), widget->backgroundRole(), text, background, noNativeBackground, shades, desktopContrast()};
        BuiltPalettes& built = lastBuiltPalettes();
        if (built.valid && built.recipe == recipe) {
            full = built.full;
            textOnly = built.textOnly;
        } else {
            buildPalettes(recipe, full, textOnly);
            built = {true, recipe, full, textOnly};
        }
    }

    // A check box or radio button on a transparent background keeps its native indicator.
    const bool indicator = qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget);
    widget->setPalette(indicator && background == QColor(Qt::transparent) && !hasImage ? textOnly : full);

    const bool nativeFrameOff = cssBorders || (!flag(PaintsDecorations) && acceptsCssBorders());
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        QPalette popup = textOnly;
        if (hasImage) {
            popup = QGuiApplication::palette();
        } else if (background.isValid() && background != QColor(Qt::transparent)) {
            for (QPalette::ColorGroup group : shadedGroups)
                popup.setColor(group, QPalette::Base, background);
        }
        if (QAbstractItemView* view = combo->view())
            view->setPalette(popup);
        for (QAbstractScrollArea* area : combo->findChildren<QAbstractScrollArea*>()) {
            if (QWidget* frame = area->parentWidget())
                frame->setPalette(textOnly);
            area->verticalScrollBar()->setPalette(QApplication::palette());
        }
    } else if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        if (nativeFrameOff && area->frameShape() != QFrame::NoFrame) {
            m_savedFrameShape = area->frameShape();
            area->setFrameShape(QFrame::NoFrame);
        } else if (!nativeFrameOff && m_savedFrameShape != QFrame::NoFrame) {
            area->setFrameShape(QFrame::Shape(m_savedFrameShape));
        }
        area->horizontalScrollBar()->setPalette(s->palette());
        area->verticalScrollBar()->setPalette(s->palette());
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setFrame(!nativeFrameOff);
    }
}

} // namespace orvel
