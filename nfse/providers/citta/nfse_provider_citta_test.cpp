// Citta on ABRASF 2.03 against a Citta city on the loopback service: the messages inline in the SOAP
// body under Citta's "nfse:" names, without the layout's namespace, the batch RPS wrappers "rps",
// the plain ABRASF actions; the retention codes of a reply.
#include "nfse/providers/citta/nfse_provider_citta.h"

#include <gtest/gtest.h>

#include "nfse/abrasf/nfse_abrasf_v2_test_support.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/providers/nfse_prefeitura_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::nfse::teste {
namespace {
namespace citta {

using Mensagens = std::vector<std::pair<std::string, std::string>>;

std::string CaminhoCitta(const std::string& chave) { return "/citta/" + chave; }

// The SOAP envelope holding the answer inline.
std::string EnvelopeCitta(const std::string& resposta) {
  return "<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>" + resposta +
         "</soap:Body></soap:Envelope>";
}

class CittaNaPrefeitura : public ::testing::Test {
 protected:
  CittaNaPrefeitura() {
    TabelaMunicipal t;
    t.provedor = "Citta";
    t.versao = "2.03";
    for (const char* chave : {"Recepcionar", "ConsultarNFSePorFaixa"}) {
      t.homologacao[chave] = cidade.Url(CaminhoCitta(chave));
      t.producao[chave] = cidade.Url(CaminhoCitta(chave));
    }
    // Each message is checked against the layout's 2.03 schema before Citta's rewrite.
    auto& c = nfse.Configuracoes();
    c.Arquivos().SetPathSchemas((pasta.path() / "esquemas").string() + "/");
    c.Geral().MontarPathSchema = false;
    LigarEsquemaUnico(pasta.path() / "esquemas",
                      orvo::testing::SharedDataDir() / "schemas" / "nfse-providers" / "abrasf-2.03",
                      "nfse_v2-03 2016.xsd");
    PrepararComponenteDaCidade(nfse, pasta.path(), t, dfe::TOrvoTipoAmbiente::taHomologacao);
    nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
  }
  // The operation as the city reads it: the SOAP action of the layout, the whole envelope kept.
  void Oferecer(const std::string& chave, const std::string& acao, const std::string& resposta) {
    OperacaoPropria op;
    op.caminho = CaminhoCitta(chave);
    op.conferencias = {[acao](const RecordedRequest& r) {
      std::string recebida = r.Header("SOAPAction");
      if (recebida.size() >= 2 && recebida.front() == '"' && recebida.back() == '"')
        recebida = recebida.substr(1, recebida.size() - 2);
      return recebida == "http://nfse.abrasf.org.br/" + acao ? std::string() : "SOAPAction " + recebida;
    }};
    op.desempacotar = DoCorpoInteiro();
    cidade.OferecerProprio(op, {[resposta](const std::string&) { return EnvelopeCitta(resposta); }});
  }
  std::string Corpo(const std::string& chave) {
    const auto m = cidade.Mensagens(CaminhoCitta(chave));
    return m.empty() ? std::string() : m.back();
  }

  orvo::testing::TempDir pasta;
  PrefeituraDeTeste cidade;
  TOrvoNFSeX nfse;
};

TEST_F(CittaNaPrefeitura, TheRangeQueryGoesUnderCittasName) {
  Oferecer("ConsultarNFSePorFaixa", "ConsultarNfsePorFaixa",
           "<ConsultarNfseFaixaResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Nada"
           "</Mensagem></MensagemRetorno></ListaMensagemRetorno></ConsultarNfseFaixaResposta>");
  nfse.ConsultarNFSePorFaixa("1", "10");
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  // The layout's reading of a reply without a list.
  EXPECT_EQ(ErrosDaResposta(nfse.WebService().ConsultaNFSe()),
            (Mensagens{{"E1", "Nada"}}));
  const std::string corpo = Corpo("ConsultarNFSePorFaixa");
  EXPECT_NE(corpo.find("xmlns:nfse=\"http://nfse.abrasf.org.br\""), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<soapenv:Body><nfse:ConsultarNfsePorFaixaEnvio><Prestador>"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("</nfse:ConsultarNfsePorFaixaEnvio></soapenv:Body>"), std::string::npos) << corpo;
  EXPECT_EQ(corpo.find("abrasf.org.br/nfse.xsd"), std::string::npos) << corpo;
}

// The renames and the declaration's removal change the markup alone: a description that names
// the message and quotes the declaration keeps its words.
TEST_F(CittaNaPrefeitura, TheBatchRpsWrappersAreRps) {
  Oferecer("Recepcionar", "RecepcionarLoteRps",
           "<EnviarLoteRpsResposta><NumeroLote>3</NumeroLote><Protocolo>PR3</Protocolo></EnviarLoteRpsResposta>");
  nfse.NotasFiscais().Clear();
  TNFSe& n = nfse.NotasFiscais().New()->NFSe();
  PreencherNotaAbrasf2(n);
  n.Servico.CodigoNBS.clear();  // the layout's 2.03 schema has no NBS
  const std::string discriminacao = "Integracao: EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/nfse.xsd\"";
  n.Servico.Discriminacao = discriminacao;
  nfse.Emitir("3", TmodoEnvio::meLoteAssincrono, false);
  const TNFSeEmiteResponse& r = nfse.WebService().Emite();
  EXPECT_EQ(cidade.Findings(), std::vector<std::string>{});
  EXPECT_EQ(ErrosDaResposta(r), Mensagens{});
  EXPECT_EQ(r.Protocolo, "PR3");
  const std::string corpo = Corpo("Recepcionar");
  EXPECT_NE(corpo.find("<soapenv:Body><nfse:RecepcionarLoteRpsEnvio><LoteRps"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<ListaRps><rps><InfDeclaracaoPrestacaoServico"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("</InfDeclaracaoPrestacaoServico></rps></ListaRps>"), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<Rps Id="), std::string::npos) << corpo;
  EXPECT_NE(corpo.find("<Discriminacao>" + discriminacao + "</Discriminacao>"), std::string::npos) << corpo;
  // The layout's namespace only in the description's words.
  EXPECT_EQ(corpo.find("abrasf.org.br/nfse.xsd"), corpo.rfind("abrasf.org.br/nfse.xsd")) << corpo;
  EXPECT_LT(corpo.find("abrasf.org.br/nfse.xsd"), corpo.find("</Discriminacao>")) << corpo;
}

TEST_F(CittaNaPrefeitura, TheRetentionCodesOfAReply) {
  IOrvoNFSeXProvider& p = *nfse.Provider();
  struct Caso {
    const char* texto;
    TnfseSituacaoTributaria valor;
    bool ok;
  };
  for (const Caso& c : {Caso{"0", TnfseSituacaoTributaria::stNormal, true},
                        Caso{"1", TnfseSituacaoTributaria::stRetencao, true},
                        Caso{"2", TnfseSituacaoTributaria::stSubstituicao, true},
                        Caso{"", TnfseSituacaoTributaria::stNenhum, true},
                        Caso{"7", TnfseSituacaoTributaria::stRetencao, false}}) {
    bool ok = !c.ok;
    EXPECT_EQ(p.StrToSituacaoTributaria(ok, c.texto), c.valor) << c.texto;
    EXPECT_EQ(ok, c.ok) << c.texto;
  }
  // The writer keeps the layout's codes.
  EXPECT_EQ(p.SituacaoTributariaToStr(TnfseSituacaoTributaria::stNormal), "2");
}

}  // namespace citta
}  // namespace
}  // namespace orvo::nfse::teste
