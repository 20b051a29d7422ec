// The console's NF-e test actions run as the page runs them (answers in question order, a
// raised error handed to TratarExcecao), with the monitor's NF-e component against the
// tax-service stand-in (loopback HTTPS demanding the test PKI's client certificate), and the
// monthly archive's actions over a temporary program folder.
#include "monitor/nfe/acoes_teste_nfe.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "monitor/core/nfe_monitor.h"
#include "monitor/core/util_unit.h"
#include "monitor/nfe/comando_nfe_test_support.h"
#include "monitor/nfe/do_nfp.h"
#include "monitor/nfe/monitor_nfe.h"
#include "nfe/config/nfe_configuracoes.h"
#include "nfe/danfe_nfe_classes.h"
#include "nfe/nfe_web_services_test_support.h"
#include "platform/rtl/code_pages.h"
#include "platform/rtl/date_time.h"
#include "tests/support/test_support.h"

namespace orvo::monitor {
namespace {

namespace fs = std::filesystem;
using namespace orvo::nfe::teste;
using orvo::testing::ReadFileBytes;

const TAcaoTeste& Acao(const TfrmOrvoNfeMonitor& monitor, const std::string& id) {
  for (const TAcaoTeste& a : monitor.Acoes)
    if (a.Id == id) return a;
  throw std::logic_error("no action " + id);
}

// Runs the action as the page does: an error goes to TratarExcecao. Whether it ran through.
bool ComoAPagina(TfrmOrvoNfeMonitor& monitor, const std::string& id, const std::vector<std::string>& respostas,
                 TResultadoAcao* resultado = nullptr) {
  try {
    TResultadoAcao r = Acao(monitor, id).Executar(monitor, respostas);
    if (resultado) *resultado = std::move(r);
    return true;
  } catch (const std::exception& e) {
    monitor.TratarExcecao(e);
    return false;
  }
}

std::string UltimaLinha(const TfrmOrvoNfeMonitor& monitor) {
  return monitor.mResp.Count() == 0 ? std::string() : monitor.mResp[monitor.mResp.Count() - 1];
}

// ---- What the page asks ----------------------------------------------------------------------------

TEST(AcoesTesteNFe, ActionsDeclareTheirButtonsAndQuestionsInOrder) {
  TEventLoop loop;
  TMonitorComNFe monitor(loop);
  struct {
    const char* id;
    const char* painel;
    const char* legenda;
    std::vector<std::string> perguntas;  // "<title>|<prompt>|<default>" or "arquivo <default>"
  } casos[] = {
      {"btnStatusServ", "pComandos", "Status Serviço", {}},
      {"btnConsultar", "pComandos", "Consultar NFe", {"arquivo *.*"}},
      {"btnCancNF", "pComandos", "Cancelamento NFe",
       {"arquivo *.*", "WebServices Eventos: Cancelamento|Identificador de controle do Lote de envio do Evento|1",
        "WebServices Cancelamento|Justificativa|"}},
      {"btnInutilizar", "pComandos", "Inutilizar NFe",
       {"WebServices Inutilização |CNPJ|", "WebServices Inutilização |Ano|", "WebServices Inutilização |Modelo|",
        "WebServices Inutilização |Serie|", "WebServices Inutilização |Número Inicial|",
        "WebServices Inutilização |Número Final|", "WebServices Inutilização |Justificativa|"}},
      {"btnEnviar", "pComandos", "Enviar XML NFe", {"WebServices Enviar|Numero do Lote|", "arquivo *-nfe.XML"}},
      {"btnImprimir", "pComandos", "Imprimir NFe", {"arquivo *-nfe.XML"}},
      {"btnEnviarEmail", "pComandos", "Imprimir NFCe", {"arquivo *-nfe.XML"}},
      {"btnEnviarNFP", "tsNFP", "Relatorio - NFe", {"Nota Fiscal Eletrônica|Informe o Mês/Ano (Ex. 01/2020):|*"}},
      {"Button20", "tsNFP", "Relatorio - NFCe",
       {"Nota Fiscal Consumidor Eletrônica|Informe o Mês/Ano (Ex. 01/2020):|*"}},
      {"Button13", "tsNFP", "Relatorio - SAT",
       {"Cupom Fiscal Eletrônico - SAT|Informe o Mês/Ano (Ex. 01/2020):|*"}},
      {"Button21", "tsNFP", "Relatorio - NFSe",
       {"Nota Fiscal de Serviço Eletrônica|Informe o Mês/Ano (Ex. 01/2020):|*"}},
      {"Button19", "tsNFP", "Enviar NFP", {"Arquivos Fiscais|Informe o Mês/Ano (Ex. 01/2020):|*"}},
      {"Button22", "tsNFP", "Testar Envio NFP", {}},
      {"btnTestarNFP", "tsNFP", "Testar Envio",
       {"sim/não|Deseja enviar o mês competência fechado? (caso não, será enviada a competência atual que pode "
        "ainda não estar encerrada)"}},
      {"btnCarregarLog", "tsNFP", "Recarregar LOG", {}},
  };
  ASSERT_EQ(monitor.Acoes.size(), std::size(casos));
  for (size_t i = 0; i < std::size(casos); ++i) {
    const auto& c = casos[i];
    const TAcaoTeste& a = monitor.Acoes[i];
    EXPECT_EQ(a.Id, c.id);
    EXPECT_EQ(a.Painel, c.painel) << c.id;
    EXPECT_EQ(a.Legenda, c.legenda) << c.id;
    std::vector<std::string> perguntas;
    for (const TPerguntaAcao& p : a.Perguntas) {
      switch (p.Tipo) {
        case TPerguntaAcao::TTipo::Arquivo:
          perguntas.push_back("arquivo " + p.Padrao);
          EXPECT_EQ(p.Titulo, "Selecione a NFE") << c.id;
          EXPECT_EQ(p.Filtro,
                    "Arquivos NFE (*-nfe.XML)|*-nfe.XML|Arquivos XML (*.XML)|*.XML|Todos os Arquivos (*.*)|*.*");
          break;
        case TPerguntaAcao::TTipo::SimNao: perguntas.push_back("sim/não|" + p.Prompt); break;
        case TPerguntaAcao::TTipo::Texto:
          // The month questions propose the month of the moment they are asked.
          perguntas.push_back(p.Titulo + "|" + p.Prompt + "|" + (p.PadraoAtual ? "*" : p.Padrao));
          break;
      }
    }
    EXPECT_EQ(perguntas, c.perguntas) << c.id;
  }
}

// ---- NF-e against the stand-in ---------------------------------------------------------------------

class AcoesNFeTest : public ClientesNFe {
 protected:
  void SetUp() override {
    ClientesNFe::SetUp();
    DefinirPastaDoPrograma(dir.path().string() + "/");
    relogio = orvo::rtl::SetLocalClock([] { return orvo::rtl::EncodeDateTime(2026, 12, 14, 10, 0, 0, 0); });
    Configurar(*ParteNFe(monitor).ComponenteNFe);
    ParteNFe(monitor).ConfiguracoesNFe().Arquivos().SetPathSchemas(PastaDeSchemas().string());
    ParteNFe(monitor).ComponenteNFe->WebServices().Retorno().Espera.Dormir = [](int) {};
    // No configuration was read: the command log has no file.
    monitor.Controles.cbLog = false;
  }
  void TearDown() override {
    orvo::rtl::SetLocalClock(relogio);
    EXPECT_TRUE(sefaz.Findings().empty()) << sefaz.Findings().front();
  }

  // A signed NF-e written into the save folder; its path.
  std::string GravarNFe(int numero) {
    nfe::NotaFiscal& nota = NovaNFe();
    nota.NFe().Ide.nNF = numero;
    nota.Assinar();
    const fs::path arquivo = dir / (std::to_string(numero) + "-nfe.xml");
    WriteFileBytes(arquivo, nota.XMLAssinado());
    chave = nota.NumID();
    digest = nota.NFe().signature.DigestValue;
    nfe.NotasFiscais().Clear();
    return arquivo.string();
  }
  // The situation query answers `cStat` with a protocol for the document written last.
  void ResponderConsulta(int cStat) {
    sefaz.ReplyScripted("/NFe_SP_H/NfeConsultaProtocolo", {[this, cStat](const RecordedRequest& r) {
                          const std::string pedida = Trecho(r.body, "<chNFe>([^<]*)<");
                          return RetConsSit(cStat, "Autorizado o uso da NF-e", pedida,
                                            cStat == 100 ? Protocolo({pedida, digest}, 100) : "");
                        }});
  }
  std::vector<std::string> Rotas() const {
    std::vector<std::string> rotas;
    for (const RecordedRequest& r : sefaz.Requests()) rotas.push_back(r.Path().substr(r.Path().rfind('/') + 1));
    return rotas;
  }

  orvo::rtl::TLocalClock relogio;
  std::string chave, digest;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
};

TEST_F(AcoesNFeTest, StatusShowsTheServiceReason) {
  sefaz.ReplySample("/NFe_SP_H/NfeStatusServico", "nfe/sped-nfe/retConsStatServ.xml");
  ASSERT_TRUE(ComoAPagina(monitor, "btnStatusServ", {}));
  EXPECT_EQ(UltimaLinha(monitor), "Serviço em Operação");
  // The page's answer view reads the same text from "temp.xml", in Windows-1252.
  EXPECT_EQ(ReadFileBytes(dir / "temp.xml"), orvo::rtl::Utf8ToCp1252("Serviço em Operação\r\n"));
}

// A failure of any action ends in the answer pane with its message.
TEST_F(AcoesNFeTest, AFailingActionLeavesItsMessageInTheAnswerPane) {
  sefaz.ReplyFault("/NFe_SP_H/NfeStatusServico", "soap:Server", "Servico indisponivel");
  const std::string ausente = (dir / "nenhuma-nfe.xml").string();
  struct {
    const char* id;
    std::vector<std::string> respostas;
    std::string mensagem;  // empty: the service's message, whatever it says
  } casos[] = {
      {"btnStatusServ", {}, ""},
      {"btnConsultar", {ausente}, "Arquivo " + ausente + " não encontrado."},
      {"btnImprimir", {ausente}, "Arquivo " + ausente + " não encontrado."},
      {"btnEnviar", {"12", ausente}, "Arquivo " + ausente + " não encontrado."},
      {"btnInutilizar", {"11222333000181", "26", "55"}, "A ação espera 7 respostas e recebeu 3."},
  };
  for (const auto& c : casos) {
    monitor.mResp.Clear();
    EXPECT_FALSE(ComoAPagina(monitor, c.id, c.respostas)) << c.id;
    ASSERT_EQ(monitor.mResp.Count(), 1) << c.id;
    if (c.mensagem.empty())
      EXPECT_FALSE(UltimaLinha(monitor).empty()) << c.id;
    else
      EXPECT_EQ(UltimaLinha(monitor), c.mensagem) << c.id;
  }
}

TEST_F(AcoesNFeTest, QueryLoadsTheChosenFileAloneAndShowsTheReply) {
  const std::string arquivo = GravarNFe(501);
  NovaNFe();  // a document left in the list by an earlier operation
  ResponderConsulta(100);
  ASSERT_TRUE(ComoAPagina(monitor, "btnConsultar", {arquivo})) << UltimaLinha(monitor);
  EXPECT_EQ(Rotas(), std::vector<std::string>{"NfeConsultaProtocolo"});
  EXPECT_EQ(Trecho(sefaz.Requests()[0].body, "<chNFe>([^<]*)<"), chave);
  EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->NotasFiscais().Count(), 1);
  EXPECT_NE(UltimaLinha(monitor).find("<cStat>100</cStat>"), std::string::npos) << UltimaLinha(monitor);
  EXPECT_FALSE(ParteNFe(monitor).ComponenteNFe->WebServices().Enviar().Sincrono);
}

TEST_F(AcoesNFeTest, CancellationQueriesThenSendsTheEventWithTheBatchAndJustification) {
  const std::string arquivo = GravarNFe(502);
  ResponderConsulta(100);
  AutoridadeDeEventos("/NFe_SP_H/RecepcaoEvento");
  ASSERT_TRUE(ComoAPagina(monitor, "btnCancNF", {arquivo, "7", "Cancelamento por erro de digitacao"}))
      << UltimaLinha(monitor);

  EXPECT_EQ(Rotas(), (std::vector<std::string>{"NfeConsultaProtocolo", "RecepcaoEvento"}));
  const RecordedRequest pedido = sefaz.Requests()[1];  // a copy: Requests() returns a new list
  EXPECT_EQ(Trecho(pedido.body, "<idLote>([^<]*)<"), "7");
  const std::vector<std::string> eventos = TaxServiceStandIn::Payloads(pedido, "evento");
  ASSERT_EQ(eventos.size(), 1u);
  EXPECT_EQ(Trecho(eventos[0], "<chNFe>([^<]*)<"), chave);
  EXPECT_EQ(Trecho(eventos[0], "<tpEvento>([^<]*)<"), "110111");
  EXPECT_EQ(Trecho(eventos[0], "<nProt>([^<]*)<"), "135260000000001");
  EXPECT_EQ(Trecho(eventos[0], "<xJust>([^<]*)<"), "Cancelamento por erro de digitacao");
  EXPECT_TRUE(Trecho(eventos[0], "<dhEvento>([^<]*)<").starts_with("2026-12-14T10:00:00")) << eventos[0];
  // The pane shows the query's reply, then the event service's.
  ASSERT_GE(monitor.mResp.Count(), 2);
  EXPECT_NE(monitor.mResp[monitor.mResp.Count() - 2].find("retConsSitNFe"), std::string::npos);
  EXPECT_NE(UltimaLinha(monitor).find("retEnvEvento"), std::string::npos) << UltimaLinha(monitor);

  // A batch identifier that is no number sends no event.
  sefaz.ClearRequests();
  EXPECT_FALSE(ComoAPagina(monitor, "btnCancNF", {arquivo, "lote7", "Cancelamento por erro de digitacao"}));
  EXPECT_EQ(UltimaLinha(monitor),
            "Parâmetro Identificador de controle do Lote de envio do Evento=\"lote7\": não é um número inteiro");
  EXPECT_TRUE(PedidosPara("RecepcaoEvento").empty());
}

TEST_F(AcoesNFeTest, VoidingTakesItsSevenAnswersAndShowsTheReply) {
  sefaz.ReplyRecorded("/NFe_SP_H/NfeInutilizacao", teste::InutilizacaoDaAmostra("11222333000181", "26", "54"));
  // A number that is no number sends nothing.
  const char* const perguntas[] = {"", "Ano", "Modelo", "Serie", "Número Inicial", "Número Final"};
  for (size_t i : {1u, 2u, 3u, 4u, 5u}) {
    std::vector<std::string> respostas = {"11222333000181", "26", "55", "3", "53", "53", "Numeracao pulada pelo sistema"};
    respostas[i] += "x";
    EXPECT_FALSE(ComoAPagina(monitor, "btnInutilizar", respostas)) << i;
    EXPECT_EQ(UltimaLinha(monitor),
              std::string("Parâmetro ") + perguntas[i] + "=\"" + respostas[i] + "\": não é um número inteiro");
  }
  EXPECT_TRUE(sefaz.Requests().empty());

  ASSERT_TRUE(ComoAPagina(monitor, "btnInutilizar",
                          {"11222333000181", "26", "55", "3", "53", "54", "Numeracao pulada pelo sistema"}))
      << UltimaLinha(monitor);
  ASSERT_EQ(sefaz.Requests().size(), 1u);
  EXPECT_NE(TaxServiceStandIn::Payload(sefaz.Requests()[0], "inutNFe")
                .find("<ano>26</ano><CNPJ>11222333000181</CNPJ><mod>55</mod><serie>3</serie><nNFIni>53</nNFIni>"
                      "<nNFFin>54</nNFFin><xJust>Numeracao pulada pelo sistema</xJust>"),
            std::string::npos);
  EXPECT_NE(UltimaLinha(monitor).find("<cStat>102</cStat>"), std::string::npos) << UltimaLinha(monitor);
}

// A printer of either form that counts its prints and fails on demand.
template <class Formulario>
class ImpressoraDeTeste : public Formulario {
 public:
  void ImprimirDANFE(const orvo::nfe::TNFe* = nullptr) override {
    ++impressoes;
    if (falhar) throw std::runtime_error("Impressora desligada");
  }
  int impressoes = 0;
  bool falhar = false;
};
using DANFEDeTeste = ImpressoraDeTeste<orvo::nfe::TOrvoNFeDANFEClass>;
using DANFCeDeTeste = ImpressoraDeTeste<orvo::nfe::TOrvoNFeDANFCEClass>;

// "Imprimir NFCe" borrows the receipt printer for its print only: afterwards, and after a
// failed print too, the NF-e prints go to the DANFE they went to before.
TEST_F(AcoesNFeTest, PrintsUseTheirFormAndTheNFeKeepsItsDANFE) {
  auto danfe = std::make_unique<DANFEDeTeste>();
  auto danfce = std::make_unique<DANFCeDeTeste>();
  DANFEDeTeste& rl = *danfe;
  DANFCeDeTeste& fortes = *danfce;
  ParteNFe(monitor).OrvoNFeDANFeRL1 = std::move(danfe);
  ParteNFe(monitor).OrvoNFeDANFCeFortes1 = std::move(danfce);
  ParteNFe(monitor).ComponenteNFe->SetDANFE(&rl);
  const std::string arquivo = GravarNFe(503);
  struct {
    const char* id;
    bool falhar;
    int danfe, danfce;  // prints of each form so far
  } casos[] = {
      {"btnImprimir", false, 1, 0},
      {"btnEnviarEmail", false, 1, 1},
      {"btnImprimir", false, 2, 1},
      {"btnEnviarEmail", true, 2, 2},
      {"btnImprimir", false, 3, 2},
  };
  for (const auto& c : casos) {
    fortes.falhar = c.falhar;
    EXPECT_EQ(ComoAPagina(monitor, c.id, {arquivo}), !c.falhar) << c.id;
    EXPECT_EQ(rl.impressoes, c.danfe) << c.id;
    EXPECT_EQ(fortes.impressoes, c.danfce) << c.id;
    EXPECT_EQ(ParteNFe(monitor).ComponenteNFe->DANFE(), &rl) << c.id;
    // The pane shows this print's outcome alone: the failure, or nothing after a print that went.
    EXPECT_EQ(UltimaLinha(monitor), c.falhar ? "Impressora desligada" : "") << c.id;
  }
}

TEST_F(AcoesNFeTest, SendGoesForLaterProcessingInTheBatchTyped) {
  const std::string arquivo = GravarNFe(504);
  EXPECT_FALSE(ComoAPagina(monitor, "btnEnviar", {"", arquivo}));
  EXPECT_EQ(UltimaLinha(monitor), "Parâmetro Numero do Lote=\"\": não é um número inteiro");
  EXPECT_TRUE(sefaz.Requests().empty());

  sefaz.ReplyScripted("/NFe_SP_H/NfeAutorizacao", {[](const RecordedRequest&) {
                        return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeAutorizacao4\">"
                               "<retEnviNFe " + std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP"
                               "</verAplic><cStat>103</cStat><xMotivo>Lote recebido com sucesso</xMotivo><cUF>35"
                               "</cUF><dhRecbto>2026-12-14T10:00:00-03:00</dhRecbto><infRec><nRec>351000000012345"
                               "</nRec><tMed>1</tMed></infRec></retEnviNFe></nfeResultMsg>";
                      }});
  sefaz.ReplyScripted("/NFe_SP_H/NfeRetAutorizacao", {[this](const RecordedRequest&) {
                        return "<nfeResultMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeRetAutorizacao4\">"
                               "<retConsReciNFe " + std::string(kNS) + " versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP"
                               "</verAplic><nRec>351000000012345</nRec><cStat>104</cStat><xMotivo>Lote processado"
                               "</xMotivo><cUF>35</cUF><dhRecbto>2026-12-14T10:00:05-03:00</dhRecbto>" +
                               Protocolo({chave, digest}, 100) + "</retConsReciNFe></nfeResultMsg>";
                      }});
  auto danfe = std::make_unique<DANFEDeTeste>();
  DANFEDeTeste& rl = *danfe;
  ParteNFe(monitor).OrvoNFeDANFeRL1 = std::move(danfe);
  ParteNFe(monitor).ComponenteNFe->SetDANFE(&rl);
  ASSERT_TRUE(ComoAPagina(monitor, "btnEnviar", {"42", arquivo})) << UltimaLinha(monitor);
  EXPECT_EQ(Rotas(), (std::vector<std::string>{"NfeAutorizacao", "NfeRetAutorizacao"}));
  const std::string envio = TaxServiceStandIn::Payload(sefaz.Requests()[0], "enviNFe");
  EXPECT_NE(envio.find("<idLote>42</idLote><indSinc>0</indSinc>"), std::string::npos) << envio;
  EXPECT_EQ(rl.impressoes, 1);  // confirmed, so printed
  EXPECT_NE(UltimaLinha(monitor).find("retConsReciNFe"), std::string::npos) << UltimaLinha(monitor);
}

// ---- Monthly archive -------------------------------------------------------------------------------

// A program folder with the archive's settings and the clock on 3 April 2024.
class AcoesArquivoFiscalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DefinirPastaDoPrograma(dir.path().string());
    anterior = orvo::rtl::SetLocalClock([this] { return agora; });
    WriteFileBytes(dir / "Vestrel_DFe.ini", "[VestrelNFe]\r\nIntervalo=50\r\n");
    monitor.VigiarPasta = false;
    monitor.FormCreate();
    monitor.DoOrvoTimer();
    TControlesConfiguracao& c = monitor.Controles;
    c.edtEmpresaRazao = "Mercado Azul Ltda";
    c.edtEmpresFant = "Mercado Azul";
    c.edtEmpresaCnpj = "11222333000181";
    c.edtContabilNome = "Contabil Norte";
    c.edtContabilResp = "Marta";
    c.edtContabilMail1 = "marta@contabil.test";
    c.edtIdentificador = "NFe CAIXA";
    c.cbfDiaNfp = "05";
  }
  void TearDown() override { orvo::rtl::SetLocalClock(anterior); }

  orvo::testing::TempDir dir;
  orvo::rtl::TDateTime agora = orvo::rtl::EncodeDateTime(2024, 4, 3, 10, 0, 0, 0);
  orvo::rtl::TLocalClock anterior;
  TEventLoop loop;
  TMonitorComNFe monitor{loop};
};

TEST_F(AcoesArquivoFiscalTest, MonthQuestionProposesTheMonthOfTheMoment) {
  const TPerguntaAcao& mes = Acao(monitor, "btnEnviarNFP").Perguntas.at(0);
  ASSERT_TRUE(mes.PadraoAtual);
  EXPECT_EQ(mes.PadraoAtual(monitor), "04/2024");
  // The monitor runs for months: the proposal follows the calendar.
  agora = orvo::rtl::EncodeDateTime(2024, 5, 1, 0, 0, 1, 0);
  EXPECT_EQ(mes.PadraoAtual(monitor), "05/2024");
}

TEST_F(AcoesArquivoFiscalTest, ReportsPreviewTheOutputBooksOfNFeAndNFCeOnly) {
  struct {
    const char* id;
    std::string pdf;  // relative to the program folder; empty: none
  } casos[] = {
      {"btnEnviarNFP", "NFP/03-2024/NFe 03-2024.pdf"},
      {"Button20", "NFP/03-2024/NFCe 03-2024.pdf"},
      {"Button13", ""},
      {"Button21", ""},
  };
  for (const auto& c : casos) {
    TResultadoAcao r;
    ASSERT_TRUE(ComoAPagina(monitor, c.id, {"03/2024"}, &r)) << c.id << ": " << UltimaLinha(monitor);
    EXPECT_EQ(r.ArquivoPDF, c.pdf.empty() ? "" : PastaDoPrograma() + c.pdf) << c.id;
    EXPECT_EQ(fs::is_regular_file(r.ArquivoPDF), !c.pdf.empty()) << c.id;
  }
  // A month that is blank is refused.
  EXPECT_FALSE(ComoAPagina(monitor, "btnEnviarNFP", {"  "}));
  EXPECT_EQ(UltimaLinha(monitor), "Informe mes/ano valido.");
}

TEST_F(AcoesArquivoFiscalTest, LogGridListsTheRowsNewestFirst) {
  // Written on 28 March, then on 2 April: by their text the older one would sort first.
  agora = orvo::rtl::EncodeDateTime(2024, 3, 28, 9, 0, 0, 0);
  ParteNFe(monitor).DoNFP->GravarLog("02/2024", "NFP", "Envio automatico p/ marta@contabil.test", "SUCESSO");
  agora = orvo::rtl::EncodeDateTime(2024, 4, 2, 9, 30, 0, 0);
  ParteNFe(monitor).DoNFP->GravarLog("03/2024", "NFP", "Erro no envio dos arquivos: error", "ERRO");

  TResultadoAcao grade;
  ASSERT_TRUE(ComoAPagina(monitor, "btnCarregarLog", {}, &grade));
  EXPECT_EQ(grade.Colunas, (std::vector<std::string>{"id", "mesano", "datahora", "descricao", "status"}));
  EXPECT_EQ(grade.Linhas,
            (std::vector<std::vector<std::string>>{
                {"2", "03/2024", "02/04/2024 09:30:00", "Erro no envio dos arquivos: error", "ERRO"},
                {"1", "02/2024", "28/03/2024 09:00:00", "Envio automatico p/ marta@contabil.test", "SUCESSO"}}));

  // The test dispatch runs (here it stops at once: the automatic dispatch is off) and then
  // reloads the grid.
  TResultadoAcao depois;
  ASSERT_TRUE(ComoAPagina(monitor, "btnTestarNFP", {"S"}, &depois));
  EXPECT_EQ(depois.Linhas, grade.Linhas);
  // With the dispatch on and a setting missing, the test dispatch says which.
  monitor.Controles.ckbEnviarNFP = true;
  monitor.Controles.edtIdentificador.clear();
  ASSERT_TRUE(ComoAPagina(monitor, "btnTestarNFP", {"N"}, &depois));
  EXPECT_EQ(UltimaLinha(monitor),
            "Configure os seguintes dados em WebService para envio dos Arquivos:\r\n * Identificador API do Cliente.");
  EXPECT_EQ(depois.Linhas.size(), 2u);
}

}  // namespace
}  // namespace orvo::monitor
