// The older NFS-e settings: a new configuration's values, the built-in address list as the
// program embeds it, the folder rules on a real disk, the three copy operations and what they
// leave alone, the credential parameters, the municipality load hook, and credentials kept out
// of a saved INI.
#include "nfse_legacy/config/pnfs_configuracoes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "dfe/dfe.h"
#include "dfe/exceptions.h"
#include "foundation/util_filesio.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/ini_files.h"
#include "resources/resources.h"
#include "tests/support/test_support.h"

namespace orvo::nfse_legacy {
namespace {

namespace fs = std::filesystem;
using orvo::testing::ReadFileBytes;
using orvo::testing::TempDir;

TEST(PnfsConfiguracoes, NewConfigurationStartsEmpty) {
  TConfiguracoesNFSe conf;
  TGeralConfNFSe& g = conf.Geral();
  EXPECT_EQ(g.Provedor(), proNenhum);
  EXPECT_EQ(g.CodigoMunicipio(), 0);
  EXPECT_EQ(g.PathIniCidades, "");
  EXPECT_EQ(g.PathIniProvedor, "");
  EXPECT_EQ(g.xProvedor(), "");
  EXPECT_FALSE(g.ConfigSchemas.Validar);
  EXPECT_EQ(conf.WebServices().ResourceName, "OrvoNFSeServicos");
  // The sections are the component's own, made by its factories.
  EXPECT_NE(dynamic_cast<TGeralConfNFSe*>(&static_cast<dfe::TConfiguracoes&>(conf).Geral()), nullptr);
  EXPECT_NE(dynamic_cast<TArquivosConfNFSe*>(&static_cast<dfe::TConfiguracoes&>(conf).Arquivos()), nullptr);

  TConfigEnvelope& e = g.ConfigEnvelope;
  const std::vector<const TParamEnvelope*> envelopes = {
      &e.Recepcionar, &e.Teste,       &e.ConsSit,    &e.ConsLote,     &e.ConsNFSeRps, &e.ConsNFSe,  &e.Cancelar,
      &e.Gerar,       &e.RecSincrono, &e.Substituir, &e.AbrirSessao, &e.FecharSessao, &e.ConsURL};
  EXPECT_EQ(std::set<const TParamEnvelope*>(envelopes.begin(), envelopes.end()).size(), 13u);
  for (const TParamEnvelope* p : envelopes) {
    EXPECT_EQ(p->Envelope, "");
    EXPECT_FALSE(p->CabecalhoStr);
    EXPECT_EQ(p->TagGrupo, "");
  }
}

TEST(PnfsConfiguracoes, BuiltInAddressListRedirectsEveryStateToAnEmptyList) {
  ASSERT_TRUE(resources::FindResource("ORVONFSESERVICOS.ini").has_value());
  TConfiguracoesNFSe conf;
  rtl::TMemIniFile lista;
  lista.SetText(conf.WebServices().LerParamsDoRecurso());

  const char* ufs[] = {"AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA",
                       "PB", "PE", "PI", "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"};
  rtl::TStringList secoes;
  lista.ReadSections(secoes);
  EXPECT_EQ(secoes.Count(), 2 * 27 + 2);
  for (const char* uf : ufs) {
    for (const char* amb : {"P", "H"}) {
      const std::string secao = std::string("NFSe_") + uf + "_" + amb;
      std::vector<std::string> linhas;
      lista.FindSectionKeys(secao).ForEachKey([&](std::string_view nome, std::string_view valor) {
        linhas.push_back(std::string(nome) + "=" + std::string(valor));
      });
      EXPECT_EQ(linhas, std::vector<std::string>{std::string("Usar=NFSe_SVAN_") + amb}) << secao;
    }
  }
  const std::vector<std::string> chaves = {"NFSeRecepcao_1.00", "NFSeConsSit_1.00",     "NFSeConsLote_1.00",
                                           "NFSeConsNFSeRps_1.00", "NFSeConsNFSe_1.00", "NFSeCancNFSe_1.00",
                                           "NFSeGerar_1.00",    "NFSeRecSinc_1.00",     "NFSeSubNFSe_1.00"};
  for (const char* secao : {"NFSe_SVAN_P", "NFSe_SVAN_H"}) {
    std::vector<std::string> nomes;
    lista.FindSectionKeys(secao).ForEachKey([&](std::string_view nome, std::string_view valor) {
      nomes.emplace_back(nome);
      EXPECT_EQ(valor, "") << secao << " " << nome;
    });
    EXPECT_EQ(nomes, chaves) << secao;
  }

  // The core's look-up follows the redirect and finds no address for any state.
  TempDir dir;
  dfe::TOrvoDFe componente;
  componente.Configuracoes().WebServices().ResourceName = "OrvoNFSeServicos";
  componente.Configuracoes().Arquivos().SetIniServicos((dir / "nenhum.ini").string());
  for (const char* uf : ufs) {
    for (auto amb : {dfe::TOrvoTipoAmbiente::taProducao, dfe::TOrvoTipoAmbiente::taHomologacao}) {
      double versao = 1.0;
      std::string url;
      const std::string sufixo = amb == dfe::TOrvoTipoAmbiente::taProducao ? "P" : "H";
      EXPECT_EQ(orvo::testing::ExceptionMessage(
                    [&] { componente.LerServicoDeParams("NFSe", uf, amb, "NFSeRecepcao", versao, url); }),
                "URL para o serviço \"NFSeRecepcao\" não encontrada na sessão \"NFSe_SVAN_" + sufixo +
                    "\" no arquivo \"OrvoNFSeServicos\"")
          << uf;
      EXPECT_EQ(url, "");
    }
  }
}

TEST(PnfsConfiguracoes, FoldersOfTheFourKindsOfFile) {
  struct Getter {
    const char* nome;
    std::string TArquivosConfNFSe::*propria;
    std::string (TArquivosConfNFSe::*pasta)(rtl::TDateTime, const std::string&, const std::string&);
    const char* literal;
  };
  const Getter getters[] = {
      {"RPS", &TArquivosConfNFSe::PathRPS, &TArquivosConfNFSe::GetPathRPS, "Recibos"},
      {"NFSe", &TArquivosConfNFSe::PathNFSe, &TArquivosConfNFSe::GetPathNFSe, "Notas"},
      {"Can", &TArquivosConfNFSe::PathCan, &TArquivosConfNFSe::GetPathCan, "Can"},
  };
  for (const Getter& g : getters) {
    SCOPED_TRACE(g.nome);
    TempDir dir;
    const std::string geral = (dir / "geral").string();
    {
      // Own folder empty: the sub-folder below the general folder, made on disk.
      TConfiguracoesNFSe conf;
      TArquivosConfNFSe& a = conf.Arquivos();
      a.PathGer = geral;
      const std::string esperado = (fs::path(geral) / g.literal).string();
      EXPECT_EQ((a.*g.pasta)(0, "", ""), esperado);
      EXPECT_TRUE(fs::is_directory(esperado));
      // With the literal on, below the general folder's own literal, still once.
      a.AdicionarLiteral = true;
      const std::string com_literal = (fs::path(geral) / "NFSe" / g.literal).string();
      EXPECT_EQ((a.*g.pasta)(0, "", ""), com_literal);
      EXPECT_TRUE(fs::is_directory(com_literal));
    }
    {
      // Own folder set, literal off: the base rule's result for it, nothing added.
      TConfiguracoesNFSe conf;
      TArquivosConfNFSe& a = conf.Arquivos();
      a.PathGer = geral;
      const std::string propria = (dir / "propria").string();
      a.*g.propria = propria;
      const std::string obtido = (a.*g.pasta)(0, "", "");
      EXPECT_EQ(obtido, a.dfe::TArquivosConf::GetPath(propria, "", "", "", 0, ""));
      EXPECT_EQ(foundation::PastaSemBarra(obtido), propria);
      EXPECT_TRUE(fs::is_directory(propria));
      // Literal on, the folder already ending in it: not doubled.
      const std::string termina = (dir / "propria" / g.literal).string();
      a.*g.propria = termina;
      a.AdicionarLiteral = true;
      EXPECT_EQ(foundation::PastaSemBarra((a.*g.pasta)(0, "", "")), termina);
      // Literal on, a folder without it: added.
      a.*g.propria = propria;
      EXPECT_EQ(foundation::PastaSemBarra((a.*g.pasta)(0, "", "")), (fs::path(propria) / g.literal).string());
    }
  }
  // The general folder itself, with and without its literal.
  TempDir dir;
  TConfiguracoesNFSe conf;
  conf.Arquivos().PathGer = (dir / "ger").string();
  EXPECT_EQ(foundation::PastaSemBarra(conf.Arquivos().GetPathGer()), (dir / "ger").string());
  conf.Arquivos().AdicionarLiteral = true;
  EXPECT_EQ(foundation::PastaSemBarra(conf.Arquivos().GetPathGer()), (dir / "ger" / "NFSe").string());
  EXPECT_TRUE(fs::is_directory(dir / "ger" / "NFSe"));
}

void ConfiguracoesPreencherEmitente(TEmitenteConfNFSe& e, const std::string& s) {
  e.CNPJ = s + "cnpj";
  e.InscMun = s + "im";
  e.RazSocial = s + "razao";
  e.WebUser = s + "user";
  e.WebSenha = s + "senha";
  e.WebFraseSecr = s + "frase";
  e.WebChaveAcesso = s + "chave";
  TDadosEmitente& d = e.DadosEmitente;
  d.NomeFantasia = s + "fantasia";
  d.InscricaoEstadual = s + "ie";
  d.Endereco = s + "end";
  d.Numero = s + "num";
  d.CEP = s + "cep";
  d.Bairro = s + "bairro";
  d.Complemento = s + "compl";
  d.Municipio = s + "mun";
  d.UF = s + "uf";
  d.CodigoMunicipio = s + "cmun";
  d.Telefone = s + "fone";
  d.Email = s + "email";
}

// Every text of the issuer, named, so a mismatch says which.
std::vector<std::pair<const char*, std::string>> ConfiguracoesTextosDoEmitente(const TEmitenteConfNFSe& e) {
  const TDadosEmitente& d = e.DadosEmitente;
  return {{"CNPJ", e.CNPJ},
          {"InscMun", e.InscMun},
          {"RazSocial", e.RazSocial},
          {"WebUser", e.WebUser},
          {"WebSenha", e.WebSenha},
          {"WebFraseSecr", e.WebFraseSecr},
          {"WebChaveAcesso", e.WebChaveAcesso},
          {"NomeFantasia", d.NomeFantasia},
          {"InscricaoEstadual", d.InscricaoEstadual},
          {"Endereco", d.Endereco},
          {"Numero", d.Numero},
          {"CEP", d.CEP},
          {"Bairro", d.Bairro},
          {"Complemento", d.Complemento},
          {"Municipio", d.Municipio},
          {"UF", d.UF},
          {"CodigoMunicipio", d.CodigoMunicipio},
          {"Telefone", d.Telefone},
          {"Email", d.Email}};
}

// A general section whose load only counts (the municipality files are not read here).
class ConfiguracoesGeralQueContaCargas : public TGeralConfNFSe {
 public:
  using TGeralConfNFSe::TGeralConfNFSe;
  void SetConfigMunicipio() override { ++cargas; }
  int cargas = 0;
};

TEST(PnfsConfiguracoes, CopiesTakeOnlyWhatEachSectionCopies) {
  TConfiguracoesNFSe origem, destino;
  TGeralConfNFSe& og = origem.Geral();
  og.Salvar = false;
  og.SenhaWeb = "senha-da-origem";
  og.PathIniCidades = "/origem/cidades";
  og.PathIniProvedor = "/origem/provedores";
  og.ConfigEnvelope.Recepcionar.Envelope = "<origem/>";
  og.ConfigURL.ProRecepcaoLoteRPS = "https://origem";
  ConfiguracoesPreencherEmitente(og.Emitente, "o-");
  og.Emitente.DadosSenhaParams().Add()->Param = "origem";
  origem.WebServices().Ambiente = dfe::TOrvoTipoAmbiente::taProducao;
  origem.Certificados().SetNumeroSerie("ABC123");
  origem.Arquivos().PathRPS = "/origem/rps";
  origem.Arquivos().NomeLongoNFSe = true;
  origem.RespTec().IdCSRT = 7;

  // The code is stored on the target before the copy through a section that does not load.
  ConfiguracoesGeralQueContaCargas geral_destino(&destino);
  geral_destino.SetCodigoMunicipio(3106200);
  geral_destino.PathIniProvedor = "/destino/provedores";
  geral_destino.ConfigEnvelope.Recepcionar.Envelope = "<destino/>";
  geral_destino.Assign(og);
  EXPECT_EQ(geral_destino.CodigoMunicipio(), 3106200);
  EXPECT_EQ(geral_destino.PathIniProvedor, "/destino/provedores");
  EXPECT_EQ(geral_destino.ConfigEnvelope.Recepcionar.Envelope, "<destino/>");
  EXPECT_EQ(geral_destino.ConfigURL.ProRecepcaoLoteRPS, "");
  EXPECT_EQ(geral_destino.SenhaWeb, "");
  EXPECT_FALSE(geral_destino.Salvar);  // the base values are copied
  EXPECT_EQ(geral_destino.Emitente.CNPJ, "o-cnpj");

  destino.Geral().PathIniCidades = "/destino/cidades";
  destino.Geral().ConfigEnvelope.Cancelar.Envelope = "<cancelar-destino/>";
  destino.RespTec().IdCSRT = 3;
  destino.Assign(origem);
  EXPECT_EQ(destino.Geral().PathIniCidades, "/destino/cidades");
  EXPECT_EQ(destino.Geral().ConfigEnvelope.Cancelar.Envelope, "<cancelar-destino/>");
  EXPECT_EQ(destino.Geral().ConfigEnvelope.Recepcionar.Envelope, "");
  EXPECT_FALSE(destino.Geral().Salvar);
  EXPECT_EQ(destino.Geral().Emitente.RazSocial, "o-razao");
  EXPECT_EQ(destino.WebServices().Ambiente, dfe::TOrvoTipoAmbiente::taProducao);
  EXPECT_EQ(destino.Certificados().NumeroSerie(), "ABC123");
  EXPECT_EQ(destino.Arquivos().PathRPS, "/origem/rps");
  EXPECT_TRUE(destino.Arquivos().NomeLongoNFSe);
  EXPECT_EQ(destino.RespTec().IdCSRT, 3);  // the technical contact is not copied
  EXPECT_EQ(destino.Geral().Emitente.DadosSenhaParams().Count(), 0);

  // The issuer: seven texts and twelve issuer-data texts, not the credential parameters.
  TEmitenteConfNFSe de, para;
  ConfiguracoesPreencherEmitente(de, "de-");
  de.DadosSenhaParams().Add()->Param = "da-origem";
  ConfiguracoesPreencherEmitente(para, "para-");
  para.DadosSenhaParams().Add()->Param = "p1";
  para.DadosSenhaParams().Add()->Param = "p2";
  para.Assign(de);
  const auto esperado = ConfiguracoesTextosDoEmitente(de);
  const auto obtido = ConfiguracoesTextosDoEmitente(para);
  ASSERT_EQ(obtido.size(), 19u);
  for (size_t i = 0; i < esperado.size(); ++i) EXPECT_EQ(obtido[i].second, esperado[i].second) << obtido[i].first;
  ASSERT_EQ(para.DadosSenhaParams().Count(), 2);
  EXPECT_EQ(para.DadosSenhaParams().GetItem(0)->Param, "p1");
  EXPECT_EQ(para.DadosSenhaParams().GetItem(1)->Param, "p2");
}

TEST(PnfsConfiguracoes, AddressRecordCopiesEachAddressUnderItsOwnName) {
  TConfigURL de;
  const std::vector<std::pair<const char*, std::string TConfigURL::*>> campos = {
      {"HomRecepcaoLoteRPS", &TConfigURL::HomRecepcaoLoteRPS},
      {"HomConsultaLoteRPS", &TConfigURL::HomConsultaLoteRPS},
      {"HomConsultaNFSeRPS", &TConfigURL::HomConsultaNFSeRPS},
      {"HomConsultaSitLoteRPS", &TConfigURL::HomConsultaSitLoteRPS},
      {"HomConsultaSeqRPS", &TConfigURL::HomConsultaSeqRPS},
      {"HomConsultaNFSe", &TConfigURL::HomConsultaNFSe},
      {"HomCancelaNFSe", &TConfigURL::HomCancelaNFSe},
      {"HomGerarNFSe", &TConfigURL::HomGerarNFSe},
      {"HomRecepcaoSincrono", &TConfigURL::HomRecepcaoSincrono},
      {"HomSubstituiNFSe", &TConfigURL::HomSubstituiNFSe},
      {"HomAbrirSessao", &TConfigURL::HomAbrirSessao},
      {"HomFecharSessao", &TConfigURL::HomFecharSessao},
      {"HomConsultaURL", &TConfigURL::HomConsultaURL},
      {"ProRecepcaoLoteRPS", &TConfigURL::ProRecepcaoLoteRPS},
      {"ProConsultaLoteRPS", &TConfigURL::ProConsultaLoteRPS},
      {"ProConsultaSeqRPS", &TConfigURL::ProConsultaSeqRPS},
      {"ProConsultaNFSeRPS", &TConfigURL::ProConsultaNFSeRPS},
      {"ProConsultaSitLoteRPS", &TConfigURL::ProConsultaSitLoteRPS},
      {"ProConsultaNFSe", &TConfigURL::ProConsultaNFSe},
      {"ProCancelaNFSe", &TConfigURL::ProCancelaNFSe},
      {"ProGerarNFSe", &TConfigURL::ProGerarNFSe},
      {"ProRecepcaoSincrono", &TConfigURL::ProRecepcaoSincrono},
      {"ProSubstituiNFSe", &TConfigURL::ProSubstituiNFSe},
      {"ProAbrirSessao", &TConfigURL::ProAbrirSessao},
      {"ProFecharSessao", &TConfigURL::ProFecharSessao},
      {"ProConsultaURL", &TConfigURL::ProConsultaURL},
  };
  for (auto& [nome, campo] : campos) de.*campo = std::string("https://") + nome;
  TConfigURL para;
  para = de;
  for (auto& [nome, campo] : campos) EXPECT_EQ(para.*campo, std::string("https://") + nome) << nome;
}

TEST(PnfsConfiguracoes, CredentialParameters) {
  TDadosSenhaParamsCollection lista;
  auto* a = lista.Add();
  a->Param = "Usuario";
  a->Conteudo = "joao";
  lista.Add()->Param = "Token";
  EXPECT_EQ(lista.Count(), 2);
  EXPECT_THROW(lista.Items(2), rtl::EListError);
  EXPECT_THROW(lista.GetItem(-1), rtl::EListError);
  TDadosSenhaParamsCollectionItem novo;
  novo.Param = "Chave";
  novo.Conteudo = "123";
  EXPECT_THROW(lista.SetItem(2, novo), rtl::EListError);
  // SetItem copies the fields into the item held.
  TDadosSenhaParamsCollectionItem* antes = lista.GetItem(1);
  lista.SetItem(1, novo);
  EXPECT_EQ(lista.GetItem(1), antes);
  EXPECT_EQ(antes->Param, "Chave");
  EXPECT_EQ(antes->Conteudo, "123");
  novo.Conteudo = "mudou";
  EXPECT_EQ(antes->Conteudo, "123");

  // The writer copies into the issuer's own list: the given list stays the caller's.
  TEmitenteConfNFSe emitente;
  TDadosSenhaParamsCollection* propria = &emitente.DadosSenhaParams();
  emitente.SetDadosSenhaParams(lista);
  EXPECT_EQ(&emitente.DadosSenhaParams(), propria);
  ASSERT_EQ(emitente.DadosSenhaParams().Count(), 2);
  EXPECT_EQ(emitente.DadosSenhaParams().GetItem(0)->Conteudo, "joao");
  lista.GetItem(0)->Conteudo = "outro";
  lista.Clear();
  EXPECT_EQ(emitente.DadosSenhaParams().GetItem(0)->Conteudo, "joao");
}

TEST(PnfsConfiguracoes, OnlyANonZeroMunicipalityCodeLoads) {
  TConfiguracoesNFSe conf;
  ConfiguracoesGeralQueContaCargas geral(&conf);
  geral.SetCodigoMunicipio(0);
  EXPECT_EQ(geral.cargas, 0);
  EXPECT_EQ(geral.CodigoMunicipio(), 0);
  geral.SetCodigoMunicipio(3106200);
  EXPECT_EQ(geral.cargas, 1);
  EXPECT_EQ(geral.CodigoMunicipio(), 3106200);
  geral.SetCodigoMunicipio(0);
  EXPECT_EQ(geral.cargas, 1);
  EXPECT_EQ(geral.CodigoMunicipio(), 0);
}

TEST(PnfsConfiguracoes, SavedSettingsHoldNoCredential) {
  TempDir dir;
  const fs::path arquivo = dir / "monitor.ini";
  const std::string segredo = "SegredoDeTeste-9731";
  {
    TConfiguracoesNFSe conf;
    TGeralConfNFSe& g = conf.Geral();
    g.SenhaWeb = segredo + "-web";
    g.UserWeb = "usuario";
    g.Key = segredo + "-key";
    g.Auth = segredo + "-auth";
    g.Emitente.WebSenha = segredo + "-emitente";
    g.Emitente.WebFraseSecr = segredo + "-frase";
    g.Emitente.WebChaveAcesso = segredo + "-chave";
    auto* p = g.Emitente.DadosSenhaParams().Add();
    p->Param = "Senha";
    p->Conteudo = segredo + "-param";
    conf.Arquivos().PathGer = (dir / "ger").string();
    rtl::TMemIniFile ini(arquivo.string());
    conf.GravarIni(ini);
    ini.UpdateFile();
  }
  const std::string texto = ReadFileBytes(arquivo);
  ASSERT_NE(texto.find("[DFe]"), std::string::npos) << texto;  // the settings were written
  EXPECT_EQ(texto.find("SegredoDeTeste"), std::string::npos) << texto;

  // Reading it back leaves the credentials as the reader holds them: empty.
  TConfiguracoesNFSe lida;
  rtl::TMemIniFile ini(arquivo.string());
  lida.LerIni(ini);
  EXPECT_EQ(lida.Geral().SenhaWeb, "");
  EXPECT_EQ(lida.Geral().Emitente.WebSenha, "");
}

}  // namespace
}  // namespace orvo::nfse_legacy
