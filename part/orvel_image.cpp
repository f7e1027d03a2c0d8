/*
 * Shows an image by wrapping it in a one-line HTML page rendered by an embedded OrvelPart. Opening
 * a URL begins a document in that part, requests the image from the document's loader with this
 * object as client, and then writes the page that refers to the same URL. Two callbacks finish the
 * work: the loader's notice sets the caption and reports completion, and the view's finished
 * layout applies the scroll offsets saved at opening. The browser extension at the end answers the
 * host by asking the embedded part, and the popup slot passes inner menu requests outwards with
 * the image's own type filled in.
 */
#include "part/orvel_image.h"

#include "core/document_impl.h"
#include "loader/cached_image.h"
#include "loader/doc_loader.h"
#include "part/orvel_part.h"
#include "platform/vessa/status_bar_extension.h"
#include "platform/vessa/vessa_event.h"
#include "platform/zcoreaddons/zabout_data.h"
#include "platform/zi18n/zlocalized_string.h"
#include "platform/zxmlgui/zaction_collection.h"
#include "view/orvel_view.h"

#include <QMimeDatabase>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The page that shows the image. The URL goes in as attribute text, escaped, so that a URL or
// file name holding quotes or angle brackets stays one attribute value.
QString wrapperPage(const QUrl& url)
{
    static const QString format = QStringLiteral("<html><body><img src=\"%1\"></body></html>");
    // The URL goes in through a single arg call, so percent sequences in it, such as %20, are not
    // taken for placeholders.
    return format.arg(url.toString().toHtmlEscaped());
}

const QString s_browserView = QStringLiteral("Browser/View");

} // namespace

OrvelImage::OrvelImage(QWidget* parentWidget, QObject* parent, const QVariantList& arguments)
    : Vessa::ReadOnlyPart(parent)
{
    const bool browserView = arguments.contains(s_browserView);
    const ZAboutData about(QStringLiteral("orvelimage"), zi18n("Orvel Image"), QStringLiteral("5.111.0"));
    // The flag is true only for a browser view whose parent is not itself an OrvelPart.
    setComponentData(about, !qobject_cast<OrvelPart*>(parent) && browserView);

    auto* box = new QWidget(parentWidget);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    box->setAcceptDrops(true);

    m_part = new OrvelPart(box, this, browserView ? OrvelPart::BrowserViewGUI : OrvelPart::DefaultGUI);
    layout->addWidget(m_part->widget());
    m_part->setAutoloadImages(true);
    // The destructor deletes the part itself, so the part must not do so on its own.
    m_part->setAutoDeletePart(false);

    connect(m_part->view(), &OrvelView::finishedLayout, this, &OrvelImage::restoreScrollPosition);
    setWidget(box);
    box->setFocusProxy(m_part->widget());

    m_extension = new OrvelImageBrowserExtension(this);
    m_extension->setObjectName(QStringLiteral("be"));
    m_statusBarExtension = new Vessa::StatusBarExtension(this);
    m_statusBarExtension->setObjectName(QStringLiteral("sbe"));

    // The viewer shows one image: the page actions that make no sense for it go.
    ZActionCollection* collection = actionCollection();
    // An action is looked up before it is removed, so a name missing from the collection is
    // skipped.
    for (const char* name : {"setEncoding", "viewDocumentSource", "selectAll"}) {
        if (QAction* action = collection->action(QLatin1String(name)))
            collection->removeAction(action);
    }

    Vessa::BrowserExtension* inner = m_part->browserExtension();
    auto* parentPart = qobject_cast<OrvelPart*>(parent);
    // Inside a page of another OrvelPart, delayed open requests go to that parent's extension;
    // otherwise they leave through this component's own.
    Vessa::BrowserExtension* delayedTarget = m_extension;
    if (parentPart)
        delayedTarget = parentPart->browserExtension();
    connect(inner, &Vessa::BrowserExtension::openUrlRequestDelayed, delayedTarget,
        &Vessa::BrowserExtension::openUrlRequestDelayed);
    // The menu signal takes a detour through slotPopupMenu, which sets the MIME type; popupMenu is
    // overloaded, so the signature has to be spelled out.
    connect(inner,
        QOverload<const QPoint&, const QUrl&, mode_t, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&,
            Vessa::BrowserExtension::PopupFlags,
            const Vessa::BrowserExtension::ActionGroupMap&>::of(&Vessa::BrowserExtension::popupMenu),
        this, &OrvelImage::slotPopupMenu);
    connect(inner, &Vessa::BrowserExtension::enableAction, m_extension, &Vessa::BrowserExtension::enableAction);
    m_extension->setURLDropHandlingEnabled(true);
}

OrvelImage::~OrvelImage()
{
    // The client registration is undone while the embedded part, whose document's loader supplied
    // the image, still exists.
    disposeImage();
    delete m_part.data();
}

bool OrvelImage::openFile()
{
    // openUrl does the whole load through the embedded part, so there is no file to open here.
    return true;
}

bool OrvelImage::openUrl(const QUrl& url)
{
    if (Vessa::StatusBarExtension* inner = Vessa::StatusBarExtension::childObject(m_part))
        inner->setStatusBar(m_statusBarExtension->statusBar());
    // The previous image is let go first, so a late notice for it cannot be taken for the new one.
    disposeImage();

    setUrl(url);
    emit started(nullptr);

    const Vessa::OpenUrlArguments args = arguments();
    m_mimeType = args.mimeType();
    emit setWindowCaption(url.toDisplayString());
    // The offsets are kept until layout has finished, because there is nothing to scroll yet;
    // begin gets zeros instead.
    m_xOffset = args.xOffset();
    m_yOffset = args.yOffset();

    m_part->begin(this->url(), 0, 0);
    m_part->setAutoloadImages(true);

    DOM::DocumentImpl* document = m_part->xmlDocImpl();
    if (!document || !document->docLoader())
        return false;
    // The policy has to be set before the image is requested below for it to apply to that
    // request.
    if (args.reload())
        document->docLoader()->setCachePolicy(4);

    // The loader belongs to the document that begin has just created, so this cannot move above
    // that call. A null result registers no client, and the page is written all the same.
    m_image = document->docLoader()->requestImage(DOM::DOMString(this->url().toString()));
    if (m_image)
        m_image->addClient(this);

    m_part->write(wrapperPage(this->url()));
    m_part->end();
    return true;
}

bool OrvelImage::closeUrl()
{
    disposeImage();
    return m_part ? m_part->closeUrl() : true;
}

void OrvelImage::disposeImage()
{
    // Opening, closing and destruction all come through here, so a call with no image held does
    // nothing.
    if (!m_image)
        return;
    m_image->removeClient(this);
    m_image = nullptr;
}

void OrvelImage::guiActivateEvent(Vessa::GUIActivateEvent* event)
{
    // The embedded part brings its own GUI; only a deactivation is passed on.
    if (!event->activated())
        Vessa::ReadOnlyPart::guiActivateEvent(event);
}

void OrvelImage::notifyFinished(orvel::CachedObject* object)
{
    // Only the image now held counts; a notice for another object is ignored.
    if (!m_image || object != m_image)
        return;

    // The type stays invalid when openUrl got no MIME type or one the database does not know, and
    // the caption then does without a type description.
    QMimeType type;
    if (!m_mimeType.isEmpty())
        type = QMimeDatabase().mimeTypeForName(m_mimeType);
    const QSize size = m_image->imageSize();
    const QString title = m_image->title();

    QString caption;
    if (type.isValid()) {
        // For a 640 by 480 image with type comment "PNG image" this gives "PNG image - 640x480
        // Pixels", or "Cat (PNG image - 640x480 Pixels)" when the title is "Cat".
        caption = title.isEmpty() ? zi18n("%1 - %2x%3 Pixels", type.comment(), size.width(), size.height())
                                  : zi18n("%1 (%2 - %3x%4 Pixels)", title, type.comment(), size.width(), size.height());
    } else {
        caption = title.isEmpty() ? zi18n("Image - %1x%2 Pixels", size.width(), size.height())
                                  : zi18n("%1 (%2x%3 Pixels)", title, size.width(), size.height());
    }
    emit setWindowCaption(caption);
    emit completed();
    emit setStatusBarText(zi18n("Done."));
}

void OrvelImage::restoreScrollPosition()
{
    // Only a view the user has not scrolled yet is moved to the position asked for.
    OrvelView* view = m_part ? m_part->view() : nullptr;
    // Only the vertical position is tested: with saved offsets 30 and 200, a view at height 0
    // moves there, while one already at 50 stays, so later layouts do not pull the user back.
    if (view && view->contentsY() == 0)
        view->setContentsPos(m_xOffset, m_yOffset);
}

void OrvelImage::slotPopupMenu(const QPoint& global, const QUrl& url, mode_t mode,
    const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments,
    Vessa::BrowserExtension::PopupFlags flags, const Vessa::BrowserExtension::ActionGroupMap& actionGroups)
{
    Vessa::OpenUrlArguments withType = arguments;
    // Whatever type the embedded part reported is replaced by the one openUrl was given, even if
    // that is empty.
    withType.setMimeType(m_mimeType);
    emit m_extension->popupMenu(global, url, mode, withType, browserArguments, flags, actionGroups);
}

OrvelImageBrowserExtension::OrvelImageBrowserExtension(OrvelImage* image)
    : Vessa::BrowserExtension(image)
    , m_image(image)
{
}

OrvelImageBrowserExtension::~OrvelImageBrowserExtension() = default;

int OrvelImageBrowserExtension::xOffset()
{
    OrvelPart* inner = m_image->embeddedPart();
    // Without an embedded part or a view the offset is reported as 0.
    return inner && inner->view() ? inner->view()->contentsX() : 0;
}

int OrvelImageBrowserExtension::yOffset()
{
    OrvelPart* inner = m_image->embeddedPart();
    return inner && inner->view() ? inner->view()->contentsY() : 0;
}

void OrvelImageBrowserExtension::print()
{
    if (OrvelPart* inner = m_image->embeddedPart())
        inner->browserExtension()->print();
}

void OrvelImageBrowserExtension::disableScrolling()
{
    if (OrvelPart* inner = m_image->embeddedPart())
        inner->browserExtension()->disableScrolling();
}

void OrvelImageBrowserExtension::reparseConfiguration()
{
    if (OrvelPart* inner = m_image->embeddedPart()) {
        inner->browserExtension()->reparseConfiguration();
        // Autoloading is switched on again after the settings are reread, so it ends up on
        // whatever they say.
        inner->setAutoloadImages(true);
    }
}
