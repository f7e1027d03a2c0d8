// The ad filter's rule lists: rules from the configuration, subscribed lists kept as local files
// and fetched again when they grow old, and the queries the engine and hosts ask.

#include "settings/orvel_settings.h"

#include "platform/rulo/transfer_job.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zconfig/zshared_config.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings_p.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegExp>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>
#include <QUrl>

namespace {

const char namePrefix[] = "HTMLFilterListName-";
const char enabledPrefix[] = "HTMLFilterListEnabled-";
const char urlPrefix[] = "HTMLFilterListURL-";
const char fileNamePrefix[] = "HTMLFilterListLocalFilename-";
// Where a download job keeps the path of the local copy it is fetched for.
const char fileNameProperty[] = "orvelsettings_adBlock_filename";

} // namespace

void OrvelSettingsPrivate::startListDownload(const QUrl& url, const QString& path)
{
    Rulo::StoredTransferJob* job = Rulo::storedGet(url, Rulo::Reload, Rulo::HideProgressInfo);
    connect(job, &ZJob::result, this, &OrvelSettingsPrivate::adblockFilterResult);
    job->setProperty(fileNameProperty, path);
}

void OrvelSettingsPrivate::adblockFilterResult(ZJob* job)
{
    auto* transfer = qobject_cast<Rulo::StoredTransferJob*>(job);
    if (!transfer || job->error() != ZJob::NoError || transfer->isErrorPage())
        return;
    const QByteArray data = transfer->data();
    const QString path = job->property(fileNameProperty).toString();
    if (path.isEmpty())
        return;

    QDir().mkpath(QFileInfo(path).absolutePath());
    // Written aside and renamed over the old copy only when complete, so that a failed write
    // leaves the previous list in place for the next start.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return;
    if (file.write(data) != data.size() || !file.commit())
        return;
    loadRuleFile(path);
}

QString OrvelSettingsPrivate::subscriptionPath(const QString& configuredName)
{
    // The name comes from a configuration file that other programs may write: only a plain file
    // name inside our folder is accepted, so a subscription can never write elsewhere.
    const QString name = configuredName.mid(configuredName.lastIndexOf(QLatin1Char('/')) + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return QString();
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QLatin1String("/orvel/") + name;
}

void OrvelSettingsPrivate::addRule(const QString& rule)
{
    if (rule.startsWith(QLatin1String("@@")))
        adWhiteList.addRule(rule);
    else
        adBlackList.addRule(rule);
}

void OrvelSettingsPrivate::readFilterSettings(const ZConfigGroup& group)
{
    int maxAge = group.readEntry(QStringLiteral("HTMLFilterListMaxAgeDays"), QString()).toInt();
    if (maxAge < 2)
        maxAge = 1;

    const QMap<QString, QString> entries = group.entryMap();
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        const QString& key = it.key();
        if (key.startsWith(QLatin1String("Filter"))) {
            addRule(it.value());
            continue;
        }
        if (!key.startsWith(QLatin1String(namePrefix)))
            continue;

        bool ok = false;
        const int n = key.midRef(int(sizeof(namePrefix)) - 1).toInt(&ok);
        if (!ok || n <= 0)
            continue;
        const QString number = QString::number(n);
        const bool enabled
            = group.readEntry(QLatin1String(enabledPrefix) + number, QString()) != QLatin1String("false");
        const QUrl url = group.readEntry(QLatin1String(urlPrefix) + number, QUrl());
        if (!enabled || !url.isValid())
            continue;

        const QString configuredName = group.readEntry(QLatin1String(fileNamePrefix) + number, QString());
        const QString path = subscriptionPath(configuredName);
        if (path.isEmpty()) {
            qCWarning(orvelLoggingCategory)
                << "ad filter list" << n << "has an unusable local file name" << configuredName;
            continue;
        }

        const QFileInfo info(path);
        if (info.exists()) {
            loadRuleFile(path);
            if (info.lastModified().date().daysTo(QDate::currentDate()) <= maxAge)
                continue;
        }
        startListDownload(url, path);
    }
}

void OrvelSettingsPrivate::loadRuleFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QTextStream stream(&file);
    stream.setCodec("UTF-8");
    QString line;
    // Lists separate their sections with blank lines: skip them, the rules go on below.
    while (stream.readLineInto(&line)) {
        if (line.isEmpty())
            continue;
        addRule(line);
    }
}

bool OrvelSettings::isAdFiltered(const QString& url) const
{
    if (!d->flag(OrvelSettingsData::AdFilterEnabled))
        return false;
    if (url.startsWith(QLatin1String("data:")))
        return false;
    return d->adBlackList.matches(url) && !d->adWhiteList.matches(url);
}

QString OrvelSettings::adFilteredBy(const QString& url, bool* isWhiteListed) const
{
    QString rule = d->adWhiteList.matchingRule(url);
    if (!rule.isEmpty()) {
        if (isWhiteListed)
            *isWhiteListed = true;
        return rule;
    }
    rule = d->adBlackList.matchingRule(url);
    if (!rule.isEmpty()) {
        if (isWhiteListed)
            *isWhiteListed = false;
        return rule;
    }
    return QString();
}

void OrvelSettings::addAdFilter(const QString& url)
{
    ZSharedConfig::Ptr config = ZSharedConfig::openConfig(QStringLiteral("orvelrc"), ZConfig::NoGlobals);
    ZConfigGroup group(config, QStringLiteral("Filter Settings"));

    QString error;
    if (url.size() > 2 && url.startsWith(QLatin1Char('/')) && url.endsWith(QLatin1Char('/'))) {
        error = orvel::RuleExpression::fromRegExp(url.mid(1, url.size() - 2)).errorString();
    } else {
        const QRegExp wildcard(url, Qt::CaseSensitive, QRegExp::Wildcard);
        if (!wildcard.isValid())
            error = wildcard.errorString();
    }
    if (!error.isEmpty()) {
        ZMessageBox::error(nullptr, error, zi18nd("orvel5", "Filter error"));
        return;
    }

    const int count = group.readEntry(QStringLiteral("Count"), 0);
    group.writeEntry(QStringLiteral("Filter-") + QString::number(count), url, ZConfigBase::Persistent);
    group.writeEntry(QStringLiteral("Count"), count + 1, ZConfigBase::Persistent);
    group.sync();

    d->addRule(url);
}
