// dfe/security/dfe_cry_win_utils.h — the certificate routines the store-based crypto back ends
// (cryWinCrypt, cryCNGCrypt) share, over this host's certificate store (platform/certstore): the
// fields of a store certificate, whether its key lives on a token, handing the token its PIN,
// reading PKCS#12 content into a store of its own and exporting a certificate with its chain and
// key as PKCS#12. Every failure raises EOrvoDFeException with the store's code as 8 hexadecimal
// digits; a key that cannot be exported raises EOrvoDFeExceptionNoPrivateKey.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/certstore/cert_store.h"
#include "platform/rtl/date_time.h"

namespace orvo::dfe {

using TCertContext = certstore::Certificate;

// Certificate fields; each gives empty text (or date 0) for no certificate.
// The serial number, most significant byte first, two upper-case hexadecimal digits per byte.
std::string GetSerialNumber(const TCertContext* ACertContext);
// The SHA-1 fingerprint in upper-case hexadecimal.
std::string GetHashSHA1(const TCertContext* ACertContext);
// Subject and issuer: attributes in certificate order, "short name=value", separated by ", ".
std::string GetSubjectName(const TCertContext* ACertContext);
std::string GetIssuerName(const TCertContext* ACertContext);
// Start and end of validity in local time.
rtl::TDateTime GetNotBefore(const TCertContext* ACertContext);
rtl::TDateTime GetNotAfter(const TCertContext* ACertContext);
// The DER encoding in Base64.
std::string GetDERBase64(const TCertContext* ACertContext);
// The holder's CNPJ (the first 14 characters of the ICP-Brasil other-name 2.16.76.1.3.3) or else
// CPF (characters 9 to 19 of 2.16.76.1.3.1); empty without them.
std::string GetCNPJFromExtensions(const TCertContext* ACertContext);

// The message for a failure to reach the certificate's key.
std::string GetCertProviderErrorMessage(uint32_t Codigo);
// Whether the certificate's private key lives on a token; a certificate without private key
// raises GetCertProviderErrorMessage.
bool GetCertIsHardware(const TCertContext& ACertContext);

// Success (0, or a key that is not on a token) passes; a wrong or blocked PIN always raises; any
// other code raises only with RaiseUnknown.
void CheckPINError(uint32_t Codigo, bool RaiseUnknown);
// Hands the PIN to the token of the certificate's key (an empty PIN makes it forget the PIN);
// nothing for a key in software.
void SetCertPIN(const TCertContext& ACertContext, const std::string& PIN, bool RaiseUnknown);

// Reads PKCS#12 content into a store of its own and gives the first certificate with a private
// key. The store is handed to the caller whenever it was made.
void PFXDataToCertContextWinApi(const std::string& AData, const std::string& APass,
                                std::unique_ptr<certstore::Store>& AStore, certstore::CertificatePtr& ACertContext);
// The certificate with its chain (as far as the store and the certificate's own file go) and
// its private key as PKCS#12 content under the password.
std::string ExportCertStoreToPFXData(const TCertContext& ACertContext, const std::string& APass,
                                     const certstore::Store* AStore);

// The code as 8 upper-case hexadecimal digits.
std::string CodigoHexa(uint32_t Codigo);

}  // namespace orvo::dfe
