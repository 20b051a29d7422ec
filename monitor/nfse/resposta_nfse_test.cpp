// The NFS-e result report: its header, the block of each operation with the responses the tests
// fill, the key lines with the program folder taken off the note's file, and the notes' summary.
#include "monitor/nfse/resposta_nfse.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "monitor/core/util_unit.h"
#include "monitor/nfse/ini_nfse_test_support.h"
#include "nfse/model/nfse_classes.h"
#include "nfse/model/nfse_respostas.h"
#include "nfse/nfse_notas_fiscais.h"
#include "nfse/provider/nfse_provider_sem_fases_test_support.h"
#include "nfse/webservice/nfse_webservice_test_support.h"
#include "platform/rtl/exceptions.h"

namespace orvo::monitor {
namespace {

using namespace orvo::nfse;
using namespace orvo::monitor::teste;

std::string Texto(const std::vector<std::string>& linhas) {
  std::string texto;
  for (const std::string& linha : linhas) texto += linha + "\r\n";
  return texto;
}

const std::vector<std::string> kCabecalho{"Requisição", "Ambiente: 2", "Cidade  : Florianopolis/SC",
                                          "Provedor: Betha Versão: 2.02", ""};

std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

class RespostaNFSeXTest : public ComponenteNFSeXTeste {
 protected:
  void SetUp() override {
    ComponenteNFSeXTeste::SetUp();
    pasta_anterior = PastaDoPrograma();
    DefinirPastaDoPrograma("/opt/monitor");
    Municipio(kMunicipioAbrasf);
    // A provider whose general settings (the follow-up queries) the test sets.
    nfse.DefinirProvider(TOrvoNFSeXProvider::Criar<orvo::nfse::teste::TProvedorDeTeste>(&nfse));
    nfse.Configuracoes().WebServices().Ambiente = orvo::dfe::TOrvoTipoAmbiente::taHomologacao;
  }
  void TearDown() override {
    DefinirPastaDoPrograma(pasta_anterior);
    ComponenteNFSeXTeste::TearDown();
  }

  TNotaFiscal& Nota(const std::string& numero, const std::string& arquivo) {
    TNotaFiscal& nota = *nfse.NotasFiscais().New();
    nota.NFSe().Numero = numero;
    nota.NFSe().CodigoVerificacao = "AB12";
    nota.NFSe().Prestador.RazaoSocial = "Loja Ltda";
    nota.NFSe().Tomador.RazaoSocial = "Maria";
    nota.NFSe().infNFSe.ID = "NFS42054072211222333000181000000000000123";
    nota.NomeArq = arquivo;
    return nota;
  }

  static void Erro(TNFSeEventoCollection& lista, const std::string& codigo, const std::string& texto) {
    TNFSeEventoCollectionItem& item = *lista.New();
    item.Codigo = codigo;
    item.Descricao = texto;
    item.Correcao = "Corrija " + codigo;
  }

  const std::vector<std::string> kResumoNota{"",
                                             "NFS-e Numero....: 123",
                                             "Cod. Verificacao: AB12",
                                             "Prestador.......: Loja Ltda",
                                             "Tomador.........: Maria",
                                             "Nome do arquivo.: /opt/monitor/NFs/123-nfse.xml",
                                             "==> Xml da nota salvo na pasta e com o nome informado acima."};
  std::string pasta_anterior;
};

TEST_F(RespostaNFSeXTest, ASuccessfulGenerationGivesTheKeyLinesWithTheFileBelowTheProgramFolder) {
  Nota("123", "/opt/monitor/NFs/123-nfse.xml");
  TNFSeEmiteResponse& emite = nfse.WebService().Emite();
  emite.ModoEnvio = TmodoEnvio::meUnitario;
  emite.Sucesso = true;
  emite.NumeroLote = "12";
  emite.Protocolo = "P-77";
  emite.NumeroNota = "123";
  const std::vector<std::string> bloco{"Método Executado: Gerar NFSe",
                                       "",
                                       "Parâmetros de Envio",
                                       "",
                                       "Parâmetros de Retorno",
                                       "Sucesso   = 1",
                                       "Lote      = 12",
                                       "Protocolo = P-77",
                                       "Numero    = 123",
                                       "Chave     = NFS42054072211222333000181000000000000123"};
  EXPECT_EQ(MontarRespostaNFSeX(nfse, TMetodo::tmGerar, false),
            Texto(kCabecalho + bloco + std::vector<std::string>{"Arquivo   = NFs/123-nfse.xml"} + kResumoNota));
  EXPECT_EQ(MontarRespostaNFSeX(nfse, TMetodo::tmRecepcionarSincrono, true),
            Texto(kCabecalho + bloco + std::vector<std::string>{"Arquivo   = /opt/monitor/NFs/123-nfse.xml"} +
                  kResumoNota));

  // Every occurrence of the folder goes, with its exact case only.
  nfse.NotasFiscais().Items(0)->NomeArq = "/opt/monitor//opt/monitor/x/OPT/MONITOR/a.xml";
  EXPECT_NE(MontarRespostaNFSeX(nfse, TMetodo::tmGerar, false).find("Arquivo   = x/OPT/MONITOR/a.xml\r\n"),
            std::string::npos);
  // IPM's key is the protocol; CTAConsult's, with no NFS-e document, the security key of its reply.
  Municipio(kMunicipioIPM);
  EXPECT_NE(MontarRespostaNFSeX(nfse, TMetodo::tmGerar, false).find("Chave     = P-77\r\n"), std::string::npos);
  Municipio(kMunicipioCTAConsult);
  emite.CodigoVerificacao = "AB12CD34";
  EXPECT_NE(MontarRespostaNFSeX(nfse, TMetodo::tmGerar, false).find("Numero    = 123\r\nChave     = AB12CD34\r\n"),
            std::string::npos);
}

// A reply whose note the provider's reader kept as a note of its own, after the RPS sent (it finds
// the notes by NFS-e number, which the RPS does not carry): the key lines name the note the city
// issued, its key and its file, not the RPS's; an RPS that is itself the issued note stays first.
TEST_F(RespostaNFSeXTest, TheKeyLinesNameTheNoteTheCityIssued) {
  TNotaFiscal& rps = Nota("701", "");
  rps.NFSe().CodigoVerificacao.clear();
  rps.NFSe().infNFSe.ID.clear();
  TNotaFiscal& emitida = Nota("1", "/opt/monitor/NFs/1-nfse.xml");
  emitida.NFSe().infNFSe.ID = "NFS1";
  TNFSeEmiteResponse& emite = nfse.WebService().Emite();
  emite.ModoEnvio = TmodoEnvio::meUnitario;
  emite.Sucesso = true;
  emite.NumeroNota = "1";
  const std::string resposta = MontarRespostaNFSeX(nfse, TMetodo::tmGerar, false);
  EXPECT_NE(resposta.find("Chave     = NFS1\r\nArquivo   = NFs/1-nfse.xml\r\n"), std::string::npos) << resposta;

  rps.NFSe().CodigoVerificacao = "XY9";
  rps.NFSe().infNFSe.ID = "NFS701";
  rps.NomeArq = "/opt/monitor/NFs/701-nfse.xml";
  const std::string primeira = MontarRespostaNFSeX(nfse, TMetodo::tmGerar, false);
  EXPECT_NE(primeira.find("Chave     = NFS701\r\nArquivo   = NFs/701-nfse.xml\r\n"), std::string::npos) << primeira;
}

TEST_F(RespostaNFSeXTest, AFailedGenerationGivesTheFailureLinesAndEachError) {
  TNFSeEmiteResponse& emite = nfse.WebService().Emite();
  emite.ModoEnvio = TmodoEnvio::meLoteSincrono;
  emite.NumeroLote = "12";
  emite.Protocolo = "";
  Erro(emite.Erros, "E10", "RPS já informado");
  Erro(emite.Erros, "E160", "CNPJ inválido");
  Erro(emite.Alertas, "A1", "Atenção");
  EXPECT_EQ(MontarRespostaNFSeX(nfse, TMetodo::tmGerar, false),
            Texto(kCabecalho + std::vector<std::string>{"Método Executado: Enviar Lote Síncrono",
                                                        "",
                                                        "Parâmetros de Envio",
                                                        "",
                                                        "Parâmetros de Retorno",
                                                        "Sucesso   = 0",
                                                        "Lote      = 12",
                                                        "Protocolo = ",
                                                        "Erro      = ",
                                                        "Mensagem  = ",
                                                        "",
                                                        "Erro(s):",
                                                        "Código  : E10",
                                                        "Mensagem: RPS já informado",
                                                        "Correção: Corrija E10",
                                                        "---------",
                                                        "Código  : E160",
                                                        "Mensagem: CNPJ inválido",
                                                        "Correção: Corrija E160",
                                                        "---------",
                                                        "",
                                                        "Alerta(s):",
                                                        "Código  : A1",
                                                        "Mensagem: Atenção",
                                                        "Correção: Corrija A1",
                                                        "---------"}));
}

TEST_F(RespostaNFSeXTest, KeyLinesOverAnEmptyNoteListRaiseTheListsIndexError) {
  nfse.WebService().Emite().Sucesso = true;
  EXPECT_THROW(MontarRespostaNFSeX(nfse, TMetodo::tmGerar, false), orvo::rtl::EListError);
  Municipio(kMunicipioIPM);  // the key is the protocol, the file still the first note's
  EXPECT_THROW(MontarRespostaNFSeX(nfse, TMetodo::tmGerar, false), orvo::rtl::EListError);
  // Without key lines the report ends with the block.
  EXPECT_EQ(MontarRespostaNFSeX(nfse, TMetodo::tmAbrirSessao, false),
            Texto(std::vector<std::string>{"Requisição", "Ambiente: 2", "Cidade  : Bom Despacho/MG",
                                           "Provedor: IPM Versão: 1.01", ""}));
}

TEST_F(RespostaNFSeXTest, TheNotesSummaryMarksACancelledNoteAndANoteWithoutFile) {
  nfse.Configuracoes().WebServices().Ambiente = orvo::dfe::TOrvoTipoAmbiente::taProducao;
  Nota("123", "/opt/monitor/NFs/123-nfse.xml").NFSe().SituacaoNfse = TStatusNFSe::snCancelado;
  Nota("124", "");
  nfse.Configuracoes().Arquivos().Salvar = false;
  EXPECT_EQ(MontarRespostaNFSeX(nfse, TMetodo::tmFecharSessao, false),
            Texto(std::vector<std::string>{"Requisição", "Ambiente: 1", "Cidade  : Florianopolis/SC",
                                           "Provedor: Betha Versão: 2.02", "", "", "NFS-e Numero....: 123",
                                           "Cod. Verificacao: AB12", "Prestador.......: Loja Ltda",
                                           "Tomador.........: Maria", "A Nota encontra-se Cancelada.",
                                           "Nome do arquivo.: /opt/monitor/NFs/123-nfse.xml",
                                           "==> Xml da nota não salvo em disco.", "", "NFS-e Numero....: 124",
                                           "Cod. Verificacao: AB12", "Prestador.......: Loja Ltda",
                                           "Tomador.........: Maria"}));
}

// A refused RPS still holds the RPS number where the NFS-e's goes: the summary never shows it as
// an NFS-e number.
TEST_F(RespostaNFSeXTest, ARefusedRpsShowsNoNfseNumber) {
  // Nor a file saved for it, whatever name the note holds.
  TNotaFiscal& rps = Nota("41", "/opt/monitor/NFs/7011-nfse.xml");
  rps.NFSe().CodigoVerificacao.clear();
  rps.NFSe().infNFSe.ID.clear();
  const std::string relatorio = MontarRespostaNFSeX(nfse, TMetodo::tmFecharSessao, false);
  EXPECT_NE(relatorio.find("NFS-e Numero....: \r\nCod. Verificacao: \r\n"), std::string::npos) << relatorio;
  EXPECT_EQ(relatorio.find("41"), std::string::npos) << relatorio;
  EXPECT_EQ(relatorio.find("Xml da nota salvo"), std::string::npos) << relatorio;
  EXPECT_EQ(relatorio.find("Nome do arquivo"), std::string::npos) << relatorio;
}

TEST_F(RespostaNFSeXTest, TheEmissionBlockRunsTheFollowUpQueriesTheSettingsAndProviderAskFor) {
  TNFSeEmiteResponse& emite = nfse.WebService().Emite();
  emite.ModoEnvio = TmodoEnvio::meLoteAssincrono;
  emite.Data = orvo::rtl::EncodeDateTime(2026, 12, 14, 9, 30, 0, 0);
  emite.Protocolo = "P-9";
  emite.Link = "https://x/9";
  TNFSeConsultaSituacaoResponse& situacao = nfse.WebService().ConsultaSituacao();
  situacao.Protocolo = "P-9";
  situacao.Situacao = "4";
  situacao.Sucesso = true;
  TNFSeConsultaLoteRpsResponse& lote = nfse.WebService().ConsultaLoteRps();
  lote.Protocolo = "P-9";
  lote.Situacao = "4";
  lote.Sucesso = true;
  TNFSeResumoCollectionItem& resumo = *lote.Resumos.New();
  resumo.NumeroNota = "123";
  resumo.CodigoVerificacao = "AB12";
  resumo.NumeroRps = "31";
  resumo.SerieRps = "A";
  Erro(lote.Erros, "L1", "Lote com aviso");

  const std::vector<std::string> emissao{"Método Executado: Enviar Lote Assíncrono",
                                         "",
                                         "Parâmetros de Envio",
                                         "",
                                         "Parâmetros de Retorno",
                                         "Data de Envio : 14/12/2026",
                                         "Numero do Prot: P-9",
                                         "Numero da Nota: ",
                                         "Link          : https://x/9",
                                         "Sucesso       : False"};
  const std::vector<std::string> consulta_situacao{"",
                                                   "",
                                                   "Método Executado: Consultar a Situacao",
                                                   "",
                                                   "Parâmetros de Envio",
                                                   "Numero do Prot: P-9",
                                                   "",
                                                   "Parâmetros de Retorno",
                                                   "Situação Lote : 4",
                                                   "Sucesso       : True"};
  const std::vector<std::string> consulta_lote{"",
                                               "",
                                               "Método Executado: Consultar o Lote de Rps",
                                               "",
                                               "Parâmetros de Envio",
                                               "Numero do Prot: P-9",
                                               "",
                                               "Parâmetros de Retorno",
                                               "Situação Lote : 4",
                                               "Sucesso       : True",
                                               "",
                                               "Resumo(s):",
                                               "Numero Nota       : 123",
                                               "Código Verificação: AB12",
                                               "Numero Rps        : 31",
                                               "Série Rps         : A",
                                               "---------",
                                               "",
                                               "Erro(s):",
                                               "Código  : L1",
                                               "Mensagem: Lote com aviso",
                                               "Correção: Corrija L1",
                                               "---------"};
  TConfigGeral& config = nfse.Provider()->ConfigGeral();
  struct Caso {
    bool apos_envio, sit_lote, consulta_lote;
    std::string protocolo;
    std::vector<std::string> esperado;
  };
  for (const Caso& caso : std::vector<Caso>{{true, true, true, "P-9", emissao + consulta_situacao + consulta_lote},
                                            {true, false, true, "P-9", emissao + consulta_lote},
                                            {true, true, false, "P-9", emissao + consulta_situacao},
                                            {false, true, true, "P-9", emissao},
                                            {true, true, true, "", emissao}}) {
    SCOPED_TRACE(std::to_string(caso.apos_envio) + std::to_string(caso.sit_lote) + std::to_string(caso.consulta_lote) +
                 caso.protocolo);
    nfse.Configuracoes().Geral().ConsultaLoteAposEnvio = caso.apos_envio;
    config.ConsultaSitLote = caso.sit_lote;
    config.ConsultaLote = caso.consulta_lote;
    emite.Protocolo = caso.protocolo;
    std::vector<std::string> esperado = caso.esperado;
    esperado[6] = "Numero do Prot: " + caso.protocolo;
    // An unsuccessful emission has no key lines, not even the failure lines.
    EXPECT_EQ(MontarRespostaNFSeX(nfse, TMetodo::tmRecepcionar, false), Texto(kCabecalho + esperado));
  }
}

TEST_F(RespostaNFSeXTest, EachOtherOperationHasItsBlock) {
  TWebServices& ws = nfse.WebService();
  const orvo::rtl::TDateTime data = orvo::rtl::EncodeDateTime(2026, 12, 10, 8, 5, 3, 0);

  TNFSeCancelaNFSeResponse& canc = ws.CancelaNFSe();
  canc.InfCancelamento.NumeroNFSe = "123";
  canc.InfCancelamento.SerieNFSe = "A";
  canc.Situacao = "2";
  canc.Link = "https://x/c";
  canc.Sucesso = true;
  canc.RetCancelamento().Situacao = "Cancelada";
  canc.RetCancelamento().DataHora = data;
  canc.RetCancelamento().MsgCanc = "ok";
  canc.RetCancelamento().Sucesso = "S";
  canc.RetCancelamento().Link = "https://x/r";
  TNFSeConsultaNFSeResponse& consulta = ws.ConsultaNFSe();
  consulta.Metodo = TMetodo::tmConsultarNFSePorFaixa;
  consulta.InfConsultaNFSe.NumeroIniNFSe = "123";
  consulta.InfConsultaNFSe.NumeroFinNFSe = "125";
  consulta.InfConsultaNFSe.DataInicial = data;
  consulta.Sucesso = true;

  TNFSeSubstituiNFSeResponse& subst = ws.SubstituiNFSe();
  subst.InfCancelamento.NumeroNFSe = "123";
  subst.NumNotaSubstituida = "123";
  subst.NumNotaSubstituidora = "130";

  TNFSeGerarTokenResponse& token = ws.GerarToken();
  token.Token = "tk";
  token.DataExpiracao = data;
  token.Sucesso = true;

  TNFSeEnviarEventoResponse& evento = ws.EnviarEvento();
  evento.InfEvento.pedRegEvento.chNFSe = "CH1";
  evento.InfEvento.pedRegEvento.tpEvento = TtpEvento::teCancelamento;
  evento.idNota = "CH1";
  evento.Data = data;
  evento.tpEvento = TtpEvento::teCancelamento;
  evento.nSeqEvento = 1;
  evento.idEvento = "EV1";

  TNFSeConsultarEventoResponse& cevento = ws.ConsultarEvento();
  cevento.ChaveNFSe = "CH2";
  cevento.tpEvento = TtpEvento::teCancelamento;
  cevento.nSeqEvento = 2;
  cevento.idNota = "CH2";
  cevento.Data = data;
  cevento.Sucesso = true;

  TNFSeConsultarDFeResponse& dfe = ws.ConsultarDFe();
  dfe.ChaveNFSe = "CH3";
  dfe.NSU = 17;
  dfe.Data = data;
  TNFSeResumoCollectionItem& doc = *dfe.Resumos.New();
  doc.NSU = 18;
  doc.ChaveDFe = "CH4";
  doc.TipoDoc = "NFSE";

  TNFSeConsultarParamResponse& param = ws.ConsultarParam();
  param.tpParamMunic = TParamMunic::pmConvenio;
  param.CodigoServico = "01.05";
  param.Competencia = data;
  param.NumeroBeneficio = "B1";
  param.Data = data;
  param.Sucesso = true;
  param.Parametros.Add("Aliquota=2");
  param.Parametros.Add("Convenio=S");

  const std::string cancelamento_evento = tpEventoParaDescricao(TtpEvento::teCancelamento);
  nfse.Configuracoes().Geral().ConsultaAposCancelar = true;
  nfse.Provider()->ConfigGeral().ConsultaNFSe = true;
  const std::vector<std::string> retorno_cancelamento{"",
                                                      "Retorno do Pedido de Cancelamento:",
                                                      "Situação : Cancelada",
                                                      "Data/Hora: 10/12/2026",
                                                      "Mensagem : ok",
                                                      "Sucesso  : S",
                                                      "Link     : https://x/r"};
  struct Caso {
    TMetodo metodo;
    std::vector<std::string> bloco;
  };
  for (const Caso& caso : std::vector<Caso>{
           {TMetodo::tmCancelarNFSe,
            std::vector<std::string>{"Método Executado: Cancelar NFSe", "", "Parâmetros de Envio",
                                     "Numero da NFSe: 123", "Série da NFSe : A", "", "Parâmetros de Retorno",
                                     "Situação: 2", "Link    : https://x/c", "Sucesso : True"} +
                retorno_cancelamento +
                std::vector<std::string>{"", "", "Método Executado: Consultar NFSe Por Faixa",
                                         "Parâmetros de Envio", "Num. Ini. NFSe: 123", "Num. Fin. NFSe: 125", "",
                                         "Parâmetros de Retorno", "Sucesso       : True"}},
           {TMetodo::tmConsultarNFSePorFaixa,
            {"Método Executado: Consultar NFSe Por Faixa", "", "Parâmetros de Envio", "Num. Ini. NFSe: 123",
             "Num. Fin. NFSe: 125", "Data Inicial  : 10/12/2026", "Data Final    : 30/12/1899", "",
             "Parâmetros de Retorno", "Sucesso       : True"}},
           {TMetodo::tmSubstituirNFSe,
            std::vector<std::string>{"Método Executado: Substituir NFSe", "", "Parâmetros de Envio",
                                     "Numero da NFSe: 123", "Série da NFSe : ", "", "Parâmetros de Retorno",
                                     "Situação: ", "Link    : ", "Sucesso : False",
                                     "Numero da NFSe Substituida  : 123", "Numero da NFSe Substituidora: 130", "",
                                     "Retorno do Pedido de Cancelamento:", "Situação : ", "Data/Hora: 30/12/1899",
                                     "Mensagem : ", "Sucesso  : ", "Link     : "}},
           {TMetodo::tmGerarToken,
            {"", "", "Método Executado: Gerar Token", "", "Parâmetros de Envio", "", "Parâmetros de Retorno",
             "Token         : tk", "Data Expiracao: 10/12/2026 08:05:03", "Sucesso       : True"}},
           {TMetodo::tmEnviarEvento,
            {"Método Executado: Enviar Evento", "", "Parâmetros de Envio", "Chave NFSe : CH1",
             "Evento     : " + cancelamento_evento, "", "Parâmetros de Retorno", "Chave NFSe      : CH1",
             "Data            : 10/12/2026", "Tipo Evento     : " + cancelamento_evento, "Num. Seq. Evento: 1",
             "ID do Evento    : EV1", "Sucesso         : False"}},
           {TMetodo::tmConsultarEvento,
            {"Método Executado: Consultar Evento", "", "Parâmetros de Envio", "Chave NFSe      : CH2",
             "Evento          : " + cancelamento_evento, "Num. Seq. Evento: 2", "", "Parâmetros de Retorno",
             "Chave NFSe      : CH2", "Data            : 10/12/2026", "Tipo Evento     : " + cancelamento_evento,
             "Num. Seq. Evento: 2", "ID do Evento    : ", "Sucesso         : True"}},
           {TMetodo::tmConsultarDFe,
            {"Método Executado: Consultar DFe", "", "Parâmetros de Envio", "Chave NFSe     : CH3",
             "Num. Seq. Unico: 17", "", "Parâmetros de Retorno", "Data   : 10/12/2026", "Sucesso: False", "",
             "Resumo(s):", "NSU      : 18", "Chave DFe: CH4", "Tipo Doc.: NFSE", "---------"}},
           {TMetodo::tmConsultarParam,
            {"Método Executado: Consultar Parâmetros", "", "Parâmetros de Envio", "Tipo Parâmetro  : Convenio",
             "Código Serviço  : 01.05", "Competencia     : 10/12/2026", "Numero Beneficio: B1", "",
             "Parâmetros de Retorno", "Data      : 10/12/2026 08:05:03", "Sucesso   : True", "",
             "Parâmetros(s):", "Aliquota=2", "Convenio=S"}}}) {
    SCOPED_TRACE(MetodoParaDescricao(caso.metodo));
    EXPECT_EQ(MontarRespostaNFSeX(nfse, caso.metodo, false), Texto(kCabecalho + caso.bloco));
  }

  // Without the follow-up query the cancellation ends with its own reply.
  nfse.Provider()->ConfigGeral().ConsultaNFSe = false;
  const std::string sem_consulta = MontarRespostaNFSeX(nfse, TMetodo::tmCancelarNFSe, false);
  EXPECT_TRUE(sem_consulta.ends_with("Link     : https://x/r\r\n")) << sem_consulta;
}

}  // namespace
}  // namespace orvo::monitor
