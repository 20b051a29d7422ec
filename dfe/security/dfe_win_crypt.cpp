// dfe/security/dfe_win_crypt.cpp
#include "dfe/security/dfe_win_crypt.h"

#include <openssl/x509.h>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_ssl.h"
#include "foundation/util_filesio.h"
#include "platform/net/tls_context.h"

namespace orvo::dfe {

namespace {

[[noreturn]] void erro(const std::string& msg) { throw EOrvoDFeException(msg); }

std::string CertificadosComPINDaClasse;

}  // namespace

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL* ADFeSSL) : TDFeWinCrypt(ADFeSSL, CertificadosComPINDaClasse) {}

TDFeWinCrypt::TDFeWinCrypt(TDFeSSL* ADFeSSL, std::string& ACertificadosComPIN)
    : TDFeSSLCryptClass(ADFeSSL), FCertificadosComPIN(ACertificadosComPIN) {
  Clear();
}

TDFeWinCrypt::~TDFeWinCrypt() { TDFeWinCrypt::DescarregarCertificado(); }

std::string TDFeWinCrypt::Versao() { return "crypt32.dll " + foundation::VersaoDoArquivo("crypt32.dll"); }

void* TDFeWinCrypt::GetCertContextWinApi() {
  CarregarCertificadoSeNecessario();
  return const_cast<TCertContext*>(FpCertContext.get());
}

std::string TDFeWinCrypt::GetCertPFXData() {
  if (FpPFXData.empty()) {
    CarregarCertificadoSeNecessario();
    if (!FpDFeSSL->DadosPFX().empty())
      FpPFXData = FpDFeSSL->DadosPFX();
    else if (FpCertContext)
      FpPFXData = ExportCertStoreToPFXData(*FpCertContext, FpDFeSSL->Senha(), FpStore.get());
    else
      erro("Certificado Digital não Carregado!");
  }
  return FpPFXData;
}

void TDFeWinCrypt::AbrirStore() {
  if (FpStore) return;
  auto store = std::make_unique<certstore::Store>();
  if (store->Open({FpDFeSSL->PastaCertificados, FpDFeSSL->ModuloPKCS11}, FpDFeSSL->Senha()) != 0)
    erro("TDFeWinCrypt. Erro ao abrir StoreName: " + FpDFeSSL->StoreName +
         " Location: " + std::to_string(static_cast<int>(FpDFeSSL->StoreLocation)));
  FpStore = std::move(store);
}

void TDFeWinCrypt::LerDadosDoCertContext(TDadosCertificado& ADados, const TCertContext* ACertContext, bool ComTipo) {
  ADados.Clear();
  if (ComTipo && ACertContext) {
    try {
      ADados.Tipo = GetCertIsHardware(*ACertContext) ? tpcA3 : tpcA1;
    } catch (const std::exception&) {
      // A certificate whose key cannot be reached stays of unknown type.
    }
  }
  ADados.NumeroSerie = GetSerialNumber(ACertContext);
  ADados.ThumbPrint = GetHashSHA1(ACertContext);
  ADados.SetSubjectName(GetSubjectName(ACertContext));
  if (ADados.CNPJ.empty()) ADados.CNPJ = GetCNPJFromExtensions(ACertContext);
  ADados.DataVenc = GetNotAfter(ACertContext);
  ADados.DataInicioValidade = GetNotBefore(ACertContext);
  ADados.SetIssuerName(GetIssuerName(ACertContext));
  ADados.DERBase64 = GetDERBase64(ACertContext);
}

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX() {
  PFXDataToCertContextWinApi(FpDFeSSL->DadosPFX(), FpDFeSSL->Senha(), FpStore, FpCertContext);
}

void TDFeWinCrypt::CarregarCertificadoDeNumeroSerie() {
  AbrirStore();
  const std::string serie = FpDFeSSL->NumeroSerie();
  for (const certstore::CertificatePtr& c : FpStore->Certificates()) {
    if (GetSerialNumber(c.get()) == serie) {
      FpCertContext = c;
      return;
    }
  }
  erro("Certificado Série: \"" + serie + "\", não encontrado!");
}

bool TDFeWinCrypt::PINEntregue(const std::string& NumeroSerie) const {
  const std::string item = NumeroSerie + ",";
  for (size_t p = FCertificadosComPIN.find(item); p != std::string::npos; p = FCertificadosComPIN.find(item, p + 1))
    if (p == 0 || FCertificadosComPIN[p - 1] == ',') return true;
  return false;
}

void TDFeWinCrypt::LerInfoCertificadoCarregado() {
  if (!FpCertContext) erro("Certificado Digital não Carregado!");
  LerDadosDoCertContext(*FpDadosCertificado, FpCertContext.get(), true);
  FpCertificadoLido = true;
  const std::string serie = FpDadosCertificado->NumeroSerie;
  const std::string senha = FpDFeSSL->Senha();
  if (FpDadosCertificado->Tipo != tpcA3 || senha.empty() || PINEntregue(serie)) return;
  try {
    SetCertPIN(*FpCertContext, senha, false);
    FCertificadosComPIN += serie + ",";
  } catch (const EOrvoDFeException&) {
    // The same PIN is not tried again: the password goes, and with it the certificate.
    FpDFeSSL->SetSenha("");
    throw;
  }
}

void TDFeWinCrypt::DescarregarCertificado() {
  const std::string serie = FpDadosCertificado->NumeroSerie;
  if (!serie.empty() && PINEntregue(serie)) {
    try {
      if (FpCertContext) SetCertPIN(*FpCertContext, "", true);
    } catch (const std::exception&) {
      // The token may be gone already; it forgot the PIN with it.
    }
    const std::string item = serie + ",";
    for (size_t p = FCertificadosComPIN.find(item); p != std::string::npos; p = FCertificadosComPIN.find(item, p + 1)) {
      if (p == 0 || FCertificadosComPIN[p - 1] == ',') {
        FCertificadosComPIN.erase(p, item.size());
        break;
      }
    }
  }
  // A key read from PKCS#12 content lives only in this certificate and goes with it.
  FpCertContext.reset();
  FpStore.reset();
  FpPFXData.clear();
  TDFeSSLCryptClass::DescarregarCertificado();
}

std::string TDFeWinCrypt::SelecionarCertificado() {
  std::string serie;
  DescarregarCertificado();
  AbrirStore();
  if (FpDFeSSL->OnSelecionarCertificado) {
    TListaCertificados lista;
    for (const certstore::CertificatePtr& c : FpStore->Certificates()) LerDadosDoCertContext(*lista.New(), c.get(), false);
    serie = FpDFeSSL->OnSelecionarCertificado("Selecione um Certificado", "Selecione o Certificado que deseja utilizar:",
                                              lista);
  }
  DescarregarCertificado();
  if (!serie.empty()) {
    FpDFeSSL->SetNumeroSerie(serie);
    CarregarCertificado();
  }
  return serie;
}

void TDFeWinCrypt::LerCertificadosStore() {
  FpListaCertificados->Clear();
  const bool aberta = FpStore != nullptr;
  AbrirStore();
  for (const certstore::CertificatePtr& c : FpStore->Certificates())
    LerDadosDoCertContext(*FpListaCertificados->New(), c.get(), false);
  if (!aberta) FpStore.reset();
}

bool TDFeWinCrypt::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
  DescarregarCertificado();
  const std::string der = DecodeBase64(DadosX509Base64);
  AbrirStore();
  FpCertContext = certstore::CertificateFromDer(der);
  LerDadosDoCertContext(*FpDadosCertificado, FpCertContext.get(), false);
  return !FpDadosCertificado->SubjectName().empty();
}

std::string TDFeWinCrypt::NomeDoDigest(TSSLDgst Digest) const {
  switch (Digest) {
    case dgstMD2: return "MD2";
    case dgstMD4: return "MD4";
    case dgstMD5: return "MD5";
    case dgstSHA:
    case dgstSHA1: return "SHA1";
    case dgstSHA256: return "SHA256";
    case dgstSHA512: return "SHA512";
    case dgstRMD160: break;
  }
  erro("Digest dgstRMD160 não suportado em " + NomeDaClasse());
}

void TDFeWinCrypt::Falhar(const std::string& Msg, uint32_t Codigo) {
  FCodigoDeErro = Codigo;
  erro(Msg);
}

void TDFeWinCrypt::ComCodigoDeErro(const std::function<void()>& Passos) {
  FCodigoDeErro = 0;
  try {
    Passos();
  } catch (const std::exception& e) {
    erro(std::string(e.what()) + " , erro: $" + CodigoHexa(FCodigoDeErro));
  }
}

namespace {

const char* NomeDoValor(TSSLDgst Digest) {
  static const char* const kNomes[] = {"dgstMD2",  "dgstMD4",  "dgstMD5",    "dgstRMD160",
                                       "dgstSHA", "dgstSHA1", "dgstSHA256", "dgstSHA512"};
  return kNomes[Digest];
}

}  // namespace

std::string TDFeWinCrypt::Resumir(std::istream& AStream, TSSLDgst Digest, const std::string& Algoritmo) {
  std::string resumo;
  if (uint32_t codigo = certstore::HashStream(AStream, Algoritmo, resumo); codigo != 0)
    Falhar(codigo == certstore::kBadAlgorithm
               ? "O Provedor de Criptografia não suporta o algoritmo: " + std::string(NomeDoValor(Digest))
               : "CryptCreateHash",
           codigo);
  return resumo;
}

std::string TDFeWinCrypt::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
  const std::string algoritmo = NomeDoDigest(Digest);
  std::string saida;
  ComCodigoDeErro([&] {
    certstore::KeyPtr chave;
    if (Assina) {
      CarregarCertificadoSeNecessario();
      if (!FpCertContext) Falhar("Certificado não pode ser carregado po MS CryptoAPI", 0);
      if (uint32_t codigo = certstore::AcquirePrivateKey(*FpCertContext, chave); codigo != 0)
        Falhar(GetCertProviderErrorMessage(codigo), codigo);
    }
    const std::string resumo = Resumir(AStream, Digest, algoritmo);
    if (!Assina) {
      saida = resumo;
      return;
    }
    if (uint32_t codigo = certstore::SignDigest(chave.get(), algoritmo, resumo, saida); codigo != 0)
      Falhar("CryptSignHash", codigo);
  });
  return saida;
}

bool TDFeWinCrypt::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
  const std::string algoritmo = NomeDoDigest(Digest);
  if (Assinado && !FpCertContext) CarregarCertificado();
  bool valido = false;
  ComCodigoDeErro([&] {
    const std::string resumo = Resumir(AStream, Digest, algoritmo);
    if (!Assinado) {
      valido = Hash.find(resumo) != std::string::npos;
      return;
    }
    EVP_PKEY* publica = FpCertContext ? X509_get0_pubkey(FpCertContext->x509.get()) : nullptr;
    if (!publica) Falhar("CryptImportPublicKeyInfo", certstore::kBadData);
    if (uint32_t codigo = certstore::VerifyDigest(publica, algoritmo, resumo, Hash, valido); codigo != 0)
      Falhar("CryptVerifySignature", codigo);
  });
  return valido;
}

void TDFeWinCrypt::CredencialTLS(net::TlsCredential& ACredencial) {
  CarregarCertificadoSeNecessario();
  if (!FpCertContext) erro("Certificado Digital não Carregado!");
  const std::vector<X509*> cadeia = FpStore ? FpStore->Chain(*FpCertContext) : certstore::Store().Chain(*FpCertContext);
  if (uint32_t codigo = certstore::FillTlsCredential(*FpCertContext, cadeia, ACredencial); codigo != 0)
    erro(GetCertProviderErrorMessage(codigo));
}

}  // namespace orvo::dfe
