/*
 * Builds random text by drawing each character independently from Qt's global generator.
 */
#include "platform/zcoreaddons/zrandom.h"

#include <QRandomGenerator>

QString ZRandom::randomString(int length)
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    // Leaves out the terminating null: 62 characters. bounded() excludes its limit, so indexes run
    // from 0 to 61.
    constexpr int alphabetSize = sizeof(alphabet) - 1;
    QString text;
    if (length <= 0)
        return text;
    text.reserve(length);
    QRandomGenerator* generator = QRandomGenerator::global();
    for (int i = 0; i < length; ++i)
        text += QLatin1Char(alphabet[generator->bounded(alphabetSize)]);
    return text;
}
