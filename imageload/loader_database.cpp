/*
 * Keeps decoder providers in two lists, split by group, and finds a loader by letting them examine
 * the buffered bytes in registration order.
 */
#include "imageload/loader_database.h"

#include "imageload/gif_loader.h"
#include "imageload/image_loader.h"
#include "imageload/jpeg_loader.h"
#include "imageload/png_loader.h"
#include "imageload/qimage_io_loader.h"

namespace orvelImLoad {

LoaderDatabase::LoaderDatabase()
{
    registerBuiltinLoaders();
}

LoaderDatabase::~LoaderDatabase()
{
    qDeleteAll(m_native);
    qDeleteAll(m_plugin);
}

void LoaderDatabase::registerBuiltinLoaders()
{
    addProvider(new JPEGLoaderProvider);
    addProvider(new PNGLoaderProvider);
    addProvider(new GIFLoaderProvider);
    addProvider(new QImageIOLoaderProvider);
}

void LoaderDatabase::addProvider(ImageLoaderProvider* provider)
{
    // Every group other than Native lands in the plug-in list, so the destructor reaches each
    // provider.
    if (provider->group() != ImageLoaderProvider::Native)
        m_plugin.append(provider);
    else
        m_native.append(provider);
}

ImageLoader* LoaderDatabase::findLoader(const QByteArray& buffered) const
{
    for (ImageLoaderProvider* provider : m_native) {
        // The first match ends the search; the database keeps no pointer to the loader, so the
        // caller must.
        if (ImageLoader* loader = provider->sniff(buffered))
            return loader;
    }
    for (ImageLoaderProvider* provider : m_plugin) {
        if (ImageLoader* loader = provider->sniff(buffered))
            return loader;
    }
    return nullptr;
}

} // namespace orvelImLoad
