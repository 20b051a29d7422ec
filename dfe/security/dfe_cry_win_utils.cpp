// dfe/security/dfe_cry_win_utils.cpp
#include "dfe/security/dfe_cry_win_utils.h"

#include <cstdio>

#include "dfe/exceptions.h"
#include "foundation/crypto/openssl_utils.h"

namespace orvo::dfe {

namespace {

[[noreturn]] void erro(const std::string& msg) { throw EOrvoDFeException(msg); }

const X509* x509_de(const TCertContext* c) { return c ? c->x509.get() : nullptr; }

}  // namespace

std::string CodigoHexa(uint32_t Codigo) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", Codigo);
  return buf;
}

std::string GetSerialNumber(const TCertContext* ACertContext) {
  const X509* x = x509_de(ACertContext);
  return x ? foundation::NumeroDeSerieDoCertificado(x) : "";
}

std::string GetHashSHA1(const TCertContext* ACertContext) {
  const X509* x = x509_de(ACertContext);
  return x ? foundation::ImpressaoDigitalDoCertificado(x) : "";
}

std::string GetSubjectName(const TCertContext* ACertContext) {
  const X509* x = x509_de(ACertContext);
  return x ? foundation::NomeDoTitularDoCertificado(x) : "";
}

std::string GetIssuerName(const TCertContext* ACertContext) {
  const X509* x = x509_de(ACertContext);
  return x ? foundation::NomeDoEmissorDoCertificado(x) : "";
}

rtl::TDateTime GetNotBefore(const TCertContext* ACertContext) {
  const X509* x = x509_de(ACertContext);
  return x ? foundation::DataDeInicioDoCertificado(x) : 0;
}

rtl::TDateTime GetNotAfter(const TCertContext* ACertContext) {
  const X509* x = x509_de(ACertContext);
  return x ? foundation::DataDeVencimentoDoCertificado(x) : 0;
}

std::string GetDERBase64(const TCertContext* ACertContext) {
  const X509* x = x509_de(ACertContext);
  return x ? foundation::CertificadoDerEmBase64(x) : "";
}

std::string GetCNPJFromExtensions(const TCertContext* ACertContext) {
  const X509* x = x509_de(ACertContext);
  return x ? foundation::DocumentoDoTitularDoCertificado(x) : "";
}

std::string GetCertProviderErrorMessage(uint32_t Codigo) {
  switch (Codigo) {
    case certstore::kKeysetNotDefined:
      return "Provedor de Criptografia não encontrado. Verifique a configuração do Certificado";
    case certstore::kBadKeyset: return "O recipiente da chave não pôde ser aberto";
    case certstore::kKeysetEntryBad: return "Estrutura de Chave obtida no Provedor de Criptografia está corrompida";
    default: return "Falha em obter Provedor de Criptografia do Certificado. Erro: " + CodigoHexa(Codigo);
  }
}

bool GetCertIsHardware(const TCertContext& ACertContext) {
  if (!ACertContext.HasPrivateKey()) erro(GetCertProviderErrorMessage(certstore::kNoKey));
  return ACertContext.OnToken();
}

void CheckPINError(uint32_t Codigo, bool RaiseUnknown) {
  switch (Codigo) {
    case 0:
    case certstore::kNoToken: return;
    case certstore::kWrongPin: erro("O cartão não pode ser acessado porque o PIN errado foi apresentado.");
    case certstore::kPinBlocked:
      erro("O cartão não pode ser acessado porque o número máximo de tentativas de entrada de PIN foi atingido");
    default:
      if (RaiseUnknown) erro("Falha ao Definir PIN do Certificado. Erro: " + CodigoHexa(Codigo));
  }
}

void SetCertPIN(const TCertContext& ACertContext, const std::string& PIN, bool RaiseUnknown) {
  if (!ACertContext.HasPrivateKey()) erro(GetCertProviderErrorMessage(certstore::kNoKey));
  if (!ACertContext.OnToken()) return;  // a key in software takes no PIN
  const uint32_t codigo = certstore::SetPin(ACertContext, PIN);
  // The token itself cannot be reached: the key cannot be had at all.
  if (codigo == certstore::kKeysetNotDefined || codigo == certstore::kTokenNotPresent)
    erro(GetCertProviderErrorMessage(codigo));
  CheckPINError(codigo, RaiseUnknown);
}

void PFXDataToCertContextWinApi(const std::string& AData, const std::string& APass,
                                std::unique_ptr<certstore::Store>& AStore, certstore::CertificatePtr& ACertContext) {
  ACertContext.reset();
  auto store = std::make_unique<certstore::Store>();
  switch (const uint32_t codigo = store->ImportPkcs12(AData, APass)) {
    case 0: break;
    case certstore::kBadData: erro("PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
    case certstore::kInvalidPassword: erro("PFXDataToCertContextWinApi: Senha informada está errada");
    default: erro("PFXDataToCertContextWinApi: Falha em \"PFXImportCertStore\" Erro: " + CodigoHexa(codigo));
  }
  AStore = std::move(store);
  for (const certstore::CertificatePtr& c : AStore->Certificates()) {
    if (c->HasPrivateKey()) {
      ACertContext = c;
      return;
    }
  }
  erro("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.");
}

std::string ExportCertStoreToPFXData(const TCertContext& ACertContext, const std::string& APass,
                                     const certstore::Store* AStore) {
  if (ACertContext.OnToken() || !ACertContext.HasPrivateKey())
    throw EOrvoDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
  const std::vector<X509*> cadeia = AStore ? AStore->Chain(ACertContext) : certstore::Store().Chain(ACertContext);
  std::string pfx;
  if (const uint32_t codigo = certstore::ExportPkcs12(ACertContext, cadeia, APass, pfx); codigo != 0) {
    if (codigo == certstore::kKeyNotExportable || codigo == certstore::kNoKey)
      throw EOrvoDFeExceptionNoPrivateKey("Certificado não permite Exportar Chave Privada.");
    erro("ExportCertStoreToPFXData: Falha em \"PFXExportCertStoreEx\" Erro: " + CodigoHexa(codigo));
  }
  return pfx;
}

}  // namespace orvo::dfe
