#ifndef ORVEL_PLATFORM_RULO_ZURL_AUTHORIZED_H
#define ORVEL_PLATFORM_RULO_ZURL_AUTHORIZED_H

#include <QString>

class QUrl;

// Which URL may lead to which. The one rule: local files ("file:", class ":local") are reached
// only from local files or from no page at all (an empty base, as when the user types the
// address); any page from elsewhere (the network, data:, about:, script-made pages) may not
// load, frame, link to or be redirected to them.
class ZUrlAuthorized {
public:
    // Actions other than "redirect" and "open" have no rule and are allowed.
    static bool authorizeUrlAction(const QString& action, const QUrl& baseUrl, const QUrl& destUrl);
};

#endif
