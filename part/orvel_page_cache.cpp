#include "part/orvel_page_cache.h"

#include "platform/zcompression/zcompression_device.h"
#include "settings/orvel_logging.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGlobalStatic>
#include <QTemporaryFile>
#include <QTimer>

#include <cerrno>
#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The user's own folder under the temporary folder; a path someone else made, or a link, is
// not taken, and a folder of our own is made instead.
QString userFolder()
{
    const QString path = QDir::tempPath() + QStringLiteral("/orvel-pagecache-%1").arg(uint(getuid()));
    const QByteArray native = QFile::encodeName(path);
    ::mkdir(native.constData(), 0700);
    struct stat info;
    if (::lstat(native.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == getuid()
        && (info.st_mode & 077) == 0)
        return path;
    QByteArray pattern = QFile::encodeName(QDir::tempPath() + QStringLiteral("/orvel-pagecache-XXXXXX"));
    if (::mkdtemp(pattern.data()))
        return QFile::decodeName(pattern);
    return QString();
}

bool processAlive(qint64 pid)
{
    return pid > 0 && (::kill(pid_t(pid), 0) == 0 || errno != ESRCH);
}

// Pages of a process that ended without cleaning up (a crash) are deleted by the next one.
void removeLeftovers(const QString& folder)
{
    const QStringList names = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok && !processAlive(pid))
            QDir(folder + QLatin1Char('/') + name).removeRecursively();
    }
}

QString processFolder()
{
    const QString base = userFolder();
    if (base.isEmpty())
        return QString();
    removeLeftovers(base);
    const QString path = base + QStringLiteral("/%1").arg(qint64(getpid()));
    ::mkdir(QFile::encodeName(path).constData(), 0700);
    return QFileInfo(path).isDir() ? path : QString();
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------

OrvelPageCacheItem::OrvelPageCacheItem(qint64 id, const QString& folder)
    : m_id(id)
{
    if (folder.isEmpty())
        return;
    QTemporaryFile file(folder + QStringLiteral("/orvelcacheXXXXXX.tmp"));
    if (!file.open())
        return;
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    m_fileName = file.fileName();
    file.setAutoRemove(false);
    file.close();
    m_writer = new ZCompressionDevice(m_fileName, ZCompressionDevice::GZip);
    // The file lives as long as the history needs it and is read back by this process only, and the
    // whole page is written on the GUI thread the moment its load finishes, ahead of the page's
    // layout: even the fastest level spends about a tenth of a large page's load deflating it.
    // Stored blocks keep the gzip stream and cost a copy and its checksum, for a file as large as
    // the page.
    m_writer->setCompressionLevel(0);
    if (!m_writer->open(QIODevice::WriteOnly)) {
        delete m_writer;
        m_writer = nullptr;
    }
}

OrvelPageCacheItem::~OrvelPageCacheItem()
{
    delete m_writer;
    if (!m_fileName.isEmpty())
        QFile::remove(m_fileName);
}

void OrvelPageCacheItem::finish()
{
    m_complete = true;
    if (m_writer) {
        for (const QByteArray& chunk : qAsConst(m_buffer))
            m_writer->write(chunk);
        m_writer->close();
        delete m_writer;
        m_writer = nullptr;
    }
    m_buffer.clear();
}

// ---------------------------------------------------------------------------------------------------------------

OrvelPageCacheDelivery::OrvelPageCacheDelivery(QObject* receiver, const QString& fileName)
    : m_receiver(receiver)
    , m_reader(new ZCompressionDevice(fileName, ZCompressionDevice::GZip))
{
    m_reader->open(QIODevice::ReadOnly);
}

OrvelPageCacheDelivery::~OrvelPageCacheDelivery()
{
    delete m_reader;
}

// ---------------------------------------------------------------------------------------------------------------

class PageCacheHolder {
public:
    OrvelPageCache* cache;
    PageCacheHolder();
    ~PageCacheHolder() { delete cache; }
};

Q_GLOBAL_STATIC(PageCacheHolder, s_pageCache)

PageCacheHolder::PageCacheHolder()
    : cache(nullptr)
{
}

OrvelPageCache* OrvelPageCache::instance()
{
    if (s_pageCache.isDestroyed())
        return nullptr;
    PageCacheHolder* holder = s_pageCache();
    // Q_GLOBAL_STATIC guards the holder's creation; the cache itself is made on the GUI thread.
    if (!holder->cache)
        holder->cache = new OrvelPageCache;
    return holder->cache;
}

OrvelPageCache::OrvelPageCache()
    : m_folder(processFolder())
{
    if (m_folder.isEmpty())
        qCWarning(orvelLoggingCategory) << "No private folder for the page cache; pages are not kept";
}

OrvelPageCache::~OrvelPageCache()
{
    qDeleteAll(m_deliveries);
    m_deliveries.clear();
    qDeleteAll(m_entries);
    m_entries.clear();
    if (!m_folder.isEmpty())
        QDir(m_folder).removeRecursively();
}

qint64 OrvelPageCache::openEntry()
{
    const qint64 id = m_nextId++;
    m_entries.insert(id, new OrvelPageCacheItem(id, m_folder));
    m_expiryQueue.append(id);
    if (m_expiryQueue.size() > maxEntries)
        destroyEntry(m_expiryQueue.takeFirst());
    return id;
}

void OrvelPageCache::destroyEntry(qint64 id)
{
    delete m_entries.take(id);
}

void OrvelPageCache::appendData(qint64 id, const QByteArray& data)
{
    if (OrvelPageCacheItem* item = m_entries.value(id))
        item->append(data);
}

void OrvelPageCache::finishEntry(qint64 id)
{
    if (OrvelPageCacheItem* item = m_entries.value(id))
        item->finish();
}

void OrvelPageCache::dropEntry(qint64 id)
{
    if (!m_entries.contains(id))
        return;
    m_expiryQueue.removeAll(id);
    destroyEntry(id);
}

bool OrvelPageCache::entryComplete(qint64 id) const
{
    const OrvelPageCacheItem* item = m_entries.value(id);
    return item && item->isComplete();
}

QString OrvelPageCache::fileNameOf(qint64 id) const
{
    const OrvelPageCacheItem* item = m_entries.value(id);
    return item ? item->fileName() : QString();
}

void OrvelPageCache::deliverData(qint64 id, QObject* receiver, const char* slot)
{
    const OrvelPageCacheItem* item = m_entries.value(id);
    if (!item || !item->isComplete())
        return;
    m_expiryQueue.removeAll(id);
    m_expiryQueue.append(id);
    auto* delivery = new OrvelPageCacheDelivery(receiver, item->fileName());
    connect(delivery, SIGNAL(emitData(QByteArray)), receiver, slot);
    m_deliveries.append(delivery);
    if (!m_delivering) {
        m_delivering = true;
        QTimer::singleShot(20, this, &OrvelPageCache::sendData);
    }
}

void OrvelPageCache::stopDelivery(QObject* receiver)
{
    if (m_current && m_current->receiver() == receiver)
        m_currentStopped = true;
    for (auto it = m_deliveries.begin(); it != m_deliveries.end();) {
        if ((*it)->receiver() == receiver) {
            delete *it;
            it = m_deliveries.erase(it);
        } else {
            ++it;
        }
    }
}

void OrvelPageCache::sendData()
{
    if (m_deliveries.isEmpty()) {
        m_delivering = false;
        return;
    }
    OrvelPageCacheDelivery* delivery = m_deliveries.takeFirst();
    ZCompressionDevice* reader = delivery->reader();
    // A receiver may stop its deliveries from its slot while this one is out of the list.
    m_current = delivery;
    m_currentStopped = false;
    const QByteArray chunk = reader->isOpen() ? reader->read(chunkSize) : QByteArray();
    emit delivery->emitData(chunk);
    m_current = nullptr;
    if (m_currentStopped) {
        delete delivery;
    } else if (!reader->isOpen() || reader->atEnd()) {
        reader->close();
        emit delivery->emitData(QByteArray());
        delete delivery;
    } else {
        m_deliveries.append(delivery);
    }
    QTimer::singleShot(0, this, &OrvelPageCache::sendData);
}

void OrvelPageCache::saveData(qint64 id, QDataStream* stream)
{
    const OrvelPageCacheItem* item = m_entries.value(id);
    if (!item || !item->isComplete() || !stream)
        return;
    ZCompressionDevice reader(item->fileName(), ZCompressionDevice::GZip);
    if (!reader.open(QIODevice::ReadOnly))
        return;
    const QByteArray data = reader.readAll();
    reader.close();
    stream->writeRawData(data.constData(), int(data.size()));
}
