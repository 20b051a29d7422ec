// platform/openssl/handles.h — owning handles of OpenSSL objects: one std::unique_ptr alias a type,
// each freeing its object with the library's own routine. Every user of OpenSSL holds its objects
// through these, so no object is freed twice or forgotten on an early return or an exception.
#pragma once
#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>

namespace orvo::openssl {

// Frees an object with the routine given as the template argument; usable as the deleter of a
// std::unique_ptr or a std::shared_ptr.
template <auto Free>
struct Deleter {
  template <class T>
  void operator()(T* object) const noexcept {
    Free(object);
  }
};

// The stack routines are inline functions of the library's headers; these give them one address.
// A stack of certificates it owns: the certificates go with it.
inline void FreeX509Stack(STACK_OF(X509) * stack) noexcept { sk_X509_pop_free(stack, X509_free); }
// A stack of certificates owned elsewhere: only the stack goes.
inline void FreeX509StackOnly(STACK_OF(X509) * stack) noexcept { sk_X509_free(stack); }
// Memory the library allocated for its output (a DER encoding by i2d_*).
inline void FreeOpenSslMemory(unsigned char* bytes) noexcept { OPENSSL_free(bytes); }

using BioPtr = std::unique_ptr<BIO, Deleter<BIO_free_all>>;
using MdPtr = std::unique_ptr<EVP_MD, Deleter<EVP_MD_free>>;
using MdCtxPtr = std::unique_ptr<EVP_MD_CTX, Deleter<EVP_MD_CTX_free>>;
using CipherPtr = std::unique_ptr<EVP_CIPHER, Deleter<EVP_CIPHER_free>>;
using CipherCtxPtr = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX_free>>;
using EncodeCtxPtr = std::unique_ptr<EVP_ENCODE_CTX, Deleter<EVP_ENCODE_CTX_free>>;
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY_free>>;
using KeyCtxPtr = std::unique_ptr<EVP_PKEY_CTX, Deleter<EVP_PKEY_CTX_free>>;
using X509Ptr = std::unique_ptr<X509, Deleter<X509_free>>;
using X509ReqPtr = std::unique_ptr<X509_REQ, Deleter<X509_REQ_free>>;
using X509NamePtr = std::unique_ptr<X509_NAME, Deleter<X509_NAME_free>>;
using X509ExtensionPtr = std::unique_ptr<X509_EXTENSION, Deleter<X509_EXTENSION_free>>;
using X509StackPtr = std::unique_ptr<STACK_OF(X509), Deleter<FreeX509Stack>>;
using X509StackOnlyPtr = std::unique_ptr<STACK_OF(X509), Deleter<FreeX509StackOnly>>;
using Pkcs12Ptr = std::unique_ptr<PKCS12, Deleter<PKCS12_free>>;
using BignumPtr = std::unique_ptr<BIGNUM, Deleter<BN_free>>;
using Asn1IntegerPtr = std::unique_ptr<ASN1_INTEGER, Deleter<ASN1_INTEGER_free>>;
using ParamBldPtr = std::unique_ptr<OSSL_PARAM_BLD, Deleter<OSSL_PARAM_BLD_free>>;
using ParamPtr = std::unique_ptr<OSSL_PARAM, Deleter<OSSL_PARAM_free>>;
using OpenSslBytesPtr = std::unique_ptr<unsigned char, Deleter<FreeOpenSslMemory>>;

}  // namespace orvo::openssl
