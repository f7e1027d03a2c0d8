/*
 * Puts a page part on D-Bus as an adaptor: most slots hand their arguments to the part and return
 * its answer unchanged. Running script and saving go through allowed() first, which reads the
 * host's permission and logs a refusal. Both save calls work out a source URL and then share
 * save(), which writes a local file from the page cache when it can and otherwise starts a copy
 * job. The slots return nothing or an empty string on refusal, so the log is where the reason
 * shows.
 */
#include "part/orvel_part_iface.h"

#include "dom-api/dom_node.h"
#include "part/orvel_page_cache.h"
#include "part/orvel_part.h"
#include "platform/rulo/file_copy_job.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"
#include "settings/orvel_logging.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>

// A D-Bus adaptor has to be a child of the object it exports, so the part is passed as parent as
// well as kept in m_part.
OrvelPartIface::OrvelPartIface(OrvelPart* part)
    : QDBusAbstractAdaptor(part)
    , m_part(part)
{
}

OrvelPartIface::~OrvelPartIface() = default;

QString OrvelPartIface::url() const
{
    return m_part->url().toString();
}

bool OrvelPartIface::closeUrl()
{
    return m_part->closeUrl();
}

void OrvelPartIface::setJScriptEnabled(bool enable)
{
    m_part->setJScriptEnabled(enable);
}

bool OrvelPartIface::jScriptEnabled() const
{
    return m_part->jScriptEnabled();
}

void OrvelPartIface::setMetaRefreshEnabled(bool enable)
{
    m_part->setMetaRefreshEnabled(enable);
}

bool OrvelPartIface::metaRefreshEnabled() const
{
    return m_part->metaRefreshEnabled();
}

void OrvelPartIface::setDndEnabled(bool b)
{
    m_part->setDNDEnabled(b);
}

bool OrvelPartIface::dndEnabled() const
{
    return m_part->dndEnabled();
}

void OrvelPartIface::setJavaEnabled(bool enable)
{
    m_part->setJavaEnabled(enable);
}

bool OrvelPartIface::javaEnabled() const
{
    return m_part->javaEnabled();
}

void OrvelPartIface::setPluginsEnabled(bool enable)
{
    m_part->setPluginsEnabled(enable);
}

bool OrvelPartIface::pluginsEnabled() const
{
    return m_part->pluginsEnabled();
}

void OrvelPartIface::setAutoloadImages(bool enable)
{
    m_part->setAutoloadImages(enable);
}

bool OrvelPartIface::autoloadImages() const
{
    return m_part->autoloadImages();
}

void OrvelPartIface::setOnlyLocalReferences(bool enable)
{
    m_part->setOnlyLocalReferences(enable);
}

bool OrvelPartIface::onlyLocalReferences() const
{
    return m_part->onlyLocalReferences();
}

bool OrvelPartIface::setEncoding(const QString& name)
{
    // From the bus the encoding does not override the document's own.
    return m_part->setEncoding(name, false);
}

QString OrvelPartIface::encoding() const
{
    return m_part->encoding();
}

void OrvelPartIface::setUserStyleSheet(const QString& styleSheet)
{
    m_part->setUserStyleSheet(styleSheet);
}

void OrvelPartIface::setFixedFont(const QString& name)
{
    m_part->setFixedFont(name);
}

bool OrvelPartIface::gotoAnchor(const QString& name)
{
    return m_part->gotoAnchor(name);
}

bool OrvelPartIface::nextAnchor()
{
    return m_part->nextAnchor();
}

bool OrvelPartIface::prevAnchor()
{
    return m_part->prevAnchor();
}

// Follows the focused link or presses the focused control by imitating the Return key, so the
// outcome is whatever the frame's widget does with that key. sendEvent() delivers before it
// returns and does not take ownership, which is why the event can live on the stack.
void OrvelPartIface::activateNode()
{
    QWidget* widget = m_part->currentFrame()->widget();
    if (!widget)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\n"), false, 1);
    QApplication::sendEvent(widget, &press);
}

QString OrvelPartIface::selectedText() const
{
    return m_part->selectedText();
}

void OrvelPartIface::selectAll()
{
    m_part->selectAll();
}

QString OrvelPartIface::lastModified() const
{
    return m_part->lastModified();
}

void OrvelPartIface::print(bool quick)
{
    // A part without a view prints nothing, and the caller is not told.
    if (OrvelView* view = m_part->view())
        view->print(quick);
}

void OrvelPartIface::debugRenderTree()
{
    m_part->slotDebugRenderTree();
}

void OrvelPartIface::debugDOMTree()
{
    m_part->slotDebugDOMTree();
}

void OrvelPartIface::viewDocumentSource()
{
    m_part->slotViewDocumentSource();
}

void OrvelPartIface::viewFrameSource()
{
    m_part->slotViewFrameSource();
}

void OrvelPartIface::stopAnimations()
{
    m_part->slotStopAnimations();
}

// Permission is off when the entry is absent. It is read on each call instead of being kept, so a
// change in the shared configuration counts from the next call. The caller passes its own flag by
// reference: a program that repeats a refused call fills one log line, and since nothing resets
// the flag, later refusals of that call stay silent too.
bool OrvelPartIface::allowed(bool& logged, const char* call) const
{
    ZConfigGroup group(ZSharedConfig::openConfig(), "HTML Settings");
    if (group.readEntry(QStringLiteral("AllowBusScriptingAndSaving"), false))
        return true;
    if (!logged) {
        logged = true;
        qCWarning(orvelLoggingCategory) << "Refused the bus call" << call
                                        << "(the host has not switched on AllowBusScriptingAndSaving)";
    }
    return false;
}

// Runs the script with a null node as its context. A refused call and a script that yields nothing
// look the same to the caller, as both answer with an empty string.
QString OrvelPartIface::evalJS(const QString& script)
{
    if (!allowed(m_scriptRefusalLogged, "evalJS"))
        return QString();
    // An exception or a script without a value gives an invalid variant, hence an empty answer.
    return m_part->executeScript(DOM::Node(), script).toString();
}

void OrvelPartIface::saveDocument(const QString& url)
{
    if (!allowed(m_documentRefusalLogged, "saveDocument"))
        return;
    QUrl source = m_part->url();
    // A path that ends in a slash has no file name, so "/docs/" becomes "/docs/index.html".
    // Reading fully decoded and writing in DecodedMode belong together: "/100%25/" is read as
    // "/100%/", and the percent sign is encoded again instead of being taken for the start of an
    // escape.
    if (source.fileName().isEmpty())
        source.setPath(source.path(QUrl::FullyDecoded) + QLatin1String("index.html"), QUrl::DecodedMode);
    // A page still in the page cache is written from there.
    save(source, QUrl(url), QMap<QString, QString>(), m_part->cacheId());
}

void OrvelPartIface::saveBackground(const QString& url)
{
    if (!allowed(m_backgroundRefusalLogged, "saveBackground"))
        return;
    const QUrl source = m_part->backgroundURL();
    if (source.isEmpty())
        return;
    // The image is requested with the page's referrer, as metadata of the copy job. The cache id 0
    // makes save() skip the page cache, which is asked for the document only.
    save(source, QUrl(url), {{QStringLiteral("referrer"), m_part->referrer()}}, 0);
}

void OrvelPartIface::save(
    const QUrl& source, const QUrl& destination, const QMap<QString, QString>& metaData, qint64 cacheId)
{
    if (!destination.isValid() || destination.isEmpty())
        return;
    // Unlike a save the user confirms in a dialog, a bus caller never replaces a file.
    if (destination.isLocalFile() && QFileInfo::exists(destination.toLocalFile())) {
        qCWarning(orvelLoggingCategory) << "Refused to overwrite" << destination.toLocalFile() << "from the bus";
        return;
    }
    OrvelPageCache* cache = OrvelPageCache::instance();
    // An entry still being filled would give a cut-off file, hence the test for completeness.
    // Remote destinations skip this branch, since QFile writes local files only.
    if (cacheId && destination.isLocalFile() && cache->entryComplete(cacheId)) {
        QFile file(destination.toLocalFile());
        // NewOnly makes creation fail if the file has appeared since the check above, so that
        // check alone does not have to prevent overwriting. When opening fails, control falls
        // through to the copy job.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            QDataStream stream(&file);
            cache->saveData(cacheId, &stream);
            return;
        }
    }
    // Without the overwrite flag the copy fails when the destination appeared meanwhile.
    Rulo::FileCopyJob* job = Rulo::file_copy(source, destination, -1, Rulo::DefaultFlags);
    job->addMetaData(metaData);
}
