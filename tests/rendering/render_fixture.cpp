/*
 * Turns markup and css strings into an attached document with a render tree, and reads that tree
 * back as text, positions or painted pixels. The constructor readies the view's width and the font
 * settings before the document exists, and the destructor takes document and shared line state
 * down in a fixed order. Lookups by id go from element to renderer and answer null when either is
 * absent. settle() divides the marks and records left by setting a page up from those of the
 * change under test.
 */
#include "render_fixture.h"

#include "tests/common/shown_page.h"

#include "core/element_impl.h"
#include "parser/tokenizer.h"
#include "rendering/line_breaker.h"
#include "rendering/render_object.h"
#include "style/css_style_selector.h"

#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QPainter>

namespace {

void clearMarks(orvel::RenderObject* object)
{
    for (orvel::RenderObject* o = object; o; o = o->nextInTreeOrder()) {
        o->markNeedsLayout(false);
        o->setFlag(orvel::RenderObject::PreLayoutRepaintPending, false);
        o->setFlag(orvel::RenderObject::DescendantWidthBoundsStale, false);
        // Bounds that nothing reads stay unmeasured until something does.
        if (!o->flag(orvel::RenderObject::WidthBoundsUnmeasured))
            o->setFlag(orvel::RenderObject::WidthBoundsValid, true);
    }
}

} // namespace

QString testFontFile()
{
    return QStringLiteral(ORVEL_TEST_FONT_FILE);
}

QString registerTestFont()
{
    static QString family;
    if (family.isEmpty()) {
        // A failed load gives the id -1, which has no families, so the one check below covers a
        // missing file as well as a font without a family.
        const int id = QFontDatabase::addApplicationFont(QStringLiteral(ORVEL_TEST_FONT_FILE));
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (families.isEmpty())
            qFatal("the test font %s could not be loaded", ORVEL_TEST_FONT_FILE);
        family = families.first();
    }
    // The default settings are made anew whenever the registry goes, so they are set each time.
    OrvelSettings* settings = OrvelGlobal::defaultHTMLSettings();
    settings->setStdFontName(family);
    settings->setFixedFontName(family);
    settings->setSerifFontName(family);
    settings->setSansSerifFontName(family);
    settings->setCursiveFontName(family);
    settings->setFantasyFontName(family);
    return family;
}

// The comma expression sets the width and the fonts before the document is built on the view. This
// relies on view being declared ahead of document, as members are initialised in declaration
// order.
RenderPage::RenderPage(const QString& markup, const QString& css, int width)
    : document((view.width = width, registerTestFont(), new DOM::HTMLDocumentImpl(&view)))
{
    document->ref();
    document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/page.html")));
    QString page = markup;
    if (!css.isEmpty())
        page.prepend(QStringLiteral("<style>") + css + QStringLiteral("</style>"));
    showPage(document, page);
}

RenderPage::~RenderPage()
{
    // Detaching comes before deref(), which gives back the reference taken in the constructor and
    // may delete the document. The view is a member, so it outlives this body.
    orvel::lineLayoutState().reset();
    if (document->attached())
        document->detach();
    document->deref();
    orvel::RenderObject::cleanup();
}

DOM::ElementImpl* RenderPage::byId(const QString& id) const
{
    return elementById(document, id);
}

orvel::RenderObject* RenderPage::rendererById(const QString& id) const
{
    DOM::ElementImpl* element = byId(id);
    return element ? element->renderer() : nullptr;
}

orvel::RenderBlock* RenderPage::blockById(const QString& id) const
{
    orvel::RenderObject* object = rendererById(id);
    return object && object->isBlockObject() ? static_cast<orvel::RenderBlock*>(object) : nullptr;
}

orvel::RenderCanvas* RenderPage::root() const
{
    orvel::RenderObject* root = document->renderer();
    return root && root->isCanvasObject() ? static_cast<orvel::RenderCanvas*>(root) : nullptr;
}

// The static-object counts are left alone: they are a running balance of additions and removals,
// not a log.
void RenderPage::settle()
{
    clearMarks(root());
    view.relayouts = 0;
    view.repaints.clear();
    view.urgentRepaints = 0;
}

// Only the anonymous suffix is turned into a mark; others stay, so a float reads "RenderBlock
// (floating)". A null object gives an empty string.
QString describeRenderTree(const orvel::RenderObject* object)
{
    if (!object)
        return QString();
    QString text = QString::fromLatin1(object->debugClassName());
    text.remove(QStringLiteral(" (anonymous)"));
    if (object->isAnonymous())
        text.prepend(QLatin1Char('~'));
    QStringList children;
    for (orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        children << describeRenderTree(child);
    if (!children.isEmpty())
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    return text;
}

// The canvas stays in printing mode afterwards.
void layOutForPrinting(RenderPage& page, int pageHeight)
{
    orvel::RenderCanvas* root = page.root();
    root->setPrinting(true);
    root->assignWidth(600);
    root->assignHeight(pageHeight);
    root->setPageRange(0, pageHeight);
    root->layout();
}

// Sums the offsets up the parent chain: an object at (10, 5) in a parent at (0, 20) gives (10,
// 25).
QPoint documentPosition(const orvel::RenderObject* object)
{
    QPoint p;
    for (; object; object = object->parent())
        p += QPoint(object->xPosition(), object->yPosition());
    return p;
}

QImage paintObject(orvel::RenderObject* object, int phase, const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    orvel::PaintInfo info;
    info.painter = &painter;
    info.damage = image.rect();
    info.phase = phase;
    // The parent's position is passed because the object adds its own offset when it paints.
    const QPoint origin = documentPosition(object->parent());
    object->paint(info, origin.x(), origin.y());
    return image;
}

// Pixels at (10, 20) and (14, 20) give a rectangle 5 wide and 1 high. Anything painted in white
// goes unnoticed.
QRect paintedArea(const QImage& image)
{
    QRect area;
    const QRgb white = QColor(Qt::white).rgb();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != white)
                area |= QRect(x, y, 1, 1);
        }
    }
    return area;
}
