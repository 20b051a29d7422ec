// The EAD record and the key forms, checked against the openssl program over a 1024-bit key pair
// made for the tests.
#include "ecf/paf/ead.h"

#include <gtest/gtest.h>

#include <string>

#include "ecf/paf/ead_test_support.h"
#include "foundation/util_bytes.h"
#include "tests/support/test_support.h"

namespace orvo::ecf {
namespace {

using orvo::testing::CommandOutput;
using orvo::testing::ExceptionMessage;
using orvo::testing::ReadFileBytes;
using orvo::testing::RunCommand;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

const testing::ParDeChavesRSA& ParDeChaves() { return testing::ChavesDeTeste(); }

struct Assinador : TOrvoEAD {
  Assinador() {
    OnGetChavePrivada = [](std::string& c) { c = ParDeChaves().privada; };
    OnGetChavePublica = [](std::string& c) { c = ParDeChaves().publica; };
  }
};

// The signature openssl makes over the bytes, in upper-case hexadecimal.
std::string AssinaturaOpenssl(const TempDir& pasta, const std::string& bytes) {
  const std::string dados = (pasta.path() / "dados.bin").string();
  WriteFileBytes(dados, bytes);
  const std::string sig = (pasta.path() / "dados.sig").string();
  EXPECT_EQ(RunCommand("openssl dgst -md5 -sign '" + ParDeChaves().Caminho("priv.pem") + "' -out '" + sig + "' '" +
                       dados + "'")
                .status,
            0);
  return foundation::BytesParaHexa(ReadFileBytes(sig));
}

TEST(RegistroEAD, TheRecordIsOpensslsSignatureOfTheContentWithItsLineBreak) {
  TempDir pasta;
  struct Caso {
    std::string conteudo;
    std::string assinado;  // what the signature covers
  };
  for (const Caso& c : {Caso{"E00 linha\r\nE01 sem quebra", "E00 linha\r\nE01 sem quebra\r\n"},
                        Caso{"termina em LF\n", "termina em LF\n"}, Caso{"", "\r\n"}}) {
    const std::string arquivo = (pasta.path() / "rfd.txt").string();
    WriteFileBytes(arquivo, c.conteudo);
    Assinador ead;
    const std::string registro = ead.AssinarArquivoComEAD(arquivo, true);
    EXPECT_EQ(registro, "EAD" + AssinaturaOpenssl(pasta, c.assinado)) << c.conteudo;
    EXPECT_EQ(ReadFileBytes(arquivo), c.assinado + registro);
    EXPECT_TRUE(ead.VerificarEADArquivo(arquivo));

    // openssl accepts the file without its record.
    const std::string sig = (pasta.path() / "r.sig").string(), sem = (pasta.path() / "sem.txt").string();
    WriteFileBytes(sig, foundation::HexaParaBytes(registro.substr(3)));
    WriteFileBytes(sem, c.assinado);
    EXPECT_EQ(RunCommand("openssl dgst -md5 -verify '" + ParDeChaves().Caminho("pub.pem") + "' -signature '" + sig +
                         "' '" + sem + "'")
                  .status,
              0);
  }
}

TEST(RegistroEAD, SigningAgainReplacesTheRecordOnlyWhenAskedTo) {
  TempDir pasta;
  const std::string arquivo = (pasta.path() / "rfd.txt").string();
  Assinador ead;
  WriteFileBytes(arquivo, "conteudo\r\n");
  const std::string primeiro = ead.AssinarArquivoComEAD(arquivo, true);
  const std::string segundo = ead.AssinarArquivoComEAD(arquivo, true);
  EXPECT_EQ(ReadFileBytes(arquivo), "conteudo\r\n" + segundo);

  const std::string terceiro = ead.AssinarArquivoComEAD(arquivo, false);
  EXPECT_EQ(ReadFileBytes(arquivo), "conteudo\r\n" + segundo + "\r\n" + terceiro);
  EXPECT_EQ(terceiro, "EAD" + AssinaturaOpenssl(pasta, "conteudo\r\n" + segundo + "\r\n"));
  (void)primeiro;
}

TEST(RegistroEAD, TheRecordIsFoundWithTheLineBreaksAfterItAndInAnyCase) {
  Assinador ead;
  const std::string conteudo = "linha\r\n";
  const std::string registro = "EAD" + ead.CalcularEAD(conteudo);
  std::string minusculo = registro;
  for (char& c : minusculo) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));

  struct Caso {
    std::string arquivo;
    std::string lido;
  };
  for (const Caso& c : {Caso{conteudo + registro, registro}, Caso{conteudo + registro + "\r\n\r", registro + "\r\n\r"},
                        Caso{conteudo + minusculo + "\n", registro + "\n"}, Caso{conteudo, ""},
                        Caso{"EAD0123\r\n", ""}, Caso{std::string(300, 'x'), ""}}) {
    EXPECT_EQ(ead.LeEAD(c.arquivo), c.lido) << c.arquivo;
    std::string removido = c.arquivo;
    EXPECT_EQ(ead.RemoveEAD(removido), c.lido);
    EXPECT_EQ(removido, c.lido.empty() ? c.arquivo : conteudo);
    if (!c.lido.empty()) {
      EXPECT_TRUE(ead.VerificarEAD(c.arquivo));
    }
  }
}

TEST(RegistroEAD, VerificationIsTrueOrARefusal) {
  Assinador ead;
  const std::string conteudo = "E00 dados do dia\r\n";
  const std::string digitos = ead.CalcularEAD(conteudo);
  ASSERT_EQ(digitos.size(), 256u);
  const std::string msgTamanho = "EAD deve conter 256 caracteres";
  struct Caso {
    std::string ead;
    std::string erro;
  };
  for (const Caso& c : {Caso{digitos, ""}, Caso{"EAD" + digitos + "0", ""}, Caso{digitos.substr(1), msgTamanho},
                        Caso{digitos + "00", msgTamanho}, Caso{"", "Registro EAD não informado ou não existe no final do Arquivo"}}) {
    EXPECT_EQ(ExceptionMessage([&] { EXPECT_TRUE(ead.VerificarEAD(conteudo, c.ead)); }), c.erro) << c.ead.size();
  }

  std::string adulterado = conteudo + "EAD" + digitos;
  adulterado[2] = '1';
  EXPECT_EQ(ExceptionMessage([&] { ead.VerificarEAD(adulterado); }).rfind(
                "Não foi possível verificar a assinatura do arquivo:\r\n\r\nVerifique se a chave informada", 0),
            0u);

  // The list form takes the record off the caller's list.
  rtl::TStringList lista;
  lista.Add("E00 dados do dia");
  lista.Add("EAD" + digitos);
  EXPECT_TRUE(ead.VerificarEAD(lista));
  EXPECT_EQ(lista.Count(), 1);
  rtl::TStringList vazia;
  EXPECT_EQ(ExceptionMessage([&] { ead.VerificarEAD(vazia); }), "Conteudo Informado é vazio");
}

TEST(RegistroEAD, NoKeyIsBuiltIn) {
  TOrvoEAD ead;
  EXPECT_EQ(ExceptionMessage([&] { ead.CalcularEAD("x"); }),
            "Chave RSA Privada não especificada no evento: \"OnGetChavePrivada\"");
  EXPECT_EQ(ExceptionMessage([&] { ead.VerificarEAD("x", std::string(256, '0')); }),
            "Chave RSA Publica não especificada no evento: \"OnGetChavePublica\"");
  ead.SetBufferSize(100);
  EXPECT_EQ(ead.BufferSize(), 1024);
}

TEST(ChavesEAD, DigestsByNameAndTheOnesTheLibraryNoLongerHas) {
  Assinador ead;
  struct Caso {
    TOrvoEADDgst digest;
    std::string hexa;
  };
  for (const Caso& c : {Caso{dgstMD5, "900150983CD24FB0D6963F7D28E17F72"},
                        Caso{dgstMD4, "A448017AAF21D8525FC10AE87AA6729D"},
                        Caso{dgstSHA1, "A9993E364706816ABA3E25717850C26C9CD0D89D"}})
    EXPECT_EQ(ead.CalcularHash("abc", c.digest, outHexa), c.hexa);
  EXPECT_EQ(ead.CalcularHash("abc", dgstMD5, outBase64), "kAFQmDzST7DWlj99KOF/cg==");
  EXPECT_EQ(ead.MD5FromString("abc"), "900150983CD24FB0D6963F7D28E17F72");
  for (TOrvoEADDgst d : {dgstMD2, dgstSHA})
    EXPECT_EQ(ExceptionMessage([&] { ead.CalcularHash("abc", d, outHexa); }),
              std::string("Erro ao carregar Digest: ") + NomeDigest(d));
  const std::string sig = ead.CalcularAssinatura("abc", dgstSHA256, outBinary);
  EXPECT_TRUE(ead.VerificarAssinatura("abc", sig, dgstSHA256));
  EXPECT_FALSE(ead.VerificarAssinatura("abd", sig, dgstSHA256));
  EXPECT_FALSE(ead.OpenSSL_OldVersion());
}

TEST(ChavesEAD, PublicKeyFormsKeepModulusAndExponent) {
  TempDir pasta;
  Assinador ead;
  std::string modulo, expoente;
  ead.CalcularModuloeExpoente(modulo, expoente);
  EXPECT_EQ("Modulus=" + modulo,
            CommandOutput("openssl rsa -pubin -in '" + ParDeChaves().Caminho("pub.pem") + "' -noout -modulus"));
  EXPECT_EQ(expoente, "010001");

  // eECFc XML, written and read back.
  ASSERT_TRUE(ead.GerarXMLeECFc("SoftHouse", pasta.path().string()));
  const std::string xml = ReadFileBytes(pasta.path() / "SoftHouse.xml");
  EXPECT_EQ(xml.rfind("<?xml version=\"1.0\"?>\r\n\r\n<empresa_desenvolvedora>\r\n  <nome>SoftHouse</nome>", 0), 0u);
  const std::string pemDoXml = ead.ConverteXMLeECFcParaOpenSSL((pasta.path() / "SoftHouse.xml").string());
  EXPECT_EQ(pemDoXml, ParDeChaves().publica);

  // OpenSSH and back.
  const std::string ssh = ead.ConverteChavePublicaParaOpenSSH();
  EXPECT_EQ(ssh.rfind("ssh-rsa AAAAB3NzaC1yc2E", 0), 0u);
  EXPECT_EQ(ead.ConverterChavePublicaDeOpenSSH(ssh + " comentario"), ParDeChaves().publica);
  EXPECT_EQ(ExceptionMessage([&] { ead.ConverterChavePublicaDeOpenSSH("ssh-dss AAAAB3NzaC1kc3M="); }),
            "Conteudo de chave Publica de OpenSSH inválido");
  EXPECT_EQ(ead.CalcularChavePublica(), ParDeChaves().publica);

  // A key given as eECFc XML verifies the record.
  TOrvoEAD porXml;
  porXml.OnGetChavePublica = [&](std::string& c) { c = xml; };
  EXPECT_TRUE(porXml.VerificarEAD("x\r\n", ead.CalcularEAD("x\r\n")));
}

TEST(ChavesEAD, PfxFilesAndNewPairsGiveKeysThatSign) {
  TempDir pasta;
  for (const std::string opcao : {"", " -legacy"}) {
    const std::string pfx = (pasta.path() / "chave.pfx").string();
    ASSERT_EQ(RunCommand("openssl pkcs12 -export -nocerts" + opcao + " -inkey '" + ParDeChaves().Caminho("priv.pem") +
                         "' -out '" + pfx + "' -passout pass:segredo 2>/dev/null")
                  .status,
              0);
    TOrvoEAD ead;
    std::string publica, privada;
    ead.LerChavesArquivoPFX(pfx, "segredo", publica, privada);
    EXPECT_EQ(publica, ParDeChaves().publica) << opcao;
    EXPECT_EQ(privada.rfind("-----BEGIN RSA PRIVATE KEY-----", 0), 0u);
    EXPECT_EQ(ExceptionMessage([&] { ead.LerChavesArquivoPFX(pfx, "outra", publica, privada); }),
              "Erro ao interpretar PFX");
  }
  TOrvoEAD ead;
  std::string publica, privada;
  EXPECT_EQ(ExceptionMessage([&] { ead.LerChavesPFX("nada", "", publica, privada); }), "Erro ao ler PFX");

  ead.GerarChaves(publica, privada);
  EXPECT_EQ(privada.rfind("-----BEGIN RSA PRIVATE KEY-----", 0), 0u);
  ead.OnGetChavePrivada = [&](std::string& c) { c = privada; };
  ead.OnGetChavePublica = [&](std::string& c) { c = publica; };
  EXPECT_TRUE(ead.VerificarEAD("dados\r\n", ead.CalcularEAD("dados\r\n")));
  EXPECT_EQ(ead.CalcularEAD("dados\r\n").size(), 256u);
}

}  // namespace
}  // namespace orvo::ecf

namespace orvo::ecf {
namespace {

// A maker's record: the MD5 placed inside a block of its own and ciphered raw with the private key.
TEST(RegistroEAD, AMakersBlockIsAcceptedOnlyUnderAFullPublicExponent) {
  TempDir pasta;
  const std::string conteudo = "E00 fabricante\r\n";
  Assinador md5;
  std::string bloco(128, '\x5A');
  bloco[0] = '\0';
  bloco.replace(40, 16, md5.CalcularHash(conteudo, dgstMD5, outBinary));
  const std::string arqBloco = (pasta.path() / "bloco.bin").string();
  WriteFileBytes(arqBloco, bloco);

  struct Caso {
    std::string geracao;
    bool aceito;
  };
  for (const Caso& c : {Caso{"openssl genrsa -traditional", true}, Caso{"openssl genrsa -3 -traditional", false}}) {
    const std::string priv = (pasta.path() / "m.pem").string(), pub = (pasta.path() / "mpub.pem").string(),
                      sig = (pasta.path() / "m.sig").string(), log = (pasta.path() / "ead.log").string();
    ASSERT_EQ(RunCommand(c.geracao + " -out '" + priv + "' 1024 2>/dev/null").status, 0);
    ASSERT_EQ(RunCommand("openssl rsa -in '" + priv + "' -pubout -out '" + pub + "' 2>/dev/null").status, 0);
    ASSERT_EQ(RunCommand("openssl rsautl -sign -raw -inkey '" + priv + "' -in '" + arqBloco + "' -out '" + sig +
                         "' 2>/dev/null")
                  .status,
              0);
    std::filesystem::remove(log);
    TOrvoEAD ead;
    ead.ArqLOG = log;
    const std::string publica = ReadFileBytes(pub);
    ead.OnGetChavePublica = [&](std::string& k) { k = publica; };
    const std::string registro = "EAD" + foundation::BytesParaHexa(ReadFileBytes(sig));
    const std::string erro = ExceptionMessage([&] { ead.VerificarEAD(conteudo + registro); });
    EXPECT_EQ(erro.empty(), c.aceito) << c.geracao << ": " << erro;
    EXPECT_EQ(std::filesystem::exists(log), c.aceito) << "each acceptance is noted";
  }
}

}  // namespace
}  // namespace orvo::ecf

#include "ecf/orvo_ecf.h"

namespace orvo::ecf {
namespace {

TEST(AssinaturaNoECF, TheComponentSignsWithTheApplicationsSignerOrItsOwn) {
  TempDir pasta;
  const std::string arquivo = (pasta.path() / "paf.txt").string();
  TOrvoECF ecf;

  // Its own signer takes the key event the component has when the signer is made.
  int pedidos = 0;
  ecf.OnPAFGetKeyRSA = [&](std::string& c) {
    ++pedidos;
    c = ParDeChaves().privada;
  };
  WriteFileBytes(arquivo, "linha\r\n");
  EXPECT_TRUE(ecf.AssinaArquivoComEAD(arquivo));
  EXPECT_TRUE(ecf.AssinaArquivoComEAD(arquivo));  // the old record goes first
  Assinador verificador;
  EXPECT_TRUE(verificador.VerificarEADArquivo(arquivo));
  EXPECT_EQ(ReadFileBytes(arquivo).find("EAD"), 7u);
  EXPECT_EQ(pedidos, 2);
  ecf.OnPAFGetKeyRSA = [](std::string&) {};
  EXPECT_TRUE(ecf.AssinaArquivoComEAD(arquivo));

  // A linked signer serves while it lives.
  {
    TOrvoEAD proprio;
    ecf.SetEAD(&proprio);
    EXPECT_EQ(ExceptionMessage([&] { ecf.AssinaArquivoComEAD(arquivo); }),
              "Chave RSA Privada não especificada no evento: \"OnGetChavePrivada\"");
  }
  EXPECT_EQ(ecf.EAD(), nullptr);
  // The own signer was freed: the new one takes the key event as it is now.
  EXPECT_EQ(ExceptionMessage([&] { ecf.AssinaArquivoComEAD(arquivo); }),
            "Chave RSA Privada não especificada no evento: \"OnGetChavePrivada\"");

  // The application signs itself.
  std::string assinado;
  ecf.OnPAFCalcEAD = [&](const std::string& a) { assinado = a; };
  EXPECT_TRUE(ecf.AssinaArquivoComEAD(arquivo));
  EXPECT_EQ(assinado, arquivo);
}

}  // namespace
}  // namespace orvo::ecf
