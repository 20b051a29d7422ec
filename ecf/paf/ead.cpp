// ecf/paf/ead.cpp — the EAD record and the digests, signatures and key forms around it, over
// OpenSSL 3.
#include "ecf/paf/ead.h"

#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "foundation/util_bytes.h"
#include "foundation/util_filesio.h"
#include "foundation/util_xmlhtml.h"
#include "platform/openssl/legacy_provider.h"
#include "platform/openssl/pkcs12.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::ecf {

namespace {

constexpr size_t kTamanhoRegistro = 259;  // "EAD" and 256 digits

std::string TextoDaLista(const rtl::TStringList& lista) {
  std::string texto;
  for (int i = 0; i < lista.Count(); ++i) texto += lista[i] + "\r\n";
  return texto;
}

std::string LerBio(BIO* bio) {
  std::string texto;
  char bloco[1024];
  int lidos = 0;
  while ((lidos = BIO_read(bio, bloco, sizeof bloco)) > 0) texto.append(bloco, static_cast<size_t>(lidos));
  return texto;
}

// The file's bytes after the name checks every file operation makes.
std::string LerArquivo(const std::string& NomeArquivo) {
  if (rtl::Trim(NomeArquivo).empty()) throw EOrvoEADException("Nome do arquivo não informado!");
  if (!std::filesystem::exists(NomeArquivo)) throw EOrvoEADException("Arquivo: " + NomeArquivo + " não encontrado!");
  return rtl::LoadFileBytes(NomeArquivo);
}

std::string Saida(const std::string& bytes, TOrvoEADDgstOutput OutputType) {
  switch (OutputType) {
    case outHexa:
      return foundation::BytesParaHexa(bytes);
    case outBase64:
      return rtl::Trim(foundation::EncodeBase64(bytes));
    case outBinary:
      break;
  }
  return bytes;
}

openssl::MdPtr BuscarDigest(TOrvoEADDgst Digest) {
  const char* nome = NomeDigest(Digest);
  // The older digests live in the library's legacy provider.
  if (Digest == dgstMD4 || Digest == dgstMD2) openssl::LoadLegacyProvider();
  openssl::MdPtr md(EVP_MD_fetch(nullptr, nome, nullptr));
  ERR_clear_error();
  if (!md) throw EOrvoEADException(std::string("Erro ao carregar Digest: ") + nome);
  return md;
}

std::string BignumHexa(const EVP_PKEY* chave, const char* parametro) {
  BIGNUM* bn = nullptr;
  if (EVP_PKEY_get_bn_param(chave, parametro, &bn) != 1 || !bn)
    throw EOrvoEADException("Erro ao ler chave Publica RSA");
  openssl::BignumPtr dono(bn);
  char* hexa = BN_bn2hex(bn);
  std::string texto = hexa ? hexa : "";
  OPENSSL_free(hexa);
  return texto;
}

void AnexarStringSSH(std::string& destino, std::string_view bytes) {
  const auto n = static_cast<uint32_t>(bytes.size());
  destino += static_cast<char>((n >> 24) & 0xFF);
  destino += static_cast<char>((n >> 16) & 0xFF);
  destino += static_cast<char>((n >> 8) & 0xFF);
  destino += static_cast<char>(n & 0xFF);
  destino += bytes;
}

bool LerStringSSH(std::string_view dados, size_t& pos, std::string& bytes) {
  if (dados.size() - pos < 4) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(dados.data() + pos);
  const size_t n = (size_t{p[0]} << 24) | (size_t{p[1]} << 16) | (size_t{p[2]} << 8) | size_t{p[3]};
  pos += 4;
  if (dados.size() - pos < n) return false;
  bytes = std::string(dados.substr(pos, n));
  pos += n;
  return true;
}

// Frees the operation's key however the operation ends.
struct LiberarChave {
  openssl::KeyPtr& chave;
  ~LiberarChave() { chave.reset(); }
};

std::string HexaPar(std::string hexa) {
  if (hexa.size() % 2 != 0) hexa.insert(0, "0");
  return foundation::HexaParaBytes(hexa);
}

}  // namespace

const char* NomeDigest(TOrvoEADDgst Digest) {
  static const char* const nomes[] = {"md2", "md4", "md5", "rmd160", "sha", "sha1", "sha256", "sha512"};
  return nomes[Digest];
}

TOrvoEAD::TOrvoEAD(foundation::TOrvoComponent* AOwner) : foundation::TOrvoComponent(AOwner) {}

TOrvoEAD::~TOrvoEAD() { AvisarRemocao(); }

void TOrvoEAD::SetBufferSize(int32_t AValue) { FBufferSize = std::max<int32_t>(AValue, 1024); }

// ---- Keys ----

void TOrvoEAD::LerChavePrivada() {
  std::string chave;
  if (OnGetChavePrivada) OnGetChavePrivada(chave);
  // No key is built in: without the application's key nothing is signed.
  if (chave.empty())
    throw EOrvoEADException("Chave RSA Privada não especificada no evento: \"OnGetChavePrivada\"");
  if (chave.find("<modulo>") != std::string::npos)
    LerChaveXML(chave);
  else
    LerChaveTexto(chave, true);
}

void TOrvoEAD::LerChavePublica() {
  std::string chave;
  if (OnGetChavePublica) OnGetChavePublica(chave);
  if (chave.empty()) throw EOrvoEADException("Chave RSA Publica não especificada no evento: \"OnGetChavePublica\"");
  if (chave.find("<modulo>") != std::string::npos)
    LerChaveXML(chave);
  else
    LerChaveTexto(chave, false);
}

void TOrvoEAD::LerChaveTexto(const std::string& texto, bool privada) {
  std::string pem = rtl::Trim(texto);
  for (size_t p = 0; (p = pem.find("\r\n", p)) != std::string::npos;) pem.replace(p, 2, "\n");
  FChave.reset();
  openssl::BioPtr bio(BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size())));
  // No password prompt: an encrypted key simply does not load.
  auto semSenha = [](char*, int, int, void*) { return 0; };
  FChave.reset(privada ? PEM_read_bio_PrivateKey(bio.get(), nullptr, semSenha, nullptr)
                       : PEM_read_bio_PUBKEY(bio.get(), nullptr, semSenha, nullptr));
  ERR_clear_error();
  if (!FChave) throw EOrvoEADException("Erro ao ler a Chave");
}

void TOrvoEAD::LerChaveXML(const std::string& xml) {
  ChaveDeModuloEExpoente(foundation::ConteudoDaTagXmlComPrefixo(xml, "modulo"),
                         foundation::ConteudoDaTagXmlComPrefixo(xml, "expoente_publico"));
}

void TOrvoEAD::ChaveDeModuloEExpoente(const std::string& modulo, const std::string& expoente) {
  const std::string m = rtl::Trim(modulo), e = rtl::Trim(expoente);
  if (m.empty()) throw EOrvoEADException("Erro: Modulo não informada");
  if (e.empty()) throw EOrvoEADException("Erro: Expoente não informado");
  FChave.reset();
  BIGNUM* bnE = nullptr;
  BIGNUM* bnN = nullptr;
  if (BN_hex2bn(&bnE, e.c_str()) != static_cast<int>(e.size())) {
    BN_free(bnE);
    throw EOrvoEADException("Erro: Expoente inválido");
  }
  openssl::BignumPtr donoE(bnE);
  if (BN_hex2bn(&bnN, m.c_str()) != static_cast<int>(m.size())) {
    BN_free(bnN);
    throw EOrvoEADException("Erro: Modulo inválido");
  }
  openssl::BignumPtr donoN(bnN);
  openssl::ParamBldPtr bld(OSSL_PARAM_BLD_new());
  openssl::ParamPtr params;
  if (bld && OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, bnN) == 1 &&
      OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, bnE) == 1)
    params.reset(OSSL_PARAM_BLD_to_param(bld.get()));
  openssl::KeyCtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
  EVP_PKEY* chave = nullptr;
  if (!params || !ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1 ||
      EVP_PKEY_fromdata(ctx.get(), &chave, EVP_PKEY_PUBLIC_KEY, params.get()) != 1) {
    ERR_clear_error();
    throw EOrvoEADException("Erro ao atribuir Chave lida");
  }
  FChave.reset(chave);
}

std::string TOrvoEAD::PemPublica() const {
  openssl::BioPtr bio(BIO_new(BIO_s_mem()));
  if (!FChave || PEM_write_bio_PUBKEY(bio.get(), FChave.get()) != 1) {
    ERR_clear_error();
    return {};
  }
  return LerBio(bio.get());
}

// ---- Digests and signatures ----

openssl::MdCtxPtr TOrvoEAD::Digerir(std::string_view dados, TOrvoEADDgst Digest) {
  openssl::MdPtr md = BuscarDigest(Digest);
  openssl::MdCtxPtr ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestInit_ex(ctx.get(), md.get(), nullptr) != 1)
    throw EOrvoEADException(std::string("Erro ao carregar Digest: ") + NomeDigest(Digest));
  const auto total = static_cast<int64_t>(dados.size());
  if (OnProgress) OnProgress(0, total);
  for (size_t pos = 0; pos < dados.size();) {
    const size_t n = std::min(dados.size() - pos, static_cast<size_t>(FBufferSize));
    EVP_DigestUpdate(ctx.get(), dados.data() + pos, n);
    pos += n;
    if (OnProgress) OnProgress(static_cast<int64_t>(pos), total);
  }
  return ctx;
}

std::string TOrvoEAD::Processar(std::string_view dados, TOrvoEADDgst Digest, TOrvoEADDgstOutput OutputType,
                                bool assinar) {
  const LiberarChave liberar{FChave};
  BuscarDigest(Digest);
  if (assinar) LerChavePrivada();
  openssl::MdCtxPtr ctx = Digerir(dados, Digest);
  std::string saida;
  if (assinar) {
    saida.resize(static_cast<size_t>(EVP_PKEY_get_size(FChave.get())));
    unsigned int tamanho = 0;
    if (EVP_SignFinal(ctx.get(), reinterpret_cast<unsigned char*>(saida.data()), &tamanho, FChave.get()) != 1) {
      ERR_clear_error();
      throw EOrvoEADException("Erro ao calcular Assinatura");
    }
    saida.resize(tamanho);
  } else {
    saida.resize(EVP_MAX_MD_SIZE);
    unsigned int tamanho = 0;
    EVP_DigestFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(saida.data()), &tamanho);
    saida.resize(tamanho);
  }
  return Saida(saida, OutputType);
}

std::string TOrvoEAD::CalcularHash(std::string_view AString, TOrvoEADDgst Digest, TOrvoEADDgstOutput OutputType) {
  return Processar(AString, Digest, OutputType, false);
}
std::string TOrvoEAD::CalcularHash(const rtl::TStringList& AStringList, TOrvoEADDgst Digest,
                                   TOrvoEADDgstOutput OutputType) {
  return Processar(TextoDaLista(AStringList), Digest, OutputType, false);
}
std::string TOrvoEAD::CalcularHashArquivo(const std::string& NomeArquivo, TOrvoEADDgst Digest,
                                          TOrvoEADDgstOutput OutputType) {
  return Processar(LerArquivo(NomeArquivo), Digest, OutputType, false);
}
std::string TOrvoEAD::CalcularAssinatura(std::string_view AString, TOrvoEADDgst Digest,
                                         TOrvoEADDgstOutput OutputType) {
  return Processar(AString, Digest, OutputType, true);
}
std::string TOrvoEAD::CalcularAssinatura(const rtl::TStringList& AStringList, TOrvoEADDgst Digest,
                                         TOrvoEADDgstOutput OutputType) {
  return Processar(TextoDaLista(AStringList), Digest, OutputType, true);
}
std::string TOrvoEAD::CalcularAssinaturaArquivo(const std::string& NomeArquivo, TOrvoEADDgst Digest,
                                                TOrvoEADDgstOutput OutputType) {
  return Processar(LerArquivo(NomeArquivo), Digest, OutputType, true);
}

bool TOrvoEAD::VerificarAssinatura(std::string_view AString, std::string_view Assinatura, TOrvoEADDgst Digest) {
  const LiberarChave liberar{FChave};
  LerChavePublica();
  openssl::MdCtxPtr ctx = Digerir(AString, Digest);
  const int r = EVP_VerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(Assinatura.data()),
                                static_cast<unsigned int>(Assinatura.size()), FChave.get());
  ERR_clear_error();
  return r == 1;
}
bool TOrvoEAD::VerificarAssinatura(const rtl::TStringList& AStringList, std::string_view Assinatura,
                                   TOrvoEADDgst Digest) {
  return VerificarAssinatura(TextoDaLista(AStringList), Assinatura, Digest);
}

// ---- The EAD record ----

std::string TOrvoEAD::CalcularEAD(std::string_view AString) { return CalcularAssinatura(AString, dgstMD5, outHexa); }
std::string TOrvoEAD::CalcularEAD(const rtl::TStringList& AStringList) {
  return CalcularAssinatura(AStringList, dgstMD5, outHexa);
}
std::string TOrvoEAD::CalcularEADArquivo(const std::string& NomeArquivo) {
  return CalcularAssinaturaArquivo(NomeArquivo, dgstMD5, outHexa);
}

std::string TOrvoEAD::AssinarArquivoComEAD(const std::string& NomeArquivo, bool RemoveEADSeExistir) {
  std::string conteudo = rtl::LoadFileBytes(NomeArquivo);
  if (RemoveEADSeExistir) RemoveEAD(conteudo);
  if (conteudo.empty() || conteudo.back() != '\n') conteudo += "\r\n";
  const std::string registro = "EAD" + CalcularEAD(conteudo);
  // The signed file replaces the old one whole: a failure leaves the file as it was.
  rtl::SaveFileBytesAtomically(NomeArquivo, conteudo + registro);
  return registro;
}

std::string TOrvoEAD::LeEAD(std::string_view AConteudo) const {
  size_t fim = AConteudo.size();
  std::string quebras;
  while (fim > 0 && (AConteudo[fim - 1] == '\r' || AConteudo[fim - 1] == '\n')) {
    quebras.insert(quebras.begin(), AConteudo[fim - 1]);
    --fim;
  }
  // Content shorter than a record holds none.
  if (fim < kTamanhoRegistro) return {};
  std::string_view registro = AConteudo.substr(fim - kTamanhoRegistro, kTamanhoRegistro);
  registro = registro.substr(0, registro.find('\0'));
  std::string texto = rtl::Utf8UpperCase(rtl::Trim(registro));
  if (texto.compare(0, 3, "EAD") != 0) return {};
  return texto + quebras;
}

std::string TOrvoEAD::LeEADArquivo(const std::string& NomeArquivo) { return LeEAD(LerArquivo(NomeArquivo)); }

std::string TOrvoEAD::RemoveEAD(std::string& AConteudo) const {
  const std::string ead = LeEAD(AConteudo);
  if (!ead.empty()) AConteudo.resize(AConteudo.size() - ead.size());
  return ead;
}

std::string TOrvoEAD::RemoveEADArquivo(const std::string& NomeArquivo) {
  std::string conteudo = LerArquivo(NomeArquivo);
  const std::string ead = RemoveEAD(conteudo);
  if (!ead.empty()) rtl::SaveFileBytesAtomically(NomeArquivo, conteudo);
  return ead;
}

bool TOrvoEAD::VerificarEAD(std::string_view AConteudo, std::string_view EAD) {
  std::string ead = rtl::Trim(EAD);
  size_t coberto = AConteudo.size();
  if (ead.empty()) {
    ead = LeEAD(AConteudo);
    coberto -= ead.size();
    ead = rtl::Trim(ead);
  }
  if (rtl::Utf8UpperCase(ead.substr(0, 3)) == "EAD") ead.erase(0, 3);
  if (ead.empty()) throw EOrvoEADException("Registro EAD não informado ou não existe no final do Arquivo");
  if (ead.size() / 2 != 128) throw EOrvoEADException("EAD deve conter 256 caracteres");
  const std::string assinatura = foundation::HexaParaBytes(ead);

  const LiberarChave liberar{FChave};
  LerChavePublica();
  openssl::MdCtxPtr ctx = Digerir(AConteudo.substr(0, coberto), dgstMD5);
  // Verifying finishes the context, so the digest for the makers' form comes from a copy.
  openssl::MdCtxPtr copia(EVP_MD_CTX_new());
  EVP_MD_CTX_copy_ex(copia.get(), ctx.get());
  const auto* sig = reinterpret_cast<const unsigned char*>(assinatura.data());
  if (EVP_VerifyFinal(ctx.get(), sig, static_cast<unsigned int>(assinatura.size()), FChave.get()) == 1) return true;
  ERR_clear_error();

  unsigned char md5[EVP_MAX_MD_SIZE];
  unsigned int tamanhoMd5 = 0;
  EVP_DigestFinal_ex(copia.get(), md5, &tamanhoMd5);
  if (tamanhoMd5 != 16) throw EOrvoEADException("Erro ao calcular MD5 do arquivo sem EAD");
  // Printer makers sign a block of their own that holds the MD5 somewhere in it. Finding it
  // there is only sound with a real public exponent: with a small one a block holding any
  // chosen bytes can be forged, so those keys get the standard check only.
  BIGNUM* e = nullptr;
  EVP_PKEY_get_bn_param(FChave.get(), OSSL_PKEY_PARAM_RSA_E, &e);
  openssl::BignumPtr donoE(e);
  const bool expoenteForte = e && BN_cmp(e, BN_value_one()) > 0 && BN_get_word(e) >= 65537;
  bool valido = false;
  if (expoenteForte) {
    openssl::KeyCtxPtr kctx(EVP_PKEY_CTX_new_from_pkey(nullptr, FChave.get(), nullptr));
    std::string bloco(assinatura.size(), '\0');
    size_t tamanho = bloco.size();
    if (kctx && EVP_PKEY_verify_recover_init(kctx.get()) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(kctx.get(), RSA_NO_PADDING) == 1 &&
        EVP_PKEY_verify_recover(kctx.get(), reinterpret_cast<unsigned char*>(bloco.data()), &tamanho, sig,
                                assinatura.size()) == 1) {
      bloco.resize(tamanho);
    } else {
      tamanho = 0;
    }
    ERR_clear_error();
    if (tamanho != 128) throw EOrvoEADException("Erro ao descriptografar EAD");
    valido = bloco.find(std::string_view(reinterpret_cast<const char*>(md5), 16)) != std::string::npos;
    if (valido)
      foundation::GravarLinhaDeLog(ArqLOG,
                                   rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", rtl::Now()) +
                                       " - EAD aceito pelo MD5 dentro do bloco RSA (assinatura de fabricante)",
                                   false);
  }
  if (!valido)
    throw EOrvoEADException(
        "Não foi possível verificar a assinatura do arquivo:\r\n\r\n"
        "Verifique se a chave informada é mesmo a chave correta antes de continuar.\r\n\r\n"
        "Verifique também se o arquivo foi assinado com a DLL de algum fabricante de impressoras fiscais, os "
        "fabricantes de impressoras fiscais criptografam o MD5 do arquivo antes de efetuar a criptografia para a "
        "assinatura EAD o que torna possível a verificação da assinatura somente utilizando o aplicativo eECFc, "
        "somente este aplicativo possui as rotinas de descriptografia para cada fabricante.");
  return true;
}

bool TOrvoEAD::VerificarEAD(rtl::TStringList& AStringList) {
  if (AStringList.Count() == 0) throw EOrvoEADException("Conteudo Informado é vazio");
  const std::string ead = AStringList[AStringList.Count() - 1];
  AStringList.Delete(AStringList.Count() - 1);
  return VerificarEAD(TextoDaLista(AStringList), ead);
}

bool TOrvoEAD::VerificarEADArquivo(const std::string& NomeArquivo) { return VerificarEAD(LerArquivo(NomeArquivo)); }

// ---- Key pairs and public-key forms ----

void TOrvoEAD::GerarChaves(std::string& AChavePublica, std::string& AChavePrivada) {
  AChavePublica.clear();
  AChavePrivada.clear();
  FChave.reset();
  // The library seeds its own generator from the system.
  FChave.reset(EVP_RSA_gen(1024));
  if (!FChave) {
    ERR_clear_error();
    throw EOrvoEADException("Erro ao gerar par de Chaves RSA");
  }
  openssl::BioPtr bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_PrivateKey_traditional(bio.get(), FChave.get(), nullptr, nullptr, 0, nullptr, nullptr);
  AChavePrivada = LerBio(bio.get());
  LerChaveTexto(AChavePrivada, true);
  AChavePublica = PemPublica();
}

void TOrvoEAD::LerChavesPFX(std::string_view ADadosPFX, const std::string& Senha, std::string& AChavePublica,
                            std::string& AChavePrivada) {
  AChavePublica.clear();
  AChavePrivada.clear();
  FChave.reset();
  openssl::Pkcs12Contents conteudo;
  const openssl::Pkcs12Result r = openssl::OpenPkcs12(ADadosPFX, rtl::Utf8ToCp1252(Senha), conteudo);
  ERR_clear_error();
  if (r == openssl::Pkcs12Result::NotPkcs12) throw EOrvoEADException("Erro ao ler PFX");
  if (r != openssl::Pkcs12Result::Opened || !conteudo.key) throw EOrvoEADException("Erro ao interpretar PFX");
  FChave = std::move(conteudo.key);
  openssl::BioPtr bio(BIO_new(BIO_s_mem()));
  PEM_write_bio_PrivateKey_traditional(bio.get(), FChave.get(), nullptr, nullptr, 0, nullptr, nullptr);
  AChavePrivada = LerBio(bio.get());
  AChavePublica = PemPublica();
}

void TOrvoEAD::LerChavesArquivoPFX(const std::string& AArquivoPFX, const std::string& Senha,
                                   std::string& AChavePublica, std::string& AChavePrivada) {
  LerChavesPFX(LerArquivo(AArquivoPFX), Senha, AChavePublica, AChavePrivada);
}

void TOrvoEAD::CalcularModuloeExpoente(std::string& Modulo, std::string& Expoente) {
  const LiberarChave liberar{FChave};
  LerChavePublica();
  if (EVP_PKEY_get_base_id(FChave.get()) != EVP_PKEY_RSA) throw EOrvoEADException("Erro ao ler chave Publica RSA");
  Modulo = BignumHexa(FChave.get(), OSSL_PKEY_PARAM_RSA_N);
  Expoente = BignumHexa(FChave.get(), OSSL_PKEY_PARAM_RSA_E);
}

std::string TOrvoEAD::CalcularChavePublica() {
  const LiberarChave liberar{FChave};
  LerChavePrivada();
  return PemPublica();
}

std::string TOrvoEAD::GerarXMLeECFc(const std::string& NomeSwHouse) {
  std::string modulo, expoente;
  CalcularModuloeExpoente(modulo, expoente);
  return "<?xml version=\"1.0\"?>\r\n\r\n<empresa_desenvolvedora>\r\n  <nome>" + NomeSwHouse +
         "</nome>\r\n  <chave>\r\n    <modulo>" + modulo + "</modulo>\r\n    <expoente_publico>" + expoente +
         "</expoente_publico>\r\n  </chave>\r\n</empresa_desenvolvedora>\r\n";
}

bool TOrvoEAD::GerarXMLeECFc(const std::string& NomeSwHouse, const std::string& Diretorio) {
  const std::string xml = GerarXMLeECFc(NomeSwHouse);
  foundation::GravarDadosEmArquivo(foundation::PastaComBarra(Diretorio) + NomeSwHouse + ".xml", xml, false, false,
                                   true);
  return true;
}

std::string TOrvoEAD::ConverteXMLeECFcParaOpenSSL(const std::string& ArquivoXML) {
  if (!std::filesystem::exists(ArquivoXML)) throw EOrvoEADException("Arquivo: " + ArquivoXML + " não encontrado!");
  LerChaveXML(rtl::LoadFileBytes(ArquivoXML));
  return PemPublica();
}

std::string TOrvoEAD::ConverteChavePublicaParaOpenSSH() {
  std::string modulo, expoente;
  CalcularModuloeExpoente(modulo, expoente);
  std::string campos;
  AnexarStringSSH(campos, "ssh-rsa");
  AnexarStringSSH(campos, HexaPar(expoente));
  AnexarStringSSH(campos, std::string(1, '\0') + HexaPar(modulo));
  return "ssh-rsa " + foundation::EncodeBase64(campos);
}

std::string TOrvoEAD::ConverterChavePublicaDeOpenSSH(const std::string& AChavePublicaOpenSSH) {
  const size_t inicio = AChavePublicaOpenSSH.find(' ');
  std::string base64;
  if (inicio != std::string::npos) {
    const size_t fim = AChavePublicaOpenSSH.find(' ', inicio + 1);
    base64 = AChavePublicaOpenSSH.substr(inicio + 1, fim == std::string::npos ? std::string::npos : fim - inicio - 1);
  }
  const std::string dados = foundation::DecodeBase64(base64);
  size_t pos = 0;
  std::string tipo, expoente, modulo;
  if (!LerStringSSH(dados, pos, tipo) || tipo != "ssh-rsa" || !LerStringSSH(dados, pos, expoente) ||
      !LerStringSSH(dados, pos, modulo))
    throw EOrvoEADException("Conteudo de chave Publica de OpenSSH inválido");
  ChaveDeModuloEExpoente(foundation::BytesParaHexa(modulo), foundation::BytesParaHexa(expoente));
  return PemPublica();
}

std::string TOrvoEAD::MD5FromFile(const std::string& APathArquivo) {
  return CalcularHashArquivo(APathArquivo, dgstMD5, outHexa);
}
std::string TOrvoEAD::MD5FromString(const std::string& AString) {
  return CalcularHash(foundation::TextoParaAnsi(AString), dgstMD5, outHexa);
}

std::string TOrvoEAD::OpenSSL_Version() {
  if (FVersao.empty()) {
    const unsigned long numero = OpenSSL_version_num();
    if (numero > 0) {
      char hexa[32];
      std::snprintf(hexa, sizeof hexa, "%09lx", numero);
      const std::string h = hexa;
      FVersao = h.substr(0, 2) + "." + h.substr(2, 2) + "." + h.substr(4, 2) + "." + h.substr(6);
    } else {
      const std::string texto = OpenSSL_version(OPENSSL_VERSION);
      const size_t b = texto.find(' ');
      if (b != std::string::npos) {
        const size_t f = texto.find(' ', b + 1);
        FVersao = rtl::Trim(texto.substr(b + 1, f == std::string::npos ? std::string::npos : f - b - 1));
      }
    }
  }
  return FVersao;
}

bool TOrvoEAD::OpenSSL_OldVersion() { return foundation::DiferencaDeVersao(OpenSSL_Version(), "1.1.0") < 0; }

}  // namespace orvo::ecf
