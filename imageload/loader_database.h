#ifndef ORVEL_IMAGELOAD_LOADER_DATABASE_H
#define ORVEL_IMAGELOAD_LOADER_DATABASE_H

#include <QByteArray>
#include <QVector>

namespace orvelImLoad {

class ImageLoader;
class ImageLoaderProvider;

// The registered decoders: native ones are asked first, then the plug-in ones.
class LoaderDatabase {
public:
    LoaderDatabase();
    ~LoaderDatabase();

    void registerBuiltinLoaders();
    // Takes ownership; providers live as long as the database.
    void addProvider(ImageLoaderProvider* provider);
    // The first loader a provider returns for the buffered bytes, or nullptr.
    ImageLoader* findLoader(const QByteArray& buffered) const;

    const QVector<ImageLoaderProvider*>& nativeProviders() const { return m_native; }
    const QVector<ImageLoaderProvider*>& pluginProviders() const { return m_plugin; }

    LoaderDatabase(const LoaderDatabase&) = delete;
    LoaderDatabase& operator=(const LoaderDatabase&) = delete;

private:
    QVector<ImageLoaderProvider*> m_native;
    QVector<ImageLoaderProvider*> m_plugin;
};

} // namespace orvelImLoad

#endif
