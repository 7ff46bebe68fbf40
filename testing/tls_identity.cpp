/*
 * Builds an EC key and a certificate signed with it through OpenSSL, then hands both to Qt as PEM
 * text written to memory. The OpenSSL objects sit in owning pointers, so a throw halfway frees
 * them.
 */
#include "testing/tls_identity.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>

namespace orvex::testing {
namespace {

template <typename T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;

// Copies the bytes, because the memory they lie in belongs to the BIO and goes with it.
QByteArray drain(BIO* bio) {
  char* data = nullptr;
  const long n = BIO_get_mem_data(bio, &data);
  return QByteArray(data, int(n));
}

// The certificate is its own issuer in the context. X509_add_ext() stores a copy, so `ext` still
// frees its own.
void addExtension(X509* cert, int nid, const QByteArray& value) {
  X509V3_CTX ctx;
  X509V3_set_ctx_nodb(&ctx);
  X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
  Owned<X509_EXTENSION, X509_EXTENSION_free> ext(X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.constData()));
  if (!ext || !X509_add_ext(cert, ext.get(), -1))
    throw std::runtime_error("certificate extension failed");
}

}  // namespace

TlsIdentity makeSelfSignedIdentity(const QString& altName) {
  Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
  Owned<X509, X509_free> cert(X509_new());
  if (!key || !cert)
    throw std::runtime_error("key generation failed");
  // Versions count from zero: 2 means X.509 v3, which extensions need.
  X509_set_version(cert.get(), 2);
  ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), 1);
  X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
  X509_gmtime_adj(X509_getm_notAfter(cert.get()), 86400);
  X509_set_pubkey(cert.get(), key.get());
  X509_NAME* name = X509_get_subject_name(cert.get());
  X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("orvex test peer"), -1,
                             -1, 0);
  // Issuer equal to subject makes it self-issued.
  X509_set_issuer_name(cert.get(), name);
  addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
  addExtension(cert.get(), NID_subject_alt_name, altName.toLatin1());
  // Signing comes last, since the signature covers the fields set above.
  if (!X509_sign(cert.get(), key.get(), EVP_sha256()))
    throw std::runtime_error("certificate signing failed");

  Owned<BIO, BIO_free_all> certPem(BIO_new(BIO_s_mem()));
  Owned<BIO, BIO_free_all> keyPem(BIO_new(BIO_s_mem()));
  PEM_write_bio_X509(certPem.get(), cert.get());
  PEM_write_bio_PrivateKey(keyPem.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr);
  return {QSslCertificate(drain(certPem.get()), QSsl::Pem), QSslKey(drain(keyPem.get()), QSsl::Ec, QSsl::Pem)};
}

}  // namespace orvex::testing
