// mdfe/reports/mdfe_da_evento_rl_test.cpp — the MDF-e event printout as its page shows it: the
// titles of each event type, the event's data and description, the document and issuer bands
// only with the event's MDF-e, the homologation notice and the footer.
#include "mdfe/reports/mdfe_da_evento_rl.h"

#include <gtest/gtest.h>

#include <string>

#include "mdfe/messages/mdfe_env_evento.h"
#include "mdfe/messages/mdfe_evento_class.h"
#include "mdfe/reports/damdfe_test_support.h"
#include "mdfe/reports/mdfe_damdfe_rl.h"
#include "platform/report/document.h"
#include "platform/rtl/utf8_text.h"

namespace orvo::mdfe {
namespace {

using teste_damdfe::Linhas;
using teste_damdfe::Mostra;
using teste_damdfe::TextoDe;
using enum TOrvoTipoEvento;

// The processed event of the type read back into the event list, as the event service keeps it.
TInfEventoCollectionItem EventoLido(TOrvoTipoEvento tipo, const std::string& chave = teste_damdfe::Chave()) {
  TEventoMDFe eventos;
  EXPECT_TRUE(eventos.LerXMLFromString(teste_damdfe::ProcEventoDe(tipo, chave)));
  return *eventos.Evento[0];
}

class EventoMDFeRetrato : public ::testing::Test {
 protected:
  report::Document Preparar(const TInfEventoCollectionItem& evento, const TMDFe* mdfe = nullptr) {
    TfrmMDFeDAEventoRLRetrato form;
    form.fpDAMDFe = &damdfe;
    form.fpEventoMDFe = &evento;
    form.fpMDFe = mdfe;
    return form.RLMDFeEvento.Prepare();
  }

  teste_damdfe::RelogioFixo relogio;
  TOrvoMDFeDAMDFeRL damdfe;
};

TEST_F(EventoMDFeRetrato, TitlesAndDescriptionOfEachType) {
  struct Caso {
    TOrvoTipoEvento tipo;
    const char* linha1;
    const char* linha2;
    const char* titulo;
    const char* descricao;
  } casos[] = {
      {teCancelamento, "CANCELAMENTO", "Não possui valor fiscal, simples representação do Cancelamento indicado abaixo.",
       "CANCELAMENTO",
       "Protocolo do MDFe Cancelado: 941250000012345\nMotivo do Cancelamento     : Viagem cancelada pelo contratante"},
      {teEncerramento, "ENCERRAMENTO", "Não possui valor fiscal, simples representação do Encerramento indicado abaixo.",
       "ENCERRAMENTO",
       "Protocolo do MDFe Encerrado: 941250000012345\nData do Encerramento       : 08/03/2025\n"
       "Código da UF               : 42\nCódigo do Município        : 4205407"},
      {teInclusaoCondutor, "INCLUSÃO DE CONDUTOR",
       "Não possui valor fiscal, simples representação da Inclusão de Condutor indicada abaixo.",
       "INCLUSÃO DE CONDUTOR", "Dados do Motorista\nCPF : 11144477735\nNome: Joao da Silva"},
      {tePagamentoOperacao, "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE",
       "Não possui valor fiscal, simples representação do Pagamento da Operação de Transporte indicada abaixo.",
       "PAGAMENTO DA OPERAÇÃO DE TRANSPORTE", "Protocolo do MDFe Pago: 941250000012345"},
      {teConfirmaServMDFe, "CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE",
       "Não possui valor fiscal, simples representação da Confirmação do Serviço de Transp. indicada abaixo.",
       "CONFIRMAÇÃO DO SERVIÇO DE TRANSPORTE", "Protocolo de Confirmação do Serviço: 941250000012345"},
      {teAlteracaoPagtoServMDFe, "CANCELAMENTO DO PAGAMENTO DA OPERAÇÃO DE TRANSPORTE",
       "Não possui valor fiscal, simples representação do Cancelamento do Pag. da Operação de Transp. indicada abaixo.",
       "CANCELAMENTO DO PAG. DA OPERAÇÃO DE TRANSP.", "Protocolo de Alteração do MDFe Pago: 941250000012345"},
  };
  for (const Caso& c : casos) {
    const TInfEventoCollectionItem evento = EventoLido(c.tipo);
    const report::Document doc = Preparar(evento);
    ASSERT_EQ(doc.PageCount(), 1);
    EXPECT_EQ(TextoDe(doc, 0, "rllLinha1"), c.linha1);
    EXPECT_EQ(TextoDe(doc, 0, "rllLinha2"), c.linha2);
    EXPECT_EQ(TextoDe(doc, 0, "rllTituloEvento"), c.titulo);
    EXPECT_EQ(TextoDe(doc, 0, "rlmDescricao"), c.descricao) << c.linha1;
    // Every text within its box, the long titles too.
    for (const report::TextRun& t : doc.TextRuns(0)) EXPECT_TRUE(t.Inside(0.5)) << c.linha1 << ": " << t.Element;
  }
}

TEST_F(EventoMDFeRetrato, ClosingWithItsMDFe) {
  const TMDFe mdfe = teste_damdfe::RodoviarioAutorizado();
  const TInfEventoCollectionItem evento = EventoLido(teEncerramento);
  const report::Document doc = Preparar(evento, &mdfe);
  EXPECT_EQ(TextoDe(doc, 0, "rllTituloDocumento"), "MANIFESTO ELETRÔNICO DE DOCUMENTOS FISCAIS- MDF-e");
  EXPECT_EQ(TextoDe(doc, 0, "rllModelo"), "58");
  EXPECT_EQ(TextoDe(doc, 0, "rllSerie"), "1");
  EXPECT_EQ(TextoDe(doc, 0, "rllNumMDFe"), "000.000.123");
  EXPECT_EQ(TextoDe(doc, 0, "rllEmissao"), "09/10/2021 13:42:27");
  EXPECT_EQ(TextoDe(doc, 0, "rllChave"), dfe::FormatarChaveEmBlocos(teste_damdfe::Chave()));
  EXPECT_EQ(TextoDe(doc, 0, "rllRazaoSocial"), "EMPRESA DEMONSTRACAO LTDA");
  EXPECT_EQ(TextoDe(doc, 0, "rllCNPJ"), "22.545.265/0001-08");
  EXPECT_EQ(TextoDe(doc, 0, "rllMunicipio"), "Francisco Beltrao - PR");
  EXPECT_EQ(TextoDe(doc, 0, "rllOrgao"), "41");
  EXPECT_EQ(TextoDe(doc, 0, "rllAmbiente"), "HOMOLOGAÇÃO - SEM VALOR FISCAL");
  EXPECT_EQ(TextoDe(doc, 0, "rllEmissaoEvento"), "07/03/2025 14:05:09");
  EXPECT_EQ(TextoDe(doc, 0, "rllTipoEvento"), "110112");
  EXPECT_EQ(TextoDe(doc, 0, "rllDescricaoEvento"), "Encerramento");
  EXPECT_EQ(TextoDe(doc, 0, "rllSequenciaEvento"), "1");
  EXPECT_EQ(TextoDe(doc, 0, "rllStatus"), "135 - Evento registrado e vinculado a MDF-e");
  EXPECT_EQ(TextoDe(doc, 0, "rllProtocolo"), "941250000054321 07/03/2025 14:06:01");
  EXPECT_EQ(TextoDe(doc, 0, "rllMsgTeste"), "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL");
  // The four description lines have their colons one above the other.
  const std::vector<std::string> linhas = Linhas(TextoDe(doc, 0, "rlmDescricao"));
  ASSERT_EQ(linhas.size(), 4u);
  for (const std::string& l : linhas)
    EXPECT_EQ(rtl::Utf8Length(l.substr(0, l.find(':'))), rtl::Utf8Length(linhas[0].substr(0, linhas[0].find(':'))))
        << l;
}

TEST_F(EventoMDFeRetrato, WithoutItsMDFeNoDocumentNorIssuer) {
  const TInfEventoCollectionItem evento = EventoLido(teCancelamento);
  const report::Document doc = Preparar(evento);
  for (const char* ausente : {"rllTituloDocumento", "rllModelo", "rllChave", "rllRazaoSocial", "rllTituloEmitente",
                              "rllTituloTomador", "rllTituloCorrecao"})
    EXPECT_FALSE(Mostra(doc, 0, ausente)) << ausente;
  for (const char* presente : {"rllLinha1", "rllTituloEvento", "rlmDescricao", "rllDataHoraImpressao"})
    EXPECT_TRUE(Mostra(doc, 0, presente)) << presente;
}

TEST_F(EventoMDFeRetrato, DFeInclusionListsItsDocuments) {
  TInfEventoCollectionItem evento = EventoLido(teInclusaoDFe);
  TInfDocCollectionItem& terceiro = *evento.InfEvento.detEvento.infDoc.New();
  terceiro.xMunDescarga = "Joinville";
  terceiro.chNFe = testes::Chave(55, 77);
  const TInfDocCollection& docs = evento.InfEvento.detEvento.infDoc;
  ASSERT_EQ(docs.Count(), 3);
  const report::Document doc = Preparar(evento);
  EXPECT_EQ(TextoDe(doc, 0, "rllLinha1"), "INCLUSÃO DE DOCUMENTOS FISCAIS ELETRÔNICOS");
  EXPECT_EQ(TextoDe(doc, 0, "rllTituloEvento"), "INCLUSÃO DE DF-e");
  EXPECT_EQ(TextoDe(doc, 0, "rlmDescricao"),
            "Chaves das NF-e - Local de Carregamento: Curitiba\n" + docs[0]->chNFe + " - Florianopolis\n" +
                docs[1]->chNFe + " - Porto Alegre\n" + docs[2]->chNFe + " - Joinville");
}

TEST_F(EventoMDFeRetrato, OrganEnvironmentAndFooter) {
  TInfEventoCollectionItem evento = EventoLido(teEncerramento);
  // No organ: the state of the key (Paraná).
  evento.InfEvento.SetcOrgao(0);
  evento.InfEvento.tpAmb = TOrvoTipoAmbiente::taProducao;
  damdfe.Sistema.clear();
  damdfe.Usuario.clear();
  report::Document doc = Preparar(evento);
  EXPECT_EQ(TextoDe(doc, 0, "rllOrgao"), "41");
  EXPECT_EQ(TextoDe(doc, 0, "rllAmbiente"), "PRODUÇÃO");
  EXPECT_FALSE(Mostra(doc, 0, "rllMsgTeste"));
  EXPECT_EQ(TextoDe(doc, 0, "rllblSistema"), " - ");
  EXPECT_EQ(TextoDe(doc, 0, "rllDataHoraImpressao"), "DATA E HORA DA IMPRESSÃO: 01/06/2024 09:08:07");
  damdfe.Sistema = "Sistema da Loja";
  damdfe.Usuario = "CAIXA 1";
  EXPECT_EQ(TextoDe(Preparar(evento), 0, "rllblSistema"), "Sistema da Loja - CAIXA 1");

  // Another type in production: the form's own captions and no description band.
  evento.InfEvento.tpEvento = teCCe;
  doc = Preparar(evento);
  EXPECT_EQ(TextoDe(doc, 0, "rllLinha1"), "CANCELAMENTO");
  EXPECT_EQ(TextoDe(doc, 0, "rllLinha2"),
            "Não possui valor fiscal, simples representação do Cancelamento indicada abaixo.");
  EXPECT_FALSE(Mostra(doc, 0, "rllTituloDescricao"));
  // In homologation the band prints for its notice, without a description.
  evento.InfEvento.tpAmb = TOrvoTipoAmbiente::taHomologacao;
  doc = Preparar(evento);
  EXPECT_TRUE(Mostra(doc, 0, "rllMsgTeste"));
  EXPECT_FALSE(Mostra(doc, 0, "rlmDescricao"));
}

}  // namespace
}  // namespace orvo::mdfe
