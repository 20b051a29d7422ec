// cte/reports/dacte_evento_rl_test.cpp — the CT-e event printout through the DACTE printer: the
// PDF files of the events and their names, the pairing of events with the CT-e of the list, the
// bands each event type prints, one PDF for several events in a stream, and the correction
// letter's page against its golden picture.
#include "cte/reports/dacte_evento_rl.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "cte/messages/cte_env_evento.h"
#include "cte/messages/cte_evento_test_support.h"
#include "cte/reports/dacte_test_support.h"
#include "foundation/util_strings.h"
#include "platform/report/output.h"
#include "platform/report/report_test_support.h"
#include "platform/rtl/date_time.h"
#include "reports/common/formularios_test_support.h"
#include "tests/support/test_support.h"

namespace orvo::cte {
namespace {

using report::testing::InfoField;
using report::testing::PdfInfo;
using namespace testes;

// An event of the type for the CT-e of that number, with its Id and an accepted reply.
TInfEventoCollectionItem& NovoEvento(ComponenteComDACTE& c, TOrvoTipoEvento tipo, int nCT, int seq = 1) {
  TInfEventoCollectionItem& item = *c.cte.EventoCTe().Evento.New();
  teste::PreencherEvento(item.InfEvento, tipo);
  TInfEvento& e = item.InfEvento;
  e.chCTe = ChaveDoNumero(nCT);
  e.nSeqEvento = seq;
  e.Id = "ID" + e.TipoEvento() + e.chCTe + "0" + std::to_string(seq);
  item.RetInfEvento.cStat = 135;
  item.RetInfEvento.xMotivo = "Evento registrado e vinculado a CT-e";
  item.RetInfEvento.nProt = "135250000099" + std::to_string(100 + nCT % 900);
  item.RetInfEvento.dhRegEvento = rtl::EncodeDateTime(2025, 3, 7, 14, 6, 0, 0);
  return item;
}

std::string Texto(const std::string& pdf) { return report::testing::PageText(pdf, 1); }

std::vector<std::string> Separar(const std::string& texto) {
  std::vector<std::string> r;
  size_t inicio = 0;
  for (size_t fim; (fim = texto.find("\r\n", inicio)) != std::string::npos; inicio = fim + 2)
    r.push_back(texto.substr(inicio, fim - inicio));
  r.push_back(texto.substr(inicio));
  return r;
}

TEST(DACTeEvento, EventPdfsWithoutCTeOneFileEachAndTheirBands) {
  ComponenteComDACTE c;
  TInfEventoCollectionItem& cce = NovoEvento(c, teste::teCCe, 781);
  TInfCorrecaoCollectionItem& terceira = *cce.InfEvento.detEvento.infCorrecao.New();
  terceira = {"ide", "xObs", "Entregar no periodo da manha", 0};
  NovoEvento(c, teste::teCancelamento, 782);
  NovoEvento(c, teste::teEPEC, 783).InfEvento.detEvento.vICMS = 12.5;
  TInfEventoCollectionItem& insucesso = NovoEvento(c, teste::teInsucessoEntregaCTe, 784);
  c.dacte.Sistema = "Loja";
  c.dacte.Usuario = "caixa1";
  c.dacte.ImprimirEVENTOPDF();

  const std::vector<std::string> arquivos = Separar(c.dacte.ArquivoPDF);
  ASSERT_EQ(arquivos.size(), 4u) << c.dacte.ArquivoPDF;
  const auto& eventos = c.cte.EventoCTe().Evento;
  for (size_t i = 0; i < arquivos.size(); ++i) {
    EXPECT_EQ(arquivos[i], c.dacte.PathPDF() + foundation::FiltrarDigitos(eventos.Items(static_cast<int>(i))->InfEvento.Id) +
                               "-procEventoCTe.pdf");
    ASSERT_TRUE(std::filesystem::exists(arquivos[i])) << arquivos[i];
    EXPECT_EQ(InfoField(PdfInfo(arquivos[i]), "Pages"), "1");
  }

  const std::string carta = Texto(arquivos[0]);
  for (const char* t : {"CARTA DE CORREÇÃO ELETRÔNICA", "CONDIÇÕES DE USO", "Fica permitida a utilizacao de carta",
                        "de erro ocorrido na emissão de documentos fiscais", "I - as variaveis que determinam",
                        "II - a correção de dados cadastrais", "III - a data de emissão ou de saída.", "CORREÇÃO",
                        "rem", "nro", "170", "infQ", "qCarga", "12.5000", "xObs", "Entregar no periodo da manha",
                        "AMBIENTE DE HOMOLOGAÇÃO - SEM VALOR FISCAL", "Loja - caixa1",
                        "135 - Evento registrado e vinculado a CT-e", "DATA E HORA DA IMPRESSÃO: "})
    EXPECT_NE(carta.find(t), std::string::npos) << t << "\n" << carta;

  const std::string cancelamento = Texto(arquivos[1]);
  for (const char* t : {"EMITENTE", "TOMADOR DO SERVIÇO", "CONHECIMENTO DE TRANSPORTE ELETRÔNICO", "CORREÇÃO"})
    EXPECT_EQ(cancelamento.find(t), std::string::npos) << t;
  EXPECT_NE(cancelamento.find("Protocolo do CTe Cancelado: " + std::string(teste::kProtocolo)), std::string::npos)
      << cancelamento;
  EXPECT_NE(cancelamento.find("Servico de transporte nao realizado"), std::string::npos);
  EXPECT_NE(cancelamento.find(ChaveDoNumero(782)), std::string::npos);

  const std::string epec = Texto(arquivos[2]);
  EXPECT_NE(epec.find("EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC"), std::string::npos);
  EXPECT_NE(epec.find("12,50"), std::string::npos) << epec;
  EXPECT_NE(epec.find("1500,25"), std::string::npos) << epec;

  const std::string falha = Texto(arquivos[3]);
  EXPECT_NE(falha.find("INSUCESSO NA ENTREGA"), std::string::npos);
  EXPECT_NE(falha.find("-23,550520"), std::string::npos) << falha;
  EXPECT_NE(falha.find(insucesso.InfEvento.detEvento.xJustMotivo), std::string::npos) << falha;
}

// What the event form fills, as laid out, for each type: the titles and the description lines.
TEST(DACTeEvento, TitlesAndDescriptionByType) {
  ComponenteComDACTE c;
  struct Caso {
    TOrvoTipoEvento tipo;
    const char* titulo;
    const char* secao;
    std::string memo;
  } casos[] = {
      {teste::teCancelamento, "CANCELAMENTO", "DESCRIÇÃO",
       "Protocolo do CTe Cancelado: 135250000012345\nMotivo do Cancelamento    : Servico de transporte nao "
       "realizado\nChave do CTe Cancelado    : " +
           ChaveDoNumero(781)},
      {teste::teEPEC, "EVENTO PRÉVIO DE EMISSÃO EM CONTINGÊNCIA - EPEC", "DESCRIÇÃO",
       "Motivo do EPEC     : Sistema do autorizador fora do ar\nValor do ICMS      : 180,50\nValor da Prestação : "
       "1500,25\nValor da Carga     : 20000,00\nUF de inicio/fim da prestação: SP / PR"},
      {teste::teMultiModal, "REGISTROS DO MULTIMODAL", "DESCRIÇÃO",
       "Registro : Registro do operador multimodal 0001\nDocumento: 123456"},
      {teste::tePrestDesacordo, "PRESTAÇÃO DE SERVIÇO EM DESACORDO", "JUSTIFICATIVA",
       "Mercadoria entregue fora do prazo combinado"},
      {teste::teGTV, "INFORMAÇÕES DA GTV", "INFORMAÇÕES DO GTV",
       "Documento    : 00000000000000000001\nIdentificador: GTV00000000000000001"},
      {teste::teComprEntrega, "COMPROVANTE DE ENTREGA", "DESCRIÇÃO",
       "Documento: 12345678901\nNome     : Maria Recebedora\nLatitude : -23,550520\nLongitude: -46,633308"},
      {teste::teCancComprEntrega, "CANCELAMENTO DO COMPROVANTE DE ENTREGA", "DESCRIÇÃO",
       "Protocolo do Evento de Cancelamento: 135250000054321"},
      {teste::teCancPrestDesacordo, "CANCELAMENTO PRESTAÇÃO DE SERVIÇO EM DESACORDO", "DESCRIÇÃO",
       "Protocolo do Evento de Prestação Cancelado: 135250000012345"},
      {teste::teInsucessoEntregaCTe, "INSUCESSO NA ENTREGA", "DESCRIÇÃO",
       "Protocolo: 135250000012345\nData/Hora: 07/03/2025 09:15:00\nTentativa: 2\nLatitude : -23,550520\nLongitude: "
       "-46,633308\nMotivo   : Endereco do destinatario em obras"},
      {teste::teCancInsucessoEntregaCTe, "CANCELAMENTO DO INSUCESSO NA ENTREGA", "DESCRIÇÃO",
       "Protocolo do Evento de Cancelamento: 135250000012345"},
  };
  for (const Caso& caso : casos) {
    TInfEventoCollectionItem& evento = NovoEvento(c, caso.tipo, 781);
    TfrmCTeDAEventoRLRetrato form;
    form.fpDACTe = &c.dacte;
    form.fpEventoCTe = &evento;
    form.RLCTeEvento.Prepare();
    EXPECT_EQ(form.Texto("rllLinha1"), caso.titulo);
    EXPECT_EQ(form.Texto("lblTitulo_06"), caso.secao) << caso.titulo;
    EXPECT_EQ(form.Texto("rlmCondicoes"), caso.memo) << caso.titulo;
    EXPECT_FALSE(form.rlb_07_Correcao->Visible) << caso.titulo;
  }
  // A delivery failure for another reason than "other" prints the reason's description.
  TInfEventoCollectionItem& recusa = NovoEvento(c, teste::teInsucessoEntregaCTe, 781);
  recusa.InfEvento.detEvento.tpMotivo = TtpMotivo::tmRecusa;
  TfrmCTeDAEventoRLRetrato form;
  form.fpDACTe = &c.dacte;
  form.fpEventoCTe = &recusa;
  form.RLCTeEvento.Prepare();
  const std::string memo = form.Texto("rlmCondicoes");
  EXPECT_EQ(memo.substr(memo.rfind('\n') + 1), "Motivo   : " + MotivoInsucessoCTeParaDescricao(TtpMotivo::tmRecusa));
}

TEST(DACTeEvento, EachEventPrintsWithTheCTeOfItsKey) {
  ComponenteComDACTE c;
  CTeAutorizado(c.Novo(), 781);
  TCTe& os = c.Novo();
  CTeAutorizado(os, 782);
  AplicarDocumento(os, "CT-e OS de valores");
  os.infCTe.Id = "CTe" + ChaveDoNumero(782);
  NovoEvento(c, teste::teCancelamento, 782);
  NovoEvento(c, teste::teCCe, 781);
  NovoEvento(c, teste::teCCe, 999);
  c.dacte.ImprimirEVENTOPDF();
  const std::vector<std::string> arquivos = Separar(c.dacte.ArquivoPDF);
  ASSERT_EQ(arquivos.size(), 3u);

  const DACTeLido servico{arquivos[0]};
  EXPECT_NE(servico.Texto().find(os.toma.xNome), std::string::npos) << servico.Texto();
  EXPECT_NE(servico.Codigos(1).find("CODE-128:" + ChaveDoNumero(782)), std::string::npos);
  EXPECT_EQ(InfoField(PdfInfo(arquivos[0]), "Title"), "CANCELAMENTO - Conhecimento nº 000.000.782");

  const DACTeLido rodoviario{arquivos[1]};
  const TCTe& d = c.cte.Conhecimentos().Items(0)->CTe();
  EXPECT_NE(rodoviario.Texto().find(d.emit.xNome), std::string::npos);
  EXPECT_EQ(rodoviario.Codigos(1), "CODE-128:" + ChaveDoNumero(781) + "\n");

  // No CT-e of that key: the event alone.
  EXPECT_EQ(Texto(arquivos[2]).find("EMITENTE"), std::string::npos);
  EXPECT_EQ(DACTeLido{arquivos[2]}.Codigos(1), "");
}

// A homologation event of a type the printout does not describe: only the large homologation
// message under the design title; in production, no conditions band at all.
TEST(DACTeEvento, OtherTypeInHomologationOnlyTheTestMessage) {
  ComponenteComDACTE c;
  for (TOrvoTipoAmbiente ambiente : {TOrvoTipoAmbiente::taHomologacao, TOrvoTipoAmbiente::taProducao}) {
    TInfEventoCollectionItem& evento = NovoEvento(c, teste::teVinculoPgto, 781);
    evento.InfEvento.tpAmb = ambiente;
    TfrmCTeDAEventoRLRetrato form;
    form.fpDACTe = &c.dacte;
    form.fpEventoCTe = &evento;
    const report::Document documento = form.RLCTeEvento.Prepare();
    const bool homologacao = ambiente == TOrvoTipoAmbiente::taHomologacao;
    EXPECT_EQ(form.rlb_06_Condicoes->Visible, homologacao);
    EXPECT_EQ(form.Texto("lblTitulo_06"), "CONDICÕES DE USO");
    EXPECT_FALSE(form.Controle("rlmCondicoes")->Visible);
    EXPECT_EQ(form.Controle("rllMsgTeste")->Visible, homologacao);
    EXPECT_EQ(form.Texto("rllLinha1"), "CARTA DE CORREÇÃO ELETRÔNICA");
  }
}

TEST(DACTeEvento, StreamWithACTeHoldsItsEventAloneWithoutOneEveryEvent) {
  ComponenteComDACTE c;
  CTeAutorizado(c.Novo(), 781);
  CTeAutorizado(c.Novo(), 782);
  NovoEvento(c, teste::teCCe, 781);
  NovoEvento(c, teste::teCancelamento, 782);
  NovoEvento(c, teste::teEPEC, 783);
  const TCTe& segundo = c.cte.Conhecimentos().Items(1)->CTe();

  std::string pdf;
  c.dacte.ImprimirEVENTOPDF(pdf, &segundo);
  orvo::testing::WriteFileBytes(c.pasta.path() / "um.pdf", pdf);
  const DACTeLido um{c.pasta.path() / "um.pdf"};
  EXPECT_EQ(um.Paginas(), 1);
  EXPECT_NE(um.Texto().find("CANCELAMENTO"), std::string::npos);
  EXPECT_EQ(InfoField(PdfInfo(um.pdf), "Title"), "CANCELAMENTO - Conhecimento nº 000.000.782");

  std::string todos = "%";  // the stream is appended to, not emptied
  c.dacte.ImprimirEVENTOPDF(todos);
  ASSERT_EQ(todos.substr(0, 5), "%%PDF");
  orvo::testing::WriteFileBytes(c.pasta.path() / "todos.pdf", todos.substr(1));
  const DACTeLido varios{c.pasta.path() / "todos.pdf"};
  ASSERT_EQ(varios.Paginas(), 3);
  EXPECT_NE(varios.Texto(1).find("CARTA DE CORREÇÃO ELETRÔNICA"), std::string::npos);
  EXPECT_NE(varios.Texto(2).find("CANCELAMENTO"), std::string::npos);
  EXPECT_NE(varios.Texto(2).find("EMITENTE"), std::string::npos);
  EXPECT_NE(varios.Texto(3).find("EPEC"), std::string::npos);
  EXPECT_EQ(varios.Texto(3).find("EMITENTE"), std::string::npos);
}

// Without CT-e in the list and without one given, the stream holds every event without CT-e.
TEST(DACTeEvento, StreamWithoutAnyCTeHoldsEveryEvent) {
  ComponenteComDACTE c;
  NovoEvento(c, teste::teCCe, 781);
  NovoEvento(c, teste::teCancelamento, 782);
  std::string pdf;
  c.dacte.ImprimirEVENTOPDF(pdf);
  orvo::testing::WriteFileBytes(c.pasta.path() / "eventos.pdf", pdf);
  const DACTeLido lido{c.pasta.path() / "eventos.pdf"};
  ASSERT_EQ(lido.Paginas(), 2);
  EXPECT_EQ(lido.Texto(1).find("EMITENTE"), std::string::npos);
  EXPECT_NE(lido.Texto(2).find("CANCELAMENTO"), std::string::npos);
}

// A printer linked to no component has no event or voiding to print: nothing, and no file named.
TEST(DACTeEvento, UnlinkedPrinterPrintsNothing) {
  TOrvoCTeDACTeRL dacte;
  reports::testing::ImpressoraDeImagens impressora;
  report::ScopedPrintSink escopo(impressora);
  dacte.ArquivoPDF = "anterior.pdf";
  std::string pdf;
  EXPECT_NO_THROW({
    dacte.ImprimirEVENTO();
    dacte.ImprimirEVENTOPDF();
    dacte.ImprimirEVENTOPDF(pdf);
    dacte.ImprimirINUTILIZACAO();
    dacte.ImprimirINUTILIZACAOPDF();
  });
  EXPECT_TRUE(impressora.Trabalhos.empty());
  EXPECT_EQ(dacte.ArquivoPDF, "");
  EXPECT_EQ(pdf, "");
}

// The correction letter of another system, read with its reply, printed with its CT-e at the
// monitor's DACTE margins.
TEST(DACTeEventoImagem, CorrectionLetterMatchesGoldenImage) {
  ComponenteComDACTE c;
  c.dacte.MargemSuperior = 8;
  c.dacte.MargemInferior = 8;
  c.dacte.MargemEsquerda = 6;
  c.dacte.MargemDireita = 5.1;
  c.dacte.Sistema = "Projeto Orvo";
  ASSERT_TRUE(c.cte.EventoCTe().LerXML((orvo::testing::SharedDataDir() / "samples/cte/sped-da/proccce.xml").string()));
  const TInfEventoCollectionItem& evento = *c.cte.EventoCTe().Evento.Items(0);
  EXPECT_EQ(evento.InfEvento.tpEvento, teste::teCCe);
  TCTe& d = c.Novo();
  CTeAutorizado(d);
  d.infCTe.Id = "CTe" + evento.InfEvento.chCTe;
  reports::testing::ImpressoraDeImagens impressora;
  report::ScopedPrintSink escopo(impressora);
  c.dacte.ImprimirEVENTO();
  ASSERT_EQ(impressora.Trabalhos.size(), 1u);
  EXPECT_EQ(impressora.Trabalhos[0].Paginas, 1);
  reports::testing::ConferirFormulario(impressora.Trabalhos[0], "cte/reports/testdata/dacte_evento_cce.png",
                                       "CODE-128:" + evento.InfEvento.chCTe + "\n");
}

}  // namespace
}  // namespace orvo::cte
