// The ISSNatal provider against an ISSNatal city on the loopback service's client-certificate port:
// each operation's request (header and message escaped, "SOAPAction" present and empty, the "wsn"
// prefix bound to the host of the environment), the header with version "1" and data version "2",
// and the RPS's base, NBS code and IBS/CBS group with its summary.
#include "nfse/providers/issnatal/nfse_provider_issnatal.h"

#include <gtest/gtest.h>

#include <regex>

#include "nfse/providers/issnatal/cidade_issnatal_test_support.h"
#include "nfse/providers/nfse_abrasf1_membros_test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace issnatal {

using orvo::testing::LocalDoNameSpace;

using issnatal_cidade::kEnvelopes;
using issnatal_cidade::kHomologacao;
using issnatal_cidade::kProducao;

class ISSNatalNaPrefeitura : public MembroAbrasf1NaPrefeitura {
 protected:
  // `esquemas`: the component validates with ISSNatal's published schema of the shared data.
  void PrepararNatal(dfe::TOrvoTipoAmbiente ambiente = dfe::TOrvoTipoAmbiente::taHomologacao, bool esquemas = false) {
    Opcoes o;
    o.provedor = "ISSNatal";
    o.ambiente = ambiente;
    if (esquemas) o.esquemas = "ISSNatal";
    Preparar(o);
  }
  std::string Rps(TNFSe& ANota) {
    std::string xml, alertas;
    Provedor().GerarXml(ANota, xml, alertas);
    return xml;
  }
};

TEST_F(ISSNatalNaPrefeitura, EachOperationsRequestAsTheCityReadsIt) {
  PrepararNatal();
  ConferirEnvelopes(kEnvelopes, "xmlns:wsn=\"" + kHomologacao + "\"");
}

// The header the provider hands every operation: "cabecalho" version "1" with data version "2".
TEST_F(ISSNatalNaPrefeitura, TheHeaderCarriesVersionOneAndDataVersionTwo) {
  PrepararNatal();
  const std::string cabecalho = Provedor().ConfigMsgDados().DadosCabecalho;
  EXPECT_EQ(cabecalho, "<cabecalho versao=\"1\" xmlns=\"http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd\">"
                       "<versaoDados>2</versaoDados></cabecalho>");
  const auto pedido = Enviar(TMetodo::tmConsultarLote, cabecalho, "<m/>");
  EXPECT_NE(pedido.body.find("<nfseCabecMsg>&lt;cabecalho versao=&quot;1&quot;"), std::string::npos) << pedido.body;
  std::string motivo;
  EXPECT_EQ(orvo::testing::DesempacotarCabecalho(pedido, "nfseCabecMsg", Embalagem::Escapado, motivo), cabecalho);
}

// In production the prefix is bound to the production host.
TEST_F(ISSNatalNaPrefeitura, ProductionUsesTheProductionHost) {
  PrepararNatal(dfe::TOrvoTipoAmbiente::taProducao);
  const auto pedido = Enviar(TMetodo::tmConsultarLote, kCabecalhoDeTeste, "<m/>");
  EXPECT_NE(pedido.body.find("xmlns:wsn=\"" + kProducao + "\""), std::string::npos) << pedido.body;
}

// The RPS: "BaseCalculo" also at zero; "CodigoNbs" (digits) last of "Servico" without IBS/CBS
// data; with a recipient's name, the IBS/CBS group with "resumo", zeros included.
TEST_F(ISSNatalNaPrefeitura, TheRpsBaseNbsAndIbsCbsSummary) {
  PrepararNatal();
  TNFSe& nota = NovaNota();
  nota.Servico.Valores.BaseCalculo = 0;
  nota.Servico.CodigoNBS = "1.1502.10.00";
  nota.IBSCBS = {};
  const std::string sem = Rps(nota);
  EXPECT_NE(sem.find("<BaseCalculo>0.00</BaseCalculo>"), std::string::npos) << sem;
  EXPECT_NE(sem.find("<CodigoNbs>115021000</CodigoNbs></Servico>"), std::string::npos) << sem;
  EXPECT_EQ(sem.find("IBSCBS"), std::string::npos) << sem;

  nota.IBSCBS.dest.xNome = "Filial Norte";
  const std::string com = Rps(nota);
  std::smatch m;
  ASSERT_TRUE(std::regex_search(com, m, std::regex("<resumo>.*</resumo>"))) << com;
  EXPECT_EQ(m.str(0),
            "<resumo><cLocalidadeIncid>0000000</cLocalidadeIncid><xLocalidadeIncid></xLocalidadeIncid>"
            "<pRedutor>0.00</pRedutor><valores><vBC>0.00</vBC><uf><pIBSUF>0.00</pIBSUF><pRedAliqUF>0.00</pRedAliqUF>"
            "<pAliqEfetUF>0.00</pAliqEfetUF></uf><mun><pIBSMun>0.00</pIBSMun><pRedAliqMun>0.00</pRedAliqMun>"
            "<pAliqEfetMun>0.00</pAliqEfetMun></mun><fed><pCBS>0.00</pCBS><pRedAliqCBS>0.00</pRedAliqCBS>"
            "<pAliqEfetCBS>0.00</pAliqEfetCBS></fed></valores><totCIBS><vTotNF>0.00</vTotNF><gIBS>"
            "<vIBSTot>0.00</vIBSTot><gIBSUFTot><vDifUF>0.00</vDifUF><vIBSUF>0.00</vIBSUF></gIBSUFTot><gIBSMunTot>"
            "<vDifMun>0.00</vDifMun><vIBSMun>0.00</vIBSMun></gIBSMunTot></gIBS><gCBS><vDifCBS>0.00</vDifCBS>"
            "<vCBS>0.00</vCBS></gCBS></totCIBS></resumo>");
  EXPECT_NE(com.find("</resumo></IBSCBS></Servico>"), std::string::npos) << com;
}

}  // namespace issnatal
}  // namespace
}  // namespace orvo::nfse::teste

namespace orvo::nfse::teste {
namespace {
namespace issnatal {

// A batch of a note without IBS/CBS data through the component: each RPS and the batch signed and
// verified by the city; the protocol read from "outputXML". A note without an NBS code carries no
// "CodigoNbs" (ISSNatal's published schema refuses it empty), so the batch is valid against that
// schema in the component and in the city.
TEST_F(ISSNatalNaPrefeitura, TheSignedBatchReachesTheCityValid) {
  PrepararNatal(dfe::TOrvoTipoAmbiente::taHomologacao, true);
  OperacaoDaCidade op;
  op.caminho = Caminho("Recepcionar");
  op.elemento = "wsn:RecepcionarLoteRpsRequest";
  op.localNameSpace = LocalDoNameSpace::NoEnvelope;
  op.nameSpace = kHomologacao;
  op.filhoCabecalho = "nfseCabecMsg";
  op.carregador = {"nfseDadosMsg", Embalagem::Escapado, ""};
  op.assinada = true;
  op.elementoResposta = "wsn:RecepcionarLoteRpsResponse";
  op.declaracaoResposta = "xmlns:wsn=\"" + kHomologacao + "\"";
  op.elementoResultado = "outputXML";
  op.esquema = PastaEsquemas() / "nfse.xsd";
  cidade.Oferecer(op, {[](const std::string&) {
                    return RespostaAbrasf1("EnviarLoteRpsResposta", "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
                                           "http://www.abrasf.org.br/ABRASF/arquivos/nfse.xsd",
                                           "<ns3:NumeroLote>8</ns3:NumeroLote><ns3:Protocolo>N-8</ns3:Protocolo>");
                  }});
  TNFSe& nota = NovaNota();
  nota.IBSCBS = {};
  nota.Intermediario.CodigoMunicipio.clear();
  nota.Servico.CodigoNBS.clear();
  nfse().Emitir("8", TmodoEnvio::meLoteAssincrono, false);
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(Erros(nfse().WebService().Emite()), (std::vector<std::pair<std::string, std::string>>{}));
  EXPECT_EQ(nfse().WebService().Emite().Protocolo, "N-8") << nfse().WebService().Emite().ArquivoRetorno;
}

}  // namespace issnatal
}  // namespace
}  // namespace orvo::nfse::teste
