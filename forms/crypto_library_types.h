#ifndef ORVEL_FORMS_CRYPTO_LIBRARY_TYPES_H
#define ORVEL_FORMS_CRYPTO_LIBRARY_TYPES_H

// Opaque declarations of the crypto library's types, under the library's own struct tags, so
// that the binding can be used without its headers and also next to them (the typedefs match).
#include <cstddef>
#include <cstdio>

extern "C" {
typedef struct asn1_string_st ASN1_INTEGER;
typedef struct asn1_string_st ASN1_STRING;
typedef struct asn1_string_st ASN1_BIT_STRING;
typedef struct asn1_string_st ASN1_OCTET_STRING;
typedef struct asn1_object_st ASN1_OBJECT;
typedef struct ASN1_ITEM_st ASN1_ITEM;
typedef struct bignum_st BIGNUM;
typedef struct bio_st BIO;
typedef struct bio_method_st BIO_METHOD;
typedef struct evp_cipher_st EVP_CIPHER;
typedef struct evp_md_st EVP_MD;
typedef struct evp_pkey_st EVP_PKEY;
typedef struct PKCS12_st PKCS12;
typedef struct Netscape_spki_st NETSCAPE_SPKI;
typedef struct pkcs7_st PKCS7;
typedef struct rsa_st RSA;
typedef struct stack_st OPENSSL_STACK;
typedef struct v3_ext_method X509V3_EXT_METHOD;
typedef struct x509_st X509;
typedef struct X509_extension_st X509_EXTENSION;
typedef struct x509_lookup_st X509_LOOKUP;
typedef struct x509_lookup_method_st X509_LOOKUP_METHOD;
typedef struct X509_name_st X509_NAME;
typedef struct x509_purpose_st X509_PURPOSE;
typedef struct X509_req_st X509_REQ;
typedef struct x509_store_st X509_STORE;
typedef struct x509_store_ctx_st X509_STORE_CTX;
typedef struct ssl_st SSL;
typedef struct ssl_cipher_st SSL_CIPHER;
typedef struct ssl_ctx_st SSL_CTX;
typedef struct ssl_method_st SSL_METHOD;
typedef struct ssl_session_st SSL_SESSION;
}

#endif
