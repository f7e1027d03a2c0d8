#ifndef ORVEL_FORMS_CRYPTO_LIBRARY_BINDING_H
#define ORVEL_FORMS_CRYPTO_LIBRARY_BINDING_H

#include "forms/crypto_library_types.h"

#include <QStringList>

#include <memory>

// Newer library headers turn some of the old names into macros for their new ones; the wrappers
// keep the old names, so in a file that also includes those headers the names mean the wrappers.
#undef sk_free
#undef sk_num
#undef sk_pop
#undef sk_value
#undef sk_new
#undef sk_push
#undef sk_dup
#undef SSLv23_client_method
#undef SSL_get_peer_certificate
#undef X509_STORE_CTX_set_chain

class CryptoLibraryBindingPrivate;

// The crypto and SSL libraries, found and loaded at run time. The engine does not link against
// them: on first use the process-wide instance searches a list of folders for the two libraries,
// loads them and resolves its entry points. Every wrapper calls the library when the entry point
// was found and otherwise answers a neutral value (0, null, -1 or nothing), so a machine without
// the libraries sees failures, never a crash.
//
// Only absolute folders are searched and the file that was checked is exactly the file that is
// loaded: a library is never looked up by bare name, relative to the current directory or
// through the loader's own search path, where anyone who controls the working folder could
// plant one.
class CryptoLibraryBinding {
public:
    // The process-wide instance, created (libraries searched, loaded and resolved) on the first
    // call. It goes away with the application object; a later call loads again.
    static CryptoLibraryBinding* instance();

    // Destroys the process-wide instance (unloading the libraries); run when the application
    // object goes away.
    static void cleanup();

    // The folders the instance searches: the folder configured under [OpenSSL] Path in
    // "cryptodefaults" when it is absolute, then the fixed system folders.
    static QStringList defaultSearchFolders();

    // Makes the next instance() search exactly these folders (relative ones are skipped); an
    // empty list means no library at all. Meant for tests and hosts with libraries of their own.
    static void setSearchFolders(const QStringList& folders);
    static void resetSearchFolders();

    // A binding of its own over the given folders, independent of the process-wide instance.
    explicit CryptoLibraryBinding(const QStringList& folders);
    ~CryptoLibraryBinding();

    CryptoLibraryBinding(const CryptoLibraryBinding&) = delete;
    CryptoLibraryBinding& operator=(const CryptoLibraryBinding&) = delete;

    bool hasSSLLibrary() const;
    bool hasCryptoLibrary() const;
    // The files loaded; empty when the library is missing.
    QString sslLibraryPath() const;
    QString cryptoLibraryPath() const;

#define ORVEL_CRYPTO_FUNCTION(library, result, name, otherName, neutral, parameters, arguments) result name parameters;
#define ORVEL_CRYPTO_PROCEDURE(library, name, otherName, parameters, arguments) void name parameters;
#include "forms/crypto_library_symbols.h"
#undef ORVEL_CRYPTO_FUNCTION
#undef ORVEL_CRYPTO_PROCEDURE

    // Entry points that need more than a plain call.
    void CRYPTO_free(void* pointer);
    // Writes a certificate in PEM form ("CERTIFICATE"), without a cipher; -1 when missing.
    int PEM_ASN1_write_bio(BIO* bio, X509* certificate);
    // Writes a certificate in the legacy Netscape form; -1 when missing.
    int ASN1_item_i2d_fp(FILE* file, X509* certificate);
    // Reads a certificate from a C stream; null when missing.
    X509* ASN1_d2i_fp(FILE* file, X509** certificate);

private:
    std::unique_ptr<CryptoLibraryBindingPrivate> d;
};

#endif
