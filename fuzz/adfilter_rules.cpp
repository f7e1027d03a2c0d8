// An ad-filter list, a rule a line, matched against URLs made from the list itself.

#include "fuzz/fuzz_support.h"
#include "settings/url_rule_set.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    const QStringList lines
        = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size)).split(QLatin1Char('\n'));
    orvel::UrlRuleSet rules;
    for (const QString& line : lines)
        rules.addRule(line);
    rules.matches(QStringLiteral("http://ads.example.test/banner/468x60.gif?x=1"));
    for (const QString& line : lines) {
        rules.matches(line);
        rules.matchingRule(QLatin1String("http://www.example.test/") + line);
    }
    return 0;
}
