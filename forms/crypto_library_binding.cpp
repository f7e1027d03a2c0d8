/*
 * Finds the crypto and SSL libraries on disk, loads them and fills a table of function pointers
 * that the wrapper methods call through. Constructing a binding does all the work at once: the
 * folders go through the file search, the loaded libraries are asked for each listed name, and the
 * older initialisers are run. A name that was not found leaves a null pointer, which the wrappers
 * test before calling. The symbol list is included three times here, to declare the pointers,
 * resolve them and define the wrappers, so one entry in it feeds all three. The shared instance
 * and the folder override are file-level state.
 */
#include "forms/crypto_library_binding.h"

#include "platform/zconfig/zconfig.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QRegularExpression>

#include <optional>

namespace {

enum class Library { Crypto, Ssl };

CryptoLibraryBinding* s_instance = nullptr;
// Unset means the default folders; a list that is set but empty is a different case and searches
// nothing.
std::optional<QStringList> s_searchFolders;

// Searched in this order, after any configured folder; the first folder with a loadable file wins.
const char* const s_fixedFolders[] = {
    "/usr/lib/",
    "/usr/ssl/lib/",
    "/usr/local/lib/",
    "/usr/local/openssl/lib/",
    "/usr/local/ssl/lib/",
    "/opt/openssl/lib/",
    "/lib/",
#ifdef ORVEL_LIBRARY_ARCHITECTURE
    // Where the system keeps its own copies on a multi-architecture layout. These take the place
    // of the loader's search by bare name, which would also look in the current directory.
    "/usr/lib/" ORVEL_LIBRARY_ARCHITECTURE "/",
    "/lib/" ORVEL_LIBRARY_ARCHITECTURE "/",
#endif
};

#ifdef Q_OS_MACOS
const char* const s_cryptoFileNames[] = {"libcrypto.dylib", "libcrypto.0.9.dylib"};
const char* const s_sslFileNames[] = {"libssl.dylib", "libssl.0.9.dylib"};
#else
// Only versions whose interface the wrappers speak; the unversioned development link could be
// any of them.
const char* const s_cryptoFileNames[] = {"libcrypto.so.3", "libcrypto.so.1.1"};
// All names are tried in one folder before the next folder, so libssl.so.1.1 in an earlier folder
// beats libssl.so.3 in a later one.
const char* const s_sslFileNames[] = {"libssl.so.3", "libssl.so.1.1"};
#endif

// The library's own initialisers; newer versions initialise themselves and export none of them.
const char* const s_addAllAlgorithms[]
    = {"OpenSSL_add_all_algorithms", "OPENSSL_add_all_algorithms", "OpenSSL_add_all_algorithms_conf",
        "OPENSSL_add_all_algorithms_conf", "OpenSSL_add_all_algorithms_noconf", "OPENSSL_add_all_algorithms_noconf"};
const char* const s_addAllCiphers[] = {"OpenSSL_add_all_ciphers", "OPENSSL_add_all_ciphers"};
const char* const s_addAllDigests[] = {"OpenSSL_add_all_digests", "OPENSSL_add_all_digests"};

QString configuredFolder()
{
    ZConfig config(QStringLiteral("cryptodefaults"), ZConfig::NoGlobals);
    return config.group(QStringLiteral("OpenSSL")).readPathEntry(QStringLiteral("Path"), QString());
}

// The file the candidate names once a parenthesised part (an archive member on some systems) is
// taken out. That file is both the one checked and the one loaded.
QString checkedPath(const QString& folder, const char* fileName)
{
    QString candidate = folder;
    if (!candidate.isEmpty() && !candidate.endsWith(QLatin1Char('/')))
        candidate += QLatin1Char('/');
    candidate += QLatin1String(fileName);
    // The match is greedy and covers the folder too: "/opt/a(b)" with "libssl.so.3" becomes
    // "/opt/a/libssl.so.3".
    static const QRegularExpression parenthesised(QStringLiteral("\\(.*\\)"));
    candidate.remove(parenthesised);
    return candidate;
}

// Returns the first candidate that passes every check and loads, or null when none does. The
// array's length is deduced, so a name list can grow without other changes.
template <size_t N> std::unique_ptr<QLibrary> findLibrary(const QStringList& folders, const char* const (&fileNames)[N])
{
    for (const QString& folder : folders) {
        if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
            continue;
        for (const char* fileName : fileNames) {
            // The cleaned path serves the file check, the load and the name comparison below, so
            // all three speak of the same string.
            const QString path = QDir::cleanPath(checkedPath(folder, fileName));
            const QFileInfo info(path);
            if (!info.isAbsolute() || !info.isFile() || !info.isReadable())
                continue;
            auto library = std::make_unique<QLibrary>(path);
            // Makes the symbols visible to libraries loaded later, as SSL is after crypto. The
            // hint has to be set before load() to count.
            library->setLoadHints(QLibrary::ExportExternalSymbolsHint);
            // A file can exist and still not load, for example when built for another
            // architecture; the search then goes on.
            if (!library->load())
                continue;
            // Qt would try other spellings of a name that does not exist; accept only the file
            // that was checked.
            if (library->fileName() != path) {
                // Destroying a QLibrary does not unload it, so a rejected library has to be
                // unloaded explicitly.
                library->unload();
                continue;
            }
            return library;
        }
    }
    return nullptr;
}

using InitFunction = void (*)();

// The names are alternatives for one job, so the search stops after the first call. When none is
// exported, nothing happens.
template <size_t N> void callFirstResolved(QLibrary* library, const char* const (&names)[N])
{
    for (const char* name : names) {
        if (auto function = reinterpret_cast<InitFunction>(library->resolve(name))) {
            function();
            return;
        }
    }
}

} // namespace

// Holds the two libraries and the addresses resolved from them. The addresses are valid only while
// the libraries stay loaded, and null marks an entry point that was not found.
class CryptoLibraryBindingPrivate {
public:
    std::unique_ptr<QLibrary> ssl;
    std::unique_ptr<QLibrary> crypto;

// Each list entry becomes a pointer member; RAND_egd, for instance, expands to
// int(*RAND_egd)(const char* path) = nullptr.
#define ORVEL_CRYPTO_FUNCTION(library, result, name, otherName, neutral, parameters, arguments)                        \
    result(*name) parameters = nullptr;
#define ORVEL_CRYPTO_PROCEDURE(library, name, otherName, parameters, arguments) void(*name) parameters = nullptr;
#include "forms/crypto_library_symbols.h"
#undef ORVEL_CRYPTO_FUNCTION
#undef ORVEL_CRYPTO_PROCEDURE

    void (*CRYPTO_free)(void*, const char*, int) = nullptr;
    int (*PEM_ASN1_write_bio)(int (*)(const void*, unsigned char**), const char*, BIO*, const void*, const EVP_CIPHER*,
        const unsigned char*, int, int (*)(char*, int, int, void*), void*)
        = nullptr;
    int (*ASN1_item_i2d_fp)(const ASN1_ITEM*, FILE*, const void*) = nullptr;
    // An item description: data, passed on to ASN1_item_i2d_fp.
    const ASN1_ITEM* NETSCAPE_X509_it = nullptr;
    void* (*ASN1_d2i_fp)(void* (*)(), void* (*)(void**, const unsigned char**, long), FILE*, void**) = nullptr;
    void* (*X509_new)() = nullptr;

    void load(const QStringList& folders);
    void resolve(Library which);
    void resolveSpecial();
};

// Crypto is loaded first because the SSL library depends on it. Either may be missing: without
// crypto, the SSL entry points are still resolved but no initialiser runs.
void CryptoLibraryBindingPrivate::load(const QStringList& folders)
{
    crypto = findLibrary(folders, s_cryptoFileNames);
    if (crypto) {
        resolve(Library::Crypto);
        resolveSpecial();
    }

    ssl = findLibrary(folders, s_sslFileNames);
    if (!ssl)
        return;
    resolve(Library::Ssl);
    auto libraryInit = reinterpret_cast<int (*)()>(ssl->resolve("SSL_library_init"));
    if (!crypto)
        return;
    // The SSL initialiser is optional, since newer libraries do not export it.
    if (libraryInit)
        libraryInit();
    callFirstResolved(crypto.get(), s_addAllAlgorithms);
    callFirstResolved(crypto.get(), s_addAllCiphers);
    callFirstResolved(crypto.get(), s_addAllDigests);
}

// The chosen library must already be loaded, as its pointer is used unchecked. Entries belonging
// to the other library are skipped, so their pointers keep their values.
void CryptoLibraryBindingPrivate::resolve(Library which)
{
    QLibrary* const from = which == Library::Crypto ? crypto.get() : ssl.get();
    const auto lookUp = [from](const char* name, const char* otherName) -> QFunctionPointer {
        if (QFunctionPointer function = from->resolve(name))
            return function;
        // The old name has priority; the newer one is a fallback, as with sk_num and then
        // OPENSSL_sk_num.
        return otherName ? from->resolve(otherName) : nullptr;
    };
// The first macro argument completes the enumerator: an entry marked Ssl is compared with
// Library::Ssl.
#define ORVEL_CRYPTO_FUNCTION(library, result, name, otherName, neutral, parameters, arguments)                        \
    if (which == Library::library)                                                                                     \
        name = reinterpret_cast<decltype(name)>(lookUp(#name, otherName));
#define ORVEL_CRYPTO_PROCEDURE(library, name, otherName, parameters, arguments)                                        \
    if (which == Library::library)                                                                                     \
        name = reinterpret_cast<decltype(name)>(lookUp(#name, otherName));
#include "forms/crypto_library_symbols.h"
#undef ORVEL_CRYPTO_FUNCTION
#undef ORVEL_CRYPTO_PROCEDURE
}

// Resolves the entry points whose library signatures differ from those of their wrappers, which
// keeps them out of the shared list. Needs crypto to be loaded.
void CryptoLibraryBindingPrivate::resolveSpecial()
{
    CRYPTO_free = reinterpret_cast<decltype(CRYPTO_free)>(crypto->resolve("CRYPTO_free"));
    PEM_ASN1_write_bio = reinterpret_cast<decltype(PEM_ASN1_write_bio)>(crypto->resolve("PEM_ASN1_write_bio"));
    ASN1_item_i2d_fp = reinterpret_cast<decltype(ASN1_item_i2d_fp)>(crypto->resolve("ASN1_item_i2d_fp"));
    NETSCAPE_X509_it = reinterpret_cast<const ASN1_ITEM*>(crypto->resolve("NETSCAPE_X509_it"));
    ASN1_d2i_fp = reinterpret_cast<decltype(ASN1_d2i_fp)>(crypto->resolve("ASN1_d2i_fp"));
    X509_new = reinterpret_cast<decltype(X509_new)>(crypto->resolve("X509_new"));
}

CryptoLibraryBinding* CryptoLibraryBinding::instance()
{
    if (!s_instance) {
        s_instance = new CryptoLibraryBinding(s_searchFolders ? *s_searchFolders : defaultSearchFolders());
        // Qt runs this routine when the application object is destroyed, so the libraries are
        // unloaded then.
        qAddPostRoutine(cleanup);
    }
    return s_instance;
}

void CryptoLibraryBinding::cleanup()
{
    // Pairs with the registration in instance(); without it, each cleanup and new instance would
    // leave one more registration behind. Calling this with no instance is harmless.
    qRemovePostRoutine(cleanup);
    delete s_instance;
    s_instance = nullptr;
}

// The configured folder comes first, so its libraries are preferred over the system's. A relative
// or empty setting is dropped.
QStringList CryptoLibraryBinding::defaultSearchFolders()
{
    QStringList folders;
    const QString configured = configuredFolder();
    if (!configured.isEmpty() && QDir::isAbsolutePath(configured))
        folders << configured;
    for (const char* folder : s_fixedFolders)
        folders << QLatin1String(folder);
    return folders;
}

// The list is read when instance() creates the object; an existing instance keeps its libraries
// until cleanup() has run.
void CryptoLibraryBinding::setSearchFolders(const QStringList& folders)
{
    s_searchFolders = folders;
}

void CryptoLibraryBinding::resetSearchFolders()
{
    s_searchFolders.reset();
}

// Construction does not report a missing library; callers learn of it from hasCryptoLibrary() and
// hasSSLLibrary().
CryptoLibraryBinding::CryptoLibraryBinding(const QStringList& folders)
    : d(std::make_unique<CryptoLibraryBindingPrivate>())
{
    d->load(folders);
}

// The unloading is explicit because the QLibrary destructor would leave both libraries in memory.
CryptoLibraryBinding::~CryptoLibraryBinding()
{
    // SSL first: it depends on the crypto library.
    if (d->ssl)
        d->ssl->unload();
    if (d->crypto)
        d->crypto->unload();
}

// Tells that the file was loaded, not that every entry point in it was found.
bool CryptoLibraryBinding::hasSSLLibrary() const
{
    return d->ssl != nullptr;
}

bool CryptoLibraryBinding::hasCryptoLibrary() const
{
    return d->crypto != nullptr;
}

QString CryptoLibraryBinding::sslLibraryPath() const
{
    return d->ssl ? d->ssl->fileName() : QString();
}

QString CryptoLibraryBinding::cryptoLibraryPath() const
{
    return d->crypto ? d->crypto->fileName() : QString();
}

// Defines one forwarding method per function entry. With the pointer null, sk_num answers -1 and
// sk_value answers null, the neutral values from the list.
#define ORVEL_CRYPTO_FUNCTION(library, result, name, otherName, neutral, parameters, arguments)                        \
    result CryptoLibraryBinding::name parameters                                                                       \
    {                                                                                                                  \
        if (!d->name)                                                                                                  \
            return neutral;                                                                                            \
        return d->name arguments;                                                                                      \
    }
// With no result to return, a missing procedure is silently skipped.
#define ORVEL_CRYPTO_PROCEDURE(library, name, otherName, parameters, arguments)                                        \
    void CryptoLibraryBinding::name parameters                                                                         \
    {                                                                                                                  \
        if (d->name)                                                                                                   \
            d->name arguments;                                                                                         \
    }
#include "forms/crypto_library_symbols.h"
#undef ORVEL_CRYPTO_FUNCTION
#undef ORVEL_CRYPTO_PROCEDURE

// The library's function also takes a source file and line for its memory tracing; the wrapper
// supplies its own position.
void CryptoLibraryBinding::CRYPTO_free(void* pointer)
{
    if (d->CRYPTO_free)
        d->CRYPTO_free(pointer, __FILE__, __LINE__);
}

int CryptoLibraryBinding::PEM_ASN1_write_bio(BIO* bio, X509* certificate)
{
    // The library's writer takes the encoder of the object it writes.
    auto encoder = reinterpret_cast<int (*)(const void*, unsigned char**)>(d->i2d_X509);
    // Two entry points are needed here, so a missing i2d_X509 also gives -1.
    if (!d->PEM_ASN1_write_bio || !encoder)
        return -1;
    // The null cipher and passphrase arguments leave the PEM body unencrypted.
    return d->PEM_ASN1_write_bio(encoder, "CERTIFICATE", bio, certificate, nullptr, nullptr, 0, nullptr, nullptr);
}

int CryptoLibraryBinding::ASN1_item_i2d_fp(FILE* file, X509* certificate)
{
    // The item description tells the generic writer how to encode the certificate, so neither is
    // of use without the other.
    if (!d->ASN1_item_i2d_fp || !d->NETSCAPE_X509_it)
        return -1;
    return d->ASN1_item_i2d_fp(d->NETSCAPE_X509_it, file, certificate);
}

// The generic reader gets X509_new to create the object and d2i_X509 to decode it; all three must
// have been resolved. The caller owns the certificate returned.
X509* CryptoLibraryBinding::ASN1_d2i_fp(FILE* file, X509** certificate)
{
    auto decoder = reinterpret_cast<void* (*)(void**, const unsigned char**, long)>(d->d2i_X509);
    if (!d->ASN1_d2i_fp || !d->X509_new || !decoder)
        return nullptr;
    return static_cast<X509*>(d->ASN1_d2i_fp(d->X509_new, decoder, file, reinterpret_cast<void**>(certificate)));
}
