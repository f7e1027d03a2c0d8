// The entry points of the crypto and SSL libraries that the binding resolves, in resolution order.
// No include guard: each user defines the two macros, includes this list and undefines them.
//
// ORVEL_CRYPTO_FUNCTION(library, result type, name, other name, neutral result, (parameters), (arguments))
// ORVEL_CRYPTO_PROCEDURE(library, name, other name, (parameters), (arguments))
//
// The neutral result is what the wrapper answers when the entry point is missing. "Other name" is
// the name under which newer library versions export the same function with the same interface
// (the old name survives there only as a macro); nullptr when there is none. The few entry points
// that are passed on rather than called, and the wrappers combining two of them, are outside this
// list.

// Crypto library.
ORVEL_CRYPTO_PROCEDURE(Crypto, X509_free, nullptr, (X509 * a), (a))
ORVEL_CRYPTO_FUNCTION(Crypto, int, RAND_egd, nullptr, -1, (const char* path), (path))
ORVEL_CRYPTO_FUNCTION(Crypto, int, RAND_load_file, nullptr, -1, (const char* file, long maxBytes), (file, maxBytes))
ORVEL_CRYPTO_FUNCTION(Crypto, const char*, RAND_file_name, nullptr, nullptr, (char* buf, size_t num), (buf, num))
ORVEL_CRYPTO_FUNCTION(Crypto, int, RAND_write_file, nullptr, -1, (const char* file), (file))
ORVEL_CRYPTO_FUNCTION(
    Crypto, X509*, d2i_X509, nullptr, nullptr, (X509 * *a, const unsigned char** in, long length), (a, in, length))
ORVEL_CRYPTO_FUNCTION(Crypto, int, i2d_X509, nullptr, -1, (const X509* a, unsigned char** out), (a, out))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_cmp, nullptr, 0, (const X509* a, const X509* b), (a, b))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_STORE_CTX*, X509_STORE_CTX_new, nullptr, nullptr, (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, X509_STORE_CTX_free, nullptr, (X509_STORE_CTX * ctx), (ctx))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_verify_cert, nullptr, -1, (X509_STORE_CTX * ctx), (ctx))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_STORE*, X509_STORE_new, nullptr, nullptr, (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, X509_STORE_free, nullptr, (X509_STORE * store), (store))
ORVEL_CRYPTO_FUNCTION(
    Crypto, char*, X509_NAME_oneline, nullptr, nullptr, (const X509_NAME* a, char* buf, int size), (a, buf, size))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_NAME*, X509_get_subject_name, nullptr, nullptr, (const X509* a), (a))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_NAME*, X509_get_issuer_name, nullptr, nullptr, (const X509* a), (a))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_LOOKUP*, X509_STORE_add_lookup, nullptr, nullptr,
    (X509_STORE * store, X509_LOOKUP_METHOD* method), (store, method))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_LOOKUP_METHOD*, X509_LOOKUP_file, nullptr, nullptr, (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, X509_LOOKUP_free, nullptr, (X509_LOOKUP * lookup), (lookup))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_LOOKUP_ctrl, nullptr, -1,
    (X509_LOOKUP * lookup, int cmd, const char* argc, long argl, char** ret), (lookup, cmd, argc, argl, ret))
ORVEL_CRYPTO_PROCEDURE(Crypto, X509_STORE_CTX_init, nullptr,
    (X509_STORE_CTX * ctx, X509_STORE* store, X509* x509, OPENSSL_STACK* chain), (ctx, store, x509, chain))
ORVEL_CRYPTO_FUNCTION(Crypto, X509*, X509_dup, nullptr, nullptr, (const X509* a), (a))
ORVEL_CRYPTO_FUNCTION(Crypto, const BIO_METHOD*, BIO_s_mem, nullptr, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(Crypto, BIO*, BIO_new, nullptr, nullptr, (const BIO_METHOD* type), (type))
ORVEL_CRYPTO_FUNCTION(Crypto, BIO*, BIO_new_fp, nullptr, nullptr, (FILE * stream, int closeFlag), (stream, closeFlag))
ORVEL_CRYPTO_FUNCTION(Crypto, BIO*, BIO_new_mem_buf, nullptr, nullptr, (const void* buf, int len), (buf, len))
ORVEL_CRYPTO_FUNCTION(Crypto, int, BIO_free, nullptr, -1, (BIO * a), (a))
ORVEL_CRYPTO_FUNCTION(
    Crypto, long, BIO_ctrl, nullptr, 0, (BIO * bp, int cmd, long larg, void* parg), (bp, cmd, larg, parg))
ORVEL_CRYPTO_FUNCTION(Crypto, int, BIO_write, nullptr, -1, (BIO * b, const void* data, int dlen), (b, data, dlen))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_print_fp, nullptr, -1, (FILE * fp, X509* x), (fp, x))
ORVEL_CRYPTO_FUNCTION(Crypto, int, i2d_PKCS12, nullptr, -1, (PKCS12 * a, unsigned char** out), (a, out))
ORVEL_CRYPTO_FUNCTION(Crypto, int, i2d_PKCS12_fp, nullptr, -1, (FILE * fp, const PKCS12* p12), (fp, p12))
ORVEL_CRYPTO_FUNCTION(Crypto, int, PKCS12_newpass, nullptr, -1,
    (PKCS12 * p12, const char* oldpass, const char* newpass), (p12, oldpass, newpass))
ORVEL_CRYPTO_FUNCTION(Crypto, PKCS12*, d2i_PKCS12_fp, nullptr, nullptr, (FILE * fp, PKCS12** p12), (fp, p12))
ORVEL_CRYPTO_FUNCTION(Crypto, PKCS12*, PKCS12_new, nullptr, nullptr, (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, PKCS12_free, nullptr, (PKCS12 * a), (a))
ORVEL_CRYPTO_FUNCTION(Crypto, int, PKCS12_parse, nullptr, -1,
    (PKCS12 * p12, const char* pass, EVP_PKEY** pkey, X509** cert, OPENSSL_STACK** ca), (p12, pass, pkey, cert, ca))
ORVEL_CRYPTO_PROCEDURE(Crypto, EVP_PKEY_free, nullptr, (EVP_PKEY * pkey), (pkey))
ORVEL_CRYPTO_FUNCTION(Crypto, EVP_PKEY*, EVP_PKEY_new, nullptr, nullptr, (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, X509_REQ_free, nullptr, (X509_REQ * req), (req))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_REQ*, X509_REQ_new, nullptr, nullptr, (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, X509_STORE_CTX_set_chain, "X509_STORE_CTX_set0_untrusted",
    (X509_STORE_CTX * ctx, OPENSSL_STACK* chain), (ctx, chain))
ORVEL_CRYPTO_PROCEDURE(Crypto, X509_STORE_CTX_set_purpose, nullptr, (X509_STORE_CTX * ctx, int purpose), (ctx, purpose))
ORVEL_CRYPTO_PROCEDURE(Crypto, sk_free, "OPENSSL_sk_free", (OPENSSL_STACK * stack), (stack))
ORVEL_CRYPTO_FUNCTION(Crypto, int, sk_num, "OPENSSL_sk_num", -1, (const OPENSSL_STACK* stack), (stack))
ORVEL_CRYPTO_FUNCTION(Crypto, void*, sk_pop, "OPENSSL_sk_pop", nullptr, (OPENSSL_STACK * stack), (stack))
ORVEL_CRYPTO_FUNCTION(
    Crypto, void*, sk_value, "OPENSSL_sk_value", nullptr, (const OPENSSL_STACK* stack, int index), (stack, index))
ORVEL_CRYPTO_FUNCTION(
    Crypto, OPENSSL_STACK*, sk_new, "OPENSSL_sk_new", nullptr, (int (*compare)(const void*, const void*)), (compare))
ORVEL_CRYPTO_FUNCTION(
    Crypto, int, sk_push, "OPENSSL_sk_push", -1, (OPENSSL_STACK * stack, const void* data), (stack, data))
ORVEL_CRYPTO_FUNCTION(Crypto, OPENSSL_STACK*, sk_dup, "OPENSSL_sk_dup", nullptr, (const OPENSSL_STACK* stack), (stack))
ORVEL_CRYPTO_FUNCTION(
    Crypto, char*, i2s_ASN1_INTEGER, nullptr, nullptr, (X509V3_EXT_METHOD * method, const ASN1_INTEGER* a), (method, a))
ORVEL_CRYPTO_FUNCTION(Crypto, ASN1_INTEGER*, X509_get_serialNumber, nullptr, nullptr, (X509 * x), (x))
ORVEL_CRYPTO_FUNCTION(Crypto, EVP_PKEY*, X509_get_pubkey, nullptr, nullptr, (X509 * x), (x))
ORVEL_CRYPTO_FUNCTION(Crypto, int, i2d_PublicKey, nullptr, 0, (const EVP_PKEY* a, unsigned char** out), (a, out))
ORVEL_CRYPTO_FUNCTION(
    Crypto, int, X509_check_private_key, nullptr, -1, (const X509* x, const EVP_PKEY* pkey), (x, pkey))
ORVEL_CRYPTO_FUNCTION(Crypto, char*, BN_bn2hex, nullptr, nullptr, (const BIGNUM* a), (a))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_digest, nullptr, -1,
    (const X509* data, const EVP_MD* type, unsigned char* md, unsigned int* len), (data, type, md, len))
ORVEL_CRYPTO_FUNCTION(Crypto, const EVP_MD*, EVP_md5, nullptr, nullptr, (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, ASN1_INTEGER_free, nullptr, (ASN1_INTEGER * a), (a))
ORVEL_CRYPTO_FUNCTION(Crypto, int, OBJ_obj2nid, nullptr, -1, (const ASN1_OBJECT* o), (o))
ORVEL_CRYPTO_FUNCTION(Crypto, const char*, OBJ_nid2ln, nullptr, nullptr, (int n), (n))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_get_ext_count, nullptr, -1, (const X509* x), (x))
ORVEL_CRYPTO_FUNCTION(
    Crypto, int, X509_get_ext_by_NID, nullptr, -1, (const X509* x, int nid, int lastpos), (x, nid, lastpos))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_get_ext_by_OBJ, nullptr, -1,
    (const X509* x, const ASN1_OBJECT* obj, int lastpos), (x, obj, lastpos))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_EXTENSION*, X509_get_ext, nullptr, nullptr, (const X509* x, int loc), (x, loc))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_EXTENSION*, X509_delete_ext, nullptr, nullptr, (X509 * x, int loc), (x, loc))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_add_ext, nullptr, -1, (X509 * x, X509_EXTENSION* ex, int loc), (x, ex, loc))
ORVEL_CRYPTO_FUNCTION(Crypto, void*, X509_get_ext_d2i, nullptr, nullptr, (const X509* x, int nid, int* crit, int* idx),
    (x, nid, crit, idx))
ORVEL_CRYPTO_FUNCTION(Crypto, char*, i2s_ASN1_OCTET_STRING, nullptr, nullptr,
    (X509V3_EXT_METHOD * method, const ASN1_OCTET_STRING* ia5), (method, ia5))
ORVEL_CRYPTO_FUNCTION(Crypto, int, ASN1_BIT_STRING_get_bit, nullptr, -1, (const ASN1_BIT_STRING* a, int n), (a, n))
ORVEL_CRYPTO_FUNCTION(Crypto, PKCS7*, PKCS7_new, nullptr, nullptr, (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, PKCS7_free, nullptr, (PKCS7 * a), (a))
ORVEL_CRYPTO_PROCEDURE(Crypto, PKCS7_content_free, nullptr, (PKCS7 * a), (a))
ORVEL_CRYPTO_FUNCTION(Crypto, int, i2d_PKCS7, nullptr, -1, (const PKCS7* a, unsigned char** out), (a, out))
ORVEL_CRYPTO_FUNCTION(Crypto, int, i2d_PKCS7_fp, nullptr, -1, (FILE * fp, const PKCS7* p7), (fp, p7))
ORVEL_CRYPTO_FUNCTION(Crypto, int, i2d_PKCS7_bio, nullptr, -1, (BIO * bp, const PKCS7* p7), (bp, p7))
ORVEL_CRYPTO_FUNCTION(
    Crypto, PKCS7*, d2i_PKCS7, nullptr, nullptr, (PKCS7 * *a, const unsigned char** in, long length), (a, in, length))
ORVEL_CRYPTO_FUNCTION(Crypto, PKCS7*, d2i_PKCS7_fp, nullptr, nullptr, (FILE * fp, PKCS7** p7), (fp, p7))
ORVEL_CRYPTO_FUNCTION(Crypto, PKCS7*, d2i_PKCS7_bio, nullptr, nullptr, (BIO * bp, PKCS7** p7), (bp, p7))
ORVEL_CRYPTO_FUNCTION(Crypto, PKCS7*, PKCS7_dup, nullptr, nullptr, (const PKCS7* a), (a))
ORVEL_CRYPTO_FUNCTION(Crypto, PKCS7*, PKCS7_sign, nullptr, nullptr,
    (X509 * signcert, EVP_PKEY* pkey, OPENSSL_STACK* certs, BIO* data, int flags), (signcert, pkey, certs, data, flags))
ORVEL_CRYPTO_FUNCTION(Crypto, int, PKCS7_verify, nullptr, 0,
    (PKCS7 * p7, OPENSSL_STACK* certs, X509_STORE* store, BIO* indata, BIO* out, int flags),
    (p7, certs, store, indata, out, flags))
ORVEL_CRYPTO_FUNCTION(Crypto, OPENSSL_STACK*, PKCS7_get0_signers, nullptr, nullptr,
    (PKCS7 * p7, OPENSSL_STACK* certs, int flags), (p7, certs, flags))
ORVEL_CRYPTO_FUNCTION(Crypto, PKCS7*, PKCS7_encrypt, nullptr, nullptr,
    (OPENSSL_STACK * certs, BIO* in, const EVP_CIPHER* cipher, int flags), (certs, in, cipher, flags))
ORVEL_CRYPTO_FUNCTION(Crypto, int, PKCS7_decrypt, nullptr, 0,
    (PKCS7 * p7, EVP_PKEY* pkey, X509* cert, BIO* data, int flags), (p7, pkey, cert, data, flags))
ORVEL_CRYPTO_FUNCTION(Crypto, OPENSSL_STACK*, PEM_X509_INFO_read, nullptr, nullptr,
    (FILE * fp, OPENSSL_STACK* sk, int (*cb)(char*, int, int, void*), void* u), (fp, sk, cb, u))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_PURPOSE_get_count, nullptr, -1, (), ())
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_PURPOSE_get_id, nullptr, -1, (const X509_PURPOSE* purpose), (purpose))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_check_purpose, nullptr, -1, (X509 * x, int id, int ca), (x, id, ca))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_PURPOSE*, X509_PURPOSE_get0, nullptr, nullptr, (int idx), (idx))
ORVEL_CRYPTO_FUNCTION(
    Crypto, int, EVP_PKEY_assign, nullptr, -1, (EVP_PKEY * pkey, int type, void* key), (pkey, type, key))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_REQ_set_pubkey, nullptr, -1, (X509_REQ * req, EVP_PKEY* pkey), (req, pkey))
ORVEL_CRYPTO_FUNCTION(Crypto, RSA*, RSA_generate_key, nullptr, nullptr,
    (int bits, unsigned long e, void (*callback)(int, int, void*), void* cbArg), (bits, e, callback, cbArg))
ORVEL_CRYPTO_FUNCTION(Crypto, int, i2d_X509_REQ_fp, nullptr, -1, (FILE * fp, const X509_REQ* req), (fp, req))
ORVEL_CRYPTO_PROCEDURE(Crypto, ERR_clear_error, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(Crypto, unsigned long, ERR_get_error, nullptr, static_cast<unsigned long>(-1), (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, ERR_print_errors_fp, nullptr, (FILE * fp), (fp))
ORVEL_CRYPTO_FUNCTION(Crypto, OPENSSL_STACK*, X509_get1_email, nullptr, nullptr, (const X509* x), (x))
ORVEL_CRYPTO_PROCEDURE(Crypto, X509_email_free, nullptr, (OPENSSL_STACK * emails), (emails))
ORVEL_CRYPTO_FUNCTION(Crypto, const EVP_CIPHER*, EVP_des_ede3_cbc, nullptr, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(Crypto, const EVP_CIPHER*, EVP_des_cbc, nullptr, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(Crypto, const EVP_CIPHER*, EVP_rc2_cbc, nullptr, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(Crypto, const EVP_CIPHER*, EVP_rc2_64_cbc, nullptr, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(Crypto, const EVP_CIPHER*, EVP_rc2_40_cbc, nullptr, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(Crypto, int, i2d_PrivateKey_fp, nullptr, -1, (FILE * fp, const EVP_PKEY* pkey), (fp, pkey))
ORVEL_CRYPTO_FUNCTION(Crypto, int, i2d_PKCS8PrivateKey_fp, nullptr, -1,
    (FILE * fp, const EVP_PKEY* x, const EVP_CIPHER* enc, const char* kstr, int klen, int (*cb)(char*, int, int, void*),
        void* u),
    (fp, x, enc, kstr, klen, cb, u))
ORVEL_CRYPTO_PROCEDURE(Crypto, RSA_free, nullptr, (RSA * rsa), (rsa))
ORVEL_CRYPTO_FUNCTION(Crypto, const EVP_CIPHER*, EVP_bf_cbc, nullptr, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(
    Crypto, int, X509_REQ_sign, nullptr, -1, (X509_REQ * req, EVP_PKEY* pkey, const EVP_MD* md), (req, pkey, md))
ORVEL_CRYPTO_FUNCTION(Crypto, int, X509_NAME_add_entry_by_txt, nullptr, -1,
    (X509_NAME * name, const char* field, int type, const unsigned char* bytes, int len, int loc, int set),
    (name, field, type, bytes, len, loc, set))
ORVEL_CRYPTO_FUNCTION(Crypto, X509_NAME*, X509_NAME_new, nullptr, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(
    Crypto, int, X509_REQ_set_subject_name, nullptr, -1, (X509_REQ * req, const X509_NAME* name), (req, name))
ORVEL_CRYPTO_FUNCTION(Crypto, unsigned char*, ASN1_STRING_data, nullptr, nullptr, (ASN1_STRING * x), (x))
ORVEL_CRYPTO_FUNCTION(Crypto, int, ASN1_STRING_length, nullptr, 0, (const ASN1_STRING* x), (x))
// The safe forms of the key generator need these besides the list above: a stronger digest and
// cipher, the release of a subject name, and the signed public key and challenge that a keygen
// submits.
ORVEL_CRYPTO_FUNCTION(Crypto, const EVP_MD*, EVP_sha256, nullptr, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(Crypto, const EVP_CIPHER*, EVP_aes_256_cbc, nullptr, nullptr, (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, X509_NAME_free, nullptr, (X509_NAME * name), (name))
ORVEL_CRYPTO_FUNCTION(Crypto, NETSCAPE_SPKI*, NETSCAPE_SPKI_new, nullptr, nullptr, (), ())
ORVEL_CRYPTO_PROCEDURE(Crypto, NETSCAPE_SPKI_free, nullptr, (NETSCAPE_SPKI * spki), (spki))
ORVEL_CRYPTO_FUNCTION(
    Crypto, int, NETSCAPE_SPKI_set_pubkey, nullptr, -1, (NETSCAPE_SPKI * spki, EVP_PKEY* pkey), (spki, pkey))
ORVEL_CRYPTO_FUNCTION(Crypto, int, NETSCAPE_SPKI_sign, nullptr, -1,
    (NETSCAPE_SPKI * spki, EVP_PKEY* pkey, const EVP_MD* md), (spki, pkey, md))
ORVEL_CRYPTO_FUNCTION(Crypto, char*, NETSCAPE_SPKI_b64_encode, nullptr, nullptr, (NETSCAPE_SPKI * spki), (spki))
ORVEL_CRYPTO_FUNCTION(
    Crypto, int, ASN1_STRING_set, nullptr, -1, (ASN1_STRING * str, const void* data, int len), (str, data, len))

// SSL library.
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_connect, nullptr, -1, (SSL * ssl), (ssl))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_accept, nullptr, -1, (SSL * ssl), (ssl))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_read, nullptr, -1, (SSL * ssl, void* buf, int num), (ssl, buf, num))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_write, nullptr, -1, (SSL * ssl, const void* buf, int num), (ssl, buf, num))
ORVEL_CRYPTO_FUNCTION(Ssl, SSL*, SSL_new, nullptr, nullptr, (SSL_CTX * ctx), (ctx))
ORVEL_CRYPTO_PROCEDURE(Ssl, SSL_free, nullptr, (SSL * ssl), (ssl))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_shutdown, nullptr, -1, (SSL * ssl), (ssl))
ORVEL_CRYPTO_FUNCTION(Ssl, SSL_CTX*, SSL_CTX_new, nullptr, nullptr, (const SSL_METHOD* method), (method))
ORVEL_CRYPTO_PROCEDURE(Ssl, SSL_CTX_free, nullptr, (SSL_CTX * ctx), (ctx))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_set_fd, nullptr, -1, (SSL * ssl, int fd), (ssl, fd))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_pending, nullptr, -1, (const SSL* ssl), (ssl))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_CTX_set_cipher_list, nullptr, -1, (SSL_CTX * ctx, const char* list), (ctx, list))
ORVEL_CRYPTO_PROCEDURE(Ssl, SSL_CTX_set_verify, nullptr,
    (SSL_CTX * ctx, int mode, int (*callback)(int, X509_STORE_CTX*)), (ctx, mode, callback))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_CTX_use_certificate, nullptr, -1, (SSL_CTX * ctx, X509* x), (ctx, x))
ORVEL_CRYPTO_FUNCTION(Ssl, SSL_CIPHER*, SSL_get_current_cipher, nullptr, nullptr, (const SSL* ssl), (ssl))
ORVEL_CRYPTO_FUNCTION(
    Ssl, long, SSL_ctrl, nullptr, -1, (SSL * ssl, int cmd, long larg, void* parg), (ssl, cmd, larg, parg))
ORVEL_CRYPTO_FUNCTION(Ssl, const SSL_METHOD*, TLSv1_client_method, nullptr, nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(Ssl, const SSL_METHOD*, SSLv23_client_method, "TLS_client_method", nullptr, (), ())
ORVEL_CRYPTO_FUNCTION(
    Ssl, X509*, SSL_get_peer_certificate, "SSL_get1_peer_certificate", nullptr, (const SSL* ssl), (ssl))
ORVEL_CRYPTO_FUNCTION(
    Ssl, int, SSL_CIPHER_get_bits, nullptr, -1, (const SSL_CIPHER* cipher, int* algBits), (cipher, algBits))
ORVEL_CRYPTO_FUNCTION(Ssl, const char*, SSL_CIPHER_get_version, nullptr, nullptr, (const SSL_CIPHER* cipher), (cipher))
ORVEL_CRYPTO_FUNCTION(Ssl, const char*, SSL_CIPHER_get_name, nullptr, nullptr, (const SSL_CIPHER* cipher), (cipher))
ORVEL_CRYPTO_FUNCTION(Ssl, char*, SSL_CIPHER_description, nullptr, nullptr,
    (const SSL_CIPHER* cipher, char* buf, int size), (cipher, buf, size))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_CTX_use_PrivateKey, nullptr, -1, (SSL_CTX * ctx, EVP_PKEY* pkey), (ctx, pkey))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_get_error, nullptr, -1, (const SSL* ssl, int ret), (ssl, ret))
ORVEL_CRYPTO_FUNCTION(Ssl, OPENSSL_STACK*, SSL_get_peer_cert_chain, nullptr, nullptr, (const SSL* ssl), (ssl))
ORVEL_CRYPTO_FUNCTION(Ssl, OPENSSL_STACK*, SSL_load_client_CA_file, nullptr, nullptr, (const char* file), (file))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_peek, nullptr, -1, (SSL * ssl, void* buf, int num), (ssl, buf, num))
ORVEL_CRYPTO_FUNCTION(Ssl, SSL_SESSION*, SSL_get1_session, nullptr, nullptr, (SSL * ssl), (ssl))
ORVEL_CRYPTO_PROCEDURE(Ssl, SSL_SESSION_free, nullptr, (SSL_SESSION * session), (session))
ORVEL_CRYPTO_FUNCTION(Ssl, int, SSL_set_session, nullptr, -1, (SSL * ssl, SSL_SESSION* session), (ssl, session))
ORVEL_CRYPTO_FUNCTION(Ssl, SSL_SESSION*, d2i_SSL_SESSION, nullptr, nullptr,
    (SSL_SESSION * *a, const unsigned char** pp, long length), (a, pp, length))
ORVEL_CRYPTO_FUNCTION(Ssl, int, i2d_SSL_SESSION, nullptr, -1, (const SSL_SESSION* in, unsigned char** pp), (in, pp))
ORVEL_CRYPTO_FUNCTION(Ssl, OPENSSL_STACK*, SSL_get_ciphers, nullptr, nullptr, (const SSL* ssl), (ssl))
