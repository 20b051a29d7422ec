// The Tiplan provider on ABRASF 1.00 and 2.03 against a Tiplan city on the loopback service, the
// component reading a municipality table that names it: the 1.00 request as the city reads it
// (golden), the batches of both layouts checked by the city against Tiplan's schemas with their
// signatures verified by xmlsec1, and the 2.03 writer's NBS, PIS/COFINS and IBS/CBS groups.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "nfse/providers/tiplan/nfse_provider_tiplan.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace tiplan {

using orvo::testing::LocalDoNameSpace;
using Erros = std::vector<std::pair<std::string, std::string>>;

const fs::path kEsquemasTiplan = orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "Tiplan";
// The tests' own copies of the namespaces.
const std::string kServicoTiplanTeste = "http://www.nfe.com.br/";
const std::string kAbrasf1Tiplan = "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd";
const std::string kAbrasf2Tiplan = "http://www.abrasf.org.br/nfse.xsd";

std::string CaminhoTiplan(const std::string& chave) { return "/tiplan/" + chave; }

// The city's batch reception: 1.00 "RecepcionarLoteRpsRequest" in Tiplan's namespace with the
// message escaped in "inputXML", checked against Tiplan's 1.00 types; 2.03
// "nfse:RecepcionarLoteRpsRequest" with header and message, checked against Tiplan's 2.03 schema.
// Both signed.
OperacaoDaCidade RecepcaoTiplan(bool v203) {
  OperacaoDaCidade op;
  op.caminho = CaminhoTiplan("Recepcionar");
  op.assinada = true;
  op.elementoResultado = "outputXML";
  if (!v203) {
    op.elemento = "RecepcionarLoteRpsRequest";
    op.nameSpace = kServicoTiplanTeste;
    op.localNameSpace = LocalDoNameSpace::NoElemento;
    op.carregador = {"inputXML", Embalagem::Escapado, ""};
    op.esquema = kEsquemasTiplan / "Tipos_NFSe_v01.xsd";
    op.elementoResposta = "RecepcionarLoteRpsResponse";
    op.declaracaoResposta = "xmlns=\"" + kServicoTiplanTeste + "\"";
  } else {
    op.elemento = "nfse:RecepcionarLoteRpsRequest";
    op.nameSpace = "http://nfse.abrasf.org.br/";
    op.localNameSpace = LocalDoNameSpace::NoEnvelope;
    op.filhoCabecalho = "nfseCabecMsg";
    op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
    op.esquema = kEsquemasTiplan / "nfse_v2-03.xsd";
    op.elementoResposta = "nfse:RecepcionarLoteRpsResponse";
    op.declaracaoResposta = "xmlns:nfse=\"http://nfse.abrasf.org.br/\"";
  }
  return op;
}

// A 1.00 note of the test company: item "01.07", a taker whose name carries an ampersand.
void PreencherNotaTiplan1(TNFSe& n, const std::string& numero) {
  n.IdentificacaoRps.Numero = numero;
  n.IdentificacaoRps.Serie = "A";
  n.DataEmissao = rtl::EncodeDateTime(2026, 12, 14, 10, 30, 0, 0);
  n.NaturezaOperacao = TnfseNaturezaOperacao::no1;
  n.OptanteSimplesNacional = TnfseSimNao::snNao;
  n.IncentivadorCultural = TnfseSimNao::snNao;
  n.Servico.Valores.ValorServicos = 1000;
  n.Servico.Valores.ValorIss = 50;
  n.Servico.Valores.BaseCalculo = 1000;
  n.Servico.Valores.Aliquota = 0.05;
  n.Servico.Valores.IssRetido = TnfseSituacaoTributaria::stNormal;
  n.Servico.ItemListaServico = "01.07";
  n.Servico.CodigoTributacaoMunicipio = "010701";
  n.Servico.Discriminacao = "Suporte mensal";
  n.Servico.CodigoMunicipio = "3550308";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
  n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
  n.Tomador.RazaoSocial = "A & B Comercio";
}

// A 2.03 note: every group of the layout, its NBS code written with dots.
void PreencherNotaTiplan203(TNFSe& n, const std::string& numero) {
  PreencherNotaAbrasf2(n);
  n.IdentificacaoRps.Numero = numero;
  n.RpsSubstituido = {};
  n.Servico.CodigoNBS = "1.1502.10.00";
  n.Prestador.IdentificacaoPrestador.CpfCnpj = "11222333000181";
  n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123456";
}

std::string RespostaDoLoteTiplan(const std::string& ns) {
  return "<EnviarLoteRpsResposta xmlns=\"" + ns +
         "\"><NumeroLote>3</NumeroLote><DataRecebimento>2026-12-14T10:31:00</DataRecebimento>"
         "<Protocolo>P77</Protocolo></EnviarLoteRpsResposta>";
}

class ProvedorTiplanNaCidade : public ::testing::Test {
 protected:
  // A fresh component of a shop of a Tiplan city on the version given, validating its messages
  // against Tiplan's schema of that version.
  void Preparar(const std::string& versao) {
    componente = std::make_unique<TOrvoNFSeX>();
    TabelaMunicipal t;
    t.provedor = "Tiplan";
    t.versao = versao;
    for (const char* chave : {"Recepcionar", "ConsultarSituacao", "ConsultarLote", "ConsultarNFSeRps", "ConsultarNFSe",
                              "CancelarNFSe"})
      t.homologacao[chave] = cidade.Url(CaminhoTiplan(chave));
    PrepararComponenteDaCidade(nfse(), pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse().Configuracoes().Geral().ConsultaAposCancelar = false;
    nfse().Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    const fs::path esquemas = pasta.path() / ("esquemas-" + versao);
    if (!fs::exists(esquemas)) {
      fs::create_directories(esquemas);
      const bool v1 = versao == "1.00";
      const char* assinatura = v1 ? "xmldsig-core-schema_v01.xsd" : "xmldsig-core-schema20020212.xsd";
      fs::create_symlink(kEsquemasTiplan / (v1 ? "Tipos_NFSe_v01.xsd" : "nfse_v2-03.xsd"), esquemas / "nfse.xsd");
      fs::create_symlink(kEsquemasTiplan / assinatura, esquemas / assinatura);
    }
    nfse().Configuracoes().Geral().MontarPathSchema = false;
    nfse().Configuracoes().Arquivos().SetPathSchemas(esquemas.string() + "/");
  }
  TOrvoNFSeX& nfse() { return *componente; }
  static Erros ErrosDe(const TNFSeWebserviceResponse& r) {
    Erros e;
    for (const TNFSeEventoCollectionItem* i : r.Erros) e.emplace_back(i->Codigo, i->Descricao);
    return e;
  }
  std::string Rps203(const std::function<void(TNFSe&)>& AAjustar) {
    TNFSe n;
    PreencherNotaTiplan203(n, "7");
    AAjustar(n);
    return DocumentoDoEscritor(nfse(), n);
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  std::unique_ptr<TOrvoNFSeX> componente;
};

TEST_F(ProvedorTiplanNaCidade, EachVersionGivesItsClass) {
  Preparar("1.00");
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderTiplan*>(nfse().Provider().get()), nullptr);
  Preparar("2.03");
  EXPECT_NE(dynamic_cast<TOrvoNFSeProviderTiplan203*>(nfse().Provider().get()), nullptr);
}

// The 1.00 request element declares Tiplan's namespace as its default and holds the message
// escaped in "inputXML", no header; the action is that namespace and the operation's name.
TEST_F(ProvedorTiplanNaCidade, The100RequestIsTheEscapedMessageInTiplansNamespace) {
  Preparar("1.00");
  cidade.ResponderCru(CaminhoTiplan("ConsultarLote"), orvo::testing::RespostaCrua("text/xml", "<a>ok</a>"));
  TOrvoNFSeXWebserviceTiplan ws(nfse(), TMetodo::tmConsultarLote, cidade.Url(CaminhoTiplan("ConsultarLote")), "POST",
                                "text/xml");
  EXPECT_EQ(ws.ConsultarLote("<cab/>", "<m>A &amp; B</m>"), "<a>ok</a>");
  const auto pedidos = cidade.Servico.Requests();
  ASSERT_EQ(pedidos.size(), 1u);
  EXPECT_EQ(pedidos[0].body,
            "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
            "<soapenv:Body><ConsultarLoteRpsRequest xmlns=\"http://www.nfe.com.br/\"><inputXML>&lt;m&gt;A &amp;amp; "
            "B&lt;/m&gt;</inputXML></ConsultarLoteRpsRequest></soapenv:Body></soapenv:Envelope>");
  EXPECT_EQ(orvo::testing::LerPedido(pedidos[0]).soapAction,
            std::optional<std::string>("http://www.nfe.com.br/ConsultarLoteRps"));
}

// The batch of each layout as the city takes it: valid against Tiplan's schema, signed, the
// signatures verified; the 1.00 item of the service list without its dot.
TEST_F(ProvedorTiplanNaCidade, TheBatchOfEachLayoutIsValidAndSigned) {
  const struct {
    const char* versao;
    std::string nsResposta;
    const char* trecho;
  } casos[] = {
      {"1.00", kAbrasf1Tiplan, "<ItemListaServico>0107</ItemListaServico>"},
      {"2.03", kAbrasf2Tiplan, "<CodigoNbs>115021000</CodigoNbs>"},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.versao);
    Preparar(c.versao);
    const bool v203 = std::string(c.versao) == "2.03";
    const std::string ns = c.nsResposta;
    cidade.Oferecer(RecepcaoTiplan(v203), {[ns](const std::string&) { return RespostaDoLoteTiplan(ns); }});
    TNFSe& n = nfse().NotasFiscais().New()->NFSe();
    if (v203)
      PreencherNotaTiplan203(n, "7");
    else
      PreencherNotaTiplan1(n, "7");
    nfse().Emitir("3", TmodoEnvio::meLoteAssincrono, false);
    const TNFSeEmiteResponse& r = nfse().WebService().Emite();
    EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
    EXPECT_EQ(ErrosDe(r), Erros{});
    EXPECT_EQ(r.Protocolo, "P77");
    // The city keeps every message received: this case's is the last.
    const auto mensagens = cidade.Mensagens(CaminhoTiplan("Recepcionar"));
    ASSERT_FALSE(mensagens.empty());
    EXPECT_NE(mensagens.back().find(c.trecho), std::string::npos) << mensagens.back();
    if (!v203) {
      EXPECT_NE(mensagens.back().find("A &amp; B Comercio"), std::string::npos);
    }
  }
}

// The 2.03 writer: the NBS digits right after the municipal tax code; no PIS/COFINS situation nor
// rates in the values, whatever the situation (Tiplan's 2.03 schema has no such elements: the RPS
// stays valid against it); the IBS/CBS group only with a recipient name or a classification.
TEST_F(ProvedorTiplanNaCidade, The203WriterWritesTiplansGroups) {
  Preparar("2.03");
  const struct {
    const char* caso;
    std::function<void(TNFSe&)> ajustar;
    std::vector<std::string> presentes, ausentes;
  } casos[] = {
      {"CST 01",
       [](TNFSe& n) {
         n.Servico.Valores.tribFed.CST = TCST::cst01;
         n.Servico.Valores.AliquotaPis = 0.65;
         n.Servico.Valores.AliquotaCofins = 3;
       },
       {"<DescontoCondicionado>2.00</DescontoCondicionado></Valores>"},
       {"SituacaoTributariaPISCOFINS", "AliquotaPis", "AliquotaCofins"}},
      {"CST 08",
       [](TNFSe& n) {
         n.Servico.Valores.tribFed.CST = TCST::cst08;
         n.Servico.Valores.AliquotaPis = 0.65;
       },
       {"<DescontoCondicionado>2.00</DescontoCondicionado></Valores>"},
       {"SituacaoTributariaPISCOFINS", "AliquotaPis", "AliquotaCofins"}},
      {"no CST, no IBS/CBS", [](TNFSe&) {},
       {"<CodigoTributacaoMunicipio>010700</CodigoTributacaoMunicipio><CodigoNbs>115021000</CodigoNbs>"
        "<Discriminacao>"},
       {"SituacaoTributariaPISCOFINS", "<IBSCBS>"}},
      {"IBS/CBS classification",
       [](TNFSe& n) {
         n.IBSCBS.cIndOp = "100301";
         n.IBSCBS.ConsumoPessoal = TIndicador::tiSim;
         n.IBSCBS.valores.trib.gIBSCBS.CST = TCSTIBSCBS::cst000;
         n.IBSCBS.valores.trib.gIBSCBS.cClassTrib = "000001";
       },
       {"<NumeroProcesso>123/2026</NumeroProcesso><IBSCBS><OperacaoUsoConsumoPessoal>1</OperacaoUsoConsumoPessoal>"
        "<Operacao>100301</Operacao><ValoresTributos><SituacaoTributaria>000</SituacaoTributaria>"
        "<ClassificacaoTributaria>000001</ClassificacaoTributaria></ValoresTributos></IBSCBS>"},
       {}},
      {"the declaration's namespace", [](TNFSe&) {},
       {"<InfDeclaracaoPrestacaoServico xmlns=\"" + kAbrasf2Tiplan + "\""}, {}},
  };
  for (const auto& c : casos) {
    SCOPED_TRACE(c.caso);
    const std::string rps = Rps203(c.ajustar);
    for (const std::string& p : c.presentes) EXPECT_NE(rps.find(p), std::string::npos) << p << "\n" << rps;
    for (const std::string& a : c.ausentes) EXPECT_EQ(rps.find(a), std::string::npos) << a << "\n" << rps;
    if (rps.find("<IBSCBS>") == std::string::npos) {
      EXPECT_EQ(ValidarRpsAbrasf2(foundation::TirarPrologoXml(rps), "Tiplan", "nfse_v2-03.xsd"), "") << rps;
    }
  }
}

}  // namespace tiplan
}  // namespace
}  // namespace orvo::nfse::teste
