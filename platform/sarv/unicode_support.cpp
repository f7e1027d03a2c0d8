/*
 * Keeps four host callbacks in process-wide pointers and hands them back unchanged, each setter
 * replacing what the matching getter returns. A getter gives null until its setter has run, and
 * setting null empties the slot again.
 */
#include "platform/sarv/unicode_support.h"

namespace Sarv {

namespace {
// No lock guards these four, so callers on several threads have to order their sets and reads
// themselves.
UnicodeSupport::CharCategoryFunction s_identStart = nullptr;
UnicodeSupport::CharCategoryFunction s_identPart = nullptr;
UnicodeSupport::StringConversionFunction s_toLower = nullptr;
UnicodeSupport::StringConversionFunction s_toUpper = nullptr;
} // namespace

void UnicodeSupport::setIdentStartChecker(CharCategoryFunction function)
{
    s_identStart = function;
}

void UnicodeSupport::setIdentPartChecker(CharCategoryFunction function)
{
    s_identPart = function;
}

void UnicodeSupport::setToLowerFunction(StringConversionFunction function)
{
    s_toLower = function;
}

void UnicodeSupport::setToUpperFunction(StringConversionFunction function)
{
    s_toUpper = function;
}

UnicodeSupport::CharCategoryFunction UnicodeSupport::identStartChecker()
{
    return s_identStart;
}

UnicodeSupport::CharCategoryFunction UnicodeSupport::identPartChecker()
{
    return s_identPart;
}

UnicodeSupport::StringConversionFunction UnicodeSupport::toLowerFunction()
{
    return s_toLower;
}

UnicodeSupport::StringConversionFunction UnicodeSupport::toUpperFunction()
{
    return s_toUpper;
}

} // namespace Sarv
