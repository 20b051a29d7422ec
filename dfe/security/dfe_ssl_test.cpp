// dfe/security/dfe_ssl_test.cpp
#include "dfe/security/dfe_ssl.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <future>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dfe/exceptions.h"
#include "dfe/security/dfe_assinatura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::dfe {
namespace {

using orvo::testing::CommandOutput;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;
using orvo::testing::TestPkiDir;
using orvo::testing::WriteFileBytes;


TEST(TDFeSSL, DefaultsAfterCreation) {
  TDFeSSL ssl;
  EXPECT_EQ(ssl.SSLCryptLib(), cryNone);
  EXPECT_EQ(ssl.SSLHttpLib(), httpNone);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsNone);
  EXPECT_EQ(ssl.SSLType, LT_TLSv1_2);
  EXPECT_EQ(ssl.SSLDgst, dgstSHA1);
  EXPECT_EQ(ssl.SSLC14NMode, cmC14N_1_0);
  EXPECT_EQ(ssl.StoreLocation, slCurrentUser);
  EXPECT_EQ(ssl.StoreName, "My");
  EXPECT_EQ(ssl.TimeOut, 5000);
  EXPECT_FALSE(ssl.TimeOutPorThread);
  EXPECT_TRUE(ssl.UseCertificateHTTP);
  EXPECT_FALSE(ssl.CertificadoLido());
  EXPECT_EQ(ssl.Senha(), "");
}

TEST(TDFeSSL, RefusedBackEndsLeaveTheCurrentOneWorking) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetSSLXmlSignLib(xsLibXml2);
  struct {
    std::string obtido;
    const char* esperado;
  } casos[] = {
      {ExceptionMessage([&] { ssl.SetSSLCryptLib(cryCapicom); }),
       "Suporte a libCapicom foi desativado por compilação {$DEFINE DFE_SEM_CAPICOM}"},
      {ExceptionMessage([&] { ssl.SetSSLXmlSignLib(xsXmlSec); }),
       "Suporte a \"xsXmlSec\" foi desativado por compilação {$DEFINE DFE_SEM_OPENSSL} ou {$DEFINE DFE_SEM_XMLSEC}"},
      {ExceptionMessage([&] { ssl.SetSSLXmlSignLib(xsMsXml); }),
       "Suporte a \"xsMsXml\" foi desativado por compilação {$DEFINE DFE_SEM_MSXML}"},
      {ExceptionMessage([&] { ssl.SetSSLXmlSignLib(xsMsXmlCapicom); }),
       "Suporte a \"xsMsXmlCapicom\" disponível apenas em MSWINDOWS, e sem a diretiva de compilação "
       "{$DEFINE DFE_SEM_MSXML}"},
  };
  for (const auto& c : casos) EXPECT_EQ(c.obtido, c.esperado);
  EXPECT_EQ(ssl.SSLCryptLib(), cryOpenSSL);
  EXPECT_EQ(ssl.SSLXmlSignLib(), xsLibXml2);
  EXPECT_EQ(ssl.CalcHash("abc", dgstMD5), "900150983CD24FB0D6963F7D28E17F72");
}

TEST(TDFeSSL, NewCryptoBackEndUnloadsTheCertificate) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetSenha("1234");
  ssl.SetDadosPFX(ReadFileBytes(TestPkiDir() / "company.pfx"));
  ssl.CarregarCertificado();
  TDFeSSLCryptClass* antes = &ssl.SSLCryptClass();
  ssl.SetSSLCryptLib(cryOpenSSL);  // the same value changes nothing
  EXPECT_EQ(&ssl.SSLCryptClass(), antes);
  EXPECT_TRUE(ssl.CertificadoLido());
  ssl.SetSSLCryptLib(cryNone);
  EXPECT_FALSE(ssl.CertificadoLido());
}

TEST(TDFeSSL, CertificateSourcesExcludeEachOther) {
  TDFeSSL ssl;
  ssl.SetURLPFX("https://c.test/a.pfx");
  ssl.SetArquivoPFX("/tmp/cache.pfx");
  EXPECT_EQ(ssl.URLPFX(), "https://c.test/a.pfx") << "the file is the URL's cache";
  ssl.SetDadosPFX("bytes");
  EXPECT_EQ(ssl.URLPFX(), "");
  EXPECT_EQ(ssl.ArquivoPFX(), "");
  ssl.SetArquivoPFX("/tmp/a.pfx");
  EXPECT_EQ(ssl.DadosPFX(), "");
  ssl.SetURLPFX("https://c.test/b.pfx");
  EXPECT_EQ(ssl.ArquivoPFX(), "/tmp/a.pfx");
  ssl.SetNumeroSerie(" 0a 1B c3 ");
  EXPECT_EQ(ssl.NumeroSerie(), "0A1BC3");
  EXPECT_EQ(ssl.ArquivoPFX() + ssl.URLPFX() + ssl.DadosPFX(), "");
  ssl.SetArquivoPFX("");  // empty only stores
  EXPECT_EQ(ssl.NumeroSerie(), "0A1BC3");
}

TEST(TDFeSSL, PasswordIsKeptScrambled) {
  TDFeSSL ssl;
  ssl.SetSenha("segredo1");
  EXPECT_EQ(ssl.Senha(), "segredo1");
  // The facade's own memory (where a short text lives) never holds the password as given.
  const auto* inicio = reinterpret_cast<const char*>(&ssl);
  std::string memoria(inicio, sizeof ssl);
  EXPECT_EQ(memoria.find("segredo1"), std::string::npos);
  ssl.SetSenha("");
  EXPECT_EQ(ssl.Senha(), "");
}

TEST(TDFeSSL, AntesDeAssinarMayTakeOverSigning) {
  TDFeSSL ssl;  // the none signer raises: reaching it shows the handler let it sign
  ssl.AntesDeAssinar = [](std::string& xml, const std::string&, const std::string& inf, const std::string&,
                          const std::string&, const std::string&) {
    if (inf == "trocar") xml += "<!--assinado-->";
  };
  EXPECT_EQ(ssl.Assinar("<a/>", "a", "trocar"), "<a/><!--assinado-->");
  EXPECT_EQ(ExceptionMessage([&] { ssl.Assinar("<a/>", "a", "manter"); }), "TDFeSSLXmlSignClass.Assinar, não implementado");
}

TEST(TDFeSSL, UtfDeclarationComesBack) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetSSLXmlSignLib(xsLibXml2);
  ssl.SetSenha("1234");
  ssl.SetDadosPFX(ReadFileBytes(TestPkiDir() / "company.pfx"));
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>";
  std::string assinado = ssl.Assinar(declaracao + "<a xmlns=\"urn:a\"><b Id=\"b1\">x</b></a>", "a", "b");
  EXPECT_EQ(assinado.rfind(declaracao, 0), 0u) << assinado;
  EXPECT_EQ(assinado.find("<?xml", 1), std::string::npos);
}

// Documents signed together (on several threads) come out byte for byte as each signed alone,
// each with its own Signature Id and declaration; one that cannot be signed keeps its error and
// its text, and the others are signed all the same.
TEST(TDFeSSL, DocumentsSignedTogetherAreSignedAsEachAlone) {
  const std::string declaracao = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"yes\"?>";
  std::vector<TTextoParaAssinar> textos;
  for (int i = 0; i < 12; ++i) {
    TTextoParaAssinar& t = textos.emplace_back();
    t.Texto = "<a xmlns=\"urn:a\"><b Id=\"b" + std::to_string(i) + "\">texto " + std::to_string(i) + "</b></a>";
    if (i == 3) t.Texto = declaracao + t.Texto;
    if (i == 4) t.IdSignatureValue = " Id=\"Ass4\"";
    if (i == 7) t.Texto = "<a xmlns=\"urn:a\"><c Id=\"c7\">sem b</c></a>";
  }
  TDFeSSL sozinho;
  teste::PrepararAssinaturaDeTeste(sozinho);
  std::vector<std::string> esperados;
  for (const TTextoParaAssinar& t : textos) {
    std::string esperado;
    try {
      esperado = sozinho.Assinar(t.Texto, "a", "b", "", "", "", "", t.IdSignatureValue);
    } catch (const std::exception& e) {
      esperado = std::string("erro: ") + e.what();
    }
    esperados.push_back(esperado);
  }
  const std::vector<TTextoParaAssinar> originais = textos;

  TDFeSSL juntos;
  teste::PrepararAssinaturaDeTeste(juntos);
  juntos.AssinarVarios(textos, "a", "b");

  for (size_t i = 0; i < textos.size(); ++i) {
    SCOPED_TRACE("document " + std::to_string(i));
    if (i == 7) {
      ASSERT_TRUE(textos[i].Erro);
      EXPECT_EQ(ExceptionMessage([&] { std::rethrow_exception(textos[i].Erro); }), esperados[i].substr(6));
      EXPECT_EQ(textos[i].Texto, originais[i].Texto);
      continue;
    }
    ASSERT_FALSE(textos[i].Erro) << ExceptionMessage([&] { std::rethrow_exception(textos[i].Erro); });
    EXPECT_EQ(textos[i].Texto, esperados[i]);
    std::string motivo;
    EXPECT_TRUE(juntos.VerificarAssinatura(textos[i].Texto, motivo, "b")) << motivo;
  }
  EXPECT_EQ(textos[3].Texto.rfind(declaracao, 0), 0u);
  EXPECT_NE(textos[4].Texto.find("<SignatureValue Id=\"Ass4\">"), std::string::npos) << textos[4].Texto;
  EXPECT_NE(esperados[7].rfind("erro: ", 0), std::string::npos);

  // A handler that signs or replaces documents itself sees each of them, in turn.
  std::vector<std::string> vistos;
  juntos.AntesDeAssinar = [&](std::string& xml, const std::string&, const std::string&, const std::string&,
                              const std::string&, const std::string&) {
    vistos.push_back(xml);
    xml += "<!--assinado-->";
  };
  std::vector<TTextoParaAssinar> outros(originais.begin(), originais.begin() + 3);
  juntos.AssinarVarios(outros, "a", "b");
  ASSERT_EQ(vistos.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(vistos[i], originais[i].Texto);
    EXPECT_EQ(outros[i].Texto, originais[i].Texto + "<!--assinado-->");
  }
}

TEST(TDFeSSL, DigestOutputsAndChecks) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  std::string hexa = ssl.CalcHash("abc", dgstSHA1, outHexa);
  EXPECT_EQ(hexa.size(), 40u);
  EXPECT_EQ(hexa, "A9993E364706816ABA3E25717850C26C9CD0D89D");
  EXPECT_EQ(ssl.CalcHash("abc", dgstSHA256, outBase64), "ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0=");
  EXPECT_TRUE(ssl.ValidarHash("abc", dgstSHA1, ssl.CalcHash("abc", dgstSHA1, outBinary)));

  rtl::TStringList lista;
  lista.Add("linha 1");
  lista.Add("ação");
  // Each line followed by CR LF, in ANSI ("ação" is 4 bytes there).
  EXPECT_EQ(ssl.CalcHash(lista, dgstMD5), ssl.CalcHash(std::string("linha 1\r\na\xe7\xe3o\r\n"), dgstMD5));

  TempDir dir;
  WriteFileBytes(dir / "f.bin", "abc");
  EXPECT_EQ(ssl.CalcHashArquivo((dir / "f.bin").string(), dgstSHA1), hexa);

  std::istream* nenhum = nullptr;
  EXPECT_EQ(ExceptionMessage([&] { ssl.CalcHash(nenhum, dgstSHA1); }), "Stream inválido");
  EXPECT_EQ(ExceptionMessage([&] { ssl.CalcHash(std::string(), dgstSHA1); }), "Stream vazio");
  EXPECT_EQ(ExceptionMessage([&] { ssl.ValidarHash(std::string(), dgstSHA1, "x"); }), "Stream vazio");
  EXPECT_EQ(ExceptionMessage([&] { ssl.ValidarHash("abc", dgstSHA1, ""); }), "Hash vazio");
}

// Pieces digested one after the other give the digest of their bytes joined, with the OpenSSL
// back end and with the base class's joining (the certificate store's back end).
TEST(TDFeSSL, PiecesDigestAsTheirBytesJoined) {
  const std::string grande(70000, 'x');
  const std::vector<std::vector<std::string_view>> casos = {
      {"abc"}, {"a", "bc"}, {"", "abc", ""}, {"<infNFe xmlns=\"http://a.b/c\">", grande, "</infNFe>"}};
  for (const TSSLCryptLib biblioteca : {cryOpenSSL, cryWinCrypt}) {
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(biblioteca);
    for (const TSSLDgst digest : {dgstSHA1, dgstSHA256, dgstSHA512}) {
      for (const auto& partes : casos) {
        std::string juntas;
        for (std::string_view p : partes) juntas.append(p);
        EXPECT_EQ(ssl.CalcHashDePartes(partes, digest, outBase64), ssl.CalcHash(juntas, digest, outBase64))
            << biblioteca << " " << digest << " " << juntas.substr(0, 20);
      }
      const std::vector<std::string_view> vazias = {"", ""};
      EXPECT_EQ(ExceptionMessage([&] { ssl.CalcHashDePartes(vazias, digest); }), "Stream vazio");
    }
  }
}

TEST(TDFeSSL, HmacWithA64ByteBlock) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  auto hexa = [](const std::string& b) {
    static const char* d = "0123456789abcdef";
    std::string r;
    for (unsigned char c : b) r += {d[c >> 4], d[c & 15]};
    return r;
  };
  // SHA-1 and SHA-256 have a 64-byte block, so the result is the published HMAC; a long key is
  // digested first.
  const std::string chave_longa(100, 'k');
  for (auto [dgst, nome] : {std::pair{dgstSHA1, "sha1"}, std::pair{dgstSHA256, "sha256"}}) {
    for (const std::string& chave : {std::string("chave"), chave_longa}) {
      EXPECT_EQ(hexa(ssl.CalcHMAC("mensagem", chave, dgst)),
                CommandOutput(std::string("printf mensagem | openssl dgst -") + nome + " -hmac " + chave + " -r | cut -d' ' -f1"))
          << nome << " " << chave.size();
    }
  }
}

TEST(TDFeSSL, DocumentCnpjAgainstTheCertificate) {
  TDFeSSL ssl;
  ssl.SetSSLCryptLib(cryOpenSSL);
  ssl.SetSenha("1234");
  ssl.SetDadosPFX(ReadFileBytes(TestPkiDir() / "company.pfx"));
  struct {
    const char* documento;
    const char* mensagem;
  } casos[] = {
      {"11.222.333/0001-81", ""},
      {"11222333000262", ""},  // another branch of the company
      {"1122233300018", ""},   // 13 digits: not compared
      {"11144477735", ""},     // a CPF: not compared
      {"11222333000182", "Erro CNPJ Documento: CNPJ inválido."},
      {"45997418000153", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
  };
  for (const auto& c : casos)
    EXPECT_EQ(ExceptionMessage([&] { ssl.ValidarCNPJCertificado(c.documento); }), c.mensagem) << c.documento;
}

TEST(TDFeSSL, SendLockOutlivesTheFacade) {
  // A send thread abandoned after its deadline keeps its own share of the lock, so it may
  // release it after the facade is gone.
  auto facade = std::make_unique<TDFeSSL>();
  std::shared_ptr<std::mutex> trava = facade->HttpSendCriticalSection();
  std::promise<void> travou;
  std::thread envio([trava, &travou] {
    std::lock_guard<std::mutex> guarda(*trava);
    travou.set_value();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  });
  travou.get_future().wait();
  facade.reset();
  envio.join();
  EXPECT_TRUE(trava->try_lock());
  trava->unlock();
}

}  // namespace
}  // namespace orvo::dfe
