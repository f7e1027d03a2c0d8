/*
 * Defines the base class's constructor and destructor; create() is left to subclasses.
 */
#include "platform/zservice/zplugin_factory.h"

ZPluginFactory::ZPluginFactory(QObject* parent)
    : QObject(parent)
{
}

ZPluginFactory::~ZPluginFactory() = default;
