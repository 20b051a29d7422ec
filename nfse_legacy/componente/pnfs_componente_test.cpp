// The older NFS-e component with its real settings: a city list and a provider file written in a
// temporary folder, a schema folder with two small schema files, the service list of the core
// and OpenSSL through the security facade, whose digests are checked against the openssl tool.
#include "nfse_legacy/componente/pnfs_componente.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "nfse_legacy/model/pnfs_nfse.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/scope_exit.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

using orvo::testing::ExceptionMessage;
using orvo::testing::TempDir;
using orvo::testing::WriteFileBytes;

// The twelve address keys of a provider file, in both environments; every address differs.
const std::vector<std::string> kComponenteChavesURL = {
    "RecepcaoLoteRPS", "ConsultaLoteRPS", "ConsultaNFSeRPS", "ConsultaSitLoteRPS", "ConsultaNFSe", "CancelaNFSe",
    "GerarNFSe",       "RecepcaoSincrono", "SubstituiNFSe", "AbrirSessao",        "FecharSessao", "ConsultaURL"};

std::string ProvedorComEnderecos() {
  std::string ini = "[Geral]\nVersaoSoap=1.1\n[XML]\nVersaoXML=1.00\n";
  for (const char* secao : {"URL_H", "URL_P"}) {
    ini += std::string("[") + secao + "]\n";
    for (const std::string& chave : kComponenteChavesURL)
      ini += chave + "=https://" + secao + ".exemplo.gov.br/" + chave + "\n";
  }
  return ini;
}

class ComponenteNFSe : public ::testing::Test {
 protected:
  ComponenteNFSe() {
    WriteFileBytes(dir / "Cidades.ini", "[4106902]\nProvedor=Ginfes\nNome=Curitiba\nUF=PR\n");
    WriteFileBytes(dir / "Ginfes.ini", ProvedorComEnderecos());
    conf().Geral().PathIniCidades = dir.path().string();
    conf().Geral().PathIniProvedor = dir.path().string();
    // No service-list file: the built-in list answers.
    conf().Arquivos().SetIniServicos((dir / "sem-lista.ini").string());
    conf().WebServices().SetUF("PR");
  }
  TConfiguracoesNFSe& conf() { return nfse.Configuracoes(); }

  TempDir dir;
  TOrvoNFSe nfse;
};

TEST_F(ComponenteNFSe, SettingsAreTheNFSeOnesAndCopyIntoTheComponent) {
  dfe::TOrvoDFe& base = nfse;
  EXPECT_NE(dynamic_cast<TConfiguracoesNFSe*>(&base.Configuracoes()), nullptr);
  EXPECT_EQ(conf().WebServices().ResourceName, "OrvoNFSeServicos");

  TConfiguracoesNFSe outra;
  outra.Geral().Emitente.CNPJ = "00112233000144";
  outra.WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  nfse.SetConfiguracoes(outra);
  EXPECT_EQ(conf().Geral().Emitente.CNPJ, "00112233000144");
  EXPECT_EQ(conf().WebServices().Ambiente, dfe::TOrvoTipoAmbiente::taProducao);
}

TEST_F(ComponenteNFSe, EachOperationGetsItsOwnAddressInEachEnvironment) {
  conf().Geral().SetCodigoMunicipio(4106902);
  const TLayOutNFSe layouts[] = {LayNfseRecepcaoLote,         LayNfseConsultaLote,  LayNfseConsultaNfseRps,
                                 LayNfseConsultaSitLoteRps,   LayNfseConsultaNfse,  LayNfseCancelaNfse,
                                 LayNfseGerar,                LayNfseRecepcaoLoteSincrono, LayNfseSubstituiNfse,
                                 LayNfseAbrirSessao,          LayNfseFecharSessao,  LayNfseConsultaURL};
  for (auto [ambiente, secao] : {std::pair{dfe::TOrvoTipoAmbiente::taHomologacao, "URL_H"},
                                 std::pair{dfe::TOrvoTipoAmbiente::taProducao, "URL_P"}}) {
    conf().WebServices().Ambiente = ambiente;
    for (size_t i = 0; i < std::size(layouts); ++i) {
      double versao = 2.02;
      std::string url = "antes";
      nfse.LerServicoDeParams(layouts[i], versao, url);
      EXPECT_EQ(url, std::string("https://") + secao + ".exemplo.gov.br/" + kComponenteChavesURL[i])
          << secao << " " << kComponenteChavesURL[i];
      EXPECT_EQ(versao, 2.02);
    }
  }

  // An operation outside the table leaves the address as given.
  double versao = 1;
  std::string url = "dado";
  nfse.LerServicoDeParams(static_cast<TLayOutNFSe>(99), versao, url);
  EXPECT_EQ(url, "dado");
  EXPECT_EQ(versao, 1);
}

TEST_F(ComponenteNFSe, ServiceVersionWithAPointFromTheListOrTheDefault) {
  const char antes = rtl::FormatSettings().DecimalSeparator;
  rtl::ScopeExit restaurar([&]() noexcept { rtl::FormatSettings().DecimalSeparator = antes; });
  rtl::FormatSettings().DecimalSeparator = ',';

  // The built-in list holds no address for the NFS-e services: the default version.
  EXPECT_EQ(nfse.LerVersaoDeParams(LayNfseRecepcaoLote), "1.00");
  EXPECT_EQ(nfse.LerVersaoDeParams(LayNfseConsultaURL), "1.00");

  // A service-list file that lists the service: its version, for the state and environment set.
  TOrvoNFSe outro;
  WriteFileBytes(dir / "lista.ini",
                 "[NFSe_PR_H]\nNfseConsultaLote_0.50=https://h/consulta\n"
                 "[NFSe_PR_P]\nNfseConsultaLote_0.20=https://p/consulta\n");
  outro.Configuracoes().Arquivos().SetIniServicos((dir / "lista.ini").string());
  outro.Configuracoes().Arquivos().SetPathSchemas(dir.path().string());
  // The core also looks for the service's schema file; this folder has none of it.
  WriteFileBytes(dir / "Outro_v1.00.xsd", "<xs:schema/>");
  outro.Configuracoes().WebServices().SetUF("PR");
  outro.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taHomologacao;
  EXPECT_EQ(outro.LerVersaoDeParams(LayNfseConsultaLote), "0.50");
  // The listed service of the other environment is not this one's.
  outro.Configuracoes().WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  EXPECT_EQ(outro.LerVersaoDeParams(LayNfseConsultaLote), "0.20");
  // A service the file does not list: the default.
  EXPECT_EQ(outro.LerVersaoDeParams(LayNfseGerar), "1.00");
}

TEST_F(ComponenteNFSe, ModelSchemasAndSchemaFiles) {
  EXPECT_EQ(nfse.GetNomeModeloDFe(), "NFSe");
  EXPECT_EQ(nfse.GetNameSpaceURI(), "");
  EXPECT_EQ(nfse.SchemaDoServico("NfseRecepcaoLoteSincrono"), "NFSe");
  EXPECT_EQ(nfse.SchemaDoServico("NfseCancelaNfse"), "CancNFSe");
  EXPECT_EQ(nfse.SchemaDoServico("NfseConsultaSitLoteRps"), "ConsNFSe");
  EXPECT_EQ(nfse.SchemaDoServico("NfseDesconhecido"), "");
  EXPECT_EQ(nfse.SchemaDoServico(""), "");

  TempDir schemas;
  WriteFileBytes(schemas / "NFSe_v1.00.xsd", "<xs:schema/>");
  WriteFileBytes(schemas / "ConsNFSe_v1.00.xsd", "<xs:schema/>");
  conf().Arquivos().SetPathSchemas(schemas.path().string());
  const std::string pasta = conf().Arquivos().PathSchemas();
  EXPECT_EQ(nfse.GerarNomeArqSchema(LayNfseRecepcaoLote, 1.0), pasta + "NFSe_v1.00.xsd");
  EXPECT_EQ(nfse.GerarNomeArqSchema(LayNfseGerar, 1.0), pasta + "NFSe_v1.00.xsd");
  // No file at the version asked: the highest one below it.
  EXPECT_EQ(nfse.GerarNomeArqSchema(LayNfseConsultaLote, 2.0), pasta + "ConsNFSe_v1.00.xsd");
  // No file of the schema at all, and an operation without a schema.
  EXPECT_EQ(nfse.GerarNomeArqSchema(LayNfseCancelaNfse, 1.0), "");
  EXPECT_EQ(nfse.GerarNomeArqSchema(LayNfseConsultaURL, 1.0), "");
}

TEST(ComponenteNFSeCodigos, SchemaOfADocumentAndStatusCodeClasses) {
  EXPECT_EQ(TOrvoNFSe::IdentificaSchema("<Canc><infCanc Id=\"1\"><x/></infCanc></Canc>"), schCancNFSe);
  EXPECT_EQ(TOrvoNFSe::IdentificaSchema("<Nfse><infNFSe/><infCanc/></Nfse>"), schNFSe);
  EXPECT_EQ(TOrvoNFSe::IdentificaSchema("<Rps><InfRps/></Rps>"), schNFSe);
  EXPECT_EQ(TOrvoNFSe::IdentificaSchema(""), schNFSe);

  struct {
    int codigo;
    bool confirmada, processado;
  } const casos[] = {{100, true, true},  {110, false, true},  {150, true, true},
                     {301, false, true}, {302, false, true}, {999, false, false}};
  for (const auto& c : casos) {
    EXPECT_EQ(TOrvoNFSe::cStatConfirmada(c.codigo), c.confirmada) << c.codigo;
    EXPECT_EQ(TOrvoNFSe::cStatProcessado(c.codigo), c.processado) << c.codigo;
  }
}

TEST(ComponenteNFSeStatus, OnlyAChangeIsTold) {
  TOrvoNFSe nfse;
  std::vector<TStatusOrvoNFSe> avisos;
  nfse.OnStatusChange = [&](dfe::TOrvoDFe& Sender) {
    EXPECT_EQ(&Sender, &nfse);
    avisos.push_back(nfse.Status());
  };
  EXPECT_EQ(nfse.Status(), stNFSeIdle);
  nfse.SetStatus(stNFSeIdle);
  nfse.SetStatus(stNFSeRecepcao);
  nfse.SetStatus(stNFSeRecepcao);
  nfse.SetStatus(stNFSeIdle);
  EXPECT_EQ(avisos, (std::vector<TStatusOrvoNFSe>{stNFSeRecepcao, stNFSeIdle}));
}

TEST_F(ComponenteNFSe, NoteIdentifierShortAndLong) {
  TNFSe nota;
  nota.Numero = "77";
  nota.IdentificacaoRps.Numero = "12";
  nota.IdentificacaoRps.Serie = "B";
  nota.DataEmissao = rtl::EncodeDate(2023, 11, 2);
  nota.PrestadorServico.IdentificacaoPrestador.Cnpj = "00.112.233/0001-44";
  nota.Prestador.Cnpj = "99999999000199";

  EXPECT_EQ(nfse.GetNumID(&nota), "77B");
  nota.Numero.clear();
  EXPECT_EQ(nfse.GetNumID(&nota), "12B");  // no NFS-e number yet: the RPS number

  conf().Arquivos().NomeLongoNFSe = true;
  nota.Numero = "987";
  EXPECT_EQ(nfse.GetNumID(&nota), "4123110011223300014456000000000000987");
  nota.Numero.clear();
  EXPECT_EQ(nfse.GetNumID(&nota), "4123110011223300014456000000000000012");
  // A number with letters names the file as written: "98A7" and "98B7" never share one.
  nota.Numero = "98A7";
  EXPECT_EQ(nfse.GetNumID(&nota), "98A7B");
  nota.Numero = "98B7";
  EXPECT_EQ(nfse.GetNumID(&nota), "98B7B");
  // Without the provider's CNPJ on the NFS-e side, the RPS's.
  nota.Numero = "5";
  nota.PrestadorServico.IdentificacaoPrestador.Cnpj.clear();
  EXPECT_EQ(nfse.GetNumID(&nota), "4123119999999900019956000000000000005");

  EXPECT_EQ(ExceptionMessage([&] { nfse.GetNumID(nullptr); }), "Não foi informado o objeto TNFSe para gerar a chave!");
  EXPECT_THROW(nfse.GetNumID(nullptr), EOrvoNFSeException);
}

// The names an RPS's and a note's files take: the issuer (the note's, else the configured one),
// the configured municipality and the document's number (the RPS's series after the RPS number,
// never after the note's), so two municipalities' or series' documents of one number never share
// one; an earlier version's names (number and RPS series written together) are known.
TEST_F(ComponenteNFSe, TheNamesOfAnRpssAndANotesFiles) {
  WriteFileBytes(dir / "Cidades.ini",
                 "[4304606]\nProvedor=Ginfes\nNome=Canoas\nUF=RS\n[4308607]\nProvedor=Ginfes\nNome=Garibaldi\nUF=RS\n");
  conf().Geral().Emitente.CNPJ = "11.222.333/0001-81";
  conf().Geral().SetCodigoMunicipio(4304606);
  TNFSe nota;
  nota.IdentificacaoRps.Numero = "41";
  nota.IdentificacaoRps.Serie = "1";
  EXPECT_EQ(nfse.NomeArquivoRps(&nota), "11222333000181-4304606-41-1");
  EXPECT_EQ(nfse.NomeAnteriorDoRps(&nota), "411");
  nota.Numero = "41";
  EXPECT_EQ(nfse.NomeArquivoRps(&nota), "11222333000181-4304606-41-1");
  EXPECT_EQ(nfse.NomeArquivoNota(&nota), "11222333000181-4304606-41");
  EXPECT_EQ(nfse.NomeAnteriorDaNota(&nota), "411");
  nota.PrestadorServico.IdentificacaoPrestador.Cnpj = "00.112.233/0001-44";
  EXPECT_EQ(nfse.NomeArquivoNota(&nota), "00112233000144-4304606-41");
  conf().Geral().SetCodigoMunicipio(4308607);
  EXPECT_EQ(nfse.NomeArquivoNota(&nota), "00112233000144-4308607-41");
  nota.IdentificacaoRps.Serie.clear();
  EXPECT_EQ(nfse.NomeArquivoRps(&nota), "11222333000181-4308607-41");
  nota.Numero = "../x";
  EXPECT_EQ(nfse.NomeArquivoNota(&nota), "00112233000144-4308607-x");
  nota.Numero.clear();
  EXPECT_EQ(nfse.NomeArquivoNota(&nota), "");
  EXPECT_EQ(ExceptionMessage([&] { nfse.NomeArquivoRps(nullptr); }), "Não foi informado o objeto TNFSe para gerar a chave!");
}

// The SHA-512 of the bytes as the openssl tool computes it, in lower-case hexadecimal.
std::string Sha512PeloOpenSSL(const TempDir& dir, const std::string& bytes) {
  WriteFileBytes(dir / "dados", bytes);
  const std::string saida = orvo::testing::CommandOutput("openssl dgst -sha512 -r " + (dir / "dados").string());
  return saida.substr(0, saida.find(' '));
}

TEST_F(ComponenteNFSe, IntegrityHashOfTheVisibleCharactersAndTheKey) {
  conf().Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  conf().Geral().Emitente.WebChaveAcesso = "k";
  const std::string esperado = Sha512PeloOpenSSL(dir, "<a><b></b></a>k");
  ASSERT_EQ(esperado.size(), 128u);
  EXPECT_EQ(nfse.GerarIntegridade("<a>\r\n  <b>\xC3\xA9</b>\r\n</a>"), esperado);
  // Other blanks, tabs and line breaks, and other accented letters, give the same hash.
  EXPECT_EQ(nfse.GerarIntegridade("<a>\n\t<b> \xC3\xA7\xC3\xA3 </b>\n</a>\n"), esperado);
  EXPECT_NE(nfse.GerarIntegridade("<a><b>x</b></a>"), esperado);

  // A key with letters outside ASCII is hashed in Windows-1252.
  conf().Geral().Emitente.WebChaveAcesso = "chave-\xC3\xA7\xC3\x83";
  EXPECT_EQ(nfse.GerarIntegridade("<a><b></b></a>"), Sha512PeloOpenSSL(dir, "<a><b></b></a>chave-\xE7\xC3"));
}

TEST_F(ComponenteNFSe, TheAccessKeyNeverReachesTheLogOrAnErrorMessage) {
  std::string log;
  nfse.OnGerarLog = [&](const std::string& linha, bool&) { log += linha + "\n"; };
  conf().Geral().Emitente.WebChaveAcesso = "segredo-da-prefeitura";
  // No crypto library configured: the hash fails, and says nothing of the key.
  const std::string erro = ExceptionMessage([&] { nfse.GerarIntegridade("<a/>"); });
  EXPECT_NE(erro, "");
  EXPECT_EQ(erro.find("segredo"), std::string::npos) << erro;
  conf().Geral().SetSSLCryptLib(dfe::cryOpenSSL);
  EXPECT_EQ(nfse.GerarIntegridade("<a/>").size(), 128u);
  EXPECT_EQ(log.find("segredo"), std::string::npos) << log;
}

}  // namespace
}  // namespace orvo::nfse_legacy
