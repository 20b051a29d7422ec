// The NFS-e INI forms read into the older component: the regime table, the whole RPS form (list,
// identification with the clock's date and time, parties, service and values at four decimals,
// the net value), the conversion error, the form as a file or as an escaped text, and the consult
// form that names the issuer of a batch query.
#include "monitor/nfse/ini_nfse_anterior.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "nfse_legacy/componente/pnfs_componente.h"
#include "nfse_legacy/escrita/pnfs_nfse_w.h"
#include "nfse_legacy/model/pnfs_nfse.h"
#include "nfse_legacy/notas/pnfs_notas_fiscais.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/exceptions.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace pnfs = orvo::nfse_legacy;

// 01/03/2027 10:00:00.
const orvo::rtl::TDateTime kAgoraRpsAnterior = orvo::rtl::EncodeDateTime(2027, 3, 1, 10, 0, 0, 0);

class IniNFSeAnteriorTest : public ::testing::Test {
 protected:
  void SetUp() override { relogio_anterior = orvo::rtl::SetLocalClock([] { return kAgoraRpsAnterior; }); }
  void TearDown() override { orvo::rtl::SetLocalClock(relogio_anterior); }

  const pnfs::TNFSe& Ler(const std::string& formulario, const std::string& lote = "12") {
    LerIniNFSe(nfse, formulario, lote);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 1);
    return nfse.NotasFiscais().Items(0).NFSe();
  }
  const pnfs::TEmitenteConfNFSe& Emitente() { return nfse.Configuracoes().Geral().Emitente; }

  pnfs::TOrvoNFSe nfse;
  orvo::rtl::TLocalClock relogio_anterior;
};

TEST_F(IniNFSeAnteriorTest, TheRegimeComesFromRAndSAlone) {
  struct Caso {
    const char* ide;
    pnfs::TnfseRegimeEspecialTributacao regime;
    pnfs::TnfseSimNao simples;
  };
  for (const Caso& caso : std::vector<Caso>{
           {"", pnfs::retMicroempresarioEmpresaPP, pnfs::snSim},
           {"SimplesNacional=2\r\n", pnfs::retNenhum, pnfs::snNao},
           {"RegimeTributario=0\r\nSimplesNacional=1\r\n", pnfs::retMicroempresarioEmpresaPP, pnfs::snSim},
           {"RegimeTributario=1\r\n", pnfs::retMicroempresaMunicipal, pnfs::snSim},
           {"RegimeTributario=1\r\nSimplesNacional=2\r\n", pnfs::retMicroempresaMunicipal, pnfs::snNao},
           {"RegimeTributario=2\r\n", pnfs::retEstimativa, pnfs::snSim},
           {"RegimeTributario=3\r\n", pnfs::retNenhum, pnfs::snSim},
           {"RegimeTributario=4\r\n", pnfs::retEstimativa, pnfs::snSim},
           {"RegimeTributario=4\r\nSimplesNacional=0\r\n", pnfs::retEstimativa, pnfs::snNao},
           {"RegimeTributario=\r\n", pnfs::retMicroempresarioEmpresaPP, pnfs::snSim},
       }) {
    SCOPED_TRACE(caso.ide);
    const pnfs::TNFSe& n = Ler(std::string("[ide]\r\n") + caso.ide);
    EXPECT_EQ(n.RegimeEspecialTributacao, caso.regime);
    EXPECT_EQ(n.OptanteSimplesNacional, caso.simples);
  }
}

constexpr const char* kFormularioAnterior =
    "[ide]\r\nNumero=007\r\nSerie=A1\r\nIncentivadorCultural=2\r\nStatus=2\r\nOutrasInformacoes=Obs livre\r\n"
    "UsuarioWeb=loja\r\nSenhaWeb=s3nha\r\n"
    "[pre]\r\nCnpj=11222333000181\r\nIM=4321\r\nRazao=Loja Ltda\r\nFantasia=Loja\r\nEnder=Rua A\r\nNumero=10\r\n"
    "Compl=Sala 2\r\nBairro=Centro\r\nCodMun=3547304\r\nUF=SP\r\nCEP=13.465-000\r\nFone=(19) 3461-0000\r\n"
    "Email=nf@loja.com.br\r\n"
    "[tom]\r\nCnpjCpf=12345678909\r\nIE=ISENTO\r\nIM=99\r\nRazao=Cliente\r\nEnder=Rua B\r\nNumero=5\r\nCompl=Casa\r\n"
    "Bairro=Vila\r\nCodMun=3550308\r\nUF=SP\r\nCEP=01001-000\r\nFone=11 5555-0000\r\nEmail=c@x.com\r\n"
    "[ser]\r\nItemListaServico= 01.07 \r\nCodTribMun= 0107 \r\nCodigoCnae= 6209100 \r\n"
    "Discriminacao= Suporte tecnico \r\nCodMun=3547304\r\nBaseCalculo=10,123456\r\nValorServicos=100,00006\r\n"
    "ValorPis=0,00004\r\nAliquotaPis=0,65\r\n"
    "ValorIss=0,51\r\nValorIssRetido=0\r\nDescontoCondicionado=1,5\r\n";

TEST_F(IniNFSeAnteriorTest, TheFormFillsOneRpsOfATransactionBatch) {
  Ler("[ide]\r\nNumero=1\r\n");
  // The settings' city hall CNPJ, which the form has no key for.
  nfse.Configuracoes().Geral().CNPJPrefeitura = "01234567000195";
  const pnfs::TNFSe& n = Ler(kFormularioAnterior, "99");
  const pnfs::TNotasFiscais& notas = nfse.NotasFiscais();
  EXPECT_EQ(notas.NumeroLote, "99");
  EXPECT_TRUE(notas.Transacao);

  EXPECT_EQ(n.IdentificacaoRps.Numero, "7");
  EXPECT_EQ(n.IdentificacaoRps.Serie, "A1");
  EXPECT_EQ(n.IdentificacaoRps.Tipo, pnfs::trRPS);
  // Both dates are now, with the time.
  EXPECT_EQ(n.DataEmissao, kAgoraRpsAnterior);
  EXPECT_EQ(n.DataEmissaoRps, kAgoraRpsAnterior);
  EXPECT_EQ(n.IncentivadorCultural, pnfs::snNao);
  // No Producao in the form: the environment of the settings, homologation in a fresh component.
  EXPECT_EQ(n.Producao, pnfs::snNao);
  EXPECT_EQ(n.Status, pnfs::srCancelado);
  // Kept for every municipality, also the one whose multi-provider layout takes no free text.
  EXPECT_EQ(n.OutrasInformacoes, "Obs livre");

  // The issuer it names: TheIssuerOfEachFormIsTheOneItNames.
  EXPECT_EQ(n.PrestadorServico.NomeFantasia, "Loja");
  EXPECT_EQ(n.PrestadorServico.RazaoSocial, "Loja Ltda");
  EXPECT_EQ(n.Prestador.Cnpj, "11222333000181");
  EXPECT_EQ(n.Prestador.InscricaoMunicipal, "4321");
  // Also in the provider group, where some layouts' writers read it (GeisWeb).
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.Cnpj, "11222333000181");
  EXPECT_EQ(n.PrestadorServico.IdentificacaoPrestador.InscricaoMunicipal, "4321");
  EXPECT_EQ(n.Prestador.CNPJ_Prefeitura, "01234567000195");
  // São Paulo's, the state the form puts the provider in.
  EXPECT_EQ(n.Prestador.cUF, 35);
  // A nature of operation 1 for every provider but Thema, whose codes start at 50.
  EXPECT_EQ(n.NaturezaOperacao, pnfs::no1);
  const pnfs::TEndereco& pre = n.PrestadorServico.Endereco;
  EXPECT_EQ(pre.Endereco, "Rua A");
  EXPECT_EQ(pre.Numero, "10");
  EXPECT_EQ(pre.Complemento, "Sala 2");
  EXPECT_EQ(pre.Bairro, "Centro");
  EXPECT_EQ(pre.CodigoMunicipio, "3547304");
  EXPECT_EQ(pre.UF, "SP");
  EXPECT_EQ(pre.CEP, "13.465-000");
  EXPECT_EQ(pre.xPais, "BRASIL");
  EXPECT_EQ(pre.xMunicipio, "");
  EXPECT_EQ(n.PrestadorServico.Contato.Telefone, "(19) 3461-0000");
  EXPECT_EQ(n.PrestadorServico.Contato.Email, "nf@loja.com.br");

  EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.CpfCnpj, "12345678909");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.InscricaoEstadual, "ISENTO");
  EXPECT_EQ(n.Tomador.IdentificacaoTomador.InscricaoMunicipal, "99");
  const pnfs::TEndereco& tom = n.Tomador.Endereco;
  EXPECT_EQ(tom.Endereco, "Rua B");
  EXPECT_EQ(tom.Numero, "5");
  EXPECT_EQ(tom.Complemento, "Casa");
  EXPECT_EQ(tom.Bairro, "Vila");
  EXPECT_EQ(tom.CodigoMunicipio, "3550308");
  EXPECT_EQ(tom.CEP, "01001-000");
  EXPECT_EQ(tom.xPais, "BRASIL");
  EXPECT_EQ(n.Tomador.Contato.Telefone, "11 5555-0000");
  EXPECT_EQ(n.Tomador.Contato.Email, "c@x.com");

  const pnfs::TDadosServico& s = n.Servico;
  EXPECT_EQ(s.ItemListaServico, "01.07");
  EXPECT_EQ(s.CodigoTributacaoMunicipio, "0107");
  EXPECT_EQ(s.CodigoCnae, "6209100");
  EXPECT_EQ(s.Discriminacao, "Suporte tecnico");
  EXPECT_EQ(s.CodigoMunicipio, "3547304");
  EXPECT_EQ(s.MunicipioIncidencia, 3547304);
  ASSERT_EQ(s.ItemServico.Count(), 1);
  const pnfs::TItemServicoCollectionItem& item = *s.ItemServico.GetItem(0);
  EXPECT_EQ(item.Descricao, "Suporte tecnico");
  EXPECT_EQ(item.Quantidade, pnfs::Currency(1));
  // Money at four decimals, rounded.
  EXPECT_EQ(item.ValorUnitario.Escalado(), 101235);
  EXPECT_EQ(item.ValorTotal.Escalado(), 101235);
  EXPECT_EQ(item.BaseCalculo.Escalado(), 101235);
  EXPECT_EQ(item.ValorIss.Escalado(), 5100);
  EXPECT_EQ(item.Aliquota, 4);
  EXPECT_EQ(item.Tributavel, pnfs::snSim);
  // What the EL and IPM writers take from the item: codes, description and value of the service.
  EXPECT_EQ(item.Discriminacao, "Suporte tecnico");
  EXPECT_EQ(item.ItemListaServico, "01.07");
  EXPECT_EQ(item.CodLCServ, "01.07");
  EXPECT_EQ(item.CodServ, "0107");
  EXPECT_EQ(item.ValorServicos.Escalado(), 1000001);

  const pnfs::TValores& v = s.Valores;
  EXPECT_EQ(v.BaseCalculo.Escalado(), 101235);
  EXPECT_EQ(v.ValorServicos.Escalado(), 1000001);
  EXPECT_EQ(v.ValorPis.Escalado(), 0);
  EXPECT_EQ(v.AliquotaPis.Escalado(), 6500);
  EXPECT_EQ(v.ValorIss.Escalado(), 5100);
  EXPECT_EQ(v.Aliquota, 4);
  // Nothing withheld: still the taker as the responsible.
  EXPECT_EQ(v.IssRetido, pnfs::stNormal);
  EXPECT_EQ(v.ValorIssRetido, pnfs::Currency(0));
  EXPECT_EQ(s.ResponsavelRetencao, pnfs::ptTomador);
  // From the stored values: 100.0001 - 0 - 1.5 (in doubles 100.00002 - 1.5 would store 98.5000).
  EXPECT_EQ(v.ValorLiquidoNfse.Escalado(), 985001);
}

TEST_F(IniNFSeAnteriorTest, ThemasRpsTakesItsOwnNatureOfOperation) {
  nfse.Configuracoes().Geral().SetCodigoMunicipio(4311403);  // Lajeado/RS, Thema in the shipped list
  ASSERT_EQ(nfse.Configuracoes().Geral().Provedor(), pnfs::proThema);
  EXPECT_EQ(Ler("[ide]\r\nNumero=1\r\n").NaturezaOperacao, pnfs::no51);
}

// Infisc's note is the NFS-e the issuer numbers: the RPS number and series are the note's, its
// access key composed from the provider's state, CNPJ, model, series, number and code (the number);
// a state the form does not give leaves the key empty. Other layouts' notes get no number.
TEST_F(IniNFSeAnteriorTest, InfiscsNoteIsNumberedByTheRpsAndKeyedByItsIssuer) {
  nfse.Configuracoes().Geral().SetCodigoMunicipio(4304606);  // Canoas/RS, Infisc in the shipped list
  ASSERT_EQ(nfse.Configuracoes().Geral().Provedor(), pnfs::proInfisc);
  const struct {
    const char* formulario;
    const char* numero;
    const char* serie;
    const char* chave;
  } casos[] = {
      {"[ide]\r\nNumero=41\r\nSerie=1\r\n[pre]\r\nCnpj=11.222.333/0001-81\r\nUF=RS\r\n", "41", "1",
       "431122233300018155001000000041000000041"},
      {"[ide]\r\nNumero=7\r\nSerie=a1\r\n[pre]\r\nCnpj=11222333000181\r\nUF=sp\r\n", "7", "a1",
       "351122233300018155" "0A1000000007000000007"},
      {"[ide]\r\nNumero=41\r\nSerie=1\r\n[pre]\r\nCnpj=11222333000181\r\n", "41", "1", ""},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.formulario);
    const pnfs::TNFSe& n = Ler(c.formulario);
    EXPECT_EQ(n.Numero, c.numero);
    EXPECT_EQ(n.SeriePrestacao, c.serie);
    EXPECT_EQ(n.ChaveNFSe, c.chave);
  }
  nfse.Configuracoes().Geral().SetCodigoMunicipio(4311403);  // Thema
  const pnfs::TNFSe& outra = Ler("[ide]\r\nNumero=41\r\nSerie=1\r\n[pre]\r\nUF=RS\r\n");
  EXPECT_EQ(outra.Numero, "");
  EXPECT_EQ(outra.ChaveNFSe, "");
}

// Governa's RPS carries the check code the issuer gives it ([ide] CodigoVerificacao) and its
// collection type ([ide] TipoRecolhimento, one character), which its layout requires: an RPS
// without either, or with one longer than the layout takes, is refused naming the key and leaves
// no RPS behind. Other layouts' RPS carry no code before the city issues one, nor that type.
TEST_F(IniNFSeAnteriorTest, GovernasRpsCarriesTheIssuersCheckCodeAndCollectionType) {
  orvo::testing::TempDir pasta;
  orvo::testing::WriteFileBytes(pasta / "Cidades.ini", "[3514106]\nProvedor=Governa\nNome=Dois Corregos\nUF=SP\n");
  orvo::testing::WriteFileBytes(pasta / "Governa.ini", "[XML]\nVersaoXML=1.00\n");
  nfse.Configuracoes().Geral().PathIniCidades = pasta.path().string();
  nfse.Configuracoes().Geral().PathIniProvedor = pasta.path().string();
  nfse.Configuracoes().Geral().SetCodigoMunicipio(3514106);
  ASSERT_EQ(nfse.Configuracoes().Geral().Provedor(), pnfs::proGoverna);
  const pnfs::TNFSe& lido = Ler("[ide]\r\nNumero=5\r\nCodigoVerificacao= AB12-9 \r\nTipoRecolhimento= A \r\n");
  EXPECT_EQ(lido.CodigoVerificacao, "AB12-9");
  EXPECT_EQ(lido.TipoRecolhimento, "A");
  EXPECT_EQ(Ler("[ide]\r\nNumero=5\r\nCodigoVerificacao=ÁÉÍÓÚ12345\r\nTipoRecolhimento=Ê\r\n").CodigoVerificacao,
            "ÁÉÍÓÚ12345");
  const struct {
    const char* formulario;
    const char* mensagem;
  } recusados[] = {
      {"[ide]\r\nNumero=5\r\nTipoRecolhimento=1\r\n",
       "A chave CodigoVerificacao da seção [ide] é exigida pelo provedor Governa; o RPS não foi enviado"},
      {"[ide]\r\nNumero=5\r\nCodigoVerificacao=  \r\nTipoRecolhimento=1\r\n",
       "A chave CodigoVerificacao da seção [ide] é exigida pelo provedor Governa; o RPS não foi enviado"},
      {"[ide]\r\nNumero=5\r\nCodigoVerificacao=12345678901\r\nTipoRecolhimento=1\r\n",
       "[ide] CodigoVerificacao=\"12345678901\": tem mais de 10 caracteres"},
      {"[ide]\r\nNumero=5\r\nCodigoVerificacao=AB12\r\n",
       "A chave TipoRecolhimento da seção [ide] é exigida pelo provedor Governa; o RPS não foi enviado"},
      {"[ide]\r\nNumero=5\r\nCodigoVerificacao=AB12\r\nTipoRecolhimento=12\r\n",
       "[ide] TipoRecolhimento=\"12\": tem mais de 1 caracteres"},
  };
  for (const auto& c : recusados) {
    SCOPED_TRACE(c.formulario);
    Ler("[ide]\r\nNumero=1\r\nCodigoVerificacao=X1\r\nTipoRecolhimento=1\r\n");
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerIniNFSe(nfse, c.formulario, "1"); }), c.mensagem);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
  }
  nfse.Configuracoes().Geral().PathIniCidades.clear();
  nfse.Configuracoes().Geral().PathIniProvedor.clear();
  nfse.Configuracoes().Geral().SetCodigoMunicipio(4311403);  // Thema
  const pnfs::TNFSe& outro = Ler("[ide]\r\nNumero=5\r\nCodigoVerificacao=AB12\r\nTipoRecolhimento=1\r\n");
  EXPECT_EQ(outro.CodigoVerificacao, "");
  EXPECT_EQ(outro.TipoRecolhimento, "");
}

// e-Governe's note has one free text and no description of the service: the form's description
// goes in it, before the other information the form gives, never lost; other layouts keep the two
// apart.
TEST_F(IniNFSeAnteriorTest, EGovernesNoteCarriesTheServicesDescription) {
  const struct {
    const char* formulario;
    const char* texto;
  } casos[] = {
      {"[ser]\r\nDiscriminacao=Manutencao de rede\r\n", "Manutencao de rede"},
      {"[ide]\r\nOutrasInformacoes=Pedido 7\r\n[ser]\r\nDiscriminacao= Manutencao de rede \r\n",
       "Manutencao de rede - Pedido 7"},
      {"[ide]\r\nOutrasInformacoes=Suporte tecnico\r\n[ser]\r\nDiscriminacao=Suporte tecnico\r\n", "Suporte tecnico"},
      {"[ide]\r\nOutrasInformacoes=Pedido 7\r\n", "Pedido 7"},
      {"[ide]\r\nNumero=1\r\n", ""},
  };
  nfse.Configuracoes().Geral().SetCodigoMunicipio(3534401);  // Osasco/SP, e-Governe in the shipped list
  ASSERT_EQ(nfse.Configuracoes().Geral().Provedor(), pnfs::proEgoverneISS);
  for (const auto& c : casos) {
    SCOPED_TRACE(c.formulario);
    EXPECT_EQ(Ler(c.formulario).OutrasInformacoes, c.texto);
  }
  nfse.Configuracoes().Geral().SetCodigoMunicipio(4311403);  // Thema
  const pnfs::TNFSe& outro = Ler("[ide]\r\nOutrasInformacoes=Pedido 7\r\n[ser]\r\nDiscriminacao=Manutencao\r\n");
  EXPECT_EQ(outro.OutrasInformacoes, "Pedido 7");
  EXPECT_EQ(outro.Servico.Discriminacao, "Manutencao");
}

// Lencois's RPS is its PAS, numbered by the issuer in the note's number: the form's [ide] Numero
// fills it, and the PAS written carries it (never an empty number the city refuses); its
// description is the form's [ser] Discriminacao.
TEST_F(IniNFSeAnteriorTest, LencoisPasIsNumberedByTheFormsNumber) {
  orvo::testing::TempDir pasta;
  orvo::testing::WriteFileBytes(pasta / "Cidades.ini", "[3513900]\nProvedor=Lencois\nNome=Divinolandia\nUF=SP\n");
  orvo::testing::WriteFileBytes(pasta / "Lencois.ini", "[XML]\nVersaoXML=1.1\n");
  nfse.Configuracoes().Geral().PathIniCidades = pasta.path().string();
  nfse.Configuracoes().Geral().PathIniProvedor = pasta.path().string();
  nfse.Configuracoes().Geral().SetCodigoMunicipio(3513900);
  ASSERT_EQ(nfse.Configuracoes().Geral().Provedor(), pnfs::proLencois);
  const pnfs::TNFSe& n = Ler("[ide]\r\nNumero=31\r\nSerie=1\r\n[pre]\r\nIM=4455\r\n[ser]\r\nDiscriminacao=Suporte\r\n");
  EXPECT_EQ(n.Numero, "31");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "31");
  pnfs::TNFSeW escritor(&nfse.NotasFiscais().Items(0).NFSe());
  escritor.SetLayOutXML(pnfs::loLencois);
  escritor.GerarXml();
  const std::string xml = escritor.NFSeWClass().Gerador.ArquivoFormatoXML;
  EXPECT_NE(xml.find("<PASNF><Numero>31</Numero><Data>"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<Descricao>Suporte</Descricao>"), std::string::npos) << xml;
}

TEST_F(IniNFSeAnteriorTest, TheIssRateAndTheWithholdingFollowTheIssValues) {
  struct Caso {
    const char* ser;
    double aliquota;
    pnfs::TnfseSituacaoTributaria retencao;
    int64_t retido;
  };
  for (const Caso& caso : std::vector<Caso>{
           {"ValorIss=0\r\nAliquota=5\r\n", 0, pnfs::stNormal, 0},
           {"ValorIss=2\r\n", 4, pnfs::stNormal, 0},
           {"ValorIss=2\r\nAliquota=2,5\r\n", 2.5, pnfs::stNormal, 0},
           {"ValorIss=2\r\nAliquota=\r\n", 4, pnfs::stNormal, 0},
           {"ValorIss=2\r\nValorIssRetido=2\r\nValorServicos=50\r\n", 4, pnfs::stRetencao, 20000},
           // ISSRetido=1 withholds the note's ISS where no amount withheld is given; 2 or 0 none.
           {"ValorIss=2\r\nISSRetido=1\r\n", 4, pnfs::stRetencao, 20000},
           {"ValorIss=2\r\nISSRetido=1\r\nValorIssRetido=1,5\r\n", 4, pnfs::stRetencao, 15000},
           {"ValorIss=2\r\nISSRetido=2\r\n", 4, pnfs::stNormal, 0},
           {"ValorIss=2\r\nISSRetido=0\r\n", 4, pnfs::stNormal, 0},
       }) {
    SCOPED_TRACE(caso.ser);
    const pnfs::TNFSe& n = Ler(std::string("[ser]\r\n") + caso.ser);
    EXPECT_EQ(n.Servico.Valores.Aliquota, caso.aliquota);
    EXPECT_EQ(n.Servico.ItemServico.GetItem(0)->Aliquota, caso.aliquota);
    EXPECT_EQ(n.Servico.Valores.IssRetido, caso.retencao);
    EXPECT_EQ(n.Servico.Valores.ValorIssRetido.Escalado(), caso.retido);
    EXPECT_EQ(n.Servico.ResponsavelRetencao, pnfs::ptTomador);
  }
  // The withheld ISS comes off the net value.
  EXPECT_EQ(Ler("[ser]\r\nValorServicos=50\r\nValorIssRetido=2\r\n").Servico.Valores.ValorLiquidoNfse,
            pnfs::Currency(48));
}

// The tax declaration of the RPS from the form's nature, withholding and place of the service:
// the exigibility, DSF's taxation and operation letters and São Paulo's taxation letter. Without a
// nature the service is taxed in the municipality, never exempt; a provider opting for the Simples
// Nacional is DSF's "taxable under the Simples Nacional".
TEST_F(IniNFSeAnteriorTest, TheTaxDeclarationFollowsTheFormsNatureAndPlace) {
  struct Caso {
    const char* formulario;
    pnfs::TnfseNaturezaOperacao natureza;
    pnfs::TnfseExigibilidadeISS exigibilidade;
    pnfs::TTributacao tributacao;
    pnfs::TOperacao operacao;
    pnfs::TnfseTTributacaoRPS tributacao_rps;
  };
  const std::string local = "[pre]\r\nCodMun=3552205\r\n[ser]\r\nCodMun=3552205\r\n";
  const std::string fora = "[pre]\r\nCodMun=3552205\r\n[ser]\r\nCodMun=3509502\r\n";
  for (const Caso& c : std::vector<Caso>{
           {"[ide]\r\nSimplesNacional=2\r\n", pnfs::no1, pnfs::exiExigivel, pnfs::ttTributavel,
            pnfs::toSemDeducao, pnfs::ttTribnoMun},
           {"[ide]\r\nSimplesNacional=1\r\nNaturezaOperacao=1\r\n", pnfs::no1, pnfs::exiExigivel,
            pnfs::ttTributavelSN, pnfs::toSemDeducao, pnfs::ttTribnoMun},
           {"[ide]\r\nSimplesNacional=2\r\nNaturezaOperacao=2\r\n", pnfs::no2, pnfs::exiExigivel,
            pnfs::ttNaoIncidencianoMunic, pnfs::toSemDeducao, pnfs::ttTribforaMun},
           {"[ide]\r\nNaturezaOperacao=3\r\n", pnfs::no3, pnfs::exiIsencao, pnfs::ttIsentaISS, pnfs::toImuneIsenta,
            pnfs::ttTribnoMunIsento},
           {"[ide]\r\nNaturezaOperacao=4\r\n", pnfs::no4, pnfs::exiImunidade, pnfs::ttImune, pnfs::toImuneIsenta,
            pnfs::ttTribnoMunImune},
           {"[ide]\r\nNaturezaOperacao=5\r\n", pnfs::no5, pnfs::exiSuspensaDecisaoJudicial,
            pnfs::ttExigibilidadeSusp, pnfs::toSemDeducao, pnfs::ttTribnoMunSuspensa},
           {"[ide]\r\nNaturezaOperacao=6\r\n", pnfs::no6, pnfs::exiSuspensaProcessoAdministrativo,
            pnfs::ttExigibilidadeSusp, pnfs::toSemDeducao, pnfs::ttTribnoMunSuspensa},
       }) {
    SCOPED_TRACE(c.formulario);
    for (const std::string& lugar : {local, fora}) {
      const pnfs::TNFSe& n = Ler(c.formulario + lugar);
      EXPECT_EQ(n.NaturezaOperacao, c.natureza);
      EXPECT_EQ(n.Servico.ExigibilidadeISS, c.exigibilidade);
      EXPECT_EQ(n.Servico.Tributacao, c.tributacao);
      EXPECT_EQ(n.Servico.Operacao, c.operacao);
      // São Paulo's exempt, immune and suspended letters tell a service rendered outside.
      const bool variante = lugar == fora && c.tributacao_rps != pnfs::ttTribnoMun && c.tributacao_rps != pnfs::ttTribforaMun;
      EXPECT_EQ(n.TipoTributacaoRPS, variante ? static_cast<pnfs::TnfseTTributacaoRPS>(c.tributacao_rps + 1)
                                              : c.tributacao_rps);
    }
  }
}

// A nature the city's layout has no code for is refused before anything is sent, never declared as
// another one; so is one that contradicts the place of the service where the layout tells the
// municipality of the tax by that place alone.
TEST_F(IniNFSeAnteriorTest, ANatureTheLayoutCannotDeclareIsRefused) {
  struct Caso {
    int32_t municipio;
    const char* formulario;
    const char* mensagem;  // empty: read
  };
  const char* sem_codigo = "o leiaute do provedor não tem código para essa natureza da operação";
  for (const Caso& c : std::vector<Caso>{
           {3552205, "[ide]\r\nNaturezaOperacao=5\r\n", ""},  // DSF: K
           {3552205, "[ide]\r\nNaturezaOperacao=6\r\n", sem_codigo},
           {3552205, "[ide]\r\nNaturezaOperacao=7\r\n", sem_codigo},
           {4101408, "[ide]\r\nNaturezaOperacao=2\r\n", ""},  // IPM: "N"
           {4101408, "[ide]\r\nNaturezaOperacao=3\r\n", sem_codigo},
           {3510609, "[ide]\r\nNaturezaOperacao=4\r\n", sem_codigo},  // Giap
           {3505302, "[ide]\r\nNaturezaOperacao=2\r\n[pre]\r\nCodMun=3505302\r\n[ser]\r\nCodMun=3518602\r\n", ""},
           {3505302, "[ide]\r\nNaturezaOperacao=2\r\n[pre]\r\nCodMun=3505302\r\n[ser]\r\nCodMun=3505302\r\n",
            "o leiaute do provedor diz o município do imposto pelo local do serviço, e [ser] CodMun é o do prestador"},
           {3505302, "[ide]\r\nNaturezaOperacao=1\r\n[pre]\r\nCodMun=3505302\r\n[ser]\r\nCodMun=3518602\r\n",
            "o leiaute do provedor diz o município do imposto pelo local do serviço, e [ser] CodMun é outro que o do "
            "prestador"},
           // Without a nature the place alone says it.
           {3505302, "[pre]\r\nCodMun=3505302\r\n[ser]\r\nCodMun=3518602\r\n", ""},
           {1721000, "[ide]\r\nNaturezaOperacao=6\r\n", ""},  // ABRASF 2.0x: exigibility 7
       }) {
    SCOPED_TRACE(c.formulario);
    nfse.Configuracoes().Geral().SetCodigoMunicipio(c.municipio);
    const std::string erro = orvo::testing::ExceptionMessage([&] { LerIniNFSe(nfse, c.formulario, "1"); });
    if (*c.mensagem == '\0') {
      EXPECT_EQ(erro, "");
    } else {
      const std::string natureza = std::regex_replace(c.formulario, std::regex("^\\[ide\\]\r\nNaturezaOperacao=([0-9]+)[^]*"), "$1");
      EXPECT_EQ(erro, "[ide] NaturezaOperacao=\"" + natureza + "\": " + c.mensagem);
      EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
    }
  }
}

// The form's service item reaches what the EL and IPM writers write for an item: the codes,
// description and value of the service, never empty codes and a value of 0 beside a 100,00 service.
TEST_F(IniNFSeAnteriorTest, TheFormsItemReachesTheItemFieldsOfTheOwnLayouts) {
  Ler("[ser]\r\nItemListaServico=01.07\r\nCodTribMun=0107\r\nDiscriminacao=Suporte tecnico\r\n"
      "ValorServicos=100,00\r\nBaseCalculo=100,00\r\nValorIss=2,00\r\nAliquota=2\r\n");
  pnfs::TNFSe& nota = nfse.NotasFiscais().Items(0).NFSe();
  const struct {
    pnfs::TLayOutXML layout;
    std::vector<std::string> esperados;
  } casos[] = {
      {pnfs::loEL,
       {"<CodigoServico116>01.07</CodigoServico116>", "<CodigoServicoMunicipal>0107</CodigoServicoMunicipal>",
        "<Descricao>Suporte tecnico</Descricao>", "<ValorServico>100.0000</ValorServico>"}},
      {pnfs::loIPM, {"<codigo_item_lista_servico>0107</codigo_item_lista_servico>",
                     "<valor_tributavel>100,00</valor_tributavel>"}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.layout);
    pnfs::TNFSeW escritor(&nota);
    escritor.SetLayOutXML(c.layout);
    escritor.GerarXml();
    const std::string xml = escritor.NFSeWClass().Gerador.ArquivoFormatoXML;
    for (const std::string& esperado : c.esperados) EXPECT_NE(xml.find(esperado), std::string::npos) << esperado << xml;
  }

  // For an IPM city the form's taxation code does not stand for IPM's one-character flag.
  orvo::testing::TempDir pasta;
  orvo::testing::WriteFileBytes(pasta / "Cidades.ini", "[4202404]\nProvedor=IPM\nNome=Blumenau\nUF=SC\n");
  orvo::testing::WriteFileBytes(pasta / "IPM.ini", "[XML]\nVersaoXML=1.00\n");
  nfse.Configuracoes().Geral().PathIniCidades = pasta.path().string();
  nfse.Configuracoes().Geral().PathIniProvedor = pasta.path().string();
  nfse.Configuracoes().Geral().SetCodigoMunicipio(4202404);
  const pnfs::TNFSe& ipm = Ler("[pre]\r\nCodMun=4202404\r\n[ser]\r\nCodTribMun=0107\r\nCodMun=4202404\r\n");
  EXPECT_EQ(ipm.Servico.CodigoTributacaoMunicipio, "");
  pnfs::TNFSeW escritor(&nfse.NotasFiscais().Items(0).NFSe());
  escritor.SetLayOutXML(pnfs::loIPM);
  escritor.GerarXml();
  EXPECT_NE(escritor.NFSeWClass().Gerador.ArquivoFormatoXML.find(
                "<tributa_municipio_prestador>S</tributa_municipio_prestador>"),
            std::string::npos)
      << escritor.NFSeWClass().Gerador.ArquivoFormatoXML;
}

// A number, amount or code the form gives and the reader cannot read refuses the RPS, naming the
// key, the section and the value, and leaves no RPS to send: never a 0, the default rate or the
// RPS number 0 the city would issue.
TEST_F(IniNFSeAnteriorTest, AKeyPresentAndUnreadableRefusesTheRps) {
  struct Caso {
    const char* formulario;
    const char* mensagem;
  };
  for (const Caso& c : std::vector<Caso>{
           {"[ser]\r\nValorServicos=abc\r\n", "[ser] ValorServicos=\"abc\": não é um número"},
           {"[ide]\r\nNumero=abc\r\n", "[ide] Numero=\"abc\": não é um número inteiro"},
           {"[ide]\r\nNumero=12a\r\n", "[ide] Numero=\"12a\": não é um número inteiro"},
           {"[ide]\r\nNumero=-5\r\n", "[ide] Numero=\"-5\": não é um número inteiro"},
           {"[ide]\r\nNumero=$1F\r\n", "[ide] Numero=\"$1F\": não é um número inteiro"},
           {"[ide]\r\nNumero=99999999999\r\n",
            "[ide] Numero=\"99999999999\": é maior que o maior número aceito"},
           {"[ser]\r\nAliquota=x\r\n", "[ser] Aliquota=\"x\": não é um número"},
           {"[ser]\r\nValorIss=2\r\nAliquota=x\r\n", "[ser] Aliquota=\"x\": não é um número"},
           {"[ser]\r\nCodMun=abc\r\n",
            "[ser] CodMun=\"abc\": não é um código de município do IBGE (7 dígitos)"},
           {"[ser]\r\nCodMun=12x\r\n",
            "[ser] CodMun=\"12x\": não é um código de município do IBGE (7 dígitos)"},
           {"[tom]\r\nCodMun=320\r\n",
            "[tom] CodMun=\"320\": não é um código de município do IBGE (7 dígitos)"},
           {"[pre]\r\nCodMun=Palmas\r\n",
            "[pre] CodMun=\"Palmas\": não é um código de município do IBGE (7 dígitos)"},
           {"[ide]\r\nRegimeTributario=x\r\n",
            "[ide] RegimeTributario=\"x\": não é um número inteiro"},
           {"[ide]\r\nSimplesNacional=sim\r\n",
            "[ide] SimplesNacional=\"sim\": não é um número inteiro"},
           {"[ide]\r\nIncentivadorCultural=S\r\n",
            "[ide] IncentivadorCultural=\"S\": não é um número inteiro"},
           {"[ide]\r\nProducao=?\r\n", "[ide] Producao=\"?\": não é um número inteiro"},
           {"[ide]\r\nStatus=1.0\r\n", "[ide] Status=\"1.0\": não é um número inteiro"},
           // A regime, flag or status outside its table is no choice the shop made: never an estimate, "no"
           // or "cancelled".
           {"[ide]\r\nSimplesNacional=7\r\n", "[ide] SimplesNacional=\"7\": não é um código da tabela"},
           {"[ide]\r\nRegimeTributario=7\r\n", "[ide] RegimeTributario=\"7\": não é um código da tabela"},
           {"[ide]\r\nIncentivadorCultural=3\r\n", "[ide] IncentivadorCultural=\"3\": não é um código da tabela"},
           {"[ide]\r\nProducao=9\r\n", "[ide] Producao=\"9\": não é um código da tabela"},
           {"[ide]\r\nStatus=0\r\n", "[ide] Status=\"0\": não é um código da tabela"},
           {"[ide]\r\nStatus= 3 \r\n", "[ide] Status=\"3\": não é um código da tabela"},
           // A form cut in the middle of a key, or a line that is no key: what followed never came.
           {"[ide]\r\nNumero=1\r\n[ser]\r\nValorServicos=100\r\nAliq",
            "[ser] \"Aliq\": linha sem \"=\": o formulário está cortado ou malformado"},
           {"[ide]\r\nNumero=1\r\n[se", "[ide] \"[se\": linha sem \"=\": o formulário está cortado ou malformado"},
           {"[ide]\r\nNumero 1\r\n", "[ide] \"Numero 1\": linha sem \"=\": o formulário está cortado ou malformado"},
           {"[ser]\r\nValorIssRetido=-1\r\n",
            "[ser] ValorIssRetido=\"-1\": não é um valor aceito (negativo)"},
           {"[ser]\r\nBaseCalculo=100000000000000\r\n",
            "[ser] BaseCalculo=\"100000000000000\": é maior que o maior valor aceito"},
           // Digits with "," or "." alone: a number a parser reads otherwise is no amount the shop wrote.
           {"[ser]\r\nValorServicos=1e3\r\n", "[ser] ValorServicos=\"1e3\": não é um número"},
           {"[ser]\r\nBaseCalculo=1e20\r\n", "[ser] BaseCalculo=\"1e20\": não é um número"},
           {"[ser]\r\nValorIss=0x10\r\n", "[ser] ValorIss=\"0x10\": não é um número"},
           {"[ser]\r\nValorIss=,5\r\n", "[ser] ValorIss=\",5\": não é um número"},
           {"[ser]\r\nValorIss=+5\r\n", "[ser] ValorIss=\"+5\": não é um número"},
           {"[ide]\r\nNaturezaOperacao=16\r\n",
            "[ide] NaturezaOperacao=\"16\": não é um código de natureza da operação"},
           {"[ide]\r\nNaturezaOperacao=A\r\n",
            "[ide] NaturezaOperacao=\"A\": não é um código de natureza da operação"},
           {"[ser]\r\nISSRetido=S\r\n", "[ser] ISSRetido=\"S\": não é um número inteiro"},
           {"[ser]\r\nISSRetido=3\r\n", "[ser] ISSRetido=\"3\": não é um código da tabela"},
           {"[ser]\r\nISSRetido=2\r\nValorIssRetido=2,00\r\n",
            "[ser] ISSRetido=\"2\": diz que o ISS não é retido, mas [ser] ValorIssRetido traz o valor retido"},
           {"[ser]\r\nDescontoCondicionado=1,5,x\r\n",
            "[ser] DescontoCondicionado=\"1,5,x\": não é um número"},
       }) {
    SCOPED_TRACE(c.formulario);
    Ler("[ide]\r\nNumero=1\r\n");
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerIniNFSe(nfse, c.formulario, "1"); }), c.mensagem);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
  }
}

// What the form leaves out, or gives empty, keeps its documented default; no cultural incentive
// is declared unless the form says so.
// The provider's state code is the state its form names, never one state's for every form.
TEST_F(IniNFSeAnteriorTest, TheProvidersStateCodeIsTheFormsState) {
  const struct {
    const char* pre;
    int32_t cUF;
  } casos[] = {
      {"UF=MG\r\nCodMun=3106200\r\n", 31},
      {"UF=RJ\r\nCodMun=3304557\r\n", 33},
      {"UF=pr\r\n", 41},
      {"CodMun=5103403\r\n", 51},
      {"UF=XX\r\n", 0},
      {"", 0},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.pre);
    EXPECT_EQ(Ler(std::string("[ide]\r\nNumero=1\r\n[pre]\r\n") + c.pre).Prestador.cUF, c.cUF);
  }
}

TEST_F(IniNFSeAnteriorTest, AbsentOrEmptyKeysKeepTheirDefaults) {
  const pnfs::TNFSe& n = Ler("[ide]\r\nNumero=\r\n[ser]\r\nCodMun=\r\nValorServicos=\r\nValorIss=1\r\n");
  EXPECT_EQ(n.IdentificacaoRps.Numero, "0");
  EXPECT_EQ(n.IncentivadorCultural, pnfs::snNao);
  EXPECT_EQ(n.Status, pnfs::srNormal);
  EXPECT_EQ(n.Servico.MunicipioIncidencia, 0);
  EXPECT_EQ(n.Servico.CodigoMunicipio, "");
  EXPECT_EQ(n.Servico.Valores.ValorServicos, pnfs::Currency(0));
  EXPECT_EQ(n.Servico.Valores.Aliquota, 4);
  EXPECT_EQ(Ler("[ide]\r\nIncentivadorCultural=1\r\n").IncentivadorCultural, pnfs::snSim);
  EXPECT_EQ(Ler("[ser]\r\nCodMun=3550308\r\n").Servico.MunicipioIncidencia, 3550308);
  EXPECT_EQ(Ler("[ser]\r\nValorServicos=1.234,56\r\n").Servico.Valores.ValorServicos.Escalado(), 12345600);
}

// The environment the RPS says it goes in: the form's Producao, else the settings' environment —
// a form that leaves it out, sent by a shop in homologation, never tells the city "production".
TEST_F(IniNFSeAnteriorTest, ProducaoFollowsTheSettingsWhenTheFormLeavesItOut) {
  using orvo::dfe::TOrvoTipoAmbiente;
  const struct {
    TOrvoTipoAmbiente ambiente;
    const char* ide;
    pnfs::TnfseSimNao producao;
  } casos[] = {
      {TOrvoTipoAmbiente::taHomologacao, "", pnfs::snNao},
      {TOrvoTipoAmbiente::taHomologacao, "Producao=\r\n", pnfs::snNao},
      {TOrvoTipoAmbiente::taProducao, "", pnfs::snSim},
      {TOrvoTipoAmbiente::taHomologacao, "Producao=1\r\n", pnfs::snSim},
      {TOrvoTipoAmbiente::taProducao, "Producao=2\r\n", pnfs::snNao},
      {TOrvoTipoAmbiente::taProducao, "Producao=0\r\n", pnfs::snNao},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(std::string(c.ide) + (c.ambiente == TOrvoTipoAmbiente::taProducao ? " in production" : " in homologation"));
    nfse.Configuracoes().WebServices().Ambiente = c.ambiente;
    EXPECT_EQ(Ler(std::string("[ide]\r\nNumero=1\r\n") + c.ide).Producao, c.producao);
  }
}

// A form holding no RPS is refused with its own cause, and leaves no RPS behind.
TEST_F(IniNFSeAnteriorTest, AFormWithoutAnRpsIsRefusedWithItsOwnCause) {
  orvo::testing::TempDir pasta;
  const std::string arquivo = (pasta.path() / "rps.ini").string();
  const struct {
    const char* caso;
    const char* conteudo;
    bool arquivo;
    std::string mensagem;
  } casos[] = {
      {"an empty file", "", true, "Arquivo " + arquivo + ": o arquivo está vazio"},
      {"a file of blanks", "\r\n  \r\n", true, "Arquivo " + arquivo + ": o arquivo está vazio"},
      {"a file of comments", "; RPS\r\n", true, "Arquivo " + arquivo + ": o formulário não traz nenhum RPS (nenhuma seção)"},
      {"an empty text", "", false, "o formulário está vazio"},
      {"a text of comments", "; x\r\n; y\r\n", false, "o formulário não traz nenhum RPS (nenhuma seção)"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    Ler("[ide]\r\nNumero=1\r\n");
    if (c.arquivo) orvo::testing::WriteFileBytes(arquivo, c.conteudo);
    EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerIniNFSe(nfse, c.arquivo ? arquivo : c.conteudo, "1"); }),
              c.mensagem);
    EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
  }
}

TEST_F(IniNFSeAnteriorTest, TheFormIsAFileOrAnEscapedText) {
  orvo::testing::TempDir pasta;
  const std::string arquivo = (pasta.path() / "rps.ini").string();
  orvo::testing::WriteFileBytes(arquivo, "[ide]\r\nNumero=41\r\n[pre]\r\nRazao=Do Arquivo\r\n");
  EXPECT_EQ(Ler(arquivo).IdentificacaoRps.Numero, "41");
  EXPECT_EQ(Ler("[ide]\\x0D\\x0ANumero=42\\x0D\\x0A[pre]\\x0D\\x0ARazao=Loja \\xE1").PrestadorServico.RazaoSocial,
            "Loja á");
  EXPECT_EQ(orvo::testing::ExceptionMessage([&] { LerIniNFSe(nfse, (pasta.path() / "nao-ha.ini").string(), "1"); }),
            "Arquivo " + (pasta.path() / "nao-ha.ini").string() + " não encontrado.");
}

// The issuer (its registration, name and city-hall login, on the issuer and on the general
// settings alike) as the RPS form and the consult form name it; a consult form empties what it
// leaves out, and holds no RPS.
TEST_F(IniNFSeAnteriorTest, TheIssuerOfEachFormIsTheOneItNames) {
  struct Caso {
    const char* caso;
    bool consulta;  // read as the consult form (else as the RPS form)
    const char* formulario;
    const char* cnpj;
    const char* im;
    const char* razao;
    const char* usuario;
    const char* senha;
  };
  for (const Caso& c : std::vector<Caso>{
           {"the RPS form", false, kFormularioAnterior, "11222333000181", "4321", "Loja Ltda", "loja", "s3nha"},
           {"a whole consult form", true,
            "[pre]\r\nCnpj=11222333000181\r\nIM=4321\r\nRazao=Loja Ltda\r\n[ide]\r\nUsuarioWeb=loja\r\nSenhaWeb=s3nha\r\n",
            "11222333000181", "4321", "Loja Ltda", "loja", "s3nha"},
           {"a consult form without name nor login", true, "[pre]\r\nCnpj=99888777000166\r\nIM=1\r\n",
            "99888777000166", "1", "", "", ""},
       }) {
    SCOPED_TRACE(c.caso);
    Ler("[ide]\r\nNumero=1\r\nUsuarioWeb=antes\r\nSenhaWeb=antes\r\n[pre]\r\nRazao=Antes\r\n");
    if (c.consulta) {
      LerIniConsultaNFSe(nfse, c.formulario);
      EXPECT_EQ(nfse.NotasFiscais().Count(), 0);
    } else {
      Ler(c.formulario);
    }
    const pnfs::TGeralConfNFSe& geral = nfse.Configuracoes().Geral();
    EXPECT_EQ(Emitente().CNPJ, c.cnpj);
    EXPECT_EQ(Emitente().InscMun, c.im);
    EXPECT_EQ(Emitente().RazSocial, c.razao);
    EXPECT_EQ(Emitente().WebUser, c.usuario);
    EXPECT_EQ(geral.UserWeb, c.usuario);
    EXPECT_EQ(Emitente().WebSenha, c.senha);
    EXPECT_EQ(geral.SenhaWeb, c.senha);
  }
}

}  // namespace
}  // namespace orvo::monitor
